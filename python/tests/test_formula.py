# Formulas: parsing, the four weights, comparison and the mass search iterator.
import copy

import pytest

from chemdesk import Formula, mass_search


def test_parse_and_weigh_ethanol():
    ethanol = Formula("C2H6O")
    assert str(ethanol) == "C2 H6 O" and repr(ethanol) == "Formula('C2 H6 O')"
    assert ethanol.text_with_masses == "12C2 1H6 16O"
    assert ethanol.parts == [(6, 12, 2), (1, 1, 6), (8, 16, 1)]
    assert ethanol.nominal == 46
    assert ethanol.exact == pytest.approx(46.041865, abs=1e-6)
    assert ethanol.monoisotopic == pytest.approx(46.041865, abs=1e-6)
    assert ethanol.chemical == pytest.approx(46.0695, abs=1e-4)


def test_isotopes_change_only_the_monoisotopic_weight():
    acetic, labelled = Formula("C2 H4 O2"), Formula("13C1 C1 H4 O2")
    assert labelled.exact == acetic.exact
    assert labelled.monoisotopic - acetic.monoisotopic == pytest.approx(1.003355, abs=1e-6)
    assert Formula("15C1 H4").monoisotopic is None  # not in the isotope table


def test_weight_tables():
    water = Formula("H2 O")
    assert water.chemical_weight() == pytest.approx(18.0153, abs=1e-4)
    assert water.chemical_weight("standard2021") == pytest.approx(18.0150, abs=1e-4)
    with pytest.raises(ValueError):
        water.chemical_weight("newest")


@pytest.mark.parametrize("other, expected", [
    ("C2 H6 O", 0), ("C2 H4", 1), ("C3 H8 O", 2), ("N2", -1), ("", -2)])
def test_compare(other, expected):
    assert Formula("C2 H6 O").compare(Formula(other)) == expected


def test_equality_hash_and_copies():
    assert Formula("C2 H6 O") == Formula("O C2 H6")
    assert len({Formula("C2 H6 O"), Formula("H6 C2 O")}) == 1
    assert Formula("C2 H6 O").contains(Formula("C2 H4"))
    original = Formula("C6 H6")
    duplicate = copy.copy(original)
    assert duplicate == original and duplicate is not original


@pytest.mark.parametrize("text", ["CH4", "???"])
def test_unreadable_text_raises(text):
    with pytest.raises(ValueError, match="no formula read"):
        Formula(text)


@pytest.mark.parametrize("parts, message", [
    ([(0, 12, 1)], "atomic number"), ([(6, 12, 256)], "count"), ([(6, 300, 1)], "mass"),
    ([(6, 12, 1)] * 21, "20 parts")])
def test_from_parts_checks_its_parts(parts, message):
    with pytest.raises(ValueError, match=message):
        Formula.from_parts(parts)


def test_from_parts_takes_the_usual_mass_number_for_zero():
    assert Formula.from_parts([(6, 0, 2), (1, 0, 6), (8, 0, 1)]) == Formula("C2 H6 O")


def test_nominal_mass_search_in_order():
    found = mass_search(46, [("C", 0, 10), ("H", 0, 20), ("O", 0, 5)])
    assert [str(f) for f in found] == ["C3 H10", "C2 H6 O", "C H18 O", "C H2 O2", "H14 O2"]
    assert list(found) == []  # an exhausted search stays exhausted


def test_exact_and_plausible_mass_search():
    exact = mass_search(18.0106, [(1, 0, 4), (8, 0, 2)], exact=True, tolerance=1e-3)
    assert [str(f) for f in exact] == ["H2 O"]
    plausible = mass_search(46, [("C", 0, 10), ("H", 0, 20), ("O", 0, 5)], plausible=True)
    assert [str(f) for f in plausible] == ["C2 H6 O", "C H2 O2"]
    labelled = mass_search(31, [("13C", 1, 1), ("H", 0, 6), ("O", 1, 1)])
    assert [f.text_with_masses for f in labelled] == ["13C 1H2 16O"]


@pytest.mark.parametrize("bounds, message", [
    ([], "at least one"), ([("Q", 0, 1)], "no element"), ([("C", 3, 1)], "exceeds"),
    ([("C", 0, 300)], "count"), ([(6, 0, 1)] * 21, "at most 20")])
def test_mass_search_checks_its_bounds(bounds, message):
    with pytest.raises(ValueError, match=message):
        mass_search(46, bounds)
