#!/usr/bin/env python3
"""Prints the size of each file of the site, raw and as its .gz and .br copies,
and the totals: what a first visit downloads (the page, its script, the wasm,
the data and the page's other files; the service worker fetches them all).
  sizes.py SITE [--max-brotli BYTES]   fails when the brotli total is larger
"""
import argparse
import pathlib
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
width = max([len(r[0]) for r in rows] + [5])
print(f"{'file':<{width}} {'raw':>10} {'gzip':>10} {'brotli':>10}")
for name, raw, gz, br in rows + [("total", *total)]:
    print(f"{name:<{width}} {raw:>10} {gz:>10} {br:>10}")
if args.max_brotli and total[2] > args.max_brotli:
    print(f"sizes: the site is {total[2]} bytes with brotli, more than {args.max_brotli}", file=sys.stderr)
    sys.exit(1)
