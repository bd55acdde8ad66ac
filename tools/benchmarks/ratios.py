#!/usr/bin/env python3
"""Ratios of each benchmark to the references beside it, from runs written as JSON, one file per run:

    for i in 1 2 3 4 5; do bench_x --benchmark_out=x.$i.json --benchmark_out_format=json; done
    tools/benchmarks/ratios.py x.*.json

One run of a program runs its benchmarks one after the other in the order they are registered, each
beside its references, so a ratio is taken only between two runs of the same file: they ran side by
side and met the same load. (Google Benchmark's random interleaving reports each benchmark's repetitions
in bulk, so repetition i of one benchmark is not known to have run near repetition i of another: such a
pairing cancels no load and is not made.) Repetitions inside one file are paired by index only when the
file was run without interleaving.

BM_Name[/args] is paired with every reference BM_<Ref>Name[/args] that is present: BM_BareName (the bare
program doing the least work that gives the same output), BM_EcCodesName (ecCodes doing the same work),
and the same for any other prefix given by --ref (repeatable). Every ratio found is printed with its
min/median/max over the runs. Times are the CPU time of the benchmark's thread (the work is
single-threaded; on a loaded machine the wall time mostly measures waiting); --real uses the wall time.
A benchmark that times itself (…/manual_time, e.g. the thread time of a read in a fresh process) is taken
at the time it gave.
--times also prints every benchmark's own min/median/max time.
"""
import json
import statistics
import sys
from collections import defaultdict

argv = sys.argv[1:]
field = "real_time" if "--real" in argv else "cpu_time"
references = ["Bare", "EcCodes"]
while "--ref" in argv:
    at = argv.index("--ref")
    references.append(argv[at + 1])
    del argv[at:at + 2]

units = {}
times = defaultdict(list)  # every run of a benchmark
files = []  # per file: {run_name: {repetition: time}}
for path in [a for a in argv if not a.startswith("--")]:
    with open(path) as f:
        data = json.load(f)
    interleaved = data.get("context", {}).get("random_interleaving", False)
    runs = defaultdict(dict)
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        value = b["real_time" if b["run_name"].endswith("/manual_time") else field]
        runs[b["run_name"]][b.get("repetition_index", 0)] = value
        times[b["run_name"]].append(value)
        units[b["run_name"]] = b.get("time_unit", "ns")
    files.append((runs, interleaved))


def reference_of(name):
    head = name.partition("/")[0]
    return next((r for r in references if head.startswith("BM_" + r)), None)


ratios = defaultdict(list)
for runs, interleaved in files:
    for name in runs:
        if reference_of(name):
            continue
        head, _, args = name.partition("/")
        for ref in references:
            other = "BM_" + ref + head[3:] + ("/" + args if args else "")
            if other not in runs:
                continue
            if interleaved and (len(runs[name]) > 1 or len(runs[other]) > 1):
                continue
            pairs = [(runs[name][i], runs[other][i]) for i in runs[name] if i in runs[other]]
            ratios[(name, ref)] += [a / b for a, b in pairs if b > 0]


def g(x):
    return f"{x:8.3g}" if x < 10 else f"{x:8.1f}"


for (name, ref), values in sorted(ratios.items()):
    if not values:
        continue
    label = f"{name} / {ref}"
    print(f"{label:48s} ratio min {g(min(values))} median {g(statistics.median(values))} max {g(max(values))}"
          f"   ({len(values)} side-by-side runs)")
if "--times" in argv:
    for name in sorted(times):
        t = sorted(times[name])
        print(f"{name:48s} time  min {t[0]:8.4g} median {statistics.median(t):8.4g} max {t[-1]:8.4g} {units[name]}")
