"""User formulas: a small parser of the formula language and the element series of a user vector."""

import re

import rng
from x80 import X, ZERO, ONE, PI, FloatFault, sqrt, ln, exp, sin, cos, tan, atan

FUNCTIONS1 = ["ARCTAN", "SINH", "COSH", "SQRT", "SIGN", "HEAV", "ZERO", "SIN", "COS", "TAN", "EXP",
              "ABS", "RND", "LN", "PH"]
FUNCTIONS2 = ["MAX", "MIN"]
KEYWORDS = ["DIV", "MOD"]
NAMES = sorted(FUNCTIONS1 + FUNCTIONS2 + KEYWORDS, key=len, reverse=True)
VARIABLES = set("ABCDEXYZT")


class SyntaxFault(Exception):
    pass


def tokens(text):
    out, i, up = [], 0, text.upper()
    while i < len(up):
        ch = up[i]
        if ch.isdigit() or ch == ".":
            m = re.match(r"\d*\.?\d*", up[i:])
            out.append(("num", m.group(0)))
            i += len(m.group(0))
            continue
        if ch.isalpha():
            for name in NAMES:
                if up.startswith(name, i):
                    out.append(("name", name))
                    i += len(name)
                    break
            else:
                if ch not in VARIABLES:
                    raise SyntaxFault(text)
                out.append(("var", ch))
                i += 1
            continue
        if ch in "+-*/^(),":
            out.append(("op", ch))
            i += 1
            continue
        raise SyntaxFault(text)
    return out


class Parser:
    """Recursive descent into nested tuples; evaluation walks them."""

    def __init__(self, text):
        self.toks = tokens(text)
        self.pos = 0
        self.tree = self.expr()
        if self.pos != len(self.toks):
            raise SyntaxFault(text)

    def peek(self):
        return self.toks[self.pos] if self.pos < len(self.toks) else (None, None)

    def take(self, kind=None, value=None):
        t = self.peek()
        if (kind and t[0] != kind) or (value and t[1] != value):
            raise SyntaxFault(str(t))
        self.pos += 1
        return t

    def expr(self):
        node = self.term()
        while self.peek() in (("op", "+"), ("op", "-")):
            op = self.take()[1]
            node = (op, node, self.term())
        return node

    def term(self):
        node = self.unary()
        while self.peek() in (("op", "*"), ("op", "/"), ("name", "DIV"), ("name", "MOD")):
            op = self.take()[1]
            node = (op, node, self.unary())
        return node

    def unary(self):
        if self.peek() == ("op", "-"):
            self.take()
            return ("neg", self.unary())
        if self.peek() == ("op", "+"):
            self.take()
            return self.unary()
        return self.power()

    def power(self):
        base = self.primary()
        if self.peek() == ("op", "^"):
            self.take()
            return ("^", base, self.unary())
        return base

    def primary(self):
        kind, value = self.peek()
        if kind == "num":
            self.take()
            return ("num", X.of(value if value not in (".", "") else "0"))
        if kind == "var":
            self.take()
            return ("var", value)
        if kind == "name" and value in FUNCTIONS1 + FUNCTIONS2:
            self.take()
            self.take("op", "(")
            args = [self.expr()]
            if value in FUNCTIONS2:
                self.take("op", ",")
                args.append(self.expr())
            self.take("op", ")")
            return ("call", value, args)
        if (kind, value) == ("op", "("):
            self.take()
            node = self.expr()
            self.take("op", ")")
            return node
        raise SyntaxFault(str((kind, value)))


class Options:
    rnd_of_product = True  # RND(x): Int(x * U); False reads it as Int(x) * U


def _power(a, b):
    if b.is_zero():
        return ONE
    if b == X.of(b.trunc()) and abs(b.trunc()) <= 64:
        n = b.trunc()
        r = ONE
        for _ in range(abs(n)):
            r = r * a
        return r if n >= 0 else ONE / r
    if a.is_zero():
        return ZERO
    return exp(b * ln(a))


def evaluate(node, env):
    tag = node[0]
    if tag == "num":
        return node[1]
    if tag == "var":
        return env[node[1]]
    if tag == "neg":
        return -evaluate(node[1], env)
    if tag == "call":
        name = node[1]
        args = [evaluate(a, env) for a in node[2]]
        x = args[0]
        if name == "MAX":
            return args[0] if args[0] > args[1] else args[1]
        if name == "MIN":
            return args[0] if args[0] < args[1] else args[1]
        if name == "SIN":
            return sin(x)
        if name == "COS":
            return cos(x)
        if name == "TAN":
            return tan(x)
        if name == "ARCTAN":
            return atan(x)
        if name == "SINH":
            return (exp(x) - exp(-x)) / 2
        if name == "COSH":
            return (exp(x) + exp(-x)) / 2
        if name == "EXP":
            return exp(x)
        if name == "LN":
            return ln(x)
        if name == "SQRT":
            return sqrt(x)
        if name == "ABS":
            return abs(x)
        if name == "HEAV":
            return ZERO if x < 0 else ONE
        if name == "SIGN":
            return X.of(x.sign())
        if name == "ZERO":
            return ZERO if x.is_zero() else ONE
        if name == "PH":
            t = x * PI / 2
            return 2 * PI * (t - X.of(t.round_even()))
        if name == "RND":
            u = rng.uniform()
            if Options.rnd_of_product:
                return X.of((x * u).trunc())
            return X.of(x.trunc()) * u
        raise SyntaxFault(name)
    a, b = evaluate(node[1], env), evaluate(node[2], env)
    if tag == "+":
        return a + b
    if tag == "-":
        return a - b
    if tag == "*":
        return a * b
    if tag == "/":
        return a / b
    if tag == "^":
        return _power(a, b)
    ia, ib = a.trunc(), b.trunc()
    if ib == 0:
        raise FloatFault("division by zero")
    q = abs(ia) // abs(ib)
    if (ia < 0) != (ib < 0):
        q = -q
    if tag == "DIV":
        return X.of(q)
    if tag == "MOD":
        return X.of(ia - q * ib)
    raise SyntaxFault(tag)


def _as_double(v):
    return v.round_to(53)


class UserVector:
    def __init__(self, formulas, size, initial=("0", "0", "0"), constants=("0",) * 5):
        self.trees = [Parser(f.replace(" ", "")).tree if f.strip() else None for f in formulas]
        self.size = size
        self.initial = [X.of(v) for v in initial]
        self.constants = {n: _as_double(X.of(v)) for n, v in zip("ABCDE", constants)}

    def steps(self, count):
        """(previous, point) for elements 1..count, drawing from the shared generator as it goes."""
        point = list(self.initial)
        out = []
        for i in range(1, count + 1):
            previous = list(point)
            env = dict(self.constants)
            env.update(X=_as_double(point[0]), Y=_as_double(point[1]), Z=_as_double(point[2]), T=X.of(i))
            new = list(point)
            new[0] = evaluate(self.trees[0], env) if self.trees[0] else X.of(i)
            if self.trees[1]:
                new[1] = evaluate(self.trees[1], env)
            if self.trees[2]:
                new[2] = evaluate(self.trees[2], env)
            point = new
            out.append((previous, point))
        return out

    def cli_run(self, count):
        dims = [d for d in range(3) if self.trees[d]]
        scan = self.steps(self.size)
        lows, highs = list(self.initial), list(self.initial)
        for previous, _ in scan:
            for d in range(3):
                if d == 0 and not self.trees[0]:
                    continue
                if previous[d] < lows[d]:
                    lows[d] = previous[d]
                elif previous[d] > highs[d]:
                    highs[d] = previous[d]
        values = [tuple(p[d] for d in dims) for _, p in self.steps(count)]
        return values, [lows[d] for d in dims], [highs[d] for d in dims]
