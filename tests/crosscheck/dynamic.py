"""Iterated maps of the plane and the Lorenz system, element by element from the starting point."""

import rng
from x80 import X, ZERO, ONE, PI, FloatFault, sqrt, ln, sin, cos, tan, atan

DEFAULTS = {
    "Chip": dict(X0="0", Y0="0", a="1.4", b="0.3", c="1.1"),
    "Gingerbreadman": dict(X0="-0.1", Y0="0"),
    "Henon": dict(X0="0", Y0="0", a="1.4", b="0.3"),
    "Hopalong": dict(X0="0", Y0="0", a="1.4", b="0.3", c="1.1"),
    "Julia IIM": dict(X0="1", Y0=PI / 2, a="0", b="1"),
    "Kamtorus": dict(X0="0", Y0="0", a="1.3", b="0.2"),
    "Lorenz": dict(X0="3.051522", Y0="1.592542", Z0="15.62388", a="5", b="15", c="1"),
    "Martin": dict(X0="0", Y0="0", a="3.14"),
    "Polar": dict(X0="0.2", Y0="0.2", a="0.1", b="0.25", c="0.5"),
    "Popcorn": dict(X0="1", Y0="3.14", a="0.1"),
}

THREE_D = {"Lorenz"}


def _sgn(v):
    return X.of(v.sign())


def _chip(x, y, p, st):
    a, b, c = p["a"], p["b"], p["c"]
    f = cos(sqrt(abs(ln(abs(b * x - c)))))
    g = atan(sqrt(abs(ln(abs(c * x - b)))))
    return y - _sgn(x) * f * g, a - x


def _gbm(x, y, p, st):
    return abs(x) + (ONE - y), x


def _henon(x, y, p, st):
    return (y + ONE) - p["a"] * x * x, p["b"] * x


def _hopalong(x, y, p, st):
    return y - _sgn(x) * sqrt(abs(p["b"] * x - p["c"])), p["a"] - x


def _martin(x, y, p, st):
    return y - sin(x), p["a"] - x


def _polar(x, y, p, st):
    d = p["b"] * x - p["c"]
    return y - _sgn(x) * (d * d), p["a"] - x


def _popcorn(x, y, p, st):
    a = p["a"]
    three = X.of(3)
    return x - a * sin(y + tan(three * y)), y - a * sin(x + tan(three * x))


def _julia_iim(x, y, p, st):
    wx, wy = x - p["a"], y - p["b"]
    if wx > 0:
        theta = atan(wy / wx)
    elif wx < 0:
        theta = atan(wy / wx) + PI
    else:
        theta = PI / 2
    theta = theta / 2
    rho = sqrt(wx * wx + wy * wy)
    if rng.uniform() < X.of("0.5"):
        rho = sqrt(rho)
    else:
        rho = -sqrt(rho)
    return rho * cos(theta), rho * sin(theta)


STEPS = {
    "Chip": _chip,
    "Gingerbreadman": _gbm,
    "Henon": _henon,
    "Hopalong": _hopalong,
    "Martin": _martin,
    "Polar": _polar,
    "Popcorn": _popcorn,
    "Julia IIM": _julia_iim,
}


def params(kind, overrides=None):
    p = {k: ZERO for k in ("X0", "Y0", "Z0", "a", "b", "c", "d", "e")}
    for k, v in DEFAULTS[kind].items():
        p[k] = X.of(v)
    for k, v in (overrides or {}).items():
        p[k] = X.of(v)
    return p


def series(kind, size, overrides=None):
    """Elements 1..size as (x, y) or (x, y, z); a fault ends the list with the exception."""
    p = params(kind, overrides)
    out = []
    if kind == "Lorenz":
        h = X.of("0.01")
        a, b, c = p["a"], p["b"], p["c"]
        nx, ny, nz = p["X0"], p["Y0"], p["Z0"]
        for _ in range(size):
            x, y, z = nx, ny, nz
            out.append((x, y, z))
            nx = (x - a * x * h) + a * y * h
            ny = ((b * x * h + y) - y * h) - z * x * h
            nz = (z - c * z * h) + x * y * h
        return out
    x, y = p["X0"], p["Y0"]
    if kind == "Kamtorus":
        a, b = p["a"], p["b"]
        k = (X.of(size) * b).trunc()
        third = ONE / X.of(3)
        for last in range(size):
            if k == 0:
                raise FloatFault("division by zero")
            if last % k == 0:
                x = y = X.of(last // k + 1) * b * third
            sq = x * x - y
            x, y = x * cos(a) + sq * sin(a), x * sin(a) - sq * cos(a)
            out.append((x, y))
        return out
    step = STEPS[kind]
    for _ in range(size):
        x, y = step(x, y, p, None)
        out.append((x, y))
    return out


def ranges(values, dims):
    """The range variant of the iterated maps: widened by 0.5 when a dimension is (nearly) constant."""
    lows, highs = [], []
    for d in range(dims):
        lo = hi = values[0][d]
        for v in values[1:]:
            if lo > v[d]:
                lo = v[d]
            if hi < v[d]:
                hi = v[d]
        if abs(lo - hi) < X.of("0.00001"):
            lo, hi = lo - X.of("0.5"), hi + X.of("0.5")
        lows.append(lo)
        highs.append(hi)
    return lows, highs


def cli_run(kind, size, count, overrides=None):
    """What the command prints: update scans X, Y (and Z), then the elements are read from 1 again.

    Only Julia IIM depends on the order, through the shared generator: every scan restarts the orbit
    and keeps drawing."""
    dims = 3 if kind in THREE_D else 2
    if kind == "Julia IIM":
        scans = []
        for _ in range(dims):
            scans.append(series(kind, size, overrides))
        lows = [ranges(scans[d], dims)[0][d] for d in range(dims)]
        highs = [ranges(scans[d], dims)[1][d] for d in range(dims)]
        return series(kind, count, overrides), lows, highs
    values = series(kind, size, overrides)
    lows, highs = ranges(values, dims)
    return values[:count], lows, highs
