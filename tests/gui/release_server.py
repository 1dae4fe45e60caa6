"""A release feed on 127.0.0.1 for GUI tests: serves the files of one folder
over HTTP, counts requests by path, and stops by itself after a while should
a test forget it."""

import functools
import http.server
import os
import subprocess
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAKE_BUNDLE = os.path.join(ROOT, "scripts", "make-bundle")
IDENTIFIER = "invalid.quillbrook.desktop"


class ReleaseServer:
    def __init__(self, folder, lifetime=300):
        self.folder = folder
        self.requests = {}
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def do_GET(self):
                server.requests[self.path] = server.requests.get(self.path, 0) + 1
                super().do_GET()

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                     functools.partial(Handler, directory=folder))
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.timer = threading.Timer(lifetime, self.close)
        self.timer.daemon = True
        self.timer.start()

    def url(self, path):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}{path}"

    def close(self):
        self.timer.cancel()
        self.httpd.shutdown()
        self.httpd.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def make_bundle(program, version, out, sign=None, base_url=None, folder_only=False):
    """Runs the release script; answers the bundle folder's path."""
    argv = [MAKE_BUNDLE, "--program", program, "--identifier", IDENTIFIER, "--version", version, "--out", out]
    if sign:
        argv += ["--sign", sign]
    if base_url:
        argv += ["--base-url", base_url]
    if folder_only:
        argv += ["--folder-only"]
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(out, "Quillbrook")


def make_keys(folder):
    """A minisign key pair made now; answers (secret key path, public key setting in base64)."""
    import base64
    os.makedirs(folder, exist_ok=True)
    public, secret = os.path.join(folder, "key.pub"), os.path.join(folder, "key.sec")
    subprocess.run(["minisign", "-G", "-W", "-p", public, "-s", secret], check=True, stdout=subprocess.DEVNULL)
    with open(public, "rb") as f:
        return secret, base64.b64encode(f.read()).decode()
