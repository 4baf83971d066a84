"""The program-wide pseudo-random generator: one 32-bit state shared by every reader."""

from x80 import X, ln, sqrt

_TWO_M32 = X(1 << 63, -95)  # 2^-32


class Shared:
    state = 0


def reseed(word=0):
    Shared.state = word & 0xFFFFFFFF


def uniform():
    Shared.state = (Shared.state * 134775813 + 1) & 0xFFFFFFFF
    return X.of(Shared.state) * _TWO_M32


def gaussian(mean=X.of(0), deviation=X.of(1)):
    while True:
        u = 2 * uniform() - 1
        v = 2 * uniform() - 1
        w = u * u + v * v
        if w < 1:
            break
    return sqrt((-2 * ln(w)) / w) * u * deviation + mean
