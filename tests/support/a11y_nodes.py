#!/usr/bin/python3
# Prints the accessible nodes of a running program as a screen reader sees them over
# AT-SPI, one JSON object a line: {"role", "name", "x", "y", "w", "h"} in screen
# pixels. Usage: a11y_nodes.py PROGRAM-NAME. Debian's pyatspi is only importable by
# /usr/bin/python3.
import json
import sys

import pyatspi

wanted = sys.argv[1]


def walk(node, depth):
    if node is None or depth > 64:
        return
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if node.name:
            print(json.dumps({"role": node.getRoleName(), "name": node.name,
                              "x": box.x, "y": box.y, "w": box.width, "h": box.height}))
    except Exception:
        pass
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1)


desktop = pyatspi.Registry.getDesktop(0)
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is not None and app.name == wanted:
        walk(app, 0)
