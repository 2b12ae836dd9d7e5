#!/usr/bin/env python3
"""The program over a slow X link, as on a thin client or a forwarded session.

A private Xvfb with openbox; the program reaches it only through a relay on a
free loopback TCP display that holds every chunk for --delay-ms in each
direction.  The relay reads the server's side of the protocol and counts the
deliveries that carry replies: each is one round trip the program waited
for.  Figures per build, median of --runs: time from exec until the start-up
traffic has settled (the window is up and painted), its round trips; per
click (D, C, C, C, a user's pace), the time until its frame has reached the
server and its round trips; four clicks sent at once, the time until the
last frame has reached the server.

  bench/slow_link.py BUILD [BUILD ...] [--delay-ms 20] [--runs 3]

Each BUILD is a build directory with lab8 in it (say, one of the main branch
for "before" and this tree's for "after").
"""
import argparse
import asyncio
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

# Client-area places of the input buttons D and C (the menu bar is 20 px).
BUTTONS = {"D": (68, 20 + 160), "C": (68, 20 + 209)}
QUIET_S = 0.6  # no traffic for this long: the program has done its part


class Relay:
    """A delaying relay from a loopback TCP display to Xvfb's unix socket."""

    def __init__(self, server_socket, delay_s):
        self.server_socket = server_socket
        self.delay = delay_s
        self.lock = threading.Lock()
        self.round_trips = 0
        self.deliveries = 0  # server-to-program chunks, events included
        self.connections = 0
        self.last_traffic = time.monotonic()
        self.loop = asyncio.new_event_loop()
        self.display = None
        self._listen = self._free_display()
        threading.Thread(target=self._run, daemon=True).start()

    def _free_display(self):
        for number in range(200, 600):
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            try:
                s.bind(("127.0.0.1", 6000 + number))
            except OSError:
                s.close()
                continue
            s.listen(16)
            self.display = number
            return s
        raise SystemExit("no free loopback display")

    def counters(self):
        with self.lock:
            return self.round_trips, self.last_traffic

    def delivered(self):
        with self.lock:
            return self.deliveries

    def _run(self):
        asyncio.set_event_loop(self.loop)
        server = self.loop.run_until_complete(
            asyncio.start_server(self._client, sock=self._listen))
        self.loop.run_until_complete(server.serve_forever())

    def _touch(self, replies, server_side, main):
        with self.lock:
            self.round_trips += replies
            self.deliveries += server_side
            # What the program sends on its main connection: SDL's second
            # one only carries its wake-up messages.
            if main and not server_side:
                self.last_traffic = time.monotonic()

    async def _client(self, reader, writer):
        up_reader, up_writer = await asyncio.open_unix_connection(self.server_socket)
        parser = ReplyCounter()
        with self.lock:
            main = self.connections % 2 == 0  # SDL opens two a run, main first
            self.connections += 1

        def deliver(out, data, replies, server_side):
            if not out.is_closing():
                out.write(data)
            self._touch(replies, server_side, main)

        async def pump(src, dst, server_side):
            while True:
                data = await src.read(65536)
                if not data:
                    break
                replies = parser.feed(data) if server_side else 0
                self.loop.call_later(self.delay, deliver, dst, data, 1 if replies else 0,
                                     server_side)
            self.loop.call_later(self.delay + 0.001, dst.close)

        await asyncio.gather(pump(reader, up_writer, False), pump(up_reader, writer, True),
                             return_exceptions=True)


class ReplyCounter:
    """Splits the server's byte stream into X messages; counts replies."""

    def __init__(self):
        self.buffer = b""
        self.setup_done = False

    def feed(self, data):
        self.buffer += data
        replies = 0
        while True:
            if not self.setup_done:
                if len(self.buffer) < 8:
                    break
                size = 8 + 4 * struct.unpack_from("<H", self.buffer, 6)[0]
                if len(self.buffer) < size:
                    break
                self.buffer = self.buffer[size:]
                self.setup_done = True
                continue
            if len(self.buffer) < 32:
                break
            kind = self.buffer[0] & 0x7F
            size = 32
            if kind in (1, 35):  # a reply, or a generic event with a tail
                size += 4 * struct.unpack_from("<I", self.buffer, 4)[0]
            if len(self.buffer) < size:
                break
            replies += kind == 1
            self.buffer = self.buffer[size:]
        return replies


def wait_quiet(relay, since, limit_s=30.0):
    """Waits until the relay has been quiet for QUIET_S; the last traffic."""
    end = time.monotonic() + limit_s
    while time.monotonic() < end:
        _, last = relay.counters()
        if last > since and time.monotonic() - last >= QUIET_S:
            return last
        time.sleep(0.02)
    raise SystemExit("the program never settled")


def run(cmd, env, **kw):
    return subprocess.run(cmd, env=env, check=False, capture_output=True, text=True, **kw)


def find_window(pid, env):
    for _ in range(400):
        out = run(["xdotool", "search", "--all", "--pid", str(pid), "--name", "Лабораторная"],
                  env).stdout.split()
        if out:
            return out[0]
        time.sleep(0.025)
    raise SystemExit("no window")


def one_run(lab8, relay, direct_env, lab_env):
    rt0, _ = relay.counters()
    t0 = time.monotonic()
    lab = subprocess.Popen([lab8], env=lab_env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    window = find_window(lab.pid, direct_env)
    settled = wait_quiet(relay, t0)
    rt1, _ = relay.counters()
    result = {"start_ms": (settled - t0) * 1000, "start_rt": rt1 - rt0}
    # The pointer onto the window first, so that the clicks are clicks only.
    run(["xdotool", "mousemove", "--window", window, "300", "10"], direct_env)
    wait_quiet(relay, time.monotonic() - 1, 5)
    click_ms, click_rt = [], []
    for name in ("D", "C", "C", "C"):
        x, y = BUTTONS[name]
        before, _ = relay.counters()
        t = time.monotonic()
        run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"],
            direct_env)
        last = wait_quiet(relay, t, 10)
        after, _ = relay.counters()
        click_ms.append((last - t) * 1000)
        click_rt.append(after - before)
    result["click_ms"] = statistics.mean(click_ms)
    result["click_rt"] = statistics.mean(click_rt)
    chain = []
    for name in ("D", "C", "C", "C"):
        x, y = BUTTONS[name]
        chain += ["mousemove", "--window", window, str(x), str(y), "click", "1"]
    before, _ = relay.counters()
    t = time.monotonic()
    run(["xdotool"] + chain, direct_env)
    last = wait_quiet(relay, t, 10)
    after, _ = relay.counters()
    result["burst_ms"] = (last - t) * 1000
    result["burst_rt"] = after - before
    # Idle: what still crosses the link with nothing to do.
    before = relay.delivered()
    time.sleep(1.0)
    result["idle"] = relay.delivered() - before
    run(["wmctrl", "-i", "-c", window], direct_env)
    try:
        lab.wait(10)
    except subprocess.TimeoutExpired:
        lab.kill()
        lab.wait()
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("builds", nargs="+")
    parser.add_argument("--delay-ms", type=float, default=20.0)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    for tool in ("Xvfb", "openbox", "xdotool", "wmctrl", "dbus-daemon"):
        if shutil.which(tool) is None:
            raise SystemExit(f"{tool} is missing (scripts/setup.sh installs it)")
    work = tempfile.mkdtemp()
    procs = []
    try:
        read_fd, write_fd = os.pipe()
        procs.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=[write_fd], stderr=subprocess.DEVNULL))
        os.close(write_fd)
        number = os.read(read_fd, 16).decode().strip()
        os.close(read_fd)
        direct_env = dict(os.environ, DISPLAY=f":{number}", HOME=work)
        direct_env.pop("XAUTHORITY", None)
        direct_env.pop("WAYLAND_DISPLAY", None)
        procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=direct_env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        # A session bus of its own, as a desktop session has.
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                               env=direct_env, stdout=subprocess.PIPE, text=True)
        procs.append(bus)
        direct_env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        while run(["wmctrl", "-m"], direct_env).returncode != 0:
            time.sleep(0.05)
        relay = Relay(f"/tmp/.X11-unix/X{number}", args.delay_ms / 1000)
        lab_env = dict(direct_env, DISPLAY=f"127.0.0.1:{relay.display}")
        print(f"# {args.delay_ms:g} ms each way, median of {args.runs} runs; "
              "RT = round trips the program waited for")
        print(f"{'build':<34} {'start ms':>9} {'RT':>5} {'click ms':>9} {'RT':>5} "
              f"{'4 at once ms':>13} {'RT':>4} {'idle msgs/s':>12}")
        for build in args.builds:
            lab8 = os.path.join(build, "lab8")
            one_run(lab8, relay, direct_env, lab_env)  # warm the page cache
            results = [one_run(lab8, relay, direct_env, lab_env) for _ in range(args.runs)]

            def med(key):
                return statistics.median(r[key] for r in results)

            print(f"{build[-34:]:<34} {med('start_ms'):9.0f} {med('start_rt'):5.0f} "
                  f"{med('click_ms'):9.0f} {med('click_rt'):5.1f} {med('burst_ms'):13.0f} "
                  f"{med('burst_rt'):4.0f} {med('idle'):12.0f}")
    finally:
        for p in reversed(procs):
            p.terminate()
            p.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
