#!/usr/bin/env bash
# Instructions per call of one function of a benchmark program, counted by callgrind (no hardware counters
# needed, and the count does not depend on the machine's load): the program runs the benchmarks FILTER
# selects once each (--benchmark_min_time=0), collecting only inside FUNCTION, and the instructions are
# divided by the calls made to it.
#   tools/benchmarks/instructions.sh PROGRAM FILTER FUNCTION    e.g.
#   tools/benchmarks/instructions.sh build-bench/tools/bench_xbt_processing '^BM_XBTReprocess$' 'CXBTProcessing::Reprocess()'
set -euo pipefail
program=${1:?usage: instructions.sh PROGRAM FILTER FUNCTION}; filter=${2:?}; function=${3:?}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} valgrind --tool=callgrind --callgrind-out-file="$out" \
  --toggle-collect="$function" "$program" --benchmark_filter="$filter" --benchmark_min_time=0 >/dev/null 2>&1
# FUNCTION may hold the wildcard * as callgrind takes it; the calls are counted by the same pattern.
pattern=$(printf '%s' "$function" | sed 's/[][\\.^$+?(){}|/]/\\&/g; s/\*/.*/g')
awk -v f="$function" -v pattern="^$pattern\$" '
  # Names are compressed: "(id) name" the first time, "(id)" after.
  function named(text,   id, name) {
    id = text; sub(/ .*/, "", id); name = text; sub(/^\([0-9]+\) ?/, "", name)
    if (name != "") names[id] = name
    return names[id]
  }
  /^totals:/ { total = $2 }
  /^fn=/ { t = $0; sub(/^fn=/, "", t); named(t); next }
  /^cfn=/ { t = $0; sub(/^cfn=/, "", t); want = (named(t) ~ pattern); next }
  /^calls=/ { if (want) { split($1, c, "="); calls += c[2] } want = 0 }
  END {
    if (calls == 0) { print "no call of " f " was counted" > "/dev/stderr"; exit 1 }
    printf "%s: %.0f instructions a call (%d calls)\n", f, total / calls, calls
  }' "$out"
