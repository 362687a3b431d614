#!/usr/bin/env python3
"""Prints the characters the game can show, for cutting the page's fonts down.

Every printable ASCII character (scores, names, messages built in code), and
every other character in the game's data files and sources (labels, symbols).
Usage: font-chars.py FOLDER...  (the repository's data/ and code folders)
"""
import pathlib
import sys

chars = {chr(c) for c in range(0x20, 0x7F)}
chars.add("\u00a0")  # no-break space, used when text is laid out
for folder in sys.argv[1:]:
    for path in sorted(pathlib.Path(folder).rglob("*")):
        if path.is_file() and path.suffix in {".json", ".cpp", ".h", ".tumbo", ".txt"}:
            chars.update(c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7F)
sys.stdout.write("".join(sorted(chars)) + "\n")
