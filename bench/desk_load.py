#!/usr/bin/env python3
"""What a running desk costs: CPU, start-up time and memory of the real program under Xvfb.

Starts build/app/corvela on an Xvfb screen of its own (1400x900) with a fresh program folder in a
temporary XDG_DATA_HOME, prepared as ./run prepares it, and prints for each case its CPU use over
the given time (CPU time of the whole process from /proc/PID/stat, all threads, as % of one core)
and how often the GUI thread woke up:

  console  the console shown and the output running, nothing changing
  universe the same with the universe view open
  fade     a looping chase over all 510 channels (sequence table A, started by its autostart:
           two scenes, every channel fading between a level of its own and full, one of them
           0-255 and back, so levels change at every output tick) with the universe view open

and the start-up time to the mapped main window (median of --starts starts) and the resident
memory after the first case. The universe view is opened as an operator does, through the
Window menu with xdotool. This is a benchmark, not a test: CI does not run it.

Needs Xvfb, xdotool and xev (Debian: xvfb, xdotool, x11-utils); --perf also needs perf.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
CHANNELS = 510
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
PERF_OPTIONS = os.environ.get("CORVELA_PERF_OPTIONS", "-g").split()

# Lines of corvela.ini (counted from 1) that the fade case sets.
LAST_SEQUENCE_LINE = 81
AUTOSTART_LINE = 95


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("cp1252")


def prepare_folder(root, chase_fade_ms):
    """A program folder as ./run makes it; with a fade time, also the chase and its autostart."""
    folder = root / "corvela"
    shutil.copytree(TOP / "data", folder)
    shutil.copyfile(TOP / "data" / "corvela.uk", folder / "corvela.ini")
    if chase_fade_ms is None:
        return folder
    # Scenes store fader positions (0 is full). Scene 1 takes every channel to a level of its own,
    # channel 1 to 0; scene 2 takes all of them to full. The largest change is 255 levels, so the
    # fade steps once per fade_ms/255.
    positions = [(channel * 37) % 200 + 56 for channel in range(1, CHANNELS + 1)]
    positions[0] = 255
    lines = ["2", str(chase_fade_ms), "1", "Own levels", str(chase_fade_ms), "1", "Full"]
    for channel in range(CHANNELS):
        lines += ["1", str(positions[channel]), "1", "0", "255", ""]
    (folder / "chase.sce").write_bytes(crlf(lines))
    rows = [["1", "Own levels", str(chase_fade_ms), "1"], ["2", "Full", str(chase_fade_ms), "1"]]
    (folder / "chase.squ").write_bytes(crlf(["chase.sce", str(len(rows))] + [cell for row in rows for cell in row]))
    settings = (folder / "corvela.ini").read_bytes().decode("cp1252").split("\r\n")
    settings[LAST_SEQUENCE_LINE - 1] = "chase.squ"
    settings[AUTOSTART_LINE - 1] = "1"
    (folder / "corvela.ini").write_bytes("\r\n".join(settings).encode("cp1252"))
    return folder


class Screen:
    """An Xvfb server on a free display number."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1400x900x24", "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.display = ":" + number.decode().strip()

    def close(self):
        self.process.terminate()
        self.process.wait()


class Desk:
    """One run of the program; measures the time from its start to its mapped main window."""

    def __init__(self, screen, program, folder, data_home, arguments=()):
        self.env = dict(os.environ, DISPLAY=screen.display, XDG_DATA_HOME=str(data_home))
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        # xev reports every top-level window mapped on the screen.
        self.watcher = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                        env=self.env, stdout=subprocess.PIPE, text=True)
        time.sleep(0.5)  # xev has selected the events by then
        started = time.monotonic()
        self.log = open(Path(data_home) / "program.log", "w+")
        self.process = subprocess.Popen([str(program), *arguments], cwd=folder, env=self.env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.pid = self.process.pid
        self.startup = None
        for line in self.watcher.stdout:
            if line.startswith("MapNotify"):
                self.startup = time.monotonic() - started
                break
        self.watcher.terminate()
        self.watcher.wait()
        if self.startup is None:
            raise RuntimeError("the main window never appeared")
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--pid", str(self.pid)).split()[0]

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, check=True, capture_output=True,
                              text=True).stdout

    def open_universe(self):
        # Window menu; Up from its first item wraps round to its last, "&Universe".
        self.xdotool("windowfocus", "--sync", self.window)
        self.xdotool("key", "alt+w")
        time.sleep(0.5)
        self.xdotool("key", "Up", "Return")

    def cpu_seconds(self):
        fields = Path(f"/proc/{self.pid}/stat").read_text().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime

    def gui_wakeups(self):
        status = Path(f"/proc/{self.pid}/task/{self.pid}/status").read_text()
        return sum(int(line.split()[1]) for line in status.splitlines()
                   if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))

    def resident_mb(self):
        for line in Path(f"/proc/{self.pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
        return 0.0

    def measure(self, seconds, perf_file=None):
        profiler = None
        if perf_file:
            profiler = subprocess.Popen(["perf", "record", *PERF_OPTIONS, "-q", "-p", str(self.pid), "-o", str(perf_file)],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cpu, wakeups, started = self.cpu_seconds(), self.gui_wakeups(), time.monotonic()
        time.sleep(seconds)
        cpu, wakeups, elapsed = self.cpu_seconds() - cpu, self.gui_wakeups() - wakeups, time.monotonic() - started
        if profiler:
            profiler.send_signal(2)
            profiler.wait()
        if self.process.poll() is not None:
            self.log.seek(0)
            raise RuntimeError(f"the program ended during the measurement (status {self.process.returncode}):\n"
                               + self.log.read()[-2000:])
        return 100 * cpu / elapsed, wakeups / elapsed

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float, default=60, help="measuring time of each case (default 60)")
    parser.add_argument("--settle", type=float, default=3, help="wait after each change before measuring")
    parser.add_argument("--starts", type=int, default=5, help="starts for the start-up time (default 5)")
    parser.add_argument("--fade-ms", type=int, default=5100,
                        help="fade time of each chase step (default 5100: one level per 20 ms)")
    parser.add_argument("--program", type=Path, default=TOP / "build" / "app" / "corvela")
    parser.add_argument("--perf", type=Path, help="folder for a perf profile of each case (perturbs the figures)")
    parser.add_argument("--cases", default="console,universe,fade",
                        help="comma-separated cases to measure (default all three; empty: start-up only)")
    options = parser.parse_args()
    cases = [case for case in options.cases.split(",") if case]
    if options.perf:
        options.perf.mkdir(parents=True, exist_ok=True)

    screen = Screen()
    results = []
    resident = None
    try:
        with tempfile.TemporaryDirectory(prefix="corvela-bench-") as temporary:
            temporary = Path(temporary)
            starts = []
            for run in range(options.starts):
                home = temporary / f"start{run}"
                desk = Desk(screen, options.program, prepare_folder(home, None), home)
                starts.append(desk.startup)
                desk.close()

            def profile(case):
                return options.perf / f"{case}.data" if options.perf else None

            if "console" in cases or "universe" in cases:
                home = temporary / "idle"
                desk = Desk(screen, options.program, prepare_folder(home, None), home)
                try:
                    time.sleep(options.settle)
                    if "console" in cases:
                        results.append(("console shown, output running, nothing changing",
                                        *desk.measure(options.seconds, profile("console"))))
                    resident = desk.resident_mb()
                    if "universe" in cases:
                        desk.open_universe()
                        time.sleep(options.settle)
                        results.append(("the same with the universe view open",
                                        *desk.measure(options.seconds, profile("universe"))))
                finally:
                    desk.close()
            if "fade" in cases:
                home = temporary / "fade"
                desk = Desk(screen, options.program, prepare_folder(home, options.fade_ms), home)
                try:
                    time.sleep(options.settle)
                    desk.open_universe()
                    time.sleep(options.settle)
                    results.append((f"510-channel chase ({options.fade_ms} ms fades), universe view open",
                                    *desk.measure(options.seconds, profile("fade"))))
                    if "console" not in cases:
                        resident = desk.resident_mb()
                finally:
                    desk.close()
    finally:
        screen.close()

    print(f"start-up to the mapped window: {1000 * statistics.median(starts):.0f} ms "
          f"(median of {len(starts)}; {', '.join(f'{1000 * s:.0f}' for s in starts)} ms)")
    if resident is not None:
        print(f"resident memory: {resident:.1f} MB")
    if results:
        print(f"CPU over {options.seconds:g} s per case, % of one core (GUI thread wake-ups per second):")
    for name, cpu, wakeups in results:
        print(f"  {cpu:5.2f} %  ({wakeups:5.0f}/s)  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
