#!/usr/bin/env python3
"""Ratios of each benchmark to its bare program, from a run with repetitions written as JSON:

    bench_x --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \\
            --benchmark_out=x.json --benchmark_out_format=json
    tools/benchmarks/ratios.py x.json

BM_Name[/args] is paired with BM_BareName[/args], repetition by repetition (interleaved runs on a loaded
machine: a ratio of one repetition compares two runs made close together); min/median/max of the ratios.
Times are the CPU time of the benchmark's thread (the work is single-threaded; on a loaded machine the
wall time mostly measures waiting); --real uses the wall time instead. --against NAME pairs BM_Name with
BM_NAMEName instead (--against EcCodes: the BUFR encoder beside ecCodes). --times also prints every
benchmark's own min/median/max time (the live tick has a target of its own, not a ratio).
"""
import json
import statistics
import sys
from collections import defaultdict

field = "real_time" if "--real" in sys.argv else "cpu_time"
units = {}
argv = sys.argv[1:]
against = "Bare"
if "--against" in argv:
    at = argv.index("--against")
    against = argv[at + 1]
    del argv[at:at + 2]
runs = defaultdict(dict)
for path in [a for a in argv if not a.startswith("--")]:
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            runs[b["run_name"]][b.get("repetition_index", 0)] = b[field]
            units[b["run_name"]] = b.get("time_unit", "ns")
for name in sorted(runs):
    head, _, args = name.partition("/")
    if not head.startswith("BM_") or head.startswith("BM_Bare") or head.startswith("BM_" + against):
        continue
    bare = "BM_" + against + head[3:] + ("/" + args if args else "")
    if bare not in runs:
        continue
    ratios = [runs[name][i] / runs[bare][i] for i in runs[name] if i in runs[bare] and runs[bare][i] > 0]
    if not ratios:
        continue
    times = sorted(runs[name].values())
    print(f"{name:40s} ratio min {min(ratios):6.2f} median {statistics.median(ratios):6.2f} max {max(ratios):6.2f}"
          f"   time median {statistics.median(times):.4g} (bare {statistics.median(runs[bare].values()):.4g})")
if "--times" in sys.argv:
    for name in sorted(runs):
        times = sorted(runs[name].values())
        print(f"{name:40s} time  min {times[0]:8.4g} median {statistics.median(times):8.4g} max {times[-1]:8.4g}"
              f" {units[name]}")
