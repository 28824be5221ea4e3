# Records: reading every kind of source, the values a record gives, its chemistry, bad
# records and input errors, and writing records back.
import gzip
import io
from concurrent.futures import ThreadPoolExecutor

import pytest

import chemdesk
from conftest import BAD, EXAMPLES


def names(records):
    return [record.name for record in records]


SOLVENTS = ["water", "ethanol", "acetic acid", "benzene"]


@pytest.mark.parametrize("wrap", [
    lambda path: path,
    lambda path: str(path),
    lambda path: path.read_bytes(),
    lambda path: gzip.compress(path.read_bytes()),
    lambda path: io.BytesIO(path.read_bytes()),
    lambda path: io.StringIO(path.read_text("latin-1")),
], ids=["pathlib", "str", "bytes", "gzip", "binary stream", "text stream"])
def test_every_kind_of_source_reads_the_same(solvents, wrap):
    assert names(chemdesk.Reader(wrap(solvents))) == SOLVENTS


def test_record_values(solvents):
    water = chemdesk.read_first(solvents)
    assert (water.number, water.ok, water.format, water.cas) == (1, True, "sdf", "7732-18-5")
    assert water.data == {"CAS_RN": "7732-18-5", "MELTP": "0", "BOILP": "100",
                          "SOURCE": "hand-written example"}
    assert water.data_items[0] == ("CAS_RN", "7732-18-5")
    assert water.properties == {"MELTP": 0.0, "BOILP": 100.0}
    oxygen = water.atoms[0]
    assert (oxygen.symbol, oxygen.element, oxygen.hydrogens) == ("O", 8, 2)
    assert oxygen.neighbours == [(2, 1), (3, 1)]
    assert [(b.first, b.second, b.type) for b in water.bonds] == [(1, 2, 1), (1, 3, 1)]


def test_chemistry_of_caffeine():
    caffeine = chemdesk.read_first(EXAMPLES / "caffeine.mol")
    assert str(caffeine.formula) == "C8 H10 N4 O2"
    assert caffeine.chemical_weight() == pytest.approx(194.195, abs=1e-3)
    assert caffeine.monoisotopic == pytest.approx(194.080376, abs=1e-6)
    assert sorted(len(ring) for ring in caffeine.rings) == [5, 6]
    assert caffeine.atoms[7].hydrogens == 1
    assert caffeine.fragment_counts["NDblBnd"] == 4
    assert len(caffeine.fragment_codes) == len(caffeine.attributes) == caffeine.num_atoms
    # ring perception works on a copy: asking twice gives the same
    assert caffeine.rings == caffeine.rings


def test_summary_is_the_row_of_a_property_table():
    benzene = list(chemdesk.read(EXAMPLES / "solvents.sdf"))[3]
    row = benzene.summary()
    assert (row["formula"], row["nominal"], row["ring_count"]) == ("C6 H6", 78, 1)
    assert row["monoisotopic"] == pytest.approx(benzene.monoisotopic)
    assert row["NDblBnd"] == benzene.fragment_counts["NDblBnd"]


def test_bad_record_is_reported_and_reading_goes_on():
    records = list(chemdesk.Reader(BAD / "bad_second_record.sdf"))
    assert [record.ok for record in records][:2] == [True, False]
    assert "line" in records[1].error
    assert len(list(chemdesk.read(BAD / "bad_second_record.sdf"))) == len(records) - 1
    with pytest.raises(ValueError, match="record 2"):
        list(chemdesk.read(BAD / "bad_second_record.sdf", strict=True))


def test_input_errors_raise(solvents):
    with pytest.raises(OSError, match="cannot open"):
        chemdesk.Reader("/no/such/file.sdf")
    with pytest.raises(ValueError, match="format"):
        chemdesk.Reader(b"", "pdb")
    with pytest.raises(TypeError):
        chemdesk.Reader(42)
    with pytest.raises(chemdesk.InOutError):
        list(chemdesk.Reader(gzip.compress(solvents.read_bytes())[:60]))
    with pytest.raises(ValueError, match="no structure"):
        chemdesk.Record.from_text(b"")


def test_a_failing_stream_raises_its_own_error(solvents):
    class Failing(io.BytesIO):
        def read(self, size=-1):
            raise ConnectionError("the network went away")

    with pytest.raises(ConnectionError, match="went away"):
        list(chemdesk.Reader(Failing()))


def test_write_and_read_back(solvents, tmp_path):
    records = list(chemdesk.read(solvents))
    for target in (tmp_path / "copy.sdf", tmp_path / "copy.sdf.gz"):
        assert chemdesk.write(target, records) == 4
        again = list(chemdesk.read(target))
        assert names(again) == SOLVENTS
        assert [r.data for r in again] == [r.data for r in records]
    stream = io.BytesIO()
    chemdesk.write(stream, records, version="V3000")
    assert b"V3000" in stream.getvalue()
    assert names(chemdesk.read(stream.getvalue())) == SOLVENTS


def test_writer_errors(solvents, tmp_path):
    water, ethanol = list(chemdesk.read(solvents))[:2]
    with pytest.raises(chemdesk.InOutError):
        with chemdesk.Writer(tmp_path / "one.mol", "mol") as writer:
            writer.write(water)
            writer.write(ethanol)  # a molfile holds one structure
    writer = chemdesk.Writer(tmp_path / "closed.sdf")
    writer.close()
    with pytest.raises(ValueError, match="closed"):
        writer.write(water)
    with pytest.raises(OSError):
        chemdesk.Writer(tmp_path / "no" / "such" / "dir.sdf")
    with pytest.raises(ValueError, match="version"):
        water.to_text("sdf", "V4000")


def test_text_forms_and_copies(solvents):
    ethanol = list(chemdesk.read(solvents))[1]
    assert "V3000" in ethanol.to_text("mol", "V3000")
    assert chemdesk.Record.from_text(ethanol.to_text("ctabg").encode(), "ctabg").formula == \
        ethanol.formula
    duplicate = ethanol.copy()
    assert duplicate.name == "ethanol" and duplicate is not ethanol


def test_bond_stereo_set_is_written():
    alanine = chemdesk.Record.from_smiles("CC(N)C(=O)O")
    assert alanine.bond_stereo == {}
    assert not alanine.set_bond_stereo(1, 3, 1)  # no bond between them
    assert not alanine.set_bond_stereo(2, 1, 3)  # "either" fits double bonds only
    assert alanine.set_bond_stereo(2, 1, 1)
    assert alanine.bond_stereo == {(2, 1): 1}
    again = chemdesk.Record.from_text(alanine.to_text("mol").encode())
    assert again.bond_stereo == {(2, 1): 1}
    assert again.smiles() in ("C[C@@H](N)C(=O)O", "C[C@H](N)C(=O)O")


def test_threads_share_one_reader(solvents):
    # next() runs without the interpreter lock; each record must still come out exactly once
    reader = chemdesk.Reader(io.BytesIO(solvents.read_bytes() * 50))
    with ThreadPoolExecutor(4) as pool:
        chunks = list(pool.map(lambda _: [record.number for record in reader], range(4)))
    assert sorted(n for chunk in chunks for n in chunk) == list(range(1, 201))


def test_smiles_in_and_out():
    ethanol = chemdesk.Record.from_smiles("OCC")
    assert ethanol.ok and str(ethanol.formula) == "C2 H6 O"
    assert ethanol.smiles() == chemdesk.Record.from_smiles("C(O)C").smiles()
    assert ethanol.same_molecule(chemdesk.Record.from_smiles("CCO"))
    assert not ethanol.same_molecule(chemdesk.Record.from_smiles("COC"))
    benzene = chemdesk.Record.from_smiles("C1=CC=CC=C1")
    assert benzene.smiles() == "c1ccccc1"
    assert benzene.smiles(aromatic=False).upper() == benzene.smiles(aromatic=False)
    assert any(atom.x != 0 for atom in benzene.atoms)  # laid out, so it draws
    inchi, key = ethanol.inchi
    assert inchi == "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3" and key == "LFQSCWFLJHTTHZ-UHFFFAOYSA-N"
    with pytest.raises(ValueError, match="column 2"):
        chemdesk.Record.from_smiles("C1CC")
