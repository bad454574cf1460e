#!/usr/bin/python3
# A small HTTP server on 127.0.0.1 for the tests: prints "PORT <n>" once it listens.
# Files come from --root; any path starting with /echo answers with a plain-text
# page naming the request's method, path with query, content type and body.
import argparse
import os
import sys
import urllib.parse
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    class Handler(SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=root, **kw)

        def log_message(self, *a):
            pass

        def echo(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length else b""
            text = ("method: %s\npath: %s\ncontent-type: %s\nbody: " % (
                self.command, urllib.parse.unquote(self.path),
                self.headers.get("Content-Type") or "")).encode("utf-8") + body + b"\n"
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(text)))
            self.end_headers()
            self.wfile.write(text)

        def do_GET(self):
            if self.path.startswith("/echo"):
                return self.echo()
            return super().do_GET()

        def do_POST(self):
            if self.path.startswith("/echo"):
                return self.echo()
            self.send_error(404)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
