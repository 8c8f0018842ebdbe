#!/usr/bin/env python3
"""A phone's side of the link, as small as a test needs: opens the desktop's
WebSocket on loopback, pairs with a code (or comes back with a resume token), runs
one tile of the decks the desktop sends and prints the desktop's answers as JSON
lines. Standard library only.

  deck_client.py --port P (--code 123456 | --token T) [--run TILE_ID]

Prints {"pairResult": ...} and, with --run, {"result": ...}; exits 1 when pairing
is refused, the run fails or the desktop goes quiet.
"""
import argparse
import base64
import json
import os
import socket
import struct
import sys
import time

DEVICE = {"id": "dev_pkgtest", "name": "Package test", "model": "Phone", "os": "test", "platform": "phone"}


class Link:
    def __init__(self, port, timeout):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(
            ("GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
             "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (port, key)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise ConnectionError("closed during the handshake")
            head += chunk
        if not head.startswith(b"HTTP/1.1 101"):
            raise ConnectionError("no upgrade: %r" % head[:80])
        self.buffer = b""

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise ConnectionError("the desktop closed the link")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def _send_frame(self, opcode, payload):
        mask = os.urandom(4)
        size = len(payload)
        if size < 126:
            header = struct.pack("!BB", 0x80 | opcode, 0x80 | size)
        elif size < 65536:
            header = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, size)
        else:
            header = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, size)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def send(self, message):
        self._send_frame(0x1, json.dumps(message).encode())

    def receive(self):
        """The next whole text message, as JSON."""
        parts = b""
        while True:
            first, second = self._read(2)
            size = second & 0x7F
            if size == 126:
                size = struct.unpack("!H", self._read(2))[0]
            elif size == 127:
                size = struct.unpack("!Q", self._read(8))[0]
            mask = self._read(4) if second & 0x80 else None
            payload = self._read(size)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            opcode = first & 0x0F
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            if opcode == 0x8:
                raise ConnectionError("the desktop closed the link")
            if opcode in (0x1, 0x0):
                parts += payload
                if first & 0x80:
                    return json.loads(parts.decode())

    def next(self, wanted, deadline):
        while time.monotonic() < deadline:
            message = self.receive()
            if message.get("type") == wanted:
                return message
        raise TimeoutError("no %s" % wanted)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    who = parser.add_mutually_exclusive_group(required=True)
    who.add_argument("--code")
    who.add_argument("--token")
    parser.add_argument("--run", metavar="TILE_ID")
    parser.add_argument("--timeout", type=float, default=20)
    args = parser.parse_args()

    deadline = time.monotonic() + args.timeout
    link = Link(args.port, args.timeout)
    link.next("hello", deadline)
    if args.code:
        link.send({"type": "pair", "code": args.code, "device": DEVICE})
    else:
        link.send({"type": "resume", "token": args.token, "device": DEVICE})
    paired = link.next("pairResult", deadline)
    print(json.dumps({"pairResult": paired}), flush=True)
    if not paired.get("ok"):
        return 1
    if args.run:
        # As a phone does: the tile as the desktop's deck sync described it.
        link.send({"type": "requestSync"})
        decks = link.next("deckSync", deadline)["decks"]
        tiles = [t for deck in decks for t in deck.get("tiles", []) if t.get("id") == args.run]
        if not tiles:
            raise ValueError("the desktop's decks have no tile %s" % args.run)
        link.send({"type": "run", "requestId": "req-pkgtest", "tile": tiles[0]})
        result = link.next("result", deadline)
        print(json.dumps({"result": result}), flush=True)
        if result.get("status") != "success":
            return 1
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, ConnectionError, TimeoutError, ValueError) as error:
        print("deck_client: %s" % error, file=sys.stderr)
        sys.exit(1)
