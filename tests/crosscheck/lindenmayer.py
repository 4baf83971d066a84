"""L-system turtle drawing: the line ends as the vector's elements (coordinates stored negated)."""

import sys

import x80
from x80 import X, ONE


def _d(v):
    return X.of(v).round_to(40)  # the 6-byte real: a 40-bit significand


def next_token(s):
    s = s.strip(" \t\r\n" + "".join(chr(c) for c in range(33)))
    if not s:
        return "", ""
    if s[0].isascii() and s[0].isalpha() and len(s) > 1:
        i = 1
        while i < len(s) and s[i].isascii() and s[i].isalnum():
            i += 1
        return s[:i], s[i:].strip()
    return s[0], s[1:].strip()


class LError(Exception):
    pass


def draw(rule_lines, depth, angle):
    """Lines (x1, y1, x2, y2) as stored; raises LError with the program's text."""
    if len(rule_lines) < 2:
        raise LError("You should at least specify a start symbol and one rule")
    rules = []
    for line in rule_lines[1:]:
        head, _, rest = line.partition("=")
        body = []
        rest = rest.strip()
        while rest:
            tok, rest = next_token(rest)
            body.append(tok)
        rules.append((head.strip(), body))
    turn = _d(_d(angle) * (8 * x80.atan(ONE)) * (ONE / X.of(360)))
    state = {"x": _d(1), "y": _d(1), "h": _d("1.572"), "stack": [], "lines": []}

    def move(dist):
        state["x"] = _d(state["x"] + X.of(dist) * x80.cos(state["h"]))
        state["y"] = _d(state["y"] + X.of(dist) * x80.sin(state["h"]))

    def interpret(tok):
        if tok == "f":
            move(2)
        elif tok == "-":
            state["h"] = _d(state["h"] + turn)
        elif tok == "+":
            state["h"] = _d(state["h"] + (-turn))
        elif tok == "[":
            if len(state["stack"]) >= 25:
                raise LError("Exceeding maximum stack of 25")
            state["stack"].append((state["x"], state["y"], state["h"]))
        elif tok == "]":
            if not state["stack"]:
                raise LError("Stack underflow while poping stack")
            state["x"], state["y"], state["h"] = state["stack"].pop()
        else:
            ox, oy = state["x"], state["y"]
            move(2)
            state["lines"].append((-ox, -oy, -state["x"], -state["y"]))

    def generate(sym, d):
        if d == 0:
            interpret(sym)
            return
        for head, body in rules:
            if head == sym:
                break
        else:
            raise LError("Unknown symbol (%s) in generate" % sym)
        for s in body:
            if s in ("f", "-", "+", "[", "]"):
                interpret(s)
            else:
                generate(s, d - 1)

    sys.setrecursionlimit(10000)
    generate(rule_lines[0], depth)
    return state["lines"]


def elements(lines):
    out = []
    for x1, y1, x2, y2 in lines:
        out.append((x1, y1))
        out.append((x2, y2))
    return out


def ranges(values):
    if not values:
        return [X.of(0)] * 2, [X.of(0)] * 2
    lows, highs = [], []
    for d in range(2):
        lo = hi = values[0][d]
        for v in values[1:]:
            w = v[d].round_to(40)
            if w < lo:
                lo = w
            if w > hi:
                hi = w
        lows.append(lo)
        highs.append(hi)
    return lows, highs
