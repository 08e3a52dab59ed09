#!/usr/bin/env python3
"""Summarises the benchmark program's JSON output (scripts/run-bench).

For every family measured at several sizes: its growth per decade of its
size (the time at the largest size over the time at the smallest, scaled to
a factor of ten in size), flagged when above the limit; for every benchmark
that names a reference in its label ("time vs BM_Plain..." or "throughput vs
BM_Plain..."), its ratio to the reference at the same size; a reference's
own growth is shown, marked, and not flagged (it measures the machine). With a second
file (--before), each figure beside the one of that file.

  bench_summary.py RESULT.json [--before BEFORE.json] [--cpu] [--limit 12]
"""

import argparse
import json
import math
import re
import sys

# Parts of a run name that are settings of the run, not sizes.
SETTINGS = re.compile(r"^(iterations|repeats|min_time|min_warmup_time|threads|real_time|manual_time|process_time)\b")


def parse_name(run_name):
    """The family and its arguments ((name, value) pairs) of a run name."""
    parts = run_name.split("/")
    family, args = parts[0], []
    for i, part in enumerate(parts[1:]):
        if SETTINGS.match(part):
            continue
        name, _, value = part.rpartition(":")
        try:
            number = float(value)
        except ValueError:
            # A named case (a word, not a size) belongs to the family's name.
            family += "/" + part
            continue
        args.append((name or "arg%d" % i, number))
    return family, tuple(args)


def load(path, use_cpu):
    """{(family, args): {"time": seconds, "label": text, "bytes_per_second": ...}}."""
    with open(path) as f:
        data = json.load(f)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    runs, medians = {}, {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        run_type = b.get("run_type", "iteration")
        if run_type == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("name", "").endswith(("_BigO", "_RMS")):
            continue
        key = parse_name(b.get("run_name", b["name"]))
        seconds = b["cpu_time" if use_cpu else "real_time"] * scale[b.get("time_unit", "ns")]
        entry = {"time": seconds, "label": b.get("label", ""), "bytes_per_second": b.get("bytes_per_second")}
        if run_type == "aggregate":
            medians[key] = entry
        else:
            runs.setdefault(key, []).append(entry)
    # A median where repetitions gave one; else the median of the runs.
    out = dict(medians)
    for key, entries in runs.items():
        if key not in out:
            entries = sorted(entries, key=lambda e: e["time"])
            out[key] = entries[len(entries) // 2]
    return out


def series(results):
    """{(family, fixed args, varying arg name): [(size, time)]} for every
    argument that takes several values while the others stay fixed."""
    out = {}
    for (family, args), entry in results.items():
        for i, (name, value) in enumerate(args):
            fixed = args[:i] + args[i + 1:]
            out.setdefault((family, fixed, name), []).append((value, entry["time"]))
    return {k: sorted(v) for k, v in out.items() if len({s for s, _ in v}) >= 2}


def growth_per_decade(points):
    (n0, t0), (n1, t1) = points[0], points[-1]
    if n0 <= 0 or t0 <= 0 or t1 <= 0 or n1 <= n0:
        return None
    return (t1 / t0) ** (1.0 / math.log10(n1 / n0))


def describe(family, fixed, name):
    shown = ",".join("%s=%g" % (n, v) if not n.startswith("arg") else "%g" % v for n, v in fixed)
    return family + ("[" + shown + "]" if shown else "") + " over " + (name if not name.startswith("arg") else "n")


def references(results):
    """The families other benchmarks name as their reference."""
    return {m.group(1) for entry in results.values()
            for m in [re.match(r"^(?:time|throughput) vs (\S+)", entry["label"] or "")] if m}


def ratios(results):
    """[(benchmark, reference, kind, ratio)] for labels naming a reference."""
    out = []
    for (family, args), entry in sorted(results.items()):
        m = re.match(r"^(time|throughput) vs (\S+)", entry["label"] or "")
        if not m:
            continue
        kind, reference = m.groups()
        ref = results.get((reference, args))
        if not ref:
            continue
        if kind == "time":
            value = entry["time"] / ref["time"]
        elif entry["bytes_per_second"] and ref["bytes_per_second"]:
            value = entry["bytes_per_second"] / ref["bytes_per_second"]
        else:
            value = ref["time"] / entry["time"]
        size = ",".join("%g" % v for _, v in args)
        out.append(("%s/%s" % (family, size), reference, kind, value))
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("result")
    parser.add_argument("--before")
    parser.add_argument("--cpu", action="store_true", help="processor time instead of wall time")
    parser.add_argument("--limit", type=float, default=12.0)
    options = parser.parse_args()

    now = load(options.result, options.cpu)
    before = load(options.before, options.cpu) if options.before else {}
    now_series, before_series = series(now), series(before)
    flagged = 0
    # A reference (a plain read, write or walk) measures the machine, not the
    # user's work: its growth is shown and never flagged.
    plain = references(now)
    width = max([len(describe(*k)) for k in now_series] + [10])
    print("Growth per decade of the work (time at the largest size over the smallest, per factor 10):")
    for key in sorted(now_series):
        points = now_series[key]
        g = growth_per_decade(points)
        if g is None:
            continue
        sizes = "%g-%g" % (points[0][0], points[-1][0])
        line = "  %-*s %14s %8.1fx" % (width, describe(*key), sizes, g)
        if options.before:
            b = growth_per_decade(before_series[key]) if key in before_series else None
            line += "   before %s" % ("%7.1fx" % b if b else "      -")
        if key[0] in plain:
            line += "   (reference)"
        elif g > options.limit:
            line += "   ABOVE %gx" % options.limit
            flagged += 1
        print(line)
    found = ratios(now)
    if found:
        print("\nReference ratios (time: x the reference's time; throughput: fraction of the reference's):")
        before_ratios = {(n, r): v for n, r, _, v in ratios(before)}
        for name, reference, kind, value in found:
            line = "  %-60s %-10s %8.3f  vs %s" % (name, kind, value, reference)
            if (name, reference) in before_ratios:
                line += "   before %.3f" % before_ratios[(name, reference)]
            print(line)
    print("\n%d famil%s above %gx per decade" % (flagged, "y" if flagged == 1 else "ies", options.limit))
    return 1 if flagged else 0


if __name__ == "__main__":
    sys.exit(main())
