#!/usr/bin/python3
"""The Qt game as a process: how it ends, and how it does not start.

    game_process_test.py SCENARIO [ARGUMENT]

Each scenario starts build's kolvane (KOLVANE_GAME) with a settings folder of
its own and, where it needs one, an X server of its own (Xvfb on a free display
number, no window manager), changes settings as a player does (the keyboard
through the menu bar, the window's size), ends the game one way or another
and reads the settings file it left. Every wait is a bounded poll on a
condition: a window appears, the program ends.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xtest import Failure, WAIT_SECONDS, check, start_xvfb, wait_for  # noqa: E402

WINDOW_TITLE = "Kolvane for Windows 95"


class Display:
    """An X server of its own, on a free display number."""

    def __enter__(self):
        self.server, self.name = start_xvfb(1024, 768)
        return self

    def __exit__(self, *exc):
        self.end()

    def end(self):
        if self.server.poll() is None:
            self.server.terminate()
            self.server.wait(timeout=10)

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.name),
                                capture_output=True, text=True)
        return result.stdout if result.returncode == 0 else ""

    def window(self):
        found = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % re.escape(WINDOW_TITLE))
        return int(found.split()[0]) if found.split() else None

    def keys(self, window, *keys):
        # Real key events reach the focused window.
        self.xdotool("windowfocus", "--sync", str(window))
        self.xdotool("key", "--delay", "80", *keys)

    def close_box(self, window):
        """What a window manager sends when its close box is clicked."""
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        display = x11.XOpenDisplay(self.name.encode())
        check(display, "cannot open " + self.name)
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        x11.XCloseDisplay(display)  # flushes


class Game:
    """The game with a settings folder of its own."""

    def __init__(self, display=None, environment=None, settings=None):
        self.folder = tempfile.mkdtemp(prefix="kolvane-process-")
        if settings:
            os.makedirs(os.path.join(self.folder, "kolvane"))
            with open(os.path.join(self.folder, "kolvane", "KOLVANE.INI"), "w") as f:
                f.write(settings)
        env = dict(os.environ, XDG_CONFIG_HOME=self.folder, HOME=self.folder,
                   QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("XDG_RUNTIME_DIR", None)  # no sound server: the same on every machine
        if display:
            env["DISPLAY"] = display.name
        else:
            env.pop("DISPLAY", None)
        env.update(environment or {})
        self.display = display
        self.process = subprocess.Popen([os.environ["KOLVANE_GAME"]], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.window = None
        if display:
            try:
                self.window = wait_for("the window", lambda: self.gone_before("its window") or
                                       display.window())
            except Failure as failure:
                if self.process.poll() is None:
                    self.process.kill()
                    out, err = self.process.communicate()
                    shown = [display.xdotool("getwindowname", w).strip()
                             for w in display.xdotool("search", "--onlyvisible", "--name", ".").split()]
                    raise Failure("%s; the game said %r; the display shows %r" %
                                  (failure, (out + err).strip(), shown))
                raise

    def gone_before(self, what):
        """Fails at once, with what the game said, when it ended before what
        the test waits for."""
        if self.process.poll() is not None:
            out, err = self.process.communicate()
            raise Failure("the game ended (status %d) before %s: %s" %
                          (self.process.returncode, what, (out + err).strip()))
        return None

    def wait_exit(self, timeout=WAIT_SECONDS):
        try:
            out, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.communicate()
            raise Failure("the game did not end")
        return self.process.returncode, err

    def settings(self):
        path = os.path.join(self.folder, "kolvane", "KOLVANE.INI")
        check(os.path.exists(path), "no settings file was written")
        with open(path, encoding="utf-8") as f:
            return dict(line.strip().split("=", 1) for line in f if "=" in line)

    def play_first_move(self):
        """A click starts a game, a click on d3 is black's first move."""
        out = self.display.xdotool("getwindowgeometry", "--shell", str(self.window))
        values = dict(line.split("=") for line in out.split())
        x, y = int(values["X"]), int(values["Y"])
        # The menu bar's height is the style's: the clicks are far enough
        # inside the board (d3 is 40 pixels high) for any bar of 5 to 35.
        menu_bar = 20
        for cx, cy in ((320, 220), (190, 160)):
            self.display.xdotool("mousemove", str(x + cx), str(y + menu_bar + cy), "click", "1")
        # Off the board, away from where the menus drop down.
        self.display.xdotool("mousemove", str(x + 600), str(y + menu_bar + 400))
        self.settle()

    def change_settings(self):
        """Sound off through the menu bar's keys, and a wider window."""
        self.display.keys(self.window, "F10", "Right", "Down", "Down", "Return")
        self.display.xdotool("windowsize", str(self.window), "700", "500")
        wait_for("the new size", lambda: "WIDTH=700" in self.display.xdotool(
            "getwindowgeometry", "--shell", str(self.window)))
        self.settle()

    def settle(self):
        """Waits until the game has handled every event that reached it so far:
        X delivers a client's events in order, so a dialog that keys open now
        shows only once the game has handled all that came before."""
        def dialog():
            found = self.display.xdotool("search", "--onlyvisible", "--name", "^ゲーム設定$")
            return int(found.split()[0]) if found.split() else None
        self.display.keys(self.window, "F10", "Right", "Down", "Return")
        self.display.keys(wait_for("the settings dialog", dialog), "Escape")
        wait_for("the settings dialog to close", lambda: not dialog())
        self.wait_keyboard_back()

    def wait_keyboard_back(self):
        # The window takes the keyboard back by itself when a box closes:
        # there is no window manager here to give it.
        wait_for("the keyboard back at the window", lambda: self.display.xdotool(
            "getwindowfocus").split() == [str(self.window)])

    def check_changes_saved(self):
        settings = self.settings()
        check(settings.get("SOUND") == "0", "the sound switch was not saved: %r" % settings)
        check(settings.get("WINDOWSIZE", "").split(",")[2:3] == ["700"],
              "the window's width was not saved: %r" % settings)

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


# ---------------------------------------------------------------- scenarios

def scenario_signal(name, with_box=False):
    """SIGTERM, SIGHUP or SIGINT (Ctrl+C in the terminal) closes the game as
    its close box does: the settings of the run are saved, also while a box is
    open."""
    number = {"TERM": signal.SIGTERM, "HUP": signal.SIGHUP, "INT": signal.SIGINT}[name]
    if number == signal.SIGINT:
        # The game is the terminal's foreground program, which takes Ctrl+C,
        # even where this test runs with the interrupt ignored (started in the
        # background): a signal this process catches is the default one in
        # the programs it starts.
        signal.signal(signal.SIGINT, signal.default_int_handler)
    with Display() as display:
        # Two human players: a computer's move would put the pointer on its
        # square, perhaps over an open menu, in the middle of the keys.
        game = Game(display, settings="[KOLVANE]\nBLACK=2\nWHITE=2\n" if with_box else None)
        try:
            if with_box:
                game.play_first_move()
            game.change_settings()
            if with_box:
                # After a move the file menu's first item asks whether to start over.
                display.keys(game.window, "F10", "Return", "Return")
                wait_for("the start-over box", lambda: display.xdotool(
                    "search", "--onlyvisible", "--name", "^試合中止$"))
            game.process.send_signal(number)
            status, err = game.wait_exit()
            check(status == 0, "status %d after SIG%s: %s" % (status, name, err))
            game.check_changes_saved()
        finally:
            game.remove()


def scenario_display_lost():
    """The X server goes away: the run's settings are saved before the end."""
    with Display() as display:
        game = Game(display)
        try:
            game.change_settings()
            display.end()
            status, err = game.wait_exit()
            check(status == 1, "status %d when the display went: %s" % (status, err))
            game.check_changes_saved()
        finally:
            game.remove()


def scenario_no_display():
    """No display to open: one line that says so, and status 1."""
    game = Game()
    try:
        status, err = game.wait_exit()
        check(status == 1, "status %d without a display: %s" % (status, err))
        check(re.fullmatch(r"kolvane: no display could be opened \(DISPLAY is not set\)\n", err),
              "not one line about the display: %r" % err)
    finally:
        game.remove()


def scenario_end(way):
    """Closed from its window (the close box, or the file menu's exit), the
    game saves and ends without running the libraries' teardown at exit, which
    kept it alive for seconds after the window had gone. A library preloaded
    into it notes when that teardown runs."""
    with Display() as display:
        folder = tempfile.mkdtemp(prefix="kolvane-teardown-")
        mark = os.path.join(folder, "teardown")
        # Two human players, so that no computer's move moves the pointer.
        game = Game(display, {"LD_PRELOAD": os.environ["KOLVANE_EXIT_WATCH"],
                              "KOLVANE_EXIT_WATCH_FILE": mark,
                              "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") +
                              ":verify_asan_link_order=0"},
                    settings="[KOLVANE]\nBLACK=2\nWHITE=2\n")
        try:
            game.change_settings()
            if way == "close_box":
                display.close_box(game.window)
            else:
                game.play_first_move()
                # The start-over box, declined: the keys after it reach the window.
                display.keys(game.window, "F10", "Return", "Return")
                box = wait_for("the start-over box", lambda: display.xdotool(
                    "search", "--onlyvisible", "--name", "^試合中止$"))
                display.keys(box.split()[0], "Escape")
                wait_for("the start-over box to close", lambda: not display.xdotool(
                    "search", "--onlyvisible", "--name", "^試合中止$"))
                game.wait_keyboard_back()
                display.xdotool("key", "--delay", "80", "F10", "Down", "x")
            status, err = game.wait_exit()
            check(status == 0, "status %d after %s: %s" % (status, way, err))
            game.check_changes_saved()
            check(not os.path.exists(mark), "the libraries' teardown ran at the end")
        finally:
            game.remove()
            shutil.rmtree(folder, ignore_errors=True)


SCENARIOS = {
    "sigterm": lambda: scenario_signal("TERM"),
    "sighup": lambda: scenario_signal("HUP"),
    "sigint": lambda: scenario_signal("INT"),
    "sigterm_with_box": lambda: scenario_signal("TERM", with_box=True),
    "display_lost": scenario_display_lost,
    "no_display": scenario_no_display,
    "close_box": lambda: scenario_end("close_box"),
    "exit_command": lambda: scenario_end("exit_command"),
}


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in SCENARIOS:
        print(__doc__ + "\nscenarios: " + " ".join(SCENARIOS), file=sys.stderr)
        return 2
    try:
        SCENARIOS[sys.argv[1]]()
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        return 1
    print("PASS:", sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
