#!/usr/bin/python3
"""The browser build in Debian's headless Chromium: a tap on a text field opens the phone's
keyboard, the page opens and plays itself
(?autoplay=greedy&time-scale=8), its screenshots show the board and change, and after a reload
the stored run is continued at the step it was saved at. Prints the page's figures: time to the
first frame, bytes downloaded, the game's frame work.

  tests/web/browser_test.py --page build/web --verify build/debug/fennicrest-verify [--shots DIR]

Exits 77 (skipped) when the page or Chromium is missing.
"""

import argparse
import json
import re
import socket
import subprocess
import sys
import threading
import time
import urllib.request
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(ROOT / "tools" / "web"))

from cdp import Browser  # noqa: E402
from serve import make_server  # noqa: E402

SKIP = 77
CHROMIUM = Path("/usr/bin/chromium")
VERIFY_PORT = 9280  # the packed settings' verification address
# A phone's window in CSS pixels at twice the density.
WIDTH, HEIGHT, SCALE = 540, 960, 2
# 继续 in the menu, on the game's 720x1280 screen: the title buttons sit 250 px above the
# bottom, the continue button 70 px below their middle.
CONTINUE = (360, 1280 - 180)
# The start screen's guest login and the login's name field, on the same screen.
GUEST, NAME_FIELD = (360, 980), (440, 540)


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print(f"ok: {what}", flush=True)


class Page:
    """The browser, the page's console and a few waits on them."""

    def __init__(self, browser):
        self.browser = browser
        self.seen = 0
        self.log = []

    def lines(self):
        for event in self.browser.events[self.seen:]:
            method = event["method"]
            if method == "Runtime.consoleAPICalled":
                params = event["params"]
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in
                                params["args"])
                self.log.append((params["timestamp"], text))
            elif method == "Runtime.exceptionThrown":
                details = event["params"]["exceptionDetails"]
                text = details.get("exception", {}).get("description", details.get("text"))
                self.log.append((event["params"]["timestamp"], "EXCEPTION " + str(text)))
        self.seen = len(self.browser.events)
        return self.log

    def wait_for(self, pattern, timeout, after=0):
        """The first console line from index `after` on matching `pattern`: (index, time, match)."""
        deadline = time.time() + timeout
        while True:
            for i, (stamp, text) in enumerate(self.lines()):
                if i < after:
                    continue
                if text.startswith("EXCEPTION"):
                    raise Failure(f"the page threw: {text}")
                m = re.search(pattern, text)
                if m:
                    return i, stamp, m
            if time.time() > deadline:
                raise Failure(f"no console line like {pattern!r} within {timeout} s")
            self.browser.pump(0.2)

    def stored_archive(self):
        return self.browser.evaluate(
            "(() => { try { return FS.readFile(Module.fennicrestDataFolder + '/archive.sav',"
            " {encoding: 'utf8'}); } catch (e) { return ''; } })()")

    def to_page(self, point):
        """A point of the game's screen in the page's CSS pixels, through the letterbox."""
        w, h = self.browser.evaluate("[window.innerWidth, window.innerHeight]")
        scale = min(w / 720, h / 1280)
        return ((w - 720 * scale) / 2 + point[0] * scale, (h - 1280 * scale) / 2 + point[1] * scale)

    def tap(self, point):
        """A finger's tap, as on a phone."""
        x, y = self.to_page(point)
        self.browser.call("Input.dispatchTouchEvent", type="touchStart",
                          touchPoints=[{"x": x, "y": y}])
        self.browser.pump(0.1)
        self.browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def run_state(archive):
    """(task, spin, step) of the stored run, or None when no run is stored."""
    if '"playing":true' not in archive:
        return None
    m = re.search(r'"task":(\d+),"turn":(\d+),"step":(\d+)', archive)
    return tuple(int(g) for g in m.groups()) if m else None


def image_stats(first, second):
    """(distinct colours of the first, mean difference between the two per channel)."""
    from PIL import Image, ImageChops, ImageStat

    a = Image.open(first).convert("RGB")
    b = Image.open(second).convert("RGB")
    colours = len(a.getcolors(1 << 24) or [])
    difference = sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3
    return colours, difference


def port_answers(port):
    with socket.socket() as s:
        s.settimeout(0.5)
        return s.connect_ex(("127.0.0.1", port)) == 0


def start_verify(verify):
    """The verification service on the settings' port (started when none answers there)."""
    if port_answers(VERIFY_PORT):
        request = urllib.request.Request(f"http://127.0.0.1:{VERIFY_PORT}/verification",
                                         method="OPTIONS")
        with urllib.request.urlopen(request, timeout=5) as answer:
            if answer.headers.get("Access-Control-Allow-Origin") is None:
                raise Failure(f"the service on port {VERIFY_PORT} does not answer pages "
                              "(an old fennicrest-verify?)")
        return None
    service = subprocess.Popen([verify, "--port", str(VERIFY_PORT)], stdout=subprocess.DEVNULL)
    deadline = time.time() + 10
    while not port_answers(VERIFY_PORT):
        if time.time() > deadline:
            service.kill()
            raise Failure("fennicrest-verify did not start")
        time.sleep(0.1)
    return service


def download_bytes(browser, since):
    """Bytes the page received from event `since` on."""
    total = 0
    for event in browser.events[since:]:
        if event["method"] == "Network.loadingFinished":
            total += event["params"].get("encodedDataLength", 0)
    return total


def test(args, browser, base, page):
    shots = Path(args.shots)
    shots.mkdir(parents=True, exist_ok=True)
    for domain in ("Runtime", "Page", "Network"):
        browser.call(f"{domain}.enable")
    browser.call("Network.setCacheDisabled", cacheDisabled=True)
    # A phone: its screen, its pixel density, touch.
    browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                 deviceScaleFactor=SCALE, mobile=True)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    # Typing on a phone: a tap on the login's name field opens the screen keyboard, and what it
    # types lands in the field (0-typed-name.png).
    browser.call("Page.navigate", url=base)
    page.wait_for(r'Scene "splash" loaded', 30)
    browser.pump(3)
    page.tap(GUEST)
    browser.pump(1.5)
    page.tap(NAME_FIELD)
    browser.pump(0.5)
    check(browser.evaluate("document.activeElement.tagName") == "INPUT",
          "a tap on a text field opens the screen keyboard")
    browser.call("Input.insertText", text="张丰")
    browser.pump(0.5)
    browser.screenshot(shots / "0-typed-name.png")
    start = len(page.lines())
    opened = len(browser.events)

    # Opening the page: the splash, the login, the menu, the board, all by autoplay.
    browser.call("Page.navigate", url=base + "?autoplay=greedy&time-scale=8")
    _, first_stamp, m = page.wait_for(r"First frame after ([\d.]+) ms", 30, after=start)
    origin = browser.evaluate("performance.timeOrigin")
    first_frame_ms = first_stamp - origin
    print(f"figure: first frame {first_frame_ms:.0f} ms after opening "
          f"(the game's own count from its start: {m.group(1)} ms)")
    browser.screenshot(shots / "1-splash.png")
    page.wait_for(r'Scene "menu" loaded', 60, after=start)
    main_at, _, _ = page.wait_for(r'Scene "main" loaded', 60, after=start)
    browser.pump(3)
    downloaded = download_bytes(browser, opened)
    print(f"figure: {downloaded / 1e6:.2f} MB downloaded by the page")
    check(downloaded <= 12e6, "the page downloads at most 12 MB")
    first = browser.screenshot(shots / "2-board.png")
    browser.pump(3)
    second = browser.screenshot(shots / "3-board-later.png")
    colours, difference = image_stats(first, second)
    check(colours > 500, f"the board is drawn ({colours} colours)")
    check(difference > 0.5, f"the board changes while it plays (mean difference {difference:.1f})")

    # A run in the middle of a spin is stored; the page goes away with it.
    deadline = time.time() + 60
    while run_state(page.stored_archive()) is None:
        if time.time() > deadline:
            raise Failure("no stored run within 60 s of play")
        browser.pump(0.5)
    browser.evaluate("Module.pauseMainLoop()")
    deadline = time.time() + 10
    while browser.evaluate("Module.fennicrestStoring()"):
        if time.time() > deadline:
            raise Failure("the storage did not settle")
        browser.pump(0.1)
    stored = page.stored_archive()
    state = run_state(stored)
    check(state is not None, f"a run is stored at task {state[0]}, spin {state[1]}, step {state[2]}")

    # Reloaded without autoplay: the stored guest logs in, the menu offers 继续.
    browser.call("Page.navigate", url=base + "?time-scale=2")
    reload_at, _, _ = page.wait_for(r'Scene "menu" loaded', 60, after=main_at + 1)
    check(page.stored_archive() == stored, "the reloaded page reads the archive it stored")
    browser.pump(1.5)
    browser.screenshot(shots / "4-menu-after-reload.png")
    page.tap(CONTINUE)
    _, _, m = page.wait_for(r"The stored run resumes at step (\d+) of task (\d+), spin (\d+)", 20,
                            after=reload_at)
    resumed = (int(m.group(2)), int(m.group(3)), int(m.group(1)))
    check(resumed == state, f"continue resumes the stored run at the same step {resumed}")
    browser.pump(2)
    browser.screenshot(shots / "5-resumed.png")

    # The frame figures, from a run played by itself for a while.
    browser.call("Page.navigate", url=base + "?autoplay=greedy&time-scale=8&stats&quit-after=20")
    _, _, m = page.wait_for(r"frame work: median ([\d.]+) ms, p99 ([\d.]+) ms over (\d+) frames",
                            60, after=reload_at + 1)
    # Figures only: speed is measured, never asserted, on a shared machine.
    median = float(m.group(1))
    print(f"figure: frame work median {median:.2f} ms, p99 {m.group(2)} ms over {m.group(3)} "
          "frames in headless Chromium")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", default=str(ROOT / "build" / "web"))
    parser.add_argument("--verify", default=str(ROOT / "build" / "debug" / "fennicrest-verify"))
    parser.add_argument("--shots", default=str(ROOT / "build" / "web-test"))
    args = parser.parse_args()
    if not (Path(args.page) / "index.html").exists():
        print(f"skipped: no page in {args.page} (scripts/web builds it)")
        return SKIP
    if not CHROMIUM.exists():
        print("skipped: no Chromium (scripts/setup installs it)")
        return SKIP
    if not Path(args.verify).exists():
        print(f"skipped: no {args.verify}")
        return SKIP
    server = make_server(args.page)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    service = None
    browser = None
    try:
        service = start_verify(args.verify)
        browser = Browser(WIDTH, HEIGHT, SCALE, str(CHROMIUM))
        page = Page(browser)
        try:
            test(args, browser, base, page)
        finally:
            # The page's console, for reading after a failure.
            Path(args.shots).mkdir(parents=True, exist_ok=True)
            with open(Path(args.shots) / "console.log", "w") as f:
                f.writelines(text + "\n" for _, text in page.lines())
        print("1 passed, 0 failed")
        return 0
    except Failure as e:
        print(f"FAILED: {e}")
        print("0 passed, 1 failed")
        return 1
    finally:
        if browser:
            browser.close()
        if service:
            service.terminate()
            service.wait()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
