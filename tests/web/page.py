"""Headless Chromium driving the web build's page, with nothing beyond Python's standard library.

The page is served from build/web/ on 127.0.0.1 (a free port, for as long as the Page lives),
and Chromium is driven through the DevTools protocol over a pipe (--remote-debugging-pipe:
JSON messages, each ended by a NUL byte, read from fd 3 and written to fd 4), so no socket
client is needed. The page's console lines, its errors, screenshots (decoded from PNG here)
and real mouse and touch events go through the same protocol.
"""

import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import select
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "web"))
import serve  # noqa: E402  (the page's own server, web/serve.py)

# How long one page load or one scenario may take before the page counts as hung.
DEFAULT_TIMEOUT = 240.0


class PageError(Exception):
    pass


def find_chromium():
    """The browser: $CHROMIUM, else Debian's chromium (or another build of it) on PATH."""
    named = os.environ.get("CHROMIUM")
    if named:
        return shutil.which(named) or (named if os.access(named, os.X_OK) else None)
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    return None


class Server:
    """build/web/ on 127.0.0.1, on a port the system picks unless given (the page's storage
    belongs to the address, port included)."""

    def __init__(self, root, port=0):
        self.httpd = serve.server(root, port, quiet=True)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query=""):
        return "http://127.0.0.1:%d/index.html%s" % (self.port, query)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One Chromium process on a profile directory (a new empty one unless given)."""

    def __init__(self, profile=None, width=1280, height=720):
        chromium = find_chromium()
        if not chromium:
            raise PageError("chromium not found")
        self._own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="pursuit-web-profile-")
        args = [
            chromium,
            "--headless",
            "--disable-gpu",
            # WebGL 2 for the 3D view through SwiftShader, Chromium's own GL on the CPU (no GPU
            # here, and Chromium no longer falls back to it unasked).
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            "--disable-quic",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-extensions",
            "--mute-audio",
            # A test page keeps its frames coming when nothing is shown.
            "--disable-background-timer-throttling",
            "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            "--window-size=%d,%d" % (width, height),
            "--user-data-dir=" + self.profile,
            "--remote-debugging-pipe",
        ]
        # Chromium will not start as root with its sandbox; a user's run keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        self._log = tempfile.TemporaryFile()
        # The browser reads commands on fd 3 and writes answers on fd 4: a shell puts the
        # pipes' ends there and becomes the browser.
        shell = 'exec "$0" "$@" 3<&%d 4>&%d' % (to_browser_r, from_browser_w)
        self.process = subprocess.Popen(
            ["sh", "-c", shell] + args,
            stdin=subprocess.DEVNULL,
            stdout=self._log,
            stderr=self._log,
            pass_fds=(to_browser_r, from_browser_w),
        )
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self._events = []

    def close(self):
        if self.process.poll() is None:
            try:
                self.call("Browser.close", timeout=10)
            except PageError:
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        self._log.close()
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def browser_log(self):
        self._log.seek(0)
        return self._log.read().decode("utf-8", "replace")

    # ---- the protocol --------------------------------------------------------------------

    def _send(self, message):
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._to_browser, data):]

    def _receive(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise PageError("the browser did not answer in time")
            ready, _, _ = select.select([self._from_browser], [], [], 0.5)
            if not ready:
                if self.process.poll() is not None:
                    raise PageError(
                        "the browser exited (%s):\n%s" % (self.process.returncode, self.browser_log())
                    )
                continue
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise PageError("the browser closed its pipe:\n" + self.browser_log())
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=60.0):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self._send(message)
        deadline = time.monotonic() + timeout
        while True:
            answer = self._receive(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise PageError("%s: %s" % (method, answer["error"].get("message")))
                return answer.get("result", {})
            self._events.append(answer)

    def next_event(self, deadline):
        if self._events:
            return self._events.pop(0)
        return self._receive(deadline)

    def new_page(self, width=1280, height=720, scale=1.0, mobile=False):
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})[
            "sessionId"
        ]
        return Page(self, session, width, height, scale, mobile)


def _console_text(params):
    parts = []
    for arg in params.get("args", []):
        if "value" in arg:
            parts.append(str(arg["value"]))
        else:
            parts.append(arg.get("description", ""))
    return " ".join(parts)


class Page:
    """One tab: its console lines as they come, screenshots, clicks and touches."""

    def __init__(self, browser, session, width, height, scale, mobile):
        self.browser = browser
        self.session = session
        self.lines = []
        self.errors = []
        self.width = width
        self.height = height
        for domain in ("Runtime.enable", "Page.enable"):
            self.call(domain)
        self.call(
            "Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile},
        )
        if mobile:
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def call(self, method, params=None, timeout=60.0):
        return self.browser.call(method, params, self.session, timeout)

    def _take(self, event):
        if event.get("sessionId") != self.session:
            return
        method = event.get("method")
        params = event.get("params", {})
        if method == "Runtime.consoleAPICalled":
            self.lines.append(_console_text(params))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.errors.append(text)
            self.lines.append("page error: " + text)

    def pump(self, seconds):
        """Reads the page's events for `seconds`."""
        self.wait_for(lambda: False, seconds, quiet=True)

    def wait_for(self, condition, timeout, quiet=False, echo=None):
        """Reads events until `condition()` holds; False at the time-out (or raises)."""
        deadline = time.monotonic() + timeout
        seen = len(self.lines)
        while True:
            while self.browser._events:
                self._take(self.browser._events.pop(0))
            if echo:
                for line in self.lines[seen:]:
                    echo(line)
                seen = len(self.lines)
            if condition():
                return True
            if time.monotonic() >= deadline:
                if quiet:
                    return False
                raise PageError("timed out after %.0f s" % timeout)
            try:
                self._take(self.browser._receive(min(deadline, time.monotonic() + 0.25)))
            except PageError as error:
                if "in time" not in str(error):
                    raise

    def open(self, url):
        self.call("Page.navigate", {"url": url})

    def evaluate(self, expression):
        result = self.call(
            "Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True}
        )
        if "exceptionDetails" in result:
            raise PageError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result.get("result", {}).get("value")

    def wait_until_true(self, expression, timeout):
        """Polls a page expression until it is true."""
        deadline = time.monotonic() + timeout
        while True:
            if self.evaluate(expression):
                return
            if time.monotonic() >= deadline:
                raise PageError("timed out waiting for " + expression)
            self.pump(0.1)

    def screenshot(self):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        return base64.b64decode(data)

    # ---- input, as the browser delivers a person's --------------------------------------

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            params = {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1}
            if kind == "mouseMoved":
                params["button"] = "none"
            self.call("Input.dispatchMouseEvent", params)

    def key(self, code, key):
        """A key pressed and let go (`code` as KeyboardEvent.code: "KeyM"; `key`: "m")."""
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "code": code, "key": key})

    def tap(self, x, y):
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.pump(0.05)
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


class Image:
    """A decoded 8-bit RGB or RGBA PNG (what Chromium's screenshots are)."""

    def __init__(self, png):
        if png[:8] != b"\x89PNG\r\n\x1a\n":
            raise PageError("not a PNG")
        at = 8
        idat = b""
        while at < len(png):
            (size,) = struct.unpack(">I", png[at : at + 4])
            kind = png[at + 4 : at + 8]
            body = png[at + 8 : at + 8 + size]
            at += 12 + size
            if kind == b"IHDR":
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack(
                    ">IIBBBBB", body
                )
                if depth != 8 or colour not in (2, 6) or interlace:
                    raise PageError("unexpected PNG format")
                self.channels = 3 if colour == 2 else 4
            elif kind == b"IDAT":
                idat += body
        self.pixels = self._unfilter(zlib.decompress(idat))

    def _unfilter(self, raw):
        n = self.channels
        stride = self.width * n
        out = bytearray(self.height * stride)
        previous = bytearray(stride)
        at = 0
        for y in range(self.height):
            kind = raw[at]
            line = bytearray(raw[at + 1 : at + 1 + stride])
            at += 1 + stride
            if kind == 1:
                for i in range(n, stride):
                    line[i] = (line[i] + line[i - n]) & 255
            elif kind == 2:
                for i in range(stride):
                    line[i] = (line[i] + previous[i]) & 255
            elif kind == 3:
                for i in range(stride):
                    left = line[i - n] if i >= n else 0
                    line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
            elif kind == 4:
                for i in range(stride):
                    a = line[i - n] if i >= n else 0
                    b = previous[i]
                    c = previous[i - n] if i >= n else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                    line[i] = (line[i] + pred) & 255
            out[y * stride : (y + 1) * stride] = line
            previous = line
        return out

    def pixel(self, x, y):
        at = (int(y) * self.width + int(x)) * self.channels
        return tuple(self.pixels[at : at + 3])
