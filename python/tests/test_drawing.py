# Pictures: PNG bytes of the right size, SVG text, grids, formulas and their errors.
import struct

import pytest

import chemdesk
from conftest import EXAMPLES


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    return struct.unpack(">II", data[16:24])


@pytest.fixture
def caffeine():
    return chemdesk.read_first(EXAMPLES / "caffeine.mol")


def test_structure_pictures(caffeine):
    assert png_size(caffeine.png()) == (300, 200)
    assert png_size(caffeine.png(450, 300, mode="numbers", scale=2)) == (900, 600)
    assert png_size(caffeine._repr_png_()) == (300, 200)
    svg = caffeine.svg(400, 250)
    assert "<svg" in svg and 'width="400' in svg
    assert caffeine._repr_svg_().count("<path") == caffeine.svg().count("<path")


@pytest.mark.parametrize("options", [
    {"mode": "fancy"}, {"scale": 5}, {"background": 0x1000000}, {"width": 0},
    {"height": 20000}])
def test_bad_picture_options_raise(caffeine, options):
    with pytest.raises(ValueError):
        caffeine.png(**options)


def test_grid(solvents):
    records = list(chemdesk.read(solvents))
    assert png_size(chemdesk.grid_png(records, cols=3, cell=(200, 150))) == (600, 300)
    assert "<svg" in chemdesk.grid_svg(records, legends=["a", "b", "c", "d"])
    with pytest.raises(ValueError, match="one legend per record"):
        chemdesk.grid_png(records, legends=["a"])
    with pytest.raises(ValueError, match="at least one record"):
        chemdesk.grid_png([])
    with pytest.raises(ValueError, match="16384"):
        chemdesk.grid_png(records, cols=1, cell=(100, 5000))


def test_formula_picture():
    width, height = png_size(chemdesk.Formula("13C6 H12 O6").png(font_size=16))
    assert width > 40 and height > 10
    assert chemdesk.Formula()._repr_png_() is None
    with pytest.raises(ValueError, match="font size"):
        chemdesk.Formula("C6 H6").png(font_size=0)
