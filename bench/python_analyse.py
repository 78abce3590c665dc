#!/usr/bin/python3
"""Time of truvex.analyse for the free-head pile of bench_pile, without
outputs, beside the C++ figure of the same analysis in memory.

Three ways, 200 runs each, median and best in microseconds, wall-clock and
processor time of the thread (the latter steadier on a busy machine):
  path       truvex.analyse(FILE): the file read and analysed, the result
             wrapped for Python
  project    truvex.analyse(PROJECT): the text composed from a
             truvex.Project held in memory, then the same
  + arrays   analyse(FILE) and the stations of its case taken as numpy
             arrays (deflection, moment, shear)
Then runs build/bin/truvex-bench-pile (or the program given) for its
"in memory" line and prints the ratio of the medians.

Usage: PYTHONPATH=build/python bench/python_analyse.py [truvex-bench-pile]
"""

import statistics
import subprocess
import sys
import time
from pathlib import Path

import truvex

RUNS = 200
PILE = Path(__file__).resolve().parent / "free-head-pile-soft-clay-si.tx5d"


def timed(call):
    wall, cpu = [], []
    call()  # the first run loads what later runs reuse
    for _ in range(RUNS):
        wall_start, cpu_start = time.perf_counter_ns(), time.thread_time_ns()
        call()
        cpu.append((time.thread_time_ns() - cpu_start) / 1000)
        wall.append((time.perf_counter_ns() - wall_start) / 1000)
    return statistics.median(wall), min(wall), statistics.median(cpu), min(cpu)


def print_line(name, figures):
    print("%-18s %9.1f %9.1f   %9.1f %9.1f" % ((name,) + tuple(figures)))


def with_arrays():
    case = truvex.analyse(PILE).cases[0]
    return case.deflection, case.moment, case.shear


def cpp_in_memory(program):
    """The wall and processor medians of the C++ "in memory" line."""
    output = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    for line in output.splitlines():
        if line.startswith("in memory "):
            fields = line.split()
            return float(fields[2]), float(fields[4])
    raise SystemExit(f"{program}: no 'in memory' line in its output")


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/bin/truvex-bench-pile"
    result = truvex.analyse(PILE)
    assert result.status == "completed", result.message
    project = truvex.Project.open(PILE)
    print(f"truvex.analyse, free-head pile ({RUNS} runs)")
    print("%-18s %9s %9s   %9s %9s   (microseconds)" % ("", "wall med", "best", "cpu med", "best"))
    path_figures = timed(lambda: truvex.analyse(PILE))
    print_line("path", path_figures)
    print_line("project", timed(lambda: truvex.analyse(project)))
    print_line("path + arrays", timed(with_arrays))
    wall, cpu = cpp_in_memory(program)
    print_line("C++ in memory", (wall, float("nan"), cpu, float("nan")))
    print("path / C++: wall %.3f, cpu %.3f" % (path_figures[0] / wall, path_figures[2] / cpu))


if __name__ == "__main__":
    main()
