"""The notes of a Standard MIDI File as (onset seconds, length seconds, pitch), per track that has notes:
enough to compare two files that should sound the same whoever wrote them."""


def _varlen(data, i):
    value = 0
    while True:
        byte = data[i]
        i += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, i


def _chunks(data):
    assert data[:4] == b"MThd", "not a MIDI file"
    pos = 8 + int.from_bytes(data[4:8], "big")
    while pos + 8 <= len(data):
        length = int.from_bytes(data[pos + 4:pos + 8], "big")
        if data[pos:pos + 4] == b"MTrk":
            yield data[pos + 8:pos + 8 + length]
        pos += 8 + length


def _track_events(track):
    """(tick, status, bytes) of every event, running status resolved."""
    i, tick, status = 0, 0, 0
    while i < len(track):
        delta, i = _varlen(track, i)
        tick += delta
        if track[i] & 0x80:
            status = track[i]
            i += 1
        if status == 0xFF:
            kind = track[i]
            length, i = _varlen(track, i + 1)
            yield tick, 0xFF, bytes([kind]) + track[i:i + length]
            i += length
        elif status in (0xF0, 0xF7):
            length, i = _varlen(track, i)
            i += length
        else:
            size = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
            yield tick, status, track[i:i + size]
            i += size


def notes(path):
    data = open(path, "rb").read()
    division = int.from_bytes(data[12:14], "big")
    tracks = [list(_track_events(t)) for t in _chunks(data)]
    tempos = sorted((tick, int.from_bytes(body[1:], "big")) for track in tracks
                    for tick, status, body in track if status == 0xFF and body[0] == 0x51)

    def seconds(tick):
        total, last_tick, tempo = 0.0, 0, 500000
        for t, value in tempos:
            if t >= tick:
                break
            total += (t - last_tick) * tempo / division / 1e6
            last_tick, tempo = t, value
        return total + (tick - last_tick) * tempo / division / 1e6

    result = []
    for track in tracks:
        sounding, found = {}, []
        for tick, status, body in track:
            kind = status & 0xF0
            if kind == 0x90 and body[1] > 0:
                sounding.setdefault((status & 0x0F, body[0]), []).append(tick)
            elif kind in (0x80, 0x90):
                starts = sounding.get((status & 0x0F, body[0]))
                if starts:
                    start = starts.pop(0)
                    found.append((round(seconds(start), 4), round(seconds(tick) - seconds(start), 4), body[0]))
        if found:
            result.append(sorted(found))
    return result
