#!/usr/bin/env python3
"""shotdater-cli, one photo at a time and with photos in flight, against the least work.

Times whole processes, as a user runs them, on a folder of photos given on the command line:
shotdater-cli --jobs 1 and with its default number of photos in flight, against the shared
least-work programs, floor (floorbak with --backups), and floor_par with 16 threads. The programs
take turns, one warm-up run each, then --runs timed runs each; the medians are compared. Between
two runs the photos get their old time back and the backups are removed.

With --latency US the folder is reached through latencyfs, a FUSE file system that makes every
call a network round trip of US microseconds: each run gets a fresh mount (cold caches, the
kernel's usual 1 s caches), and the mount's counters give the round trips per photo (the
releases, which the kernel sends in the background, left out). With --memory, the peak memory
of each shotdater-cli instead (through GNU time, /usr/bin/time).

Not a test: read the figures. Needs the least-work sources (../shared/tools: floor.c,
floorbak.c, floor_par.c, latencyfs.c, mkphotos.py), gcc, and for --latency the Debian packages
fuse3 and libfuse3-dev (sudo apt-get install fuse3 libfuse3-dev) and the right to mount (root,
or a user allowed by fusermount3). The tools are built in a temporary folder for the run.

  python3 ../shared/tools/mkphotos.py /tmp/photos 1000
  bench/share_bench.py --latency 1000 --backups /tmp/photos
  bench/share_bench.py --runs 7 /tmp/photos10k
  bench/share_bench.py --memory /tmp/photos100k
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

OLD_TIME = 1600000000  # the old time mkphotos.py gives every photo
NOT_ROUND_TRIPS = {"forget", "release", "releasedir", "max_in_flight"}


def build_tools(sources, into, latency):
    """Builds the least-work programs (and latencyfs) from their sources; returns their paths."""
    tools = {}
    for name, extra in (("floor", []), ("floorbak", []), ("floor_par", ["-lpthread"])):
        tools[name] = os.path.join(into, name)
        subprocess.run(["gcc", "-O2", "-o", tools[name], os.path.join(sources, name + ".c")] +
                       extra, check=True)
    if latency:
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "fuse3"], check=True,
                               capture_output=True, text=True).stdout.split()
        tools["latencyfs"] = os.path.join(into, "latencyfs")
        subprocess.run(["gcc", "-O2", "-o", tools["latencyfs"],
                        os.path.join(sources, "latencyfs.c")] + flags + ["-lpthread"], check=True)
    return tools


def photos_of(folder):
    return sorted(name for name in os.listdir(folder) if name.upper().endswith(".JPG"))


def reset(folder, photos):
    """Gives the photos their old time back and removes the backups."""
    for name in os.listdir(folder):
        if name.endswith("_JPG.bak") or ".bak." in name:
            os.remove(os.path.join(folder, name))
    for name in photos:
        os.utime(os.path.join(folder, name), (OLD_TIME, OLD_TIME))


class Mount:
    """A fresh latencyfs mount of a folder, for one run."""

    def __init__(self, latencyfs, backing, delay, work):
        self.point = os.path.join(work, "mnt")
        self.counters = os.path.join(work, "counters.txt")
        os.makedirs(self.point, exist_ok=True)
        if os.path.exists(self.counters):
            os.remove(self.counters)
        self.process = subprocess.Popen(
            [latencyfs, "--delay", str(delay), "--counters", self.counters, backing, self.point,
             "-f", "-o", "default_permissions"], stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.ismount(self.point):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("latencyfs did not mount (is FUSE allowed here?)")
            time.sleep(0.01)

    def counts(self):
        """The calls since the mount, by type."""
        self.process.send_signal(signal.SIGUSR1)
        deadline = time.monotonic() + 10
        while not os.path.exists(self.counters) and time.monotonic() < deadline:
            time.sleep(0.01)
        counts = {}
        with open(self.counters) as lines:
            for line in lines:
                name, value = line.split()
                counts[name] = int(value)
        return counts

    def close(self):
        subprocess.run(["fusermount3", "-u", self.point], check=False)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def run_once(command, folder):
    """Runs the program on the folder; its wall time in seconds."""
    start = time.perf_counter()
    process = subprocess.Popen(command + [folder], stdout=subprocess.DEVNULL)
    status = process.wait()
    seconds = time.perf_counter() - start
    if status != 0:
        raise RuntimeError(f"{command[0]} failed with status {status}")
    return seconds


def peak_memory(command, folder):
    """The program's peak memory (largest resident set) in KiB, through GNU time: a process that
    this script starts counts the script's own memory, which it had until its exec, in its peak
    (the list of 100,000 photos makes that larger than the program's)."""
    if not shutil.which("time", path="/usr/bin"):
        sys.exit("--memory needs GNU time (/usr/bin/time): sudo apt-get install time")
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command + [folder],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                            check=True)
    return int(result.stderr.strip().splitlines()[-1])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", help="a folder of photos, as mkphotos.py makes them")
    parser.add_argument("--cli", default=os.path.join(here, "..", "build", "linux", "src", "cli",
                                                      "shotdater-cli"))
    parser.add_argument("--tools", default=os.path.join(here, "..", "..", "shared", "tools"),
                        help="the least-work sources (floor.c, ...)")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--backups", action="store_true", help="with backups, against floorbak")
    parser.add_argument("--latency", type=int, metavar="US",
                        help="reach the folder through latencyfs with this delay per call")
    parser.add_argument("--jobs", type=int, help="--jobs of the runs with photos in flight")
    parser.add_argument("--memory", action="store_true",
                        help="only the peak memory of shotdater-cli on the folder")
    args = parser.parse_args()

    folder = os.path.abspath(args.folder)
    photos = photos_of(folder)
    if not photos:
        sys.exit(f"no photos in {folder}: python3 {args.tools}/mkphotos.py {folder} 1000")
    cli = [os.path.abspath(args.cli), "--no-subdirs"] + ([] if args.backups else ["--no-backup"])
    in_flight = cli + (["--jobs", str(args.jobs)] if args.jobs else [])
    one = cli + ["--jobs", "1"]

    if args.memory:
        for name, command in (("shotdater-cli --jobs 1", one), ("shotdater-cli", in_flight)):
            reset(folder, photos)
            peak = peak_memory(command, folder)
            print(f"{name:28} peak memory {peak / 1024:.2f} MiB over {len(photos)} photos")
        reset(folder, photos)
        return

    with tempfile.TemporaryDirectory(prefix="shotdater-share-bench.") as work:
        tools = build_tools(args.tools, work, args.latency)
        floor = [tools["floorbak"]] if args.backups else [tools["floor"]]
        floor_par = [tools["floor_par"]] + (["-b"] if args.backups else []) + ["16"]
        programs = [
            ("floorbak" if args.backups else "floor", floor),
            ("floor_par 16" + (" -b" if args.backups else ""), floor_par),
            ("shotdater-cli --jobs 1", one),
            ("shotdater-cli" + (f" --jobs {args.jobs}" if args.jobs else ""), in_flight),
        ]
        seconds = {name: [] for name, _ in programs}
        trips = {name: [] for name, _ in programs}
        most_in_flight = {name: 0 for name, _ in programs}
        for run in range(args.runs + 1):
            for name, command in programs:
                reset(folder, photos)
                if args.latency:
                    mount = Mount(tools["latencyfs"], folder, args.latency, work)
                    try:
                        took = run_once(command, mount.point)
                        counts = mount.counts()
                    finally:
                        mount.close()
                    if run > 0:
                        trips[name].append(sum(value for op, value in counts.items()
                                               if op not in NOT_ROUND_TRIPS) / len(photos))
                        most_in_flight[name] = max(most_in_flight[name], counts["max_in_flight"])
                else:
                    took = run_once(command, folder)
                if run > 0:
                    seconds[name].append(took)
        reset(folder, photos)

    where = f"latencyfs, {args.latency} us per call" if args.latency else "the folder as it is"
    print(f"{len(photos)} photos, {'with' if args.backups else 'without'} backups, {where}; "
          f"median of {args.runs} runs each, taking turns")
    base = statistics.median(seconds[programs[0][0]])
    for name, _ in programs:
        median = statistics.median(seconds[name])
        line = f"{name:28} {median:8.3f} s  {median / base:5.2f}x {programs[0][0]}"
        if args.latency:
            line += (f"  {statistics.median(trips[name]):5.2f} round trips per photo"
                     f"  (at most {most_in_flight[name]} calls at once)")
        print(line)


if __name__ == "__main__":
    main()
