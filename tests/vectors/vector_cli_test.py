#!/usr/bin/env python3
"""End-to-end checks of `velutone-cli vector`: output shape, messages on standard error, exit codes."""
import math
import subprocess
import sys

CLI = sys.argv[1]
failures = []


def run(*args):
    return subprocess.run([CLI, "vector", *args], capture_output=True, text=True)


def check(condition, what):
    if not condition:
        failures.append(what)


# Three elements of the logistic map with its defaults.
result = run("Logistic", "--count", "3")
lines = result.stdout.splitlines()
check(result.returncode == 0, f"Logistic exit {result.returncode}")
check(result.stderr == "", f"Logistic stderr {result.stderr!r}")
check(len(lines) == 6, f"Logistic has {len(lines)} lines")
if len(lines) == 6:
    check(lines[0] == '# Logistic "Logistic" size 1000 dimensions Y', f"header {lines[0]!r}")
    x = 0.3
    for i, line in enumerate(lines[1:4], start=1):
        fields = line.split("\t")
        check(len(fields) == 2 and fields[0] == str(i), f"element line {line!r}")
        x = 3.72 * x * (1 - x)
        check(math.isclose(float(fields[1]), x, rel_tol=1e-12), f"element {i} {fields[1]} != {x}")
        check(len(fields[1].replace("-", "").replace(".", "").lstrip("0")) >= 18, f"digits of {fields[1]}")
    for line, key in ((lines[4], "# min"), (lines[5], "# max")):
        fields = line.split("\t")
        check(len(fields) == 2 and fields[0] == key, f"bound line {line!r}")
    check(float(lines[4].split("\t")[1]) < float(lines[5].split("\t")[1]), "min < max")

# Size through --set, element count through the size.
result = run("Fibonacci 1D", "--set", "Size=5")
lines = result.stdout.splitlines()
check(lines[0] == '# Fibonacci 1D "Fibonacci 1D" size 5 dimensions Y', f"fibonacci header {lines[:1]}")
check([line.split("\t")[1] for line in lines[1:6]] == ["1", "1", "2", "3", "5"], f"fibonacci {lines}")
check(lines[6:] == ["# min\t1", "# max\t5"], f"fibonacci bounds {lines[6:]}")

# Failures of the command itself: the kind's or the command's message on standard error, exit 1,
# nothing on standard output.
for args, message in [
    (["White Noise", "--size", "4", "--set", "Foo=1"], "T1D_Vector: Parameter not found: Foo\n"),
    (["Henon", "--set", "Foo=1"], "Parameter not found: Foo"),
    (["White Noise", "--set", "Size=0"], "Size must be bigger than one\n"),
    (["White Noise", "--size", "0"], "Size must be bigger than one\n"),
    (["White Noise", "--size", "1"], "Vector White Noise has the same minimum and maximum."),
    (["Mandelbrot", "--size", "100"], 'the size of a "Mandelbrot" vector follows its parameters'),
    (["Lindenmayer", "--size", "100"], 'the size of a "Lindenmayer" vector follows its parameters'),
    (["White Noise", "--transform", "Add constant=1", "--dimension", "X"],
     'a "White Noise" vector has no dimension X'),
]:
    result = run(*args)
    check(result.returncode == 1, f"{args} exit {result.returncode}")
    check(result.stdout == "", f"{args} stdout {result.stdout[:80]!r}")
    check(message in result.stderr, f"{args} stderr {result.stderr!r}")

# Formulas as people type them: a lower-case key and blanks around "=".
typed = run("User defined", "--formula", "y = 2", "--formula", " x=T ", "--size", "3")
exact = run("User defined", "--formula", "Y=2", "--formula", "X=T", "--size", "3")
check(typed.returncode == 0 and exact.returncode == 0 and typed.stdout == exact.stdout and "\t2\n" in exact.stdout,
      f"typed formulas {typed.returncode} {typed.stdout!r} {typed.stderr!r}")

# A vector that cannot be added: message on standard error, exit 1, nothing on standard output.
result = run("Fibonacci 1D", "--size", "46")
check(result.returncode == 1, f"fibonacci 46 exit {result.returncode}")
check(result.stdout == "", "fibonacci 46 stdout")
check(result.stderr == "Error when trying to create vector Fibonacci 1D: Integer overflow. Vector has not been added.\n",
      f"fibonacci 46 stderr {result.stderr!r}")

# An unknown kind is a usage error.
result = run("Pink Noise")
check(result.returncode == 2, f"unknown kind exit {result.returncode}")
check(result.stdout == "" and "Pink Noise" in result.stderr, f"unknown kind output {result.stderr!r}")

# A --set value that is not a number is a usage error too.
result = run("Logistic", "--set", "Start=fast")
check(result.returncode == 2, f"bad --set exit {result.returncode}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
