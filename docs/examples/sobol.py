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
print(f"{inputs.getSize()} runs")
print(f"{'input':20} {'first order':>12} {'total':>8}")
for name, s1, st in zip(tieback_wall.INPUTS, first, total):
    print(f"{name:20} {s1:12.3f} {st:8.3f}")
