#!/usr/bin/python3
"""The probability that the tieback wall's largest moment exceeds its
capacity, by Monte Carlo and by FORM (OpenTURNS).

Usage: reliability.py [SIZE]   (SIZE Monte Carlo runs; default 2000)
"""

import openturns as ot

import tieback_wall

runs = tieback_wall.size(2000)
ot.RandomGenerator.SetSeed(1)
distribution = tieback_wall.distribution()
moment = ot.CompositeRandomVector(tieback_wall.maximum_moment(), ot.RandomVector(distribution))
event = ot.ThresholdEvent(moment, ot.Greater(), tieback_wall.CAPACITY)

# Monte Carlo: blocks of 100 points, each block one call of the wall's
# function (one batch per worker when it has an executor).
block = min(runs, 100)
monte_carlo = ot.ProbabilitySimulationAlgorithm(event, ot.MonteCarloExperiment())
monte_carlo.setBlockSize(block)
monte_carlo.setMaximumOuterSampling(runs // block)
monte_carlo.setMaximumCoefficientOfVariation(0.0)  # run them all
monte_carlo.run()
result = monte_carlo.getResult()
p = result.getProbabilityEstimate()
half = result.getConfidenceLength(0.95) / 2
print(f"Monte Carlo, {result.getOuterSampling() * result.getBlockSize()} runs: "
      f"P(max moment > {tieback_wall.CAPACITY:g}) = {p:.4f} +- {half:.4f} (95 %)")

# FORM: the most likely point of failure in the standard space, found by
# Cobyla (no gradients needed), and the probability of the half space
# beyond it.
optimizer = ot.Cobyla()
optimizer.setMaximumEvaluationNumber(200)
optimizer.setMaximumAbsoluteError(1e-4)
form = ot.FORM(optimizer, event, distribution.getMean())
form.run()
design = form.getResult()
point = design.getPhysicalSpaceDesignPoint()
print(f"FORM: beta = {design.getHasoferReliabilityIndex():.3f}, P = {design.getEventProbability():.4f}, "
      f"design point prestress = {point[0]:.0f} lbs, EI = {point[1]:.4g} lbs-in2")
factors = design.getImportanceFactors()
print("importance factors: " + ", ".join(f"{name} {factor:.2f}"
                                         for name, factor in zip(tieback_wall.INPUTS, factors)))
