#!/usr/bin/env python3
"""Serves the web build (build-web/) as a static host would: the right MIME types (.wasm as
application/wasm, the manifest, the service worker's script), and caching left to the service
worker: every answer may be stored but is checked again (no-cache), never refused a cache.

  tools/serve-web.py [--root build-web] [--host 127.0.0.1] [--port 8080]

--host 0.0.0.0 serves it to a phone on the same network, at this machine's address. A service
worker and an install to the home screen need https or localhost: over plain http from another
machine the game plays, without them."""

import argparse
import functools
import http.server
import os
import socket
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # Stored, but asked about again each time: a new build is seen at once, and the service
        # worker decides what is kept offline.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("ESCORT_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def addresses():
    """This machine's addresses on its networks, for a phone to reach it."""
    found = set()
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("192.0.2.1", 9))  # no packet is sent: this only picks a route
            found.add(probe.getsockname()[0])
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith("127."))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default="build-web")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit(f"serve-web: no {args.root}/index.html: run make web first")
    handler = functools.partial(Handler, directory=args.root)
    http.server.ThreadingHTTPServer.allow_reuse_address = True
    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    except OSError as error:
        sys.exit(f"serve-web: cannot serve on {args.host}:{args.port} ({error.strerror}); PORT=N picks another port")
    port = server.server_address[1]
    if args.host in ("0.0.0.0", "::"):
        shown = [f"http://{a}:{port}/" for a in addresses()] or [f"http://THIS-MACHINE:{port}/"]
        print(f"serving {args.root} to the network: open {' or '.join(shown)} on a phone on the same network"
              f" (http://localhost:{port}/ here)", flush=True)
    else:
        print(f"serving {args.root} at http://{args.host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
