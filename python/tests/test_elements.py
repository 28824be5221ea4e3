# Element data, CAS numbers, EDX lines and name compression through the module.
import pytest

import chemdesk


def test_element_by_symbol_and_number_agree():
    iron = chemdesk.element("Fe")
    assert iron == chemdesk.element(26)
    assert (iron["Z"], iron["name"], iron["nominal"]) == (26, "iron", 56)
    assert (56, pytest.approx(55.9349, abs=1e-4), pytest.approx(0.91754, abs=1e-4)) in [
        (a, m, ab) for a, m, ab in iron["isotopes"]]


@pytest.mark.parametrize("bad", ["CO", "Xx", "", 0, 104, -1])
def test_unknown_elements_raise(bad):
    with pytest.raises(ValueError):
        chemdesk.element(bad)


def test_symbols_and_weights():
    assert chemdesk.atomic_number("Co") == 27
    assert chemdesk.symbol(8) == "O"
    assert chemdesk.isotope_mass("C", 13) == pytest.approx(13.00335484)
    assert chemdesk.isotope_mass(6, 100) is None
    assert chemdesk.chemical_weight("O", "standard2021") == pytest.approx(15.999)
    with pytest.raises(ValueError, match="weight table"):
        chemdesk.chemical_weight(8, "modern")


def test_cas_numbers():
    assert chemdesk.parse_cas("7732-18-5") == 7732185
    assert chemdesk.format_cas(7732185) == "7732-18-5"
    assert chemdesk.cas_valid(7732185) and not chemdesk.cas_valid(7732186)
    for bad in ("7732-18-6", "water", ""):
        with pytest.raises(ValueError):
            chemdesk.parse_cas(bad)


def test_edx_lines():
    assert chemdesk.edx_lines(26)[0] == pytest.approx(6.398)
    assert (pytest.approx(6.398), 26) in chemdesk.edx_lines_between(6.0, 6.5)
    with pytest.raises(ValueError, match="4..92"):
        chemdesk.edx_lines(2)


def test_name_compression_round_trip():
    coded = chemdesk.compress_name("Ethylbenzene")
    assert len(coded) < len("ethylbenzene")
    assert chemdesk.decompress_name(coded) == "ethylbenzene"
