#!/bin/bash
# The peak memory of the program opening one stored drop file, its drop view and every message of its
# services included: Pelagon runs on Qt's offscreen platform with a scratch home (so no configuration of yours
# is read or written), is given the file on its command line, and once it has used no processor time for
# three seconds (the file open, or refused with its box up) its VmHWM and VmRSS are printed and it is asked to
# end with SIGTERM. Nothing is sent anywhere.
#   tools/benchmarks/program_open_peak.sh build/Pelagon FILE
set -u
program=$1 file=$2
home=$(mktemp -d /tmp/pelagon-open-peak.XXXXXX)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=offscreen "$program" "$file" >"$home/output.txt" 2>&1 &
pid=$!
started=$(date +%s.%N)
last=-1 idle=0
for _ in $(seq 1 1200); do
  sleep 0.5
  [ -r "/proc/$pid/stat" ] || break
  # utime + stime: the fields after the parenthesised name, which may hold blanks.
  cpu=$(sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}')
  if [ "$cpu" = "$last" ]; then idle=$((idle + 1)); else idle=0; fi
  last=$cpu
  [ $idle -ge 6 ] && break
done
if [ ! -r "/proc/$pid/status" ]; then
  echo "the program ended by itself:" >&2
  cat "$home/output.txt" >&2
  exit 1
fi
seconds=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b - a - 3}')
echo "$(basename "$file"): peak $(awk '/VmHWM/{print $2}' "/proc/$pid/status") kB, now $(awk '/VmRSS/{print $2}' "/proc/$pid/status") kB, settled after ${seconds} s"
kill -TERM "$pid"
wait "$pid"
