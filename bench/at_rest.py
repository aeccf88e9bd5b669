#!/usr/bin/env python3
"""What the built game costs while the player only looks at the city.

Runs the built game (windows/quillmere of each build folder) on virtual X
screens (Xvfb) under openbox, as a player would: it loads a whole 30 x 30 city
through the start window's "Load City" button and the file dialog, picks an
overlay with the top bar's buttons and zooms with the wheel, all through
xdotool. Then it reads the game's processor time (utime + stime of all its
threads, /proc/PID/stat) over a stretch of rest, the pointer resting over the
map with Navigate selected, and over a stretch with the camera key D held.
Beside it, bench/bare_window of the same build is measured the same way: a
window of the game window's size with three push buttons that repaints itself
every 20 ms from a ready picture. At 2x it also plays the game (zoom fully in,
20 s of panning, three zoom cycles) and reads its peak resident memory
(VmHWM, /proc/PID/status), beside the bare window's.

Each screen is a desktop at 1x, 1.5x or 2x: an X server of 96 dpi whose
Xft.dpi resource is 96, 144 or 192, as a desktop's scaling sets it. Every
figure is the median of --runs runs, each in a fresh game on a fresh screen.

    bench/at_rest.sh [--build DIR]... [--ratio 1|1.5|2]... [--runs N] [--jobs N]

bench/at_rest.sh installs the programs it needs and runs this script. It
prints the tables in Markdown on standard output and its progress on
standard error.
"""

import argparse
import hashlib
import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Each ratio's screen: large enough for the game window at 1x, and the
# screens of a laptop at 150 % and 200 %, where the game window is maximised.
SCREENS = {
    "1": ("1920x1200", 96),
    "1.5": ("2304x1440", 144),
    "2": ("2880x1800", 192),
}
X_SERVER_DPI = 96
MEMORY_RATIO = "2"

OVERLAYS = ["Normal", "Type", "Neighbor"]
ZOOMS = ["1", "closest"]
GAME_TITLE = "^Quillmere$"
BARE_TITLE = "^Quillmere bare window$"
DIALOG_TITLE = "^Load Saved City"

CITY_SIZE = 30
CITY_BUDGET = 100000
CITY_RESIDENTS = 20
BUILDING_TYPES = 6
RESIDENTIAL_TYPES = (5, 6)

# The top bar lies within this share of the game window's height from its
# top; only there are its buttons looked for.
TOP_BAR_SHARE = 8

MEASURE_S = 10.0
PAN_S = 20.0
ZOOM_CYCLES = 3
SETTLE_S = 2.0
# After a wheel notch: several ticks of 20 ms, so that the frame on the
# screen shows it; once a frame looks unchanged, it is looked at again after
# a longer wait before the zoom counts as at its limit.
NOTCH_WAIT_S = 0.15
UNCHANGED_WAIT_S = 0.4
MAX_NOTCHES = 60
START_TIMEOUT_S = 60.0
# A window counts as placed once its geometry is the same this long apart.
GEOMETRY_WAIT_S = 0.5

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def log(message):
    print(message, file=sys.stderr, flush=True)


def write_city(path):
    """Every cell built, the six kinds in diagonal stripes, every home with residents."""
    lines = [str(CITY_SIZE), str(CITY_BUDGET), "1"]
    for x in range(CITY_SIZE):
        for y in range(CITY_SIZE):
            kind = (x + y) % BUILDING_TYPES + 1
            lines.append(f"{kind} {CITY_RESIDENTS}" if kind in RESIDENTIAL_TYPES else str(kind))
    with open(path, "w") as city:
        city.write("\n".join(lines) + "\n")


def wait_for(condition, what, timeout=START_TIMEOUT_S, step=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        time.sleep(step)
    raise RuntimeError(f"timed out waiting for {what}")


class Screen:
    """A virtual X screen of its own under openbox, with a desktop's Xft.dpi."""

    def __init__(self, ratio):
        self.size, self.xft_dpi = SCREENS[ratio]
        self.folder = tempfile.mkdtemp(prefix="quillmere-at-rest-")
        os.chmod(self.folder, 0o700)
        self.xvfb = self.openbox = None

    def __enter__(self):
        try:
            return self.start()
        except BaseException:
            self.__exit__()
            raise

    def start(self):
        for _ in range(20):
            display = random.randint(1000, 9999)
            if os.path.exists(f"/tmp/.X{display}-lock"):
                continue
            read_end, write_end = os.pipe()
            self.xvfb = subprocess.Popen(
                ["Xvfb", f":{display}", "-displayfd", str(write_end), "-screen", "0", f"{self.size}x24",
                 "-dpi", str(X_SERVER_DPI), "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            with os.fdopen(read_end) as taken:
                number = taken.readline().strip()
            if number:
                self.display = f":{number}"
                break
            self.xvfb.wait()
            self.xvfb = None
        else:
            raise RuntimeError("Xvfb did not start")
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("QT_") and k != "DBUS_SESSION_BUS_ADDRESS"}
        self.env.update(DISPLAY=self.display, XDG_RUNTIME_DIR=self.folder,
                        XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
                        XDG_CACHE_HOME=os.path.join(self.folder, "cache"), QT_QPA_PLATFORM="xcb")
        ready = os.path.join(self.folder, "openbox-ready")
        self.openbox = subprocess.Popen(["openbox", "--sm-disable", "--startup", f"touch {ready}"],
                                        env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(ready), "openbox")
        # Set once openbox holds its connection: the server drops its
        # resources when its last client leaves.
        subprocess.run(["xrdb", "-nocpp", "-merge"], input=f"Xft.dpi: {self.xft_dpi}\n", text=True,
                       env=self.env, check=True)
        return self

    def __exit__(self, *_):
        for server in (self.openbox, self.xvfb):
            if server is not None and server.poll() is None:
                server.terminate()
                server.wait()
        subprocess.run(["rm", "-rf", self.folder])

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, check=True, capture_output=True,
                              text=True).stdout

    def visible_windows(self, title):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=self.env,
                               capture_output=True, text=True).stdout
        return [int(w) for w in found.split()]

    def geometry(self, window):
        shell = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", str(window)).split())
        return int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])

    def stable_geometry(self, window):
        """The window's geometry once the window manager has done with it."""
        last = None
        for _ in range(int(START_TIMEOUT_S / GEOMETRY_WAIT_S)):
            time.sleep(GEOMETRY_WAIT_S)
            now = self.geometry(window)
            if now == last:
                return now
            last = now
        raise RuntimeError("the window never kept its size")

    def screenshot(self, rect):
        """(width, rows of RGB bytes) of the screen's part in rect (x, y, width, height)."""
        x, y, width, height = rect
        ppm = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "-depth", "8",
                              "ppm:-"], env=self.env, check=True, capture_output=True).stdout
        fields = ppm.split(maxsplit=4)
        got_width, got_height = int(fields[1]), int(fields[2])
        pixels = fields[4]
        stride = got_width * 3
        return got_width, [pixels[row * stride:(row + 1) * stride] for row in range(got_height)]

    def click(self, x, y):
        self.xdotool("mousemove", str(x), str(y), "click", "1")


def find_buttons(screen, rect, is_button_colour, count):
    """The centres, left to right, of count buttons side by side in rect,
    each found as a long run of pixels of its colour."""
    width, rows = screen.screenshot(rect)
    shortest = width // (3 * count)
    found_rows = []
    for y, row in enumerate(rows):
        runs, start = [], None
        for x in range(width + 1):
            inside = x < width and is_button_colour(row[3 * x], row[3 * x + 1], row[3 * x + 2])
            if inside and start is None:
                start = x
            elif not inside and start is not None:
                if x - start >= shortest:
                    runs.append((start, x))
                start = None
        if len(runs) == count:
            found_rows.append((y, runs))
    if not found_rows:
        raise RuntimeError("buttons not found on the screen")
    # The first block of rows where the buttons show: a text interrupts a
    # run, so rows through the text do not count, but they lie inside it.
    block = [found_rows[0]]
    for y, runs in found_rows[1:]:
        if y - block[-1][0] > len(rows) // 20:
            break
        block.append((y, runs))
    centre_y = (block[0][0] + block[-1][0]) // 2
    runs = block[0][1]
    return [(rect[0] + (a + b) // 2, rect[1] + centre_y) for a, b in runs]


def is_light_button(r, g, b):
    """The start window's two big buttons: near-white on the window's grey."""
    return max(r, g, b) - min(r, g, b) <= 2 and min(r, g, b) >= 248


def is_released_overlay_button(r, g, b):
    """The game's released overlay buttons: teal, shaded by the style."""
    return abs(g - b) <= 4 and g - r >= 40 and r <= 120


def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as listed:
            return [int(c) for c in listed.read().split()]
    except OSError:
        return []


def executable_of(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        # The command name, in parentheses, may hold blanks: count from after it.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def waited_seconds(pid):
    """How long the program's threads have waited, ready to run, for a
    processor, added up (a thread that ended meanwhile is left out)."""
    waited = 0
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/schedstat") as schedstat:
                waited += int(schedstat.read().split()[1])
        except OSError:
            pass
    return waited / 1e9


def peak_resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmHWM")


class Program:
    """A program of a build, run with a session bus of its own, as on a desktop."""

    def __init__(self, screen, executable):
        self.screen = screen
        self.executable = os.path.realpath(executable)
        self.session = subprocess.Popen(["dbus-run-session", "--", self.executable], env=screen.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pid = wait_for(lambda: next((c for c in children(self.session.pid)
                                          if executable_of(c) == self.executable), None), "the program")

    def stop(self):
        if self.session.poll() is None:
            if self.pid in children(self.session.pid):
                os.kill(self.pid, signal.SIGTERM)
            try:
                self.session.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.session.terminate()
                self.session.wait()

    def cpu_share(self, seconds):
        """The program's processor time over seconds, in percent of one core,
        and how long its threads waited for a processor, in percent of the
        time: on a crowded machine the ticks come late and the share comes
        out low."""
        before = cpu_seconds(self.pid), waited_seconds(self.pid), time.monotonic()
        time.sleep(seconds)
        after = cpu_seconds(self.pid), waited_seconds(self.pid), time.monotonic()
        wall = after[2] - before[2]
        return 100 * (after[0] - before[0]) / wall, 100 * (after[1] - before[1]) / wall


class Game(Program):
    """The game, with a whole city loaded and the pointer resting over the map."""

    def __init__(self, screen, build, city):
        super().__init__(screen, os.path.join(build, "windows", "quillmere"))
        try:
            self.load(city)
        except BaseException:
            self.stop()
            raise

    def load(self, city):
        screen = self.screen
        menu = wait_for(lambda: screen.visible_windows(GAME_TITLE), "the start window")[0]
        menu_rect = screen.stable_geometry(menu)
        load_button = find_buttons(screen, menu_rect, is_light_button, 2)[0]
        screen.click(*load_button)
        wait_for(lambda: screen.visible_windows(DIALOG_TITLE), "the file dialog")
        screen.xdotool("type", "--delay", "5", city)
        screen.xdotool("key", "Return")
        self.window = wait_for(lambda: [w for w in screen.visible_windows(GAME_TITLE) if w != menu],
                               "the game window")[0]
        self.rect = screen.stable_geometry(self.window)
        x, y, width, height = self.rect
        self.map_point = (x + width // 2, y + height // 2)
        self.rest_pointer()

    def rest_pointer(self):
        self.screen.xdotool("mousemove", str(self.map_point[0]), str(self.map_point[1]))

    def frame_digest(self):
        _, rows = self.screen.screenshot(self.rect)
        return hashlib.sha1(b"".join(rows)).digest()

    def choose_overlay(self, overlay):
        if overlay == "Normal":
            return
        x, y, width, height = self.rect
        top_bar = (x, y, width, height // TOP_BAR_SHARE)
        type_button, neighbor_button = find_buttons(self.screen, top_bar, is_released_overlay_button, 2)
        self.screen.click(*(type_button if overlay == "Type" else neighbor_button))
        self.rest_pointer()

    def zoom_to_limit(self, wheel_button):
        """Wheel notches (4 in, 5 out) until the frame stops changing; the notches it took."""
        last = self.frame_digest()
        for notch in range(MAX_NOTCHES):
            self.screen.xdotool("click", str(wheel_button))
            time.sleep(NOTCH_WAIT_S)
            now = self.frame_digest()
            if now == last:
                time.sleep(UNCHANGED_WAIT_S)
                now = self.frame_digest()
                if now == last:
                    return notch
            last = now
        raise RuntimeError("the zoom never stopped changing")

    def hold_key(self, key, seconds, measure=False):
        self.screen.xdotool("windowactivate", "--sync", str(self.window))
        before = self.frame_digest()
        self.screen.xdotool("keydown", key)
        try:
            share = self.cpu_share(seconds) if measure else time.sleep(seconds)
        finally:
            self.screen.xdotool("keyup", key)
        if self.frame_digest() == before:
            log(f"warning: the map did not move while {key} was held")
        return share


SCREENSHOTS = None
BUILDS = []


def save_screenshot(screen, task):
    """The screen as it is measured, where --screenshots asks for it."""
    if SCREENSHOTS is None:
        return
    name = "-".join(os.path.basename(part) for part in task) + f"-{time.monotonic_ns()}.png"
    subprocess.run(["import", "-window", "root", os.path.join(SCREENSHOTS, name)], env=screen.env, check=True)


def run_task(task):
    """One fresh program on one fresh screen; returns (task, figures, its window's size in device pixels)."""
    kind, build, ratio = task[:3]
    with Screen(ratio) as screen:
        if kind == "bare":
            bare = Program(screen, os.path.join(build, "bench", "bare_window", "bare_window"))
            try:
                window = wait_for(lambda: screen.visible_windows(BARE_TITLE), "the bare window")[0]
                x, y, width, height = screen.stable_geometry(window)
                screen.xdotool("mousemove", str(x + width // 2), str(y + height // 2))
                time.sleep(SETTLE_S)
                save_screenshot(screen, task)
                figures = dict(zip(("rest", "rest wait"), bare.cpu_share(MEASURE_S)))
                figures["memory"] = peak_resident_mb(bare.pid)
            finally:
                bare.stop()
            return task, figures, (width, height)
        city = os.path.join(screen.folder, "city.txt")
        write_city(city)
        game = Game(screen, build, city)
        try:
            if kind == "memory":
                game.zoom_to_limit(4)
                for key in "dsaw":
                    game.hold_key(key, PAN_S / 4)
                for _ in range(ZOOM_CYCLES):
                    game.zoom_to_limit(5)
                    game.zoom_to_limit(4)
                save_screenshot(screen, task)
                return task, {"memory": peak_resident_mb(game.pid)}, game.rect[2:]
            overlay, zoom = task[3:]
            game.choose_overlay(overlay)
            if zoom == "closest":
                game.zoom_to_limit(4)
            time.sleep(SETTLE_S)
            save_screenshot(screen, task)
            figures = dict(zip(("rest", "rest wait"), game.cpu_share(MEASURE_S)))
            figures.update(zip(("held", "held wait"), game.hold_key("d", MEASURE_S, measure=True)))
            return task, figures, game.rect[2:]
        finally:
            game.stop()


def label(build):
    """The build's Qt, and its folder where two builds have the same Qt."""
    same_qt = [b for b in BUILDS if qt_of(b) == qt_of(build)]
    if len(same_qt) == 1:
        return qt_of(build)
    return f"{qt_of(build)}, {os.path.basename(os.path.dirname(build))}"


def qt_of(build):
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as cache:
            for line in cache:
                if line.startswith("QT_MAJOR_VERSION:"):
                    return "Qt " + line.split("=", 1)[1].strip()
    except OSError:
        pass
    return os.path.basename(build)


def percent(values):
    return f"{statistics.median(values):.1f} %" if values else "–"


def megabytes(values):
    return f"{statistics.median(values):.0f} MB" if values else "–"


def print_tables(builds, ratios, results, sizes):
    def got(*key):
        return results.get(key, [])

    def window(build, ratio):
        """The game window's size in device pixels, and the bare window's where it differs."""
        shown = lambda kind: " or ".join(f"{w} x {h}" for w, h in sorted(sizes.get((kind, build, ratio), ())))
        game, bare = shown("game"), shown("bare")
        return game if bare in ("", game) else f"{game} (bare window {bare})"

    print("CPU share of one core over %g s (median of the runs): the game at rest and with D held, "
          "beside the bare window at rest\n" % MEASURE_S)
    print("| build | ratio (window in device pixels) | overlay | bare window | at rest, zoom 1 | at rest, closest zoom | "
          "D held, zoom 1 | D held, closest zoom |")
    print("|---|---|---|---|---|---|---|---|")
    for build in builds:
        for ratio in ratios:
            bare = percent([f["rest"] for f in got("bare", build, ratio)])
            for overlay in OVERLAYS:
                cells = [percent([f[measure] for f in got("game", build, ratio, overlay, zoom)])
                         for measure in ("rest", "held") for zoom in ZOOMS]
                print(f"| {label(build)} | {ratio}x ({window(build, ratio)}) | {overlay} | {bare} | "
                      + " | ".join(cells) + " |")
    print("\nWhile measured, the threads of the game and the bare window waited for a processor "
          "(run_delay in /proc/PID/task/*/schedstat, added up over the threads, in percent of the time):\n")
    for build in builds:
        waits = [f[k] for task, figures in results.items() if task[1] == build
                 for f in figures for k in ("rest wait", "held wait") if k in f]
        if waits:
            print(f"- {label(build)}: a median {statistics.median(waits):.1f} %, at most {max(waits):.1f} %")
    if MEMORY_RATIO in ratios:
        print("\nPeak resident memory (VmHWM) at %sx: the game after zooming fully in, %g s of panning there "
              "and %d zoom cycles, beside the bare window\n" % (MEMORY_RATIO, PAN_S, ZOOM_CYCLES))
        print("| build | game | bare window | difference |")
        print("|---|---|---|---|")
        for build in builds:
            game = [f["memory"] for f in got("memory", build, MEMORY_RATIO)]
            bare = [f["memory"] for f in got("bare", build, MEMORY_RATIO)]
            difference = (f"{statistics.median(game) - statistics.median(bare):.0f} MB"
                          if game and bare else "–")
            print(f"| {label(build)} | {megabytes(game)} | {megabytes(bare)} | {difference} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", action="append",
                        help="a build folder (repeatable; default: build and build-qt6 where they exist)")
    parser.add_argument("--ratio", action="append", choices=sorted(SCREENS), help="repeatable; default: all")
    parser.add_argument("--runs", type=int, default=3, help="runs of each figure (default 3)")
    parser.add_argument("--jobs", type=int, default=4, help="screens side by side (default 4)")
    parser.add_argument("--screenshots", metavar="DIR", help="keep a picture of each screen as it is measured")
    arguments = parser.parse_args()
    builds = [os.path.abspath(b) for b in (arguments.build or
              [os.path.join(ROOT, b) for b in ("build", "build-qt6") if os.path.isdir(os.path.join(ROOT, b))])]
    BUILDS[:] = builds
    ratios = [r for r in SCREENS if r in (arguments.ratio or SCREENS)]
    for build in builds:
        for program in (os.path.join("windows", "quillmere"), os.path.join("bench", "bare_window", "bare_window")):
            if not os.access(os.path.join(build, program), os.X_OK):
                parser.error(f"{build} has no {program}: build it with the benchmarks on")
    if arguments.screenshots:
        global SCREENSHOTS
        SCREENSHOTS = os.path.abspath(arguments.screenshots)
        os.makedirs(SCREENSHOTS, exist_ok=True)

    # Run by run, so that the runs of one figure are spread over the whole
    # time and a burst of load elsewhere falls on one run of many figures.
    tasks = []
    for run in range(arguments.runs):
        for build in builds:
            for ratio in ratios:
                tasks.append(("bare", build, ratio))
                if ratio == MEMORY_RATIO:
                    tasks.append(("memory", build, ratio))
                tasks += [("game", build, ratio, overlay, zoom) for overlay in OVERLAYS for zoom in ZOOMS]
    results, sizes = {}, {}
    started = time.monotonic()
    failed = 0
    with ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
        futures = [pool.submit(run_task, task) for task in tasks]
        for done, future in enumerate(futures, 1):
            try:
                task, figures, window_size = future.result()
                results.setdefault(task, []).append(figures)
                sizes.setdefault(task[:3], set()).add(tuple(window_size))
                shown = ", ".join(f"{k} {v:.1f}" for k, v in figures.items())
                log(f"[{done}/{len(tasks)} {time.monotonic() - started:.0f} s] "
                    f"{' '.join(os.path.basename(t) for t in tasks[done - 1])}: {shown}")
            except Exception as error:  # one failed run leaves the others' figures
                failed += 1
                log(f"[{done}/{len(tasks)}] {' '.join(os.path.basename(t) for t in tasks[done - 1])} failed: {error}")
    log(f"{len(tasks)} runs in {time.monotonic() - started:.0f} s with {arguments.jobs} jobs, {failed} failed")
    print_tables(builds, ratios, results, sizes)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
