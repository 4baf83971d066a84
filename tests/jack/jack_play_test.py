#!/usr/bin/env python3
"""Plays projects with velutone-cli on real JACK MIDI ports (JACK's dummy back end, no sound card
needed): the receiving end must get exactly the program and note bytes of the piece, in order; a
receiver or a server that goes away while playing must end the play with a message and exit status 1,
never a crash; a closed terminal (SIGHUP) must silence every channel as Stop does; the built-in
synthesizer, playing through JACK, must be heard."""
import array, os, shutil, signal, subprocess, sys, tempfile, time, wave

cli, project = sys.argv[1], sys.argv[2]
for tool in ("jackd", "jack_midi_dump", "jack_lsp"):
    if not shutil.which(tool):
        print(f"{tool} is not installed (Debian package jackd2)")
        sys.exit(1)

work = tempfile.mkdtemp()
env = dict(os.environ, JACK_DEFAULT_SERVER=f"velutone_test_{os.getpid()}", JACK_NO_AUDIO_RESERVATION="1",
           XDG_CONFIG_HOME=work, PULSE_SERVER="unix:/nonexistent")

# Eight measures at tempo 256 last about seven seconds: time enough to pull something away mid-piece.
long_project = os.path.join(work, "long.vlt")
with open(project, newline="") as source, open(long_project, "w", newline="") as target:
    target.write(source.read().replace("Tempo = 1024", "Tempo = 256").replace("Measures      = 1", "Measures      = 8"))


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


def wait_until(condition, what):
    for _ in range(100):
        if condition():
            return
        time.sleep(0.1)
    raise SystemExit(what)


def jack_ports():
    return subprocess.run(["jack_lsp"], env=env, capture_output=True, text=True).stdout


class Server:
    """A JACK server on the dummy driver with jack_midi_dump listening."""

    started = 0

    def __enter__(self):
        # A server of its own name each time: the one before may still be shutting down under load,
        # and clients would find it instead of this one.
        Server.started += 1
        env["JACK_DEFAULT_SERVER"] = f"velutone_test_{os.getpid()}_{Server.started}"
        self.jackd = subprocess.Popen(["jackd", "-n", env["JACK_DEFAULT_SERVER"], "-d", "dummy", "-r", "48000",
                                       "-p", "256"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: subprocess.run(["jack_lsp"], env=env, capture_output=True).returncode == 0,
                   "the JACK server did not start")
        self.dump_path = os.path.join(work, "dump.txt")
        self.dump_out = open(self.dump_path, "w")
        self.dump = subprocess.Popen(["stdbuf", "-oL", "jack_midi_dump"], env=env, stdout=self.dump_out,
                                     stderr=subprocess.DEVNULL)
        wait_until(lambda: "midi-monitor:input" in jack_ports(), "jack_midi_dump did not start")
        return self

    def stop_dump(self):
        if self.dump.poll() is None:
            self.dump.send_signal(signal.SIGINT)
            self.dump.wait(timeout=10)
        self.dump_out.close()

    def received(self, notes_off=False):
        """What jack_midi_dump got, as three-byte tuples; all-notes-off left out unless asked for."""
        self.stop_dump()
        received = []
        for line in open(self.dump_path):
            if ":" not in line:
                continue
            numbers = []
            for field in line.split(":", 1)[1].split():
                try:
                    numbers.append(int(field, 16))
                except ValueError:
                    break
            if not numbers:
                continue
            message = tuple(numbers + [0, 0])[:3]
            if message[0] & 0xF0 == 0xB0 and message[1] == 123 and not notes_off:
                continue
            received.append(message)
        return received

    def stop_server(self):
        self.jackd.send_signal(signal.SIGTERM)
        try:
            self.jackd.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.jackd.kill()
            self.jackd.wait()

    def __exit__(self, *exc):
        if self.dump.poll() is None:
            self.dump.kill()
        self.dump_out.close()
        if self.jackd.poll() is None:
            self.stop_server()


def start_play(port, piece=long_project):
    return subprocess.Popen([cli, "play", piece, "--port", port], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)


def finish(played):
    out, err = played.communicate(timeout=60)
    return played.returncode, err


def check_bytes_in_order():
    with Server() as server:
        ports = subprocess.run([cli, "ports"], env=env, capture_output=True, text=True).stdout
        assert "midi-monitor:input" in ports, ports
        status, err = finish(start_play("midi-monitor", project))
        assert status == 0, err
        time.sleep(0.5)
        received = server.received()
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


def check_something_goes_away(port, pull_away, message):
    with Server() as server:
        played = start_play(port)
        time.sleep(1.5)
        assert played.poll() is None, "the piece ended too soon"
        pull_away(server)
        status, err = finish(played)
        assert status == 1, f"exit status {status}: {err}"
        assert message in err, err


def check_hangup_silences():
    with Server() as server:
        played = start_play("midi-monitor")
        time.sleep(1.5)
        played.send_signal(signal.SIGHUP)
        status, err = finish(played)
        assert status == 0, f"exit status {status}: {err}"
        time.sleep(0.5)
        silenced = {m[0] & 0x0F for m in server.received(notes_off=True) if m[0] & 0xF0 == 0xB0 and m[1] == 123}
        assert silenced == set(range(16)), f"all notes off reached channels {sorted(silenced)}"


def loudest_sample(path):
    with wave.open(path) as recording:
        assert recording.getsampwidth() == 2, "jack_rec wrote other than 16-bit samples"
        samples = array.array("h", recording.readframes(recording.getnframes()))
    return max((abs(s) for s in samples), default=0)


synth_peak = None


def synth_plays_through_jack():
    """True when the synthesizer's audio output is JACK; what it played is recorded for synth_sounds."""
    global synth_peak
    with Server():
        played = start_play("Velutone synthesizer")
        time.sleep(1.5)
        through_jack = any(line.startswith("fluidsynth") for line in jack_ports().splitlines())
        if through_jack and shutil.which("jack_rec"):
            recording = os.path.join(work, "synth.wav")
            subprocess.run(["jack_rec", "-f", recording, "-d", "1", "-b", "16", "fluidsynth:left",
                            "fluidsynth:right"], env=env, capture_output=True, timeout=20)
            synth_peak = loudest_sample(recording) if os.path.exists(recording) else 0
        played.send_signal(signal.SIGINT)
        finish(played)
        return through_jack


def check_synth_sounds():
    # Instruments are read from the SoundFont as channels need them: a channel left silent shows here.
    assert synth_peak > 100, f"the synthesizer's output peaked at {synth_peak} of 32767"


failed = 0
cases = [
    ("the piece's bytes arrive in order", check_bytes_in_order),
    ("a receiver that goes away", lambda: check_something_goes_away(
        "midi-monitor", lambda server: server.stop_dump(), "midi-monitor:input has gone away")),
    ("the server goes away under a JACK port", lambda: check_something_goes_away(
        "midi-monitor", lambda server: server.stop_server(), "The JACK server has stopped")),
    ("a closed terminal silences every channel", check_hangup_silences),
]
try:
    if synth_plays_through_jack():
        cases.append(("the server goes away under the synthesizer", lambda: check_something_goes_away(
            "Velutone synthesizer", lambda server: server.stop_server(), "The JACK server has stopped")))
        if synth_peak is not None:
            cases.append(("the synthesizer sounds through JACK", check_synth_sounds))
    else:
        print("the synthesizer found another audio output than JACK: its server case is left out")
    for name, check in cases:
        try:
            check()
            print(f"passed: {name}")
        except (AssertionError, SystemExit, subprocess.TimeoutExpired) as error:
            failed += 1
            print(f"FAILED: {name}: {error}")
finally:
    shutil.rmtree(work, ignore_errors=True)
print(f"{len(cases) - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
