# Paths shared by the Python tests: the source tree's examples and bad inputs, the built
# command-line tool, and the real SD files of Debian's rdkit-data.
import os
from pathlib import Path

import pytest

SOURCE = Path(os.environ.get("CHEMDESK_SOURCE", Path(__file__).resolve().parents[2]))
EXAMPLES = SOURCE / "examples"
BAD = SOURCE / "tests" / "data" / "bad"
RDKIT_SD_FILES = [
    Path("/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf"),
    Path("/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf"),
]


@pytest.fixture
def solvents():
    return EXAMPLES / "solvents.sdf"


@pytest.fixture
def cli():
    path = os.environ.get("CHEMDESK_CLI")
    if not path:
        pytest.skip("CHEMDESK_CLI names no built chemdesk tool (ctest sets it)")
    return path


@pytest.fixture(scope="session")
def real_sd_files():
    missing = [str(path) for path in RDKIT_SD_FILES if not path.is_file()]
    if missing:
        pytest.fail(f"rdkit-data is missing ({', '.join(missing)}): run scripts/setup")
    return RDKIT_SD_FILES
