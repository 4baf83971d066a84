#!/usr/bin/env python3
"""velutone-cli info, events and save end to end on small projects.

Usage: cli_test.py VELUTONE_CLI FIXTURE_DIR

The CLI runs with XDG_CONFIG_HOME and HOME in a temporary folder, so that it never reads or writes the
settings of the person running the tests.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

CLI, FIXTURES = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)


def run(env, *args):
    result = subprocess.run([CLI, *args], env=env, capture_output=True, timeout=120)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


def fixture(name):
    return os.path.join(FIXTURES, name)


def test_info(env):
    status, out, err = run(env, "info", fixture("two_voices.vlt"))
    check(status == 0, "info exits 0 (%d, %s)" % (status, err))
    lines = out.splitlines()
    for expected in ("# settings", "tempo\t200", "beats\t3", "denominator\t4", "measures\t2", "tone scale\tMinor",
                     "tonica\td", "global\tOff", "# vectors", "# channels"):
        check(expected in lines, "info shows %r" % expected)
    vectors = [l for l in lines if l.startswith("White Noise\t") or l.startswith("Brown Noise\t")]
    check(len(vectors) == 2, "info lists both vectors: %r" % vectors)
    check(vectors and vectors[0].startswith('White Noise\t"Rain"\tsize 24'), "info gives type, name and size")
    channels = lines[lines.index("# channels") + 1:] if "# channels" in lines else []
    check(len(channels) == 16, "info lists 16 channels, not %d" % len(channels))
    check(channels and channels[1].startswith('2\t"Violin"\tpatch 40'), "channel 2 row: %r" % channels[1:2])
    check(channels and 'Notes "Mud"' in channels[1] and 'Duration "Rain"' in channels[1],
          "channel 2 shows its bindings: %r" % channels[1:2])


def event_lines(out):
    lines = out.splitlines()
    return [l for l in lines if not l.startswith("#")], [l for l in lines if l.startswith("#")]


def test_events(env):
    status, out, err = run(env, "events", fixture("two_voices.vlt"))
    check(status == 0, "events exits 0 (%d, %s)" % (status, err))
    events, comments = event_lines(out)
    check(len(events) > 0, "events lists events")
    check(all(len(l.split("\t")) == 6 for l in events), "every event line has six tab-separated columns")
    times = [int(l.split("\t")[0]) for l in events] or [0]
    check(times == sorted(times), "events are in time order")
    # 2 measures of 3 quarter notes: 48 thirty-second notes.
    check(max(times) <= 48, "no event after the end of the piece (%d)" % max(times))
    check(len(comments) == 1 and out.endswith("\n") and out.splitlines()[-1] == comments[-1],
          "one closing comment line: %r" % comments)
    check(comments == ["# %d events, last time %d" % (len(events), max(times))],
          "closing line counts the events and gives the last time: %r" % comments)
    channels = {l.split("\t")[1] for l in events}
    check({"1", "2"} <= channels, "both voices have events: %r" % sorted(channels))
    return out


def test_events_provenance(env, plain):
    status, out, err = run(env, "events", "--provenance", fixture("two_voices.vlt"))
    check(status == 0, "events --provenance exits 0 (%d, %s)" % (status, err))
    events, _ = event_lines(out)
    plain_events, _ = event_lines(plain)
    rows = [l.split("\t") for l in events]
    check(all(len(r) == 13 for r in rows), "every line has seven more columns")
    check(["\t".join(r[:6]) for r in rows] == plain_events, "the first six columns are the plain list")
    pitch = {"1": "Rain (Y)", "2": "Mud (Y)"}
    duration = {"1": "", "2": "Rain"}
    for r in rows:
        if 144 <= int(r[2]) <= 159 and r[4] != "0":
            check(r[6] == pitch[r[1]], "channel %s takes its pitch from %s: %r" % (r[1], pitch[r[1]], r))
            check(int(r[7]) >= 1 and r[9] == r[3] and r[10] == r[4] and r[11] == duration[r[1]] and r[12] == "",
                  "element, note, velocity and the vectors of a note-on: %r" % r)
        else:
            check(r[6:] == [""] * 7, "no provenance for other events: %r" % r)


def midi_header(data):
    if len(data) < 14 or data[:4] != b"MThd":
        return None
    length, file_format, tracks, division = struct.unpack(">IHHH", data[4:14])
    return length, file_format, tracks, division


def test_save(env, work):
    mid = os.path.join(work, "two_voices.mid")
    status, _, err = run(env, "save", fixture("two_voices.vlt"), mid)
    check(status == 0, "save .mid exits 0 (%s)" % err)
    data = open(mid, "rb").read() if os.path.exists(mid) else b""
    header = midi_header(data)
    check(header is not None, "the .mid file starts with MThd")
    if header:
        length, file_format, tracks, division = header
        check((length, file_format, division) == (6, 1, 8), "MIDI header: format 1, division 8 (%r)" % (header,))
        check(tracks == 3, "a tempo track and one track per used channel (%d)" % tracks)
        check(data.count(b"MTrk") == tracks, "as many track chunks as the header says")

    first, second = os.path.join(work, "first.vlt"), os.path.join(work, "second.vlt")
    status, _, err = run(env, "save", fixture("two_voices.vlt"), first)
    check(status == 0, "save .vlt exits 0 (%s)" % err)
    status, _, err = run(env, "save", first, second)
    check(status == 0, "saving the saved project exits 0 (%s)" % err)
    a = open(first, "rb").read() if os.path.exists(first) else b"?"
    b = open(second, "rb").read() if os.path.exists(second) else b"!"
    check(a == b, "a saved project saved again is byte-identical")
    check(a.startswith(b"Extended = On\r\nTempo = 200\r\n"), "the saved project is a CR LF project file")

    for name in ("shout.MID", "long.midi", "Mixed.Midi"):
        exported = os.path.join(work, name)
        status, _, err = run(env, "save", fixture("two_voices.vlt"), exported)
        check(status == 0 and os.path.exists(exported) and open(exported, "rb").read().startswith(b"MThd"),
              "%s is exported as MIDI whatever the case of its extension (%d, %s)" % (name, status, err))

    _, original_events, _ = run(env, "events", fixture("two_voices.vlt"))
    _, saved_events, _ = run(env, "events", first)
    check(original_events == saved_events and original_events, "the saved project gives the same events")


def test_errors(env, work):
    missing = os.path.join(work, "nowhere.vlt")
    cases = [
        (("info", missing), "Cannot load: %s due to EInOutError. " % missing),
        (("events", missing), "Cannot load: %s due to EInOutError. " % missing),
        (("info", fixture("unknown_kind.vlt")),
         "Cannot load: %s due to EApplication_Error. The file is not a Velutone file. Unknown vector: Purple Noise"
         % fixture("unknown_kind.vlt")),
        (("events", fixture("no_notes.vlt")), "I am Sorry, but there is no music to be played."),
        (("save", fixture("no_notes.vlt"), os.path.join(work, "silent.mid")),
         "I am Sorry, but there is no music to be played."),
        (("save", fixture("two_voices.vlt"), os.path.join(work, "no", "such", "folder.vlt")),
         "Cannot write: %s due to EInOutError. " % os.path.join(work, "no", "such", "folder.vlt")),
        (("info", work), "Cannot load: %s due to EApplication_Error. The file is not a Velutone file." % work),
        (("vector", "--from", fixture("two_voices.vlt")), "needs the NAME of one of its vectors"),
        (("image", "Mandelbrot", "--width", "4", "--height", "4", "--colors", "1", "-o",
          os.path.join(work, "few.png")), "--colors 1 is outside 2..65280"),
        (("image", "Mandelbrot", "--width", "4", "--height", "4", "--set", "Depth=3", "-o",
          os.path.join(work, "unknown.png")), "Parameter not found: Depth"),
    ]
    for args, message in cases:
        status, out, err = run(env, *args)
        check(status == 1, "%s exits 1 (%d)" % (" ".join(args), status))
        check(message in err, "%s reports %r on standard error, got %r" % (" ".join(args), message, err))
        check(message not in out, "%s keeps its message off standard output" % " ".join(args))
    check(not os.path.exists(os.path.join(work, "silent.mid")), "no MIDI file without music")
    check(not os.path.exists(os.path.join(work, "few.png")), "no picture from a refused palette")


def test_version(env):
    status, out, _ = run(env, "--version")
    check(status == 0 and out.startswith("velutone-cli ") and out.split()[1][:1].isdigit(),
          "--version names the program and its version: %r" % out)


def test_soundfont_and_notice(env, work):
    wav = os.path.join(work, "odd.wav")
    not_a_font = fixture("two_voices.vlt")
    status, _, err = run(env, "save", fixture("two_voices.vlt"), wav, "--soundfont", not_a_font)
    check(status == 1 and "The SoundFont %s could not be loaded" % not_a_font in err,
          "save --soundfont renders with the given SoundFont (%d, %r)" % (status, err))
    status, _, _ = run(env, "save", fixture("two_voices.vlt"), wav, "--soundfont", os.path.join(work, "none.sf2"))
    check(status == 2, "a --soundfont that does not exist is a usage error (%d)" % status)

    _, out, _ = run(env, "events", fixture("two_voices.vlt"))
    notice = [line.split("\t")[5] for line in out.splitlines() if line.count("\t") == 5 and "Copyright" in line]
    check(len(notice) == 1 and not notice[0].endswith(" from "),
          "without a company the notice has no dangling 'from' (%r)" % notice)


def main():
    work = tempfile.mkdtemp(prefix="velutone-cli-test-")
    try:
        config = os.path.join(work, "config")
        os.mkdir(config)
        env = dict(os.environ, XDG_CONFIG_HOME=config, HOME=work, QT_QPA_PLATFORM="offscreen")
        # In the sanitizer build: leaks inside the system's MIDI libraries are not ours to report.
        if "suppressions=" not in env.get("LSAN_OPTIONS", ""):
            shared = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lsan.supp")
            env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), "suppressions=" + shared]))
        test_info(env)
        test_events_provenance(env, test_events(env))
        test_save(env, work)
        test_errors(env, work)
        test_version(env)
        test_soundfont_and_notice(env, work)
        written = [os.path.join(root, f) for root, _, files in os.walk(config) for f in files]
        check(any("Quorvane" in f for f in written), "the settings went to the temporary folder: %r" % written)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures), file=sys.stderr)
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
