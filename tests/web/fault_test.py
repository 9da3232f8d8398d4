#!/usr/bin/env python3
"""Faults and awkward input in the browser build, in headless Chromium: a hidden
page, a lost graphics context, fingers crossing controls, two fingers at once,
a rotation mid-drag, a screenshot, damaged and full storage. None may stop the
page; each gives at most one console warning."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_test as pt  # noqa: E402
from browser import Browser, Server  # noqa: E402

check = pt.check
W, H = pt.WIDTH, pt.HEIGHT


def warnings_since(b, start, word):
    return [t for (k, t) in b.console[start:] if k in ("warning", "error") and word in t]


def frame(b):
    return b.eval("gloamTest.state().frame")


def metrics(b, w, h, portrait=False):
    b.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=1,
           mobile=True, screenOrientation={"type": "portraitPrimary" if portrait else
                                           "landscapePrimary", "angle": 0 if portrait else 90})


def hidden_page(b):
    f0 = frame(b)
    b.eval("""(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
      document.dispatchEvent(new Event('visibilitychange'));
    })()""")
    b.pump(0.3)
    f1 = frame(b)
    b.pump(1.0)
    f2 = frame(b)
    b.eval("""(() => {
      delete document.hidden; delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    })()""")
    b.pump(1.0)
    f3 = frame(b)
    check(f2 == f1 and f3 > f2 and f1 >= f0,
          f"a hidden page runs no frames and goes on when shown ({f0} {f1} {f2} {f3})")


def lost_context(b, url):
    start = len(b.console)
    b.eval("window.gloamLose = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');"
           "gloamLose.loseContext(); true")
    b.pump(0.5)
    f1 = frame(b)
    b.pump(0.5)
    shown = b.eval("document.getElementById('message').style.display !== 'none' && "
                   "document.getElementById('message').textContent")
    check(bool(shown) and frame(b) == f1, f"a lost context stops the frames and says so ({shown!r})")
    b.eval("gloamLose.restoreContext(); true")
    b.pump(1.5)
    b.wait_for("window.gloamTest && gloamTest.firstFrameMs() && gloamTest.state() && "
               "gloamTest.state().frame > 2", 60, "the page back after the context returned")
    check(len(warnings_since(b, start, "")) == 1,
          f"a lost context gives one warning ({warnings_since(b, start, '')})")


def start_level(g, b):
    g.wait_element(20, pointer=True, name="Continue")
    g.tap_element(name="Continue")
    b.wait_for("gloamTest.state().scene === 1 && !!gloamTest.state().player", 30, "level 1")
    b.pump(1.5)


def still(g, b):
    p0 = g.state()["player"]["position"]
    b.pump(0.6)
    p1 = g.state()["player"]["position"]
    return max(abs(p0[i] - p1[i]) for i in range(3)) < 1e-3


def crossing_touches(g, b):
    st = g.state()
    cx, cy, reach = g.stick(st)
    # From the stick across the look field onto the pause button, and off there.
    pause = g.element(st, text="II") or g.element(st, name="PauseButton")
    end = g.centre(st, pause) if pause else (W - 40, 40)
    b.touch("touchStart", [(cx, cy, 1)])
    for i in range(1, 11):
        t = i / 10
        b.touch("touchMove", [(cx + (end[0] - cx) * t, cy + (end[1] - cy) * t, 1)])
        b.pump(0.04)
    b.touch("touchEnd", [])
    b.pump(0.3)
    check(still(g, b), "a finger from the stick to another control lets go of the stick")
    # From the look field onto the stick.
    b.touch("touchStart", [(W * 0.75, H * 0.5, 2)])
    for i in range(1, 11):
        t = i / 10
        b.touch("touchMove", [(W * 0.75 + (cx - W * 0.75) * t, H * 0.5 + (cy - H * 0.5) * t, 2)])
        b.pump(0.04)
    b.touch("touchEnd", [])
    b.pump(0.3)
    check(still(g, b), "a finger from the look field onto the stick moves nothing after")
    if pause:  # the crossing finger may have pressed pause: play on
        st = g.state()
        if g.element(st, text="Resume", pointer=True):
            g.tap_element(text="Resume")
            b.pump(0.5)


def two_fingers(g, b):
    st = g.state()
    cx, cy, reach = g.stick(st)
    p0, f0 = st["player"]["position"], st["player"].get("look", st["player"]["forward"])
    lx, ly = W * 0.75, H * 0.45
    b.touch("touchStart", [(cx, cy, 1)])
    b.pump(0.05)
    b.touch("touchStart", [(cx, cy - reach * 0.8, 1), (lx, ly, 2)])
    # The view turns 2 degrees a pixel: a short drag, well short of a whole turn.
    for i in range(1, 16):
        b.touch("touchMove", [(cx, cy - reach * 0.8, 1), (lx + min(i, 5) * 3, ly, 2)])
        b.pump(0.06)
    b.touch("touchEnd", [])
    b.pump(0.3)
    st = g.state()
    p1, f1 = st["player"]["position"], st["player"].get("look", st["player"]["forward"])
    moved = abs(p1[0] - p0[0]) + abs(p1[2] - p0[2])
    turned = abs(f1[0] - f0[0]) + abs(f1[2] - f0[2])
    check(moved > 0.3 and turned > 0.05,
          f"one thumb walks while the other looks (moved {moved:.2f} m, turned {turned:.2f})")


def rotation_mid_drag(g, b):
    st = g.state()
    cx, cy, reach = g.stick(st)
    b.touch("touchStart", [(cx, cy, 1)])
    b.touch("touchMove", [(cx + reach * 0.5, cy, 1)])
    b.pump(0.2)
    metrics(b, H, W, portrait=True)
    b.pump(0.2)
    b.touch("touchMove", [(cx * H / W, cy, 1)])
    b.pump(0.3)
    b.touch("touchEnd", [])
    b.wait_for(f"gloamTest.state().screen[0] === {H} && gloamTest.state().screen[1] === {W}", 10,
               "the canvas to follow the rotation")
    check(True, "the canvas follows a rotation in the middle of a drag")
    metrics(b, W, H)
    b.wait_for(f"gloamTest.state().screen[0] === {W}", 10, "the canvas to rotate back")
    b.pump(0.3)
    check(still(g, b), "after the rotation the stick is let go")
    # Held upright in a level, the game waited with its pause panel up.
    if g.element(g.state(), text="Resume", pointer=True):
        g.tap_element(text="Resume")
        b.pump(0.4)


def keyboard(g, b):
    """A desktop browser: W and S walk, through the page's keyboard events (one of the two
    is free however the player stands against a wall)."""
    moves = []
    for letter, code in (("w", 87), ("s", 83)):
        p0 = g.state()["player"]["position"]
        key = dict(key=letter, code="Key" + letter.upper(), windowsVirtualKeyCode=code,
                   nativeVirtualKeyCode=code)
        b.call("Input.dispatchKeyEvent", type="keyDown", text=letter, **key)
        b.pump(0.6)
        b.call("Input.dispatchKeyEvent", type="keyUp", **key)
        b.pump(0.3)
        p1 = g.state()["player"]["position"]
        moves.append(abs(p1[0] - p0[0]) + abs(p1[2] - p0[2]))
    check(max(moves) > 0.3 and still(g, b),
          f"the W and S keys walk and stop on release ({moves[0]:.2f} m, {moves[1]:.2f} m)")


def screenshot(b):
    ok = b.eval("gloamTest.capture(640, 360)")
    b.wait_for("gloamTest.shots().length > 0", 10, "the screenshot")
    name = b.eval("gloamTest.shots()[0]")
    size = b.eval(f"FS.stat('/gloam/screenshots/{name}').size")
    head = bytes(b.eval(f"Array.from(FS.readFile('/gloam/screenshots/{name}').slice(0, 4))"))
    listed = b.eval("document.querySelectorAll('#shots a[download]').length")
    # The player's camera carries its own capture (PPM by default); a page-added one writes PNG.
    whole = (name.endswith(".png") and head[1:4] == b"PNG") or (name.endswith(".ppm") and head[:2] == b"P6")
    check(ok and whole and size > 1000 and listed == 1,
          f"a screenshot is kept and offered as a download ({name}, {size} bytes)")
    return name


def damaged_prefs(b, url, g):
    b.eval("FS.writeFile('/gloam/prefs.json', '{\"values\": {\"Level\": '); "
           "Module.gloamSyncStorage(); true")
    b.wait_for("!gloamTest.storage().syncing", 10, "the damaged file to be stored")
    start = len(b.console)
    pt.open_page(b, url)
    g.wait_element(20, text="New game", pointer=True)
    b.pump(0.5)
    w = warnings_since(b, start, "")
    check(len(w) == 1, f"damaged stored preferences give the defaults and one warning ({w})")


def full_storage(b):
    start = len(b.console)
    f0 = frame(b)
    b.eval("""(() => {
      window.gloamPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('the quota is used up', 'QuotaExceededError');
      };
      FS.writeFile('/gloam/probe.txt', 'one'); Module.gloamSyncStorage();
    })()""")
    b.wait_for("!gloamTest.storage().syncing", 15, "the refused save")
    b.eval("FS.writeFile('/gloam/probe.txt', 'two'); Module.gloamSyncStorage(); true")
    b.wait_for("!gloamTest.storage().syncing", 15, "the second refused save")
    failures = b.eval("gloamTest.storage().failures")
    b.eval("IDBObjectStore.prototype.put = window.gloamPut; true")
    b.pump(0.5)
    w = warnings_since(b, start, "")
    check(failures >= 2 and len(w) == 1 and frame(b) > f0,
          f"full storage: the game goes on with one warning ({failures} refused saves, {w})")


def damaged_database(b, url, g):
    b.eval("""new Promise(done => {
      // The page keeps its store open; closed first, or the deletion waits for ever.
      for (const k in IDBFS.dbs) IDBFS.dbs[k].close();
      IDBFS.dbs = {};
      const del = indexedDB.deleteDatabase('/gloam');
      del.onsuccess = del.onerror = () => {
        const r = indexedDB.open('/gloam', 999);  // newer than the game's, with no stores
        r.onsuccess = () => { r.result.close(); done(true); };
        r.onerror = () => done(false);
      };
    })""")
    start = len(b.console)
    pt.open_page(b, url)
    g.wait_element(20, text="New game", pointer=True)
    b.pump(1.0)
    w = warnings_since(b, start, "")
    check(len(w) == 1 and b.eval("gloamTest.storage().broken"),
          f"an unreadable browser store gives the defaults and one warning ({w})")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--root", required=True)
    a = ap.parse_args()
    server = Server(a.root, a.build)
    browser = Browser(W, H)
    try:
        b = browser
        metrics(b, W, H)
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        pt.open_page(b, server.url)
        g = pt.Game(b)
        g.wait_element(20, pointer=True, name="Continue")
        hidden_page(b)
        lost_context(b, server.url)
        start_level(g, b)
        crossing_touches(g, b)
        two_fingers(g, b)
        rotation_mid_drag(g, b)
        keyboard(g, b)
        shot = screenshot(b)
        pt.open_page(b, server.url)
        b.pump(0.5)
        kept = b.eval(f"(() => {{ try {{ return FS.stat('/gloam/screenshots/{shot}').size; }} "
                      "catch (e) { return 0; } })()")
        check(kept > 1000, f"the screenshot is still in the browser's storage after a reload")
        damaged_prefs(b, server.url, g)
        full_storage(b)
        damaged_database(b, server.url, g)
        check(not b.exceptions, f"no page errors ({b.exceptions[:3]})")
    except Exception as e:
        check(False, f"{type(e).__name__}: {e}")
        for kind, text in browser.console[-15:]:
            print(f"  console {kind}: {text}")
    finally:
        browser.close()
        server.close()
    print(f"{len(pt.failures)} failure(s)")
    return 1 if pt.failures else 0


if __name__ == "__main__":
    sys.exit(main())
