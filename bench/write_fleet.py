"""Writes a made-up fleet of series files for rank's benchmarks, from the
committed example series, the same files every time.

Usage: write_fleet.py EXAMPLE FOLDER [--groups-of N] [--slower N] RUNS...

Each RUNS gives the runs of one machine (30), of M machines (30x1000), or
of M machines whose runs go round A to B (20..40x999). Each machine runs a
little faster than the one before (0.05 %, so that no twin is slower than
its peers), each run a few percent off its machine's speed; --groups-of
makes each N machines a processor model of their own; --slower makes the
first N machines 10 % slower and the others all as fast. Prints the runs
of every machine but the first, which rank takes as the baseline.
"""

import argparse
import json
import os
import random


def machine_runs(words):
    runs = []
    for word in words:
        counts, _, machines = word.partition("x")
        low, _, high = counts.partition("..")
        low = int(low)
        span = int(high) - low + 1 if high else 1
        runs += [low + k % span for k in range(int(machines or 1))]
    return runs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("example")
    parser.add_argument("folder")
    parser.add_argument("--groups-of", type=int)
    parser.add_argument("--slower", type=int)
    parser.add_argument("runs", nargs="+")
    arguments = parser.parse_args()
    runs = machine_runs(arguments.runs)
    os.makedirs(arguments.folder)
    with open(arguments.example) as file:
        series = json.load(file)
    random.seed(len(runs))
    for machine, count in enumerate(runs):
        if arguments.slower is None:
            speed = 1 + 0.0005 * machine
        else:
            speed = 0.9 if machine < arguments.slower else 1
        if arguments.groups_of:
            series["machine"]["cpu"] = "Processor model %04d" % (
                machine // arguments.groups_of)
        results = []
        for _ in range(count):
            run = {}
            for test, seconds in (("integer", 0.005), ("float", 0.0035),
                                  ("dna", 0.0008)):
                spent = float("%.6g" % (seconds / speed *
                                        random.lognormvariate(0, 0.03)))
                run[test] = {"seconds": spent,
                             "rate": float("%.6g" % (32768 / spent / 1e6))}
            results.append(run)
        series["machine"]["host_name"] = "machine-%05d" % machine
        series["results"] = results
        name = os.path.join(arguments.folder, "machine-%05d.json" % machine)
        with open(name, "w") as file:
            json.dump(series, file)
    print(sum(runs[1:]))


main()
