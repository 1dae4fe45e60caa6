"""A web server on 127.0.0.1 standing in for the maker's site in GUI tests:
it serves with the handler class given, on a port of its own, and stops by
itself after `lifetime` seconds should a test forget it."""

import http.server
import threading


class LocalSite:
    def __init__(self, handler, lifetime=300):
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.timer = threading.Timer(lifetime, self.close)
        self.timer.daemon = True
        self.timer.start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}/"

    def close(self):
        self.timer.cancel()
        self.httpd.shutdown()
        self.httpd.server_close()
