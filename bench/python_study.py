#!/usr/bin/python3
"""Throughput of truvex.study.sweep on local processes beside
truvex-run --sweep, over the 10,000 variants of bench/sweep_throughput.sh:
the free-head pile of bench_pile, 100 strengths of the top clay layer times
100 uniform surcharges.

The two are run in turn, ROUNDS times each, so that a load on the machine
falls on both alike; each line gives analyses per second, and the end the
medians and their ratio (the study's share of truvex-run's throughput).
The study's processes are as many as truvex-run's threads (the cores).

Usage: PYTHONPATH=build/python bench/python_study.py [path/to/truvex-run] [rounds]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import numpy as np

import truvex.study

PILE = Path(__file__).resolve().parent / "free-head-pile-soft-clay-si.tx5d"
SWEEPS = ["layer1.c=10:19.95:0.1", "surcharge=0:9.95:0.1"]
VALUES = {"layer1.c": 10 + 0.1 * np.arange(100), "surcharge": 0.1 * np.arange(100)}


def truvex_run_rate(program):
    with tempfile.TemporaryDirectory() as folder:
        arguments = [program]
        for sweep in SWEEPS:
            arguments += ["--sweep", sweep]
        start = time.perf_counter()
        subprocess.run(arguments + ["--output", os.path.join(folder, "sweep.csv"), str(PILE)],
                       check=True, capture_output=True)
        seconds = time.perf_counter() - start
    return 10000 / seconds


def study_rate(executor):
    start = time.perf_counter()
    table = truvex.study.sweep(PILE, VALUES, executor=executor)
    seconds = time.perf_counter() - start
    assert len(table) == 10000 and (table["status"] == "completed").all()
    return len(table) / seconds


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/bin/truvex-run"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    workers = os.cpu_count() or 1
    print("load average %.2f %.2f %.2f; %d processes" % (os.getloadavg() + (workers,)))
    run_rates, study_rates = [], []
    with ProcessPoolExecutor(workers) as executor:
        list(executor.map(abs, range(workers)))  # the processes started before the clock
        for round_number in range(1, rounds + 1):
            run_rates.append(truvex_run_rate(program))
            study_rates.append(study_rate(executor))
            print("round %d: truvex-run --sweep %6.0f analyses/s, truvex.study.sweep %6.0f analyses/s"
                  % (round_number, run_rates[-1], study_rates[-1]))
    run_median, study_median = statistics.median(run_rates), statistics.median(study_rates)
    print("median: truvex-run --sweep %.0f/s, truvex.study.sweep %.0f/s: %.0f %%"
          % (run_median, study_median, 100 * study_median / run_median))


if __name__ == "__main__":
    main()
