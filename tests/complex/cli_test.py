#!/usr/bin/env python3
"""End to end: velutone-cli builds complex maps from --set values and draws them into PNG pictures."""
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

cli = sys.argv[1]
failures = []


def run(*args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def check(condition, what):
    if not condition:
        failures.append(what)


def png_pixels(path):
    """Width, height and the RGB rows of an 8-bit RGB or palette PNG (the filters undone, the palette
    looked up)."""
    data = Path(path).read_bytes()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
    pos, idat, width, height, colour, palette = 8, b"", 0, 0, 2, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        check(zlib.crc32(data[pos + 4:pos + 8 + length]) == struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0],
              f"{path}: bad CRC in {kind}")
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            check(depth == 8 and colour in (2, 3), f"{path}: depth {depth} colour type {colour}")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    step = 3 if colour == 2 else 1
    stride, rows, previous = step * width, [], bytearray(step * width)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b = previous[x]
            c = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        rows.append(bytes(line) if colour == 2 else b"".join(palette[3 * i:3 * i + 3] for i in line))
    return width, height, rows


# The grid follows the sizes given with --set: 4 x 3 points, element k is point (k mod 4, k div 4).
result = run("vector", "Mandelbrot", "--set", "x (size)=4", "--set", "y (size)=3")
check(result.returncode == 0, f"vector Mandelbrot: {result.returncode} {result.stderr}")
lines = result.stdout.splitlines()
check(lines[0] == '# Mandelbrot "Mandelbrot" size 12 dimensions Z', f"header {lines[0]!r}")
values = {int(k): float(v) for k, v in (line.split("\t") for line in lines[1:13])}
check(values[6] == 255, f"element 6 (-0.5, -0.5) is {values[6]}")  # inside the set
check(values[12] == 4, f"element 12 (-2.5, 1.5) is {values[12]}")
check(lines[13:] == ["# min\t4", "# max\t255"], f"bounds {lines[13:]}")

result = run("vector", "Newton", "--set", "Method=1", "--set", "x (size)=10", "--set", "y (size)=10", "--count", "3")
check(result.returncode == 0 and "size 100" in result.stdout, f"vector Newton: {result.stdout} {result.stderr}")

# A limit that does not fit a byte fails the range scan; the vector is not added.
result = run("vector", "Julia", "--set", "Iterations=300")
check(result.returncode == 1, f"Iterations=300 gave {result.returncode}")
check("Error when trying to create vector Julia: Range check error. Vector has not been added." in result.stderr,
      f"stderr {result.stderr!r}")

with tempfile.TemporaryDirectory() as folder:
    picture = Path(folder) / "map.png"
    result = run("image", "Mandelbrot", "--width", "64", "--height", "48", "-o", str(picture))
    check(result.returncode == 0, f"image: {result.returncode} {result.stderr}")
    width, height, rows = png_pixels(picture)
    check((width, height) == (64, 48), f"picture {width} x {height}")
    # Pixel (40, 24) is the point 0, inside the set: 255 is the top of the range and wraps round to the
    # first of the 255 palette colours, (255 / 255^(1/3), 0, 0) truncated.
    check(rows[24][3 * 40:3 * 41] == bytes([40, 0, 0]), f"inside colour {rows[24][3 * 40:3 * 41]}")
    check(len({rows[y][3 * x:3 * x + 3] for y in range(48) for x in range(64)}) > 5, "too few colours")

    # Two palette colours: every pixel is one of them.
    two = Path(folder) / "two.png"
    result = run("image", "Julia", "--set", "Iterations=20", "--width", "40", "--height", "30", "--colors", "2",
                 "-o", str(two))
    check(result.returncode == 0, f"image --colors 2: {result.returncode} {result.stderr}")
    _, _, rows = png_pixels(two)
    colours = {rows[y][3 * x:3 * x + 3] for y in range(30) for x in range(40)}
    check(colours <= {bytes([202, 0, 0]), bytes([0, 202, 0])}, f"colours {colours}")

    # More colours than a palette holds: the picture is written in full colour, with every colour.
    many = Path(folder) / "many.png"
    result = run("image", "Mandelbrot", "--set", "Method=2", "--width", "200", "--height", "150", "--colors", "4000",
                 "-o", str(many))
    check(result.returncode == 0, f"image --colors 4000: {result.returncode} {result.stderr}")
    check(many.read_bytes()[25] == 2, "more than 256 colours in a palette picture")
    _, _, rows = png_pixels(many)
    check(len({rows[y][3 * x:3 * x + 3] for y in range(150) for x in range(200)}) > 256, "too few colours")

    result = run("image", "Mandelbrot", "--width", "0", "--height", "10", "-o", str(picture))
    check(result.returncode != 0, "a zero width was accepted")
    result = run("image", "Mandelbrot", "--set", "zoom=2", "--width", "8", "--height", "8", "-o", str(picture))
    check("Vector_Complex_Map: Parameter not found: zoom" in result.stderr, f"unknown name: {result.stderr!r}")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
