#!/usr/bin/python3
"""The Windows game under Wine, played through an X display as a player plays it.

    wine_game_test.py prepare [DPI]        makes the build's Wine prefix ready for the game
                                           (at a display scale of DPI pixels per inch)
    wine_game_test.py prepare proportional the same without a Japanese face of fixed pitch
                                           (FONTCONFIG_FILE names a file for Wine's fontconfig)
    wine_game_test.py display COMMAND...   runs COMMAND on an X display of its own (2560 x 1600)
    wine_game_test.py SCENARIO             plays one of the scenarios at the end of this file

The build tells the paths through the environment: KOLVANE_WINE_RUN (runs a
Windows program in the build's prefix), KOLVANE_WINE_PREFIX, KOLVANE_EXE,
KOLVANE_HEADLESS_SCENES (the headless backend's pictures) and
KOLVANE_WIN32_SCENES (the Win32 backend's pictures with the boxes of their
text).

Each scenario gets an X server of its own (Xvfb, 1024 x 768 unless it says
otherwise, no window manager), starts kolvane.exe, drives it with xdotool (the pointer, and keys
into the focused window), reads the screen with ImageMagick's import and the
settings file from the prefix's AppData. Every wait is a bounded poll on a
condition: a window appears, pixels change, the program ends.

Wine takes the user's language from the Unix locale, so the programs run as a
Japanese user (ja_JP.UTF-8) unless a scenario says otherwise (de_DE.UTF-8, a
German one). The locales are compiled into the prefix by prepare, with
localedef from Debian's locale sources, and found through LOCPATH.
"""

import os
import re
import shutil
import stat
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xtest import Failure, WAIT_SECONDS, check, start_xvfb, wait_for  # noqa: E402

WINDOW_TITLE = "Kolvane for Windows 95"
DESKTOP = (1024, 768)
# Room for the largest window of the scene pictures, and a desktop that a
# display scaled to 200 % does not count as small.
LARGE_DESKTOP = (2560, 1600)
FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
# Proportional, as the face it stands for: a Japanese Windows' menus and boxes
# are in "MS UI Gothic" ("MS Shell Dlg" in a Japanese prefix).
UI_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
UI_FACE = "MS UI Gothic"
# Wine's own fonts (Debian's fonts-wine): Tahoma for "MS Shell Dlg", the
# menus and the captions, Marlett for the caption buttons. Debian's Wine does
# not find them where the package puts them, so the prefix gets a copy.
WINE_FONT_FOLDERS = ["/usr/share/wine/fonts", "/usr/lib/x86_64-linux-gnu/wine/fonts"]
WINE_FONTS_NEEDED = ["tahoma.ttf", "marlett.ttf"]
# Hangul, Chinese and half-width Cyrillic, which IPAGothic lacks.
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
GAME_FACE = "ＭＳ ゴシック"

GREEN = (0, 255, 0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
FRAME_LEGAL_BLACK = (128, 0, 0)

SQ_EMPTY, SQ_BLACK, SQ_WHITE = 0, 1, 2

# The users' locales: Japanese, and German for a user the game speaks English to.
LOCALES = {"ja": "ja_JP.UTF-8", "de": "de_DE.UTF-8", "it": "it_IT.UTF-8"}


def env_path(name):
    value = os.environ.get(name)
    check(value, name + " is not set (the build sets it for the tests)")
    return value


# ---------------------------------------------------------------- pictures

class Picture:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def region(self, left, top, right, bottom):
        rows = [self.data[3 * (y * self.width + left):3 * (y * self.width + right)]
                for y in range(top, bottom)]
        return b"".join(rows)


def parse_ppm(data):
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    check(fields[0] == b"P6" and fields[3] == b"255", "not a binary PPM picture")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + 3 * width * height]
    check(len(pixels) == 3 * width * height, "a short PPM picture")
    return Picture(width, height, pixels)


def read_ppm(path):
    with open(path, "rb") as f:
        return parse_ppm(f.read())


def read_boxes(path):
    with open(path) as f:
        return [tuple(int(v) for v in line.split()) for line in f if line.strip()]


def in_text(boxes, x, y):
    # A glyph may reach a pixel past its advance box.
    return any(l - 1 <= x <= r and t - 1 <= y <= b for l, t, r, b in boxes)


# ---------------------------------------------------------------- the board

DIRECTIONS = [(-1, -1), (0, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (0, 1), (1, 1)]


def start_position():
    board = {(c, r): SQ_EMPTY for c in range(1, 9) for r in range(1, 9)}
    board[(4, 4)] = board[(5, 5)] = SQ_WHITE
    board[(5, 4)] = board[(4, 5)] = SQ_BLACK
    return board


def flips(board, square, colour):
    if board[square] != SQ_EMPTY:
        return []
    found = []
    for dc, dr in DIRECTIONS:
        run, (c, r) = [], (square[0] + dc, square[1] + dr)
        while board.get((c, r)) == 3 - colour:
            run.append((c, r))
            c, r = c + dc, r + dr
        if run and board.get((c, r)) == colour:
            found += run
    return found


def played(board, square, colour):
    """The board after a stone of colour lands on square, with its flips."""
    after = dict(board)
    for s in flips(board, square, colour):
        after[s] = colour
    after[square] = colour
    return after


def legal_moves(board, colour):
    return [(c, r) for r in range(1, 9) for c in range(1, 9) if flips(board, (c, r), colour)]


def scripted_game():
    """A whole game of plain Reversi (no mines) by a fixed rule: the moves
    in order, each (square, colour), with (None, colour) for a pass."""
    board, colour, moves, n = start_position(), SQ_BLACK, [], 0
    while True:
        legal = legal_moves(board, colour)
        if not legal:
            if not legal_moves(board, 3 - colour):
                return moves, board
            moves.append((None, colour))
            colour = 3 - colour
            continue
        square = legal[(2 * n + 4) % len(legal)]  # this rule gives white three passes
        n += 1
        for s in flips(board, square, colour):
            board[s] = colour
        board[square] = colour
        moves.append((square, colour))
        colour = 3 - colour


# ---------------------------------------------------------------- the X display

WINESERVER = "/usr/lib/wine/wineserver"


def wait_for_wine_to_end():
    """Waits until the prefix's server has ended (a few seconds after the last
    program): its desktop process stays with the display it started on."""
    env = dict(os.environ)
    env["WINEPREFIX"] = env_path("KOLVANE_WINE_PREFIX")
    subprocess.run([WINESERVER, "-w"], env=env, timeout=2 * WAIT_SECONDS)


class Display:
    """An X server of its own, on a free display number."""

    def __init__(self, size=DESKTOP):
        self.size = size

    def __enter__(self):
        self.server, self.name = start_xvfb(*self.size)
        return self

    def __exit__(self, *exc):
        # The prefix's server and desktop end with the display, so that the
        # next run brings up its own on its own display.
        wait_for_wine_to_end()
        self.server.terminate()
        self.server.wait(timeout=10)

    def env(self, language="ja"):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        env["LOCPATH"] = locale_folder()
        env["LANG"] = LOCALES[language]
        return env

    def xdotool(self, *args, check_result=True):
        result = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True)
        if check_result and result.returncode != 0:
            raise Failure("xdotool %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def windows(self, name):
        """The visible windows whose title is name."""
        found = []
        out = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % re.escape(name),
                           check_result=False)
        for line in out.split():
            found.append(int(line))
        return found

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", str(window))
        values = dict(line.split("=") for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def capture(self, left, top, width, height):
        data = subprocess.run(
            ["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, left, top),
             "-depth", "8", "ppm:-"], env=self.env(), capture_output=True, check=True).stdout
        return parse_ppm(data)

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=") for line in out.split())
        return int(values["X"]), int(values["Y"])

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", str(window))

    def keys(self, window, *keys):
        # Real key events go to the focused window; events sent to a window
        # directly would be synthetic.
        self.focus(window)
        self.xdotool("key", "--delay", "30", *keys)


# ---------------------------------------------------------------- the game

def locale_folder():
    return os.path.join(env_path("KOLVANE_WINE_PREFIX"), "locales")


def appdata():
    users = os.path.join(env_path("KOLVANE_WINE_PREFIX"), "drive_c", "users")
    names = [n for n in os.listdir(users) if n != "Public"]
    check(len(names) == 1, "expected one user in the Wine prefix, found %s" % names)
    return os.path.join(users, names[0], "AppData", "Roaming", "Kolvane")


def ini_path():
    return os.path.join(appdata(), "KOLVANE.INI")


def fresh_settings(text=None):
    shutil.rmtree(appdata(), ignore_errors=True)
    if text is not None:
        os.makedirs(appdata())
        with open(ini_path(), "w", newline="") as f:
            f.write(text)


def read_settings():
    with open(ini_path(), newline="") as f:
        return f.read()


class Game:
    """One run of kolvane.exe on a display."""

    def __init__(self, display, client=(640, 440), trace_sound=False, log=None, language="ja"):
        self.display = display
        self.client_size = client
        env = display.env(language)
        if trace_sound:
            env["WINEDEBUG"] = "trace+winmm"
        self.log_path = log
        self.log = open(log, "w") if log else subprocess.DEVNULL
        self.process = subprocess.Popen([env_path("KOLVANE_WINE_RUN"), env_path("KOLVANE_EXE")],
                                        env=env, stdout=self.log, stderr=self.log)
        self.window = wait_for("the main window", lambda: self.ended_before("its window") or
                               self.only(WINDOW_TITLE))
        x, y, w, h = display.geometry(self.window)
        cw, ch = client
        # Wine draws the frame itself: equal borders left, right and below.
        border = (w - cw) // 2
        self.outer = (x, y, w, h)
        self.origin = (x + border, y + h - ch - border)

    def only(self, title):
        found = self.display.windows(title)
        return found[0] if len(found) == 1 else None

    def ended_before(self, what):
        """Fails at once when the game ended before what the test waits for."""
        status = self.process.poll()
        check(status is None, "the game ended (status %s) before %s" % (status, what))
        return None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=20)
        if self.log is not subprocess.DEVNULL:
            self.log.close()
        # The prefix's server ends with its last program; a game started in
        # that instant could meet it ending and fail at once. The next game
        # starts a server of its own.
        wait_for_wine_to_end()

    def wait_exit(self):
        try:
            return self.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end")

    # Client coordinates, as the game scales its logical 640 x 440 space.
    def scale(self, x, y):
        cw, ch = self.client_size
        return x * cw // 640, y * ch // 440

    def screen(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def picture(self):
        return self.display.capture(*self.origin, *self.client_size)

    def square_centre(self, square):
        c, r = square
        return self.scale(40 * c + 30, 40 * r + 40)

    def square_corner(self, square):
        c, r = square
        return self.scale(40 * c + 10, 40 * r + 20)

    def read_square(self, picture, square):
        """SQ_BLACK or SQ_WHITE for a stone, SQ_EMPTY for anything else."""
        cx, cy = self.square_centre(square)
        probe = picture.pixel(cx - self.scale(10, 0)[0], cy)
        return {BLACK: SQ_BLACK, WHITE: SQ_WHITE}.get(probe, SQ_EMPTY)

    def read_board(self, picture=None):
        picture = picture or self.picture()
        return {(c, r): self.read_square(picture, (c, r)) for c in range(1, 9) for r in range(1, 9)}

    def wait_board(self, expected, what):
        try:
            wait_for(what, lambda: self.read_board() == expected)
        except Failure:
            picture = self.picture()
            self.save(picture, "failure.ppm")
            seen = self.read_board(picture)
            wrong = {s: (seen[s], expected[s]) for s in expected if seen[s] != expected[s]}
            raise Failure("timed out waiting for %s; squares (seen, expected): %s; the screen is "
                          "in failure.ppm" % (what, wrong))

    @staticmethod
    def save(picture, name):
        with open(os.path.join(os.getcwd(), name), "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (picture.width, picture.height) + picture.data)

    def move_to(self, square, offset=(0, 0)):
        x, y = self.square_centre(square)
        self.display.xdotool("mousemove", *map(str, self.screen(x + offset[0], y + offset[1])))

    def click(self, square):
        self.move_to(square)
        self.display.xdotool("click", "1")

    def park_pointer(self):
        """Over the panel, off the board: the board cursor goes (0, 0). Moved
        twice, so that the window surely sees a move."""
        for dx in (0, 1):
            self.display.xdotool("mousemove", *map(str, self.screen(*self.scale(520 + dx, 420))))

    def keys(self, *keys):
        self.display.keys(self.window, *keys)

    def answer_box(self, title, key="Return"):
        box = wait_for("a box titled " + title, lambda: self.only(title))
        self.display.keys(box, key)
        wait_for("the box to close", lambda: not self.display.windows(title))

    def sound_calls(self):
        """(image address, flags) of every PlaySound call, in order, and the
        RIFF size the system read from each image it began to play."""
        with open(self.log_path, errors="replace") as f:
            log = f.read()
        calls = re.findall(r"MULTIMEDIA_PlaySound pszSound='([0-9A-Fa-f]+)' hmod=\S+ "
                           r"fdwSound=([0-9A-Fa-f]+)", log)
        sizes = {}
        for address, size in re.findall(r"Memory sound ([0-9A-Fa-f]+)\n[^\n]*ParentChunk "
                                        r"ckid=RIFF fccType=WAVE cksize=([0-9A-Fa-f]+)", log):
            sizes[int(address, 16)] = int(size, 16)
        return [(int(a, 16), int(f, 16)) for a, f in calls], sizes


# ---------------------------------------------------------------- the scenarios

def panel(picture):
    """The status panel right of the board."""
    return picture.region(picture.width * 400 // 640, 0, picture.width, picture.height)


def marked_mine(game, picture, square):
    """Whether an empty square of the centre block shows "Ｘ": its strokes
    cross in the middle, where "○" leaves the square green."""
    cx, cy = game.square_centre(square)
    return any(picture.pixel(cx + dx, cy + dy) != GREEN for dx in (-1, 0, 1) for dy in (-1, 0, 1))


def no_game_outside_text_matches(game, scene="no-game"):
    size = "%dx%d" % game.client_size
    expected = read_ppm(os.path.join(env_path("KOLVANE_HEADLESS_SCENES"), "%s-%s.ppm" % (scene, size)))
    boxes = read_boxes(os.path.join(env_path("KOLVANE_WIN32_SCENES"), "%s-%s.txt" % (scene, size)))
    mask = [[in_text(boxes, x, y) for x in range(expected.width)] for y in range(expected.height)]

    def matches():
        shown = game.picture()
        differing = [(x, y) for y in range(expected.height) for x in range(expected.width)
                     if not mask[y][x] and shown.pixel(x, y) != expected.pixel(x, y)]
        return not differing

    wait_for("the %s scene, equal to the headless picture outside text" % scene, matches)
    compared = sum(not m for row in mask for m in row)
    check(compared > expected.width * expected.height * 3 // 4, "text covers too much to compare")


def scenario_first_start(display):
    """A first start: the window, its place and picture; a click starts a
    game, a legal click places a stone, the computer answers and moves the
    pointer onto its square; the menu's exit writes the settings file."""
    fresh_settings()
    game = Game(display)
    try:
        check(game.outer[:2] == (192, 164), "window at %s, not centred by its client" % (game.outer[:2],))
        no_game_outside_text_matches(game)

        no_game = game.picture()
        game.click((1, 1))  # no game yet: a click starts one
        picture = wait_for("the new game", lambda: (lambda p: p if panel(p) != panel(no_game)
                                                    else None)(game.picture()))
        # The centre block shows its truth: "○" (the middle left green) or "Ｘ".
        board = start_position()
        legal = legal_moves(board, SQ_BLACK)
        safe = [s for s in legal if not marked_mine(game, picture, s)]
        square = safe[0] if safe else legal[0]

        game.move_to(square)
        x, y = game.square_corner(square)
        wait_for("the cursor frame of a legal square",
                 lambda: game.picture().pixel(x + 1, y + 20) == FRAME_LEGAL_BLACK)
        game.display.xdotool("click", "1")
        if safe:
            board = played(board, square, SQ_BLACK)
        else:
            # A mine: the square becomes white's, with white's flips.
            board = played(board, square, SQ_WHITE)

        # The computer (white) answers at the next tick, faster than the
        # screen can be read twice: the board then holds the human's move and
        # one of white's, or of a mine under it, black's stone there.
        answers = [played(board, s, colour) for s in legal_moves(board, SQ_WHITE)
                   for colour in (SQ_WHITE, SQ_BLACK)]
        def answered():
            shown = game.read_board()
            return shown if shown in answers and game.read_board() == shown else None
        after = wait_for("the human's move and the computer's answer", answered)
        new = [s for s in after if board[s] == SQ_EMPTY and after[s] != SQ_EMPTY]
        check(len(new) == 1, "the computer's move is not one new stone: %s" % new)
        x, y = game.square_corner(new[0])
        expected = game.screen(x + game.scale(30, 30)[0], y + game.scale(30, 30)[1])
        check(game.display.pointer() == expected,
              "pointer at %s, not on the computer's square %s" % (game.display.pointer(), expected))

        game.keys("alt+f", "x")
        check(game.wait_exit() == 0, "exit status")
        # A new file gets Windows' line ends.
        check(read_settings() == "[KOLVANE]\r\nWINDOWSIZE=192,164,640,440\r\nMINE=30\r\nLEVEL=2\r\n"
              "BLACK=2\r\nWHITE=1\r\nSOUND=1\r\nPASS=1\r\nPUTABLE=0\r\n",
              "settings file:\n" + repr(read_settings()))
    finally:
        game.close()


def scenario_settings_dialog(display):
    """The settings dialog from the menu, OK applying it; a switch of the
    menu; closing the window saves; the next run starts with what was kept.
    The settings file is a link (on the Unix side) to a file elsewhere, which
    takes the settings while the link stays."""
    fresh_settings()
    os.makedirs(appdata())
    kept = os.path.join(os.path.dirname(appdata()), "kolvane-kept.ini")
    with open(kept, "w") as f:
        f.write("; kept elsewhere\n")
    os.symlink(os.path.join("..", "kolvane-kept.ini"), ini_path())
    game = Game(display)
    try:
        no_game_outside_text_matches(game)
        before = panel(game.picture())

        game.keys("alt+o", "Return")  # the first item: ゲーム設定...
        dialog = wait_for("the settings dialog", lambda: game.only("ゲーム設定"))
        # OK, Cancel, the checked radio button of each row, the mine count.
        game.display.keys(dialog, "Tab", "Tab", "Tab", "Tab", "1", "2", "Tab", "Down", "Return")
        wait_for("the dialog to close", lambda: not game.display.windows("ゲーム設定"))
        after = wait_for("the panel to show the new settings",
                         lambda: (lambda p: p if panel(p) != before else None)(game.picture()))

        game.keys("alt+o", "Down", "Return")  # 効果音 off
        game.keys("alt+F4")
        check(game.wait_exit() == 0, "exit status")
        settings = read_settings()
        for line in ("MINE=12", "LEVEL=3", "SOUND=0", "BLACK=2", "WHITE=1"):
            check("\n" + line + "\n" in settings, "settings file without %s:\n%s" % (line, settings))
    finally:
        game.close()

    again = Game(display)
    try:
        wait_for("the kept settings on the panel", lambda: again.picture().data == after.data)
        again.keys("alt+f", "x")
        check(again.wait_exit() == 0, "exit status")
        check(read_settings() == settings, "a second save changed the file:\n" + read_settings())
        check(os.path.islink(ini_path()), "the settings file is no longer a link")
        check(set(os.listdir(appdata())) == {"KOLVANE.INI"}, "files left: %s" % os.listdir(appdata()))
    finally:
        again.close()


def scenario_whole_game(display):
    """Two humans play a whole game, moves by the mouse and by the keyboard
    in turn; the passes and the result come in boxes; every move asks for
    the click sound through PlaySound."""
    fresh_settings("[KOLVANE]\r\nMINE=0\r\nBLACK=2\r\nWHITE=2\r\nPASS=1\r\n")
    log = os.path.join(os.getcwd(), "whole_game.log")
    game = Game(display, trace_sound=True, log=log)
    try:
        no_game_outside_text_matches(game)
        game.keys("Return")  # no game: Enter starts one; the cursor goes to (1, 1)
        moves, final = scripted_game()
        board = start_position()
        placed = 0
        for i, (square, colour) in enumerate(moves):
            if square is None:
                continue
            if placed % 2 == 0:
                game.click(square)
            else:
                # From a known cursor: the pointer off the board gives (0, 0),
                # the first key (1, 1), then the arrows walk to the square.
                game.park_pointer()
                game.keys("Left")
                walk = ["Right"] * (square[0] - 1) + ["Down"] * (square[1] - 1)
                game.keys(*(walk + ["Return"]))
            placed += 1
            board = played(board, square, colour)
            # A pass, and the end, come in a box over the board at the next tick.
            passes = 0
            while i + 1 + passes < len(moves) and moves[i + 1 + passes][0] is None:
                game.answer_box("情報")
                passes += 1
            if i + 1 + passes == len(moves):
                game.answer_box("情報")  # the result
            game.wait_board(board, "move %d at %s" % (i + 1, square))
        check(board == final, "the model's game went astray")
        game.keys("Return")  # game over: Enter clears the board
        game.wait_board(start_position(), "the board cleared after the game")
        game.keys("alt+f", "x")
        check(game.wait_exit() == 0, "exit status")

        calls, _ = game.sound_calls()
        # Two for every move (a stop, the click), a stop at the end.
        check(len(calls) == 2 * placed + 1, "%d PlaySound calls for %d moves" % (len(calls), placed))
        check(calls[-1] == (0, 0), "the program's end does not stop the sound")
        click = calls[1][0]
        for n in range(placed):
            check(calls[2 * n] == (0, 0), "the call before sound %d does not stop" % n)
            # SND_ASYNC | SND_NODEFAULT | SND_MEMORY
            check(calls[2 * n + 1] == (click, 7), "sound %d is %s" % (n, calls[2 * n + 1]))
    finally:
        game.close()


def scenario_mine_explodes(display):
    """A move onto a mine: the click sound is cut off by the explosion's, and
    when the animation is over the square holds the opponent's stone."""
    fresh_settings("[KOLVANE]\r\nMINE=60\r\nBLACK=2\r\nWHITE=2\r\n")  # a mine under every square
    log = os.path.join(os.getcwd(), "mine_explodes.log")
    game = Game(display, trace_sound=True, log=log)
    try:
        no_game_outside_text_matches(game)
        game.click((1, 1))
        square = (4, 3)
        game.move_to(square)
        x, y = game.square_corner(square)
        wait_for("the cursor frame", lambda: game.picture().pixel(x + 1, y + 20) == FRAME_LEGAL_BLACK)
        game.display.xdotool("click", "1")
        board = start_position()
        board[square] = SQ_WHITE
        game.wait_board(board, "white's stone on the exploded square")
        game.keys("alt+F4")
        check(game.wait_exit() == 0, "exit status")

        calls, sizes = game.sound_calls()
        check(len(calls) == 5, "PlaySound calls: %s" % calls)
        click, bang = calls[1][0], calls[3][0]
        # Each sound stops the one before; the end of the program stops the last.
        check(calls == [(0, 0), (click, 7), (0, 0), (bang, 7), (0, 0)] and click != bang,
              "PlaySound calls: %s" % calls)
        # The system read the explosion's image: 8-bit, 8 kHz, RIFF size 4448.
        check(sizes.get(bang) == 4448, "the second sound is not the explosion: %s" % sizes)
        check(sizes.get(click, 11514) == 11514, "the first sound is not the click: %s" % sizes)
    finally:
        game.close()


def scenario_fifo_settings(display):
    """A FIFO under the settings file's name (which under Wine a Windows
    program sees as a pipe): the game starts at once with its defaults, and
    its save leaves the FIFO alone."""
    fresh_settings()
    os.makedirs(appdata())
    os.mkfifo(ini_path())
    game = Game(display)
    try:
        no_game_outside_text_matches(game)
        game.keys("alt+F4")
        check(game.wait_exit() == 0, "exit status")
        check(stat.S_ISFIFO(os.lstat(ini_path()).st_mode), "the FIFO was replaced")
        check(os.listdir(appdata()) == ["KOLVANE.INI"], "files left: %s" % os.listdir(appdata()))
    finally:
        game.close()


def close_dialog(game, title, key="Escape"):
    dialog = wait_for("the dialog " + title, lambda: game.only(title))
    game.display.keys(dialog, key)
    wait_for("the dialog %s to close" % title, lambda: not game.display.windows(title))


def scenario_english(display):
    """An Italian user: the game comes up in English (the panel, the settings
    dialog, the about box), and the file stays without a language. The
    language menu at the end of the options menu turns every text to Japanese
    at once; the end of the game saves LANGUAGE=ja, which the next run keeps
    for the same user."""
    fresh_settings()
    game = Game(display, language="it")
    try:
        no_game_outside_text_matches(game, "no-game-en")
        game.keys("alt+o", "Return")  # the first item: Settings...
        close_dialog(game, "Game settings")
        game.keys("alt+h", "Return")
        close_dialog(game, "About Kolvane", "Return")
        game.keys("alt+f", "x")
        check(game.wait_exit() == 0, "exit status")
        check("LANGUAGE" not in read_settings(), "a language nobody chose:\n" + read_settings())
    finally:
        game.close()

    game = Game(display, language="it")
    try:
        no_game_outside_text_matches(game, "no-game-en")
        # The last item opens the languages; the first of them: 日本語.
        game.keys("alt+o", "Up", "Return", "Return")
        no_game_outside_text_matches(game, "no-game")
        game.keys("alt+o", "Return")
        close_dialog(game, "ゲーム設定")
        game.keys("alt+f", "x")
        check(game.wait_exit() == 0, "exit status")
        # Saved with the other settings when the game ends, after them.
        lines = read_settings().splitlines()
        check(lines[-2:] == ["PUTABLE=0", "LANGUAGE=ja"], "settings file:\n" + read_settings())
    finally:
        game.close()

    again = Game(display, language="de")
    try:
        no_game_outside_text_matches(again, "no-game")
        again.keys("alt+f", "x")
        check(again.wait_exit() == 0, "exit status")
        check("LANGUAGE=ja" in read_settings().splitlines(), "settings file:\n" + read_settings())
    finally:
        again.close()


def scenario_session_end(display):
    """The session ends while the game runs (wineboot ends it as a logoff
    would, with WM_QUERYENDSESSION and WM_ENDSESSION to every window, then
    ends the programs): what the player changed is saved, as at exit."""
    fresh_settings()
    game = Game(display)
    try:
        no_game_outside_text_matches(game)
        before = panel(game.picture())
        game.keys("alt+o", "Return")
        dialog = wait_for("the settings dialog", lambda: game.only("ゲーム設定"))
        game.display.keys(dialog, "Tab", "Tab", "Tab", "Tab", "1", "2", "Tab", "Down", "Return")
        wait_for("the dialog to close", lambda: not game.display.windows("ゲーム設定"))
        wait_for("the panel to show the new settings", lambda: panel(game.picture()) != before)
        subprocess.run([env_path("KOLVANE_WINE_RUN"), "wineboot", "--end-session"],
                       env=display.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60, check=True)
        game.wait_exit()
        check(os.path.exists(ini_path()), "the session's end saved no settings")
        settings = read_settings()
        for line in ("MINE=12", "LEVEL=3", "WINDOWSIZE=192,164,640,440"):
            check("\r\n" + line + "\r\n" in settings,
                  "settings file without %s:\n%s" % (line, settings))
    finally:
        game.close()


def close_by_message(display):
    """A close as the taskbar's: WM_CLOSE to the game's window (taskkill
    without /f posts it)."""
    subprocess.run([env_path("KOLVANE_WINE_RUN"), "taskkill", "/im", "kolvane.exe"],
                   env=display.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=60, check=True)


def system_command(game, key):
    """A command of the window's system menu by its letter: "n" minimises,
    "x" maximises, in English and Japanese alike."""
    game.keys("alt+space", key)


def scenario_minimised_and_maximised(display):
    """Closed while minimised, the game saves what the player changed and the
    window's normal place; maximised, it saves its normal place and size, not
    the screen's, and the next start opens the window there."""
    fresh_settings()
    game = Game(display)
    try:
        no_game_outside_text_matches(game)
        normal = game.outer
        game.keys("alt+o", "Down", "Return")  # 効果音 off
        system_command(game, "n")
        wait_for("the window minimised", lambda: display.geometry(game.window)[2] < normal[2] // 2)
        close_by_message(display)
        check(game.wait_exit() == 0, "exit status")
        check(os.path.exists(ini_path()), "a minimised end saved no settings")
        settings = read_settings()
        for line in ("WINDOWSIZE=192,164,640,440", "SOUND=0"):
            check("\r\n" + line + "\r\n" in settings, "settings file without %s:\n%s" % (line, settings))
    finally:
        game.close()

    game = Game(display)
    try:
        check(game.outer == normal, "window at %s, not %s" % (game.outer, normal))
        system_command(game, "x")
        wait_for("the window maximised", lambda: display.geometry(game.window)[2] > DESKTOP[0])
        game.keys("alt+o", "Down", "Return")  # 効果音 on
        game.keys("alt+f", "x")
        check(game.wait_exit() == 0, "exit status")
        settings = read_settings()
        for line in ("WINDOWSIZE=192,164,640,440", "SOUND=1"):
            check("\r\n" + line + "\r\n" in settings, "settings file without %s:\n%s" % (line, settings))
    finally:
        game.close()

    # Maximised, then minimised: the normal place still.
    game = Game(display)
    try:
        check(game.outer == normal, "window at %s, not %s" % (game.outer, normal))
        system_command(game, "x")
        wait_for("the window maximised", lambda: display.geometry(game.window)[2] > DESKTOP[0])
        system_command(game, "n")
        wait_for("the window minimised", lambda: display.geometry(game.window)[2] < normal[2] // 2)
        close_by_message(display)
        check(game.wait_exit() == 0, "exit status")
        check("\r\nWINDOWSIZE=192,164,640,440\r\n" in read_settings(),
              "settings file:\n" + read_settings())
    finally:
        game.close()


def scenario_work_area(display):
    """A taskbar at the top and one at the left (the desktop's work area, as a
    desktop's panels set it): the first window is centred by its client in
    what they leave."""
    subprocess.run(["xprop", "-root", "-format", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                    "60, 30, 964, 700"], env=display.env(), check=True)
    fresh_settings()
    game = Game(display)
    try:
        # 60 + (964 - 640) / 2, 30 + (700 - 440) / 2
        check(game.outer[:2] == (222, 160), "window at %s, not centred in the work area"
              % (game.outer[:2],))
        game.keys("alt+f", "x")
        check(game.wait_exit() == 0, "exit status")
        check("\r\nWINDOWSIZE=222,160,640,440\r\n" in read_settings(),
              "settings file:\n" + read_settings())
    finally:
        game.close()


def scenario_start_over_box(display):
    """The box before a running game is abandoned, the one without an owner:
    when it closes, by either button, the window has the keyboard again
    (keys reach it without a click or a focus from outside)."""
    fresh_settings("[KOLVANE]\r\nMINE=0\r\nBLACK=2\r\nWHITE=2\r\n")
    game = Game(display)
    try:
        no_game_outside_text_matches(game)
        game.click((1, 1))  # no game yet: a click starts one
        board = played(start_position(), (4, 3), SQ_BLACK)
        game.click((4, 3))
        game.wait_board(board, "black's first move")
        colour = SQ_WHITE
        for answer in ("Escape", "Return"):  # Cancel: the game goes on; OK: a new one
            game.keys("alt+f", "g")
            box = wait_for("the box 試合中止", lambda: game.only("試合中止"))
            display.keys(box, answer)
            wait_for("the box to close", lambda: not display.windows("試合中止"))
            if answer == "Return":
                board, colour = start_position(), SQ_BLACK
                game.wait_board(board, "the new game")
            square = legal_moves(board, colour)[0]
            game.park_pointer()
            # Keys as the player types them, to whichever window has the keyboard.
            walk = ["Left"] + ["Right"] * (square[0] - 1) + ["Down"] * (square[1] - 1)
            display.xdotool("key", "--delay", "30", *(walk + ["Return"]))
            board = played(board, square, colour)
            game.wait_board(board, "a move by keys after the box closed with %s" % answer)
            colour = 3 - colour
        game.keys("alt+F4")
        check(game.wait_exit() == 0, "exit status")
    finally:
        game.close()


SCALED_CLIENT = (1280, 880)


def scenario_scaled_display(display):
    """A display scaled to 200 % (a prefix of 192 pixels per inch): the window
    opens at twice the default client size, centred by it, and shows the
    headless picture of that size outside text; the settings dialog grows
    with the scale. The saved size is the client's pixels, which the next
    start takes as they are."""
    fresh_settings()
    game = Game(display, client=SCALED_CLIENT)
    try:
        check(game.outer[:2] == (640, 360), "window at %s, not centred by its client" % (game.outer[:2],))
        no_game_outside_text_matches(game)
        game.keys("alt+o", "Return")
        dialog = wait_for("the settings dialog", lambda: game.only("ゲーム設定"))
        # 160 dialog units across: 280 pixels at the usual scale, where the
        # dialog font (IPAGothic 10 pt) averages 7 pixels a character.
        width = display.geometry(dialog)[2]
        check(width >= 2 * 280 * 9 // 10, "the settings dialog is %d pixels wide" % width)
        game.display.keys(dialog, "Escape")
        wait_for("the dialog to close", lambda: not game.display.windows("ゲーム設定"))
        game.keys("alt+f", "x")
        check(game.wait_exit() == 0, "exit status")
        settings = read_settings()
        check("\r\nWINDOWSIZE=640,360,1280,880\r\n" in settings, "settings file:\n" + settings)
    finally:
        game.close()

    again = Game(display, client=SCALED_CLIENT)
    try:
        no_game_outside_text_matches(again)
        again.keys("alt+f", "x")
        check(again.wait_exit() == 0, "exit status")
        check(read_settings() == settings, "a second save changed the file:\n" + read_settings())
    finally:
        again.close()


SCENARIOS = {
    "first_start": scenario_first_start,
    "settings_dialog": scenario_settings_dialog,
    "whole_game": scenario_whole_game,
    "mine_explodes": scenario_mine_explodes,
    "fifo_settings": scenario_fifo_settings,
    "english": scenario_english,
    "session_end": scenario_session_end,
    "minimised_and_maximised": scenario_minimised_and_maximised,
    "work_area": scenario_work_area,
    "start_over_box": scenario_start_over_box,
    "scaled_display": scenario_scaled_display,
}
# Scenarios on a larger screen than DESKTOP.
SCENARIO_DESKTOPS = {"scaled_display": LARGE_DESKTOP}


# ---------------------------------------------------------------- the prefix

def proportional_registry_file():
    """A Windows without the game's face or any other Japanese face of fixed
    pitch: IPAPGothic, proportional, is the one Japanese face, for the
    interface as for the game."""
    def multi_string(*values):
        data = "".join(v + "\0" for v in values) + "\0"
        raw = data.encode("utf-16-le")
        return "hex(7):" + ",".join("%02x" % b for b in raw)
    return "\r\n".join([
        "Windows Registry Editor Version 5.00",
        "",
        r"[HKEY_CURRENT_USER\Software\Wine\X11 Driver]",
        '"Managed"="N"',
        "",
        r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]",
        '"%s"="IPAPGothic"' % UI_FACE,
        "",
        r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]",
        '"Tahoma"=%s' % multi_string("ipagp.ttf,IPAPGothic"),
        '"MS Shell Dlg"=%s' % multi_string("ipagp.ttf,IPAPGothic"),
        "",
    ])


def registry_file(dpi=None):
    """Wine's own settings for the tests: windows without a window manager
    drawn whole by Wine, the game's face taken by IPAGothic, the Japanese
    interface face by IPAPGothic, and IPAGothic linked behind Wine's interface
    font for other languages, so that menus and boxes show Japanese, and
    WenQuanYi for the Chinese and Korean faces linked behind the Japanese
    one; and the
    display's scale in pixels per inch, when given."""
    def multi_string(*values):
        data = "".join(v + "\0" for v in values) + "\0"
        raw = data.encode("utf-16-le")
        return "hex(7):" + ",".join("%02x" % b for b in raw)
    return "\r\n".join([
        "Windows Registry Editor Version 5.00",
        "",
        r"[HKEY_CURRENT_USER\Software\Wine\X11 Driver]",
        '"Managed"="N"',
        "",
        r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]",
        '"%s"="IPAGothic"' % GAME_FACE,
        '"%s"="IPAPGothic"' % UI_FACE,
        # The Chinese and Korean faces that Wine links behind the Japanese
        # interface face, as Windows does: menus in those languages under a
        # Japanese interface.
        '"SimSun"="WenQuanYi Micro Hei"',
        '"PMingLiU"="WenQuanYi Micro Hei"',
        '"Gulim"="WenQuanYi Micro Hei"',
        "",
        r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]",
        '"Tahoma"=%s' % multi_string("ipag.ttf,IPAGothic", "wqy-microhei.ttc,WenQuanYi Micro Hei"),
        '"MS Shell Dlg"=%s' % multi_string("ipag.ttf,IPAGothic", "wqy-microhei.ttc,WenQuanYi Micro Hei"),
        "",
    ] + ([
        r"[HKEY_CURRENT_USER\Control Panel\Desktop]",
        '"LogPixels"=dword:%08x' % dpi,
        "",
    ] if dpi else []))


def copy_wine_fonts(fonts):
    folder = next((f for f in WINE_FONT_FOLDERS
                   if all(os.path.isfile(os.path.join(f, n)) for n in WINE_FONTS_NEEDED)), None)
    check(folder, "no %s in %s (Debian's package fonts-wine has them)"
          % (" and ".join(WINE_FONTS_NEEDED), " or ".join(WINE_FONT_FOLDERS)))
    for name in os.listdir(folder):
        if name.lower().endswith((".ttf", ".fon")):
            shutil.copyfile(os.path.join(folder, name), os.path.join(fonts, name))


def prepare(dpi=None, proportional=False):
    prefix = env_path("KOLVANE_WINE_PREFIX")
    wine_run = env_path("KOLVANE_WINE_RUN")
    if proportional:
        # Wine takes the Unix side's fonts from fontconfig: none at all here,
        # only those in the prefix.
        config = env_path("FONTCONFIG_FILE")
        with open(config, "w") as f:
            f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                    "<fontconfig></fontconfig>\n")
    name = "proportional" if proportional else dpi or "standard"
    path = os.path.join(os.getcwd(), "kolvane-tests-%s.reg" % name)
    with open(path, "w", encoding="utf-16") as f:  # with its byte-order mark, as regedit wants
        f.write(proportional_registry_file() if proportional else registry_file(dpi))
    # The prefix is made on the first run of anything in it.
    subprocess.run([wine_run, "regedit", "/S", path], check=True)
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    for font in (UI_FONT,) if proportional else (FONT, UI_FONT, CJK_FONT):
        shutil.copyfile(font, os.path.join(fonts, os.path.basename(font)))
    copy_wine_fonts(fonts)
    os.makedirs(locale_folder(), exist_ok=True)
    for name in LOCALES.values():
        source = name.split(".")[0]
        # localedef ends with 1 over mere warnings; the compiled locale is what counts.
        subprocess.run(["localedef", "-i", source, "-f", "UTF-8", os.path.join(locale_folder(), name)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        check(os.path.isfile(os.path.join(locale_folder(), name, "LC_MESSAGES", "SYS_LC_MESSAGES")),
              "localedef made no %s (Debian's package locales has its sources)" % name)
    wait_for_wine_to_end()
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "prepare":
        return prepare()
    if len(argv) == 3 and argv[1] == "prepare" and argv[2].isdigit():
        return prepare(int(argv[2]))
    if len(argv) == 3 and argv[1] == "prepare" and argv[2] == "proportional":
        return prepare(proportional=True)
    if len(argv) >= 3 and argv[1] == "display":
        with Display(LARGE_DESKTOP) as display:
            return subprocess.run(argv[2:], env=display.env()).returncode
    if len(argv) == 2 and argv[1] in SCENARIOS:
        with Display(SCENARIO_DESKTOPS.get(argv[1], DESKTOP)) as display:
            try:
                SCENARIOS[argv[1]](display)
            except Failure as failure:
                print("FAILED: %s" % failure)
                return 1
        print("passed")
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
