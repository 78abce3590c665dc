"""Where the tests find the bundled examples and truvex-run.

ctest sets TRUVEX_EXAMPLES and TRUVEX_RUN (and PYTHONPATH to the build
tree's package); run by hand, they default to the source tree's examples
and build/bin/truvex-run.
"""

import os
import shutil
from pathlib import Path

import pytest

SOURCE_DIR = Path(__file__).resolve().parents[2]
EXAMPLES_DIR = Path(os.environ.get("TRUVEX_EXAMPLES", SOURCE_DIR / "examples"))
TRUVEX_RUN = Path(os.environ.get("TRUVEX_RUN", SOURCE_DIR / "build" / "bin" / "truvex-run"))
EXAMPLES = sorted(EXAMPLES_DIR.glob("*.tx5d"))


def example(name):
    return EXAMPLES_DIR / name


@pytest.fixture
def copy_example(tmp_path):
    """Copies a bundled example into the test's folder, so that nothing is
    written beside the source tree's file."""

    def copy(name, target_name=None):
        target = tmp_path / (target_name or name)
        shutil.copyfile(example(name), target)
        return target

    return copy
