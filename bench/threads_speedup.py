#!/usr/bin/python3
"""Times the streaming commands of chemdesk with --threads 1 and --threads 2 on one SD file.

Each round runs every command once with one thread and once with two, back to back, and takes
the ratio of the two wall times, so that a machine shared with other work shows up as spread
between rounds rather than as a skewed ratio. The load average is printed with each round, and
beside each ratio what the machine gave two independent single-threaded runs of the same
command at that moment (twice the time of one run over the time of two side by side): no
pipeline can beat that, and on a machine where other work holds a core it is near 1. The
outputs (standard output, standard error, exit status and convert's file) of the two runs must
be byte-identical; the script fails when they are not.

    bench/threads_speedup.py CHEMDESK INPUT.sdf [ROUNDS]   (default 5 rounds)

bench/make_sd_input.sh OUT 48000 builds a large input from Debian's rdkit-data.
"""
import hashlib
import os
import statistics
import subprocess
import sys
import tempfile
import time

QUERY = "Nc1ccccc1 aniline\n"


def commands(workdir, source):
    query = os.path.join(workdir, "query.smi")
    with open(query, "w") as out:
        out.write(QUERY)
    converted = os.path.join(workdir, "converted.sdf")
    return {
        "info --all --jsonl": (["info", source, "--all", "--jsonl"], None),
        "convert": (["convert", source, converted], converted),
        "search": (["search", query, source], None),
        "smiles": (["smiles", source], None),
    }


def run(chemdesk, args, threads, workdir, product):
    """The wall time of one run and a digest of all it wrote. Its output goes to files, so that
    no reader of a pipe competes with it for the cores."""
    streams = [os.path.join(workdir, name) for name in ("stdout", "stderr")]
    with open(streams[0], "wb") as out, open(streams[1], "wb") as err:
        start = time.perf_counter()
        status = subprocess.run([chemdesk, *args, "--threads", str(threads)], stdout=out,
                                stderr=err).returncode
        seconds = time.perf_counter() - start
    digest = hashlib.sha256(str(status).encode())
    for path in streams + ([product] if product else []):
        with open(path, "rb") as made:
            digest.update(made.read())
        os.remove(path)
    return seconds, digest.hexdigest()


def side_by_side(chemdesk, args, workdir):
    """The wall time of two single-threaded runs started together, writing nothing that counts."""
    start = time.perf_counter()
    runs = [subprocess.Popen([chemdesk, *args, "--threads", "1"], cwd=os.path.join(workdir, name),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for name in ("left", "right")]
    for started in runs:
        started.wait()
    return time.perf_counter() - start


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    chemdesk, source = os.path.abspath(sys.argv[1]), sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) == 4 else 5
    ratios, machine = {}, {}
    source = os.path.abspath(source)
    with tempfile.TemporaryDirectory() as workdir:
        for side in ("left", "right"):
            os.mkdir(os.path.join(workdir, side))
        jobs = commands(workdir, source)
        for round_number in range(1, rounds + 1):
            print("round %d, load average %.2f" % (round_number, os.getloadavg()[0]))
            for name, (args, product) in jobs.items():
                one, serial = run(chemdesk, args, 1, workdir, product)
                two, parallel = run(chemdesk, args, 2, workdir, product)
                if serial != parallel:
                    sys.exit("%s: --threads 2 differs from --threads 1" % name)
                # convert's output goes to the working directory of each run, as a relative name.
                pair = side_by_side(chemdesk, [os.path.basename(a) if a == product else a
                                               for a in args], workdir)
                # Removed as the timed runs' output is: a file renamed onto an older one is
                # written out to disk at once (ext4), which would slow the next round's pair.
                for side in ("left", "right") if product else ():
                    os.remove(os.path.join(workdir, side, os.path.basename(product)))
                ratios.setdefault(name, []).append(one / two)
                machine.setdefault(name, []).append(2 * one / pair)
                print("  %-20s 1 thread %6.2f s  2 threads %6.2f s  ratio %.2f  (two runs: %.2f)"
                      % (name, one, two, one / two, 2 * one / pair))
    print("ratio of --threads 1 to --threads 2 time over %d rounds (outputs identical), and what"
          " two independent runs got:" % rounds)
    for name, values in ratios.items():
        print("  %-20s median %.2f  min %.2f  max %.2f   two runs: median %.2f  min %.2f  max %.2f"
              % (name, statistics.median(values), min(values), max(values),
                 statistics.median(machine[name]), min(machine[name]), max(machine[name])))


if __name__ == "__main__":
    main()
