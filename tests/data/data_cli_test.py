#!/usr/bin/env python3
"""End-to-end checks of the data importers and transforms through velutone-cli: vector --from,
--save, --pi, --e, --transform, and the numbers and function commands."""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

CLI = sys.argv[1]
failures = []


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True)


def check(condition, what):
    if not condition:
        failures.append(what)


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def vectors_of(stdout):
    """[(header, [values of the first dimension...], [[all columns]...])] for every printed vector."""
    printed = []
    for line in stdout.splitlines():
        if line.startswith("# min") or line.startswith("# max"):
            continue
        if line.startswith("# "):
            printed.append((line, [], []))
        elif printed:
            fields = line.split("\t")
            printed[-1][1].append(float(fields[1]))
            printed[-1][2].append([float(f) for f in fields[1:]])
    return printed


def write_bmp(path, width, height, pixel):
    """A 24-bit bitmap; pixel(x, y) gives (r, g, b) with y = 0 the top row."""
    row_size = (width * 3 + 3) // 4 * 4
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows += row + b"\0" * (row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as file:
        file.write(header + info + rows)


folder = tempfile.mkdtemp(prefix="velutone-data-cli-")


def path(name):
    return os.path.join(folder, name)


# The number generator's example: 0 1 3 4 6 7 9 twice.
result = run("numbers", "--begin", "0", "--end", "9", "--skip", "3", "--increment", "1", "--iterations", "2")
printed = vectors_of(result.stdout)
check(result.returncode == 0 and len(printed) == 1, f"numbers: {result.returncode} {result.stderr!r}")
if printed:
    check(printed[0][0] == '# Data "Number generated" size 14 dimensions Y', f"numbers header {printed[0][0]!r}")
    check(printed[0][1] == [0, 1, 3, 4, 6, 7, 9] * 2, f"numbers values {printed[0][1]}")

result = run("numbers", "--begin", "9", "--end", "0")
check(result.returncode == 0 and result.stdout == "", f"numbers without result: {result.stdout!r}")
result = run("numbers", "--begin", "1.5")
check(result.returncode == 1 and "EConvertError" in result.stderr, f"numbers bad field: {result.stderr!r}")
result = run("numbers", "--end", "4", "--noise", "white", "--low", "0.25", "--high", "0.5")
printed = vectors_of(result.stdout)
check(len(printed) == 1 and all(0.25 <= v - i < 0.5 for i, v in enumerate(printed[0][1])) if printed else False,
      f"white noise within low..high: {result.stdout!r}")

# Functions.
result = run("function", "Sinus", "--size", "100")
printed = vectors_of(result.stdout)
check(len(printed) == 1 and printed[0][0] == '# Data "Sinus" size 100 dimensions Y', f"sinus {result.stdout[:80]!r}")
if printed:
    check(all(math.isclose(v, f32(math.sin((i + 1) * 0.0628)), abs_tol=1e-7) for i, v in enumerate(printed[0][1])),
          "sinus values")
result = run("function", "Cosinus", "--size", "5")
check(result.stderr.startswith("value (5) for Vector size should be in the range of [10..30000]"), f"{result.stderr!r}")
check(vectors_of(result.stdout)[0][0].endswith("size 10 dimensions Y"), "cosinus falls back to 10")

# Text files: letters to codes, named after the file.
with open(path("Letters.TXT"), "w") as file:
    file.write("Abc, 1!\r\n")
result = run("vector", "--from", path("Letters.TXT"))
printed = vectors_of(result.stdout)
check(len(printed) == 1 and printed[0][0] == '# Data "Letters" size 3 dimensions Y', f"text {result.stdout!r}")
check(printed and printed[0][1] == [65, 66, 67], "text codes")

# A coloured bitmap gives Red, Green and Blue, row by row; one colour on white gives Converted Image.
write_bmp(path("colours.bmp"), 3, 2, lambda x, y: [(255, 0, 0), (255, 255, 255), (0, 0, 255)][x] if y == 0 else (10, 20, 30))
result = run("vector", "--from", path("colours.bmp"))
printed = vectors_of(result.stdout)
check(result.returncode == 0, f"colour bitmap exit {result.returncode} {result.stderr!r}")
check([p[0] for p in printed] == [f'# Data "{c}" size 6 dimensions Y' for c in ("Red", "Green", "Blue")],
      f"colour bitmap headers {[p[0] for p in printed]}")
if len(printed) == 3:
    check(printed[0][1] == [255, 255, 0, 10, 10, 10], f"red {printed[0][1]}")
    check(printed[1][1] == [0, 255, 0, 20, 20, 20], f"green {printed[1][1]}")
    check(printed[2][1] == [0, 255, 255, 30, 30, 30], f"blue {printed[2][1]}")
write_bmp(path("line.bmp"), 5, 4, lambda x, y: (0, 0, 0) if y == min(x, 3) else (255, 255, 255))
result = run("vector", "--from", path("line.bmp"))
printed = vectors_of(result.stdout)
check(len(printed) == 1 and printed[0][0] == '# Data "Converted Image" size 5 dimensions Y', f"line {result.stdout!r}")
check(printed and printed[0][1] == [3, 2, 1, 0, 0], f"line values {printed[0][1] if printed else None}")
with open(path("broken.bmp"), "wb") as file:
    file.write(b"BM not really")
result = run("vector", "--from", path("broken.bmp"))
check(result.returncode == 1, f"broken bitmap exit {result.returncode}")
check(result.stderr.startswith("Cannot insert: " + path("broken.bmp") + " due to EInvalidGraphic. Message is: "),
      f"broken bitmap {result.stderr!r}")

# Number files in, number files out.
with open(path("series.prn"), "w") as file:
    file.write("1 2.5\n-3 4\n\n5 6\n")
result = run("vector", "--from", path("series.prn"), "--save", path("copy.prn"))
printed = vectors_of(result.stdout)
check(printed and printed[0][0] == '# Data "series" size 6 dimensions Y', f"prn {result.stdout!r}")
with open(path("copy.prn"), "rb") as file:
    saved = file.read()
expected = b"".join(f"{'-' if v < 0 else ' '}{abs(v):.14E}".replace("E+0", "E+000").replace("E-0", "E-000").encode() + b" " + (b"\r\n" if i % 4 == 3 else b"")
                    for i, v in enumerate([1, 2.5, -3, 4, 5, 6])) + b"\r\n\r\n"
check(saved == expected, f"saved number file {saved!r}")
with open(path("bad.prn"), "w") as file:
    file.write("1 2 three\n")
result = run("vector", "--from", path("bad.prn"))
check(result.returncode == 1 and result.stderr.startswith(
    "Cannot insert: " + path("bad.prn") + " due to EInOutError. Message is: Invalid numeric input"), f"{result.stderr!r}")
with open(path("single.prn"), "w") as file:
    file.write("7\n")
result = run("vector", "--from", path("single.prn"))
check(result.returncode == 1 and result.stdout == "", f"single number {result.returncode} {result.stdout!r}")

# Decimals.
result = run("vector", "--pi", "50")
printed = vectors_of(result.stdout)
check(printed and printed[0][0] == '# Data "pi" size 50 dimensions Y', f"pi {result.stdout[:60]!r} {result.stderr!r}")
check(printed and "".join(str(int(v)) for v in printed[0][1]) == "31415926535897932384626433832795028841971693993751",
      "pi digits")
result = run("vector", "--e", "2")
check(result.returncode == 0 and result.stdout == "", f"e 2 {result.stdout!r}")

# Transforms: printed instead of the source, named "%s (%s)".
result = run("vector", "--from", path("series.prn"), "--transform", "Add cumulative")
printed = vectors_of(result.stdout)
check(len(printed) == 1 and printed[0][0] == '# Data "Add cumulative (series)" size 6 dimensions Y', f"{result.stdout!r}")
check(printed and printed[0][1] == [1, 3.5, 0.5, 4.5, 9.5, 15.5], "cumulative values")
result = run("vector", "--from", path("series.prn"), "--transform", "Mirror=10")
check(vectors_of(result.stdout)[0][1] == [9, 7.5, 13, 6, 5, 4], f"mirror {result.stdout!r}")
result = run("vector", "--from", path("series.prn"), "--transform", "Difference")
check(vectors_of(result.stdout)[0][1] == [-1.5, 5.5, -7, -1, -1], f"difference {result.stdout!r}")
result = run("vector", "Data", "--transform", "Difference")
check(result.returncode == 1 and result.stderr ==
      "This transformation lead to Size must be bigger than one (EApplication_Error). No vector has been added.\n",
      f"one-element difference {result.stderr!r}")
result = run("vector", "Data", "--transform", "Ln")
check(result.returncode == 1 and "(EZeroDivide). No vector has been added." in result.stderr, f"ln 0 {result.stderr!r}")
result = run("vector", "Data", "--transform", "Nothing")
check(result.returncode == 2 and "unknown transform" in result.stderr, f"unknown transform {result.stderr!r}")

# The Z dimension of a generated vector, transformed, agrees with the generator's own Z values.
source = vectors_of(run("vector", "Lorenz", "--size", "30").stdout)
result = run("vector", "Lorenz", "--size", "30", "--transform", "Add constant=1", "--dimension", "Z")
moved = vectors_of(result.stdout)
check(source and moved and len(source[0][2]) == 30 and len(moved[0][1]) == 30, f"lorenz {result.stderr!r}")
if source and moved:
    z = [row[2] for row in source[0][2]]
    check(all(m == f32(v + 1) for m, v in zip(moved[0][1], z)), "lorenz Z plus one")
    check(moved[0][0] == '# Data "Add constant (Lorenz)" size 30 dimensions Y', f"lorenz header {moved[0][0]!r}")

# Spreadsheet columns: a bad cell refuses the file unless --skip-bad; --column picks by header or
# number, two or three of them give X, Y (and Z); --save writes the Y column as a number file.
with open(path("walk.csv"), "w", newline="") as f:
    f.write('day;"level, m";flow\r\n1;2.5;10\r\n2;n/a;11\r\n3;-1e1;12\r\n')
result = run("vector", "--from", path("walk.csv"), "--column", "level, m")
check(result.returncode == 1 and result.stdout == "" and
      'Row 3, column "level, m": "n/a" is not a number' in result.stderr, f"csv refused {result!r}")
result = run("vector", "--from", path("walk.csv"), "--column", "level, m", "--skip-bad", "--save", path("level.prn"))
printed = vectors_of(result.stdout)
check(result.returncode == 0 and printed and printed[0][0] == '# Data "level, m" size 2 dimensions Y'
      and printed[0][1] == [2.5, -10], f"csv skip-bad {result!r}")
check(os.path.exists(path("level.prn")) and
      vectors_of(run("vector", "--from", path("level.prn")).stdout)[0][1] == [2.5, -10], "csv saved as prn")
result = run("vector", "--from", path("walk.csv"), "--column", "1", "--column", "FLOW", "--column", "2", "--skip-bad")
printed = vectors_of(result.stdout)
check(result.returncode == 0 and printed and printed[0][0] == '# Data "day / flow / level, m" size 2 dimensions X Y Z'
      and printed[0][2] == [[1, 10, 2.5], [3, 12, -10]], f"csv three columns {result!r}")
result = run("vector", "--from", path("walk.csv"), "--column", "depth")
check(result.returncode == 1 and 'No column "depth"' in result.stderr, f"csv unknown column {result!r}")
result = run("vector", "--from", path("series.prn"), "--column", "1")
check(result.returncode == 2 and "--column" in result.stderr, f"--column on a number file {result!r}")

shutil.rmtree(folder, ignore_errors=True)
for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
