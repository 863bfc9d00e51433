"""A small client of Chromium's DevTools protocol over its WebSocket, on the standard library
only: launch a headless Chromium, send commands, collect events."""

import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request


class WebSocket:
    """Client side of RFC 6455: text frames out (masked), text frames in."""

    def __init__(self, url, timeout=30):
        assert url.startswith("ws://")
        host_port, _, path = url[5:].partition("/")
        host, _, port = host_port.partition(":")
        self.sock = socket.create_connection((host, int(port)), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (
            f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n"
            f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n"
        )
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("the browser closed the connection")
            head += chunk
        head, _, self.buffer = head.partition(b"\r\n\r\n")
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError(head.decode(errors="replace"))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise ConnectionError("the browser closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def send(self, text):
        payload = text.encode()
        header = bytearray([0x81])
        n = len(payload)
        if n < 126:
            header.append(0x80 | n)
        elif n < 1 << 16:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(bytes(header) + mask + masked)

    def receive(self, timeout):
        """One whole message, or None when nothing arrives in time."""
        self.sock.settimeout(timeout)
        message = b""
        try:
            while True:
                b0, b1 = self._read(2)
                n = b1 & 0x7F
                if n == 126:
                    (n,) = struct.unpack(">H", self._read(2))
                elif n == 127:
                    (n,) = struct.unpack(">Q", self._read(8))
                data = self._read(n)
                opcode = b0 & 0x0F
                if opcode == 8:
                    raise ConnectionError("the browser closed the connection")
                if opcode in (0, 1, 2):
                    message += data
                    if b0 & 0x80:
                        return message.decode()
        except socket.timeout:
            if message:
                raise
            return None

    def close(self):
        self.sock.close()


class Tab:
    """One page target over its own WebSocket: commands, its events, a few helpers."""

    def __init__(self, ws_url, target_id=None):
        self.ws = WebSocket(ws_url)
        self.target_id = target_id
        self.next_id = 0
        self.events = []

    def call(self, method, timeout=60, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        deadline = time.time() + timeout
        while time.time() < deadline:
            text = self.ws.receive(max(0.05, deadline - time.time()))
            if text is None:
                continue
            message = json.loads(text)
            if message.get("id") == my_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)
        raise TimeoutError(method)

    def pump(self, seconds):
        """Collects events for a while."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            text = self.ws.receive(max(0.01, deadline - time.time()))
            if text is not None:
                message = json.loads(text)
                if "method" in message:
                    self.events.append(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def close(self):
        self.ws.close()


class Browser:
    """A headless Chromium with one page, driven over the DevTools protocol."""

    def __init__(self, width, height, scale, chromium="/usr/bin/chromium"):
        self.profile = tempfile.mkdtemp(prefix="fennicrest-chromium-")
        args = [
            chromium, "--headless=new", "--no-sandbox", "--no-first-run",
            "--no-default-browser-check", "--disable-gpu-sandbox", "--mute-audio",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--autoplay-policy=no-user-gesture-required",
            f"--window-size={width},{height}", f"--force-device-scale-factor={scale}",
            "--remote-debugging-port=0", "--remote-allow-origins=*",
            f"--user-data-dir={self.profile}", "about:blank",
        ]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("Chromium did not start")
            time.sleep(0.1)
        self.port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        self.tab = Tab(page["webSocketDebuggerUrl"], page["id"])
        self.ws = self.tab.ws
        self.tabs = []

    @property
    def events(self):
        return self.tab.events

    def call(self, method, timeout=60, **params):
        return self.tab.call(method, timeout, **params)

    def pump(self, seconds):
        self.tab.pump(seconds)

    def evaluate(self, expression):
        return self.tab.evaluate(expression)

    def screenshot(self, path):
        return self.tab.screenshot(path)

    def open_tab(self, url="about:blank", own_context=False):
        """Another tab; `own_context`: in a browser context of its own (its own storage and
        locks, as another profile)."""
        if not getattr(self, "root", None):
            version = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/version"))
            self.root = Tab(version["webSocketDebuggerUrl"])
        params = {"url": url}
        if own_context:
            params["browserContextId"] = self.root.call("Target.createBrowserContext")[
                "browserContextId"]
        target = self.root.call("Target.createTarget", **params)["targetId"]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))
        page = next(t for t in targets if t["id"] == target)
        tab = Tab(page["webSocketDebuggerUrl"], target)
        self.tabs.append(tab)
        return tab

    def close_tab(self, tab):
        tab.close()
        self.tabs.remove(tab)
        self.root.call("Target.closeTarget", targetId=tab.target_id)

    def close(self):
        try:
            for tab in getattr(self, "tabs", []) + [getattr(self, "root", None)]:
                if tab:
                    tab.close()
            if getattr(self, "tab", None):
                self.tab.close()
        finally:
            if self.process.poll() is None:
                self.process.terminate()
                try:
                    self.process.wait(10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
            shutil.rmtree(self.profile, ignore_errors=True)
