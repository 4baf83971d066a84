#!/usr/bin/env python3
"""Compares velutone-cli's event list and MIDI file of several pieces with music_reference.py.

Usage: crosscheck_music.py VELUTONE_CLI PROJECT_OR_FOLDER...

For every project: `events` must print exactly the reference's rows (the copyright notice, which holds the
current year and the account's name, is checked by its form), and `save OUT.mid` must write exactly the
reference's bytes. Projects whose name starts with "error_" must make both commands fail.
The last line of the output is "N passed, M failed".
"""
import datetime
import glob
import os
import re
import subprocess
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import music_reference as ref  # noqa: E402

CLI = sys.argv[1]
PROGRAM_DIR = os.path.dirname(os.path.abspath(CLI))
COPYRIGHT = re.compile(r"Copyright \(c\) (\d{4}): .*\Z", re.S)
results = []


def run(env, *args):
    r = subprocess.run([CLI, *args], env=env, capture_output=True, timeout=300)
    return r.returncode, r.stdout.decode("utf-8", "replace"), r.stderr.decode("utf-8", "replace")


def record(name, ok, detail=""):
    results.append(ok)
    print(("ok     " if ok else "FAILED ") + name + ("" if ok else ": " + detail))


def load_vectors(env, path, project):
    """The loaded project's vectors: kinds and names from `info`, elements and bounds from `vector --from`."""
    status, out, err = run(env, "info", path)
    if status != 0:
        raise RuntimeError("info failed: " + err)
    lines = out.splitlines()
    rows = lines[lines.index("# vectors") + 1:lines.index("# channels")]
    vectors, random = {}, ref.SharedRandom()
    areas = iter(project.areas)
    for row in rows:
        fields = row.split("\t")
        kind, name = fields[0], fields[1][1:-1]
        status, out, err = run(env, "vector", "--from", path, name)
        if status != 0:
            raise RuntimeError("vector --from %s failed: %s" % (name, err))
        out_lines = out.splitlines()
        dims = ["XYZ".index(d) for d in out_lines[0].split("dimensions")[1].split()]
        columns, bounds = {d: [] for d in dims}, {}
        for line in out_lines[1:]:
            fields = line.split("\t")
            values = [ref.ld(Fraction(v)) for v in fields[1:]]
            if fields[0] == "# min":
                lows = values
            elif fields[0] == "# max":
                bounds = {d: (lo, hi) for d, lo, hi in zip(dims, lows, values)}
            else:
                for d, v in zip(dims, values):
                    columns[d].append(v)
        if kind in ref.COMPLEX_MAP_KINDS:
            area = next(areas)
            bounds[0] = (area["x (min)"], area["x (max)"])
            bounds[1] = (area["y (min)"], area["y (max)"])
        if kind in ref.NOISE_KINDS:
            vectors[name] = ref.NoiseVector(kind, name, columns, bounds, random)
        else:
            vectors[name] = ref.Vector(kind, name, columns, bounds)
    return vectors


def patch_names():
    names = [str(n) for n in range(128)]
    with open(os.path.join(PROGRAM_DIR, "Patch.ini"), "rb") as f:
        lines = f.read().decode("utf-8", "replace").replace("\r\n", "\n").split("\n")
    for n in range(128):
        names[n] = lines[n] if n < len(lines) else ""
    return names


def first_difference(got, want):
    for i, (g, w) in enumerate(zip(got, want)):
        if g != w:
            return "row %d: program %r, reference %r" % (i, g, w)
    return "program has %d rows, reference %d" % (len(got), len(want))


def check_project(env, path, work):
    name = os.path.basename(path)
    expect_error = name.startswith("error_")
    status, out, err = run(env, "events", path)
    midi_path = os.path.join(work, "out.mid")
    if os.path.exists(midi_path):
        os.remove(midi_path)
    save_status, _, save_err = run(env, "save", path, midi_path)
    if expect_error:
        record(name + " events", status != 0, "exit %d, expected a failure" % status)
        record(name + " midi", save_status != 0 and not os.path.exists(midi_path), "the file was written")
        return
    if status != 0:
        record(name + " events", False, "exit %d: %s" % (status, err.strip()))
        record(name + " midi", False, "no event list")
        return
    lines = out.splitlines()
    rows = [l.split("\t") for l in lines if not l.startswith("#")]
    summary = [l for l in lines if l.startswith("#")]

    copyright_rows = [r for r in rows if len(r) == 6 and r[2] == "255" and r[3] == "2"]
    copyright_text = copyright_rows[0][5] if copyright_rows else ""
    m = COPYRIGHT.match(copyright_text)
    copyright_ok = (len(copyright_rows) == 1 and m is not None
                    and int(m.group(1)) == datetime.date.today().year)

    project = ref.Project(path)
    vectors = load_vectors(env, path, project)
    scales = ref.read_scales(os.path.join(PROGRAM_DIR, "Scale.ini"))
    events, beats, denominator, tempo = ref.compose(project, scales, vectors, patch_names(), copyright_text)
    want = [e.row() for e in events.events]
    last = events.events[-1].time if events.events else -1
    want_summary = ["# %d events, last time %d" % (len(want), last)]
    same = rows == want and summary == want_summary
    detail = first_difference(rows, want) if rows != want else "summary %r, reference %r" % (summary, want_summary)
    record(name + " events", same and copyright_ok,
           detail if not same else "copyright notice %r" % copyright_text)

    if save_status != 0 or not os.path.exists(midi_path):
        record(name + " midi", False, "save exit %d: %s" % (save_status, save_err.strip()))
        return
    with open(midi_path, "rb") as f:
        got = f.read()
    expected = ref.midi_file(events, beats, denominator, tempo)
    if got == expected:
        record(name + " midi", True)
    else:
        at = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))
        record(name + " midi", False, "%d bytes, reference %d; first difference at byte %d: %s / %s" % (
            len(got), len(expected), at, got[at:at + 12].hex(" "), expected[at:at + 12].hex(" ")))


def projects(arguments):
    for a in arguments:
        if os.path.isdir(a):
            yield from sorted(glob.glob(os.path.join(a, "*.vlt")))
        else:
            yield a


def main():
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"), HOME=work)
        for path in projects(sys.argv[2:]):
            try:
                check_project(env, path, work)
            except Exception as e:  # one broken case must not hide the others
                record(os.path.basename(path), False, "%s: %s" % (type(e).__name__, e))
    failed = results.count(False)
    print("%d passed, %d failed" % (len(results) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
