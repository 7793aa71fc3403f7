#!/usr/bin/env python3
"""The web build's tests in headless Chromium (ctest runs them; see tests/CMakeLists.txt).

  web_tests.py scenario FILE...   the scripts through the page's runner, as `pursuit run`
  web_tests.py fails FILE TEXT    the script fails, TEXT among the page's lines
  web_tests.py screens [DIR]      the game played from a new profile by clicks: the main menu
                                  and a level in play captured and checked (the 3D view, the
                                  map on M); a phone held upright answered by a tap
  web_tests.py view3d [DIR]       the 3D view: the window's fixture scene (the box at the
                                  centre, a shadow, the gun in hand); at the wheel and on foot
                                  on a desktop and on a phone held sideways: sky, ground, the
                                  player's car low in the middle; the map without WebGL 2
  web_tests.py reload             a won level's coins and unlock kept over a reload and a
                                  browser started again on the same profile
  web_tests.py phone [DIR]        a phone in both orientations played by taps, each screen's
                                  controls and texts measured (screenshots into DIR)
  web_tests.py storage [DIR]      saves refused (storage full, storage unavailable): the notice,
                                  then nothing lost once storage comes back
  web_tests.py carried            the older page's localStorage store carried over, once
  web_tests.py together           a daily bonus's claim, a won level's unlock, never stored
                                  without their coins (nor the coins without them)
  web_tests.py firsttap           the first tap asks for the full screen and a landscape
                                  lock on a touch screen; a refusal leaves the game playing
  web_tests.py offline            a second visit with the server gone (the service worker)
  web_tests.py install            the manifest as Chromium reads it, installable
  web_tests.py audio              the sound through Web Audio: started at the first tap, the
                                  clips the game played, nothing while the tab is hidden
  web_tests.py loadtime           the first screen's time on emulated 4G and 3G (not a test)
  web_tests.py bench [C.L ...]    the in-page frame benchmark (not a test: prints figures);
                                  bench phone [C.L]: missed frames on a phone, CPU slowed 4x

The page is build/web/ (bash scripts/web --build), or $PURSUIT_WEB_DIR. Exit status 77 says
the browser is missing, which ctest reports as skipped.
"""

import json
import math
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

    def region(self, x0, y0, x1, y1, step=4):
        """The pixels of a box given in shares of the picture (0..1), on a grid of `step`."""
        w, h = self.image.width, self.image.height
        return [self.image.pixel(x, y) for y in range(int(y0 * h), int(y1 * h), step)
                for x in range(int(x0 * w), int(x1 * w), step)]

    def expect_3d(self):
        """The 3D view: sky above the horizon (blue, or a cloud's white), ground below."""
        top = self.region(0.42, 0.01, 0.58, 0.1)
        sky = sum(p[2] > p[0] + 15 or min(p) > 200 for p in top) / len(top)
        check(sky > 0.6, "%s: no sky above the horizon (%.0f%% sky, e.g. %s)" % (self.name, 100 * sky, top[len(top) // 2]))
        bottom = self.region(0.05, 0.9, 0.3, 0.97) + self.region(0.7, 0.9, 0.95, 0.97)
        ground = sum(p[2] < p[0] + 15 for p in bottom) / len(bottom)
        check(ground > 0.8, "%s: no ground below (%.0f%% ground, e.g. %s)" % (self.name, 100 * ground, bottom[0]))
        check(self.share(GROUND) < 0.1, "%s: the map's ground instead of the 3D view" % self.name)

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


# The player's car's paint in the 3D view (view/SceneExtractor.cpp), lit or in a shadow: a
# deep blue (the sky's is lighter, with more red).
def car_blue(p):
    return p[0] < 60 and p[2] > 90 and p[2] > p[1] + 30


def start_level(tab, chapter, level="Level 1", touch=False):
    """From the main menu into a level of a chapter, past its choices and dialogs."""
    press(tab, "Play", touch=touch)
    press(tab, chapter, touch=touch)
    press(tab, level, touch=touch)
    deadline = time.monotonic() + 60
    playing = 0  # polls in a row with the level in play and no dialog
    while time.monotonic() < deadline:
        shown = tab.evaluate("pursuit.buttons()")
        labels = {b["label"] for b in shown if b["pressable"] and b["top"]}
        for label in ("Select", "OK", "Got it"):
            if label in labels:
                press(tab, label, touch=touch)
                playing = 0
                break
        else:
            dialog = {"Select", "OK", "Got it"} & {b["label"] for b in shown}
            playing = playing + 1 if "Pause" in labels and not dialog else 0
            if playing >= 4:  # a dialog grows in over a few frames
                return
            tab.pump(0.3)
    raise Failure("%s: no level in play; shown: %s" % (chapter, sorted(labels)))


def play_script(session, tab, script, prefs=None):
    """Opens the live game playing a test's script (?play=, app/web/PageScript.h) and waits for
    its end; fails unless every line held. The game plays on afterwards."""
    start = len(tab.lines)
    tab.open(session.server.url("?play=" + script + ("&prefs=" + prefs if prefs else "")))
    ended = lambda: [l for l in tab.lines[start:] if l.startswith("pursuit-web: script ended")]
    tab.wait_for(lambda: ended() or tab.errors, 120)
    check(ended() == ["pursuit-web: script ended 0"], "%s: %s" % (script, tab.lines[start:][-5:] + tab.errors))


# The 3D view's fixture as the window's tests see it (tests/view/ViewPixelsTest.cpp): a camera
# at eye height (1.6 m) at the origin looking along +z with the default 60-degree field of view.
FIXTURE_SIZE = (640, 360)
FIXTURE_EYE_HEIGHT = 1.6


def on_screen(x, y, z, size=FIXTURE_SIZE):
    """A world point of the fixture in the screenshot's pixels."""
    w, h = size
    half_height = math.tan(math.radians(30)) * z
    ndc_x = x / (half_height * w / h)
    ndc_y = (y - FIXTURE_EYE_HEIGHT) / half_height
    return (ndc_x * 0.5 + 0.5) * w, (0.5 - ndc_y * 0.5) * h


def mean(image, x, y, radius=3):
    """The mean colour of a square of pixels around (x, y)."""
    pixels = [image.pixel(min(max(px, 0), image.width - 1), min(max(py, 0), image.height - 1))
              for py in range(int(y) - radius, int(y) + radius + 1) for px in range(int(x) - radius, int(x) + radius + 1)]
    return tuple(sum(p[i] for p in pixels) // len(pixels) for i in range(3))


def count(image, x0, y0, x1, y1, test):
    return sum(test(image.pixel(x, y)) for y in range(int(y0), int(y1)) for x in range(int(x0), int(x1)))


def view_fixture(out_dir):
    """The window's fixture scene on the page, drawn through WebGL 2: the red box at the
    centre, the ground in the second box's shadow darker than beside it in the sun, and the
    gun in hand low on the right."""
    w, h = FIXTURE_SIZE
    with Session() as session:
        tab = session.browser.new_page(w, h)
        play_script(session, tab, "tests/web/scenarios/view_box.wscn")
        shot = Screen(tab, "fixture-box.png", out_dir).image
        check((shot.width, shot.height) == FIXTURE_SIZE, "fixture-box.png: %dx%d" % (shot.width, shot.height))
        centre = mean(shot, w / 2, h / 2)
        check(centre[0] > centre[1] + 25 and centre[0] > centre[2] + 25, "fixture: no red box at the centre (%s)" % (centre,))
        sky = mean(shot, w / 2, 10)
        check(sky[2] > sky[0] + 20 and sum(sky) > 300, "fixture: no sky above the horizon (%s)" % (sky,))
        ground = mean(shot, w / 4, h - 60)
        check(ground[1] >= ground[2] and sum(ground) < sum(sky) - 60, "fixture: no ground below (%s)" % (ground,))
        # The right-hand box (2 m wide at x 6, z 14) casts its shadow toward the camera and
        # left, the sun being high behind on the right: seen at a grazing angle it is a thin
        # band, so the darkest ground just in front of the box's base, from x 3.5 to 6 m,
        # against the ground beside it in the sun.
        left, top = on_screen(3.5, 0, 12.5)[0], on_screen(5, 0, 13)[1] + 2
        right, bottom = on_screen(6, 0, 12.5)[0], on_screen(5, 0, 11)[1]
        dark = min((mean(shot, x, y, radius=1) for y in range(int(top), int(bottom)) for x in range(int(left), int(right))), key=sum)
        lit = mean(shot, *on_screen(8.5, 0, 12.5), radius=2)
        check(sum(dark) * 10 < sum(lit) * 8, "fixture: no shadow (%d in the shade, %d in the sun)" % (sum(dark), sum(lit)))
        # The gun: dark metal low on the right of the crosshair, where the sunlit land would be.
        metal = lambda p: sum(p) < 150
        gun = count(shot, w * 11 / 20, h * 3 / 5, w * 19 / 20, h, metal)
        beside = count(shot, w / 20, h * 3 / 5, w * 9 / 20, h, metal)
        check(gun > 800, "fixture: no gun in hand (%d dark pixels low on the right)" % gun)
        check(beside < gun / 4, "fixture: the gun is not on the right (%d dark on the left, %d right)" % (beside, gun))
        check(not tab.errors, "fixture: page errors: %s" % tab.errors)


def view3d(out_dir):
    """The 3D view as a player meets it: the fixture scene's box, shadow and gun; the car
    tutorial's follow camera (the player's car low in the middle, sky above, ground below) and
    zombie mode on foot (the weapon in hand), on a desktop and on a phone held sideways; and
    the map drawn on a 2D canvas when the browser has no WebGL 2, said once."""
    if out_dir:
        os.makedirs(out_dir, exist_ok=True)
    view_fixture(out_dir)
    for name, width, height, scale, mobile in (("desktop", 1280, 720, 1.0, False), ("phone", 844, 390, 3.0, True)):
        with Session() as session:
            tab = session.browser.new_page(width, height, scale=scale, mobile=mobile)
            open_game(session, tab)
            check(not any("no WebGL 2" in l for l in tab.lines), "%s: no WebGL 2: %s" % (name, tab.lines))
            press(tab, "Yes, I agree", touch=mobile)
            press(tab, "Day 1", timeout=30, touch=mobile)
            tab.pump(2.5)
            start_level(tab, "Chapter 2: At the wheel", touch=mobile)
            tab.pump(3.0)  # the follow camera settles behind the car
            wheel = Screen(tab, "%s-wheel.png" % name, out_dir)
            wheel.expect_3d()
            # The follow camera: the car in the middle, below the horizon, the sky above it.
            low = wheel.region(0.4, 0.3, 0.6, 0.75)
            check(sum(map(car_blue, low)) > 0.08 * len(low),
                  "%s-wheel.png: the player's car is not low in the middle" % name)
            if not mobile:
                # The GL taken away (as a phone does to a page in the background) and given
                # back: the view is made again and shows the same.
                tab.evaluate("window.lost = document.getElementById('game').getContext('webgl2')"
                             ".getExtension('WEBGL_lose_context'); lost.loseContext(); 1")
                tab.pump(0.5)
                check(any("context was lost" in l for l in tab.lines), "the context's loss not seen: %s" % tab.lines)
                tab.evaluate("lost.restoreContext(); 1")
                tab.wait_for(lambda: any("context is back" in l for l in tab.lines), 20)
                tab.pump(0.5)
                again = Screen(tab, "%s-wheel-restored.png" % name, out_dir)
                again.expect_3d()
                again_low = again.region(0.4, 0.3, 0.6, 0.75)
                check(sum(map(car_blue, again_low)) > 0.08 * len(again_low),
                      "%s: the car is not drawn again after the context came back" % name)
                check("Pause" in again.buttons, "%s: no Pause after the context came back" % name)
            check(not tab.errors, "%s: page errors: %s" % (name, tab.errors))
        with Session() as session:
            tab = session.browser.new_page(width, height, scale=scale, mobile=mobile)
            open_game(session, tab)
            press(tab, "Yes, I agree", touch=mobile)
            press(tab, "Day 1", timeout=30, touch=mobile)
            tab.pump(2.5)
            start_level(tab, "Free play", "Zombie mode", touch=mobile)  # open to a new player
            tab.pump(1.5)
            foot = Screen(tab, "%s-foot.png" % name, out_dir)
            foot.expect_3d()
            # A mouse is held by the canvas from a click in play (turning without an edge)
            # and let go by the pause, whose buttons it then clicks; a finger is never held.
            locked = "document.pointerLockElement === document.getElementById('game')"
            (tab.tap if mobile else tab.click)(width / 2, height * 0.4)
            tab.pump(0.5)
            check(tab.evaluate(locked) == (not mobile), "%s: the pointer held after a press in play: %s"
                  % (name, tab.evaluate(locked)))
            if not mobile:
                tab.key("KeyP", "p")
                tab.pump(0.5)
                check(not tab.evaluate(locked), "%s: the pointer still held over the pause" % name)
                check("Resume" in {b["label"] for b in tab.evaluate("pursuit.buttons()")}, "%s: no pause" % name)
            check(not tab.errors, "%s: page errors: %s" % (name, tab.errors))

    # No WebGL 2 (the page's canvas refuses it): the map on a 2D canvas, said once.
    with Session() as session:
        tab = session.browser.new_page(1280, 720)
        tab.call("Page.addScriptToEvaluateOnNewDocument", {"source": """
            const plain = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, options) {
              return kind === "webgl2" ? null : plain.call(this, kind, options);
            };"""})
        open_game(session, tab)
        said = [l for l in tab.lines if "no WebGL 2" in l]
        check(len(said) == 1, "no WebGL 2: said %d times: %s" % (len(said), said))
        press(tab, "Yes, I agree")
        press(tab, "Day 1", timeout=30)
        menu = Screen(tab, "no-webgl-menu.png", out_dir)
        menu.expect_button_drawn("Play")
        check(not tab.errors, "no WebGL 2: page errors: %s" % tab.errors)
    print("view3d: the fixture's box, shadow and gun; the 3D view at the wheel and on foot on a desktop and a phone; the map without WebGL 2")
    return 0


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
        play.expect_3d()
        play.expect_button_drawn("Pause")
        # M: the map, the player followed at its centre; M again: the 3D view.
        tab.key("KeyM", "m")
        tab.pump(0.5)
        map_view = Screen(tab, "map.png", out_dir)
        check(map_view.near(640, 360, 16, PLAYER_CYAN), "map.png: no player (cyan) at the centre")
        check(map_view.share(GROUND) > 0.2, "map.png: the ground (dark green) is not what the map shows")
        map_view.expect_button_drawn("Pause")
        tab.key("KeyM", "m")
        tab.pump(0.5)
        Screen(tab, "play-again.png", None).expect_3d()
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


# The width of each text as the page's font draws it, in CSS pixels.
MEASURE_TEXTS = """(() => {
  const c = document.createElement("canvas").getContext("2d");
  return pursuit.texts().map(t => {
    c.font = Math.round(t.size) + "px 'DejaVu Sans', sans-serif";
    return Object.assign(t, { length: c.measureText(t.text).width });
  });
})()"""


def text_box(t, turned):
    """A drawn text's box (left, top, right, bottom) on the screen: along the picture, which
    is turned a quarter clockwise when `turned`."""
    start = {0: 0.0, 1: -0.5, 2: -1.0}[t["align"]] * t["length"]
    if not turned:
        return (t["x"] + start, t["y"] - t["size"] / 2, t["x"] + start + t["length"], t["y"] + t["size"] / 2)
    return (t["x"] - t["size"] / 2, t["y"] + start, t["x"] + t["size"] / 2, t["y"] + start + t["length"])


def rect_box(r):
    return (r["x"] - r["width"] / 2, r["y"] - r["height"] / 2, r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)


def inside(box, outer, slack=1.0):
    return box[0] >= outer[0] - slack and box[1] >= outer[1] - slack and \
        box[2] <= outer[2] + slack and box[3] <= outer[3] + slack


def overlap(a, b, slack=1.0):
    return min(a[2], b[2]) - max(a[0], b[0]) > slack and min(a[3], b[3]) - max(a[1], b[1]) > slack


def check_texts(tab, name, buttons, problems, panels=True):
    """The texts a person reads (not under a dialog's backdrop): each at least MIN_TEXT, on
    the screen and (with `panels`) inside the panel it lies on (a button's face, a dialog's
    frame), clear of the other texts and of the buttons it is not part of."""
    turned = tab.evaluate("pursuit.turned()")
    screen = (0, 0, tab.width, tab.height)
    texts = [t for t in tab.evaluate(MEASURE_TEXTS) if not t["covered"] and t["text"].strip()]
    boxes = [text_box(t, turned) for t in texts]
    owner = []  # the button each text is drawn on, if any
    for t in texts:
        on = [b for b in buttons if inside((t["x"], t["y"], t["x"], t["y"]), rect_box(b), 0)]
        owner.append(on[-1]["label"] if on else None)
    for t, box, mine in zip(texts, boxes, owner):
        if t["size"] < MIN_TEXT - 0.01:
            problems.append("%s: text %r at %.1f px" % (name, t["text"], t["size"]))
        if t["text"].startswith("F1"):
            problems.append("%s: the keyboard line %r on a phone" % (name, t["text"]))
        if not inside(box, screen):
            problems.append("%s: text %r runs off the screen" % (name, t["text"]))
        if panels and t.get("panel") and not inside(box, rect_box(t["panel"])):
            problems.append("%s: text %r runs out of its panel" % (name, t["text"]))
        for b in buttons:
            if b["label"] != mine and overlap(box, rect_box(b)):
                problems.append("%s: text %r over the button %r" % (name, t["text"], b["label"]))
    for i in range(len(texts)):
        for j in range(i + 1, len(texts)):
            if owner[i] is not None and owner[i] == owner[j]:
                continue  # one button's own content (a badge over its reward)
            if overlap(boxes[i], boxes[j]):
                problems.append("%s: texts %r and %r overlap" % (name, texts[i]["text"], texts[j]["text"]))


def check_layout(tab, name, problems, panels=True, smallest=None):
    """The drawn controls a touch reaches: each at least MIN_TARGET a side, inside the screen,
    MIN_GAP clear of its neighbours; the texts read as check_texts says; no keyboard line.
    `smallest` (a dict) keeps the smallest control side, gap and text seen."""
    buttons = [b for b in tab.evaluate("pursuit.buttons()") if b["top"]]
    check(buttons, "%s: no control to touch" % name)
    if smallest is not None:
        keep = lambda key, v: smallest.__setitem__(key, min(smallest.get(key, v), v))
        for b in buttons:
            keep("control", min(b["width"], b["height"]))
        for i, a in enumerate(buttons):
            for b in buttons[i + 1:]:
                keep("gap", max(abs(a["x"] - b["x"]) - (a["width"] + b["width"]) / 2,
                                abs(a["y"] - b["y"]) - (a["height"] + b["height"]) / 2))
        for t in tab.evaluate("pursuit.texts()"):
            if not t["covered"] and t["text"].strip():
                keep("text", t["size"])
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
    check_texts(tab, name, buttons, problems, panels)


# The screens outside a level, in the order a new player meets them in phone(): held upright
# each is drawn upright; a level (its objective, then play) is the landscape picture turned.
MENU_SCREENS = ("consent", "bonus", "menu", "settings", "data-use", "coins", "rate", "chapters",
                "levels", "bikes", "bought", "weapons")


def phone(out_dir):
    """Both orientations of a phone (ratio 3, touch only) from a new profile, by taps: the
    consent question, the daily bonus, the main menu, the settings, data-use, free-coins and
    rate-us dialogs, the level list, the selection screens (a bike bought) and a level in
    play, each screen's
    controls and texts checked from the rectangles the page drew, and a screenshot of each
    kept for a look. Held upright the screens outside a level are drawn upright, the level
    turned with a line asking to turn the phone; held sideways nothing is turned."""
    if out_dir:
        os.makedirs(out_dir, exist_ok=True)
    problems = []
    figures = []
    for orientation, width, height in PHONES:
        upright = height > width
        smallest = {}
        with Session() as session:
            tab = session.browser.new_page(width, height, scale=3.0, mobile=True)
            open_game(session, tab)

            def look(screen):
                name = "%s-%s" % (orientation, screen)
                tab.pump(0.6)  # dialogs grow in
                if out_dir:
                    with open(os.path.join(out_dir, name + ".png"), "wb") as f:
                        f.write(tab.screenshot())
                turned = tab.evaluate("pursuit.turned()")
                if turned != (upright and screen not in MENU_SCREENS):
                    problems.append("%s: the picture is %s" % (name, "turned" if turned else "not turned"))
                asked = tab.evaluate("getComputedStyle(document.getElementById('turn')).display") != "none"
                if asked and screen in MENU_SCREENS:
                    problems.append("%s: asked to turn the phone in the menus" % name)
                # In play the tutorial's lines are wider than their band (not the menus').
                check_layout(tab, name, problems, panels=screen != "play",
                             smallest=smallest if screen in MENU_SCREENS else None)

            look("consent")
            press(tab, "Yes, I agree", touch=True)
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Day 1' && b.pressable)", 30)
            look("bonus")
            press(tab, "Day 1", touch=True)
            tab.pump(2.5)
            look("menu")
            press(tab, "Settings", touch=True)
            look("settings")
            press(tab, "Data use", touch=True)
            look("data-use")
            press(tab, "Agree", touch=True)
            press(tab, "Close", touch=True)
            press(tab, "Free coins", touch=True)
            look("coins")
            press(tab, "Close", touch=True)
            # The third visit to the menu asks for a rating.
            for _ in range(2):
                press(tab, "Weapons", touch=True)
                press(tab, "Back", timeout=30, touch=True)
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Later' && b.pressable)", 30)
            look("rate")
            press(tab, "Later", touch=True)
            press(tab, "Play", touch=True)
            look("chapters")
            press(tab, "Chapter 1: On the bike", touch=True)
            look("levels")  # with the offer to unlock the next level by a video
            press(tab, "Level 1", touch=True)
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Select' && b.pressable)", 30)
            look("bikes")
            press(tab, "Next", touch=True)
            press(tab, "Buy", touch=True)
            look("bought")
            press(tab, "Close", touch=True)
            press(tab, "Select", timeout=30, touch=True)
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Select' && b.pressable)", 30)
            look("weapons")
            press(tab, "Select", timeout=30, touch=True)
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'OK' && b.pressable)", 30)
            look("objective")
            # A level starting: held upright, the page asks to turn the phone.
            asked = tab.evaluate("getComputedStyle(document.getElementById('turn')).display") != "none"
            check(asked == upright, "%s: asked to turn the phone: %s" % (orientation, asked))
            press(tab, "OK", timeout=30, touch=True)
            press(tab, "Got it", timeout=10, touch=True)
            tab.pump(1.0)
            look("play")
            check(not tab.errors, "%s: page errors: %s" % (orientation, tab.errors))
        figures.append("%s: smallest control %.0f px, gap %.0f px, text %.0f px" % (
            orientation, smallest["control"], smallest["gap"], smallest["text"]))
    for p in problems:
        print(p)
    check(not problems, "%d layout problems on a phone" % len(problems))
    print("phone: every control at least %d px with %d px between, text at least %d px on its panel, "
          "the menus upright and the level turned when held upright" % (MIN_TARGET, MIN_GAP, MIN_TEXT))
    print("  outside a level, " + "; ".join(figures))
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


# ---- saves that fail, and come back --------------------------------------------------------

FULL = "Progress can't be saved: storage is full"
UNAVAILABLE = "Progress can't be saved: storage is not available in this browser"
DEFAULT_COINS = 83886080
# The page's storage refused as a browser with storage switched off refuses it, until the test
# lets it through (window.pursuitBlocked = false).
BLOCK_STORAGE = """
window.pursuitBlocked = true;
(function () {
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function () {
    if (window.pursuitBlocked) throw new DOMException("The user denied permission to access the database.", "SecurityError");
    return open.apply(this, arguments);
  };
  const storage = Object.getOwnPropertyDescriptor(window, "localStorage");
  Object.defineProperty(window, "localStorage", { configurable: true, get() {
    if (window.pursuitBlocked) throw new DOMException("Access is denied for this document.", "SecurityError");
    return storage.get.call(window);
  } });
})();
"""

# A look that never makes the database itself (its creation aborted), which would leave the
# page's own opening with no object store to write to.
STORED = """new Promise((resolve, reject) => {
  const r = indexedDB.open("pursuit");
  let none = false;
  r.onupgradeneeded = () => { none = true; r.transaction.abort(); };
  r.onerror = () => none ? resolve(null) : reject(r.error);
  r.onsuccess = () => {
    const db = r.result;
    if (!db.objectStoreNames.contains("stores")) { db.close(); resolve(null); return; }
    const get = db.transaction("stores").objectStore("stores").get("%s");
    get.onsuccess = () => { db.close(); resolve(get.result === undefined ? null : get.result); };
    get.onerror = () => reject(get.error);
  };
})""" % STORE


def stored(tab):
    """The player's store as written in IndexedDB (not the page's copy in memory): key -> value."""
    text = tab.evaluate(STORED)
    return {k: v[1] for k, v in json.loads(text).items()} if text else {}


def notice(tab):
    """The notice line's text while it is shown, else ''."""
    return tab.evaluate(
        "(() => { const n = document.getElementById('notice');"
        " return n && getComputedStyle(n).display !== 'none' ? n.textContent : ''; })()")


def claim_first_bonus(tab):
    """Answers the consent question and takes the first daily bonus, by taps."""
    press(tab, "Yes, I agree", touch=True)
    tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Day 1' && b.pressable)", 30)
    press(tab, "Day 1", touch=True)


def expect_progress_kept(session, tab, what):
    """After a reload: the consent answered, the first bonus claimed and its 100 coins paid."""
    tab.wait_until_true("pursuitStore.unsaved() === 0", 20)
    values = stored(tab)
    check(values.get("ConsentAccepted") == 1, "%s: the consent answer was lost: %s" % (what, values))
    check(values.get("DAILY_BONUS_NUMBER_") == 1, "%s: the bonus claim was lost: %s" % (what, values))
    check(values.get("Coins") == DEFAULT_COINS + 100, "%s: the bonus coins were lost: %s" % (what, values))
    open_game(session, tab)
    tab.pump(4)  # the bonus would be offered after its check's delay
    labels = [b["label"] for b in tab.evaluate("pursuit.buttons()")]
    check("Yes, I agree" not in labels and "Day 1" not in labels, "%s: asked again after a reload: %s" % (what, labels))
    check(notice(tab) == "", "%s: the notice stays up after a reload" % what)


def storage(out_dir=None):
    """Storage full (the origin's quota taken away) and storage unavailable (the page's storage
    refused): the notice shows at the first failed save, the game plays on, and once storage
    comes back every change is written and found again after a reload."""
    with Session() as session:
        tab = session.browser.new_page(844, 390, scale=3.0, mobile=True)
        origin = "http://127.0.0.1:%d" % session.server.port
        open_game(session, tab)
        tab.wait_until_true("pursuitStore.unsaved() === 0", 20)
        tab.call("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 1})
        press(tab, "Yes, I agree", touch=True)
        tab.wait_until_true("document.getElementById('notice').textContent !== ''", 5)
        check(notice(tab) == FULL, "storage full: the notice says %r" % notice(tab))
        shot = Screen(tab, "storage-full.png", out_dir)
        check(shot.near(422, 20, 10, (163, 38, 30)), "storage full: no notice drawn at the top")
        tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Day 1' && b.pressable)", 30)
        press(tab, "Day 1", touch=True)
        tab.pump(3)  # the count-up pays the coins; the claim and the coins commit together
        check(notice(tab) == FULL, "storage full: the notice went while nothing was saved")
        check(stored(tab).get("ConsentAccepted") is None, "storage full: a refused write reached the store")
        tab.call("Storage.overrideQuotaForOrigin", {"origin": origin})
        tab.wait_until_true("pursuitStore.problem() === ''", 10)
        check(notice(tab) == "", "storage full: the notice stays after a save succeeded")
        expect_progress_kept(session, tab, "storage full")
        check(not tab.errors, "page errors: %s" % tab.errors)

    with Session() as session:
        tab = session.browser.new_page(844, 390, scale=3.0, mobile=True)
        script = tab.call("Page.addScriptToEvaluateOnNewDocument", {"source": BLOCK_STORAGE})["identifier"]
        open_game(session, tab)
        check(notice(tab) == UNAVAILABLE, "storage unavailable: the notice says %r" % notice(tab))
        claim_first_bonus(tab)
        tab.pump(3)
        check(notice(tab) == UNAVAILABLE, "storage unavailable: the notice went while nothing was saved")
        tab.evaluate("window.pursuitBlocked = false")
        tab.wait_until_true("pursuitStore.problem() === ''", 10)
        tab.call("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script})
        expect_progress_kept(session, tab, "storage unavailable")
        check(not tab.errors, "page errors: %s" % tab.errors)
    print("storage: full and unavailable each shown at once, nothing lost once storage came back")
    return 0


def carried():
    """The older page's store (one localStorage entry) is read once: its progress is the
    game's, written into IndexedDB, and the entry goes."""
    with Session() as session:
        tab = session.browser.new_page(844, 390, scale=3.0, mobile=True)
        tab.open("http://127.0.0.1:%d/manifest.webmanifest" % session.server.port)  # the same origin
        tab.pump(0.5)
        old = {"ConsentAccepted": ["i", 1], "Coins": ["i", 1234], "DAILY_BONUS_NUMBER_": ["i", 2]}
        tab.evaluate("localStorage.setItem('pursuit:%s', %s)" % (STORE, json.dumps(json.dumps(old))))
        open_game(session, tab)
        tab.wait_until_true("pursuitStore.unsaved() === 0", 20)
        values = stored(tab)
        check(values.get("Coins") == 1234 and values.get("DAILY_BONUS_NUMBER_") == 2,
              "the older store was not carried over: %s" % values)
        check(tab.evaluate("localStorage.getItem('pursuit:%s')" % STORE) is None, "the older entry is still there")
        labels = [b["label"] for b in tab.evaluate("pursuit.buttons()")]
        check("Yes, I agree" not in labels, "the consent was asked again: %s" % labels)
        tab.wait_until_true("pursuit.texts().some(t => t.text == '1234')", 10)
    print("carried: the older localStorage store read once into IndexedDB")
    return 0


def claim_bonus_on_page(session, tab):
    open_game(session, tab)
    press(tab, "Yes, I agree", touch=True)
    tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Day 1' && b.pressable)", 30)
    # Tapped, not awaited: the record is watched from the tap on.
    day = [b for b in tab.evaluate("pursuit.buttons()") if b["label"] == "Day 1"][0]
    tab.tap(day["x"], day["y"])


def bonus_counted(tab, seconds):
    return seconds > 4  # the count-up has paid long since


def win_on_page(session, tab):
    # Opened, not awaited: the record is watched while the script plays the win.
    tab.open(session.server.url("?play=tests/web/scenarios/win_live.wscn&prefs=" + STORE))


def win_played(tab, seconds):
    """The script's end (its last lines wait for the count-up), or a time far past it."""
    ended = [l for l in tab.lines if l.startswith("pursuit-web: script ended")]
    if ended:
        check(ended == ["pursuit-web: script ended 0"], "the win's script failed: %s" % tab.lines[-5:])
    return ended or seconds > 150


# A reward and what earned it, each stored in one write: (what, how the page gets there, the
# key that records it, its value once earned, the coins once paid, when the watch is over).
REWARDS = (
    ("the daily bonus's claim", claim_bonus_on_page, "DAILY_BONUS_NUMBER_", 1, DEFAULT_COINS + 100, bonus_counted),
    ("a won level's unlock", win_on_page, "UnlockedLevels_2", 3, 1500, win_played),
)

# Every text the module hands the page's store for the player's record (web/store.js), kept:
# each may be the last to reach the disk before the page is closed.
WATCH_WRITES = """
window.pursuitWrites = [];
Object.defineProperty(window, "pursuitStore", { configurable: true, get() { return this.pursuitStoreKept; }, set(store) {
  const write = store.write;
  store.write = function (path, text) {
    if (path === "%s" && text !== null) window.pursuitWrites.push(text);
    return write.apply(this, arguments);
  };
  this.pursuitStoreKept = store;
} });
""" % STORE


def together():
    """A reward and its coins reach the store in one write: every text the page was given to
    write, and the IndexedDB record looked at through the daily bonus's count-up and through a
    won level's result and count-up, never hold one without the other."""
    for what, reach, key, earned, paid, over in REWARDS:
        with Session() as session:
            tab = session.browser.new_page(844, 390, scale=3.0, mobile=True)
            tab.call("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_WRITES})
            reach(session, tab)
            looks = []
            started = time.monotonic()
            while not over(tab, time.monotonic() - started) and not tab.errors:
                values = stored(tab)
                looks.append((values.get(key), values.get("Coins")))
                tab.pump(0.02)
            tab.wait_until_true("pursuitStore.unsaved() === 0", 20)
            looks.append((stored(tab).get(key), stored(tab).get("Coins")))
            writes = [(w.get(key, [0, None])[1], w.get("Coins", [0, None])[1])
                      for w in map(json.loads, tab.evaluate("pursuitWrites"))]
            check(not tab.errors, "%s: page errors: %s" % (what, tab.errors))
            for name, seen in (("written", writes), ("stored", looks)):
                states = sorted(set(seen), key=str)
                check(all(coins == paid for value, coins in seen if value == earned),
                      "%s: %s without its coins: %s" % (what, name, states))
                check(all(value == earned for value, coins in seen if coins == paid),
                      "%s: its coins %s without it: %s" % (what, name, states))
            check(looks[-1] == (earned, paid), "%s: not stored with its coins at the end: %s" % (what, looks[-1]))
            check(any(value != earned for value, _ in writes), "%s: nothing written before it: %s" % (what, writes))
        print("together: %s always with its coins (%d writes, %d looks at the record)" % (what, len(writes), len(looks)))
    return 0


# ---- the first tap: full screen and a landscape lock ---------------------------------------

# Every call of requestFullscreen and screen.orientation.lock recorded, each answered as the
# case says: "browser" (the browser's own answer), "grant" (done) or "refuse" (a rejected
# promise, as a desktop or an iPhone answers).
WATCH_FIRST_TAP = """
window.pursuitAsked = [];
((fullscreen, lock) => {
  const answer = (how, plain) => function (...args) {
    if (how === "refuse") return Promise.reject(new DOMException("Refused for the test", "NotAllowedError"));
    if (how === "grant") {
      if (this instanceof Element)  // full screen as granted: the page sees it so
        Object.defineProperty(document, "fullscreenElement", { configurable: true, get: () => this });
      return Promise.resolve();
    }
    return plain.apply(this, args);
  };
  const ask = (what, how, plain) => function (...args) {
    window.pursuitAsked.push([what, JSON.stringify(args)]);
    return answer(how, plain).apply(this, args);
  };
  Element.prototype.requestFullscreen = ask("fullscreen", fullscreen, Element.prototype.requestFullscreen);
  if (window.ScreenOrientation)
    ScreenOrientation.prototype.lock = ask("lock", lock, ScreenOrientation.prototype.lock);
})(%s, %s)
"""

# (what, a touch screen, how the full screen and the lock are answered, what the first tap
# asks for, whether a level then locks the phone sideways). The menus have upright layouts,
# so the first tap (on the consent question) asks for the full screen alone; a level, drawn
# sideways only, asks for the landscape lock once the full screen is granted.
FULL_SCREEN = ["fullscreen", '[{"navigationUI":"hide"}]']
LANDSCAPE = ["lock", '["landscape"]']
FIRST_TAPS = (
    ("a phone, both granted", True, "grant", "grant", [FULL_SCREEN], True),
    ("a phone, the full screen refused", True, "refuse", "grant", [FULL_SCREEN], False),
    ("a phone, the lock refused", True, "grant", "refuse", [FULL_SCREEN], True),
    ("a phone, as this browser answers", True, "browser", "browser", None, False),
    ("a desktop's click", False, "grant", "grant", [], False),
)


def first_tap():
    """The first tap (and only the first) asks for the full screen, on a touch screen only; a
    level, once the full screen is granted, asks for a landscape lock; a refusal of either
    leaves the game playing, no error on the page or on screen."""
    for what, touch, fullscreen, lock, expected, level_locks in FIRST_TAPS:
        with Session() as session:
            tab = session.browser.new_page(844, 390, scale=3.0 if touch else 1.0, mobile=touch)
            tab.call("Page.addScriptToEvaluateOnNewDocument",
                     {"source": WATCH_FIRST_TAP % (json.dumps(fullscreen), json.dumps(lock))})
            open_game(session, tab)
            check(tab.evaluate("pursuitAsked.length") == 0, "%s: asked before any tap" % what)
            press(tab, "Yes, I agree", touch=touch)
            tab.pump(0.5)
            asked = tab.evaluate("pursuitAsked")
            if expected is None:  # the browser's own answer: the lock only after the full screen
                check(asked[:1] == [FULL_SCREEN], "%s: asked %s" % (what, asked))
                check(asked[1:] in ([], [LANDSCAPE]), "%s: asked %s" % (what, asked))
            else:
                check(asked == expected, "%s: asked %s, not %s" % (what, asked, expected))
            # The game plays on: the bonus is claimed by the next tap, which asks nothing more.
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Day 1' && b.pressable)", 30)
            press(tab, "Day 1", touch=touch)
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Play' && b.pressable)", 10)
            check(tab.evaluate("pursuitAsked.length") == len(asked), "%s: asked again at the next tap: %s"
                  % (what, tab.evaluate("pursuitAsked")))
            if level_locks:
                start_level(tab, "Chapter 1: On the bike", touch=touch)
                locks = [a for a in tab.evaluate("pursuitAsked") if a[0] == "lock"]
                check(locks == [LANDSCAPE], "%s: a level asked %s, not a landscape lock" % (what, locks))
                asked = tab.evaluate("pursuitAsked")
            check(not tab.errors, "%s: page errors: %s" % (what, tab.errors))
            check(notice(tab) == "", "%s: a notice on screen: %r" % (what, notice(tab)))
            errors = [l for l in tab.lines if "error" in l.lower()]
            check(not errors, "%s: errors on the console: %s" % (what, errors))
        print("first tap: %s: asked %s" % (what, [a[0] for a in asked] or "nothing"))
    return 0


# ---- sound through Web Audio ----------------------------------------------------------------

# Every AudioContext the page makes, kept, and every buffer started, recorded (before the
# page's own scripts run). A buffer's number is the order it was first started in.
WATCH_AUDIO = """
window.pursuitAudio = { contexts: [], starts: [], stops: [], buffers: [] };
(function () {
  const watch = window.pursuitAudio;
  for (const name of ["AudioContext", "webkitAudioContext"]) {
    const Base = window[name];
    if (typeof Base !== "function" || Base.pursuitWatched) continue;
    const Kept = function (...args) {
      const context = new Base(...args);
      watch.contexts.push(context);
      return context;
    };
    Kept.prototype = Base.prototype;
    Kept.pursuitWatched = true;
    window[name] = Kept;
  }
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function () {
    const buffer = this.buffer;
    let number = buffer ? watch.buffers.indexOf(buffer) : -1;
    if (buffer && number < 0) number = watch.buffers.push(buffer) - 1;
    watch.starts.push({ at: performance.now(), buffer: number, duration: buffer ? buffer.duration : 0,
                        loop: this.loop, hidden: document.hidden, state: this.context.state });
    return start.apply(this, arguments);
  };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function () {
    watch.stops.push({ at: performance.now(), buffer: watch.buffers.indexOf(this.buffer), loop: this.loop });
    return stop.apply(this, arguments);
  };
})();
"""

# The tab hidden or shown again as a browser tells a page (another app on a phone).
SET_HIDDEN = """(hidden => {
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => hidden ? "hidden" : "visible" });
  Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
  document.dispatchEvent(new Event("visibilitychange"));
})(%s)"""


def audio_states(tab):
    return tab.evaluate("JSON.stringify(pursuitAudio.contexts.map(c => c.state))")


def audio_starts(tab):
    return json.loads(tab.evaluate("JSON.stringify(pursuitAudio.starts)"))


def played_clips(tab):
    """The clips the game itself recorded as played, oldest first."""
    return json.loads(tab.evaluate("JSON.stringify(JSON.parse(Module.ccall('web_played_clips', 'string', [], [])))"))


def clips_and_starts(tab):
    """The game's plays and the browser's starts read in one go, between two frames (read one
    after the other, a frame in between may start a clip the first read did not see)."""
    both = json.loads(tab.evaluate(
        "JSON.stringify({clips: JSON.parse(Module.ccall('web_played_clips', 'string', [], [])),"
        " starts: pursuitAudio.starts})"))
    return both["clips"], both["starts"]


def line_up(starts, clips):
    """The browser's starts and the game's plays side by side: (the starts as clip names, the
    plays they answer, the looping clips' names). Each buffer takes the name of the play it first answers; the looping
    music goes on through its loops and through the game's plays of it while it goes on, so
    those are one play. Fails when one buffer stands for two clips or one clip for two buffers."""
    names, looping, started, played = {}, set(), [], []
    for s in starts:
        if s["buffer"] in looping:
            continue  # the music going round again
        while clips and clips[0] in (names[b] for b in looping):
            clips = clips[1:]  # the game playing the music that already plays
        check(clips, "the browser started more than the game played: %s" % starts)
        name, clips = clips[0], clips[1:]
        if s["buffer"] not in names:
            check(name not in names.values(), "clip %r played from two buffers: %s" % (name, starts))
            names[s["buffer"]] = name
        if s["loop"]:
            looping.add(s["buffer"])
        started.append(names[s["buffer"]])
        played.append(name)
    music = {names[b] for b in looping}
    played += [c for c in clips if c not in music]
    return started, played, music


def audio():
    """The page's sound on a phone, by taps: no running audio before the first touch, then the
    menu music and a button's click started in the browser as the game recorded them, and
    nothing started while the tab is hidden; the music again once it is shown."""
    with Session() as session:
        tab = session.browser.new_page(844, 390, scale=3.0, mobile=True)
        tab.call("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_AUDIO})
        open_game(session, tab)
        tab.pump(1.0)
        before = json.loads(audio_states(tab))
        check(all(state == "suspended" for state in before), "audio before any touch: %s" % before)
        check(not audio_starts(tab) or all(s["state"] != "running" for s in audio_starts(tab)),
              "a buffer played before any touch: %s" % audio_starts(tab))

        press(tab, "Yes, I agree", touch=True)
        tab.wait_until_true("pursuitAudio.contexts.some(c => c.state == 'running')", 10)
        tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Day 1' && b.pressable)", 30)
        check("menu_music" in played_clips(tab), "the game played no menu music: %s" % played_clips(tab))

        clicks = played_clips(tab).count("click")
        press(tab, "Day 1", touch=True)
        tab.pump(1.0)
        clips, starts = clips_and_starts(tab)
        check(clips.count("click") > clicks, "the Day 1 tap played no click: %s" % clips)
        order, played, looping = line_up(starts, clips)
        check(order == played, "the browser started %s, the game played %s" % (order, played))
        check(looping == {"menu_music"}, "looping: %s, not the menu music alone" % sorted(looping))

        # Hidden: nothing new starts, a touch included; shown again, the music goes on.
        stopped = tab.evaluate("pursuitAudio.stops.length")
        tab.evaluate(SET_HIDDEN % "true")
        hidden_at = len(audio_starts(tab))
        for b in tab.evaluate("pursuit.buttons()"):
            if b["label"] == "Settings":
                tab.tap(b["x"], b["y"])
        tab.pump(2.0)
        late = audio_starts(tab)[hidden_at:]
        check(not late, "buffers started while the tab was hidden: %s" % late)
        held = tab.evaluate("JSON.stringify(pursuitAudio.stops.slice(%d))" % stopped)
        check(any(s["loop"] for s in json.loads(held)), "the music went on while the tab was hidden: stops %s" % held)
        tab.evaluate(SET_HIDDEN % "false")
        tab.wait_until_true("pursuitAudio.starts.slice(%d).some(s => s.loop)" % hidden_at, 10)
        check(not tab.errors, "page errors: %s" % tab.errors)
    print("audio: %d buffers started for %s, none while hidden" % (len(starts), order))
    return 0


# ---- installed and offline -------------------------------------------------------------------


def offline():
    """A second visit with the server gone: the service worker's copy of the page, the module
    and its data starts the game, and the progress of the first visit is there."""
    profile = tempfile.mkdtemp(prefix="pursuit-web-offline-")
    try:
        with Session(profile) as session:
            tab = session.browser.new_page(844, 390, scale=3.0, mobile=True)
            open_game(session, tab)
            press(tab, "Yes, I agree", touch=True)
            tab.wait_until_true("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller || true)", 30)
            tab.wait_until_true(
                "caches.keys().then(k => Promise.all(k.map(n => caches.open(n).then(c => c.keys()))))"
                ".then(all => all.some(keys => keys.some(r => r.url.endsWith('pursuit.wasm'))))", 60)
            tab.wait_until_true("pursuitStore.unsaved() === 0", 20)
            url = session.server.url()
            session.server.close()  # the network is off: nothing answers at the address
            session.server = _Gone()
            tab.open(url)
            tab.wait_until_true("typeof pursuit !== 'undefined' && pursuit.buttons().length > 0", 60)
            check(tab.evaluate("!!navigator.serviceWorker.controller"), "offline: the page was not served by the service worker")
            labels = [b["label"] for b in tab.evaluate("pursuit.buttons()")]
            check("Yes, I agree" not in labels, "offline: the consent asked again (%s)" % labels)
            tab.wait_until_true("pursuit.buttons().some(b => b.label == 'Day 1' && b.pressable)", 30)
            press(tab, "Day 1", touch=True)
            press(tab, "Play", touch=True)
            check("Chapter 1: On the bike" in [b["label"] for b in tab.evaluate("pursuit.buttons()")], "offline: Play shows no chapters")
            check(not tab.errors, "offline: page errors: %s" % tab.errors)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    print("offline: a second visit played from the service worker's copy with no server")
    return 0


class _Gone:
    """A closed server's place in a Session."""

    def close(self):
        pass


def install():
    """Chromium reads the manifest, finds nothing against installing, and offers the app as
    we named and drew it."""
    with Session() as session:
        tab = session.browser.new_page(844, 390, scale=3.0, mobile=True)
        open_game(session, tab)
        tab.wait_until_true("navigator.serviceWorker.ready.then(() => true)", 30)
        manifest = tab.call("Page.getAppManifest")
        check(not manifest.get("errors"), "manifest errors: %s" % manifest.get("errors"))
        data = json.loads(manifest.get("data") or "{}")
        check(data.get("name") == "Pursuit", "manifest name: %r" % data.get("name"))
        check(data.get("display") == "fullscreen" and data.get("orientation") == "landscape",
              "manifest display %r, orientation %r" % (data.get("display"), data.get("orientation")))
        check(data.get("theme_color"), "manifest without a theme colour")
        sizes = {i["sizes"] for i in data.get("icons", []) if i.get("type") == "image/png"}
        check({"192x192", "512x512"} <= sizes, "manifest icons: %s" % sizes)
        errors = tab.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
        check(not errors, "not installable: %s" % errors)
        for icon in ("icon-192.png", "icon-512.png"):
            png = tab.evaluate("fetch('%s').then(r => r.arrayBuffer()).then(b => btoa(String.fromCharCode(...new Uint8Array(b))))" % icon)
            image = web.Image(__import__("base64").b64decode(png))
            check(image.width == int(icon[5:8]), "%s: %d px wide" % (icon, image.width))
            centre = image.pixel(image.width / 2, image.height * 0.6)
            check(distance(centre, PLAYER_CYAN) < 60, "%s: no cyan arrow at the centre (%s)" % (icon, centre))
    print("install: the manifest read by Chromium, no installability errors")
    return 0


# ---- the first screen under a phone's network ------------------------------------------------

# Chromium DevTools' presets: bytes a second down and up, and the round trip in ms.
NETWORKS = (
    ("4G", 9e6 * 0.9 / 8, 1.5e6 * 0.9 / 8, 60 * 2.75),
    ("3G", 1.6e6 * 0.9 / 8, 750e3 * 0.9 / 8, 150 * 3.75),
)
CPU_SLOWDOWN = 4


def loadtime(runs=3):
    """Not a test (figures for the README): a first visit (new profile, nothing cached, no
    service worker yet) on a phone in landscape with the network and the CPU slowed as
    Chromium's DevTools do, timed from the navigation to the first frame with a button to
    press (the consent question). The median of `runs` loads a network, and where the time
    went in the median load: each file's arrival, the module ready to run (compiled, its data
    and the store read), its start done (the game and its view made), the first screen."""
    steps = ("pursuit.js", "pursuit.wasm", "pursuit.data", "runtime", "main")
    for name, down, up, latency in NETWORKS:
        times = []
        breakdowns = []
        for _ in range(runs):
            with Session() as session:
                tab = session.browser.new_page(844, 390, scale=3.0, mobile=True)
                tab.call("Network.enable")
                tab.call("Network.setCacheDisabled", {"cacheDisabled": True})
                tab.call("Network.emulateNetworkConditions", {
                    "offline": False, "latency": latency, "downloadThroughput": down, "uploadThroughput": up})
                tab.call("Emulation.setCPUThrottlingRate", {"rate": CPU_SLOWDOWN})
                tab.open(session.server.url())
                tab.wait_until_true("typeof pursuit !== 'undefined' && pursuit.interactiveAt > 0", 120)
                times.append(tab.evaluate("pursuit.interactiveAt") / 1000)
                breakdowns.append((times[-1], json.loads(tab.evaluate(
                    "JSON.stringify(Object.fromEntries(performance.getEntriesByType('resource')"
                    ".map(e => [e.name.split('/').pop(), e.responseEnd])"
                    ".concat(performance.getEntriesByType('mark').map(m => [m.name.replace('pursuit-', ''), m.startTime]))))"))))
                sent = tab.evaluate(
                    "performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))"
                    ".reduce((n, e) => n + (e.transferSize || 0), 0)")
        times.sort()
        print("loadtime %s (CPU %dx slower): first screen %.2f s (median of %s), %.0f KB transferred"
              % (name, CPU_SLOWDOWN, times[len(times) // 2], ", ".join("%.2f" % t for t in times), sent / 1024))
        median = sorted(breakdowns, key=lambda b: b[0])[len(breakdowns) // 2][1]
        print("  " + ", ".join("%s %.2f s" % (step, median[step] / 1000) for step in steps if step in median))
    return 0


# ---- the frame benchmark -------------------------------------------------------------------


RATIOS = (1, 2, 3, None)  # None: the page's own rule


def phone_frames(level="3.2", frames=600):
    """On a phone held sideways (844 x 390 CSS pixels at ratio 3) with the CPU slowed 4x: the
    share of animation frames that missed their 16.7 ms, with the canvas's backing store at
    ratios 1, 2 and 3 and by the page's own rule (2, lower while frames come late)."""
    for ratio in RATIOS:
        with Session() as session:
            tab = session.browser.new_page(844, 390, scale=3.0, mobile=True)
            tab.call("Emulation.setCPUThrottlingRate", {"rate": CPU_SLOWDOWN})
            fixed = "&ratio=%d" % ratio if ratio else ""
            tab.open(session.server.url("?bench=%s&frames=%d%s" % (level, frames, fixed)))
            tab.wait_for(lambda: any(l.startswith("pursuit-web: bench") for l in tab.lines), 300)
            gaps = tab.evaluate("pursuit.frameGaps()")[60:]  # past the level's start
            late = sum(g > 16.7 * 1.5 for g in gaps)
            print("phone frames, backing store at ratio %s: %.1f%% of %d frames missed 16.7 ms (mean gap %.1f ms)%s"
                  % (ratio or "auto", 100.0 * late / max(1, len(gaps)), len(gaps), sum(gaps) / max(1, len(gaps)),
                     "" if ratio else ", ending at %s" % tab.evaluate("pursuit.ratio()")))
    return 0


def bench(levels):
    if levels[:1] == ["phone"]:
        return phone_frames(*levels[1:2])
    levels = levels or ["3.2", "2.9", "2.3"]
    with Session() as session:
        for level in levels:
            tab = session.browser.new_page(1280, 720)
            tab.open(session.server.url("?bench=%s&frames=1200" % level))
            tab.wait_for(lambda: any(l.startswith("pursuit-web: bench") for l in tab.lines), 300)
            print([l for l in tab.lines if l.startswith("pursuit-web: bench")][-1])
            # The GPU's share (SwiftShader here) is not in the module's times: the animation
            # frames' pace shows it.
            gaps = sorted(tab.evaluate("pursuit.frameGaps()")[60:])
            if gaps:
                print("  animation frames: median gap %.1f ms, p95 %.1f ms, %.1f%% over 16.7 ms * 1.5"
                      % (gaps[len(gaps) // 2], gaps[int(0.95 * (len(gaps) - 1))],
                         100.0 * sum(g > 25 for g in gaps) / len(gaps)))
    return 0


def main(argv):
    if len(argv) < 2 or argv[1] not in (
        "scenario", "fails", "screens", "view3d", "phone", "reload", "storage", "carried", "together", "firsttap", "offline", "install", "audio", "loadtime", "bench"
    ):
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
        if command == "view3d":
            return view3d(rest[0] if rest else None)
        if command == "phone":
            return phone(rest[0] if rest else None)
        if command == "reload":
            return reload()
        if command == "storage":
            return storage(rest[0] if rest else None)
        if command == "together":
            return together()
        if command == "firsttap":
            return first_tap()
        if command == "carried":
            return carried()
        if command == "offline":
            return offline()
        if command == "install":
            return install()
        if command == "audio":
            return audio()
        if command == "loadtime":
            return loadtime()
        return bench(rest)
    except (Failure, web.PageError) as error:
        print("FAIL %s: %s" % (command, error))
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
