#!/usr/bin/env python3
"""Formats scene and template files the way designers read them: two-space indents, and any
list or object that fits on one line (a position, a colour, a reference) kept on one line.

    tools/format-assets.py [FILE...]     (default: every .json under assets/)
"""
import json
import pathlib
import sys

WIDTH = 100


def render(value, indent, column):
    """`column`: where on its line the value starts; nested lines indent by two from `indent`."""
    flat = json.dumps(value, ensure_ascii=False)
    if column + len(flat) <= WIDTH or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + render(v, indent + 2, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for k, v in value.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        items.append(pad + key + render(v, indent + 2, indent + 2 + len(key)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main(paths):
    files = [pathlib.Path(p) for p in paths] or sorted(pathlib.Path("assets").rglob("*.json"))
    for file in files:
        data = json.loads(file.read_text(encoding="utf-8"))
        file.write_text(render(data, 0, 0) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1:])
