"""What the tests that drive a program through an X display share: failures,
bounded waits, and an X server of the test's own."""

import os
import subprocess
import time

# Bounds, not expectations: on a machine running many tests at once a game has
# been seen to take over 20 s to show its window.
WAIT_SECONDS = 90.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=WAIT_SECONDS, interval=0.05):
    """Polls probe until it gives something true; fails after timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


def start_xvfb(width, height):
    """Xvfb on a free display number (it picks one and tells it), without a
    window manager. Returns the server's process and the display's name.

    Without -noreset the server resets when its last client leaves, and drops
    a client that is still connecting then: a probe by xdotool that ends just
    as the game connects would leave the game without a display."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
         "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    check(number.isdigit(), "Xvfb did not start")
    return server, ":" + number
