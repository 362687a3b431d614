#!/usr/bin/env python3
"""Mirrors the game's data folder for the page with each JSON file written
compactly (same values, no indentation): the page downloads less. A file is
rewritten only when its packed text changes, and files gone from the source
are removed.   pack-data.py SOURCE_DIR OUT_DIR
"""
import json
import pathlib
import sys

src, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
wanted = set()
for f in sorted(src.rglob("*")):
    if not f.is_file():
        continue
    rel = f.relative_to(src)
    wanted.add(rel)
    data = f.read_bytes()
    if f.suffix == ".json":
        data = json.dumps(json.loads(data), ensure_ascii=False, separators=(",", ":")).encode() + b"\n"
    target = out / rel
    if not target.is_file() or target.read_bytes() != data:
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
for f in sorted(out.rglob("*"), reverse=True):
    if f.is_file() and f.relative_to(out) not in wanted:
        f.unlink()
