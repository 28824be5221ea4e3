# The complete substructure matcher: hits, mappings, every match, prepared targets.
from concurrent.futures import ThreadPoolExecutor

import pytest

import chemdesk
from conftest import EXAMPLES


@pytest.fixture
def records(solvents):
    return list(chemdesk.read(solvents))


@pytest.fixture
def query():
    return chemdesk.read_first(EXAMPLES / "carbon_oxygen_query.mol")


def test_hits_with_and_without_bond_types(records, query):
    elements_only = chemdesk.Matcher(query)
    assert [r.name for r in records if elements_only.matches(r)] == ["ethanol", "acetic acid"]
    with_bonds = chemdesk.Matcher(query, bonds=True)
    assert [r.name for r in records if with_bonds.matches(r)] == ["ethanol", "acetic acid"]


def test_mappings(records, query):
    matcher = chemdesk.Matcher(query)
    acetic = records[2]
    mapping = matcher.match(acetic)
    assert acetic.atoms[mapping[0] - 1].symbol == "C"
    assert acetic.atoms[mapping[1] - 1].symbol == "O"
    assert matcher.match(records[0]) is None
    assert len(matcher.all_matches(acetic)) == matcher.count_unique(acetic) == 2
    assert len(matcher.all_matches(acetic, limit=1)) == 1


def test_prepared_target_gives_the_same_answers(records, query):
    matcher = chemdesk.Matcher(query)
    for record in records:
        assert matcher.matches(chemdesk.Target(record)) == matcher.matches(record)


def test_target_keeps_its_record_alive(solvents, query):
    target = chemdesk.Target(list(chemdesk.read(solvents))[1])
    assert chemdesk.Matcher(query).matches(target)


def test_query_without_atoms_is_refused():
    empty = chemdesk.Record.from_text(b"empty\n\n\n  0  0  0  0  0  0  0  0  0  0999 V2000\n"
                                      b"M  END\n", "mol")
    with pytest.raises(ValueError, match="no atoms"):
        chemdesk.Matcher(empty)


def test_threads_share_a_matcher_and_a_target(records, query):
    matcher = chemdesk.Matcher(query)
    target = chemdesk.Target(records[2])
    with ThreadPoolExecutor(4) as pool:
        assert all(pool.map(lambda _: matcher.matches(target), range(64)))
        answers = list(pool.map(matcher.matches, records * 16))
    assert answers == [matcher.matches(r) for r in records] * 16
