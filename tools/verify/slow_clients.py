#!/usr/bin/env python3
"""Slow clients of fennicrest-verify on loopback: each connection sends one header byte every
few seconds and never finishes its request. Stops by itself after --seconds.

  tools/verify/slow_clients.py --port 19280 --addresses 200 --same 16 --seconds 60
"""
import argparse
import socket
import time

HEAD = b"POST /verification HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n"


def connect(port, source):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind((source, 0))
    s.settimeout(2)
    s.connect(("127.0.0.1", port))
    s.setblocking(False)
    return s


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, required=True)
    ap.add_argument("--addresses", type=int, default=200, help="one connection from each of N addresses")
    ap.add_argument("--same", type=int, default=16, help="connections from 127.0.0.2")
    ap.add_argument("--every", type=float, default=3.0, help="seconds between two bytes")
    ap.add_argument("--seconds", type=float, default=60.0)
    args = ap.parse_args()
    sources = ["127.0.0.2"] * args.same + [
        "127.0.%d.%d" % (1 + i // 250, 1 + i % 250) for i in range(args.addresses)]
    end = time.monotonic() + min(args.seconds, 600)
    clients = {}
    sent = reopened = 0
    while time.monotonic() < end:
        for i, source in enumerate(sources):
            s = clients.get(i)
            try:
                if s is None:
                    s = clients[i] = connect(args.port, source)
                    reopened += 1
                s.send(HEAD[sent % len(HEAD):sent % len(HEAD) + 1])
            except OSError:
                if s is not None:
                    s.close()
                clients.pop(i, None)  # closed by the service: open another next round
        sent += 1
        time.sleep(args.every)
    print("slow clients: %d connections opened, %d bytes each" % (reopened, sent))


if __name__ == "__main__":
    main()
