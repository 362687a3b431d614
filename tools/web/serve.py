#!/usr/bin/env python3
"""Serves the built site on 127.0.0.1, giving a file's .br or .gz copy when
the browser accepts that encoding, with the types a browser wants for wasm.
  serve.py --port N --dir SITE   (port 0: any free port, printed)
  serve.py --port N --check      only whether the port is free (exit 2 with a message if not)
"""
import argparse
import errno
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".json": "application/json", ".svg": "image/svg+xml"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = self.headers.get("Accept-Encoding", "")
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(path + suffix):
                f = open(path + suffix, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
                self.send_header("Vary", "Accept-Encoding")
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                return f
        return super().send_head()

    def end_headers(self):
        if not self._headers_buffer or b"Cache-Control" not in b"".join(self._headers_buffer):
            self.send_header("Cache-Control", "no-cache")
        # Cross-origin isolation: the page's clock (performance.now) then has
        # microsecond steps, for the game's frame-cost figures.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


ap = argparse.ArgumentParser()
ap.add_argument("--port", type=int, default=8000)
ap.add_argument("--dir")
ap.add_argument("--check", action="store_true")
args = ap.parse_args()
if not args.check and not args.dir:
    ap.error("--dir is needed to serve")
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), functools.partial(Handler, directory=args.dir))
except OSError as e:
    if e.errno != errno.EADDRINUSE:
        raise
    print(f"tools/web/serve.py: port {args.port} is in use on 127.0.0.1 (another server?): pick another with --port N, "
          "or --port 0 for any free one", file=sys.stderr)
    sys.exit(2)
if args.check:
    server.server_close()
    sys.exit(0)
print(f"serving {args.dir} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
