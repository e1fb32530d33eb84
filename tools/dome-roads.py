#!/usr/bin/env python3
"""Finds the dearest dome roads to play: each road as the whole-run benchmark plays it (the bot at
the wheel, 45 s at 50 frames a second, headless, on one core). bench/whole_run_bench.cpp plays the
worst road this finds, beside the ones it names.

Two rounds. First every seed is timed, the least CPU time of three plays, so that what the rest of
a shared machine does counts less; that still moves a road's time by a third from one play to the
next. Then the dearest of those by time are counted under valgrind, whose count of instructions
nothing else on the machine changes, and that count ranks them. Without valgrind, the times do.

    tools/dome-roads.py [BUILD_DIR] [FIRST_SEED] [LAST_SEED]     (build, 1, 200)

BENCH_CORE picks the core of the timed plays (0 by default), as for make bench; COUNTED sets how
many of the dearest by time are counted (20), JOBS how many counts run at once (4).
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

PLAYED_SECONDS = 45.0


def road(escort, seed):
    return [escort, "sim", "--scene", "dome", "--fps", "50", "--seed", str(seed), "--seconds", str(PLAYED_SECONDS),
            "--bot"]


def cpu_seconds(escort, seed, core):
    """User and system time of one play of the road."""
    process = subprocess.Popen(["taskset", "-c", core] + road(escort, seed), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if status != 0:
        sys.exit(f"the road of seed {seed} did not play through (status {status})")
    return usage.ru_utime + usage.ru_stime


def instructions(escort, seed):
    """Instructions of one play of the road, as valgrind counts them."""
    done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + road(escort, seed),
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    found = re.search(r"Collected : (\d+)", done.stderr)
    if done.returncode != 0 or not found:
        sys.exit(f"valgrind could not count the road of seed {seed}")
    return int(found.group(1))


def main(args):
    build = args[0] if args else "build"
    first = int(args[1]) if len(args) > 1 else 1
    last = int(args[2]) if len(args) > 2 else 200
    core = os.environ.get("BENCH_CORE", "0")
    counted = int(os.environ.get("COUNTED", "20"))
    jobs = int(os.environ.get("JOBS", "4"))
    escort = os.path.join(os.path.realpath(build), "escort")
    if not os.access(escort, os.X_OK):
        sys.exit(f"no game at {escort}: build first")

    timed = sorted(((min(cpu_seconds(escort, seed, core) for _ in range(3)), seed)
                    for seed in range(first, last + 1)), reverse=True)
    print(f"the dearest of {len(timed)} dome roads (seeds {first} to {last}) by CPU time, least of three plays:")
    print("seed        CPU ms   x real time")
    for seconds, seed in timed[:10]:
        print(f"{seed:<10} {seconds * 1e3:7.1f} {PLAYED_SECONDS / seconds:10.0f}")
    if shutil.which("valgrind") is None:
        print(f"no valgrind to count instructions: the dearest is seed {timed[0][1]}, by its time")
        return

    shortlist = [seed for _, seed in timed[:counted]]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        counts = dict(zip(shortlist, pool.map(lambda seed: instructions(escort, seed), shortlist)))
    ranked = sorted(shortlist, key=lambda seed: counts[seed], reverse=True)
    seconds = dict((seed, s) for s, seed in timed)
    print(f"\nthe {len(ranked)} dearest by time, ranked by the instructions valgrind counts in one play:")
    print("seed        instructions   CPU ms")
    for seed in ranked:
        print(f"{seed:<10} {counts[seed]:14,} {seconds[seed] * 1e3:8.1f}")
    print(f"the dearest: seed {ranked[0]}")


if __name__ == "__main__":
    main(sys.argv[1:])
