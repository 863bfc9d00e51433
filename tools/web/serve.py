#!/usr/bin/python3
"""Serves the browser build (build/web) on a free loopback port and prints its address.

  tools/web/serve.py [--dir build/web] [--port 0]
"""

import argparse
import functools
import http.server
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def log_message(self, format, *args):
        pass  # quiet: the page's own log is in the browser's console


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
