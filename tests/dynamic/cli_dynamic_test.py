#!/usr/bin/env python3
"""velutone-cli vector with the iterated maps and user formulas, end to end."""
import subprocess
import sys

cli = sys.argv[1]
failures = []


def run(*args):
    done = subprocess.run([cli, "vector", *args], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def rows(stdout):
    return [[float(v) for v in line.split("\t")[1:]] for line in stdout.splitlines() if not line.startswith("#")]


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


# The editor's OK order: formulas with the --set constants, then the state with size and initial values.
status, out, err = run("User defined", "--formula", "X = T", "--formula", "Y = X * a + Y", "--set", "a=2",
                       "--set", "Y0=10", "--size", "4", "--plot-lines", "off")
check("user formulas run", status == 0, err)
check("user formulas elements", rows(out) == [[1, 10], [2, 12], [3, 16], [4, 22]], out)
check("user formulas header", out.startswith('# User defined "User defined" size 4 dimensions X Y'), out)

status, out, err = run("User defined", "--formula", "Y=Y+(", "--size", "3")
check("rejected formula exits 1", status == 1, f"{status} {err}")
check("rejected formula is reported", "Error when trying to create vector User defined" in err, err)

for args in (["Henon", "--formula", "Y=1"], ["User defined", "--formula", "W=1"], ["User defined", "--plot-lines", "maybe"]):
    status, out, err = run(*args)
    check(f"usage error for {args}", status == 2, f"{status} {err}")

status, out, err = run("Henon", "--set", "X0=0.5", "--count", "1")
check("dynamic --set", status == 0 and abs(rows(out)[0][0] - 0.65) < 1e-12 and abs(rows(out)[0][1] - 0.15) < 1e-12, out + err)

status, out, err = run("Kamtorus", "--size", "4")
check("Kamtorus with too few points per orbit", status == 1 and "Division by zero" in err, f"{status} {err}")

status, out, err = run("Lorenz", "--count", "1")
check("Lorenz starts at its starting point", status == 0 and rows(out)[0] == [3.051522, 1.592542, 15.62388], out)

for message in failures:
    print("FAILED", message)
sys.exit(1 if failures else 0)
