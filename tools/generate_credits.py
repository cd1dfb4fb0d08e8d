#!/usr/bin/env python3
"""Builds the platform's credits page from the copyright files of the
Debian packages the browser links.

Each --package TITLE=PACKAGE becomes one entry block: the title, the
package's home page (from dpkg) and the text of
/usr/share/doc/PACKAGE/copyright, HTML-escaped. A package whose copyright
file cannot be read is left out with a warning on standard error. The page
ends without its closing body and html tags; the platform's credits script
is appended there when the page is served.
"""
import argparse
import html
import subprocess
import sys

HEAD = """<!doctype html>
<html>
<head>
<meta charset="utf-8">
<title>Credits</title>
</head>
<body>
<h1>Credits</h1>
"""

BLOCK = """<div class="product">
<span class="title">{title}</span>
{homepage}<input type="checkbox" hidden id="{index}">
<label class="show" for="{index}" tabindex="0"></label>
<div class="licence">
<pre>{licence}</pre>
</div>
</div>
"""

HOMEPAGE = """<span class="homepage"><a href="{0}">homepage</a></span>
"""


def homepage_of(package):
    try:
        out = subprocess.run(
            ["dpkg-query", "-W", "-f=${Homepage}", package],
            capture_output=True, check=True, text=True)
    except (OSError, subprocess.CalledProcessError):
        return ""
    return out.stdout.strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--package", action="append", default=[],
                        help="TITLE=DEBIAN_PACKAGE")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    blocks = []
    for index, pair in enumerate(args.package):
        title, _, package = pair.partition("=")
        path = "/usr/share/doc/%s/copyright" % package
        try:
            with open(path, "rb") as f:
                text = f.read().decode("utf-8", errors="replace")
        except OSError as e:
            print("generate_credits: skipping %s: %s" % (package, e),
                  file=sys.stderr)
            continue
        homepage = homepage_of(package)
        blocks.append(BLOCK.format(
            title=html.escape(title),
            homepage=HOMEPAGE.format(html.escape(homepage)) if homepage else "",
            index=index, licence=html.escape(text)))
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(HEAD + "".join(blocks))


if __name__ == "__main__":
    main()
