"""Escape-time maps on a grid of the complex plane: level set, continuous potential, distance estimate."""

from fractions import Fraction

import rng
import x80
from x80 import X, ZERO, ONE, sqrt

TINY = X.frac(Fraction(1, 10**1000))
HALF = X.of("0.5")

DEFAULTS = {
    "Mandelbrot": ("-2.5", "1.5", "-1.5", "1.5", "0", "0", 0),
    "Julia": ("-2.5", "2.5", "-2.5", "2.5", "0", "1", 1),
    "Barnsley 1": ("-2", "2", "-1.5", "1.5", "0.6", "1.1", 1),
    "Barnsley 2": ("-2", "2", "-1.5", "1.5", "0.6", "1.1", 1),
    "Cardioid": ("-3", "3", "-6", "6", "0.85", "0.6", 0),
    "Fibonacci": ("-2", "2", "-1.5", "1.5", "0.85", "0.6", 0),
    "Lambda": ("-2", "2", "-1.5", "1.5", "0.85", "0.6", 1),
    "Newton": ("-5", "5", "-4.5", "4.5", "0.6", "1.1", 0),
    "Spider": ("-2.5", "1.5", "-1.5", "1.5", "0.6", "1.1", 0),
    "Sterling": ("-2.5", "1.5", "-1.5", "1.5", "2.7182818", "6.2831853", 1),
}


# complex arithmetic on pairs of X
def c_add(z, w):
    return (z[0] + w[0], z[1] + w[1])


def c_sub(z, w):
    return (z[0] - w[0], z[1] - w[1])


def c_mul(z, w):
    return (z[0] * w[0] - z[1] * w[1], z[0] * w[1] + z[1] * w[0])


def c_conj(z):
    return (z[0], -z[1])


def c_div_real(z, r):
    return (z[0] / r, z[1] / r)


def c_div(z, w):
    return c_div_real(c_mul(z, c_conj(w)), c_mul(w, c_conj(w))[0])


def c_abs(z):
    a, b = abs(z[0]), abs(z[1])
    if a.is_zero():
        return b
    if b.is_zero():
        return a
    if a <= b:
        q = a / b
        return b * sqrt(ONE + q * q)
    q = b / a
    return a * sqrt(ONE + q * q)


def c_exp(z):
    e = x80.exp(z[0])
    return (e * x80.cos(z[1]), e * x80.sin(z[1]))


def c_sin(z):
    return (x80.sin(z[0]) * x80.cosh(z[1]), x80.cos(z[0]) * x80.sinh(z[1]))


def c_cos(z):
    return (x80.cos(z[0]) * x80.cosh(z[1]), -(x80.sin(z[0]) * x80.sinh(z[1])))


def c_power(z, w):
    if w[0].is_zero() and w[1].is_zero():
        return (ONE, ZERO)
    if z[0].is_zero():
        return (ONE, ZERO)
    L = x80.ln(c_abs(z))
    theta = x80.atan2(z[1], z[0])
    m = x80.exp(L * w[0] - theta * w[1])
    phi = L * w[1] + theta * w[0]
    return (m * x80.cos(phi), m * x80.sin(phi))


def real_power(base, exponent):
    if base > 0:
        return x80.exp(exponent * x80.ln(base))
    return ONE


class Map:
    def __init__(self, kind, sets=None):
        xmin, xmax, ymin, ymax, a, b, init = DEFAULTS[kind]
        self.kind = kind
        self.p = {
            "x (min)": X.of(xmin), "x (max)": X.of(xmax), "x (size)": X.of(50),
            "y (min)": X.of(ymin), "y (max)": X.of(ymax), "y (size)": X.of(50),
            "Iterations": X.of(255), "Method": ZERO, "Initialization": X.of(init),
            "a": X.of(a), "b": X.of(b), "c": ZERO,
        }
        for k, v in (sets or {}).items():
            self.p[k] = X.of(v)
        self.w = self.p["x (size)"].round_even()
        self.h = self.p["y (size)"].round_even()
        self.x_step = (self.p["x (max)"] - self.p["x (min)"]) / X.of(self.w)
        self.y_step = (self.p["y (max)"] - self.p["y (min)"]) / X.of(self.h)
        m = self.p["Method"].round_even()
        self.method = m if m in (0, 1, 2) else 0
        i = self.p["Initialization"].round_even()
        self.init = i if i in (0, 1, 2) else 0
        self.a, self.b = self.p["a"], self.p["b"]
        self.cache = {}

    @property
    def size(self):
        return self.w * self.h

    def limit(self):
        n = self.p["Iterations"].round_even()
        if not 0 <= n <= 255:
            raise OverflowError("range error")
        return n

    def xy(self, i, j):
        key = (i, j, x80.Nudge.ulps)
        if self.init == 2 and self.kind not in ("Mandelbrot", "Julia", "Sterling"):
            return self._xy(i, j)
        if key not in self.cache:
            self.cache[key] = self._xy(i, j)
        return self.cache[key]

    def _xy(self, i, j):
        x = X.of(i) * self.x_step + self.p["x (min)"]
        y = X.of(j) * self.y_step + self.p["y (min)"]
        if self.method == 0:
            return self.level_set(x, y)
        if self.method == 1:
            return self.potential(x, y)
        return self.distance(x, y)

    def element(self, k):
        return self.xy(k % self.w, k // self.w)

    def scan(self):
        v = self.xy(0, 0)
        lo = hi = v
        for i in range(self.w):
            for j in range(self.h):
                v = self.xy(i, j)
                if v < lo:
                    lo = v
                elif v > hi:
                    hi = v
        return lo, hi

    # ----- the constant c
    def constant(self, x, y):
        if self.kind == "Cardioid":
            if self.init == 0:
                return (x * x80.cos(y), x * x80.sin(y))
            if self.init == 1:
                return (x * x80.cos(self.b), x * x80.sin(self.b))
            return self.random_constant(self.a * x80.cos(self.b), self.a * x80.sin(self.b))
        if self.init == 0:
            return (x, y)
        if self.init == 1:
            return (self.a, self.b)
        return self.random_constant(self.a, self.b)

    @staticmethod
    def random_constant(p, q):
        lo = p if p < q else q
        d = abs(p - q)
        u1 = rng.uniform()
        u2 = rng.uniform()
        return (lo + d * u1, lo + d * u2)

    # ----- orbits: yield the state after every step; each kind a generator of (z, extra)
    def orbit_state(self, x, y):
        k = self.kind
        if k == "Mandelbrot" or (k == "Sterling"):
            return {"z": (ZERO, ZERO), "c": (x, y)}
        if k == "Julia":
            return {"z": (x, y), "c": (self.a, self.b)}
        c = self.constant(x, y)
        if k == "Cardioid":
            return {"z": (ZERO, ZERO), "c": c}
        if k == "Fibonacci":
            return {"z": (x, y), "w": (x, y), "c": c}
        if k == "Newton":
            return {"z": (x, y), "d": (x, y), "c": c}
        return {"z": (x, y), "c": c}

    def step(self, s):
        k = self.kind
        z, c = s["z"], s["c"]
        if k in ("Mandelbrot", "Sterling"):
            zx, zy = z
            x2, y2 = zx * zx, zy * zy
            t = x2 - y2 + c[0]
            zy = 2 * zx * zy + c[1]
            s["z"] = (t, zy)
        elif k == "Julia":
            zx, zy = z
            nx = (zx + zy) * (zx - zy) + c[0]
            p = zx * zy
            s["z"] = (nx, p + p + c[1])
        elif k == "Barnsley 1":
            s["z"] = c_mul((z[0] - ONE, z[1]), c) if z[0] >= 0 else c_mul((z[0] + ONE, z[1]), c)
        elif k == "Barnsley 2":
            if z[0] * c[1] + c[0] * z[1] >= 0:
                s["z"] = c_mul((z[0] - ONE, z[1]), c)
            else:
                s["z"] = c_mul((z[0] + ONE, z[1]), c)
        elif k == "Cardioid":
            s["z"] = c_add(c_mul(z, z), c)
        elif k == "Fibonacci":
            t = z
            s["z"] = c_add(c_mul(z, s["w"]), c)
            s["w"] = t
        elif k == "Lambda":
            s["z"] = c_mul(c_mul(c, z), (ONE - z[0], -z[1]))
        elif k == "Newton":
            e = c_exp(z)
            s["d"] = c_sub(c_add(c_sin(z), e), z)
            s["z"] = c_add(c_mul(c, c_div(s["d"], c_cos(z))), e)
        elif k == "Spider":
            s["z"] = c_add(c_mul(z, z), c)
            s["c"] = c_add(c_div_real(c, X.of(2)), s["z"])

    @staticmethod
    def sq(z):
        return z[0] * z[0] + z[1] * z[1]

    def run(self, x, y, holds, limit, record=False):
        s = self.orbit_state(x, y)
        n = 0
        orbit = [(ZERO, ZERO)]
        while n < limit and holds(s):
            self.step(s)
            n += 1
            if record:
                orbit.append(s["z"])
        return n, s, orbit

    # ----- the three methods
    def level_set(self, x, y):
        k = self.kind
        if k == "Sterling":
            return self.sterling_level(x, y)
        N = self.limit()
        if k in ("Mandelbrot", "Julia"):
            test = (lambda s: self.sq(s["z"]) < X.of(100000)) if k == "Mandelbrot" else self._julia_test
        elif k in ("Barnsley 1", "Barnsley 2"):
            test = lambda s: c_abs(s["z"]) < X.of("1.9")
        elif k == "Newton":
            test = lambda s: c_abs(s["d"]) < X.of(4)
        else:
            test = lambda s: c_abs(s["z"]) < X.of(4)
        n, _, _ = self.run(x, y, test, N)
        return X.of(n)

    def _julia_test(self, s):
        # the squared radius is 0 before the first step
        if "r2" not in s:
            s["r2"] = True
            return True
        return self.sq(s["z"]) < X.of(100000)

    def sterling_level(self, x, y):
        N = self.p["Iterations"].round_even()
        if not -32768 <= N <= 32767:
            raise OverflowError("range error")
        z = (x, y)
        n = 0
        while n < N and c_abs(z) < X.of(4):
            u = c_power(c_div_real(z, self.a), z)
            v = c_mul((self.b, ZERO), z)
            z = c_div(u, c_mul(v, v))
            n += 1
        return X.of(n)

    def _form(self, L, n, s):
        value = (X.of(L) * HALF * x80.ln(s)) / real_power(X.of(2), X.of(n))
        return value

    def potential(self, x, y):
        k = "Mandelbrot" if self.kind == "Sterling" else self.kind
        N = self.limit()
        if k == "Mandelbrot":
            n, s, _ = self.run(x, y, lambda s: self.sq(s["z"]) < X.of(100000), N)
            return self._rounded(N, n, self.sq(s["z"])) if n < N else ZERO
        if k == "Julia":
            n, s, _ = self.run(x, y, self._julia_test, N)
            return self._rounded(N, n, self.sq(s["z"])) if n < N else ZERO
        if k == "Barnsley 1":
            n, s, _ = self.run(x, y, lambda s: c_abs(s["z"]) < X.of("1.9"), N)
            m = abs(s["z"][0] + s["z"][1])
            if m <= 0:
                m = TINY
            return self._rounded(N, n, m) if 0 < n < N else ZERO
        if k == "Barnsley 2":
            n, s, _ = self.run(x, y, lambda s: c_abs(s["z"]) < X.of("1.9"), 31)
            m = s["z"][0] + s["z"][1]
            if m < 0:
                m = TINY
            return self._rounded(31, n, m) if 0 < n < 31 else ZERO
        if k == "Newton":
            n, s, _ = self.run(x, y, lambda s: c_abs(s["d"]) < X.of(16), N)
        else:
            n, s, _ = self.run(x, y, lambda s: c_abs(s["z"]) < X.of(4), N)
        return self._rounded(N, n, abs(s["z"][0] + s["z"][1])) if n < N else ZERO

    def _rounded(self, L, n, s):
        v = self._form(L, n, s)
        Map.last_unrounded = v
        return X.of(v.round_even())

    def distance(self, x, y):
        k = "Mandelbrot" if self.kind == "Sterling" else self.kind
        N = self.limit()
        re_im = lambda s: s["z"][0] + s["z"][1]
        guard_d = False
        if k in ("Mandelbrot", "Julia"):
            H = X.of(100000)
            over = X.of(10**20) if k == "Mandelbrot" else X.of(10**10)
            if k == "Mandelbrot":
                test = lambda s: self.sq(s["z"]) < H
            else:
                test = lambda s: self._julia_test(s) if "r2" not in s else self.sq(s["z"]) < H
            n, s, orbit = self.run(x, y, test, N, True)
            escaped = self.sq(s["z"]) > H
            size = self.sq(s["z"])
            measure = lambda v: x80.ln(v) * sqrt(v)
        elif k in ("Barnsley 1", "Barnsley 2"):
            R = X.of(2) if k == "Barnsley 1" else X.of("1.9")
            over = X.of(16) if k == "Barnsley 1" else X.of("13.0321")
            n, s, orbit = self.run(x, y, lambda s: re_im(s) < R, N, True)
            escaped = re_im(s) > R
            size = re_im(s)
            if size < 0:
                size = TINY
            guard_d = "one"
        elif k == "Cardioid":
            over = X.of(256)
            n, s, orbit = self.run(x, y, lambda s: c_abs(s["z"]) < X.of(4), N, True)
            escaped = c_abs(s["z"]) > X.of(4)
            size = abs(re_im(s))
        elif k in ("Fibonacci", "Lambda"):
            over = X.of(10**20)
            n, s, orbit = self.run(x, y, lambda s: c_abs(s["z"]) < X.of(100000), N, True)
            escaped = re_im(s) > X.of(100000)
            size = re_im(s)
        elif k == "Newton":
            over = X.of(50)
            n, s, orbit = self.run(x, y, lambda s: c_abs(s["d"]) < X.of(2), N, True)
            escaped = c_abs(s["d"]) > X.of(2)
            size = abs(re_im(s))
            if size < TINY:
                size = TINY
            guard_d = "floor"
        else:  # Spider
            r = X.of("6.28")
            over = r * r * r * r
            n, s, orbit = self.run(x, y, lambda s: c_abs(s["z"]) < X.of(4), N, True)
            escaped = re_im(s) > r
            size = re_im(s)
        if not escaped:
            return ZERO
        xd = yd = ZERO
        flag = False
        i = 0
        while i < n and not flag:
            ore, oim = orbit[i]
            t = 2 * (ore * xd - oim * yd) + ONE
            yd = 2 * (oim * xd + ore * yd)
            xd = t
            flag = (xd if xd > yd else yd) > over
            i += 1
        if flag:
            return ZERO
        d = sqrt(xd * xd + yd * yd)
        if guard_d == "one" and d.is_zero():
            return ONE
        if guard_d == "floor" and abs(d) < X.of("1e-9"):
            d = X.of("1e-9")
        return x80.ln(size) * sqrt(size) / d

    def cli_run(self, count):
        """apply_parameters and add_vector each scan the grid, then the elements are read."""
        self.scan()
        lo, hi = self.scan()
        return [self.element(k) for k in range(1, count + 1)], lo, hi
