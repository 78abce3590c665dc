#!/usr/bin/python3
"""The Monte Carlo study of reliability.py on a Dask cluster: the same
probability, its runs in batches on the cluster's workers.

Here the cluster is a LocalCluster of 2 worker processes on this machine.
For several machines, start a scheduler on one of them,
    dask-scheduler                        # prints tcp://HOST:8786
and on every machine (this one too, if it is to work) one worker per core,
    dask-worker tcp://HOST:8786 --nworkers 4 --nthreads 1
each with Truvex's Python module installed (the truvex package, or
build/python on its PYTHONPATH). Then connect the client to the scheduler
instead of the LocalCluster:
    client = distributed.Client("tcp://HOST:8786")
The project's text travels with every batch: the workers need no shared
folder.

Usage: dask_cluster.py [SIZE]   (SIZE Monte Carlo runs; default 2000)
"""

import distributed
import numpy as np
import openturns as ot

import tieback_wall

runs = tieback_wall.size(2000)

if __name__ == "__main__":  # the workers import this file: they must not run the study
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        moment = tieback_wall.maximum_moment(executor=client)
        ot.RandomGenerator.SetSeed(1)
        points = tieback_wall.distribution().getSample(runs)
        moments = np.asarray(moment(points))[:, 0]  # one call: batches on both workers
        failures = moments > tieback_wall.CAPACITY
        p = failures.mean()
        half = 1.96 * np.sqrt(p * (1 - p) / runs)
        print(f"{len(client.scheduler_info()['workers'])} workers, {runs} runs: "
              f"P(max moment > {tieback_wall.CAPACITY:g}) = {p:.4f} +- {half:.4f} (95 %)")
