"""One-dimensional generators: the element series the program must reproduce from the parameters."""

import rng
from x80 import X, ZERO, ONE, exp, ln, sqrt


def noise(size):
    rng.reseed(0)
    return [rng.gaussian() for _ in range(size)]


def brown(size):
    rng.reseed(0)
    total = ZERO
    out = []
    for _ in range(size):
        total = total + rng.gaussian()
        out.append(total)
    return out


def logistic(size, start="3.72", a="0.3"):
    rate, x = X.of(start), X.of(a)
    out = []
    for _ in range(size):
        x = (rate * x) * (ONE - x)
        out.append(x)
    return out


def fibonacci(size):
    p, q = 1, 0
    out = []
    for i in range(1, size + 1):
        out.append(X.of(p))
        n = p + q  # the 32-bit checked addition runs while element i is read, also for the last one
        if n > 2**31 - 1:
            raise OverflowError("integer overflow at element %d" % i)
        q, p = p, n
    return out


def _power(base, exponent):
    if exponent.is_zero():
        return ONE
    if base.is_zero():
        return ZERO
    if exponent == X.of(exponent.trunc()):
        n = exponent.trunc()
        r = ONE
        for _ in range(abs(n)):
            r = r * base
        return r if n >= 0 else ONE / r
    return exp(exponent * ln(base))


def _f32(v):
    return v.round_to(24)


def fbm_run(series, size, r, sigma, h):
    """One run of the level algorithm over the series."""
    rng.reseed(0)
    y = [ZERO] * (size + 1)
    series[0] = ZERO
    series[1] = _f32(sigma * rng.gaussian())
    m = 2
    spacing = ONE
    while size > m:
        n = (X.of(m) / r).trunc()
        if n == m:
            n = m + 1
        if n > size:
            n = size
        t = ONE / X.of(n - 1)
        y[0] = series[0]
        y[n - 1] = series[m - 1]
        for i in range(1, n - 1):
            q = X.of(i) * t / spacing
            k = q.trunc()
            w = (q - X.of(k)).round_to(53)
            y[i] = _f32((ONE - w) * series[k] + w * series[k + 1])
        delta = sqrt(X.of("0.5")) * _power(t, h) * sigma * sqrt(ONE - _power(t / spacing, 2 - 2 * h))
        for i in range(n):
            series[i] = _f32(y[i] + delta * rng.gaussian())
        m = n
        spacing = ONE / X.of(m)
    return series


def fbm(size, r="0.2", h="0.8"):
    """Every run starts from a fresh series of zeros, so only the parameters count."""
    series = [ZERO] * (size + 1)
    fbm_run(series, size, X.of(r), ONE, X.of(h))
    return series[1:]


def range_scan(values):
    """Bounds as the range scan keeps them: element 1 as it is, later candidates held in the 6-byte
    real, which the program keeps as a double."""
    lo = hi = values[0]
    for v in values[1:]:
        w = v.round_to(53)
        if w < lo:
            lo = w
        if w > hi:
            hi = w
    return lo, hi
