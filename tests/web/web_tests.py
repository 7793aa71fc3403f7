#!/usr/bin/env python3
"""The web build's tests in headless Chromium (ctest runs them; see tests/CMakeLists.txt).

  web_tests.py scenario FILE...   the scripts through the page's runner, as `pursuit run`
  web_tests.py fails FILE TEXT    the script fails, TEXT among the page's lines
  web_tests.py screens [DIR]      the game played from a new profile by clicks: the main menu
                                  and a level in play captured and checked; a phone held
                                  upright answered by a tap
  web_tests.py reload             a won level's coins and unlock kept over a reload and a
                                  browser started again on the same profile
  web_tests.py bench [C.L ...]    the in-page frame benchmark (not a test: prints figures)

The page is build/web/ (bash scripts/web --build), or $PURSUIT_WEB_DIR. Exit status 77 says
the browser is missing, which ctest reports as skipped.
"""

import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as web  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEB_DIR = os.environ.get("PURSUIT_WEB_DIR", os.path.join(ROOT, "build", "web"))
SKIP = 77
STORE = "/pursuit/prefs.db"  # the player's store in the page (WebMain.cpp)

# Colours the window's palette gives (app/window/Palette.h).
OUTLINE = (235, 235, 240)
PLAYER_CYAN = (40, 230, 240)
GROUND = (30, 64, 36)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Session:
    """The server and one browser, closed together."""

    def __init__(self, profile=None, width=1280, height=720, port=0):
        self.server = web.Server(WEB_DIR, port)
        try:
            self.browser = web.Browser(profile, width, height)
        except BaseException:
            self.server.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.browser.close()
        self.server.close()


def run_scripts(session, scripts, prefs=None, tab=None, timeout=web.DEFAULT_TIMEOUT):
    """Runs scripts in a page; (exit status, console lines). Lines are echoed as they come."""
    query = "?" + "&".join("run=" + s for s in scripts)
    if prefs:
        query += "&prefs=" + prefs
    tab = tab or session.browser.new_page()
    start = len(tab.lines)
    errors = len(tab.errors)
    tab.open(session.server.url(query))

    def ended():
        # The runner's last line, or the module stopped (an abort or an uncaught error).
        return tab.errors[errors:] or any(
            line.startswith(("pursuit-web: exit", "Aborted(")) for line in tab.lines[start:]
        )

    tab.wait_for(ended, timeout, echo=print)
    lines = tab.lines[start:]
    if not any(line.startswith("pursuit-web: exit") for line in lines):
        raise Failure("the page stopped before the runner's end: %s" % (tab.errors[errors:] or lines[-1:]))
    last = [line for line in lines if line.startswith("pursuit-web: exit")][-1]
    return int(last.split()[-1]), lines


def scenario(files):
    check(files, "scenario FILE...")
    for f in files:
        check(os.path.isfile(os.path.join(ROOT, f)), "no such script: " + f)
    with Session() as session:
        status, _ = run_scripts(session, files)
    return status


def fails(file, text):
    with Session() as session:
        status, lines = run_scripts(session, [file])
    check(status == 1, "%s: exit %d, not 1" % (file, status))
    check(any(text in line for line in lines), "%s: no line says %r" % (file, text))
    return 0


# ---- the game played by clicks --------------------------------------------------------------


class Screen:
    """A screenshot and the buttons the page drew in it."""

    def __init__(self, tab, name, out_dir):
        self.buttons = {b["label"]: b for b in tab.evaluate("pursuit.buttons()")}
        png = tab.screenshot()
        if out_dir:
            with open(os.path.join(out_dir, name), "wb") as f:
                f.write(png)
        self.image = web.Image(png)
        self.scale = self.image.width / tab.width
        self.name = name

    def at(self, x, y):
        return self.image.pixel(x * self.scale, y * self.scale)

    def near(self, x, y, radius, colour, tolerance=40):
        """Whether a pixel of `colour` is within `radius` CSS pixels of (x, y)."""
        for dy in range(-radius, radius + 1):
            for dx in range(-radius, radius + 1):
                px, py = x + dx, y + dy
                if 0 <= px < self.image.width / self.scale and 0 <= py < self.image.height / self.scale:
                    if distance(self.at(px, py), colour) < tolerance:
                        return True
        return False

    def busy(self, x0, y0, x1, y1):
        """How many pixels of a box differ clearly from its top-left corner's colour."""
        back = self.at(x0, y0)
        return sum(
            distance(self.at(x, y), back) > 60 for y in range(int(y0), int(y1)) for x in range(int(x0), int(x1))
        )

    def share(self, colour, tolerance=20):
        """The share of the picture (sampled on a grid) in `colour`."""
        w, h = self.image.width, self.image.height
        samples = [self.image.pixel(x, y) for y in range(0, h, 8) for x in range(0, w, 8)]
        return sum(distance(p, colour) < tolerance for p in samples) / len(samples)

    def expect_button_drawn(self, label):
        """The button is listed, its outline drawn along its top edge, its label inside."""
        check(label in self.buttons, "%s: no %r button among %s" % (self.name, label, sorted(self.buttons)))
        b = self.buttons[label]
        left, top = b["x"] - b["width"] / 2, b["y"] - b["height"] / 2
        # The canvas smooths a one-pixel line over two rows: a row of the top edge is much
        # lighter than the button's face and the backdrop, towards the outline's colour.
        # It is solid: lit all along the edge.
        face = sum(self.at(b["x"], b["y"] + b["height"] / 2 - 3))
        for step in range(1, 10):
            x = left + b["width"] * step / 10
            edge = max(sum(self.at(x, top + dy)) for dy in (-1.5, -0.5, 0, 0.5, 1.5))
            check(
                edge > face + 150 and edge > 0.5 * sum(OUTLINE),
                "%s: %r has no solid outline (at x %.0f)" % (self.name, label, x),
            )
        check(
            self.busy(left + 2, top + 2, left + b["width"] - 2, top + b["height"] - 2) > 20,
            "%s: %r shows no text" % (self.name, label),
        )


def distance(a, b):
    return abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])


def press(tab, label, timeout=20.0, touch=False):
    """Waits for a visible, pressable button and clicks (or taps) its centre, then for the
    screen to change (as a person waits before the next press)."""
    deadline = time.monotonic() + timeout
    while True:
        shown = tab.evaluate("JSON.stringify(pursuit.buttons())")
        for b in json.loads(shown or "[]"):
            if b["label"] == label and b["pressable"]:
                (tab.tap if touch else tab.click)(b["x"], b["y"])
                try:
                    tab.wait_until_true("JSON.stringify(pursuit.buttons()) !== %s" % json.dumps(shown), 10)
                except web.PageError:
                    pass  # a press that changes nothing drawn (a toggle's label) is done all the same
                tab.pump(0.3)
                return
        if time.monotonic() >= deadline:
            labels = [b["label"] for b in tab.evaluate("pursuit.buttons()") or []]
            raise Failure("no %r button to press within %.0f s; shown: %s" % (label, timeout, labels))
        tab.pump(0.2)


def open_game(session, tab):
    tab.open(session.server.url())
    tab.wait_until_true("typeof pursuit !== 'undefined' && pursuit.buttons().length > 0", 60)


def screens(out_dir):
    if out_dir:
        os.makedirs(out_dir, exist_ok=True)
    with Session() as session:
        tab = session.browser.new_page(1280, 720)
        open_game(session, tab)
        # A first start: the consent question, the loading bar, the daily bonus claimed.
        press(tab, "Yes, I agree")
        press(tab, "Day 1", timeout=30)
        tab.pump(2.5)
        menu = Screen(tab, "menu.png", out_dir)
        check("Day 1" not in menu.buttons, "the claimed daily bonus is still open")
        for label in ("Play", "Bikes", "Weapons", "Settings", "Daily bonus", "Free coins", "Exit"):
            menu.expect_button_drawn(label)
        # Play, the bike chapter's first level, the bike and the weapon chosen, the objective
        # read: the player's bike followed at the centre of the map, the HUD on it.
        press(tab, "Play")
        press(tab, "Chapter 1: On the bike")
        press(tab, "Level 1")
        press(tab, "Select", timeout=30)
        press(tab, "Select", timeout=30)
        press(tab, "OK", timeout=30)
        # The bike tutorial's first panel.
        press(tab, "Got it", timeout=10)
        tab.pump(1.0)
        play = Screen(tab, "play.png", out_dir)
        check("OK" not in play.buttons and "Got it" not in play.buttons, "a dialog is still open")
        check(play.near(640, 360, 16, PLAYER_CYAN), "play.png: no player (cyan) at the centre")
        check(play.share(GROUND) > 0.2, "play.png: the ground (dark green) is not what the map shows")
        play.expect_button_drawn("Pause")
        check(not tab.errors, "page errors: %s" % tab.errors)

    # Upright on a phone (device pixel ratio 3, touch only), on a new profile: the canvas fills
    # the screen at its full resolution, and taps answer the consent question and the bonus.
    with Session() as session:
        phone = session.browser.new_page(390, 844, scale=3.0, mobile=True)
        open_game(session, phone)
        upright = Screen(phone, "phone.png", out_dir)
        check(upright.image.width == 1170 and upright.image.height == 2532, "phone.png: %dx%d" % (upright.image.width, upright.image.height))
        upright.expect_button_drawn("Yes, I agree")
        b = upright.buttons["Yes, I agree"]
        check(0 < b["x"] < 390 and 0 < b["y"] < 844, "the consent button lies off the screen: %s" % b)
        press(phone, "Yes, I agree", touch=True)
        press(phone, "Day 1", timeout=30, touch=True)
        check(not phone.errors, "page errors: %s" % phone.errors)
    return 0


# ---- a phone in both orientations -----------------------------------------------------------

MIN_TARGET = 44  # CSS pixels: about 9 mm, a thumb
MIN_GAP = 4  # between neighbouring controls
MIN_TEXT = 16
PHONES = (("landscape", 844, 390), ("portrait", 390, 844))


def check_layout(tab, name, problems):
    """The drawn controls a touch reaches: each at least MIN_TARGET a side, inside the screen,
    MIN_GAP clear of its neighbours; every text drawn at least MIN_TEXT; no keyboard line."""
    buttons = [b for b in tab.evaluate("pursuit.buttons()") if b["top"]]
    check(buttons, "%s: no control to touch" % name)
    for b in buttons:
        if min(b["width"], b["height"]) < MIN_TARGET - 0.01:
            problems.append("%s: %r is %.0f x %.0f" % (name, b["label"], b["width"], b["height"]))
        if b["x"] - b["width"] / 2 < -0.5 or b["x"] + b["width"] / 2 > tab.width + 0.5 or \
                b["y"] - b["height"] / 2 < -0.5 or b["y"] + b["height"] / 2 > tab.height + 0.5:
            problems.append("%s: %r runs off the screen" % (name, b["label"]))
    for i, a in enumerate(buttons):
        for b in buttons[i + 1:]:
            gap_x = abs(a["x"] - b["x"]) - (a["width"] + b["width"]) / 2
            gap_y = abs(a["y"] - b["y"]) - (a["height"] + b["height"]) / 2
            if max(gap_x, gap_y) < MIN_GAP:
                problems.append("%s: %r and %r are %.1f px apart" % (name, a["label"], b["label"], max(gap_x, gap_y)))
    for t in tab.evaluate("pursuit.texts()"):
        if t["size"] < MIN_TEXT - 0.01:
            problems.append("%s: text %r at %.1f px" % (name, t["text"], t["size"]))
        if t["text"].startswith("F1"):
            problems.append("%s: the keyboard line %r on a phone" % (name, t["text"]))


def phone(out_dir):
    """Both orientations of a phone (ratio 3, touch only) from a new profile, by taps: the
    consent question, the daily bonus, the main menu, the rate-us and settings dialogs, the
    level list, the selection screens and a level in play, each screen's controls checked
    from the rectangles the page drew, and a screenshot of each kept for a look."""
    if out_dir:
        os.makedirs(out_dir, exist_ok=True)
    problems = []
    for orientation, width, height in PHONES:
        with Session() as session:
            tab = session.browser.new_page(width, height, scale=3.0, mobile=True)
            open_game(session, tab)
            check(tab.evaluate("pursuit.turned()") == (height > width), "%s: the picture is not turned as held" % orientation)

            def look(screen):
                name = "%s-%s" % (orientation, screen)
                tab.pump(0.6)  # dialogs grow in
                if out_dir:
                    with open(os.path.join(out_dir, name + ".png"), "wb") as f:
                        f.write(tab.screenshot())
                check_layout(tab, name, problems)

            look("consent")
            press(tab, "Yes, I agree", touch=True)
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Day 1' && b.pressable)", 30)
            look("bonus")
            press(tab, "Day 1", touch=True)
            tab.pump(2.5)
            look("menu")
            press(tab, "Settings", touch=True)
            look("settings")
            press(tab, "Close", touch=True)
            press(tab, "Play", touch=True)
            look("chapters")
            press(tab, "Chapter 1: On the bike", touch=True)
            look("levels")
            press(tab, "Level 1", touch=True)
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Select' && b.pressable)", 30)
            look("bikes")
            press(tab, "Select", timeout=30, touch=True)
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Select' && b.pressable)", 30)
            look("weapons")
            press(tab, "Select", timeout=30, touch=True)
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'OK' && b.pressable)", 30)
            look("objective")
            press(tab, "OK", timeout=30, touch=True)
            press(tab, "Got it", timeout=10, touch=True)
            tab.pump(1.0)
            look("play")
            if height > width:
                check(tab.evaluate("getComputedStyle(document.getElementById('turn')).display") != "none"
                      or tab.evaluate("document.getElementById('turn').textContent") != "",
                      "portrait: nothing asks to turn the phone")
            check(not tab.errors, "%s: page errors: %s" % (orientation, tab.errors))
    for p in problems:
        print(p)
    check(not problems, "%d layout problems on a phone" % len(problems))
    print("phone: every control at least %d px with %d px between, text at least %d px, in both orientations" % (MIN_TARGET, MIN_GAP, MIN_TEXT))
    return 0


# ---- progress kept in the browser's storage ------------------------------------------------

WIN = "tests/scenarios/roster/ch1_level01_tutorial.scn"
KEPT = "tests/web/scenarios/reload_kept.scn"


def reload():
    profile = tempfile.mkdtemp(prefix="pursuit-web-reload-")
    try:
        with Session() as session:
            # The check finds nothing on a new profile: it is no check of what any page sees.
            status, _ = run_scripts(session, [KEPT], STORE)
            check(status != 0, "the kept-progress script passed on an empty store")
        with Session(profile) as session:
            port = session.server.port
            tab = session.browser.new_page()
            status, _ = run_scripts(session, [WIN], STORE, tab)
            check(status == 0, "the tutorial was not won on the page's store")
            # The same tab loads the page again (a reload), and the progress is there.
            status, _ = run_scripts(session, [KEPT], STORE, tab)
            check(status == 0, "coins or the unlock were lost over a reload")
        # A new browser on the same profile, the page at the same address (whose storage it
        # is): localStorage was kept on disk.
        with Session(profile, port=port) as session:
            status, _ = run_scripts(session, [KEPT], STORE)
            check(status == 0, "coins or the unlock were lost when the browser started again")
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    print("reload: coins and unlock kept over a reload and a browser restart")
    return 0


# ---- the frame benchmark -------------------------------------------------------------------


def bench(levels):
    levels = levels or ["3.2", "2.9", "2.3"]
    with Session() as session:
        for level in levels:
            tab = session.browser.new_page(1280, 720)
            tab.open(session.server.url("?bench=%s&frames=1200" % level))
            tab.wait_for(lambda: any(l.startswith("pursuit-web: bench") for l in tab.lines), 300)
            print([l for l in tab.lines if l.startswith("pursuit-web: bench")][-1])
    return 0


def main(argv):
    if len(argv) < 2 or argv[1] not in ("scenario", "fails", "screens", "phone", "reload", "bench"):
        print(__doc__.strip())
        return 2
    if not web.find_chromium():
        print("SKIPPED: chromium is not installed (Debian package chromium; scripts/deps.sh)")
        return SKIP
    if not os.path.isfile(os.path.join(WEB_DIR, "pursuit.js")):
        print("no web build in %s: run bash scripts/web --build" % WEB_DIR)
        return 1
    command, rest = argv[1], argv[2:]
    try:
        if command == "scenario":
            return scenario(rest)
        if command == "fails":
            check(len(rest) == 2, "fails FILE TEXT")
            return fails(*rest)
        if command == "screens":
            return screens(rest[0] if rest else None)
        if command == "phone":
            return phone(rest[0] if rest else None)
        if command == "reload":
            return reload()
        return bench(rest)
    except (Failure, web.PageError) as error:
        print("FAIL %s: %s" % (command, error))
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
