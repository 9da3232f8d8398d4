#!/usr/bin/env python3
"""A level's frame in the browser beside the desktop build's, on one software
renderer (Mesa's llvmpipe: Chromium's ANGLE draws through the system's OpenGL)
and by one rule: frames as fast as they come (no display rate, nothing waiting
for the drawing), level 2 from its start at 1280x720 with the 3D view fixed at
each scale. The figure is the wall time per frame at a steady pace, the best
of a few rounds taken in turn (other jobs share the machine). Prints benchmark
lines and the ratio; the page's own view rule and Chromium's
default renderer (SwiftShader) are reported beside them."""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import LLVMPIPE, SWIFTSHADER, UNCAPPED, Browser, Server  # noqa: E402

WIDTH, HEIGHT = 1280, 720
LEVEL = 2
SCALES = (1.0, 0.5)
ROUNDS = 3
SETTLE_S, MEASURE_S = 1.0, 1.2
DESKTOP_SHORT, DESKTOP_LONG = 20, 140

RENDERER = """(() => {
  const gl = document.createElement('canvas').getContext('webgl2');
  const ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
  return ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : 'unknown';
})()"""
COUNT = "[gloamTest.state().frame, performance.now()]"


def open_browser(flags):
    b = Browser(WIDTH, HEIGHT, flags)
    # The page's inner size is the desktop's screen, whatever the headless window keeps for itself.
    b.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
           mobile=False)
    return b


def open_level(b, url, scale):
    query = f"?scene={LEVEL}" + (f"&render-scale={scale}" if scale else "")
    b.call("Page.navigate", url=url + query)
    b.wait_for("window.gloamTest && gloamTest.firstFrameMs()", 60, "the first frame")
    b.wait_for(f"gloamTest.state().scene === {LEVEL}", 30, f"level {LEVEL}")
    b.pump(SETTLE_S)


def page_frame(b):
    """Wall ms per frame of the open level, the page thread's ms and the view's scale."""
    f0, t0 = b.eval(COUNT)
    b.pump(MEASURE_S)
    f1, t1 = b.eval(COUNT)
    st = b.eval("gloamTest.state()")
    assert f1 > f0, "the page drew no frames"
    assert st["screen"] == [WIDTH, HEIGHT], f"the page drew at {st['screen']}"
    return (t1 - t0) / (f1 - f0), st["cpuMs"], st["viewScale"]


def desktop_frame(gloam, scale):
    """Wall ms per frame of the headless desktop build: two runs, their difference per frame,
    so the start and the exit cancel out."""
    def run(frames):
        with tempfile.TemporaryDirectory() as data:
            start = time.perf_counter()
            subprocess.run([gloam, "--headless", "--scene", str(LEVEL), "--size",
                            f"{WIDTH}x{HEIGHT}", "--frames", str(frames), "--render-scale",
                            str(scale), "--data-dir", data], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return time.perf_counter() - start
    short, long = run(DESKTOP_SHORT), run(DESKTOP_LONG)
    return (long - short) * 1000 / (DESKTOP_LONG - DESKTOP_SHORT)


def desktop_renderer(gloam):
    with tempfile.TemporaryDirectory() as data:
        r = subprocess.run([gloam, "--headless", "--frames", "1", "--data-dir", data],
                           check=True, capture_output=True, text=True)
    for line in (r.stdout + r.stderr).splitlines():
        if "RENDER: drawn by " in line:
            return line.split("RENDER: drawn by ", 1)[1].strip()
    return "unknown"


def load():
    return os.getloadavg()[0]


def compare(browser, url, gloam, scale):
    """Rounds of the page and the desktop in turn, so both meet the same load."""
    open_level(browser, url, scale)
    web, desk = [], []
    for _ in range(ROUNDS):
        web.append(page_frame(browser))
        desk.append(desktop_frame(gloam, scale))
    web_ms, desk_ms = min(w[0] for w in web), min(desk)
    page_thread = min(w[1] for w in web)
    where = (f"level {LEVEL}, 3D view at {scale:.2f}, 1280x720, llvmpipe, wall time per frame, "
             f"uncapped, no read-back, best of {ROUNDS}, load {load():.1f}")
    print(f"BENCH desktop_level_frame_ms {desk_ms:.2f} ({where})", flush=True)
    print(f"BENCH web_level_frame_ms {web_ms:.2f} ({where}; page thread {page_thread:.2f} ms)",
          flush=True)
    print(f"BENCH web_to_desktop_frame_ratio {web_ms / desk_ms:.2f} (3D view at {scale:.2f}; "
          "target within 2)", flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--root", required=True)
    ap.add_argument("--desktop", required=True, help="the desktop build's gloam")
    a = ap.parse_args()
    server = Server(a.root, a.build)
    browser = None
    status = 0
    try:
        desktop_gl = desktop_renderer(a.desktop)
        browser = open_browser(LLVMPIPE + UNCAPPED)
        page_gl = browser.eval(RENDERER)
        print(f"web frame bench: page drawn by {page_gl}; desktop by {desktop_gl}; "
              f"{os.cpu_count()} cores, load {load():.1f}", flush=True)
        if "llvmpipe" not in page_gl or "llvmpipe" not in desktop_gl:
            raise AssertionError("the page and the desktop are not both on llvmpipe")
        for scale in SCALES:
            compare(browser, server.url, a.desktop, scale)
        open_level(browser, server.url, 0)
        ms, _, view = page_frame(browser)
        print(f"BENCH web_level_frame_ms_dynamic {ms:.2f} (the page's own view rule: view at "
              f"{view:.2f}; llvmpipe, wall time per frame, uncapped)", flush=True)
        browser.close()
        # Chromium's default renderer here, for reference.
        browser = open_browser(SWIFTSHADER + UNCAPPED)
        open_level(browser, server.url, 0)
        ms, page_thread, view = page_frame(browser)
        print(f"BENCH web_level_frame_ms_swiftshader {ms:.2f} (Chromium's default renderer; "
              f"the page's view rule: view at {view:.2f}; wall time per frame, uncapped; page "
              f"thread {page_thread:.2f} ms)", flush=True)
    except Exception as e:
        print(f"web frame bench: {type(e).__name__}: {e}", flush=True)
        status = 1
    finally:
        if browser:
            browser.close()
        server.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
