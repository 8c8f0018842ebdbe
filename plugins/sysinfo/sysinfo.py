#!/usr/bin/python3
"""An Orvane plugin in Python: a tile that shows the load, memory or uptime of this
computer, and keeps its face up to date. Orvane writes one JSON object a line to our
standard input and reads our answers, one a line, from our standard output (see the
README, "Plugins")."""
import json
import sys
import threading
import time

out = threading.Lock()
tiles = {}  # tile id -> settings, as the last "tiles" message listed them


def send(message):
    with out:
        sys.stdout.write(json.dumps(message) + "\n")
        sys.stdout.flush()


def reading(kind):
    if kind == "memory":
        info = {}
        with open("/proc/meminfo") as f:
            for line in f:
                name, value = line.split(":", 1)
                info[name] = int(value.split()[0])
        used = 100 * (info["MemTotal"] - info["MemAvailable"]) // info["MemTotal"]
        return f"{used}%", "Memory"
    if kind == "uptime":
        with open("/proc/uptime") as f:
            seconds = int(float(f.read().split()[0]))
        return f"{seconds // 3600}h{seconds % 3600 // 60:02d}", "Uptime"
    with open("/proc/loadavg") as f:
        return f.read().split()[0], "Load"


def push(tile, settings):
    value, name = reading(settings.get("reading", "load"))
    send({"type": "state", "tile": tile, "value": value, "label": settings.get("caption") or name})


def keep_faces_fresh():
    while True:
        for tile, settings in list(tiles.items()):
            if settings.get("live", True):
                push(tile, settings)
        time.sleep(5)


threading.Thread(target=keep_faces_fresh, daemon=True).start()

for line in sys.stdin:
    try:
        message = json.loads(line)
    except ValueError:
        continue
    if message.get("type") == "tiles":
        tiles = {t["tile"]: t.get("settings", {}) for t in message.get("tiles", [])}
    elif message.get("type") == "run":
        settings = message.get("settings", {})
        value, name = reading(settings.get("reading", "load"))
        push(message["tile"], settings)
        send({"type": "result", "id": message["id"], "status": "success", "message": f"{name}: {value}"})
