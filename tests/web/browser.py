"""Headless Chromium driven over its DevTools protocol: the page's console,
JavaScript evaluation, touch events and screenshots. The browser and the
server are started here and stopped by their process ids."""
import base64
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request
import zlib

import websocket


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_http(url, timeout=20.0):
    end = time.time() + timeout
    while time.time() < end:
        try:
            with urllib.request.urlopen(url, timeout=2) as r:
                return r.read()
        except OSError:
            time.sleep(0.1)
    raise RuntimeError(f"nothing answered at {url}")


def stop(proc):
    """Stops one process we started, by its id: politely, then for good."""
    if proc is None or proc.poll() is not None:
        return
    os.kill(proc.pid, signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.kill(proc.pid, signal.SIGKILL)
        proc.wait(timeout=5)


class Server:
    def __init__(self, root, directory):
        self.port = free_port()
        env = dict(os.environ, GLOAM_SERVE_QUIET="1")
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(root, "scripts/web/serve.py"), "--dir", directory,
             "--port", str(self.port)], env=env, stdout=subprocess.DEVNULL)
        self.url = f"http://127.0.0.1:{self.port}/gloam.html"
        wait_http(self.url)

    def close(self):
        stop(self.proc)


# Chromium's own software renderer (ANGLE on SwiftShader), its default here.
SWIFTSHADER = ("--enable-unsafe-swiftshader",)
# ANGLE on the system's OpenGL through EGL: Mesa's llvmpipe, the desktop build's renderer.
LLVMPIPE = ("--use-angle=gl-egl", "--ignore-gpu-blocklist")
# Animation frames as fast as the page can draw them, not at the display's rate.
UNCAPPED = ("--disable-frame-rate-limit", "--disable-gpu-vsync")


class Browser:
    def __init__(self, width, height, flags=SWIFTSHADER):
        self.port = free_port()
        self.profile = tempfile.mkdtemp(prefix="gloam-chromium-")
        self.proc = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", *flags, "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
             "--autoplay-policy=user-gesture-required", f"--window-size={width},{height}",
             f"--remote-debugging-port={self.port}", f"--user-data-dir={self.profile}",
             "about:blank"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        targets = json.loads(wait_http(f"http://127.0.0.1:{self.port}/json"))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.console = []  # (level, text)
        self.exceptions = []
        self.requests = []
        for domain in ("Runtime", "Page", "Log", "Network"):
            self.call(f"{domain}.enable")

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        stop(self.proc)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _event(self, msg):
        m, p = msg.get("method"), msg.get("params", {})
        if m == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in p["args"])
            self.console.append((p["type"], text))
        elif m == "Runtime.exceptionThrown":
            self.exceptions.append(p["exceptionDetails"].get("exception", {}).get(
                "description", p["exceptionDetails"].get("text")))
        elif m == "Network.requestWillBeSent":
            self.requests.append(p["request"]["url"])

    def call(self, method, **params):
        self.next_id += 1
        my = self.next_id
        self.ws.send(json.dumps({"id": my, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self._event(msg)

    def pump(self, seconds):
        """Lets time pass while the page's events are collected."""
        end = time.time() + seconds
        while time.time() < end:
            self.ws.settimeout(max(0.01, end - time.time()))
            try:
                self._event(json.loads(self.ws.recv()))
            except websocket.WebSocketTimeoutException:
                pass
        self.ws.settimeout(60)

    def eval(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def wait_for(self, expression, timeout, what):
        end = time.time() + timeout
        while time.time() < end:
            v = self.eval(expression)
            if v:
                return v
            self.pump(0.1)
        raise AssertionError(f"timed out after {timeout} s waiting for {what}")

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id)] in CSS pixels."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                               for (x, y, i) in points])

    def tap(self, x, y, finger=0):
        self.touch("touchStart", [(x, y, finger)])
        self.pump(0.08)
        self.touch("touchEnd", [])

    def screenshot(self):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        return decode_png(base64.b64decode(data))


def decode_png(blob):
    """Width, height, channels and rows of an 8-bit, non-interlaced PNG."""
    assert blob[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, w = 8, b"", None
    while pos < len(blob):
        n, kind = struct.unpack(">I4s", blob[pos:pos + 8])
        chunk = blob[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", chunk[:10])
            assert depth == 8 and colour in (2, 6), f"PNG depth {depth} colour {colour}"
            ch = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += chunk
    raw = zlib.decompress(idat)
    stride = w * ch
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - ch] if i >= ch else 0
            b = prev[i]
            c = prev[i - ch] if i >= ch else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, ch, rows
