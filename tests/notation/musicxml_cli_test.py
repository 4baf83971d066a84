#!/usr/bin/env python3
"""Exports every example as MIDI, MusicXML and compressed MusicXML with velutone-cli, checks the
documents' structure, and, where MuseScore is installed, has it turn both scores back into MIDI files
whose notes must be those of Velutone's own MIDI export: same parts, pitches, onsets and lengths."""
import glob, os, shutil, subprocess, sys, tempfile, zipfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(__file__))
import midi_notes

cli, examples = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp()
env = dict(os.environ, XDG_CONFIG_HOME=work, QT_QPA_PLATFORM="offscreen")
musescore = shutil.which("mscore3") or shutil.which("musescore3") or shutil.which("mscore")
failures = []


def run(*args):
    result = subprocess.run(args, env=env, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        failures.append(f"{' '.join(args)}: exit {result.returncode}: {result.stderr.strip()}")
    return result.returncode == 0


def audible(tracks):
    # A note of no length makes no sound, and a score has no way to write it.
    return [[n for n in t if n[1] > 0] for t in tracks]


def same_notes(ours, theirs, what):
    # MuseScore ends each note a tick of its finer grid early; half a millisecond at these tempos.
    if len(ours) != len(theirs):
        failures.append(f"{what}: {len(theirs)} parts with notes, expected {len(ours)}")
        return
    for p, (a, b) in enumerate(zip(ours, theirs)):
        if len(a) != len(b):
            failures.append(f"{what}: part {p + 1} has {len(b)} notes, expected {len(a)}")
            continue
        for x, y in zip(a, b):
            if x[2] != y[2] or abs(x[0] - y[0]) > 0.002 or abs(x[1] - y[1]) > 0.002:
                failures.append(f"{what}: part {p + 1}: {y} where the MIDI file has {x}")
                break


def check_structure(document, tracks, what):
    root = ET.fromstring(document)
    parts = root.findall("part")
    if root.tag != "score-partwise" or len(parts) != len(tracks):
        failures.append(f"{what}: {len(parts)} parts, expected {len(tracks)}")
        return
    for part, notes in zip(parts, tracks):
        starts = [n for n in part.iter("note") if n.find("rest") is None and
                  not any(t.get("type") == "stop" for t in n.findall("tie"))]
        if len(starts) != len(notes):
            failures.append(f"{what}: part {part.get('id')} writes {len(starts)} notes, expected {len(notes)}")


checked = 0
for project in sorted(glob.glob(os.path.join(examples, "*.vlt"))):
    name = os.path.splitext(os.path.basename(project))[0]
    out = {ext: os.path.join(work, name + ext) for ext in (".mid", ".musicxml", ".MXL")}
    if not all(run(cli, "save", project, path) for path in out.values()):
        continue
    ours = audible(midi_notes.notes(out[".mid"]))
    check_structure(open(out[".musicxml"], "rb").read(), ours, name + ".musicxml")
    with zipfile.ZipFile(out[".MXL"]) as archive:
        container = ET.fromstring(archive.read("META-INF/container.xml"))
        root_file = container.find("rootfiles/rootfile").get("full-path")
        if archive.read(root_file) != open(out[".musicxml"], "rb").read():
            failures.append(f"{name}.MXL: the compressed score differs from the plain one")
    if musescore:
        for ext in (".musicxml", ".MXL"):
            back = os.path.join(work, name + ext[1:] + ".mid")
            if run(musescore, "-o", back, out[ext]):
                same_notes(ours, audible(midi_notes.notes(back)), f"MuseScore's reading of {name}{ext}")
    checked += 1

print(f"{checked} examples exported" + ("" if musescore else " (MuseScore is not installed: not read back)"))
for f in failures:
    print("FAIL:", f)
shutil.rmtree(work, ignore_errors=True)
sys.exit(1 if failures or checked == 0 else 0)
