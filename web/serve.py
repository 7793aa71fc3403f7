#!/usr/bin/env python3
"""The page's web server (scripts/web, and the browser tests): build/web/ on 127.0.0.1 with
Python's http.server, each file sent pre-compressed when the browser takes it: FILE.br or
FILE.gz beside FILE (the build writes them) goes out as FILE with its Content-Encoding.

  serve.py DIR PORT
"""

import functools
import http.server
import os
import sys

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
        ".data": "application/octet-stream",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        for encoding, suffix in ENCODINGS:
            if encoding in accepted and os.path.isfile(path) and os.path.isfile(path + suffix):
                return self._send_encoded(path, path + suffix, encoding)
        return super().send_head()

    def _send_encoded(self, path, encoded, encoding):
        f = open(encoded, "rb")
        try:
            stat = os.fstat(f.fileno())
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(stat.st_size))
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
            self.end_headers()
            return f
        except BaseException:
            f.close()
            raise


class QuietHandler(Handler):
    def log_message(self, *args):
        pass


def server(root, port=0, quiet=False):
    """A threaded server of `root` on 127.0.0.1 (port 0: one the system picks)."""
    handler = functools.partial(QuietHandler if quiet else Handler, directory=root)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__.strip())
        sys.exit(2)
    httpd = server(sys.argv[1], int(sys.argv[2]))
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
