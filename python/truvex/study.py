"""Studies of one project: every combination of values (sweep) or values
drawn from distributions (sample), one analysis per row, the results as a
pandas DataFrame.

    table = truvex.study.sweep(project, {"layer1.phi": [30, 32, 34]})
    table = truvex.study.sample(project, {"surcharge": scipy.stats.uniform(0, 200)},
                                n=100, seed=1, executor=ProcessPoolExecutor(2))

The columns: the varied names, then "status" ("completed", "stopped" or
"failed"), "message" (the engine's or the parameter's, empty when
completed) and the summary figures: cases, iterations, closed,
head_deflection, max_deflection, max_deflection_depth, max_moment,
max_moment_depth, max_shear, max_shear_depth, tieback1_force, ... (the
names of truvex-run --sweep's table without their units, which are in
table.attrs["units"]). Figures of a run that solved no case are NaN.

as_openturns_function(project, inputs, outputs) gives the same analyses
as an openturns.Function of the named parameters, for OpenTURNS's
reliability and sensitivity algorithms; a sample is evaluated in batches
on the executor, as a study's rows are.

executor: None runs the analyses in this process; a
concurrent.futures.Executor (ProcessPoolExecutor for local processes) or a
dask.distributed.Client runs them in batches of rows, each batch opening
the project's text once in its worker. The values are chosen here, before
any batch is sent, so a table is the same whatever runs it.
"""

import itertools
import math
import os
import re
import tempfile

import numpy as np
import pandas as pd

from ._truvex import ParameterError, Project, TruvexError, analyse

FIGURES = (
    "cases",
    "iterations",
    "closed",
    "head_deflection",
    "max_deflection",
    "max_deflection_depth",
    "max_moment",
    "max_moment_depth",
    "max_shear",
    "max_shear_depth",
)
TIEBACK_FORCE = "tieback{}_force"
_TIEBACK_FORCE_NAME = re.compile(r"tieback[1-9][0-9]*_force")
# The unit of each figure, by the key of Result.units.
FIGURE_UNITS = {
    "head_deflection": "deflection",
    "max_deflection": "deflection",
    "max_deflection_depth": "depth",
    "max_moment": "moment",
    "max_moment_depth": "depth",
    "max_shear": "shear",
    "max_shear_depth": "depth",
}
BATCHES_PER_WORKER = 4


def sweep(project, values, outputs=None, executor=None, batch_size=None):
    """Analyses `project` (a truvex.Project or a project file's path) for
    every combination of `values` ({name: sequence of values}), the first
    name changing slowest, as truvex-run --sweep orders its rows.

    Every value is checked against its parameter before anything runs: an
    unknown name, a value beyond its range or below the tip of the wall,
    or a value the project lacks raises ParameterError naming the
    parameter. `outputs` names the figure columns to keep (by default all).
    """
    names, columns = _named_columns(values)
    rows = list(itertools.product(*columns))
    text = _project_text(project)
    _check_values(text, names, rows)
    return _study(text, names, rows, outputs, executor, batch_size)


def sample(project, distributions, n, method="lhs", seed=None, outputs=None, executor=None, batch_size=None):
    """Analyses `project` for `n` sets of values drawn from
    `distributions` ({name: distribution}): scipy.stats frozen
    distributions or anything else with a ppf (OpenTURNS distributions by
    their computeQuantile). method "lhs" draws a Latin hypercube (each
    name's n values one in each of n equally likely strata, the strata
    shuffled independently), "mc" plain random values; both from
    numpy.random.default_rng(seed).

    An unknown name, or one the project lacks, raises ParameterError; a
    drawn value the parameter refuses gives its row status "failed" with
    the parameter's message, and the other rows go on.
    """
    names = list(distributions)
    if n < 1:
        raise ValueError(f"n must be at least 1, not {n}")
    generator = np.random.default_rng(seed)
    if method == "lhs":
        probabilities = np.column_stack(
            [(generator.permutation(n) + generator.random(n)) / n for _ in names]
        )
    elif method == "mc":
        probabilities = generator.random((n, len(names)))
    else:
        raise ValueError(f'method must be "lhs" or "mc", not {method!r}')
    drawn = np.column_stack(
        [_quantiles(distributions[name], probabilities[:, j], name) for j, name in enumerate(names)]
    ) if names else np.empty((n, 0))
    text = _project_text(project)
    _check_names(text, names)
    rows = [tuple(float(value) for value in row) for row in drawn]
    return _study(text, names, rows, outputs, executor, batch_size)


def as_openturns_function(project, inputs, outputs, executor=None, batch_size=None):
    """`project` as an openturns.Function from the values of the
    parameters `inputs` (names) to the figures `outputs` (names of a
    study's figure columns; "closed" gives 1 or 0). A sample is evaluated
    as a study's rows, in batches on `executor` (see the module's notes).

    A run that does not complete has no figures to give: evaluating it
    raises RunNotCompletedError with the run's values and message (which
    OpenTURNS passes on as a RuntimeError carrying that text), never NaN
    that an estimate would count as a failure or success. An unknown input
    name or output name raises at once.
    """
    import openturns as ot

    names = list(inputs)
    figure_names = list(outputs)
    text = _project_text(project)
    _check_names(text, names)
    if not figure_names:
        raise ValueError("outputs: name at least one figure")
    unknown = [name for name in figure_names if name not in FIGURES and not _TIEBACK_FORCE_NAME.fullmatch(name)]
    if unknown:
        raise ValueError(f"unknown outputs {unknown}; the figures are {list(FIGURES)} and tieback1_force, ...")

    def evaluate_sample(sample):
        rows = [tuple(float(value) for value in point) for point in np.asarray(sample, dtype=float)]
        results = _evaluate(text, names, rows, executor, batch_size)
        for row, figures in zip(rows, results):
            if figures["status"] != "completed":
                values = ", ".join(f"{name}={value:g}" for name, value in zip(names, row))
                raise RunNotCompletedError(f"the run at {values} {figures['status']}: {figures['message']}")
            missing = [name for name in figure_names if name not in figures]
            if missing:
                raise ValueError(f"the project gives no {missing}")
        return [[float(figures[name]) for name in figure_names] for figures in results]

    function = ot.PythonFunction(len(names), len(figure_names), func_sample=evaluate_sample)
    function.setInputDescription(names)
    function.setOutputDescription(figure_names)
    return function


class RunNotCompletedError(TruvexError):
    """A run of an OpenTURNS evaluation stopped or failed."""


def run_batch(text, names, rows):
    """The results of `rows` (tuples of values for `names`) of the project
    `text`: what a worker runs.

    The rows share one project object: each sets every name, so what an
    earlier row set is set again. Only a changed increment count moves the
    wall's nodes by where they were; then each row starts from the project
    as read."""
    with _ProjectFile(text) as path:
        project = Project.open(path)
        results = []
        for row in rows:
            if "increments" in names and results:
                project = Project.open(path)
            results.append(_run_row(project, names, row))
        return results


def _run_row(project, names, row):
    try:
        for name, value in zip(names, row):
            project.set(name, value)
    except TruvexError as error:
        return {"status": "failed", "message": str(error)}
    result = analyse(project)
    figures = {"status": result.status, "message": result.message, "units": dict(result.units)}
    figures["cases"] = len(result.cases)
    figures["iterations"] = result.iterations
    if result.cases:
        figures.update(
            closed=result.closed,
            head_deflection=result.head_deflection,
            max_deflection=result.max_deflection.value,
            max_deflection_depth=result.max_deflection.depth,
            max_moment=result.max_moment.value,
            max_moment_depth=result.max_moment.depth,
            max_shear=result.max_shear.value,
            max_shear_depth=result.max_shear.depth,
        )
        for number, force in enumerate(result.tieback_forces, start=1):
            figures[TIEBACK_FORCE.format(number)] = force
    return figures


class _ProjectFile:
    """The project text written to a file of its own for Project.open,
    removed afterwards."""

    def __init__(self, text):
        self.text = text

    def __enter__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="truvex-study-")
        path = os.path.join(self.folder.name, "project.tx5d")
        with open(path, "w", encoding="latin-1", newline="") as file:
            file.write(self.text)
        return path

    def __exit__(self, *exception):
        self.folder.cleanup()


def _named_columns(values):
    names = list(values)
    columns = []
    for name in names:
        column = [float(value) for value in np.atleast_1d(values[name])]
        if not column:
            raise ValueError(f"{name}: no values")
        columns.append(column)
    return names, columns


def _project_text(project):
    if isinstance(project, Project):
        return project.text()
    return Project.open(project).text()


def _check_names(text, names):
    """Unknown names and values the project lacks raise ParameterError."""
    with _ProjectFile(text) as path:
        project = Project.open(path)
        for name in names:
            if not project.has(name):
                project.get(name)  # raises naming the parameter
                raise ParameterError(f"{name}: the project has no such value")


def _check_values(text, names, rows):
    """Every combination set in turn: a value out of range, or one that
    puts a depth below the tip of the wall, raises before any run."""
    _check_names(text, names)
    with _ProjectFile(text) as path:
        project = Project.open(path)
        for row in rows:
            for name, value in zip(names, row):
                project.set(name, value)


def _quantiles(distribution, probabilities, name):
    if hasattr(distribution, "ppf"):
        return np.asarray(distribution.ppf(probabilities), dtype=float)
    if hasattr(distribution, "computeQuantile"):
        return np.array([distribution.computeQuantile(float(p))[0] for p in probabilities])
    raise TypeError(f"{name}: a distribution needs a ppf or a computeQuantile method")


def _study(text, names, rows, outputs, executor, batch_size):
    results = _evaluate(text, names, rows, executor, batch_size)
    return _table(names, rows, results, outputs)


def _evaluate(text, names, rows, executor, batch_size):
    if executor is None:
        return run_batch(text, names, rows)
    size = batch_size or max(1, math.ceil(len(rows) / (BATCHES_PER_WORKER * _workers(executor))))
    batches = [rows[start:start + size] for start in range(0, len(rows), size)]
    futures = [executor.submit(run_batch, text, names, batch) for batch in batches]
    return [figures for future in futures for figures in future.result()]


def _workers(executor):
    """How many workers the executor has, as near as it tells."""
    info = getattr(executor, "scheduler_info", None)  # a dask.distributed.Client
    if info is not None:
        return max(1, sum(worker.get("nthreads", 1) for worker in info()["workers"].values()))
    return max(1, getattr(executor, "_max_workers", None) or os.cpu_count() or 1)


def _table(names, rows, results, outputs):
    tiebacks = max((int(key[len("tieback"):-len("_force")]) for figures in results for key in figures
                    if key.startswith("tieback")), default=0)
    figure_names = list(FIGURES) + [TIEBACK_FORCE.format(t) for t in range(1, tiebacks + 1)]
    if outputs is not None:
        unknown = [name for name in outputs if name not in figure_names]
        if unknown:
            raise ValueError(f"unknown outputs {unknown}; the figures are {figure_names}")
        figure_names = list(outputs)
    data = {name: [row[j] for row in rows] for j, name in enumerate(names)}
    data["status"] = [figures["status"] for figures in results]
    data["message"] = [figures["message"] for figures in results]
    for name in figure_names:
        column = [figures.get(name) for figures in results]
        if name == "closed":
            data[name] = pd.array(column, dtype="boolean")
        elif name in ("cases", "iterations"):
            data[name] = pd.array(column, dtype="Int64")
        else:
            data[name] = np.array([math.nan if value is None else value for value in column], dtype=float)
    table = pd.DataFrame(data, columns=list(names) + ["status", "message"] + figure_names)
    units = next((figures["units"] for figures in reversed(results) if figures.get("cases")), {})
    table.attrs["units"] = {
        name: units[FIGURE_UNITS[name]] if name in FIGURE_UNITS else units.get("tieback_force")
        for name in figure_names if units and (name in FIGURE_UNITS or name.startswith("tieback"))
    }
    return table
