#!/usr/bin/env python3
"""The page as a phone player meets it, in headless Chromium driven by touch alone: the look
turns the same angle for the same thumb travel at one, two and three device pixels per CSS
pixel; a drag starting at the screen's right edge turns; a thumb inside the stick's ring
walks; upright, a screen asks to turn the phone; the phone's back gesture stays in the page
and coming back to a hidden page finds it paused; the bytes a first visit costs beside the
build's gzipped size; and a second visit without a network starts the game."""
import argparse
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_test as pt  # noqa: E402
from browser import Browser, Server  # noqa: E402

check = pt.check
LOOK_FINGER = 2
W, H = 844, 390  # a phone held landscape, CSS pixels


class PhoneBrowser(Browser):
    """Also counts the bytes each response took on the wire."""

    def __init__(self, *args, **kwargs):
        self.wire = {}  # request id -> (url, encoded bytes, content encoding)
        self.urls = {}
        self.encodings = {}
        super().__init__(*args, **kwargs)

    def _event(self, msg):
        m, p = msg.get("method"), msg.get("params", {})
        if m == "Network.responseReceived":
            self.urls[p["requestId"]] = p["response"]["url"]
            headers = {k.lower(): v for k, v in p["response"].get("headers", {}).items()}
            self.encodings[p["requestId"]] = headers.get("content-encoding", "")
        elif m == "Network.loadingFinished":
            rid = p["requestId"]
            self.wire[rid] = (self.urls.get(rid, "?"), p["encodedDataLength"],
                              self.encodings.get(rid, ""))
        super()._event(msg)


def phone(b, w, h, dpr, portrait=False):
    b.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=dpr,
           mobile=True, screenOrientation={"type": "portraitPrimary" if portrait else
                                           "landscapePrimary", "angle": 0 if portrait else 90})
    b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def yaw(st):
    f = st["player"]["forward"]
    return math.degrees(math.atan2(f[0], f[2]))


def open_level(b, url):
    b.call("Page.navigate", url=url + "?scene=1")
    b.wait_for("window.gloamTest && gloamTest.firstFrameMs() && gloamTest.state() && "
               "gloamTest.state().scene === 1 && !!gloamTest.state().player", 60, "level 1")
    b.pump(1.5)  # the screen transition


def turn_by_drag(b, g, x0, y0, dx):
    """Drags one finger dx CSS pixels from (x0, y0) in small steps; the turn in degrees."""
    before = yaw(g.state())
    b.touch("touchStart", [(x0, y0, LOOK_FINGER)])
    b.pump(0.1)
    steps = 10
    for i in range(1, steps + 1):
        b.touch("touchMove", [(x0 + dx * i / steps, y0, LOOK_FINGER)])
        b.pump(0.05)
    b.pump(0.2)
    b.touch("touchEnd", [])
    b.pump(0.2)
    d = yaw(g.state()) - before
    return (d + 180) % 360 - 180


def element_css(st, e, dpr):
    """An element's rectangle in CSS pixels, y downward: left, top, right, bottom."""
    r = e["rect"]
    dh = st["screen"][1]
    return r[0] / dpr, (dh - r[3]) / dpr, r[2] / dpr, (dh - r[1]) / dpr


def look_speed(b, url, g):
    """The same 100 CSS pixel drag at three densities, started at 95% of the width."""
    turns = {}
    for dpr in (1, 2, 3):
        phone(b, W, H, dpr)
        open_level(b, url)
        b.tap(W * 0.6, H * 0.3)  # the first touch shows the touch controls
        b.pump(0.3)
        turns[dpr] = turn_by_drag(b, g, W * 0.95, H * 0.5, -100)
        print(f"BENCH web_look_degrees_per_100_css_px_dpr{dpr} {abs(turns[dpr]):.2f}", flush=True)
    base = abs(turns[1])
    check(base > 10, f"a 100 CSS px drag starting at 95% of the width turns ({base:.1f} degrees)")
    check(all(abs(abs(t) - base) <= 0.05 * base for t in turns.values()),
          f"the same drag turns the same angle at 1, 2 and 3 device pixels per CSS pixel {turns}")
    # A quarter turn for half the screen's height, within a tenth.
    half = turn_by_drag(b, g, W * 0.9, H * 0.5, -H / 2)
    check(abs(abs(half) - 90) < 9, f"a drag across half the height turns a quarter ({half:.1f})")


def stick_ring(b, g, dpr):
    st = g.state()
    ring = g.element(st, name="StickBase")
    knob = g.element(st, name="Knob")
    check(ring is not None and ring["pointer"], "the stick's ring takes a finger")
    if not ring:
        return
    l, t, r, bo = element_css(st, ring, dpr)
    kl, kt, kr, kb = element_css(st, knob, dpr)
    cx, cy = (l + r) / 2, (t + bo) / 2
    # Up the ring, outside the knob: 75% of the way from the centre to the rim.
    y = cy - (bo - t) / 2 * 0.75
    check(y < kt, f"the thumb lands outside the knob ({y:.0f} above {kt:.0f})")
    start = st["player"]["position"]
    b.touch("touchStart", [(cx, y, 1)])
    b.pump(1.0)
    b.touch("touchEnd", [])
    b.pump(0.3)
    end = g.state()["player"]["position"]
    moved = math.hypot(end[0] - start[0], end[2] - start[2])
    check(moved > 0.5, f"a thumb inside the stick's ring, off the knob, walks ({moved:.2f} m)")


def upright(b, g):
    phone(b, H, W, 3, portrait=True)
    b.pump(0.5)
    shown = b.eval("getComputedStyle(document.getElementById('turn')).display !== 'none' && "
                   "document.getElementById('turn').textContent")
    check(bool(shown) and "Turn your phone" in shown, f"held upright, the page asks to turn the "
          f"phone ({shown!r})")
    phone(b, W, H, 3)
    b.pump(0.5)
    gone = b.eval("getComputedStyle(document.getElementById('turn')).display === 'none'")
    check(gone, "turned back, the game is on screen again")
    check(g.element(g.state(), text="Resume", pointer=True) is not None,
          "turned back, the game waits with its pause panel up")
    g.tap_element(text="Resume")
    b.pump(0.4)


def back_gesture(b, g):
    """Going back in the page's history is the game's back key, and the page stays."""
    url = b.eval("location.href")
    b.eval("history.back()")
    b.pump(0.6)
    st = g.state()
    check(b.eval("location.href") == url and st and st["scene"] == 1,
          "the phone's back gesture keeps the page")
    shown = g.element(st, text="Resume", pointer=True)
    check(shown is not None, "the back gesture shows the pause panel")
    g.tap_element(text="Resume")
    b.pump(0.4)


def return_to_hidden_page(b, g):
    b.eval("""(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
      document.dispatchEvent(new Event('visibilitychange'));
    })()""")
    b.pump(0.5)
    b.eval("""(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => false});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'visible'});
      document.dispatchEvent(new Event('visibilitychange'));
    })()""")
    b.pump(0.5)
    st = g.state()
    check(g.element(st, text="Resume", pointer=True) is not None,
          "coming back to a hidden page shows the pause panel")
    g.tap_element(text="Resume")
    b.pump(0.3)


def measure_targets(b, g, where, dpr, small, overlaps):
    """Every button and slider a finger can reach: the side a thumb can hit, in CSS pixels, and
    any two whose thumb areas meet (a tap between them could go to either). Upright, the
    screen asking to turn the phone covers the panel."""
    st = g.state()
    targets = [e for e in st["elements"] if e.get("target") and e["pointer"] and e["reachable"]]
    for e in targets:
        h = e["hit"]
        side = min(h[2] - h[0], h[3] - h[1]) / dpr
        if side < 44 - 0.01:
            small.append(f"{where}/{e['name']} {side:.0f} px")
    for i, a in enumerate(targets):
        for c in targets[i + 1:]:
            ha, hc = a["hit"], c["hit"]
            if ha[0] < hc[2] and hc[0] < ha[2] and ha[1] < hc[3] and hc[1] < ha[3]:
                overlaps.append(f"{where}/{a['name']}+{c['name']}")
    phone(b, H, W, dpr, portrait=True)
    b.pump(0.4)
    covered = b.eval("getComputedStyle(document.getElementById('turn')).display !== 'none'")
    phone(b, W, H, dpr)
    b.pump(0.4)
    if not covered:
        small.append(f"{where}: upright, the game's panel shows uncovered")
    return len(targets)


def walk_panels(b, url, g):
    """The menu's panels and the level's, at a phone's landscape size (and upright) at three
    device pixels per CSS pixel."""
    dpr = 3
    phone(b, W, H, dpr)
    small, overlaps, seen = [], [], 0
    b.call("Page.navigate", url=url)
    b.wait_for("window.gloamTest && gloamTest.firstFrameMs() && gloamTest.state() && "
               "gloamTest.state().elements.some(e => e.name === 'OptionsButton')", 60, "the menu")
    b.tap(W * 0.5, H * 0.05)  # the first touch
    b.pump(0.5)
    routes = [("menu", []), ("options", ["OptionsButton"]),
              ("settings", ["OptionsButton", "Settings"]), ("hands", ["HandsButton"]),
              ("developers", ["DevelopersButton"]), ("stars", ["StarButton"])]
    for where, taps in routes:
        for name in taps:
            g.tap_element(name=name)
            b.pump(0.6)
        seen += measure_targets(b, g, where, dpr, small, overlaps)
        for _ in taps:
            g.tap_element(text="Back")
            b.pump(0.6)
    open_level(b, url)
    b.tap(W * 0.6, H * 0.3)
    b.pump(0.3)
    pause = ("name", "PauseButton")
    for where, taps in [("hud", []), ("pause", [pause]),
                        ("pause settings", [pause, ("text", "Settings")]),
                        ("pause controls", [pause, ("text", "Controls and sound")]),
                        ("main menu confirmation", [pause, ("name", "MainMenu")])]:
        for how, what in taps:
            g.tap_element(**{how: what})
            b.pump(0.6)
        seen += measure_targets(b, g, where, dpr, small, overlaps)
        for how, what in taps[1:]:
            g.tap_element(name="No") if what == "MainMenu" else g.tap_element(text="Back")
            b.pump(0.6)
        st = g.state()
        if g.element(st, text="Resume", pointer=True):
            g.tap_element(text="Resume")
            b.pump(0.4)
    check(seen > 20 and not small, f"every one of {seen} touch targets on the panels walked is "
          f"at least 44 CSS px on its smaller side, and upright the panels are covered {small}")
    check(not overlaps, f"no two touch targets' thumb areas meet {overlaps}")


def full_screen(b, g):
    """The Full screen setting, turned on by a tap in the pause panel's settings."""
    g.tap_element(name="PauseButton")
    b.pump(0.5)
    g.tap_element(text="Settings")
    b.pump(0.5)
    g.tap_element(text="Full screen: Off")
    ok = b.wait_for("!!document.fullscreenElement", 5, "full screen")
    check(ok, "turning Full screen on by a tap puts the page in full screen")
    g.tap_element(text="Full screen: On")
    b.wait_for("!document.fullscreenElement", 5, "full screen to end")
    check(True, "turning it off leaves full screen")
    g.tap_element(text="Back")
    b.pump(0.4)
    g.tap_element(text="Resume")
    b.pump(0.4)


def main_menu(b, g):
    """The pause panel's Main menu, confirmed, by touch alone."""
    g.tap_element(name="PauseButton")
    b.pump(0.5)
    g.tap_element(name="MainMenu")
    b.pump(0.5)
    g.tap_element(name="Yes")
    b.wait_for("gloamTest.state().scene === 0", 20, "the main menu")
    check(True, "the pause panel's Main menu, confirmed, returns to the menu by touch")


def toggle_setting(b, g, label):
    """Flips a setting by touch in the pause panel's settings; its caption after."""
    g.tap_element(name="PauseButton")
    b.pump(0.5)
    g.tap_element(text="Settings")
    b.pump(0.5)
    st = g.state()
    e = next((e for e in st["elements"] if e["text"].startswith(label + ":")), None)
    check(e is not None, f"the settings offer {label}")
    g.tap_element(text=e["text"])
    b.pump(0.3)
    after = next(e for e in g.state()["elements"] if e["text"].startswith(label + ":"))["text"]
    g.tap_element(text="Back")
    b.pump(0.4)
    g.tap_element(text="Resume")
    b.pump(0.4)
    return after


def vibration(b, g):
    """A scare's or a shake's jolt vibrates the phone, unless the player turned it off."""
    b.eval("window.__buzz = []; navigator.vibrate = (ms) => (window.__buzz.push(ms), true)")
    b.eval("Module._gloam_web_test_rumble(1.0, 0.4)")
    b.pump(0.3)
    buzz = b.eval("window.__buzz")
    check(len(buzz) == 1 and 100 <= buzz[0] <= 1500, f"a jolt vibrates the phone once ({buzz})")
    check(toggle_setting(b, g, "Vibration") == "Vibration: Off", "Vibration turns off by touch")
    b.eval("window.__buzz = []; Module._gloam_web_test_rumble(1.0, 0.4)")
    b.pump(0.3)
    check(b.eval("window.__buzz.length") == 0, "with Vibration off, a jolt does not vibrate")
    toggle_setting(b, g, "Vibration")


def floating_stick(b, g, dpr):
    """With the Floating stick on, a thumb landing on the left half, away from the stick,
    brings the stick under it and walks; lifted, the stick goes back to its place."""
    check(toggle_setting(b, g, "Floating stick") == "Floating stick: On",
          "Floating stick turns on by touch")
    st = g.state()
    ring = element_css(st, g.element(st, name="StickBase"), dpr)
    home = ((ring[0] + ring[2]) / 2, (ring[1] + ring[3]) / 2)
    x, y = W * 0.3, H * 0.35  # above and right of the ring, on the left half
    check(not (ring[0] <= x <= ring[2] and ring[1] <= y <= ring[3]), "the thumb lands off the ring")
    start = st["player"]["position"]
    b.touch("touchStart", [(x, y, 1)])
    b.pump(0.2)
    # Backwards: the walk before this one went forwards, so the way back is clear.
    b.touch("touchMove", [(x, y + 40, 1)])
    b.pump(0.2)
    st = g.state()
    l, t, r, bo = element_css(st, g.element(st, name="StickBase"), dpr)
    under = math.hypot((l + r) / 2 - x, (t + bo) / 2 - y)
    check(under < 3, f"the stick comes to where the thumb landed ({under:.1f} CSS px off)")
    b.pump(0.8)
    b.touch("touchEnd", [])
    b.pump(0.3)
    st = g.state()
    end = st["player"]["position"]
    moved = math.hypot(end[0] - start[0], end[2] - start[2])
    check(moved > 0.5, f"a thumb landing off the stick walks with the floating stick ({moved:.2f} m)")
    l, t, r, bo = element_css(st, g.element(st, name="StickBase"), dpr)
    back = math.hypot((l + r) / 2 - home[0], (t + bo) / 2 - home[1])
    check(back < 3, f"lifted, the stick goes back to its place ({back:.1f} CSS px off)")
    toggle_setting(b, g, "Floating stick")


def gzipped_size(build):
    out = subprocess.run(["bash", os.path.join(os.path.dirname(__file__), "..", "..", "scripts",
                                               "web", "download-size.sh"), build],
                         capture_output=True, text=True, check=True).stdout
    return int(out.split()[2])


# A phone's fair link: 9 Mbps down, 60 ms each way (bytes per second for the browser).
LINK = {"latency": 60, "downloadThroughput": 9e6 / 8, "uploadThroughput": 9e6 / 8}


def first_visit(root, build):
    """A fresh browser's first visit over a phone's link: the menu's time on screen, and once
    the first level's packs are in, the bytes on the wire beside the build's gzipped size; then
    a second visit without a network plays."""
    server = Server(root, build)
    b = PhoneBrowser(W, H)
    try:
        phone(b, W, H, 3)
        b.call("Network.emulateNetworkConditions", offline=False, **LINK)
        menu_ms = pt.open_page(b, server.url)
        g = pt.Game(b)
        g.wait_element(30, text="New game", pointer=True)
        print(f"BENCH web_menu_on_screen_ms_9mbps_60ms {menu_ms:.0f}", flush=True)
        check(menu_ms < 4000, f"over a 9 Mbps, 60 ms link the menu is on screen within 4 s "
              f"({menu_ms:.0f} ms)")
        b.wait_for("Module.gloamPacksIn(1)", 60, "the first level's packs")
        b.pump(1.0)
        sent = sum(n for (_, n, _) in b.wire.values())
        gz = gzipped_size(build)
        encoded = sorted({os.path.basename(u.split("?")[0]) + ":" + (e or "none")
                          for (u, n, e) in b.wire.values() if n > 100000})
        print(f"BENCH web_first_visit_bytes_sent {sent} ({sent / 1048576:.2f} MB; build gzipped "
              f"{gz / 1048576:.2f} MB; {sent / gz:.2f}x)", flush=True)
        check(sent <= 1.05 * gz, f"a first visit costs at most 1.05x the gzipped build "
              f"({sent / gz:.2f}x; {encoded})")
        check(all(e in ("br", "gzip") for (_, n, e) in b.wire.values() if n > 100000),
              f"every large file comes compressed ({encoded})")

        # The service worker keeps the game: with the server gone, a reload still plays, and
        # the first level's packs fetched on the first visit are kept too.
        b.wait_for("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active && "
                   "r.active.state === 'activated'))", 30, "the service worker to keep the game")
        server.close()
        b.call("Network.emulateNetworkConditions", offline=True, latency=0,
               downloadThroughput=-1, uploadThroughput=-1)
        pt.open_page(b, server.url)
        g.wait_element(30, text="New game", pointer=True)
        check(True, "a second visit without a network starts the game")
        g.tap_element(text="New game")
        b.wait_for("gloamTest.state().scene === 1 && !!gloamTest.state().player", 30,
                   "level 1 offline")
        check(True, "offline, New game plays the first level")
    finally:
        b.close()
        server.close()


def level_waits_for_its_packs(root, build):
    """A level whose pack cannot be fetched waits, saying so, and starts once the pack comes
    (the page tries again after a failed download)."""
    server = Server(root, build)
    b = PhoneBrowser(W, H)
    try:
        phone(b, W, H, 3)
        b.call("Network.setBlockedURLs", urls=["*gloam-scene1.*"])
        pt.open_page(b, server.url)
        g = pt.Game(b)
        g.wait_element(30, text="New game", pointer=True)
        g.tap_element(text="New game")
        b.pump(2.0)
        st = g.state()
        shown = b.eval("document.getElementById('message').style.display !== 'none' && "
                       "document.getElementById('message').textContent")
        check(st["scene"] == 0 and bool(shown) and "Trying again" in shown,
              f"without its pack, level 1 waits and says it is trying again ({st['scene']}, "
              f"{shown!r})")
        b.call("Network.setBlockedURLs", urls=[])
        b.wait_for("gloamTest.state().scene === 1 && !!gloamTest.state().player", 20,
                   "level 1 once its pack comes")
        gone = b.eval("document.getElementById('message').style.display === 'none'")
        check(gone, "once its pack comes, level 1 starts and the message goes")
    finally:
        b.close()
        server.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--root", required=True)
    a = ap.parse_args()
    pt.WIDTH, pt.HEIGHT = W, H  # the page's CSS size, for tapping elements
    try:
        first_visit(a.root, a.build)
    except Exception as e:
        check(False, f"first visit: {type(e).__name__}: {e}")
    try:
        level_waits_for_its_packs(a.root, a.build)
    except Exception as e:
        check(False, f"a level's packs: {type(e).__name__}: {e}")
    server = Server(a.root, a.build)
    browser = Browser(W, H)
    try:
        b = browser
        g = pt.Game(b)
        walk_panels(b, server.url, g)
        look_speed(b, server.url, g)
        stick_ring(b, g, 3)
        floating_stick(b, g, 3)
        vibration(b, g)
        upright(b, g)
        back_gesture(b, g)
        return_to_hidden_page(b, g)
        full_screen(b, g)
        main_menu(b, g)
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
