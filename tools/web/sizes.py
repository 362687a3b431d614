#!/usr/bin/env python3
"""Prints the size of each file of the site, raw and as its .gz and .br copies,
and the totals: the whole site, and what a first visit downloads (the service
worker's file list, which is what the page loads, and the worker itself; the
PNG icons are fetched only when the page is added to a home screen).
  sizes.py SITE [--max-brotli BYTES]   fails when the first visit's brotli total is larger
"""
import argparse
import pathlib
import re
import sys

ap = argparse.ArgumentParser()
ap.add_argument("site")
ap.add_argument("--max-brotli", type=int, default=0)
args = ap.parse_args()
site = pathlib.Path(args.site)
rows = []
for f in sorted(site.rglob("*")):
    if not f.is_file() or f.suffix in {".gz", ".br"}:
        continue
    gz = f.with_name(f.name + ".gz")
    br = f.with_name(f.name + ".br")
    size = f.stat().st_size
    rows.append((str(f.relative_to(site)), size, gz.stat().st_size if gz.exists() else size,
                 br.stat().st_size if br.exists() else size))
total = tuple(sum(r[i] for r in rows) for i in (1, 2, 3))
first = rows
worker = site / "sw.js"
if worker.exists():
    m = re.search(r"const FILES = \[([^\]]*)\]", worker.read_text())
    if m:
        names = set(re.findall(r"'([^']+)'", m.group(1))) | {"sw.js"}
        first = [r for r in rows if r[0] in names]
first_total = tuple(sum(r[i] for r in first) for i in (1, 2, 3))
width = max([len(r[0]) for r in rows] + [18])
print(f"{'file':<{width}} {'raw':>10} {'gzip':>10} {'brotli':>10}")
for name, raw, gz, br in rows + [("total", *total), ("first visit", *first_total)]:
    print(f"{name:<{width}} {raw:>10} {gz:>10} {br:>10}")
if args.max_brotli and first_total[2] > args.max_brotli:
    print(f"sizes: a first visit downloads {first_total[2]} bytes with brotli, more than {args.max_brotli}",
          file=sys.stderr)
    sys.exit(1)
