#!/usr/bin/env python3
"""Output timing seen from outside: the intervals between the desk's sACN packets on the loopback.

Starts build/app/corvela as bench/desk_load.py does (Xvfb of its own, fresh program folder) with
a 510-channel chase running (every level changing at every output tick) and sACN on, unicast to a
loopback address of this run's own, receives the packets with a UDP socket (timed by the kernel on
arrival) and prints the distribution of the intervals between them, first with the machine as it
is ("at rest"), then with every core kept busy by as many spinning processes as there are cores.
The desk asks for real-time scheduling of the threads that carry its packets; the first line says
which got it.

This is a benchmark, not a test: CI does not run it. Needs what desk_load.py needs.
"""

import argparse
import os
import random
import signal
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import desk_load  # noqa: E402

SACN_PORT = 5568
SO_TIMESTAMPNS = getattr(socket, "SO_TIMESTAMPNS", 35)
DMX_START = 126  # start code, then the 512 slots
VECTOR_ROOT_E131_DATA = b"\x00\x00\x00\x04"  # the root layer's vector of a data packet


def network_ini(address):
    lines = ["1", "1", "0", address, "", "100", "output timing", "3e1b5a7c-2d4f-4c6e-9a8b-7f6e5d4c3b2a",
             "0", "0", "0", "0", "0", "", "0", "0"]
    return desk_load.crlf(lines)


def receive(sock, seconds):
    """Arrival times (s) of the packets received, and whether each one's levels differ from the last."""
    arrivals, changed, last = [], [], None
    end = time.monotonic() + seconds
    sock.settimeout(0.5)
    while time.monotonic() < end:
        try:
            data, ancillary, _, _ = sock.recvmsg(1024, 64)
        except socket.timeout:
            continue
        # Universe discovery shares the port; only data packets are the ticks' frames.
        if data[18:22] != VECTOR_ROOT_E131_DATA:
            continue
        # The kernel's receive time: this receiver, not real-time, may read the packet late.
        stamp = next((struct.unpack("qq", payload[:16]) for level, kind, payload in ancillary
                      if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS), None)
        arrivals.append(stamp[0] + stamp[1] / 1e9 if stamp else time.time())
        levels = data[DMX_START:]
        changed.append(levels != last)
        last = levels
    return arrivals, changed


def summary(arrivals, changed):
    # Every packet is a tick's: the desk sends at each tick while levels change and on the three
    # ticks after. A chase whose levels stall (its fades run on the desk's busy window thread)
    # shows as unchanged packets and, after three, a gap: both are counted apart.
    intervals, pauses, unchanged_run = [], 0, 0
    for index in range(1, len(arrivals)):
        # After three unchanged packets the desk pauses its stream until the levels change.
        if unchanged_run >= 3:
            pauses += 1
        else:
            intervals.append(1000 * (arrivals[index] - arrivals[index - 1]))
        unchanged_run = 0 if changed[index] else unchanged_run + 1
    if len(intervals) < 10:
        return None
    ordered = sorted(intervals)
    p99 = ordered[min(len(ordered) - 1, int(0.99 * len(ordered)))]
    return {"count": len(intervals), "mean": statistics.fmean(intervals), "median": statistics.median(intervals),
            "p99": p99, "max": ordered[-1], "over40": sum(1 for i in intervals if i > 40),
            "unchanged": changed.count(False), "pauses": pauses}


def tick_thread_policy(pid):
    """The scheduling policy of the desk's threads that run at a real-time priority, if any."""
    found = []
    for task in Path(f"/proc/{pid}/task").iterdir():
        fields = (task / "stat").read_text().rsplit(")", 1)[1].split()
        policy, rt_priority = int(fields[38]), int(fields[37])
        if policy in (1, 2):
            found.append(f"thread {task.name}: {'FIFO' if policy == 1 else 'RR'} {rt_priority}")
    return ", ".join(found) or "none (real-time scheduling refused)"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float, default=30, help="measuring time of each case (default 30)")
    parser.add_argument("--settle", type=float, default=3)
    parser.add_argument("--program", type=Path, default=desk_load.TOP / "build" / "app" / "corvela")
    parser.add_argument("--fade-ms", type=int, default=5100)
    options = parser.parse_args()

    # A loopback address of this run's own: other programs listening on the sACN port elsewhere
    # on the loopback do not take its packets.
    address = f"127.{random.randint(1, 254)}.{random.randint(1, 254)}.{random.randint(2, 254)}"
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 20)
    sock.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
    sock.bind((address, SACN_PORT))

    screen = desk_load.Screen()
    spinners = []
    results = []
    try:
        with tempfile.TemporaryDirectory(prefix="corvela-timing-") as temporary:
            home = Path(temporary)
            folder = desk_load.prepare_folder(home, options.fade_ms)
            (folder / "network.ini").write_bytes(network_ini(address))
            desk = desk_load.Desk(screen, options.program, folder, home)
            try:
                time.sleep(options.settle)
                policy = tick_thread_policy(desk.pid)
                results.append(("at rest", summary(*receive(sock, options.seconds))))
                for _ in range(os.cpu_count() or 1):
                    spinners.append(subprocess.Popen([sys.executable, "-c", "while True: pass"]))
                time.sleep(1)
                results.append((f"every core busy ({len(spinners)} spinning processes)",
                                summary(*receive(sock, options.seconds))))
            finally:
                for spinner in spinners:
                    spinner.send_signal(signal.SIGTERM)
                    spinner.wait()
                desk.close()
    finally:
        screen.close()
        sock.close()

    print(f"real-time threads of the desk: {policy}")
    print(f"sACN packet intervals over {options.seconds:g} s, ms:")
    for name, figures in results:
        if figures is None:
            print(f"  {name}: too few packets received")
            continue
        print(f"  {name}: {figures['count']} intervals, median {figures['median']:.1f}, mean {figures['mean']:.1f}, "
              f"p99 {figures['p99']:.1f}, max {figures['max']:.1f}, over 40 ms: {figures['over40']}, "
              f"packets with unchanged levels: {figures['unchanged']}, stream pauses left out: {figures['pauses']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
