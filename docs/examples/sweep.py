#!/usr/bin/python3
"""How deep must the sand cantilever go? A sweep of its increment count
(the wall's length, the increment length kept) and the head deflection
and largest moment of each length.

Usage: sweep.py [SIZE]   (SIZE lengths from 20 ft on, 2 ft apart; default 9,
                          or the environment variable TRUVEX_EXAMPLE_SIZE)
"""

import os
import sys
from pathlib import Path

import truvex.study

EXAMPLES = Path(os.environ.get("TRUVEX_EXAMPLES", Path(__file__).resolve().parents[2] / "examples"))
size = int(sys.argv[1] if len(sys.argv) > 1 else os.environ.get("TRUVEX_EXAMPLE_SIZE", 9))

project = truvex.Project.open(EXAMPLES / "cantilever-sheet-pile-sand-english.tx5d")
increments = [40 + 4 * k for k in range(size)]  # 0.5 ft each
table = truvex.study.sweep(project, {"increments": increments},
                           outputs=["closed", "head_deflection", "max_moment"])
table["length_ft"] = table["increments"] * 0.5
units = table.attrs["units"]
print(f"head deflection in {units['head_deflection']}, moment in {units['max_moment']}")
print(table[["length_ft", "status", "closed", "head_deflection", "max_moment"]].to_string(index=False))
