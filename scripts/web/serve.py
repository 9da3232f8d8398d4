#!/usr/bin/env python3
"""Serves the browser build: the page, its wasm and its packed content, with
isolation headers (so the page may use shared memory where a browser allows it).
Files the build precompressed (.br, .gz) are sent as such to a browser that takes
them; content-named files are cached for good, the rest is checked on every visit."""
import argparse
import functools
import http.server
import os
import re
import sys

# gloam.<content hash>.js, gloam-<pack>.<hash>.pack: a new build brings new names, so these
# never change.
CONTENT_NAMED = re.compile(r"/gloam(-[a-z0-9]+)?\.[0-9a-f]{10}\.(js|wasm|data|pack)$")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".pack": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        path = self.path.split("?", 1)[0]
        if CONTENT_NAMED.search(path):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        # A precompressed copy when the browser takes its encoding, best first.
        path = self.translate_path(self.path)
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        if os.path.isfile(path):
            for encoding, ext in (("br", ".br"), ("gzip", ".gz")):
                if encoding in accepted and os.path.isfile(path + ext):
                    return self.send_encoded(path, path + ext, encoding)
        return super().send_head()

    def send_encoded(self, path, packed, encoding):
        f = open(packed, "rb")
        try:
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(size))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def log_message(self, fmt, *args):
        if os.environ.get("GLOAM_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--dir", required=True)
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8080)
    a = p.parse_args()
    handler = functools.partial(Handler, directory=a.dir)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    print(f"serving {a.dir} at http://{a.host}:{server.server_address[1]}/gloam.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
