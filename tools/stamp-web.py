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
PREFIX = "const BUILD = "


def build_files(build_dir):
    """Every file a page of this build may load, as paths relative to the build, sorted."""
    files = []
    for root, dirs, names in os.walk(build_dir):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in names:
            path = os.path.relpath(os.path.join(root, name), build_dir).replace(os.sep, "/")
            if name.startswith(".") or path == WORKER:
                continue
            files.append(path)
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
    files = build_files(build_dir)
    if "index.html" not in files:
        print(f"stamp-web: {build_dir} has no index.html", file=sys.stderr)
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
