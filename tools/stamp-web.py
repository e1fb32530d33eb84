#!/usr/bin/env python3
"""Names a web build in its service worker: writes BUILD_DIR/sw.js's BUILD line with the list of
the build's files and a version hashed from them, so a phone that kept one build notices the next.

Usage: tools/stamp-web.py BUILD_DIR   (run by the web build once every file is in place)
"""
import hashlib
import json
import os
import sys

WORKER = "sw.js"
PAGE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web")
PREFIX = "const BUILD = "
# The game's own files at the top of the build, beside the page's.
GAME_FILES = ("escort.js", "escort.wasm", "escort.data", "escort.worker.js")


def build_files(build_dir, page_dir):
    """Every file a page of this build may load, relative to the build, sorted: the page's (what
    web/ holds) and the game's. The build folder holds more (the compiler's), never served."""
    files = []
    for root, dirs, names in os.walk(page_dir):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        for name in names:
            path = os.path.relpath(os.path.join(root, name), page_dir).replace(os.sep, "/")
            if not name.startswith(".") and path != WORKER:
                files.append(path)
    files += [name for name in GAME_FILES if os.path.isfile(os.path.join(build_dir, name))]
    missing = [path for path in files if not os.path.isfile(os.path.join(build_dir, path))]
    if missing:
        raise FileNotFoundError(f"{build_dir} lacks {', '.join(missing)}")
    return sorted(files)


def version_of(build_dir, files):
    digest = hashlib.sha256()
    for path in files:
        digest.update(path.encode() + b"\0")
        with open(os.path.join(build_dir, path), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    return digest.hexdigest()[:16]


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build_dir = argv[1]
    worker = os.path.join(build_dir, WORKER)
    try:
        with open(worker, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as error:
        print(f"stamp-web: cannot read {worker}: {error.strerror}", file=sys.stderr)
        return 1
    at = [i for i, line in enumerate(lines) if line.startswith(PREFIX)]
    if len(at) != 1:
        print(f"stamp-web: {worker} has no single line starting '{PREFIX}'", file=sys.stderr)
        return 1
    try:
        files = build_files(build_dir, PAGE_DIR)
    except FileNotFoundError as error:
        print(f"stamp-web: {error}", file=sys.stderr)
        return 1
    if "escort.wasm" not in files:
        print(f"stamp-web: {build_dir} has no escort.wasm", file=sys.stderr)
        return 1
    version = version_of(build_dir, files)
    lines[at[0]] = PREFIX + json.dumps({"version": version, "files": files}) + ";"
    with open(worker + ".new", "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    os.replace(worker + ".new", worker)
    size = sum(os.path.getsize(os.path.join(build_dir, path)) for path in files)
    print(f"web build {version}: {len(files)} files, {size / 1e6:.1f} MB, kept for offline play by {WORKER}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
