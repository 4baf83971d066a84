#!/usr/bin/env python3
"""Every example project survives a save unchanged, byte for byte, and composes to the same event list
after the round trip; each one also exports a MIDI file."""
import glob, os, subprocess, sys, tempfile

cli, examples = sys.argv[1], sys.argv[2]
failures = 0
projects = sorted(glob.glob(os.path.join(examples, "*.vlt")))
assert projects, "no example projects in " + examples
with tempfile.TemporaryDirectory() as work:
    env = dict(os.environ, XDG_CONFIG_HOME=work)

    def run(*args):
        done = subprocess.run([cli, *args], env=env, capture_output=True)
        if done.returncode != 0:
            raise AssertionError(f"velutone-cli {' '.join(args)}: {done.stderr.decode(errors='replace')}")
        return done.stdout

    for project in projects:
        name = os.path.basename(project)
        try:
            saved = os.path.join(work, name)
            run("save", project, saved)
            original, again = open(project, "rb").read(), open(saved, "rb").read()
            # The sound-card line names this machine's port; everything else must match exactly.
            strip = lambda data: b"".join(l for l in data.splitlines(True) if not l.startswith(b"Soundcard = "))
            assert strip(original) == strip(again), "saving changed the file"
            before, after = run("events", project), run("events", saved)
            assert before == after, "the saved project composes differently"
            assert before.count(b"\t144\t") > 20, "too few notes to be music"
            midi = os.path.join(work, "piece.mid")
            run("save", project, midi)
            assert open(midi, "rb").read(4) == b"MThd"
        except AssertionError as error:
            failures += 1
            print(f"{name}: {error}")
print(f"{len(projects) - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
