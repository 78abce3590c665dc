#!/usr/bin/python3
"""How much of the scatter of the tieback wall's largest moment comes from
the prestress and how much from the stiffness: Sobol' indices by
Saltelli's estimator (OpenTURNS).

Usage: sobol.py [SIZE]   (SIZE base points, SIZE x 4 runs; default 500)
"""

import openturns as ot

import tieback_wall

base = tieback_wall.size(500)
ot.RandomGenerator.SetSeed(1)
distribution = tieback_wall.distribution()
experiment = ot.SobolIndicesExperiment(distribution, base)
inputs = experiment.generate()  # two base samples and one mix per input
outputs = tieback_wall.maximum_moment()(inputs)
sensitivity = ot.SaltelliSensitivityAlgorithm(inputs, outputs, base)
first = sensitivity.getFirstOrderIndices()
total = sensitivity.getTotalOrderIndices()
# The estimates scatter: their 95 % intervals (by bootstrap) say how far.
first_interval = sensitivity.getFirstOrderIndicesInterval()
total_interval = sensitivity.getTotalOrderIndicesInterval()
print(f"{inputs.getSize()} runs")
print(f"{'input':20} {'first order':>24} {'total':>24}")
for j, name in enumerate(tieback_wall.INPUTS):
    print(f"{name:20} {first[j]:6.3f} ({first_interval.getLowerBound()[j]:6.3f} to {first_interval.getUpperBound()[j]:5.3f})"
          f" {total[j]:6.3f} ({total_interval.getLowerBound()[j]:6.3f} to {total_interval.getUpperBound()[j]:5.3f})")
