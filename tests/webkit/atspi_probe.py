#!/usr/bin/python3
# Reads the program's accessibility tree as a screen reader does, through
# AT-SPI on the D-Bus session the caller names (DBUS_SESSION_BUS_ADDRESS),
# and prints it as one JSON object:
#   {"apps": [names], "tree": node or null, "focus": path or null}
# where a node is {"role", "name", "description", "states", "object",
# "children"} ("object" names the accessible object itself: an element made
# anew in the tree has another) and
# the focus is the list of nodes from the application down to the object
# that has the keyboard focus (each without children). Arguments: the
# application's name. The walk is bounded: a broken or huge tree ends it
# instead of hanging the test.
import json
import sys

import pyatspi

MAX_NODES = 6000
MAX_DEPTH = 40
MAX_CHILDREN = 400


def text_of(value):
    return value if isinstance(value, str) else ""


def describe(acc):
    try:
        states = sorted(pyatspi.stateToString(s) for s in acc.getState().getStates())
    except Exception:
        states = []
    try:
        role = acc.getRoleName()
    except Exception:
        role = "?"
    return {
        "role": role,
        "name": text_of(getattr(acc, "name", "")),
        "description": text_of(getattr(acc, "description", "")),
        "states": states,
        "object": text_of(getattr(acc, "path", "")),
    }


def walk(acc, depth, budget, path, found):
    if budget[0] <= 0 or depth > MAX_DEPTH:
        return None
    budget[0] -= 1
    node = describe(acc)
    here = path + [node]
    if "focused" in node["states"]:
        found.append([dict(n) for n in here])
    children = []
    try:
        count = min(acc.childCount, MAX_CHILDREN)
    except Exception:
        count = 0
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        sub = walk(child, depth + 1, budget, here, found)
        if sub is not None:
            children.append(sub)
    node["children"] = children
    return node


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else "velmora"
    desktop = pyatspi.Registry.getDesktop(0)
    apps = []
    tree = None
    focus = None
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        name = text_of(app.name)
        apps.append(name)
        if name != wanted or tree is not None:
            continue
        found = []
        tree = walk(app, 0, [MAX_NODES], [], found)
        # The deepest focused object is the one the keyboard is on.
        if found:
            focus = max(found, key=len)
    json.dump({"apps": apps, "tree": tree, "focus": focus}, sys.stdout)


if __name__ == "__main__":
    main()
