#!/usr/bin/env python3
"""Plays a short project with velutone-cli on a real JACK MIDI port (JACK's dummy back end, no sound
card needed) and checks that the receiving end got exactly the program and note bytes of the piece,
in order."""
import os, shutil, signal, subprocess, sys, tempfile, time

cli, project = sys.argv[1], sys.argv[2]
for tool in ("jackd", "jack_midi_dump", "jack_lsp"):
    if not shutil.which(tool):
        print(f"{tool} is not installed (Debian package jackd2)")
        sys.exit(1)

work = tempfile.mkdtemp()
env = dict(os.environ, JACK_DEFAULT_SERVER=f"velutone_test_{os.getpid()}", JACK_NO_AUDIO_RESERVATION="1",
           XDG_CONFIG_HOME=work)


def midi_file_messages(path):
    """Channel messages of the only channel track of a format-1 file, in file order."""
    data = open(path, "rb").read()
    assert data[:4] == b"MThd", "not a MIDI file"
    tracks, pos = [], 14
    while pos < len(data):
        length = int.from_bytes(data[pos + 4:pos + 8], "big")
        tracks.append(data[pos + 8:pos + 8 + length])
        pos += 8 + length
    track, i, messages = tracks[1], 0, []
    while i < len(track):
        while track[i] & 0x80:  # delta time
            i += 1
        i += 1
        status = track[i]
        if status == 0xFF:
            length = track[i + 2]
            i += 3 + length
        elif status & 0xF0 == 0xC0:
            messages.append((status, track[i + 1], 0))
            i += 2
        else:
            messages.append((status, track[i + 1], track[i + 2]))
            i += 3
    return messages


jackd = subprocess.Popen(["jackd", "-n", env["JACK_DEFAULT_SERVER"], "-d", "dummy", "-r", "48000", "-p", "256"],
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
dump = None
try:
    for _ in range(100):
        if subprocess.run(["jack_lsp"], env=env, capture_output=True).returncode == 0:
            break
        time.sleep(0.1)
    else:
        raise SystemExit("the JACK server did not start")
    dump_out = open(os.path.join(work, "dump.txt"), "w")
    dump = subprocess.Popen(["stdbuf", "-oL", "jack_midi_dump"], env=env, stdout=dump_out, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if b"midi-monitor:input" in subprocess.run(["jack_lsp"], env=env, capture_output=True).stdout:
            break
        time.sleep(0.1)
    ports = subprocess.run([cli, "ports"], env=env, capture_output=True, text=True).stdout
    assert "midi-monitor:input" in ports, ports
    # A closed terminal (SIGHUP) stops the music as Stop does: all notes off, and a normal exit.
    looping = subprocess.Popen([cli, "play", project, "--port", "midi-monitor", "--loop"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.5)
    looping.send_signal(signal.SIGHUP)
    assert looping.wait(timeout=20) == 0, f"play after SIGHUP exits {looping.returncode}"
    time.sleep(0.3)
    hung_up = open(os.path.join(work, "dump.txt")).read().split()
    assert any(a.lower() == "b0" and b == "7b" for a, b in zip(hung_up, hung_up[1:])), "no all-notes-off"
    dump_out.truncate(0)
    dump_out.seek(0)
    played = subprocess.run([cli, "play", project, "--port", "midi-monitor"], env=env, capture_output=True,
                            text=True, timeout=60)
    assert played.returncode == 0, played.stderr
    time.sleep(0.5)
    dump.send_signal(signal.SIGINT)
    dump.wait(timeout=10)
    dump_out.close()
    received = []
    for line in open(os.path.join(work, "dump.txt")):
        if ":" not in line:
            continue
        fields = line.split(":", 1)[1].split()
        numbers = []
        for f in fields:
            try:
                numbers.append(int(f, 16))
            except ValueError:
                break
        if not numbers:
            continue
        message = tuple(numbers + [0, 0])[:3]
        if message[0] & 0xF0 == 0xB0 and message[1] == 123:
            continue  # all notes off when playing stops
        received.append(message)

    midi = os.path.join(work, "piece.mid")
    saved = subprocess.run([cli, "save", project, midi], env=env, capture_output=True, text=True)
    assert saved.returncode == 0, saved.stderr
    expected = midi_file_messages(midi)
    assert expected[0] == (0xC0, 12, 0), expected[:3]
    assert len(expected) > 10
    if received != expected:
        print("expected", expected)
        print("received", received)
        raise SystemExit("the bytes that left the port differ from the piece")
    print(f"1 passed, 0 failed: {len(received)} messages arrived in order")
finally:
    if dump and dump.poll() is None:
        dump.kill()
    jackd.send_signal(signal.SIGTERM)
    try:
        jackd.wait(timeout=10)
    except subprocess.TimeoutExpired:
        jackd.kill()
    shutil.rmtree(work, ignore_errors=True)
