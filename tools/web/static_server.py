#!/usr/bin/env python3
"""A static web server for a web build with the headers a host should send (README.md, "Putting it on a web host").
usage: static_server.py BUILD-DIR PORT [BIND-ADDRESS]"""
import functools
import gzip
import http.server
import os
import sys

# Always asked of the server again: a new worker or page must be seen at the next visit.
REVALIDATED = {"/", "/index.html", "/sw.js", "/manifest.webmanifest"}
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
         ".js": "text/javascript", ".svg": "image/svg+xml", ".otf": "font/otf", ".ttf": "font/ttf"}


# Sent gzipped to a browser that accepts it, as hosts do; fonts, pictures and the sounds inside .data gain little
# from it but the .data's scenes and texts do.
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".svg", ".ttf", ".otf")


class BuildHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    zipped = {}  # (path, modification time) -> gzipped bytes, shared by all requests

    def do_GET(self):
        body = self.gzipped_body()
        if body is None:
            return super().do_GET()
        self.wfile.write(body)

    def do_HEAD(self):
        if self.gzipped_body() is None:
            super().do_HEAD()

    # Sends the headers of a gzipped answer and returns its body; None when the plain handler should answer.
    def gzipped_body(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if ("gzip" not in self.headers.get("Accept-Encoding", "") or not path.endswith(COMPRESSED)
                or not os.path.isfile(path)):
            return None
        key = (path, os.stat(path).st_mtime_ns)
        if key not in self.zipped:
            with open(path, "rb") as file:
                self.zipped[key] = gzip.compress(file.read(), compresslevel=6)
        body = self.zipped[key]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return body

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
