"""Starting and watching the real program inside a private desktop session."""

import os
import subprocess

from session import wait_for


class Program:
    def __init__(self, session, binary, **env):
        self.session = session
        self.process = session.spawn([binary], env=session.env(**env),
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def wait_started(self, timeout=30):
        def started():
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended early with {self.process.returncode}: "
                                     f"{self.process.stderr.read()}")
            try:
                return "(built)" in self.session.read_data("quillbrook.log").splitlines()[-1]
            except (FileNotFoundError, IndexError):
                return False
        wait_for(started, timeout=timeout, what="the program to start")
        wait_for(self.window, timeout=timeout, what="the window")
        return self

    def window(self, visible_only=True):
        argv = ["xdotool", "search"] + (["--onlyvisible"] if visible_only else []) + ["--name", "^Quillbrook$"]
        ids = self.session.run(argv).stdout.split()
        return ids[-1] if ids else None

    def page_process(self):
        """The pid of the web view's page process, or None while there is none."""
        try:
            for task in os.listdir(f"/proc/{self.process.pid}/task"):
                with open(f"/proc/{self.process.pid}/task/{task}/children") as f:
                    for child in f.read().split():
                        with open(f"/proc/{child}/comm") as c:
                            if c.read().startswith("WebKitWebProces"):
                                return int(child)
        except FileNotFoundError:  # a process or thread that just ended
            pass
        return None

    def terminate(self, timeout=15):
        self.process.terminate()
        return self.process.wait(timeout=timeout)

    def alive(self):
        return self.process.poll() is None
