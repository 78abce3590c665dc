"""truvex.Project: values by name, tables, save and open."""

import math

import pytest

import truvex
from conftest import example

# (example, name, value): each set, saved, opened again.
SET_CASES = [
    ("cantilever-sheet-pile-si.tx5d", "free-height", 4.75),
    ("cantilever-sheet-pile-english.tx5d", "free-height", 130.5),
    ("cantilever-sheet-pile-layered-soil-si.tx5d", "surcharge", 12.5),
    ("cantilever-sheet-pile-si.tx5d", "stiffness1.ei", 98765.4),
    ("cantilever-sheet-pile-si.tx5d", "increments", 60),
    ("anchored-soldier-pile-two-tiebacks-english.tx5d", "tieback2.depth", 21.5),
    ("anchored-soldier-pile-two-tiebacks-english.tx5d", "tieback1.prestress", 45000),
    ("anchored-soldier-pile-two-tiebacks-si.tx5d", "layer2.phi.bottom", 33.5),
    ("soldier-pile-stiff-clay-si.tx5d", "layer1.c", 17.5),
    ("basement-three-stages-si.tx5d", "stiffness1.ei", 120000),
    ("basement-three-stages-si.tx5d", "tieback1.depth", 1.75),
]


@pytest.mark.parametrize("name, parameter, value", SET_CASES)
def test_set_save_open_gives_the_value_back(tmp_path, name, parameter, value):
    project = truvex.Project.open(example(name))
    project.set(parameter, value)
    assert project.get(parameter) == pytest.approx(value, rel=1e-12)
    target = tmp_path / "changed.tx5d"
    project.save(target)
    assert project.path == target
    reopened = truvex.Project.open(target)
    # A file holds eight significant digits.
    assert reopened.get(parameter) == pytest.approx(value, rel=1e-7)
    stages = [stage for stage in range(1, reopened.stage_count + 1) if reopened.has(parameter, stage=stage)]
    assert stages
    for stage in stages:
        assert reopened.get(parameter, stage=stage) == pytest.approx(value, rel=1e-7)


def test_a_set_value_reaches_the_analysis():
    project = truvex.Project.open(example("cantilever-sheet-pile-layered-soil-si.tx5d"))
    before = truvex.analyse(project)
    project.set("surcharge", project.get("surcharge") + 20)
    after = truvex.analyse(project)
    assert abs(after.max_moment.value) > abs(before.max_moment.value)
    assert abs(after.max_deflection.value) > abs(before.max_deflection.value)


@pytest.mark.parametrize("parameter, value, words", [
    ("nonsense", 1, "nonsense"),
    ("layer1.phi.middle", 30, "layer1.phi.middle"),
    ("backfill-slope", 60, "backfill-slope: 60 deg is beyond its limit"),
    ("increments", 2.5, "increments"),
    ("increments", 0, "increments"),
    ("free-height", math.nan, "free-height"),
    ("free-height", -1, "free-height"),
    ("free-height", 500, "free-height: 500 m is below the tip of the wall"),
    ("stiffness9.ei", 1000, "stiffness9.ei: the project has no such value"),
    ("tieback1.depth", 5, "tieback1.depth: the project has no such value"),
    ("surcharge", 10, "surcharge: the project has no such value (no earth pressure"),
])
def test_bad_names_and_values_raise_naming_the_parameter(parameter, value, words):
    project = truvex.Project.open(example("cantilever-sheet-pile-si.tx5d"))
    text = project.text()
    with pytest.raises(truvex.ParameterError) as raised:
        project.set(parameter, value)
    assert words in str(raised.value)
    assert isinstance(raised.value, truvex.TruvexError) and isinstance(raised.value, ValueError)
    assert project.text() == text


def test_get_of_a_missing_value_raises():
    project = truvex.Project.open(example("cantilever-sheet-pile-si.tx5d"))
    assert not project.has("tieback1.depth") and project.has("free-height")
    with pytest.raises(truvex.ParameterError, match="tieback1.depth"):
        project.get("tieback1.depth")
    with pytest.raises(IndexError, match="1 stage"):
        project.get("free-height", stage=2)


def test_save_never_replaces_a_file_unless_asked(tmp_path, copy_example):
    target = copy_example("cantilever-sheet-pile-si.tx5d", "existing.tx5d")
    original = target.read_bytes()
    project = truvex.Project.open(example("cantilever-sheet-pile-english.tx5d"))
    with pytest.raises(FileExistsError):
        project.save(target)
    assert target.read_bytes() == original
    assert project.path == example("cantilever-sheet-pile-english.tx5d")
    project.save(target, overwrite=True)
    assert truvex.Project.open(target).unit_system == "english"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["existing.tx5d"]


@pytest.mark.parametrize("target", ["old.txd", "old.tx4d"])
def test_save_refuses_the_names_of_older_layouts(tmp_path, target):
    project = truvex.Project.open(example("cantilever-sheet-pile-si.tx5d"))
    with pytest.raises(ValueError, match="tx5d"):
        project.save(tmp_path / target)
    assert list(tmp_path.iterdir()) == []


def test_save_into_a_missing_folder_raises(tmp_path):
    project = truvex.Project.open(example("cantilever-sheet-pile-si.tx5d"))
    with pytest.raises(truvex.ProjectFileError):
        project.save(tmp_path / "no-such-folder" / "wall.tx5d")


@pytest.mark.parametrize("content", [
    b"",
    bytes(range(256)) * 4,
    # The three-stage basement without its last lines.
    b"".join(example("basement-three-stages-si.tx5d").read_bytes().splitlines(keepends=True)[:-5]),
], ids=["empty", "noise", "cut in stage 3"])
@pytest.mark.parametrize("layout", [None, "2013", "3.0", "2.0"])
def test_a_damaged_file_raises_naming_it(tmp_path, content, layout):
    path = tmp_path / "damaged.tx5d"
    path.write_bytes(content)
    with pytest.raises(truvex.ProjectFileError) as raised:
        truvex.Project.open(path, layout=layout)
    assert str(raised.value).startswith(str(path) + ": ")
    assert "\r" not in str(raised.value)


def test_layouts():
    path = example("cantilever-sheet-pile-si.tx5d")
    assert truvex.Project.open(path, layout="current").text() == truvex.Project.open(path).text()
    with pytest.raises(ValueError, match="2.0"):
        truvex.Project.open(path, layout="2015")
    # Read in another layout the file is not what it says: an error, no crash.
    with pytest.raises(truvex.TruvexError):
        truvex.Project.open(path, layout="2.0").get("free-height")


def test_tables_are_rows_of_cells():
    project = truvex.Project.open(example("anchored-soldier-pile-two-tiebacks-si.tx5d"))
    stiffness = project.table("PileSect")
    assert stiffness[0][-1] == project.get("stiffness1.ei")
    tiebacks = project.table("TiebackTable1")
    assert [row[0] for row in tiebacks] == [project.get("tieback1.depth"), project.get("tieback2.depth")]
    soil = project.table("NewSoil")
    # A layer's parameters are a table in its cell: two rows, top and bottom.
    assert isinstance(soil[0][-1], list) and len(soil[0][-1]) == 2
    assert "PileSect" in project.table_names()
    with pytest.raises(truvex.TruvexError, match="Nope"):
        project.table("Nope")
    with pytest.raises(IndexError):
        project.table("PileSect", stage=2)


def test_parameters_carry_the_project_units():
    si = {p.name: p for p in truvex.Project.open(example("cantilever-sheet-pile-si.tx5d")).parameters()}
    english = {p.name: p for p in truvex.Project.open(example("cantilever-sheet-pile-english.tx5d")).parameters()}
    assert si["free-height"].unit == "m" and english["free-height"].unit == "in"
    assert english["tiebackK.depth"].unit == "ft"
    assert si["increments"].whole and si["increments"].unit == ""
    assert si["backfill-slope"].lowest == -45 and si["backfill-slope"].highest == 45
    assert si["free-height"].depth_on_wall
