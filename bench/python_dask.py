#!/usr/bin/python3
"""Speed-up of truvex.study on a Dask LocalCluster from 1 to 2 worker
processes, over the 10,000 variants of bench/python_study.py (the
free-head pile of bench_pile, 100 strengths of the top clay layer times
100 uniform surcharges).

Both clusters are started before the clock and kept; the study runs on
one and then the other, ROUNDS times, so that a load on the machine falls
on both alike. Each line gives analyses per second, the end the medians
and their ratio (target on 2 cores: at least 1.6).

Usage: PYTHONPATH=build/python bench/python_dask.py [rounds]
"""

import os
import statistics
import sys
import time
from pathlib import Path

import distributed
import numpy as np

import truvex.study

PILE = Path(__file__).resolve().parent / "free-head-pile-soft-clay-si.tx5d"
VALUES = {"layer1.c": 10 + 0.1 * np.arange(100), "surcharge": 0.1 * np.arange(100)}


def study_rate(client):
    start = time.perf_counter()
    table = truvex.study.sweep(PILE, VALUES, executor=client)
    seconds = time.perf_counter() - start
    assert len(table) == 10000 and (table["status"] == "completed").all()
    return len(table) / seconds


def local_cluster(workers):
    return distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                    dashboard_address=None)


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    print("load average %.2f %.2f %.2f; %d cores" % (os.getloadavg() + (os.cpu_count(),)))
    rates = {1: [], 2: []}
    with local_cluster(1) as one, local_cluster(2) as two, \
            distributed.Client(one) as client_one, distributed.Client(two) as client_two:
        clients = {1: client_one, 2: client_two}
        for round_number in range(1, rounds + 1):
            for workers, client in clients.items():
                rates[workers].append(study_rate(client))
            print("round %d: 1 worker %5.0f analyses/s, 2 workers %5.0f analyses/s"
                  % (round_number, rates[1][-1], rates[2][-1]))
    one_median, two_median = statistics.median(rates[1]), statistics.median(rates[2])
    print("median: 1 worker %.0f/s, 2 workers %.0f/s: %.2f x" % (one_median, two_median, two_median / one_median))


if __name__ == "__main__":
    main()
