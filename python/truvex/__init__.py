"""Truvex projects and analyses from Python.

    project = truvex.Project.open("wall.tx5d")
    project.set("free-height", 4.5)
    result = truvex.analyse(project)            # or truvex.analyse("wall.tx5d")
    result.max_moment.value, result.cases[0].deflection

Values are given and taken in the units of the project file
(Project.parameters() lists the names, meanings, units and ranges).

Errors: a file that cannot be read or written raises ProjectFileError, an
unknown parameter or a value beyond its range ParameterError, both
TruvexError; save() over an existing file raises FileExistsError unless
overwrite=True. An input the engine stops at is not an exception: the
result's status is "stopped" and its message is the engine's, as
truvex-run --json reports it ("input-error" there); the cases solved before
the stop are kept.

analyse() releases the GIL while the engine runs; analyses on several
threads are independent of each other.
"""

from ._truvex import (
    Case,
    Extreme,
    Parameter,
    ParameterError,
    Project,
    ProjectFileError,
    Result,
    Tieback,
    TruvexError,
    __version__,
    analyse,
)

__all__ = [
    "Case",
    "Extreme",
    "Parameter",
    "ParameterError",
    "Project",
    "ProjectFileError",
    "Result",
    "Tieback",
    "TruvexError",
    "analyse",
]
