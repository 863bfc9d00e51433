#!/usr/bin/python3
"""Serves the browser build (build/web) on a free loopback port and prints its address.
A file's brotli (.br) or gzip (.gz) copy beside it goes out instead, with Content-Encoding,
when the request accepts that encoding. The build's own folder (named by its content) may be
kept for good; the page, its worker and its manifest are asked for again each time.

  tools/web/serve.py [--dir build/web] [--port 0]
"""

import argparse
import functools
import http.server
import os
import re
import sys
import threading
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
# Best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
BUILD_FOLDER = re.compile(r"^/[0-9a-f]{12}/")


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    allowed = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = re.search(r"q=([\d.]+)", params)
        if name and not (q and float(q.group(1)) == 0):
            allowed.add(name.strip().lower())
    return allowed


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".ico": "image/x-icon",
    }
    # Counts what went out, headers and bodies: the bytes on the wire (tests read it).
    sent = 0
    sent_lock = threading.Lock()

    def log_message(self, format, *args):
        pass  # quiet: the page's own log is in the browser's console

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        self._encoding = None
        if os.path.isfile(path):
            allowed = accepted(self.headers.get("Accept-Encoding"))
            for name, suffix in ENCODINGS:
                if name in allowed and os.path.isfile(path + suffix):
                    self._encoding = (name, path + suffix, path)
                    break
        if self._encoding is None:
            return super().send_head()
        name, packed, original = self._encoding
        f = open(packed, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(original))
        self.send_header("Content-Encoding", name)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def end_headers(self):
        self.send_header("Vary", "Accept-Encoding")
        immutable = BUILD_FOLDER.match(self.path)
        self.send_header("Cache-Control",
                         "public, max-age=31536000, immutable" if immutable else "no-cache")
        super().end_headers()

    def wfile_write_counted(self, data):
        with Handler.sent_lock:
            Handler.sent += len(data)
        return self._raw_write(data)

    def setup(self):
        super().setup()
        self._raw_write = self.wfile.write
        self.wfile.write = self.wfile_write_counted


def make_server(directory, port=0):
    """A threaded server of `directory` on 127.0.0.1; port 0 picks a free one."""
    handler = functools.partial(Handler, directory=str(directory))
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default=str(ROOT / "build" / "web"))
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    if not (Path(args.dir) / "index.html").exists():
        sys.exit(f"serve: no index.html in {args.dir} (build it with scripts/web)")
    server = make_server(args.dir, args.port)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
