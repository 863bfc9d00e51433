#!/usr/bin/python3
"""The browser build in Debian's headless Chromium, as a phone: a first visit over a slow
line (10 Mbit/s, 70 ms) shows the page's loading screen and sends compressed files; the page
is installable (manifest, icons, favicon); a tap on a text field opens the phone's keyboard
and the back gesture acts as the game's back key; the page plays itself
(?autoplay=greedy&time-scale=8), its screenshots show the board and change, going to the
background stores the game and pauses the sound; with the site's server gone the reload plays
the stored game and continues the stored run at its step; a second tab waits until the player
takes the game over there; with IndexedDB refused or full the game plays on and says progress
is not kept. Prints the page's figures: bytes on the wire, loading screen and first frame on
the slow line, the game's frame work.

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
from serve import Handler, make_server  # noqa: E402

SKIP = 77
CHROMIUM = Path("/usr/bin/chromium")
VERIFY_PORT = 9280  # the packed settings' verification address
# A phone's window in CSS pixels at twice the density.
WIDTH, HEIGHT, SCALE = 540, 960, 2
# 继续 in the menu, on the game's 720x1280 screen: the title buttons sit 250 px above the
# bottom, the continue button 70 px below their middle.
CONTINUE = (360, 1280 - 180)
# The start screen's guest login and the login's name field, on the same screen.
GUEST, NAME_FIELD, ID_FIELD = (360, 980), (440, 540), (440, 640)
# A phone's line for the first visit: 10 Mbit/s both ways, 70 ms added to every request.
SLOW_LINE = {"latency": 70, "downloadThroughput": 10e6 / 8, "uploadThroughput": 10e6 / 8}
# What a first visit may send over the wire.
WIRE_BUDGET = 4_500_000


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print(f"ok: {what}", flush=True)


class Page:
    """The browser, the page's console and a few waits on them."""

    def __init__(self, browser):
        # A Browser (its first tab) or another Tab of it.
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


class Site:
    """The page's server on one port, which can go away (offline) and come back."""

    def __init__(self, directory):
        self.directory = directory
        self.server = None
        self.port = 0
        self.start()

    def start(self):
        self.server = make_server(self.directory, self.port)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    @property
    def base(self):
        return f"http://127.0.0.1:{self.port}/"

    def sent(self):
        return Handler.sent


def visible(tab, element):
    return tab.evaluate(f"(() => {{ const e = document.getElementById('{element}');"
                        " return !!e && getComputedStyle(e).display !== 'none'; })()")


def wait_until(tab, expression, timeout, what):
    deadline = time.time() + timeout
    while not tab.evaluate(expression):
        if time.time() > deadline:
            raise Failure(f"{what}: not within {timeout} s")
        tab.pump(0.1)


def back(tab):
    """The browser's back, as the phone's back gesture."""
    history = tab.call("Page.getNavigationHistory")
    index = history["currentIndex"]
    if index == 0:
        raise Failure("the page has no history entry to go back from")
    tab.call("Page.navigateToHistoryEntry", entryId=history["entries"][index - 1]["id"])
    tab.pump(0.5)


def phone(tab, width=WIDTH, height=HEIGHT):
    for domain in ("Runtime", "Page", "Network"):
        tab.call(f"{domain}.enable")
    tab.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
             deviceScaleFactor=SCALE, mobile=True)
    tab.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def first_visit(browser, site, page, shots):
    """Cold cache over the slow line: the loading screen, the bytes, the first frame."""
    # A phone's browser is running already: its first page of Chinese text is drawn before the
    # page's is timed (a fresh headless Chromium starts its painting and fonts on the first).
    browser.call("Page.navigate", url="data:text/html;charset=utf-8,<p>狐岭</p>")
    browser.pump(1)
    browser.call("Network.emulateNetworkConditions", offline=False, **SLOW_LINE)
    sent_before = site.sent()
    browser.call("Page.navigate", url=site.base)
    percents = set()
    deadline = time.time() + 60
    while True:
        try:
            state = browser.evaluate(
                "(() => { const l = document.getElementById('loading'); const p ="
                " document.getElementById('percent'); return l && p ? [!l.hidden, p.textContent]"
                " : null; })()")
        except RuntimeError:  # the old document is going
            state = None
        if state and state[0]:
            percents.add(state[1])
            if len(percents) == 2:
                browser.screenshot(shots / "0-loading.png")
        if state and not state[0]:
            break
        if time.time() > deadline:
            raise Failure("the loading screen did not give way to the game within 60 s")
        browser.pump(0.05)
    _, first_stamp, _ = page.wait_for(r"First frame after ([\d.]+) ms", 30)
    origin = browser.evaluate("performance.timeOrigin")
    paint = browser.evaluate(
        "(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime || -1")
    arrived = browser.evaluate("performance.getEntriesByType('navigation')[0].responseEnd")
    check(any(re.fullmatch(r"正在加载 \d+%", p) for p in percents) and len(percents) > 1,
          f"the loading screen counts up in Chinese ({len(percents)} percentages seen)")
    page.wait_for(r'Scene "splash" loaded', 30)
    # The worker keeps the build once the game runs: from the browser's cache, not the wire.
    wait_until(browser, "navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))",
               30, "the service worker is active")
    browser.pump(2)
    wire = site.sent() - sent_before
    print(f"figure: first visit over 10 Mbit/s and 70 ms: the page in {arrived:.0f} ms, its "
          f"loading screen painted {paint:.0f} ms after navigation, first frame "
          f"{first_stamp - origin:.0f} ms, "
          f"{wire} bytes on the wire")
    check(wire <= WIRE_BUDGET, f"a first visit sends at most {WIRE_BUDGET} bytes ({wire})")
    browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                 downloadThroughput=-1, uploadThroughput=-1)


def page_files(browser, site):
    """The manifest and the icons a phone installs the page with; no request of a first visit
    went unanswered (a missing favicon, say)."""
    manifest = browser.evaluate("fetch('manifest.webmanifest').then(r => r.json())")
    check(manifest["name"] == "狐岭" and manifest["display"] == "standalone" and
          manifest["orientation"] == "portrait" and manifest.get("theme_color") and
          manifest.get("background_color"), "the manifest names 狐岭, standalone, portrait")
    sizes = {icon["sizes"] for icon in manifest["icons"]}
    check({"192x192", "512x512"} <= sizes, f"the manifest has the icons phones ask for {sizes}")
    for url in [icon["src"] for icon in manifest["icons"]] + ["favicon.ico",
                                                               "icons/apple-touch-icon.png"]:
        status = browser.evaluate(f"fetch('{url}').then(r => r.status)")
        check(status == 200, f"{url} is there")
    missing = [e["params"]["response"]["url"] for e in browser.events
               if e["method"] == "Network.responseReceived" and
               e["params"]["response"]["status"] >= 400]
    check(not missing, f"every request of the page was answered {missing}")
    encodings = {e["params"]["response"]["url"].rsplit("/", 1)[-1]:
                 e["params"]["response"]["headers"].get("content-encoding",
                                                        e["params"]["response"]["headers"].get(
                                                            "Content-Encoding"))
                 for e in browser.events if e["method"] == "Network.responseReceived"}
    check(all(encodings.get(f) == "br" for f in ("fennicrest.js", "fennicrest.wasm",
                                                 "fennicrest.data")),
          "the game's files come brotli-compressed")


def typing_and_back(browser, base, page, shots):
    """A tap on the name field opens the screen keyboard; the back gesture lets the field go,
    closes what is open, and on the first screen with nothing open asks before leaving."""
    browser.pump(2)
    page.tap(GUEST)
    browser.pump(1.5)
    page.tap(NAME_FIELD)
    browser.pump(0.5)
    check(browser.evaluate("document.activeElement.tagName") == "INPUT",
          "a tap on a text field opens the screen keyboard")
    browser.call("Input.insertText", text="张丰")
    browser.pump(0.5)
    check(browser.evaluate("document.activeElement.inputMode") == "text",
          "the name field asks for the phone's text keyboard")
    page.tap(ID_FIELD)
    browser.pump(0.5)
    check(browser.evaluate("document.activeElement.inputMode") == "numeric",
          "the identity-card field asks for the number pad")
    key_x = ("[...document.querySelectorAll('button')].find(b => b.textContent === 'X' &&"
             " getComputedStyle(b).display !== 'none')")
    check(browser.evaluate(f"!!{key_x}"), "an X key stands beside the number pad")
    browser.call("Input.insertText", text="11010119900307123")
    x, y = browser.evaluate(f"(() => {{ const r = {key_x}.getBoundingClientRect();"
                            " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    browser.pump(0.1)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    browser.pump(0.5)
    check(browser.evaluate("document.activeElement.tagName") == "INPUT",
          "the X key keeps the keyboard open")
    browser.screenshot(shots / "1-typed-name.png")
    answers = []
    for _ in range(4):
        seen = len(page.lines())
        back(browser)
        _, _, m = page.wait_for(r"^Back: (\w+)", 5, after=seen)
        answers.append(m.group(1))
        if visible(browser, "leave"):
            break
    check(answers[0] == "game", f"the first back goes to the game as its back key {answers}")
    check(visible(browser, "leave") and answers[-1] == "ask",
          f"with nothing left to close the first screen asks before leaving {answers}")
    browser.screenshot(shots / "2-leave-question.png")
    back(browser)
    check(not visible(browser, "leave") and browser.evaluate("location.href").startswith(base),
          "a back on the question closes it and the page stays")


def leave(browser, base, page):
    """离开 on the question leaves the page for the one before it."""
    seen = len(page.lines())
    back(browser)
    page.wait_for(r"^Back: ask", 5, after=seen)
    browser.evaluate("document.getElementById('leave-go').click()")
    deadline = time.time() + 10
    while True:
        try:
            if not browser.evaluate("location.href").startswith(base):
                break
        except RuntimeError:  # between documents
            pass
        if time.time() > deadline:
            raise Failure("离开 did not leave the page")
        browser.pump(0.2)
    check(True, "离开 leaves the page for the one before it")


def background(browser, page):
    """Hidden (the phone's home button): stored at once, the sound paused; back: resumed."""
    def hide(hidden):
        browser.evaluate(
            "Object.defineProperty(document, 'visibilityState', {configurable: true, value: "
            f"'{'hidden' if hidden else 'visible'}'}});"
            "document.dispatchEvent(new Event('visibilitychange'))")
    sound = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
    seen = len(page.lines())
    hide(True)
    page.wait_for(r"went to the background: the game is stored", 5, after=seen)
    browser.pump(0.5)
    check(browser.evaluate(sound) == "suspended", "in the background the sound is paused")
    hide(False)
    browser.pump(0.5)
    check(browser.evaluate(sound) == "running", "back in front the sound plays again")


def two_tabs(browser, site, page, shots):
    """A second tab waits with a notice; taking the game over there stops the first one."""
    other = browser.open_tab()
    try:
        phone(other)
        second = Page(other)
        other.call("Page.navigate", url=site.base)
        wait_until(other, "!!document.getElementById('elsewhere') && "
                   "!document.getElementById('elsewhere').hidden", 30,
                   "the second tab shows that the game is open elsewhere")
        other.pump(1)
        check(not any("First frame" in text for _, text in second.lines()) and
              not other.evaluate("Module.fennicrestOwnsGame()"),
              "the second tab neither plays nor saves")
        check("游戏已在其他页面打开" in other.evaluate("document.body.innerText"),
              "its notice says the game is open in another page")
        other.screenshot(shots / "6-second-tab.png")
        seen = len(page.lines())
        other.evaluate("document.getElementById('take-over').click()")
        second.wait_for(r"First frame after", 30)
        page.wait_for(r"taken over by another page", 10, after=seen)
        check(not browser.evaluate("Module.fennicrestOwnsGame()") and visible(browser, "elsewhere"),
              "taken over there, the first tab stops saving and shows the notice")
        check(other.evaluate("Module.fennicrestOwnsGame()"), "the second tab holds the game")
    finally:
        browser.close_tab(other)


def refused_storage(browser, site, shots):
    """IndexedDB refused (a private window) and then full: the game plays on, each save writes
    a console line, the start screen and the board tell the player."""
    tab = browser.open_tab(own_context=True)
    try:
        phone(tab)
        page = Page(tab)
        refuse = tab.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "IDBFactory.prototype.open = function () {"
            " throw new DOMException('refused by the test', 'SecurityError'); };"))["identifier"]
        tab.call("Page.navigate", url=site.base)
        page.wait_for(r"could not be read, progress will not be kept", 30)
        page.wait_for(r"First frame after", 30)
        tab.pump(1.5)
        tab.screenshot(shots / "8-storage-refused.png")
        seen = len(page.lines())
        tab.call("Page.navigate", url=site.base + "?autoplay=greedy&time-scale=8")
        at, _, _ = page.wait_for(r'Scene "main" loaded', 60, after=seen)
        page.wait_for(r"The game is not stored", 30, after=at)
        check(True, "with IndexedDB refused the game plays and every save writes a console line")
        tab.call("Page.removeScriptToEvaluateOnNewDocument", identifier=refuse)
        seen = len(page.lines())
        tab.call("Page.navigate", url=site.base + "?autoplay=greedy&time-scale=2")
        at, _, _ = page.wait_for(r'Scene "main" loaded', 60, after=seen)
        tab.evaluate("IDBObjectStore.prototype.put = function () {"
                     " throw new DOMException('the store is full', 'QuotaExceededError'); }")
        page.wait_for(r"could not be stored: .*(Quota|full)", 30, after=at)
        tab.pump(0.5)
        tab.screenshot(shots / "9-store-full.png")
        check(True, "a full store writes a console line and the game plays on")
    finally:
        browser.close_tab(tab)


def rotate_notice(browser, shots):
    phone(browser, 844, 390)
    browser.pump(0.5)
    sideways = visible(browser, "rotate")
    browser.screenshot(shots / "10-landscape.png")
    phone(browser)
    browser.pump(0.5)
    check(sideways and not visible(browser, "rotate"),
          "a phone held sideways shows the rotate notice, upright it goes")


def test(args, browser, site, page):
    shots = Path(args.shots)
    shots.mkdir(parents=True, exist_ok=True)
    base = site.base
    # A phone: its screen, its pixel density, touch.
    phone(browser)

    first_visit(browser, site, page, shots)
    page_files(browser, site)
    typing_and_back(browser, base, page, shots)
    rotate_notice(browser, shots)
    leave(browser, base, page)
    start = len(page.lines())

    # Opening the page: the splash, the login, the menu, the board, all by autoplay.
    browser.call("Page.navigate", url=base + "?autoplay=greedy&time-scale=8")
    _, first_stamp, m = page.wait_for(r"First frame after ([\d.]+) ms", 30, after=start)
    origin = browser.evaluate("performance.timeOrigin")
    print(f"figure: first frame {first_stamp - origin:.0f} ms after opening with the build "
          f"stored (the game's own count from its start: {m.group(1)} ms)")
    page.wait_for(r'Scene "menu" loaded', 60, after=start)
    main_at, _, _ = page.wait_for(r'Scene "main" loaded', 60, after=start)
    browser.pump(3)
    first = browser.screenshot(shots / "3-board.png")
    browser.pump(3)
    second = browser.screenshot(shots / "4-board-later.png")
    colours, difference = image_stats(first, second)
    check(colours > 500, f"the board is drawn ({colours} colours)")
    check(difference > 0.5, f"the board changes while it plays (mean difference {difference:.1f})")
    background(browser, page)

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

    # Reloaded without the site's server: the stored build plays, the stored guest logs in,
    # the menu offers 继续.
    site.stop()
    try:
        browser.call("Page.navigate", url=base + "?time-scale=2")
        reload_at, _, _ = page.wait_for(r'Scene "menu" loaded', 60, after=main_at + 1)
        check(page.stored_archive() == stored,
              "offline, the reloaded page plays the stored build and reads the archive it stored")
        browser.pump(1.5)
        browser.screenshot(shots / "5-menu-offline.png")
        page.tap(CONTINUE)
        _, _, m = page.wait_for(r"The stored run resumes at step (\d+) of task (\d+), spin (\d+)",
                                20, after=reload_at)
        resumed = (int(m.group(2)), int(m.group(3)), int(m.group(1)))
        check(resumed == state, f"continue resumes the stored run at the same step {resumed}")
    finally:
        site.start()
    browser.pump(2)

    two_tabs(browser, site, page, shots)
    refused_storage(browser, site, shots)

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
    site = Site(args.page)
    service = None
    browser = None
    try:
        service = start_verify(args.verify)
        browser = Browser(WIDTH, HEIGHT, SCALE, str(CHROMIUM))
        page = Page(browser)
        try:
            test(args, browser, site, page)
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
        site.stop()


if __name__ == "__main__":
    sys.exit(main())
