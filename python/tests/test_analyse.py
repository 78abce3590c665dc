"""truvex.analyse against truvex-run --json, the summary figures, the
texts, errors and threads."""

import json
import re
import subprocess
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import truvex
from conftest import EXAMPLES, TRUVEX_RUN, example

STATION_FIELDS = [
    ("station", "station"),
    ("depth", "depth"),
    ("deflection", "deflection"),
    ("slope", "slope"),
    ("moment", "moment"),
    ("shear", "shear"),
    ("net_reaction", "netReaction"),
    ("ei", "ei"),
]
TIEBACK_FIELDS = [
    ("number", "number"),
    ("station", "station"),
    ("depth", "depth"),
    ("horizontal_force", "horizontalForcePerStation"),
    ("axial_force", "axialForcePerStation"),
    ("force_per_tieback", "forcePerTieback"),
]
STATUS_OF_JSON = {"completed": "completed", "input-error": "stopped"}


def cut_staged_project(folder):
    """The three-stage basement without its last lines: the engine stops in
    the third stage after solving two."""
    lines = example("basement-three-stages-si.tx5d").read_bytes().splitlines(keepends=True)
    path = folder / "basement-cut.tx5d"
    path.write_bytes(b"".join(lines[:-5]))
    return path


def run_truvex_run(path):
    subprocess.run([str(TRUVEX_RUN), "--json", str(path)], check=False, capture_output=True)
    return json.loads(path.with_suffix(".json").read_text())


def mask_date(report):
    return re.sub(r"Date: .*Time: *\d\d:\d\d:\d\d", "Date: (masked)", report)


def assert_same_as_json(result, document):
    assert result.status == STATUS_OF_JSON[document["status"]]
    assert result.message == document["message"]
    assert len(result.cases) == len(document["cases"])
    for case, expected in zip(result.cases, document["cases"]):
        assert case.kind == expected["kind"]
        assert case.number == expected["number"]
        assert case.title == expected["title"]
        assert case.iterations == expected["iterations"]
        assert case.closed == expected["closed"]
        assert case.messages == expected["messages"]
        units = {key: value for key, value in case.units.items()}
        assert units == {
            "depth": expected["units"]["depth"],
            "deflection": expected["units"]["deflection"],
            "slope": expected["units"]["slope"],
            "moment": expected["units"]["moment"],
            "shear": expected["units"]["shear"],
            "net_reaction": expected["units"]["netReaction"],
            "ei": expected["units"]["ei"],
            "tieback_force": expected["units"]["tiebackForce"],
        }
        # The JSON holds every double to the last bit: the values agree exactly.
        for attribute, key in STATION_FIELDS:
            np.testing.assert_array_equal(getattr(case, attribute), [s[key] for s in expected["stations"]],
                                          err_msg=attribute)
        assert len(case.tiebacks) == len(expected["tiebacks"])
        for tieback, expected_tieback in zip(case.tiebacks, expected["tiebacks"]):
            for attribute, key in TIEBACK_FIELDS:
                assert getattr(tieback, attribute) == expected_tieback[key], attribute


@pytest.mark.parametrize("name", [path.name for path in EXAMPLES] + ["stopped in stage 3"])
def test_analysis_equals_truvex_run(name, tmp_path, copy_example):
    """Every example (and a project the engine stops in) gives what
    truvex-run --json reports, and the texts asked for are the files
    truvex-run writes."""
    path = cut_staged_project(tmp_path) if name.startswith("stopped") else copy_example(name)
    document = run_truvex_run(path)
    result = truvex.analyse(path, outputs=("report", "plot_data", "run_notes"))
    assert_same_as_json(result, document)
    assert mask_date(result.report) == mask_date(path.with_suffix(".tx5o").read_text(encoding="latin-1"))
    assert result.plot_data == path.with_suffix(".tx5p").read_text(encoding="latin-1")
    assert result.run_notes == path.with_suffix(".tx5r").read_text(encoding="latin-1")
    # The analysis in memory writes nothing of its own.
    assert sorted(p.suffix for p in tmp_path.iterdir()) == sorted([".tx5d", ".json", ".tx5o", ".tx5p", ".tx5r"])
    # A project read and written again by the project library analyses alike.
    if result.status == "completed":
        assert_same_as_json(truvex.analyse(truvex.Project.open(path)), document)


def test_a_stopped_run_keeps_the_cases_solved_before(tmp_path):
    result = truvex.analyse(cut_staged_project(tmp_path))
    assert result.status == "stopped"
    assert "ENDS BEFORE ITS LAST RECORD" in result.message
    assert [case.number for case in result.cases] == [1, 2]
    assert result.cases_run == 3


@pytest.mark.parametrize("name", ["basement-three-stages-si.tx5d", "anchored-soldier-pile-two-tiebacks-english.tx5d",
                                  "trench-wall-long-term-si.tx5d"])
def test_summary_figures_are_the_extremes_over_every_case(name):
    result = truvex.analyse(example(name))
    for attribute, figure in [("deflection", result.max_deflection), ("moment", result.max_moment),
                              ("shear", result.max_shear)]:
        # Stations on the wall only: the last one lies below its tip.
        candidates = [(abs(value), value, depth, case.number)
                      for case in result.cases
                      for value, depth in zip(getattr(case, attribute)[:-1], case.depth[:-1])]
        largest = max(abs_value for abs_value, *_ in candidates)
        assert abs(figure.value) == largest, attribute
        assert (figure.value, figure.depth, figure.case) in [c[1:] for c in candidates if c[0] == largest]
    forces = [max((case.tiebacks[t].force_per_tieback for case in result.cases if t < len(case.tiebacks)), key=abs)
              for t in range(max(len(case.tiebacks) for case in result.cases))] if result.cases[-1].tiebacks else []
    assert result.tieback_forces == forces
    assert result.head_deflection == result.cases[-1].deflection[0]
    assert result.iterations == sum(case.iterations for case in result.cases)
    assert result.closed


def test_texts_only_when_asked():
    result = truvex.analyse(example("cantilever-sheet-pile-si.tx5d"), outputs="report")
    assert result.report.strip()
    assert result.plot_data is None and result.run_notes is None
    with pytest.raises(ValueError, match='"graphs"'):
        truvex.analyse(example("cantilever-sheet-pile-si.tx5d"), outputs=["report", "graphs"])


def test_station_arrays_are_read_only_and_outlive_their_result():
    case = truvex.analyse(example("cantilever-sheet-pile-si.tx5d")).cases[0]
    moment = case.moment
    del case
    assert moment.dtype == np.float64 and len(moment) > 10
    with pytest.raises(ValueError):
        moment[0] = 1.0
    assert np.isfinite(moment).all()


@pytest.mark.parametrize("make_input, error, words", [
    (lambda folder: folder / "missing.tx5d", truvex.ProjectFileError, "missing.tx5d"),
    (lambda folder: folder, truvex.ProjectFileError, str),
    (lambda folder: 42, TypeError, "int"),
])
def test_bad_input_raises(tmp_path, make_input, error, words):
    project = make_input(tmp_path)
    with pytest.raises(error) as raised:
        truvex.analyse(project)
    assert (str(project) if words is str else words) in str(raised.value)


def test_file_errors_are_truvex_errors_and_os_errors(tmp_path):
    with pytest.raises(truvex.TruvexError):
        truvex.analyse(tmp_path / "missing.tx5d")
    with pytest.raises(OSError):
        truvex.Project.open(tmp_path / "missing.tx5d")


def test_a_damaged_file_stops_without_harm(tmp_path):
    path = tmp_path / "noise.tx5d"
    path.write_bytes(bytes(range(256)) * 4)
    result = truvex.analyse(path)
    assert result.status == "stopped" and result.message and result.cases == []


def summary_of(result):
    return (result.status, result.message,
            [(case.title, case.iterations, case.deflection.tolist(), case.moment.tolist(),
              [t.force_per_tieback for t in case.tiebacks]) for case in result.cases])


def test_threads_give_the_sequential_results():
    work = EXAMPLES * 3
    sequential = [summary_of(truvex.analyse(path)) for path in work]
    project = truvex.Project.open(example("anchored-soldier-pile-two-tiebacks-si.tx5d"))
    with ThreadPoolExecutor(max_workers=4) as pool:
        threaded = list(pool.map(lambda path: summary_of(truvex.analyse(path)), work))
        # One project analysed on several threads at once.
        shared = list(pool.map(lambda _: summary_of(truvex.analyse(project)), range(8)))
    assert threaded == sequential
    assert shared == [summary_of(truvex.analyse(project))] * 8
