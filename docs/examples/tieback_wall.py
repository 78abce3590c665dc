"""The wall of the reliability examples: the bundled soldier pile wall with
one tieback, its prestress and bending stiffness uncertain, and the
capacity its largest moment is checked against.

Shared by reliability.py, sobol.py and dask_cluster.py; each takes the
number of runs as its first argument or TRUVEX_EXAMPLE_SIZE.
"""

import os
import sys
from pathlib import Path

import openturns as ot

import truvex
import truvex.study

EXAMPLES = Path(os.environ.get("TRUVEX_EXAMPLES", Path(__file__).resolve().parents[2] / "examples"))
INPUTS = ["tieback1.prestress", "stiffness1.ei"]  # lbs, lbs-in2
CAPACITY = 1.65e6  # lbs-in, the moment the section resists


def size(default):
    """The size the script was asked for: its first argument, else
    TRUVEX_EXAMPLE_SIZE, else `default`."""
    return int(sys.argv[1] if len(sys.argv) > 1 else os.environ.get("TRUVEX_EXAMPLE_SIZE", default))


def project():
    return truvex.Project.open(EXAMPLES / "soldier-pile-tieback-english.tx5d")


def distribution():
    """The prestress normal (mean 60 kips, 10 % scatter), the stiffness
    lognormal (mean 2.28E10 lbs-in2, 15 % scatter), independent."""
    prestress = ot.Normal(60000.0, 6000.0)
    stiffness = ot.LogNormal()
    stiffness.setParameter(ot.LogNormalMuSigmaOverMu()([2.28e10, 0.15, 0.0]))
    joint = ot.ComposedDistribution([prestress, stiffness])
    joint.setDescription(INPUTS)
    return joint


def maximum_moment(executor=None):
    """The wall as an OpenTURNS function: (prestress, stiffness) -> the
    size of its largest moment (max_moment is signed; this wall's is
    negative)."""
    wall = truvex.study.as_openturns_function(project(), INPUTS, ["max_moment"], executor=executor)
    return ot.ComposedFunction(ot.SymbolicFunction(["m"], ["abs(m)"]), wall)
