"""A virtual desktop (Xvfb with the openbox window manager) and a person's hands on it.

Every process started here dies with the test: each one gets its own process group, is
killed on every way out, and is also told by the kernel to die when the test process does.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import time

PR_SET_PDEATHSIG = 1
POLL_INTERVAL = 0.1
REQUIRED_TOOLS = ("Xvfb", "openbox", "xdotool", "xclip", "xprop", "import")


class StepFailed(Exception):
    """What the person saw went wrong, in words."""


def missing_tools():
    return [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]


def _die_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def wait_for(condition, what, timeout):
    """Polls until condition() gives something true and returns it; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise StepFailed(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(POLL_INTERVAL)


class Desktop:
    """Xvfb and openbox, and the commands that act on them."""

    def __init__(self, work_dir, log_dir, timeout):
        self.timeout = timeout
        self.log_dir = log_dir
        self.processes = []
        self.env = dict(os.environ)
        self.env["XDG_CONFIG_HOME"] = os.path.join(work_dir, "desktop-config")
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
        try:
            self.env["DISPLAY"] = self._start_xvfb()
            self.start(["openbox", "--sm-disable"], "openbox.log", self.env)
            wait_for(self._window_manager_ready, "the window manager", timeout)
        except BaseException:
            self.stop_all()
            raise

    # --- processes --------------------------------------------------------------------

    def start(self, command, log_name, env, cwd=None, pass_fds=()):
        log = open(os.path.join(self.log_dir, log_name), "ab")
        process = subprocess.Popen(command, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, pass_fds=pass_fds, start_new_session=True,
                                   preexec_fn=_die_with_parent)
        log.close()
        self.processes.append(process)
        return process

    def _start_xvfb(self):
        # Xvfb picks a free display itself and writes its number once it takes clients.
        read_end, write_end = os.pipe()
        try:
            self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                        "-noreset"], "xvfb.log", self.env, pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            with os.fdopen(read_end, "rb") as reader:
                read_end = None
                number = reader.readline().strip()
        finally:
            for fd in (read_end, write_end):
                if fd is not None:
                    os.close(fd)
        if not number:
            raise StepFailed("Xvfb did not start")
        return ":" + number.decode()

    def stop_all(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            process.wait()
        self.processes.clear()

    # --- X commands -------------------------------------------------------------------

    def run(self, *command, check=True):
        try:
            result = subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                    timeout=self.timeout)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"{' '.join(command)} did not answer") from None
        if check and result.returncode != 0:
            raise StepFailed(f"{' '.join(command)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result

    def _window_manager_ready(self):
        return b"window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False).stdout

    def visible_windows(self, pid):
        """The visible top-level windows of a process, as {window id: title}."""
        found = self.run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "",
                         check=False).stdout.split()
        windows = {}
        for window in found:
            name = self.run("xdotool", "getwindowname", window, check=False)
            if name.returncode == 0:
                windows[window.decode()] = name.stdout.decode(errors="replace").rstrip("\n")
        return windows

    def activate(self, window):
        self.run("xdotool", "windowactivate", "--sync", window)
        wait_for(lambda: self.run("xdotool", "getactivewindow", check=False).stdout.strip() == window.encode(),
                 f"window {window} to take the focus", self.timeout)

    def window_width(self, window):
        """The width of a window's client area, as the window manager has it."""
        geometry = self.run("xdotool", "getwindowgeometry", "--shell", window).stdout.decode()
        return int(dict(line.split("=", 1) for line in geometry.split())["WIDTH"])

    def click(self, window, x, y):
        """A left click at (x, y) of the window's client area."""
        self.run("xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")

    def type_text(self, text):
        self.run("xdotool", "type", "--delay", "25", text)

    def press(self, *keys):
        self.run("xdotool", "key", "--delay", "60", *keys)

    def clipboard(self):
        return self.run("xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING").stdout

    def screenshot(self, path):
        self.run("import", "-window", "root", path)

    def grab(self, window):
        """The window's pixels, as an Image."""
        return Image(self.run("import", "-window", window, "-depth", "8", "ppm:-").stdout)


class Image:
    """A PPM (P6) picture, enough to compare regions of it."""

    def __init__(self, data):
        fields = []
        position = 0
        while len(fields) < 4:
            while data[position:position + 1].isspace():
                position += 1
            end = position
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[position:end])
            position = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise StepFailed("the screen grab is not an 8-bit PPM picture")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[position + 1:]

    def region(self, x, y, width, height):
        rows = []
        for row in range(y, min(y + height, self.height)):
            start = (row * self.width + x) * 3
            rows.append(self.pixels[start:start + width * 3])
        return b"".join(rows)
