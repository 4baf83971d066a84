"""A second, independent model of how a piece becomes an event list and a Standard MIDI File.

It reads a project file itself (global section, channel and aspect blocks) and takes only the numbers of
the vectors from outside, so that a disagreement with velutone-cli points at the music and MIDI code.
Arithmetic on vector values is done exactly with fractions and rounded to the 64-bit significand of the
80-bit extended type after every operation, as the program's long double code does.
"""
import ctypes
import ctypes.util
import decimal
from fractions import Fraction

SHARP_NAMES = ["c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"]
FLAT_NAMES = ["c", "db", "d", "eb", "e", "f", "gb", "g", "ab", "a", "bb", "b"]

# Complex maps have only Z; their X and Y bounds are the corners of their area.
COMPLEX_MAP_KINDS = {"Julia", "Mandelbrot", "Barnsley 1", "Barnsley 2", "Spider", "Lambda", "Fibonacci", "Cardioid",
                     "Newton", "Sterling"}


class GenerationError(Exception):
    """Generation stops with an error in the program too (range errors, a piece that is too long)."""


# ---------------------------------------------------------------- numbers


def round_to_bits(q, bits):
    q = Fraction(q)
    if q == 0:
        return q
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    scaled = a * Fraction(2) ** (bits - 1 - e)
    m = round_half_even(scaled)
    return sign * Fraction(m) * Fraction(2) ** (e - (bits - 1))


def ld(q):
    return round_to_bits(q, 64)


def round_half_even(q):
    q = Fraction(q)
    floor = q.numerator // q.denominator
    rest = q - floor
    if rest > Fraction(1, 2):
        return floor + 1
    if rest < Fraction(1, 2):
        return floor
    return floor if floor % 2 == 0 else floor + 1


class _LongDouble(ctypes.c_longdouble):
    """A subclass, so that ctypes hands results back as raw 80-bit values instead of Python floats."""


def _to_long_double(q):
    q = ld(q)
    if q == 0:
        return _LongDouble.from_buffer_copy(bytes(ctypes.sizeof(_LongDouble)))
    sign, q = (1, -q) if q < 0 else (0, q)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    while Fraction(2) ** e > q:
        e -= 1
    while Fraction(2) ** (e + 1) <= q:
        e += 1
    raw = int(q * Fraction(2) ** (63 - e)).to_bytes(8, "little") + ((sign << 15) | (e + 16383)).to_bytes(2, "little")
    return _LongDouble.from_buffer_copy(raw + bytes(ctypes.sizeof(_LongDouble) - 10))


def _from_long_double(x):
    raw = bytes(x)
    mantissa, sign_exponent = int.from_bytes(raw[:8], "little"), int.from_bytes(raw[8:10], "little")
    if mantissa == 0:
        return Fraction(0)
    value = Fraction(mantissa) * Fraction(2) ** ((sign_exponent & 0x7FFF) - 16383 - 63)
    return -value if sign_exponent >> 15 else value


def _libm(name):
    """The C library's long double function, so that the noise generator's last bits match the program's."""
    try:
        f = getattr(ctypes.CDLL(ctypes.util.find_library("m")), name)
    except (OSError, AttributeError, TypeError):
        return None
    if ctypes.sizeof(ctypes.c_longdouble) < 10:
        return None
    f.restype, f.argtypes = _LongDouble, [_LongDouble]
    return f


_LOGL, _SQRTL = _libm("logl"), _libm("sqrtl")


def _decimal(q):
    return decimal.Decimal(q.numerator) / decimal.Decimal(q.denominator)


def ln(q):
    if _LOGL:
        return _from_long_double(_LOGL(_to_long_double(q)))
    with decimal.localcontext() as context:
        context.prec = 60
        return ld(Fraction(_decimal(q).ln()))


def sqrt(q):
    if _SQRTL:
        return _from_long_double(_SQRTL(_to_long_double(q)))
    with decimal.localcontext() as context:
        context.prec = 60
        return ld(Fraction(_decimal(q).sqrt()))


def rescale_value(lo, value_range, x, vmin, vmax):
    span = ld(vmax - vmin)
    if span <= 0:
        return lo
    return lo + round_half_even(ld(ld(ld(x - vmin) / span) * value_range))


def clamp_value(lo, hi, x):
    if x < lo:
        return lo
    if x > hi:
        return hi
    return round_half_even(x)


def trunc(q):
    q = Fraction(q)
    return -((-q.numerator) // q.denominator) if q < 0 else q.numerator // q.denominator


# ---------------------------------------------------------------- notes and scales


def midi_to_note(n):
    return SHARP_NAMES[n % 12] + (str(n // 12) if n // 12 > 0 else "")


def note_index(name):
    for table in (SHARP_NAMES, FLAT_NAMES):
        if name in table:
            return table.index(name)
    raise GenerationError("not a valid note name: " + name)


def note_to_midi(text):
    try:
        n = int(text)
        if 0 <= n <= 127:
            return n
    except ValueError:
        pass
    k = 0
    while k < len(text) and text[k] in "abcdefg#":
        k += 1
    if k == 0:
        raise GenerationError("not a valid note name: " + text)
    pc = note_index(text[:k])
    octave = int(text[k:]) if text[k:] else 0
    n = pc + 12 * octave
    if not 0 <= n <= 127:
        raise GenerationError("not a valid note name: " + text)
    return n


class Scale:
    def __init__(self, name, definition):
        self.name = name
        head, _, rest = definition.partition(":")
        dominant, _, steps = rest.partition(":")
        self.tonica = note_to_midi(trim(head))
        self.dominant = note_to_midi(trim(dominant))
        self.members = [False] * 12
        self.notes_per_octave = 0
        current = self.tonica
        for step in steps.split():
            step = int(step)
            if not 1 <= step <= 11:
                raise GenerationError("bad step")
            current = (current + step) % 12
            self.notes_per_octave += 1
            self.members[current] = True
        self.set_range_by_index(48, 72)

    def is_member(self, n):
        return self.members[n % 12]

    def set_range_by_index(self, low, high):
        if not (0 <= low <= 127 and 0 <= high <= 127):
            raise GenerationError("note range outside 0..127")
        if low > high:
            raise GenerationError("Minimum >= Maximum")
        self.low, self.high = low, high
        self.table = [self.note_at(i) for i in range(128)]

    def scale_top(self):
        lo, hi = self.low, self.high
        if lo // 12 == hi // 12:
            count = sum(self.members[p] for p in range(lo % 12, hi % 12 + 1))
        else:
            count = sum(self.members[p] for p in range(lo % 12, 12))
            count += sum(self.members[p] for p in range(0, hi % 12 + 1))
            count += self.notes_per_octave * (hi // 12 - lo // 12 - 1)
        if count == 0:
            raise GenerationError("no scale note in range")
        return count - 1

    def note_at(self, i):
        if i < self.low:
            return self.low
        if i > self.low + self.scale_top():
            return self.high
        n = self.low
        for _ in range(i - self.low):
            n += 1
            while not self.is_member(n):
                n += 1
        return n

    def set_tonica(self, new):
        d = new - self.tonica
        rotated = [False] * 12
        for p in range(12):
            rotated[(p + d) % 12] = self.members[p]
        self.members = rotated
        self.dominant = (self.dominant + d) % 12
        self.tonica = new


def read_scales(path):
    scales = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if not line.strip():
                continue
            name, _, definition = line.partition("=")
            scales.append(Scale(trim(name), trim(definition)))
    return scales


# ---------------------------------------------------------------- project file


def trim(s):
    i, j = 0, len(s)
    while i < j and ord(s[i]) <= 32:
        i += 1
    while j > i and ord(s[j - 1]) <= 32:
        j -= 1
    return s[i:j]


def split_key(line):
    key, sep, value = line.partition("=")
    return trim(key), trim(value) if sep else ""


class Aspect:
    def __init__(self, kind, minimum, maximum, default):
        self.kind, self.minimum, self.maximum, self.default = kind, minimum, maximum, default
        self.rescale, self.dimension, self.vector_name, self.limits = True, 1, None, []


class Channel:
    def __init__(self, number):
        self.number, self.name, self.patch = number, str(number), 0
        self.aspects = [Aspect(0, 36, 96, 64), Aspect(1, 1, 32, 4), Aspect(2, 0, 127, 96), Aspect(3, -1, -1, 1)]


class Project:
    def __init__(self, path):
        with open(path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        self.lines = text.replace("\r\n", "\n").split("\n")
        if self.lines and self.lines[-1] == "":
            self.lines.pop()
        self.pos = 0
        self.tempo, self.global_on = 256, False
        self.beats_text, self.denominator, self.measures_text = "4", 2, "10"
        self.scale_name, self.tonica_name = "Major", "c"
        self.channels = [Channel(n) for n in range(1, 17)]
        self.read_global()
        self.skip_vectors()
        self.read_composition()

    def next_line(self):
        line = self.lines[self.pos]
        self.pos += 1
        return line

    def at_end(self):
        return all(not trim(l) for l in self.lines[self.pos:])

    def next_content_line(self):
        while not self.at_end():
            line = self.next_line()
            if trim(line):
                return line
        return None

    def read_global(self):
        while not self.at_end():
            key, value = split_key(self.next_line())
            if key == "[End Global]":
                return
            if key == "Tempo":
                self.tempo = int(value)
            elif key == "Global":
                self.global_on = value == "On"
            elif key == "Beats":
                self.beats_text = str(int(value))
            elif key == "Denominator":
                self.denominator = int(value)
            elif key == "Measures":
                self.measures_text = str(int(value))
            elif key == "Tone scale":
                self.scale_name = value
            elif key == "Transposition":
                self.tonica_name = value

    def skip_vectors(self):
        """Skips the vector sections, keeping the area of every complex map: its X and Y bounds."""
        self.areas, area = [], None
        while self.pos < len(self.lines) and self.lines[self.pos] != "[No more vectors]":
            line = trim(self.lines[self.pos])
            kind = line.partition(":")[0]
            if kind in COMPLEX_MAP_KINDS and "=" in line:
                area = {}
                self.areas.append(area)
            elif area is not None:
                key, value = split_key(line)
                if key in ("x (min)", "x (max)", "y (min)", "y (max)"):
                    area[key] = ld(Fraction(value))
                elif key == "[End]":
                    area = None
            self.pos += 1
        self.pos += 1

    def read_composition(self):
        while self.pos < len(self.lines):
            if split_key(self.next_line())[0] == "[End of Global]":
                break
        while self.pos < len(self.lines):
            key, value = split_key(self.next_line())
            if key == "[End of MIDI]":
                return
            if key == "Channel":
                n = int(value)
                if not 1 <= n <= 16:
                    raise GenerationError("channel number out of range")
                self.read_channel(self.channels[n - 1])

    def read_aspect(self, aspect):
        aspect.limits = []
        while True:
            line = self.next_content_line()
            if line is None:
                return
            key, value = split_key(line)
            if key == "[End Aspect]":
                return
            if key == "Vector":
                aspect.vector_name = value
            elif key == "Minimum":
                aspect.minimum = int(value)
            elif key == "Maximum":
                aspect.maximum = int(value)
            elif key == "Default":
                aspect.default = int(value)
            elif key == "Dimension":
                aspect.dimension = int(value)
            elif key == "Rescale":
                aspect.rescale = value == "On"
            elif key == "Limits":
                items = [int(v) for v in value.split()]
                aspect.limits = items[1:1 + items[0]]

    def read_channel(self, channel):
        for aspect in channel.aspects:
            self.read_aspect(aspect)
        while True:
            line = self.next_content_line()
            if line is None:
                return
            key, value = split_key(line)
            if key == "[End Channel]":
                return
            if key == "Patch":
                channel.patch = int(value)
            elif key == "Name":
                channel.name = value


# ---------------------------------------------------------------- vectors


class Vector:
    """Elements per dimension (0 X, 1 Y, 2 Z) as exact extended values, and the bounds of each dimension
    (how a kind finds its bounds is the vector model's business; the program prints them)."""

    def __init__(self, kind, name, columns, bounds):
        self.kind, self.name, self.columns = kind, name, columns
        self.size = len(next(iter(columns.values())))
        self.min = {d: lo for d, (lo, hi) in bounds.items()}
        self.max = {d: hi for d, (lo, hi) in bounds.items()}

    def value_at(self, d, i):
        if i > self.size:
            i = (i - 1) % self.size + 1
        column = self.columns.get(d)
        if column is None:  # a one-dimensional vector read in another dimension gives its one series
            column = next(iter(self.columns.values()))
        return column[i - 1]


class SharedRandom:
    """The one pseudo-random state of the program, shared by every noise vector."""

    def __init__(self):
        self.state = 0

    def uniform(self):
        self.state = (self.state * 134775813 + 1) % 2 ** 32
        return Fraction(self.state, 2 ** 32)

    def gaussian(self):
        while True:
            u = ld(2 * self.uniform() - 1)
            v = ld(2 * self.uniform() - 1)
            w = ld(ld(u * u) + ld(v * v))
            if w < 1:
                break
        factor = ld(sqrt(ld(ld(-2 * ln(w)) / w)))
        return ld(factor * u)


class NoiseVector(Vector):
    """Uniform, white and brown noise compute each element from the shared state when it is read, so that
    two noise vectors read in turn disturb each other; their printed elements only give the bounds."""

    def __init__(self, kind, name, columns, bounds, random):
        super().__init__(kind, name, columns, bounds)
        self.random, self.sum = random, Fraction(0)

    def value_at(self, d, i):
        if i > self.size:
            i = (i - 1) % self.size + 1
        if i == 1:
            self.random.state, self.sum = 0, Fraction(0)
        g = self.random.gaussian()
        if self.kind != "Brown Noise":
            return g
        self.sum = ld(self.sum + g)
        return self.sum


NOISE_KINDS = {"Uniform Noise", "White Noise", "Brown Noise"}


class Bounds:
    def __init__(self, vectors, global_on):
        self.global_on = global_on
        self.global_min, self.global_max = {}, {}
        for v in vectors:
            for d in v.columns:
                self.global_min[d] = min(self.global_min.get(d, v.min[d]), v.min[d])
                self.global_max[d] = max(self.global_max.get(d, v.max[d]), v.max[d])

    def of(self, vector, d):
        if self.global_on:
            return self.global_min.get(d, Fraction(0)), self.global_max.get(d, Fraction(0))
        return vector.min.get(d, Fraction(0)), vector.max.get(d, Fraction(0))


# ---------------------------------------------------------------- events and the event list


def cut_text(text, limit):
    """At most `limit` bytes of the UTF-8 text, without splitting a character."""
    raw = text.encode("utf-8")
    if len(raw) <= limit:
        return text
    end = limit
    while end > 0 and raw[end] & 0xC0 == 0x80:
        end -= 1
    return raw[:end].decode("utf-8")


class Event:
    def __init__(self, time, channel, kind, data1=0, data2=0, text=None):
        self.time, self.channel, self.kind, self.data1, self.data2 = time, channel, kind, data1, data2
        self.text = None if text is None else cut_text(text, 254)

    def status_byte(self):
        return 0xFF if self.text is not None else self.kind + self.channel - 1

    def row(self):
        if self.text is not None:
            return [str(self.time), str(self.channel), "255", str(self.kind),
                    str(len(self.text.encode("utf-8")) & 0xFF), self.text]
        byte1 = midi_to_note(self.data1) if self.kind in (0x80, 0x90) else str(self.data1)
        return [str(self.time), str(self.channel), str(self.status_byte()), byte1, str(self.data2), ""]

    def bytes(self):
        if self.text is not None:
            body = self.text.encode("utf-8")
            return bytes([0xFF, self.kind]) + varlen(len(body)) + body
        if self.kind == 0xC0:
            return bytes([self.status_byte(), self.data1])
        return bytes([self.status_byte(), self.data1, self.data2])


class EventList:
    def __init__(self):
        self.events, self.cursor, self.last_inserted, self.used = [], 0, 0, set()

    def reset_cursor(self):
        self.cursor, self.last_inserted = 0, 0

    def insert(self, event, after_equals):
        self.used.add(event.channel)
        t, ev = event.time, self.events
        if not ev:
            position = 0
        elif t > self.last_inserted:
            j = self.cursor
            while j < len(ev) and (ev[j].time <= t if after_equals else ev[j].time < t):
                j += 1
            position = j
        else:
            j = self.cursor
            while j >= 0 and (ev[j].time > t if after_equals else ev[j].time >= t):
                j -= 1
            position = j + 1
        ev.insert(position, event)
        self.cursor, self.last_inserted = position, t


# ---------------------------------------------------------------- generation


def int_in_range(text, low, high):
    try:
        value = int(text)
    except ValueError:
        return low
    return value if low <= value <= high else low


def song_length(beats, denominator_index, measures):
    note_value = 2.0 ** denominator_index
    length = measures * round(32.0 / note_value * beats)
    if length > 32767:
        raise GenerationError("song length out of the 16-bit range")
    return length


def generate_channel(channel, length, scale, events, vectors, bounds, patch_names):
    notes, duration, speed, time = channel.aspects
    n_vec = vectors.get(notes.vector_name)
    if n_vec is None:
        return
    d_vec, s_vec, t_vec = (vectors.get(a.vector_name) for a in (duration, speed, time))
    t_min, t_max = time.minimum, time.maximum
    if t_max < 0 or t_max > length:
        t_max = length
    if t_min < 0 or t_min >= t_max:
        t_min = 0
    end = t_max
    scale.set_range_by_index(notes.minimum, notes.maximum)
    top = scale.scale_top()
    d_range, s_range, t_range = (duration.maximum - duration.minimum, speed.maximum - speed.minimum, t_max - t_min)

    def mapped(aspect, vector, i, lo, value_range, hi):
        x = vector.value_at(aspect.dimension, i)
        vmin, vmax = bounds.of(vector, aspect.dimension)
        return rescale_value(lo, value_range, x, vmin, vmax) if aspect.rescale else clamp_value(lo, hi, x)

    # Without a time vector only the durations move the onset; once a whole period of the duration
    # vector (or the fixed default) has left it standing, it never moves again and the channel ends.
    stall_limit = max(1, d_vec.size) if d_vec is not None else 1
    stalled = 0
    i, t = 1, t_min
    going = (t < end) if t_vec is None else (t_vec.size > 1)
    events.reset_cursor()
    if not 0 <= channel.patch <= 127:
        raise GenerationError("patch out of range")
    for event in (Event(0, channel.number, 0xC0, channel.patch),
                  Event(0, channel.number, 4, text=patch_names[channel.patch]),
                  Event(0, channel.number, 3, text=channel.name)):
        events.insert(event, after_equals=False)
    # The notes of the channel follow its program change, so they sound with their instrument.
    events.cursor = 2
    while going:
        p = mapped(notes, n_vec, i, notes.minimum, top, notes.maximum)
        if not 0 <= p <= 127:
            raise GenerationError("scale position out of range")
        note = scale.table[p]
        if d_vec is None:
            dur = duration.default
        elif not duration.limits:
            dur = mapped(duration, d_vec, i, duration.minimum, d_range, duration.maximum)
        else:
            x = d_vec.value_at(duration.dimension, i)
            vmin, vmax = bounds.of(d_vec, duration.dimension)
            k = rescale_value(0, len(duration.limits), x, vmin, vmax)
            j = trunc(ld(k - ld(Fraction("0.0000001"))))
            if not 0 <= j < len(duration.limits):
                raise GenerationError("duration list index out of range")
            dur = duration.limits[j]
        velocity = speed.default if s_vec is None else mapped(speed, s_vec, i, speed.minimum, s_range, speed.maximum)
        if not 0 <= velocity <= 255:
            raise GenerationError("velocity out of range")
        if t_vec is not None:
            t = mapped(time, t_vec, i, t_min, t_range, t_max)
        if t > end:
            t = end
        events.insert(Event(t, channel.number, 0x90, note, velocity), after_equals=True)
        off = min(t + dur, end)
        events.insert(Event(off, channel.number, 0x80, note, 0), after_equals=True)
        if t_vec is None:
            going = t < end
            stalled = 0 if dur > 0 else stalled + 1
            if stalled >= stall_limit:
                going = False
            t += dur
        else:
            going = t_vec.size > i
        i += 1


def compose(project, scales, vectors, patch_names, copyright_text, use_project_scale=True):
    """The events, beats, denominator index and tempo of the piece; GenerationError where the program fails.

    vectors: name -> Vector of the loaded project. The piece plays the tone scale its file names (the
    selector shows it after reading); use_project_scale=False keeps the first scale of the list instead,
    which is what a fresh program has before anybody chooses in the selector."""
    beats = int_in_range(project.beats_text, 1, 255)
    measures = int_in_range(project.measures_text, 1, 30000)
    denominator = project.denominator if 0 <= project.denominator <= 5 else -1
    tempo = min(max(project.tempo, 32), 1024)

    def find(name):
        if name is None:
            return None
        for v in vectors.values():
            if v.name.lower() == name.lower():
                return v
        return None

    bound = {}
    for ch in project.channels:
        for a in ch.aspects:
            v = find(a.vector_name)
            a.vector_name = v.name if v else None
            if v:
                bound[v.name] = v
    if not any(ch.aspects[0].vector_name for ch in project.channels):
        raise GenerationError("no music")
    length = song_length(beats, denominator, measures)
    scale = scales[0]
    if use_project_scale:
        scale = next((s for s in scales if s.name == project.scale_name), scale)
    tonica = note_to_midi(project.tonica_name) & 0x7F if project.tonica_name else scale.tonica
    scale.set_tonica(tonica % 12)
    events = EventList()
    bounds = Bounds(vectors.values(), project.global_on)
    for ch in project.channels:
        generate_channel(ch, length, scale, events, bound, bounds, patch_names)
    events.insert(Event(0, 1, 2, text=copyright_text), after_equals=False)
    return events, beats, denominator, tempo


# ---------------------------------------------------------------- Standard MIDI File


def varlen(v):
    out = [v & 0x7F]
    v >>= 7
    while v > 0:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def midi_file(events, beats, denominator, tempo):
    used = sorted(events.used)
    out = bytearray(b"MThd" + (6).to_bytes(4, "big") + (1).to_bytes(2, "big") + (len(used) + 1).to_bytes(2, "big")
                    + (8).to_bytes(2, "big"))
    microseconds = 60000000 // tempo
    tempo_track = (bytes([0, 0xFF, 0x58, 4, beats & 0xFF, denominator & 0xFF, 0x18, 8, 0, 0xFF, 0x51, 3])
                   + microseconds.to_bytes(3, "big") + bytes([0, 0xFF, 0x2F, 0]))
    out += b"MTrk" + len(tempo_track).to_bytes(4, "big") + tempo_track
    for c in used:
        body, last = bytearray(), 0
        for e in events.events:
            if e.channel == c:
                body += varlen(e.time - last) + e.bytes()
                last = e.time
        body += bytes([0, 0xFF, 0x2F, 0])
        out += b"MTrk" + len(body).to_bytes(4, "big") + body
    return bytes(out)
