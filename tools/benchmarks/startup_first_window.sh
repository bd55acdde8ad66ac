#!/bin/bash
# The program's start to its first window on the screen, beside a bare Qt program (a QMainWindow with a tree
# view, startup/bare_window.cpp). Both run on Qt's offscreen platform with a scratch home (none of your
# configuration is read or written) and the probe startup/first_window_probe.cpp preloaded, which takes the
# time once a top-level window has been painted and flushed, and again when the main loop first waits (the
# start-up is over), then ends the process. The two take turns, RUNS times each; printed are min/median/max
# of the wall time from the start and of the process CPU time to each moment, and of their ratios to the
# bare's over the side-by-side pairs. Two kinds of start:
#   later  - a home holding the configuration that one earlier start wrote as it ended (the usual start);
#   first  - an empty home (the program creates its default configuration).
# Further programs (another build of the program, e.g. before a change) take their turns in the same rounds,
# each beside the same bare run. With INSTRUCTIONS=1, callgrind then counts each program's instructions to
# its first window (PELAGON_FIRST_WINDOW_UNTIL=window), once per kind of start: the load does not change them.
# Nothing is sent anywhere.
#   tools/benchmarks/startup_first_window.sh [RUNS] [PROGRAM [PROGRAM...]]     (default 15, build-bench/Pelagon)
# Needs the Release targets Pelagon, startup_first_window_probe and startup_bare_window of build-bench. A
# program's later home is the one the first PROGRAM wrote.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-15}
shift || true
[ $# -gt 0 ] || set -- build-bench/Pelagon
programs=()
for path in "$@"; do programs+=("$(realpath "$path")"); done
program=${programs[0]}
probe=$(realpath build-bench/tools/libstartup_first_window_probe.so)
bare=$(realpath build-bench/tools/startup_bare_window)
scratch=$(mktemp -d /tmp/pelagon-startup.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# Runs one program in a fresh copy of the home TEMPLATE (empty when none); appends its line to OUT. With a
# fourth argument, under callgrind up to the first window, its count file that.
run() {
  local exe=$1 template=$2 out=$3 counts=${4:-} home
  home=$(mktemp -d "$scratch/home.XXXXXX")
  if [ -n "$template" ]; then cp -a "$template/." "$home/"; fi
  local tool=()
  [ -n "$counts" ] && tool=(valgrind --tool=callgrind --callgrind-out-file="$counts")
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
    LD_PRELOAD="$probe" PELAGON_FIRST_WINDOW_OUT="$out" PELAGON_FIRST_WINDOW_T0="$(date +%s%N)" \
    ${counts:+PELAGON_FIRST_WINDOW_UNTIL=window} "${tool[@]}" "$exe" >/dev/null 2>&1 || true
  rm -rf "$home"
}

# The home of a later start: the program started once and asked to end (SIGTERM: it writes its
# configuration as on a close) once it has used no processor time for a second.
later=$scratch/later
mkdir -p "$later"
env -i PATH=/usr/bin:/bin HOME="$later" XDG_RUNTIME_DIR="$later" QT_QPA_PLATFORM=offscreen "$program" \
  >/dev/null 2>&1 &
pid=$!
last=-1 idle=0
for _ in $(seq 1 600); do
  sleep 0.25
  [ -r "/proc/$pid/stat" ] || break
  cpu=$(sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}')
  if [ "$cpu" = "$last" ]; then idle=$((idle + 1)); else idle=0; fi
  last=$cpu
  [ $idle -ge 4 ] && break
done
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" || true
if [ -z "$(find "$later" -name '*.cfg' -print -quit)" ]; then
  echo "the program wrote no configuration into its home: no later start can be timed" >&2
  exit 1
fi
rm -rf "$later"/*/log "$later"/Documents/*/log 2>/dev/null || true

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for kind in later first; do
  template=""
  [ "$kind" = later ] && template=$later
  : >"$scratch/bare.$kind"
  for i in "${!programs[@]}"; do : >"$scratch/program$i.$kind"; done
  for _ in $(seq "$runs"); do
    for i in "${!programs[@]}"; do run "${programs[$i]}" "$template" "$scratch/program$i.$kind"; done
    run "$bare" "$template" "$scratch/bare.$kind"
  done
  for i in "${!programs[@]}"; do
    [ ${#programs[@]} -gt 1 ] && echo "${programs[$i]}:"
    python3 - "$kind" "$scratch/program$i.$kind" "$scratch/bare.$kind" <<'PY'
import statistics, sys
kind, program, bare = sys.argv[1:]
def load(path):
    rows = [line.split() for line in open(path) if line.strip()]
    return [([int(x) / 1e6 for x in r[:4]], r[4]) for r in rows]
p, b = load(program), load(bare)
if not p or not b:
    sys.exit(f"{kind} start: a program ended before its first window ({len(p)} and {len(b)} runs timed)")
def line(name, values, unit=" ms"):
    return (f"  {name:38s} min {min(values):8.3g}{unit} median {statistics.median(values):8.3g}{unit}"
            f" max {max(values):8.3g}{unit}")
n = min(len(p), len(b))
print(f"{kind} start ({n} side-by-side pairs; windows: program {p[0][1]}, bare {b[0][1]})")
for column, what in ((0, "wall time to the first window"), (1, "CPU time to the first window"),
                     (2, "wall time to the idle main loop"), (3, "CPU time to the idle main loop")):
    print(line("program, " + what, [x[0][column] for x in p]))
    print(line("bare, " + what, [x[0][column] for x in b]))
    print(line("ratio, " + what, [p[i][0][column] / b[i][0][column] for i in range(n)], ""))
PY
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "${INSTRUCTIONS:-0}" = 1 ]; then
  for kind in later first; do
    template=""
    [ "$kind" = later ] && template=$later
    run "$bare" "$template" /dev/null "$scratch/bare.$kind.callgrind"
    bareCount=$(awk '/^totals:/ {print $2}' "$scratch/bare.$kind.callgrind")
    echo "$kind start, instructions to the first window: bare $bareCount"
    for i in "${!programs[@]}"; do
      run "${programs[$i]}" "$template" /dev/null "$scratch/program$i.$kind.callgrind"
      count=$(awk '/^totals:/ {print $2}' "$scratch/program$i.$kind.callgrind")
      echo "  ${programs[$i]}: $count, ratio $(awk -v a="$count" -v b="$bareCount" 'BEGIN {printf "%.3f", a / b}')"
    done
  done
fi
