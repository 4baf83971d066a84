#!/usr/bin/env python3
"""Installs the build into a temporary prefix and runs the installed velutone-cli on an installed example,
with the user's folders in the same temporary place. Usage: install_test.py BUILD_DIR GUI(ON|OFF)"""
import os, subprocess, sys, tempfile

build, gui = sys.argv[1], sys.argv[2] == "ON"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


with tempfile.TemporaryDirectory() as work:
    prefix = os.path.join(work, "prefix")
    done = subprocess.run(["cmake", "--install", build, "--prefix", prefix], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("cmake --install failed:\n" + done.stdout + done.stderr)

    expected = [
        "bin/velutone-cli",
        "share/velutone/Patch.ini",
        "share/velutone/Scale.ini",
        "share/velutone/Examples/Henon harp.vlt",
        "share/velutone/guide/index.md",
        "share/applications/org.quorvane.Velutone.desktop",
        "share/mime/packages/velutone.xml",
        "share/metainfo/org.quorvane.Velutone.metainfo.xml",
        "share/icons/hicolor/scalable/apps/velutone.svg",
        "share/icons/hicolor/48x48/apps/velutone.png",
        "share/man/man1/velutone.1",
        "share/man/man1/velutone-cli.1",
        "share/doc/velutone/copyright",
    ] + (["bin/velutone"] if gui else [])
    for path in expected:
        check(os.path.isfile(os.path.join(prefix, path)), "not installed: " + path)

    # Nothing of the source or build tree may be found: the program runs from an unrelated folder with a
    # fresh home.
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"))
    example = os.path.join(prefix, "share", "velutone", "Examples", "Henon harp.vlt")
    info = subprocess.run([os.path.join(prefix, "bin", "velutone-cli"), "info", example],
                          cwd=home, env=env, capture_output=True, text=True)
    check(info.returncode == 0, f"velutone-cli info exited {info.returncode}")
    # "Registry error", or the Patch.ini and Scale.ini messages, mean it did not find its folder.
    check(info.stderr.strip() == "", "velutone-cli complained: " + info.stderr.strip())
    check("Orchestral Harp" in info.stdout, "instrument names from Patch.ini missing")
    check("tone scale\tHarmonic minor" in info.stdout, "tone scale from Scale.ini missing")

if failures:
    sys.exit("\n".join(failures))
print("installed program finds its data")
