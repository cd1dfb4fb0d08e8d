#!/usr/bin/env python3
"""Checks that generate_ascii_script.py compiles ASCII scripts and fails the
build, naming the place, on any byte of 0x80 or more."""
import os
import subprocess
import sys
import tempfile

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                         "generate_ascii_script.py")

CASES = [
    # (name, input bytes, fails, text in the error or the header)
    ("ascii", b"var a = '\\u8bd1';\n// done?\n", False, "kScript[]"),
    ("utf-8 on line 2", b"a\nb = '\xe8\xaf\x91';\n", True, "script.js:2:6"),
    ("a lone 0x80", b"\x80", True, "byte 0x80"),
    ("0xff at the end", b"ok\xff", True, "script.js:1:3"),
]


def run(data):
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "script.js")
        header = os.path.join(folder, "out", "script.h")
        with open(script, "wb") as f:
            f.write(data)
        done = subprocess.run(
            [sys.executable, GENERATOR, "--input", script, "--header", header,
             "--include", "x/script.h", "--name", "kScript"],
            capture_output=True, text=True)
        text = done.stderr
        if os.path.exists(header):
            with open(header) as f:
                text += f.read()
        return done.returncode, os.path.exists(header), text


def main():
    failed = 0
    for name, data, fails, expected in CASES:
        code, wrote, text = run(data)
        ok = (code != 0) == fails and wrote != fails and expected in text
        print(("ok " if ok else "FAILED ") + name)
        if not ok:
            print(text)
            failed += 1
    print("%d passed, %d failed" % (len(CASES) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
