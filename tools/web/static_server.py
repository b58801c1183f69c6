#!/usr/bin/env python3
"""A static web server for a web build with the headers a host should send (README.md, "Putting it on a web host").
usage: static_server.py BUILD-DIR PORT [BIND-ADDRESS]"""
import functools
import http.server
import sys

# Always asked of the server again: a new worker or page must be seen at the next visit.
REVALIDATED = {"/", "/index.html", "/sw.js", "/manifest.webmanifest"}
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
         ".js": "text/javascript", ".svg": "image/svg+xml", ".otf": "font/otf", ".ttf": "font/ttf"}


class BuildHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        path = self.path.split("?", 1)[0]
        self.send_header("Cache-Control", "no-cache" if path in REVALIDATED else "public, max-age=3600")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):  # one line a request, to stderr as before, without the date
        sys.stderr.write("%s %s\n" % (self.address_string(), format % args))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    build, port = sys.argv[1], int(sys.argv[2])
    bind = sys.argv[3] if len(sys.argv) == 4 else "127.0.0.1"
    handler = functools.partial(BuildHandler, directory=build)
    with http.server.ThreadingHTTPServer((bind, port), handler) as server:
        print(f"serve: http://{bind}:{port}/ serves {build} (Ctrl-C stops)", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
