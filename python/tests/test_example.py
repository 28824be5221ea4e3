# The notebook-style example runs and leaves its hits and picture behind.
import os
import runpy
import sys

import chemdesk
from conftest import EXAMPLES


def run_example(monkeypatch, *arguments):
    monkeypatch.setattr(sys, "argv", ["screen_notebook.py", *map(str, arguments)])
    runpy.run_path(str(EXAMPLES / "screen_notebook.py"), run_name="__main__")


def test_example_on_the_solvents(monkeypatch, tmp_path, capsys):
    run_example(monkeypatch, EXAMPLES / "solvents.sdf", tmp_path)
    assert [r.name for r in chemdesk.read(tmp_path / "acid_hits.sdf")] == ["acetic acid"]
    assert (tmp_path / "acid_hits.png").read_bytes()[:4] == b"\x89PNG"
    assert "1 hits written" in capsys.readouterr().out


def test_example_on_a_real_file(monkeypatch, tmp_path, real_sd_files):
    run_example(monkeypatch, real_sd_files[0], tmp_path)
    hits = list(chemdesk.read(tmp_path / "acid_hits.sdf"))
    assert hits and all(r.formula.contains(chemdesk.Formula("O2")) for r in hits)
    assert os.path.getsize(tmp_path / "acid_hits.png") > 1000
