"""A private desktop for one GUI test: its own Xvfb display, D-Bus session,
temporary XDG folders and a fake default browser that records every address
it is asked to open (so nothing reaches the network)."""

import json
import os
import re
import shutil
import signal
import stat
import subprocess
import tempfile
import time

BUNDLE_ID = "invalid.quillbrook.desktop"


def wait_for(predicate, timeout=30.0, step=0.1, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise AssertionError(f"timed out after {timeout} s waiting for {what}")


class Session:
    def __init__(self, width=1280, height=800, window_manager=False, accessibility=False, browser="record", ca=None):
        # With accessibility on, programs publish their widgets and page on the
        # session's own accessibility bus (page.py reads them).
        self.accessibility = accessibility
        self.dbus_address = None
        self.root = tempfile.mkdtemp(prefix="qb-gui-")
        self.data_home = os.path.join(self.root, "data")
        self.config_home = os.path.join(self.root, "config")
        self.runtime_dir = os.path.join(self.root, "runtime")
        # The writer's home folder: the program watches and searches it for documents.
        self.home = os.path.join(self.root, "home")
        self.opened_log = os.path.join(self.root, "opened.txt")
        for folder in (self.data_home, self.config_home, self.runtime_dir, self.home):
            os.makedirs(folder, mode=0o700)
        self._processes = []
        self._keyed = set()  # characters given keys of their own by give_keys_to
        # "record" only notes each address; "follow" also goes through a sign-in
        # page's redirects to the program's loopback listener (the fake cloud's
        # certificate authority `ca` trusted), keeping the last page shown.
        self.browser_page = os.path.join(self.root, "browser-page.html")
        self._install_fake_browser(browser, ca)
        self.display = self._start_xvfb(width, height)
        self.dbus_address = self._start_dbus()
        self.window_manager = None  # the window manager's process, when asked for
        if window_manager:
            self.window_manager = self.spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL)
            time.sleep(0.5)

    # --- environment -------------------------------------------------------
    def env(self, **extra):
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display,
            "XDG_DATA_HOME": self.data_home,
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "XDG_DATA_DIRS": "/usr/share",
            "HOME": self.home,
        })
        if self.dbus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.dbus_address
        if self.accessibility:
            for name in ("NO_AT_BRIDGE", "GTK_A11Y", "AT_SPI_BUS_ADDRESS"):
                env.pop(name, None)
        else:
            env.update({"NO_AT_BRIDGE": "1", "GTK_A11Y": "none"})
        env.pop("QUILLBROOK_FIRST_START", None)
        env.update(extra)
        return env

    @property
    def data_folder(self):
        return os.path.join(self.data_home, BUNDLE_ID)

    def data_file(self, name):
        return os.path.join(self.data_folder, name)

    def read_data(self, name):
        with open(self.data_file(name), encoding="utf-8") as f:
            return f.read()

    def data_text(self, name):
        """The file's text, or "" while it does not exist yet."""
        try:
            return self.read_data(name)
        except FileNotFoundError:
            return ""

    def opened(self):
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log, encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f if line.strip()]

    # --- processes ---------------------------------------------------------
    def spawn(self, argv, **kwargs):
        kwargs.setdefault("env", self.env())
        process = subprocess.Popen(argv, **kwargs)
        self._processes.append(process)
        return process

    def run(self, argv, timeout=30, **kwargs):
        kwargs.setdefault("env", self.env())
        return subprocess.run(argv, timeout=timeout, capture_output=True, text=True, **kwargs)

    def give_keys_to(self, text):
        """Gives each character of text beyond ASCII a key of its own on this
        display for the rest of the session. Left to itself, xdotool maps a
        spare key for one press and takes it back at once, and a program slow
        to read its input then reads the press after the key is gone: the
        character is lost."""
        wanted = sorted({c for c in text if ord(c) > 0x7E} - self._keyed)
        if not wanted:
            return
        table = self.run(["xmodmap", "-pke"], check=True).stdout
        spare = [int(m.group(1)) for m in re.finditer(r"^keycode\s+(\d+) =\s*$", table, re.M)]
        assert len(spare) >= len(wanted), f"no spare keys left for {wanted}"
        expressions = []
        for char, keycode in zip(wanted, reversed(spare)):
            expressions += ["-e", f"keycode {keycode} = U{ord(char):04X}"]
        self.run(["xmodmap", *expressions], check=True)
        self._keyed.update(wanted)

    def screenshot(self, path):
        self.run(["import", "-window", "root", path])

    def keep_screenshot(self, name, settle=0):
        """A picture of the screen as `name` in the folder QB_SCREENSHOT_DIR
        names, after `settle` seconds for the window to draw what the page now
        holds; nothing when no folder is set."""
        shots = os.environ.get("QB_SCREENSHOT_DIR")
        if not shots:
            return
        os.makedirs(shots, exist_ok=True)
        if settle:
            time.sleep(settle)
        self.screenshot(os.path.join(shots, name))

    def close(self):
        for process in reversed(self._processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # --- set-up ------------------------------------------------------------
    def _start_xvfb(self, width, height):
        read_end, write_end = os.pipe()
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self._processes.append(process)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        return ":" + number.decode().strip()

    def _start_dbus(self):
        # Services the bus starts (the accessibility bus among them) live in
        # this session's folders, never in the user's shared ones.
        process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=self.env())
        self._processes.append(process)
        return process.stdout.readline().strip()

    def _install_fake_browser(self, browser, ca):
        recorder = os.path.join(self.root, "record-url")
        with open(recorder, "w") as f:
            if browser == "follow":
                follow = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "follow-browser")
                f.write(f'#!/bin/sh\nexec "{follow}" --ca "{ca}" --log "{self.opened_log}" '
                        f'--page "{self.browser_page}" "$1"\n')
            else:
                f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened_log}"\n')
        os.chmod(recorder, stat.S_IRWXU)
        applications = os.path.join(self.data_home, "applications")
        os.makedirs(applications)
        schemes = ["http", "https", "mailto", "tel"]
        with open(os.path.join(applications, "qb-fake-browser.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Fake Browser\n"
                    f"Exec={recorder} %u\nNoDisplay=true\n"
                    "MimeType=" + "".join(f"x-scheme-handler/{s};" for s in schemes) + "\n")
        with open(os.path.join(self.config_home, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n")
            for s in schemes:
                f.write(f"x-scheme-handler/{s}=qb-fake-browser.desktop\n")


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)
