#!/usr/bin/env python3
"""Writes the marked code blocks of a Markdown file out as files, byte for byte.

    readme_snippets.py README.md OUTDIR [NAME ...]

A block is marked by the line `<!-- snippet: NAME -->` right before its opening fence
(``` or ~~~); NAME becomes the file name under OUTDIR. With NAMEs, each must be
present. Fails on a marker without a block, an unclosed block or a name used twice,
so that a test built from the snippets cannot pass on a README that lost one.
"""
import pathlib
import re
import sys

MARKER = re.compile(r"^<!-- snippet: ([A-Za-z0-9._-]+) -->$")
FENCE = re.compile(r"^(```+|~~~+)")


def snippets(markdown):
    """The (name, text) of each marked block, in order."""
    lines = markdown.split("\n")
    found = {}
    i = 0
    while i < len(lines):
        marker = MARKER.match(lines[i])
        i += 1
        if not marker:
            continue
        name = marker.group(1)
        if name in found:
            raise ValueError(f"snippet {name} is marked twice")
        fence = FENCE.match(lines[i]) if i < len(lines) else None
        if not fence:
            raise ValueError(f"snippet {name}: no code block right after its marker")
        closing = fence.group(1)
        body = []
        i += 1
        while i < len(lines) and lines[i].rstrip() != closing:
            body.append(lines[i])
            i += 1
        if i == len(lines):
            raise ValueError(f"snippet {name}: its code block is not closed")
        i += 1
        found[name] = "\n".join(body) + "\n"
    return found


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    source, outdir, wanted = pathlib.Path(argv[1]), pathlib.Path(argv[2]), argv[3:]
    try:
        found = snippets(source.read_text(encoding="utf-8"))
    except ValueError as error:
        sys.exit(f"{source}: {error}")
    missing = [name for name in wanted if name not in found]
    if missing:
        sys.exit(f"{source}: no snippet named {', '.join(missing)}")
    outdir.mkdir(parents=True, exist_ok=True)
    for name, text in found.items():
        (outdir / name).write_text(text, encoding="utf-8")
    print(" ".join(found))


if __name__ == "__main__":
    main(sys.argv)
