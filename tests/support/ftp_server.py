#!/usr/bin/python3
# A pyftpdlib server on 127.0.0.1 for the FTP tests: prints "PORT <n>" once it listens.
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="tester")
    parser.add_argument("--password", default="geheim")
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--passive-address", default=None)
    parser.add_argument("--no-enter", default=None)
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--crafted-names", action="store_true")
    args = parser.parse_args()

    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    if args.no_enter:
        # Listing and deleting stay allowed; only changing into the folder is refused.
        os.makedirs(args.no_enter, exist_ok=True)
        authorizer.override_perm(args.user, args.no_enter, perm="lradfmwMT", recursive=True)

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    Handler.timeout = args.timeout
    Handler.auth_failed_timeout = 0
    Handler.banner = "Halvetra test server ready."
    if args.throttle > 0:
        # Bytes per second each way, so a transfer lasts long enough to be aborted.
        class Throttled(ThrottledDTPHandler):
            read_limit = args.throttle
            write_limit = args.throttle

        Handler.dtp_handler = Throttled
    if args.crafted_names:
        # Listings also show the dot folders, a link and names that point outside the folder.
        class CraftedFS(AbstractedFS):
            def format_list(self, basedir, listing, ignore_err=True):
                yield from super().format_list(basedir, listing, ignore_err)
                extra = ["drwxr-xr-x   2 owner    group        4096 Jan 01 12:00 .",
                         "drwxr-xr-x   2 owner    group        4096 Jan 01 12:00 ..",
                         "lrwxrwxrwx   1 owner    group           4 Jan 01 12:00 link -> /etc",
                         "-rw-r--r--   1 owner    group           5 Jan 01 12:00 ../escape",
                         "-rw-r--r--   1 owner    group           5 Jan 01 12:00 a/b",
                         "drwxr-xr-x   2 owner    group        4096 Jan 01 12:00 ../up"]
                for line in extra:
                    yield (line + "\r\n").encode("utf8")

        Handler.abstracted_fs = CraftedFS
    if args.passive_address:
        # Announced in PASV replies instead of the real address.
        Handler.masquerade_address = args.passive_address

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)
    try:
        server.serve_forever(timeout=0.1, handle_exit=True)
    finally:
        server.close_all()


if __name__ == "__main__":
    sys.exit(main())
