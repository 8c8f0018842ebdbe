#!/usr/bin/env python3
"""A client of another make for the desktop's encrypted link: Python's ssl and the
websockets package, nothing of Orvane's own code. It reads a pairing link, opens
wss:// to the host and port it names, takes the link only when the certificate's
SHA-256 (of its DER form) is the link's "fp", and then pairs with the code, asks
for the decks and runs the first tile. Every step is one JSON line on stdout.

Usage: pinned_client.py LINK [NAME]
Exit codes: 0 paired and ran, 2 bad link, 3 another certificate (nothing sent),
4 the desktop refused.
"""
import asyncio
import hashlib
import json
import ssl
import sys
import urllib.parse

import websockets


def say(**fields):
    print(json.dumps(fields), flush=True)


async def next_of(ws, kind):
    while True:
        message = json.loads(await asyncio.wait_for(ws.recv(), 10))
        if message.get("type") == kind:
            return message


async def main():
    link = urllib.parse.urlsplit(sys.argv[1])
    query = urllib.parse.parse_qs(link.query)
    name = sys.argv[2] if len(sys.argv) > 2 else "Script"
    try:
        host, port, code = query["host"][0], int(query["port"][0]), query["code"][0]
        pinned = bytes.fromhex(query["fp"][0])
    except (KeyError, ValueError):
        say(step="link", ok=False)
        return 2

    # The desktop signs its own certificate: no CA vouches for it and its name is not
    # the address. The pin from the pairing link is what is trusted instead.
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE

    async with websockets.connect(f"wss://{host}:{port}/", ssl=context, max_size=64 * 1024 * 1024) as ws:
        certificate = ws.transport.get_extra_info("ssl_object").getpeercert(binary_form=True)
        seen = hashlib.sha256(certificate).digest()
        say(step="certificate", fingerprint=seen.hex(), matches=seen == pinned)
        if seen != pinned:
            return 3
        hello = await next_of(ws, "hello")
        say(step="hello", name=hello.get("mac", {}).get("name"))
        await ws.send(json.dumps({"type": "pair", "code": code,
                                  "device": {"name": name, "platform": "python", "model": "websockets"}}))
        answer = await next_of(ws, "pairResult")
        say(step="pairResult", ok=answer.get("ok") is True, error=answer.get("error"),
            token_length=len(answer.get("token", "")))
        if answer.get("ok") is not True:
            return 4
        await ws.send(json.dumps({"type": "requestSync"}))
        sync = await next_of(ws, "deckSync")
        tiles = [tile for deck in sync.get("decks", []) for tile in deck.get("tiles", [])]
        say(step="deckSync", labels=[tile.get("label") for tile in tiles])
        await ws.send(json.dumps({"type": "run", "requestId": "py-1", "tile": tiles[0]}))
        result = await next_of(ws, "result")
        say(step="result", status=result.get("status"), tile=result.get("tileId"))
    return 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
