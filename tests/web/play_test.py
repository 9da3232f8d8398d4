#!/usr/bin/env python3
"""Plays the browser build through touch alone, in headless Chromium: a new
game from the menu, level 1's key, its door and its exit into level 2; then
the stored progress after a reload of the page. Prints the first frame's time
as a benchmark line (frame_bench.py measures the level's frame)."""
import argparse
import json
import math
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server  # noqa: E402

# The scripts place the stick in screen pixels laid out for 1280x720; a phone held
# landscape at that size sees the stick where its panel draws it.
WIDTH, HEIGHT = 1280, 720
JOYSTICK = 1  # the finger on the movement stick
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


class Game:
    def __init__(self, browser):
        self.b = browser

    def state(self):
        return self.b.eval("gloamTest.state()")

    def element(self, st, name=None, text=None, pointer=None):
        for e in st["elements"]:
            if (name is None or e["name"] == name) and (text is None or e["text"] == text) and \
                    (pointer is None or e["pointer"] == pointer):
                return e
        return None

    def to_page(self, st, x, y):
        # Element rectangles are drawable pixels, y upward; touches are CSS pixels, y downward.
        dw, dh = st["screen"]
        return x * WIDTH / dw, (dh - y) * HEIGHT / dh

    def centre(self, st, e):
        r = e["rect"]
        return self.to_page(st, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2)

    def tap_element(self, **match):
        st = self.state()
        e = self.element(st, pointer=True, **match)
        assert e, f"no element {match} on screen"
        x, y = self.centre(st, e)
        self.b.tap(x, y)

    def wait_element(self, timeout, **match):
        return self.b.wait_for(
            "(() => { const s = gloamTest.state(); return s && s.elements.some(e => " +
            " && ".join(f"e.{k} === {repr(v) if isinstance(v, str) else str(v).lower()}"
                        for k, v in match.items()) + "); })()", timeout, f"element {match}")

    def stick(self, st):
        knob = self.element(st, name="Knob")
        assert knob, "no joystick on screen"
        cx, cy = self.centre(st, knob)
        # The knob is 110 reference pixels across and travels 100 from the centre.
        reach = (knob["rect"][2] - knob["rect"][0]) / 110 * 100 * WIDTH / st["screen"][0]
        return cx, cy, reach

    def push(self, dx, dy, seconds):
        """Holds the stick at (dx, dy) of its reach (y up) for a while; returns the move."""
        st = self.state()
        cx, cy, reach = self.stick(st)
        start = st["player"]["position"]
        self.b.touch("touchStart", [(cx, cy, JOYSTICK)])
        self.b.pump(0.05)
        for f in (0.3, 0.6, 0.9):
            self.b.touch("touchMove", [(cx + dx * reach * f, cy - dy * reach * f, JOYSTICK)])
            self.b.pump(0.03)
        self.b.pump(seconds)
        self.b.touch("touchEnd", [])
        self.b.pump(0.2)
        end = self.state()["player"]["position"]
        return end[0] - start[0], end[2] - start[2]

    def walk_to(self, goal, until, timeout=40.0, near=0.35):
        """Steers with the stick towards goal (x, z) until `until(state)` or arrival."""
        st = self.state()
        cx, cy, reach = self.stick(st)
        self.b.touch("touchStart", [(cx, cy, JOYSTICK)])
        end = time.time() + timeout
        try:
            while time.time() < end:
                st = self.state()
                if until(st):
                    return st
                p = st["player"]["position"]
                wx, wz = goal[0] - p[0], goal[1] - p[2]
                dist = math.hypot(wx, wz)
                if dist < near:
                    return st
                # World direction into stick axes through the calibrated basis.
                (fx, fz), (rx, rz) = self.up_dir, self.right_dir
                det = fx * rz - fz * rx
                sy = (wx * rz - wz * rx) / det
                sx = (fx * wz - fz * wx) / det
                n = max(1e-6, math.hypot(sx, sy))
                k = 0.95 if dist > 1.0 else 0.55
                self.b.touch("touchMove", [(cx + sx / n * reach * k, cy - sy / n * reach * k,
                                            JOYSTICK)])
                self.b.pump(0.1)
            raise AssertionError(f"did not reach {goal}; at {st['player']['position']}")
        finally:
            self.b.touch("touchEnd", [])
            self.b.pump(0.2)

    def calibrate(self):
        """Which way the stick's up and right move the player, from two short pushes."""
        ux, uz = self.push(0, 1, 0.5)
        rx, rz = self.push(1, 0, 0.5)
        nu, nr = math.hypot(ux, uz), math.hypot(rx, rz)
        check(nu > 0.2 and nr > 0.2, f"the stick walks the player (up {nu:.2f} m, right {nr:.2f} m)")
        self.up_dir = (ux / max(nu, 1e-6), uz / max(nu, 1e-6))
        self.right_dir = (rx / max(nr, 1e-6), rz / max(nr, 1e-6))


def picture_check(browser, what):
    w, h, ch, rows = browser.screenshot()
    colours, lum, n = set(), 0.0, 0
    values = []
    for y in range(0, h, 6):
        row = rows[y]
        for x in range(0, w * ch, 6 * ch):
            r, g, b = row[x], row[x + 1], row[x + 2]
            colours.add((r >> 2, g >> 2, b >> 2))
            v = 0.3 * r + 0.59 * g + 0.11 * b
            values.append(v)
    mean = sum(values) / len(values)
    sd = math.sqrt(sum((v - mean) ** 2 for v in values) / len(values))
    check(len(colours) > 40 and sd > 4 and mean > 3,
          f"{what}: a rendered picture ({len(colours)} colours, mean {mean:.1f}, spread {sd:.1f})")


def open_page(b, url):
    b.call("Page.navigate", url=url)
    b.wait_for("window.gloamTest && gloamTest.firstFrameMs()", 60, "the first frame")
    return b.eval("gloamTest.firstFrameMs()")


SOUND_STATE = """(() => {
  if (typeof AL === 'undefined' || !AL.contexts) return null;
  const cs = Object.values(AL.contexts).filter(c => c && c.audioCtx);
  if (!cs.length) return null;
  const playing = cs.reduce((n, c) => n + Object.values(c.sources || {})
      .filter(s => s && s.state === 0x1012).length, 0);
  return {state: cs[0].audioCtx.state, time: cs[0].audioCtx.currentTime, playing: playing};
})()"""


def sound_state(b):
    """The page's sound: the audio context's state and clock, and how many voices play."""
    return b.eval(SOUND_STATE)


def stored_level(b):
    """The "Level" preference as the page's stored file holds it."""
    text = b.eval("gloamTest.readFile('/gloam/prefs.json')")
    if not text:
        return None
    return json.loads(text).get("values", {}).get("Level", {}).get("int")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--root", required=True)
    ap.add_argument("--size", default="1280x720", help="the page's CSS size, landscape")
    ap.add_argument("--dpr", type=float, default=1, help="device pixels per CSS pixel")
    ap.add_argument("--key-only", action="store_true",
                    help="stop after the key: a shorter pass at another screen size")
    a = ap.parse_args()
    global WIDTH, HEIGHT
    WIDTH, HEIGHT = (int(v) for v in a.size.split("x"))
    server = Server(a.root, a.build)
    browser = Browser(WIDTH, HEIGHT)
    try:
        b = browser
        b.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
               deviceScaleFactor=a.dpr, mobile=True, screenOrientation={"type": "landscapePrimary",
                                                                   "angle": 90})
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        first = open_page(b, server.url)
        print(f"BENCH web_first_frame_ms {first:.0f}", flush=True)
        g = Game(b)
        g.wait_element(20, text="New game", pointer=True)
        check(True, "the menu offers a new game")
        picture_check(b, "menu")
        # A phone's browser holds sound back until a gesture; headless Chromium may not, so
        # the test holds it back the same way and the first tap must bring it back.
        b.eval("Object.values(AL.contexts).forEach(c => c && c.audioCtx && c.audioCtx.suspend())")
        b.wait_for("(" + SOUND_STATE + ").state === 'suspended'", 5, "the sound to be held back")

        g.tap_element(text="New game")
        b.wait_for("gloamTest.state().scene === 1 && !!gloamTest.state().player", 30, "level 1")
        check(True, "a tap on the new game button starts level 1")
        b.pump(1.5)  # the screen transition
        after = sound_state(b)
        b.pump(0.5)
        later = sound_state(b)
        check(after is not None and after["state"] == "running" and after["playing"] > 0 and
              later["time"] > after["time"] + 0.2,
              f"after the first touch the sound runs and the level's ambience plays ({after})")
        picture_check(b, "level 1")

        g.calibrate()
        st = g.walk_to((-2.8, 0.5), lambda s: g.element(s, text="Take the key", pointer=True))
        check(bool(g.element(st, text="Take the key", pointer=True)),
              "walking to the key with the stick shows its prompt")
        g.tap_element(text="Take the key")
        b.wait_for("!gloamTest.state().elements.some(e => e.text === 'Take the key')", 10,
                   "the key prompt to go")
        check(True, "a tap on the prompt takes the key")
        if a.key_only:
            raise StopIteration

        st = g.walk_to((-0.1, -2.6), lambda s: g.element(s, text="Open the door", pointer=True))
        check(bool(g.element(st, text="Open the door", pointer=True)),
              "walking to the door shows its prompt")
        g.tap_element(text="Open the door")
        b.pump(2.0)  # the door swings open
        st = g.state()
        check(not g.element(st, text="Open the door"), "a tap on the prompt opens the door")

        g.walk_to((0.0, -5.0), lambda s: False, near=0.5)
        g.walk_to((0.0, -12.2), lambda s: s["scene"] != 1, timeout=40, near=0.1)
        b.wait_for("gloamTest.state().scene === 2", 20, "level 2")
        check(True, "the exit leads to level 2")
        b.pump(1.5)
        picture_check(b, "level 2")

        b.wait_for("!gloamTest.storage().syncing && gloamTest.storage().saves > 0", 10,
                   "the progress to be stored")
        check(stored_level(b) == 2, f"level 2 is stored as the progress ({stored_level(b)})")
        open_page(b, server.url)
        g.wait_element(20, text="Continue", pointer=True)
        check(stored_level(b) == 2, "after a reload the stored progress is level 2")
        check(True, "after a reload the menu offers to continue")
        b.wait_for("Module.gloamPacksIn(2)", 20, "level 2's packs")
        check(True, "the menu fetches the packs of the level Continue goes to")

        warnings = [t for (k, t) in b.console if k in ("warning", "error")]
        check(not warnings, f"no console warnings ({warnings[:3]})")
        check(not b.exceptions, f"no page errors ({b.exceptions[:3]})")
        foreign = [u for u in b.requests if not u.startswith(f"http://127.0.0.1:{server.port}/")
                   and not u.startswith(("blob:", "data:", "about:"))]
        check(not foreign, f"the page fetches nothing from elsewhere ({foreign[:3]})")
    except StopIteration:
        pass
    except Exception as e:  # a failed wait still prints what the page said
        check(False, f"{type(e).__name__}: {e}")
        for kind, text in browser.console[-15:]:
            print(f"  console {kind}: {text}")
    finally:
        browser.close()
        server.close()
    print(f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
