#!/usr/bin/env python3
"""Writes the README of a library zip: what the libraries were built with, read off
the compiler that built them, the developer README's own snippets and the enhanced
unit's error numbers as its installed header names them.

    library_readme.py TEMPLATE README.md VERSION TRIPLE CXX ENHANCED_HEADER OUTPUT
"""
import pathlib
import re
import shutil
import subprocess
import sys

import readme_snippets

TOOLCHAINS = {"i686-w64-mingw32": "mingw-i686.cmake", "x86_64-w64-mingw32": "mingw-x86_64.cmake"}
ARCHITECTURES = {"i686-w64-mingw32": "32-bit", "x86_64-w64-mingw32": "64-bit"}


def run(command, stdin=""):
    done = subprocess.run(command, input=stdin, capture_output=True, text=True, check=True)
    return done.stdout + done.stderr


def package_of(cxx):
    """"; <package> <version>" of the Debian package that holds the compiler, or "".

    Debian's mingw-w64 GCC gives its version only as "12-posix" (minor and patch 0),
    so the package version is the one that tells which GCC 12 it is."""
    try:
        path = str(pathlib.Path(shutil.which(cxx) or cxx).resolve())
        package = run(["dpkg-query", "-S", path]).split(":", 1)[0]
        return f"; Debian package {package} {run(['dpkg-query', '-W', '-f=${Version}', package])}"
    except (OSError, subprocess.CalledProcessError):
        return ""


def compiler_facts(cxx):
    """The compiler's name, GCC and mingw-w64 versions, thread and exception models."""
    name = run([cxx, "--version"]).splitlines()[0]
    threads = re.search(r"^Thread model: (\S+)", run([cxx, "-v"]), re.M)
    macros = {}
    for line in run([cxx, "-dM", "-E", "-x", "c++", "-"], "#include <_mingw.h>\n").splitlines():
        parts = line.split(" ", 2)
        if parts[0] == "#define" and len(parts) > 1:
            macros[parts[1]] = parts[2] if len(parts) > 2 else ""

    def version(*parts):
        return ".".join(macros[part] for part in parts)

    if "__SEH__" in macros:
        exceptions = "SEH (structured exception handling unwinding)"
    elif "__USING_SJLJ_EXCEPTIONS__" in macros:
        exceptions = "SJLJ (setjmp/longjmp)"
    else:
        exceptions = "DWARF-2 (dw2) unwinding"
    return {
        "COMPILER": name,
        "GCC_VERSION": macros["__GNUC__"] + package_of(cxx),
        "MINGW_VERSION": version(
            "__MINGW64_VERSION_MAJOR", "__MINGW64_VERSION_MINOR", "__MINGW64_VERSION_BUGFIX"
        ),
        "THREADS": threads.group(1) if threads else "unknown",
        "EXCEPTIONS": exceptions,
    }


def error_table(header):
    """A Markdown table of the constants in namespace error, each with its comment."""
    rows = re.findall(
        r"^constexpr std::int32_t (k\w+) = (\d+);\s*// (.*)$", pathlib.Path(header).read_text(), re.M
    )
    if not rows:
        sys.exit(f"{header}: no error constants")
    lines = ["| Number | Name | When |", "|---:|---|---|"]
    lines += [f"| {number} | `error::{name}` | {meaning} |" for name, number, meaning in rows]
    return "\n".join(lines)


def main(argv):
    if len(argv) != 8:
        sys.exit(__doc__)
    template, readme, version, triple, cxx, header, output = argv[1:]
    toolchain = TOOLCHAINS[triple]
    (other,) = [name for key, name in TOOLCHAINS.items() if key != triple]
    snippets = readme_snippets.snippets(pathlib.Path(readme).read_text(encoding="utf-8"))
    values = {
        "VERSION": version,
        "TRIPLE": triple,
        "ARCH": ARCHITECTURES[triple],
        "TOOLCHAIN": toolchain,
        "OTHER_TOOLCHAIN": other,
        "SNIPPET_CMAKELISTS": snippets["CMakeLists.txt"].rstrip("\n"),
        # The README builds for 32-bit; this zip's own toolchain file instead.
        "SNIPPET_BUILD": snippets["build-program.sh"]
        .rstrip("\n")
        .replace(TOOLCHAINS["i686-w64-mingw32"], toolchain),
        "SNIPPET_MAIN": snippets["Main.cpp"].rstrip("\n"),
        "ERROR_TABLE": error_table(header),
        **compiler_facts(cxx),
    }
    text = pathlib.Path(template).read_text(encoding="utf-8")
    text = re.sub(r"@([A-Z_]+)@", lambda match: values[match.group(1)], text)
    pathlib.Path(output).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
