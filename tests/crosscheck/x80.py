"""80-bit extended arithmetic, emulated exactly for + - * / and sqrt.

A value is sign * m * 2**e with a 64-bit significand, rounded to nearest with ties to even after every
operation, which is what the x87 unit does in its default precision. The transcendental functions are
evaluated with 50 decimal digits and then rounded, so they are correct to the last bit, while the C
library's may be one unit off; comparisons of series that call them allow for that.
"""

import decimal
from fractions import Fraction

BITS = 64
_D = decimal.Context(prec=60)
_PI = decimal.Decimal("3.14159265358979323846264338327950288419716939937510582097494459230781640628620899863")


class FloatFault(Exception):
    """What the program raises as EZeroDivide, EInvalidOp or EOverflow."""


def _round(mant, exp, sticky=False, bits=BITS):
    if mant == 0:
        return X(0, 0)
    neg = mant < 0
    a = -mant if neg else mant
    bl = a.bit_length()
    if bl > bits:
        sh = bl - bits
        q = a >> sh
        r = a - (q << sh)
        half = 1 << (sh - 1)
        if r > half or (r == half and (sticky or (q & 1))):
            q += 1
            if q == 1 << bits:
                q >>= 1
                sh += 1
        a, exp = q, exp + sh
    elif bl < bits:
        a <<= bits - bl
        exp -= bits - bl
    if bits < BITS:
        a <<= BITS - bits
        exp -= BITS - bits
    if exp + BITS > 16384:
        raise FloatFault("overflow")
    return X(-a if neg else a, exp)


class X:
    __slots__ = ("m", "e")

    def __init__(self, m, e):
        self.m = m
        self.e = e

    # construction
    @staticmethod
    def of(v):
        if isinstance(v, X):
            return v
        if isinstance(v, int):
            return _round(v, 0)
        if isinstance(v, float):
            return X.frac(Fraction(v))
        if isinstance(v, str):
            return X.frac(Fraction(v))
        if isinstance(v, Fraction):
            return X.frac(v)
        if isinstance(v, decimal.Decimal):
            return X.frac(Fraction(v))
        raise TypeError(v)

    @staticmethod
    def frac(f, bits=BITS):
        if f == 0:
            return X(0, 0)
        p, q = f.numerator, f.denominator
        a = abs(p)
        # scale so that the quotient has at least bits + 2 bits
        k = bits + 2 - (a.bit_length() - q.bit_length())
        if k > 0:
            quo, rem = divmod(a << k, q)
        else:
            quo, rem = divmod(a, q << -k)
        return _round(-quo if p < 0 else quo, -k, rem != 0, bits)

    def fraction(self):
        return Fraction(self.m) * (Fraction(2) ** self.e)

    def __float__(self):
        return float(self.fraction())

    def dec(self):
        with decimal.localcontext(_D):
            if self.e >= 0:
                return decimal.Decimal(self.m * (1 << self.e))
            return decimal.Decimal(self.m) / decimal.Decimal(1 << -self.e)

    def round_to(self, bits):
        """The value stored in a narrower type: 53 bits for double, 24 for float."""
        return _round(self.m, self.e, False, bits)

    # arithmetic
    def __add__(self, o):
        o = X.of(o)
        if self.m == 0:
            return o
        if o.m == 0:
            return self
        if self.e >= o.e:
            d = self.e - o.e
            if d > 200:
                return self
            return _round((self.m << d) + o.m, o.e)
        d = o.e - self.e
        if d > 200:
            return o
        return _round((o.m << d) + self.m, self.e)

    __radd__ = __add__

    def __neg__(self):
        return X(-self.m, self.e)

    def __sub__(self, o):
        return self + (-X.of(o))

    def __rsub__(self, o):
        return X.of(o) + (-self)

    def __mul__(self, o):
        o = X.of(o)
        return _round(self.m * o.m, self.e + o.e)

    __rmul__ = __mul__

    def __truediv__(self, o):
        o = X.of(o)
        if o.m == 0:
            raise FloatFault("division by zero" if self.m else "invalid operation")
        a, b = abs(self.m), abs(o.m)
        q, r = divmod(a << 130, b)
        neg = (self.m < 0) != (o.m < 0)
        return _round(-q if neg else q, self.e - o.e - 130, r != 0)

    def __rtruediv__(self, o):
        return X.of(o) / self

    def __abs__(self):
        return X(abs(self.m), self.e)

    def sign(self):
        return (self.m > 0) - (self.m < 0)

    def _cmp(self, o):
        o = X.of(o)
        if self.m == 0 or o.m == 0 or (self.m > 0) != (o.m > 0):
            return (self.sign() > o.sign()) - (self.sign() < o.sign())
        if self.e >= o.e:
            d = self.e - o.e
            diff = (self.m << min(d, 300)) - o.m
        else:
            d = o.e - self.e
            diff = self.m - (o.m << min(d, 300))
        return (diff > 0) - (diff < 0)

    def __lt__(self, o):
        return self._cmp(o) < 0

    def __le__(self, o):
        return self._cmp(o) <= 0

    def __gt__(self, o):
        return self._cmp(o) > 0

    def __ge__(self, o):
        return self._cmp(o) >= 0

    def __eq__(self, o):
        return self._cmp(o) == 0

    def __ne__(self, o):
        return self._cmp(o) != 0

    def __hash__(self):
        return hash(self.fraction())

    def is_zero(self):
        return self.m == 0

    def trunc(self):
        f = self.fraction()
        return int(f)  # Python's int() truncates towards zero

    def round_even(self):
        f = self.fraction()
        return round(f)  # Fraction rounds halves to even

    def __repr__(self):
        return "%.21g" % float(self)


ZERO = X(0, 0)
ONE = X.of(1)


def _fromd(d):
    return X.frac(Fraction(d))


def sqrt(x):
    if x.m < 0:
        raise FloatFault("invalid operation")
    if x.m == 0:
        return ZERO
    k = 130 + ((x.e - 130) & 1)
    a = x.m << k
    from math import isqrt
    s = isqrt(a)
    return _round(s, (x.e - k) // 2, s * s != a)


def ln(x):
    if x.m <= 0:
        raise FloatFault("invalid operation" if x.m < 0 else "division by zero")
    with decimal.localcontext(_D):
        return _fromd(x.dec().ln())


def exp(x):
    with decimal.localcontext(_D):
        d = x.dec()
        if d > 11357:
            raise FloatFault("overflow")
        if d < -11400:
            return ZERO
        return _fromd(d.exp())


class ReferenceLimit(Exception):
    """An argument beyond what this module reduces exactly; the comparison cannot decide there."""


def _sincos(d):
    if abs(d) > 10**18:
        raise ReferenceLimit("sin/cos of %s" % d)
    with decimal.localcontext(_D):
        two_pi = 2 * _PI
        d = d - two_pi * (d / two_pi).to_integral_value(rounding=decimal.ROUND_FLOOR)
        s = decimal.Decimal(0)
        c = decimal.Decimal(0)
        term = decimal.Decimal(1)
        n = 0
        eps = decimal.Decimal(10) ** -58
        # term = d^n / n!
        while True:
            if n % 4 == 0:
                c += term
            elif n % 4 == 1:
                s += term
            elif n % 4 == 2:
                c -= term
            else:
                s -= term
            n += 1
            term = term * d / n
            if abs(term) < eps and n > 2:
                break
        return s, c


def sin(x):
    return _fromd(_sincos(x.dec())[0])


def cos(x):
    return _fromd(_sincos(x.dec())[1])


def tan(x):
    s, c = _sincos(x.dec())
    with decimal.localcontext(_D):
        return _fromd(s / c)


def _atan_dec(d):
    with decimal.localcontext(_D):
        if d == 0:
            return decimal.Decimal(0)
        neg = d < 0
        d = abs(d)
        inv = d > 1
        if inv:
            d = 1 / d
        for _ in range(3):
            d = d / (1 + (1 + d * d).sqrt())
        s = decimal.Decimal(0)
        term = d
        n = 1
        eps = decimal.Decimal(10) ** -58
        d2 = d * d
        while abs(term) > eps:
            s += term / n if (n // 2) % 2 == 0 else -term / n
            term *= d2
            n += 2
        r = 8 * s
        if inv:
            r = _PI / 2 - r
        return -r if neg else r


def atan(x):
    return _fromd(_atan_dec(x.dec()))


def atan2(y, x):
    if x.m > 0:
        return _fromd(_atan_dec(y.dec() / x.dec()))
    with decimal.localcontext(_D):
        if x.m == 0:
            if y.m == 0:
                return ZERO
            return _fromd(_PI / 2 if y.m > 0 else -_PI / 2)
        a = _atan_dec(y.dec() / x.dec())
        return _fromd(a + _PI if y.m >= 0 else a - _PI)


def sinh(x):
    with decimal.localcontext(_D):
        e = x.dec().exp()
        return _fromd((e - 1 / e) / 2)


def cosh(x):
    with decimal.localcontext(_D):
        e = x.dec().exp()
        return _fromd((e + 1 / e) / 2)


PI = _fromd(_PI)


def parse(text):
    """A number printed by the program (21 significant digits) as the 80-bit value it came from."""
    t = text.strip()
    if t in ("inf", "-inf", "nan", "-nan"):
        raise ValueError(t)
    return X.frac(Fraction(t))


def ulps(a, b):
    """Distance of two values in units of the last place of the larger one."""
    if a == b:
        return 0
    fa, fb = a.fraction(), b.fraction()
    big = max(abs(fa), abs(fb))
    e = big.numerator.bit_length() - big.denominator.bit_length()
    return float(abs(fa - fb) / (Fraction(2) ** (e - 63)))



class Nudge:
    """Moves every transcendental result by this many units in the last place (0, +1 or -1), to see
    whether a grid value depends on the last bit that the C library may round differently."""

    ulps = 0


def _nudged(fn):
    def wrapper(*args):
        r = fn(*args)
        if Nudge.ulps and r.m:
            return _round(r.m * 4 + 4 * Nudge.ulps * (1 if r.m > 0 else -1), r.e - 2)
        return r

    return wrapper


# sqrt stays exact: the x87 unit rounds it correctly, as the emulation does
ln, exp, sin, cos, tan, atan, atan2, sinh, cosh = (
    _nudged(f) for f in (ln, exp, sin, cos, tan, atan, atan2, sinh, cosh))
