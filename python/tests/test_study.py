"""truvex.study: sweeps against truvex-run --sweep, samples and their
distributions, the same tables on every executor, and the names refused."""

import csv
import subprocess
from concurrent.futures import ProcessPoolExecutor

import numpy as np
import pandas as pd
import pytest
import scipy.stats

import truvex
import truvex.study
from conftest import TRUVEX_RUN, example

TIEBACK_WALL = "soldier-pile-tieback-english.tx5d"
SAND_CANTILEVER = "cantilever-sheet-pile-sand-english.tx5d"
# A 3 x 3 sweep and a 24-row sample of the tieback wall.
SWEEP = {"tieback1.prestress": [50000.0, 60000.0, 70000.0], "stiffness1.ei": [1.1397e10, 2.2794e10, 3.4191e10]}
DISTRIBUTIONS = {
    "tieback1.prestress": scipy.stats.uniform(40000, 40000),
    "stiffness1.ei": scipy.stats.lognorm(0.2, scale=2e10),
}


def figures_of_csv(path):
    """truvex-run's rows, the units taken off the column names, and the
    column names as written."""
    with open(path, newline="") as file:
        rows = list(csv.DictReader(file))
    table = pd.DataFrame({name.split(" [")[0]: [row[name] for row in rows] for name in rows[0]})
    return table, [name for name in rows[0]]


def two_section_cantilever(folder):
    """The sand cantilever with a second, softer section from node 36 on:
    at 30 increments that node moves up to the tip."""
    text = example(SAND_CANTILEVER).read_bytes()
    text = text.replace(b"1 0\t1\t0\t2", b"1 0\t2\t0\t2")
    text = text.replace(b"0\t72\t1\t5.3418E9", b"0\t36\t1\t5.3418E9\r\n36\t72\t1\t1E9")
    path = folder / "two-sections.tx5d"
    path.write_bytes(text)
    return path


# The second sweep changes the wall's length: each row starts from the
# project's own nodes, not from those the row before moved.
@pytest.mark.parametrize("project, sweeps, values", [
    (lambda folder: example(TIEBACK_WALL),
     ["tieback1.prestress=50000:70000:10000", "stiffness1.ei=1.1397E10:3.4191E10:1.1397E10"], SWEEP),
    (two_section_cantilever, ["layer1.phi=28:36:2", "increments=58:30:-28"],
     {"layer1.phi": [28.0, 30.0, 32.0, 34.0, 36.0], "increments": [58, 30]}),
], ids=["tieback wall", "two-section cantilever"])
def test_sweep_rows_equal_truvex_run_sweep(tmp_path, project, sweeps, values):
    path = project(tmp_path)
    output = tmp_path / "table.csv"
    arguments = [str(TRUVEX_RUN)]
    for sweep in sweeps:
        arguments += ["--sweep", sweep]
    subprocess.run(arguments + ["--output", str(output), str(path)], check=True, capture_output=True)
    expected, headers = figures_of_csv(output)

    table = truvex.study.sweep(truvex.Project.open(path), values)

    assert list(table.columns) == list(values) + ["status", "message"] + list(expected.columns[len(values) + 1:])
    assert len(table) == len(expected) == np.prod([len(column) for column in values.values()])
    assert list(table["status"]) == list(expected["status"])
    assert list(table["closed"]) == [value == "yes" for value in expected["closed"]]
    # truvex-run writes the shortest text that reads back as the same double.
    for column in expected.columns:
        if column not in ("status", "closed"):
            np.testing.assert_array_equal(table[column].astype(float), expected[column].astype(float),
                                          err_msg=column)
    units = {header.split(" [")[0]: header.split(" [")[1][:-1] for header in headers if " [" in header}
    assert table.attrs["units"] == units


@pytest.mark.parametrize("values, message", [
    ({"depth": [1.0]}, '"depth"'),
    ({"layer3.c": [0.0]}, "layer3.c: the project has no such value"),
    ({"layer1.phi": [30.0, 90.0]}, "layer1.phi: 90 deg is beyond its limit"),
    ({"free-height": [144.0, 444.0]}, "free-height: 444 in is below the tip of the wall"),
])
def test_bad_sweeps_raise_naming_the_parameter_before_any_run(values, message):
    with pytest.raises(truvex.ParameterError, match=message):
        truvex.study.sweep(example(SAND_CANTILEVER), values)


def test_bad_samples_raise_naming_the_parameter_or_the_method():
    with pytest.raises(truvex.ParameterError, match='"depth"'):
        truvex.study.sample(example(SAND_CANTILEVER), {"depth": scipy.stats.uniform(0, 1)}, 3, seed=1)
    with pytest.raises(ValueError, match='"lhs" or "mc"'):
        truvex.study.sample(example(SAND_CANTILEVER), DISTRIBUTIONS, 3, method="sobol", seed=1)
    with pytest.raises(TypeError, match="surcharge: a distribution needs a ppf"):
        truvex.study.sample(example(SAND_CANTILEVER), {"surcharge": 3.0}, 3, seed=1)


def test_a_drawn_value_beyond_its_range_fails_its_row_only():
    table = truvex.study.sample(example(SAND_CANTILEVER), {"layer1.phi": scipy.stats.uniform(30, 70)}, 8,
                                seed=3, outputs=["max_moment"])
    beyond = table["layer1.phi"] >= 90
    assert beyond.any() and not beyond.all()
    assert (table.loc[beyond, "status"] == "failed").all()
    assert table.loc[beyond, "message"].str.contains("layer1.phi").all()
    assert table.loc[beyond, "max_moment"].isna().all()
    assert (table.loc[~beyond, "status"] == "completed").all()


def test_latin_hypercube_puts_one_value_in_each_stratum_of_every_distribution():
    n = 12
    table = truvex.study.sample(example(TIEBACK_WALL), DISTRIBUTIONS, n, method="lhs", seed=7,
                                outputs=["max_moment"])
    for name, distribution in DISTRIBUTIONS.items():
        strata = np.floor(distribution.cdf(table[name]) * n)
        assert sorted(strata) == list(range(n)), name
    assert (table["status"] == "completed").all()


def test_monte_carlo_values_are_the_quantiles_of_numpys_uniforms():
    table = truvex.study.sample(example(TIEBACK_WALL), DISTRIBUTIONS, 5, method="mc", seed=11,
                                outputs=["max_moment"])
    uniforms = np.random.default_rng(11).random((5, 2))
    for j, (name, distribution) in enumerate(DISTRIBUTIONS.items()):
        np.testing.assert_allclose(table[name], distribution.ppf(uniforms[:, j]), rtol=1e-15)


def test_openturns_distributions_give_the_values_of_the_same_scipy_ones():
    ot = pytest.importorskip("openturns")
    scipy_table = truvex.study.sample(example(TIEBACK_WALL), {"tieback1.prestress": scipy.stats.norm(60000, 5000)},
                                      6, seed=5, outputs=["max_moment"])
    ot_table = truvex.study.sample(example(TIEBACK_WALL), {"tieback1.prestress": ot.Normal(60000, 5000)},
                                   6, seed=5, outputs=["max_moment"])
    np.testing.assert_allclose(ot_table["tieback1.prestress"], scipy_table["tieback1.prestress"], rtol=1e-9)
    np.testing.assert_allclose(ot_table["max_moment"], scipy_table["max_moment"], rtol=1e-6)


@pytest.fixture(scope="module")
def tables_in_process():
    project = truvex.Project.open(example(TIEBACK_WALL))
    return (truvex.study.sweep(project, SWEEP),
            truvex.study.sample(project, DISTRIBUTIONS, 24, seed=2024))


def assert_same_tables(tables, expected):
    for table, in_process in zip(tables, expected):
        pd.testing.assert_frame_equal(table, in_process)
        assert table.attrs == in_process.attrs


def tables_on(executor, batch_size=None):
    project = truvex.Project.open(example(TIEBACK_WALL))
    return (truvex.study.sweep(project, SWEEP, executor=executor, batch_size=batch_size),
            truvex.study.sample(project, DISTRIBUTIONS, 24, seed=2024, executor=executor, batch_size=batch_size))


@pytest.mark.parametrize("batch_size", [None, 1, 5])
def test_local_processes_give_the_tables_of_the_process_itself(tables_in_process, batch_size):
    with ProcessPoolExecutor(2) as executor:
        assert_same_tables(tables_on(executor, batch_size), tables_in_process)


def test_dask_workers_give_the_tables_of_the_process_itself(tables_in_process):
    distributed = pytest.importorskip("dask.distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) \
            as cluster, distributed.Client(cluster) as client:
        assert_same_tables(tables_on(client), tables_in_process)


# The tieback wall as an OpenTURNS function of its prestress and stiffness:
# the probability that its largest moment (negative on this wall) goes
# beyond -MOMENT_LIMIT, about 0.1 for these distributions.
OT_INPUTS = ["tieback1.prestress", "stiffness1.ei"]
MOMENT_LIMIT = 1.6e6


@pytest.fixture(scope="module")
def ot():
    return pytest.importorskip("openturns")


def tieback_distribution(ot):
    stiffness = ot.LogNormal()
    stiffness.setParameter(ot.LogNormalMuSigmaOverMu()([2.28e10, 0.15, 0.0]))
    return ot.ComposedDistribution([ot.Normal(60000.0, 6000.0), stiffness])


def test_openturns_monte_carlo_estimate_agrees_with_the_studys(ot):
    """OpenTURNS's own Monte Carlo of the event holds, within its 99 %
    confidence interval, the share of a study's Monte Carlo rows beyond
    the limit; and the function gives the study's moments at the study's
    values."""
    distribution = tieback_distribution(ot)
    n = 400
    table = truvex.study.sample(example(TIEBACK_WALL), dict(zip(OT_INPUTS, distribution.getDistributionCollection())),
                                n, method="mc", seed=17, outputs=["max_moment"])
    assert (table["status"] == "completed").all()
    function = truvex.study.as_openturns_function(example(TIEBACK_WALL), OT_INPUTS, ["max_moment"])
    assert list(function.getInputDescription()) == OT_INPUTS
    assert list(function.getOutputDescription()) == ["max_moment"]
    moments = np.asarray(function(ot.Sample(table[OT_INPUTS].to_numpy())))[:, 0]
    np.testing.assert_array_equal(moments, table["max_moment"])
    study_estimate = (table["max_moment"] < -MOMENT_LIMIT).mean()

    ot.RandomGenerator.SetSeed(5)
    event = ot.ThresholdEvent(ot.CompositeRandomVector(function, ot.RandomVector(distribution)),
                              ot.Less(), -MOMENT_LIMIT)
    algorithm = ot.ProbabilitySimulationAlgorithm(event, ot.MonteCarloExperiment())
    algorithm.setBlockSize(100)
    algorithm.setMaximumOuterSampling(n // 100)
    algorithm.setMaximumCoefficientOfVariation(0.0)
    algorithm.run()
    result = algorithm.getResult()
    assert result.getOuterSampling() * result.getBlockSize() == n
    estimate, half = result.getProbabilityEstimate(), result.getConfidenceLength(0.99) / 2
    assert 0.03 < estimate < 0.3
    assert abs(study_estimate - estimate) <= half, (study_estimate, estimate, half)


def test_openturns_function_gives_the_same_values_on_local_processes(ot):
    ot.RandomGenerator.SetSeed(3)
    points = tieback_distribution(ot).getSample(20)
    in_process = truvex.study.as_openturns_function(example(TIEBACK_WALL), OT_INPUTS,
                                                    ["max_moment", "closed", "tieback1_force"])(points)
    with ProcessPoolExecutor(2) as executor:
        on_processes = truvex.study.as_openturns_function(
            truvex.Project.open(example(TIEBACK_WALL)), OT_INPUTS, ["max_moment", "closed", "tieback1_force"],
            executor=executor, batch_size=3)(points)
    np.testing.assert_array_equal(np.asarray(on_processes), np.asarray(in_process))
    assert set(np.asarray(in_process)[:, 1]) <= {0.0, 1.0}
    # One point evaluated alone is the same as in the sample.
    one = truvex.study.as_openturns_function(example(TIEBACK_WALL), OT_INPUTS, ["max_moment"])(points[7])
    assert one[0] == in_process[7, 0]


@pytest.mark.parametrize("phi, message", [
    (0.0, "the run at layer1.phi=0 stopped: ERROR -- SOIL LAYER 1: THE FRICTION ANGLE OF A SAND MUST BE GREATER"),
    (95.0, "the run at layer1.phi=95 failed: layer1.phi: 95 deg is beyond its limit"),
], ids=["stopped", "refused"])
def test_a_run_that_does_not_complete_raises_with_its_message_not_nan(ot, phi, message):
    function = truvex.study.as_openturns_function(example(SAND_CANTILEVER), ["layer1.phi"], ["max_moment"])
    with pytest.raises(RuntimeError, match=message):
        function(ot.Sample([[30.0], [phi], [32.0]]))


def test_openturns_function_refuses_unknown_names_at_once(ot):
    with pytest.raises(truvex.ParameterError, match='"depth"'):
        truvex.study.as_openturns_function(example(SAND_CANTILEVER), ["depth"], ["max_moment"])
    with pytest.raises(ValueError, match="outputs: name at least one figure"):
        truvex.study.as_openturns_function(example(SAND_CANTILEVER), ["layer1.phi"], [])
    with pytest.raises(ValueError, match=r"unknown outputs \['max_momentum'\]"):
        truvex.study.as_openturns_function(example(SAND_CANTILEVER), ["layer1.phi"], ["max_momentum"])
    function = truvex.study.as_openturns_function(example(SAND_CANTILEVER), ["layer1.phi"], ["tieback1_force"])
    with pytest.raises(RuntimeError, match=r"the project gives no \['tieback1_force'\]"):
        function(ot.Sample([[30.0]]))
