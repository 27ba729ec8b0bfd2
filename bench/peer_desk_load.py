#!/usr/bin/env python3
"""The same costs for the peer desk most Linux operators know, beside ours.

Runs bench/desk_load.py for this desk, then, when Debian's qlcplus package is installed, starts
qlcplus the same way (Xvfb of its own at 1400x900, a fresh home) with a workspace of its own:
510 generic dimmer channels on one universe, two scenes (the same levels as desk_load.py's chase)
and a looping chaser between them with the same fades, bound to a virtual console button with the
key Q. It measures the CPU of the whole process at rest (in operate mode, nothing running) and
with the chase running (the key pressed), the start-up time to the mapped window and the memory
after start-up, and prints both desks' figures. The peer has no window like our universe view in
its operate mode, so that case is ours alone. This is a benchmark, not a test.

Needs what desk_load.py needs, and qlcplus (apt-get install qlcplus) for the peer's column.
"""

import argparse
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import desk_load  # noqa: E402

CHANNELS = desk_load.CHANNELS


def workspace(fade_ms):
    # Levels as desk_load.py's chase: its scenes hold fader positions (0 is full).
    own = [255 - ((channel * 37) % 200 + 56) for channel in range(1, CHANNELS + 1)]
    own[0] = 0

    def scene(ident, name, levels):
        values = ",".join(f"{channel},{level}" for channel, level in enumerate(levels))
        return (f'  <Function Type="Scene" Name="{name}" ID="{ident}">\n'
                f'   <Speed Duration="0" FadeOut="0" FadeIn="0"/>\n'
                f'   <FixtureVal ID="0">{values}</FixtureVal>\n  </Function>\n')

    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE Workspace>
<Workspace CurrentWindow="VirtualConsole">
 <Creator>
  <Name>Q Light Controller Plus</Name>
  <Version>4.12.6</Version>
  <Author>bench</Author>
 </Creator>
 <Engine>
  <Fixture>
   <Manufacturer>Generic</Manufacturer>
   <Model>Generic</Model>
   <Mode>Generic</Mode>
   <ID>0</ID>
   <Name>Dimmers</Name>
   <Universe>0</Universe>
   <Address>0</Address>
   <Channels>{CHANNELS}</Channels>
  </Fixture>
{scene(0, "Own levels", own)}{scene(1, "Full", [255] * CHANNELS)}  <Function Type="Chaser" Name="Chase" ID="2">
   <Speed Duration="{fade_ms}" FadeOut="0" FadeIn="{fade_ms}"/>
   <Direction>Forward</Direction>
   <RunOrder>Loop</RunOrder>
   <SpeedModes Duration="Common" FadeOut="Default" FadeIn="Common"/>
   <Step Duration="0" Number="0" FadeOut="0" FadeIn="0">0</Step>
   <Step Duration="0" Number="1" FadeOut="0" FadeIn="0">1</Step>
  </Function>
 </Engine>
 <VirtualConsole>
  <Frame Caption="">
   <Button Icon="" Caption="Chase">
    <Function ID="2"/>
    <Action>Toggle</Action>
    <Key>Q</Key>
    <Intensity Adjust="False">100</Intensity>
    <WindowState Width="70" X="10" Y="10" Height="50" Visible="False"/>
   </Button>
  </Frame>
 </VirtualConsole>
</Workspace>
"""


def measure_peer(screen, program, options):
    results, starts, resident = [], [], None
    with tempfile.TemporaryDirectory(prefix="peer-bench-") as temporary:
        temporary = Path(temporary)
        file = temporary / "chase.qxw"
        file.write_text(workspace(options.fade_ms))
        arguments = ["-o", str(file), "-p"]
        for run in range(options.starts):
            home = temporary / f"start{run}"
            home.mkdir()
            desk = desk_load.Desk(screen, program, home, home, arguments)
            starts.append(desk.startup)
            desk.close()
        home = temporary / "run"
        home.mkdir()
        desk = desk_load.Desk(screen, program, home, home, arguments)
        try:
            time.sleep(options.settle)
            results.append(("at rest, operate mode, nothing running", *desk.measure(options.seconds)))
            resident = desk.resident_mb()
            desk.xdotool("windowfocus", "--sync", desk.window)
            desk.xdotool("key", "q")
            time.sleep(options.settle)
            results.append((f"510-channel chase ({options.fade_ms} ms fades)", *desk.measure(options.seconds)))
        finally:
            desk.close()
    return starts, resident, results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--settle", type=float, default=3)
    parser.add_argument("--starts", type=int, default=3)
    parser.add_argument("--fade-ms", type=int, default=5100)
    parser.add_argument("--peer", default="qlcplus", help="the peer's program (default qlcplus)")
    options = parser.parse_args()

    print("This desk (bench/desk_load.py):", flush=True)
    subprocess.run([sys.executable, str(Path(__file__).resolve().parent / "desk_load.py"),
                    "--seconds", str(options.seconds), "--settle", str(options.settle),
                    "--starts", str(options.starts), "--fade-ms", str(options.fade_ms)], check=True)
    program = shutil.which(options.peer)
    if not program:
        print(f"\nThe peer desk ({options.peer}) is not installed: apt-get install qlcplus")
        return 0
    screen = desk_load.Screen()
    try:
        starts, resident, results = measure_peer(screen, program, options)
    finally:
        screen.close()
    print(f"\nThe peer desk ({options.peer}):")
    print(f"start-up to the mapped window: {1000 * statistics.median(starts):.0f} ms "
          f"(median of {len(starts)}; {', '.join(f'{1000 * s:.0f}' for s in starts)} ms)")
    if resident is not None:
        print(f"resident memory: {resident:.1f} MB")
    print(f"CPU over {options.seconds:g} s per case, % of one core (GUI thread wake-ups per second):")
    for name, cpu, wakeups in results:
        print(f"  {cpu:5.2f} %  ({wakeups:5.0f}/s)  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
