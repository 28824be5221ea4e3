# The Dask screen on a local cluster of two worker processes over a sharded copy of real SD
# files gives exactly the hits and the property table of the single-process command-line tool.
import gzip
import json
import subprocess

import pytest

distributed = pytest.importorskip("distributed")

import chemdesk
from chemdesk import dask as chemdesk_dask
from chemdesk.screening import Screen, fragment_names, screen_shard
from conftest import EXAMPLES

RECORDS_PER_SHARD = 70
QUERY = EXAMPLES.parent / "bench" / "data" / "carboxylic_acid.mol"


def split_sd(text, size):
    records = [r + "$$$$\n" for r in text.split("$$$$\n") if r.strip()]
    return ["".join(records[i:i + size]) for i in range(0, len(records), size)]


@pytest.fixture(scope="module")
def corpus(tmp_path_factory, real_sd_files):
    """One SD file of every real record, and the same records in shards, half gzip-compressed."""
    folder = tmp_path_factory.mktemp("shards")
    text = "".join(path.read_text("latin-1") for path in real_sd_files)
    whole = folder / "all.sdf"
    whole.write_text(text, "latin-1")
    shards = []
    for index, part in enumerate(split_sd(text, RECORDS_PER_SHARD)):
        data = part.encode("latin-1")
        shard = folder / (f"part{index:02}.sdf" + (".gz" if index % 2 else ""))
        shard.write_bytes(gzip.compress(data) if index % 2 else data)
        shards.append(str(shard))
    return whole, shards


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=":0") as cluster, \
            distributed.Client(cluster) as connected:
        yield connected


def cli_json(cli, *args):
    done = subprocess.run([cli, *map(str, args)], capture_output=True, text=True)
    assert done.returncode in (0, 1, 3), done.stderr
    return done.stdout


def global_number(row):
    return row.shard * RECORDS_PER_SHARD + row.record


def test_hits_and_table_match_the_command_line_tool(client, corpus, cli):
    whole, shards = corpus
    table = chemdesk_dask.screen(shards, QUERY).compute()

    hits = [{"record": global_number(row), "name": row.name,
             "atoms": [int(a) for a in row.atoms.split()]}
            for row in table[table.hit].itertuples()]
    assert hits == json.loads(cli_json(cli, "search", QUERY, whole, "--json"))

    listed = [json.loads(line) for line in
              cli_json(cli, "info", whole, "--all", "--jsonl").splitlines()]
    expected = [record for record in listed if record["ok"]]  # the screen leaves bad ones out
    assert len(expected) < len(listed)  # the corpus holds records of more than 63 atoms
    assert [global_number(row) for row in table.itertuples()] == \
        [record["record"] for record in expected]
    for row, record in zip(table.to_dict("records"), expected):
        assert row["name"] == record["name"]
        assert row["formula"] == record["formula"]
        assert row["nominal"] == record["nominal"]
        assert round(row["chemical"], 6) == pytest.approx(record["chemical"], abs=1e-9)
        assert round(row["monoisotopic"], 6) == pytest.approx(record["monoisotopic"], abs=1e-9)
        assert row["ring_count"] == len(record["rings"])
        assert {name: row[name] for name in fragment_names()} == record["fragment_counts"]


def test_one_partition_per_shard_and_filters(client, corpus):
    _, shards = corpus
    frame = chemdesk_dask.screen(shards, QUERY, hits_only=True, mass_window=(150.0, 250.0))
    assert frame.npartitions == len(shards)
    table = frame.compute()
    assert len(table) > 0 and table.hit.all()
    assert table.monoisotopic.between(150.0, 250.0).all()
    formula = table.formula.iloc[0]
    same = chemdesk_dask.screen(shards, formula=formula).compute()
    assert (same.formula == formula).all() and len(same) >= 1


def test_shard_screen_without_dask_agrees(client, corpus):
    _, shards = corpus
    spec = Screen(query=QUERY.read_bytes(), hits_only=True)
    direct = screen_shard(shards[1], spec, 1)
    distributed_part = chemdesk_dask.screen([shards[0], shards[1]], QUERY,
                                            hits_only=True).compute()
    assert direct.record.tolist() == \
        distributed_part[distributed_part.shard == 1].record.tolist()


@pytest.mark.parametrize("arguments, message", [
    ({"weight": "heaviest"}, "weight"), ({"formula": "CH4"}, "no formula"),
    ({"mass_window": (300.0, 200.0)}, "empty")])
def test_bad_screens_are_refused_at_once(corpus, arguments, message):
    with pytest.raises(ValueError, match=message):
        chemdesk_dask.screen(corpus[1], **arguments)


def test_console_entry(corpus, tmp_path, capsys):
    _, shards = corpus
    table_path = tmp_path / "table.csv"
    status = chemdesk_dask.main([*shards[:2], "--query", str(QUERY), "--workers", "2",
                                 "--table", str(table_path)])
    assert status == 0
    printed = capsys.readouterr().out.splitlines()
    assert printed and all(line.split("\t")[0] in shards for line in printed)
    assert table_path.read_text().startswith("shard,record,name,hit,atoms,formula")
    assert chemdesk_dask.main([str(tmp_path / "missing.sdf")]) == 3
    with pytest.raises(SystemExit):
        chemdesk_dask.main([shards[0], "--mass", "heavy"])
