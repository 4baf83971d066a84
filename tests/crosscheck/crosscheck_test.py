#!/usr/bin/env python3
"""Element-by-element comparison of `velutone-cli vector` with an independent computation of every kind.

Usage: crosscheck_test.py VELUTONE_CLI [CASE-SUBSTRING]

Each case runs the command once and compares every printed element (and the printed ranges where the
whole series is compared) with the reference modules beside this script. Tolerances follow what can
legitimately differ: the arithmetic of + - * / sqrt is emulated bit for bit, the C library's
transcendental functions may be one unit in the last place off, and chaotic series are compared only
as far as such a unit cannot have grown into the digits that are checked.
"""

import os
import subprocess
import sys
import tempfile
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import complex_maps  # noqa: E402
import dynamic  # noqa: E402
import lindenmayer  # noqa: E402
import one_d  # noqa: E402
import rng  # noqa: E402
import user  # noqa: E402
import x80  # noqa: E402

CLI = sys.argv[1] if len(sys.argv) > 1 else "velutone-cli"
ONLY = sys.argv[2] if len(sys.argv) > 2 else ""


class Mismatch(Exception):
    pass


def run_cli(args):
    proc = subprocess.run([CLI, "vector"] + args, capture_output=True, text=True, timeout=600)
    return proc.returncode, proc.stdout, proc.stderr


def parse_output(text):
    rows, lows, highs, header = [], None, None, None
    for line in text.splitlines():
        fields = line.split("\t")
        if line.startswith("# min"):
            lows = [x80.parse(f) for f in fields[1:]]
        elif line.startswith("# max"):
            highs = [x80.parse(f) for f in fields[1:]]
        elif line.startswith("#"):
            header = line
        elif line:
            rows.append((int(fields[0]), [x80.parse(f) for f in fields[1:]]))
    return header, rows, lows, highs


def text(v):
    return format(v.dec(), ".21g")


def within(ref, got, rel, floor):
    """|ref - got| <= rel * max(|ref|, floor)."""
    fr, fg = ref.fraction(), got.fraction()
    from fractions import Fraction
    return abs(fr - fg) <= Fraction(rel) * max(abs(fr), Fraction(floor))


def compare_series(label, ref_rows, got_rows, tight, rel, floor=1e-300, loose=None):
    """The first `tight` elements within rel; the rest (if `loose`) within the looser bound."""
    if len(got_rows) != len(ref_rows):
        raise Mismatch("%s: %d elements printed, %d expected" % (label, len(got_rows), len(ref_rows)))
    for n, (ref, (index, got)) in enumerate(zip(ref_rows, got_rows), start=1):
        if index != n:
            raise Mismatch("%s: line %d has index %d" % (label, n, index))
        if len(ref) != len(got):
            raise Mismatch("%s: element %d has %d values, %d expected" % (label, n, len(got), len(ref)))
        bound = rel if n <= tight else loose
        if bound is None:
            continue
        for d, (r, g) in enumerate(zip(ref, got)):
            if not within(r, g, bound, floor):
                raise Mismatch("%s: element %d value %d: program %s, reference %s" %
                               (label, n, d + 1, text(g), text(r)))


def compare_values(label, refs, gots, rel, floor=1e-300):
    for d, (r, g) in enumerate(zip(refs, gots)):
        if not within(r, g, rel, floor):
            raise Mismatch("%s %d: program %s, reference %s" % (label, d + 1, text(g), text(r)))
    if len(refs) != len(gots):
        raise Mismatch("%s: %d values, %d expected" % (label, len(gots), len(refs)))


CASES = []


def case(name):
    def register(fn):
        CASES.append((name, fn))
        return fn
    return register


def expect_failure(args, fragment):
    status, out, err = run_cli(args)
    if status != 1 or fragment not in err:
        raise Mismatch("expected exit 1 with \"%s\"; got %d, stderr %r" % (fragment, status, err[-300:]))


def output_of(args):
    status, out, err = run_cli(args)
    if status != 0:
        raise Mismatch("exit %d: %s" % (status, err.strip()[-400:]))
    return parse_output(out)


# ---------------------------------------------------------------- one-dimensional kinds

def one_d_case(name, args, values, tight=None, rel=1e-18, floor=1e-300, loose=None, ranges=True):
    @case(name)
    def run():
        _, rows, lows, highs = output_of(args)
        ref = values()
        compare_series(name, [[v] for v in ref], rows, tight or len(ref), rel, floor, loose)
        if ranges:
            ref_lo, ref_hi = one_d.range_scan(ref)
            compare_values("min", [ref_lo], lows, rel, floor)
            compare_values("max", [ref_hi], highs, rel, floor)


one_d_case("White Noise 1000", ["White Noise"], lambda: one_d.noise(1000))
one_d_case("Uniform Noise palette size", ["Uniform Noise"], lambda: one_d.noise(100))
one_d_case("Uniform Noise equals White Noise at 1000", ["Uniform Noise", "--size", "1000"],
           lambda: one_d.noise(1000))
one_d_case("White Noise Seed does not reach the generator", ["White Noise", "--set", "Seed=77", "--size", "300"],
           lambda: one_d.noise(300))
# a running sum: absolute error grows with the number of terms, not with the sum
one_d_case("Brown Noise 1000", ["Brown Noise"], lambda: one_d.brown(1000), rel=1e-16, floor=1)
one_d_case("Logistic defaults (chaotic)", ["Logistic", "--count", "1000"], lambda: one_d.logistic(1000),
           tight=35, rel=1e-12, loose=None, ranges=False)
one_d_case("Logistic to a fixed point", ["Logistic", "--set", "Start=2.9", "--set", "a=0.15"],
           lambda: one_d.logistic(1000, "2.9", "0.15"))
one_d_case("Logistic period two", ["Logistic", "--set", "Start=3.3", "--set", "a=0.6", "--size", "400"],
           lambda: one_d.logistic(400, "3.3", "0.6"))
one_d_case("Fibonacci 1D palette", ["Fibonacci 1D"], lambda: one_d.fibonacci(32), rel=0)
one_d_case("Fibonacci 1D 45", ["Fibonacci 1D", "--size", "45"], lambda: one_d.fibonacci(45), rel=0)


@case("Fibonacci 1D 46 overflows")
def _():
    expect_failure(["Fibonacci 1D", "--size", "46"], "Error when trying to create vector")


# fBm stores 32-bit floats, rounded from the same 80-bit arithmetic: the stored series agrees exactly.
one_d_case("fBM 1000 defaults", ["fBM"], lambda: one_d.fbm(1000), rel=0)
one_d_case("fBM 2", ["fBM", "--size", "2"], lambda: one_d.fbm(2), rel=0)
one_d_case("fBM 777 r=0.5 H=0.3", ["fBM", "--size", "777", "--set", "r=0.5", "--set", "H=0.3"],
           lambda: one_d.fbm(777, r="0.5", h="0.3"), rel=0)
one_d_case("fBM 64 r=1 H=0.5", ["fBM", "--size", "64", "--set", "r=1", "--set", "H=0.5"],
           lambda: one_d.fbm(64, r="1", h="0.5"), rel=0)
one_d_case("fBM 500 r=0.33 H=1", ["fBM", "--size", "500", "--set", "r=0.33", "--set", "H=1"],
           lambda: one_d.fbm(500, r="0.33", h="1"), rel=0)


@case("fBM H above 1 fails")
def _():
    expect_failure(["fBM", "--size", "50", "--set", "H=1.5"], "Error when trying to create vector")


# ---------------------------------------------------------------- iterated maps

# How many elements stay comparable: maps that are arithmetic only or contracting are compared over the
# whole series; the chaotic ones with transcendental steps only until a last-bit difference can grow.
DYNAMIC_TIGHT = {
    "Chip": 30, "Gingerbreadman": 1000, "Henon": 40, "Hopalong": 150, "Julia IIM": 1000,
    "Kamtorus": 1000, "Lorenz": 1000, "Martin": 60, "Polar": 40, "Popcorn": 30,
}


def dynamic_case(name, kind, size, sets=None, rel=1e-15, floor=1, tight=None):
    @case(name)
    def run():
        args = [kind, "--size", str(size)]
        for k, v in (sets or {}).items():
            args += ["--set", "%s=%s" % (k, v)]
        rng.reseed(0)  # a new program run
        try:
            values, ref_lows, ref_highs = dynamic.cli_run(kind, size, size, sets)
        except x80.FloatFault:
            expect_failure(args, "Error when trying to create vector")
            return
        _, rows, lows, highs = output_of(args)
        limit = tight if tight is not None else DYNAMIC_TIGHT[kind]
        compare_series(name, values, rows, limit, rel, floor)
        if limit >= size:
            compare_values("min", ref_lows, lows, rel, floor)
            compare_values("max", ref_highs, highs, rel, floor)


for _kind in dynamic.DEFAULTS:
    dynamic_case("%s defaults" % _kind, _kind, 1000)
dynamic_case("Henon a=1.2 b=0.2 (periodic)", "Henon", 600, {"a": "1.2", "b": "0.2"}, tight=600)
dynamic_case("Chip from (0.5, -0.25)", "Chip", 200, {"X0": "0.5", "Y0": "-0.25"})
dynamic_case("Hopalong a=-2 b=0.5 c=0", "Hopalong", 300, {"a": "-2", "b": "0.5", "c": "0"})
dynamic_case("Julia IIM c=(-0.75, 0.1)", "Julia IIM", 400, {"a": "-0.75", "b": "0.1"})
dynamic_case("Kamtorus a=0.7 b=0.05", "Kamtorus", 800, {"a": "0.7", "b": "0.05"})
dynamic_case("Lorenz a=10 b=28", "Lorenz", 500, {"a": "10", "b": "28", "c": "2.6666666"}, tight=300)
dynamic_case("Martin a=0.5", "Martin", 300, {"a": "0.5"})
dynamic_case("Polar small orbit", "Polar", 300, {"a": "0.05", "b": "0.1", "c": "0.2"}, tight=300)
dynamic_case("Popcorn a=0.01", "Popcorn", 300, {"a": "0.01"}, tight=300)
dynamic_case("Henon b=0: a constant Y is widened", "Henon", 100, {"b": "0"}, tight=100)
dynamic_case("Henon b=0.000001: a narrow Y is widened", "Henon", 100, {"b": "0.000001"}, tight=100)
dynamic_case("Henon b=0.00001: a Y just wide enough stays", "Henon", 100, {"b": "0.00001"}, tight=100)
dynamic_case("Gingerbreadman at its fixed point: both widened", "Gingerbreadman", 20, {"X0": "1", "Y0": "1"})
dynamic_case("Gingerbreadman from (0.5, 3.7)", "Gingerbreadman", 500, {"X0": "0.5", "Y0": "3.7"}, tight=500)


dynamic_case("Henon escaping to overflow", "Henon", 200, {"X0": "-0.32308", "Y0": "-0.46499", "a": "-0.42059",
                                                       "b": "1.96021"})
dynamic_case("Polar escaping to overflow", "Polar", 200, {"X0": "-1.74734", "Y0": "-1.85739", "a": "1.51826",
                                                       "b": "0.39847", "c": "1.11243"})


@case("Kamtorus size x b below 1 fails")
def _():
    expect_failure(["Kamtorus", "--size", "4", "--set", "b=0.2"], "Error when trying to create vector")


# ---------------------------------------------------------------- user formulas

USER_CASES = [
    # (name, formulas X/Y/Z, size, sets, tight, rel)
    ("counter", ("", "Y+1", ""), 10, {}, None, 0),
    ("Y sees the previous X", ("T", "X", ""), 50, {}, None, 0),
    ("blanks are dropped", ("", "Y + 1 * 2 - T / 4", ""), 40, {}, None, 0),
    ("trigonometry", ("T", "SIN(X)+COS(X)*TAN(X/7)-ARCTAN(X/3)", ""), 200, {}, None, 4e-18),
    ("hyperbolic, exp, ln, sqrt", ("", "SINH(T/10)-COSH(T/20)+EXP(-T/50)+LN(T)+SQRT(T)", ""), 300, {}, None,
     4e-18),
    ("step functions", ("T-5", "ABS(Y-3)+HEAV(X)+SIGN(2-T)+ZERO(T MOD 3)*10", ""), 60, {}, None, 0),
    ("DIV and MOD signs", ("T-20", "X DIV 3+X MOD 4-(-T)MOD 3-(-7.9)DIV 2+7MOD(-3)+(0-X)DIV(0-2.5)", ""), 60, {},
     None, 0),
    ("PH", ("", "PH(T/3)+PH(-T/7)", ""), 100, {}, None, 1e-17),
    ("MAX and MIN", ("T/2", "MAX(Y,X)-MIN(X,3)+MAX(-1,MIN(2,T))", ""), 80, {}, None, 0),
    ("precedence", ("", "-2^2+2^3^2/64-T*-1+2*3^2-(1-2)^3+8/2/2-9-3-1", ""), 30, {}, None, 0),
    ("case and constants", ("a*t", "y*B+sin(c)+D-e+Max(a,b)", ""), 120,
     {"a": "0.25", "b": "0.5", "c": "1.5", "d": "-2", "e": "0.125"}, None, 1e-15),
    ("initial point and three formulas", ("X*0.5+1", "Y*0.9+X", "Z+X*Y/100"), 400,
     {"X0": "3", "Y0": "-2", "Z0": "0.5"}, None, 1e-15),
    ("variables are 64-bit", ("", "Y/3+0.1", ""), 50, {"Y0": "1"}, None, 0),
    ("chaotic logistic", ("", "3.9*Y*(1-Y)", ""), 300, {"Y0": "0.2"}, 30, 1e-12),
    ("random draws", ("", "RND(100)+Y*0", "RND(T)"), 200, {}, None, 0),
    ("X is the index without its formula", ("", "X*2+Y", ""), 60, {"X0": "7"}, None, 0),
    ("Y and Z without X", ("", "Y+Z", "Z+1"), 40, {"Z0": "-3"}, None, 0),
    ("powers", ("T", "X^0.5+X^2+2^(X/10)+(X/3+1)^-1", ""), 100, {}, None, 1e-15),
]


def user_case(name, formulas, size, sets, tight, rel):
    @case("User defined: " + name)
    def run():
        args = ["User defined", "--size", str(size)]
        for axis, f in zip("XYZ", formulas):
            if f:
                args += ["--formula", "%s=%s" % (axis, f)]
        for k, v in sets.items():
            args += ["--set", "%s=%s" % (k, v)]
        _, rows, lows, highs = output_of(args)
        rng.reseed(0)
        vec = user.UserVector(formulas, size, [sets.get(k, "0") for k in ("X0", "Y0", "Z0")],
                              [sets.get(k, "0") for k in "abcde"])
        values, ref_lows, ref_highs = vec.cli_run(size)
        compare_series(name, values, rows, tight or size, rel, 1e-3)
        if tight is None:
            compare_values("min", ref_lows, lows, rel, 1e-3)
            compare_values("max", ref_highs, highs, rel, 1e-3)


for _c in USER_CASES:
    user_case(*_c)


@case("User defined: errors of evaluation")
def _():
    expect_failure(["User defined", "--size", "5", "--formula", "Y=1/(T-3)*0+LN(Y)"], "")
    expect_failure(["User defined", "--size", "5", "--formula", "Y=T DIV (T-2)"], "")


# ---------------------------------------------------------------- complex maps

METHODS = {0: "level set", 1: "potential", 2: "distance"}
# kinds whose iteration itself calls ln, exp, sin or cos, so that a last-bit difference of the C
# library can change an integer result near the boundary of the set
TRANSCENDENTAL = {"Newton", "Sterling", "Cardioid"}


# A vector whose values are all equal is removed with its message, in the window and the CLI alike.
CONSTANT_REMOVED = "has the same minimum and maximum"


def complex_case(kind, method, grid=(12, 10), sets=None, label="", constant=False):
    sets = dict(sets or {})
    sets.setdefault("x (size)", str(grid[0]))
    sets.setdefault("y (size)", str(grid[1]))
    sets.setdefault("Method", str(method))
    method = complex_maps.Map(kind, sets).method
    name = "%s %s %sx%s%s" % (kind, METHODS[method], grid[0], grid[1], label)

    @case(name)
    def run():
        args = [kind]
        for k, v in sets.items():
            args += ["--set", "%s=%s" % (k, v)]
        rng.reseed(0)
        m = complex_maps.Map(kind, sets)
        try:
            m.scan()
            ref_lo, ref_hi = m.scan()
        except (x80.FloatFault, OverflowError, ZeroDivisionError):
            expect_failure(args, "Error when trying to create vector")
            return
        if constant:
            if ref_lo != ref_hi:
                raise Mismatch("the reference is not constant: %s .. %s" % (text(ref_lo), text(ref_hi)))
            expect_failure(args, CONSTANT_REMOVED)
            return
        status, out, err = run_cli(args)
        if status != 0:
            raise Mismatch("exit %d: %s" % (status, err.strip()[-300:]))
        _, rows, lows, highs = parse_output(out)
        if len(rows) != m.size:
            raise Mismatch("%d elements, %d expected" % (len(rows), m.size))
        random_init = m.init == 2 and kind not in ("Mandelbrot", "Julia", "Sterling")
        bad = []
        for k, (index, got) in enumerate(rows, start=1):
            i, j = k % m.w, k // m.w
            try:
                ref = m.xy(i, j)
            except (x80.FloatFault, OverflowError) as fault:
                bad.append("element %d (%d, %d): reference fails (%s), program %s"
                           % (k, i, j, fault, text(got[0])))
                continue
            if agrees(m, i, j, ref, got[0], method, random_init):
                continue
            bad.append("element %d (%d, %d): program %s, reference %s" % (k, i, j, text(got[0]), text(ref)))
        if bad:
            raise Mismatch("%d of %d elements differ; first: %s" % (len(bad), len(rows), "; ".join(bad[:3])))
        rel = 0 if method != 2 else 1e-12
        if not random_init:
            for label, ref_bound, got_bound in (("min", ref_lo, lows), ("max", ref_hi, highs)):
                if len(got_bound) != 1 or not agrees(m, None, None, ref_bound, got_bound[0], method, False):
                    raise Mismatch("%s: program %s, reference %s" % (label, got_bound, text(ref_bound)))


RESCUED = {"half": 0, "last bit": 0}


def agrees(m, i, j, ref, got, method, random_init):
    rel = 1e-12 if method == 2 else 0
    if within(ref, got, rel, 1e-300):
        return True
    if i is None or random_init:
        return False
    if method == 1:
        # the potential is rounded to a whole number: a value within a hair of a half may go either way
        m._xy(i, j)
        frac = abs(complex_maps.Map.last_unrounded.fraction() % 1 - type(got.fraction())(1, 2))
        if frac < 1e-9 and abs(ref.fraction() - got.fraction()) == 1:
            RESCUED["half"] += 1
            return True
    if m.kind in TRANSCENDENTAL or method != 0:
        for nudge in (1, -1):
            x80.Nudge.ulps = nudge
            try:
                other = m._xy(i, j)
            except (x80.FloatFault, OverflowError):
                other = None
            finally:
                x80.Nudge.ulps = 0
            if other is not None and within(other, got, rel if rel else 0, 1e-300):
                RESCUED["last bit"] += 1
                return True
    return False


for _kind in complex_maps.DEFAULTS:
    for _method in (0, 1, 2):
        complex_case(_kind, _method)
for _kind in ("Barnsley 1", "Barnsley 2", "Cardioid", "Fibonacci", "Lambda", "Newton", "Spider"):
    _init = complex_maps.DEFAULTS[_kind][6]
    for _other in (0, 1, 2):
        if _other == _init:
            continue
        for _method in (0, 1, 2):
            complex_case(_kind, _method, (8, 7), {"Initialization": str(_other), "Iterations": "60"},
                         " initialization %d" % _other)
for _kind in complex_maps.DEFAULTS:
    complex_case(_kind, 0, (32, 24), {"Iterations": "120"}, " 120 iterations")
# the whole grid a new map of the palette has, with every method where the kinds' own code differs most
for _kind in complex_maps.DEFAULTS:
    for _method in (0, 1, 2) if _kind in ("Mandelbrot", "Julia", "Newton", "Barnsley 2") else (0,):
        complex_case(_kind, _method, (50, 50), None, " as the palette makes it")
complex_case("Mandelbrot", 0, (21, 17), {"Iterations": "100", "x (min)": "-0.8", "x (max)": "-0.7",
                                         "y (min)": "0.05", "y (max)": "0.15"}, " zoomed")
complex_case("Mandelbrot", 1, (16, 12), {"Iterations": "200"}, " 200 iterations")
complex_case("Julia", 1, (12, 12), {"a": "-0.8", "b": "0.156", "Iterations": "120"}, " c=(-0.8, 0.156)")
complex_case("Julia", 2, (12, 12), {"a": "0.285", "b": "0.01", "Iterations": "120"}, " c=(0.285, 0.01)")
complex_case("Sterling", 0, (10, 8), {"Iterations": "40", "x (min)": "0.1", "x (max)": "3"}, " right half")
complex_case("Sterling", 0, (6, 5), {"Iterations": "300", "x (min)": "0.1", "x (max)": "3"}, " 300 iterations")
complex_case("Lambda", 1, (7.5, 6.5), {"Initialization": "7"}, " sizes halved to even, initialization 7")
complex_case("Spider", 2, (9, 9), {"Iterations": "0"}, " no iterations", constant=True)
complex_case("Fibonacci", 0, (9, 9), {"Iterations": "0"}, " no iterations", constant=True)
complex_case("Newton", 3, (8, 8), {"Method": "5"}, " method 5 is the level set")


@case("Mandelbrot iterations above 255 fail")
def _():
    expect_failure(["Mandelbrot", "--set", "x (size)=4", "--set", "y (size)=4", "--set", "Iterations=300"],
                   "Error when trying to create vector")


# ---------------------------------------------------------------- one generator state for everything

SHARED_PROJECT = (
    "Tempo = 200\r\n[End Global]\r\n\r\n"
    "White Noise: A = 50\r\nSeed = 7\r\n[End]\r\n\r\n"
    "Brown Noise: B = 16\r\n[End]\r\n\r\n"
    "Julia IIM: J = 30\r\na = -0.4\r\nb = 0.6\r\n[End]\r\n\r\n"
    "Lambda: M = 20\r\nInitialization = 2\r\nx (size) = 5\r\ny (size) = 4\r\nIterations = 40\r\n[End]\r\n\r\n"
    "White Noise: C = 40\r\n[End]\r\n\r\n"
    "[No more vectors]\r\n\r\n[End of Global]\r\n\r\n[End of MIDI]\r\n")


def shared_project_reference():
    """Loading adds the vectors in file order, each scanned once; the printed vector is read after all
    of them. Noise restarts its stream at element 1; Julia IIM and the random constants never do."""
    rng.reseed(0)
    a = one_d.noise(50)
    b = one_d.brown(16)
    j_sets = {"a": "-0.4", "b": "0.6"}
    dynamic.cli_run("Julia IIM", 30, 0, j_sets)  # the scans of X and Y
    lam = complex_maps.Map("Lambda", {"Initialization": "2", "x (size)": "5", "y (size)": "4",
                                      "Iterations": "40"})
    lam.scan()
    c = one_d.noise(40)
    return a, b, j_sets, lam, c, rng.Shared.state


@case("one generator: noise, Julia IIM and random constants read after each other")
def _():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "shared.vlt")
        with open(path, "w", newline="") as f:
            f.write(SHARED_PROJECT)
        printed = {name: output_of(["--from", path, name]) for name in "ABJMC"}
    a, b, j_sets, lam, c, after = shared_project_reference()
    for name, ref in (("A", a), ("B", b), ("C", c)):
        _, rows, lows, highs = printed[name]
        compare_series(name, [[v] for v in ref], rows, len(ref), 1e-16, 1)
        lo, hi = one_d.range_scan(ref)
        compare_values(name + " min", [lo], lows, 1e-16, 1)
        compare_values(name + " max", [hi], highs, 1e-16, 1)
    # Each printed vector is a run of its own: after the whole project was loaded, the named vector is
    # added once more (its scans draw again; a complex map is also applied as the editor's OK does,
    # one scan more), and then read.
    rng.reseed(after)
    j, j_lows, j_highs = dynamic.cli_run("Julia IIM", 30, 30, j_sets)
    _, rows, lows, highs = printed["J"]
    compare_series("J", j, rows, 30, 1e-15, 1)
    compare_values("J min", j_lows, lows, 1e-15, 1)
    compare_values("J max", j_highs, highs, 1e-15, 1)
    rng.reseed(after)
    lam.scan()
    lam_lo, lam_hi = lam.scan()
    m = [lam.element(k) for k in range(1, 21)]
    _, rows, lows, highs = printed["M"]
    compare_series("M", [[v] for v in m], rows, 20, 0)
    compare_values("M min", [lam_lo], lows, 0)
    compare_values("M max", [lam_hi], highs, 0)


# ---------------------------------------------------------------- Lindenmayer drawings

PALETTE_RULES = ["F", "F = F [ + F ] F [ - F ] F "]


def lindenmayer_case(name, rules, depth, angle, via_file, constant=False):
    @case("Lindenmayer: " + name)
    def run():
        if constant:
            values = lindenmayer.elements(lindenmayer.draw(rules, depth, angle))
            ref_lows, ref_highs = lindenmayer.ranges(values)
            if ref_lows[0] != ref_highs[0]:
                raise Mismatch("the reference is not constant")
        if via_file:
            with tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "drawing.l")
                with open(path, "w", newline="") as f:
                    f.write("Lindenmayer: Lindenmayer = 0\r\nColor = 32768\r\n...\r\n")
                    f.write("Depth = %d\r\nAngle = %s\r\nName  = Lindenmayer\r\nAxiom = %s\r\n\r\n"
                            % (depth, angle, rules[0]))
                    f.write("[Start Rules]\r\n" + "".join(r + "\r\n" for r in rules[1:]) + "[End]\r\n\r\n")
                if constant:
                    expect_failure(["--from", path], CONSTANT_REMOVED)
                    return
                _, rows, lows, highs = output_of(["--from", path])
        else:
            args = ["Lindenmayer"]
            if depth != 4:
                args += ["--set", "Depth=%d" % depth]
            if angle != "25.7":
                args += ["--set", "Angle=%s" % angle]
            _, rows, lows, highs = output_of(args)
        values = lindenmayer.elements(lindenmayer.draw(rules, depth, angle))
        compare_series(name, values, rows, len(values), 1e-15, 1)
        ref_lows, ref_highs = lindenmayer.ranges(values)
        compare_values("min", ref_lows, lows, 1e-15, 1)
        compare_values("max", ref_highs, highs, 1e-15, 1)


lindenmayer_case("palette drawing", PALETTE_RULES, 4, "25.7", False)
lindenmayer_case("palette rules depth 2 angle 60", PALETTE_RULES, 2, "60", False)
lindenmayer_case("palette rules depth 5", PALETTE_RULES, 5, "25.7", False)
lindenmayer_case("Koch curve from a file", ["F", "F = F - F + + F - F"], 4, "60", True)
lindenmayer_case("dragon with moves and two symbols", ["FX", "FX = FX - YF f", "YF = f FX + YF", "f = f"], 6,
                 "90", True)
lindenmayer_case("plant with nesting", ["X", "X = F [ - X ] [ + X ] F X", "F = F F"], 4, "22.5", True)
lindenmayer_case("a drawing without lines", ["X", "X = + f"], 1, "45", True, constant=True)
lindenmayer_case("multi-letter symbols", ["A1", "A1 = A1 + B2 + + B2", "B2 = - A1 - - A1 B2"], 4, "33.3", True)


# ---------------------------------------------------------------- driver

def main():
    passed = failed = 0
    for name, fn in CASES:
        if ONLY and ONLY not in name:
            continue
        try:
            fn()
            passed += 1
        except Mismatch as problem:
            failed += 1
            print("FAIL %s: %s" % (name, problem))
        except x80.ReferenceLimit as limit:
            failed += 1
            print("FAIL %s: the reference cannot follow the series (%s); choose other parameters" % (name, limit))
        except Exception:  # a fault of the reference or of the run, reported with the case
            failed += 1
            print("FAIL %s: %s" % (name, traceback.format_exc().strip().splitlines()[-1]))
    if any(RESCUED.values()):
        print("grid values that agree only within rounding: %d potentials at a half, %d values after a "
              "last-bit change of ln/exp/sin/cos" % (RESCUED["half"], RESCUED["last bit"]))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
