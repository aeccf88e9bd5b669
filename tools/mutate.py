#!/usr/bin/env python3
"""Mutation pass: does a test notice when the game's code changes as a bug would?

Makes one small change at a time in model/, view/ or windows/ (never tests/):
flips a comparison, swaps + and -, changes an integer constant by one, or
deletes a statement that is a call. For each change it rebuilds the tests that
cover that folder (ninja, in an existing build folder), runs them (a quick
subset: the slow sweep, monkey, valgrind and package tests are left out),
puts the file back and records whether a test failed ("killed") or all passed
("survived"). A change that does not compile is not counted.

The changes are a seeded random sample of every one the script can make, so
two runs with one seed try the same ones. Results go to a tab-separated file,
one line per change; --rerun takes such a file and tries only its survivors
again, after new tests were written.

    nice -n 15 python3 tools/mutate.py --build build --per-folder 15 --out mutants.tsv
    nice -n 15 python3 tools/mutate.py --build build --rerun mutants.tsv --out after.tsv
    nice -n 15 python3 tools/mutate.py --build build --files model/CityFile.cpp --per-folder 60 --jobs 4

The file is always put back, on Ctrl-C too; the script refuses to start on a
tree with changes in those folders and checks with `git diff --quiet` that it
left none. It takes long (tens of seconds a change) and stays out of CI.
Python 3 standard library only.
"""

import argparse
import csv
import os
import random
import re
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ("model", "view", "windows")
# Files not worth a tester's time.
SKIPPED_FILES = set()

# The tests that cover each folder: CTest names (run through ctest -R), and
# test programs run with only some of their functions, for the one with a
# sweep too slow to run for every change.
MODEL_TESTS = ["test_buildings", "test_city", "test_city_file", "test_city_save", "test_city_save_crash",
               "test_information_texts", "test_growth_forecast"]
VIEW_TESTS = ["test_map_drawing", "test_map_keyboard", "test_map_input", "test_map_accessibility",
              "test_map_accessibility_x11", "test_high_density", "test_scale_factor"]
WINDOW_TESTS = ["test_mainwindow_selection", "test_mainwindow_slide", "test_mainwindow_save",
                "test_mainwindow_size", "test_mainwindow_size_144dpi", "test_menuwindow",
                "test_menuwindow_without_font_aliases",
                "test_application_icon", "test_qt_options", "test_high_density",
                "test_high_density_144dpi", "test_scale_factor", "test_scale_factor_144dpi",
                "test_scale_factor_200dpi", "test_scale_factor_players_rounding", "test_readme_screenshots",
                "test_screen_fit_1366x768_96dpi", "test_screen_fit_2880x1800_192dpi",
                "test_screen_fit_1920x1200_96dpi"]
CULLING_QUICK = ("tests/view/test_map_culling", ["matchesWholeGrid", "stillViewShowsChanges",
                                               "repeatedFrameStretchesNothing", "farCellsAreNotDrawn"])
COVERING = {
    "model": (MODEL_TESTS, []),
    "view": (VIEW_TESTS, [CULLING_QUICK]),
    "windows": (WINDOW_TESTS, []),
}
# The executables to rebuild: a CTest name less its run-specific suffix.
SUFFIX = re.compile(r"_(144dpi|192dpi|200dpi|players_rounding|x11|without_font_aliases|\d+x\d+_\d+dpi)$")

TEST_TIMEOUT_S = 180

COMPARISONS = {" < ": " <= ", " <= ": " < ", " > ": " >= ", " >= ": " > ", " == ": " != ", " != ": " == "}
ARITHMETIC = {" + ": " - ", " - ": " + ", " += ": " -= ", " -= ": " += "}
NUMBER = re.compile(r"(?<![\w.])(\d+)(?![\w.'])")
CALL_STATEMENT = re.compile(r"^(\s*)((?:[\w:]+(?:\.|->))*[\w:]+\(.*\);)\s*$")
NOT_CALLS = re.compile(r"^\s*(return|if|for|while|switch|case|else|delete|throw|using|typedef|Q_\w+)\b")


def code_mask(text):
    """True for each character outside comments, string and character literals."""
    mask = [True] * len(text)
    i = 0
    n = len(text)
    while i < n:
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
        elif text[i] in "\"'":
            quote = text[i]
            end = i + 1
            while end < n and text[end] != quote and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            end = min(n, end + 1)
        else:
            i += 1
            continue
        for k in range(i, end):
            mask[k] = False
        i = end
    return mask


def mutants_of(path):
    """Every change the script makes in one file: (line number, column, operator, old, new)."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as source:
        lines = source.read().split("\n")
    found = []
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if stripped.startswith("#") or "Q_ASSERT" in line or "static_assert" in line or "assert(" in line:
            continue
        mask = code_mask(line)
        # Inside a block comment that began on an earlier line: skipped too.
        if stripped.startswith("*") or stripped.startswith("/*"):
            continue
        for table, kind in ((COMPARISONS, "comparison"), (ARITHMETIC, "arithmetic")):
            for old, new in table.items():
                for match in re.finditer(re.escape(old), line):
                    if all(mask[match.start():match.end()]):
                        found.append((number, match.start(), kind, old, new))
        for match in NUMBER.finditer(line):
            if not all(mask[match.start():match.end()]):
                continue
            value = int(match.group(1))
            for new in {value + 1, max(0, value - 1)} - {value}:
                found.append((number, match.start(), "constant", match.group(1), str(new)))
        call = CALL_STATEMENT.match(line)
        if call and not NOT_CALLS.match(line) and all(mask[len(call.group(1)):]) and "=" not in call.group(2).split("(")[0]:
            # A declaration with arguments (Type name(args);) looks alike; it
            # then fails to compile and is not counted.
            found.append((number, len(call.group(1)), "call", call.group(2), ";"))
    return found


def source_files(folder, headers):
    """The folder's sources; headers only when asked, as a change to one
    rebuilds much of the game and its tests (minutes a change)."""
    suffixes = (".cpp", ".h") if headers else (".cpp",)
    names = sorted(os.listdir(os.path.join(ROOT, folder)))
    return [f"{folder}/{name}" for name in names
            if name.endswith(suffixes) and f"{folder}/{name}" not in SKIPPED_FILES]


def apply(text_lines, mutant):
    number, column, _, old, new = mutant
    line = text_lines[number - 1]
    if line[column:column + len(old)] != old:
        raise ValueError("the line has changed")
    changed = list(text_lines)
    changed[number - 1] = line[:column] + new + line[column + len(old):]
    return changed


class Restorer:
    """Puts a file's original bytes back whatever ends the run."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as source:
            self.original = source.read()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        with open(self.path, "wb") as target:
            target.write(self.original)
        return False


def run(command, timeout):
    try:
        return subprocess.run(command, cwd=ROOT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        return "timeout"


def try_mutant(build, folder, path, mutant, jobs):
    """'killed', 'survived' or 'no-build'."""
    tests, programs = COVERING[folder]
    targets = sorted({SUFFIX.sub("", name) for name in tests} | {os.path.basename(p) for p, _ in programs})
    full = os.path.join(ROOT, path)
    with Restorer(full) as kept:
        lines = kept.original.decode("utf-8").split("\n")
        with open(full, "w", encoding="utf-8") as target:
            target.write("\n".join(apply(lines, mutant)))
        if run(["ninja", "-C", build, "-j", str(jobs)] + targets, 1800) != 0:
            return "no-build"
        pattern = "^(" + "|".join(tests) + ")$"
        status = run(["ctest", "--test-dir", build, "-R", pattern, "--stop-on-failure", "--parallel", str(jobs),
                      "--timeout", str(TEST_TIMEOUT_S)], TEST_TIMEOUT_S * len(tests))
        if status != 0:
            return "killed"
        for program, functions in programs:
            environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            try:
                result = subprocess.run([os.path.join(build, program)] + functions, cwd=ROOT,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        env=environment, timeout=TEST_TIMEOUT_S).returncode
            except subprocess.TimeoutExpired:
                result = "timeout"
            if result != 0:
                return "killed"
        return "survived"


def stop(*_):
    raise KeyboardInterrupt


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="a configured Ninja build folder")
    parser.add_argument("--folders", nargs="*", default=list(FOLDERS), choices=FOLDERS)
    parser.add_argument("--files", nargs="*", help="change only these files (paths from the top, such as "
                        "model/CityFile.cpp); their folders' tests still run")
    parser.add_argument("--per-folder", type=int, default=30, help="changes tried in each folder")
    parser.add_argument("--jobs", type=int, default=8, help="ninja's and ctest's parallel jobs")
    parser.add_argument("--seed", type=int, default=23)
    parser.add_argument("--rerun", help="a results file whose survivors are tried again")
    parser.add_argument("--out", default="mutants.tsv")
    parser.add_argument("--headers", action="store_true", help="change headers too (slow)")
    parser.add_argument("--list", action="store_true", help="only count the possible changes")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)

    # Ctrl-C and a plain kill both end the run through the restoring path.
    signal.signal(signal.SIGTERM, stop)
    if subprocess.run(["git", "diff", "--quiet", "--"] + list(FOLDERS), cwd=ROOT).returncode != 0:
        sys.exit("model/, view/ or windows/ has uncommitted changes; commit or stash them first")

    chosen = []
    if arguments.rerun:
        with open(arguments.rerun, newline="") as previous:
            for row in csv.DictReader(previous, delimiter="\t"):
                if row["result"] == "survived":
                    chosen.append((row["folder"], row["file"], (int(row["line"]), int(row["column"]),
                                                                 row["kind"], row["old"], row["new"])))
    else:
        generator = random.Random(arguments.seed)
        folders = arguments.folders
        if arguments.files:
            folders = [folder for folder in FOLDERS if any(f.startswith(folder + "/") for f in arguments.files)]
        for folder in folders:
            paths = source_files(folder, arguments.headers)
            if arguments.files:
                paths = [path for path in paths if path in arguments.files]
            every = [(folder, path, mutant) for path in paths for mutant in mutants_of(path)]
            print(f"{folder}: {len(every)} possible changes", flush=True)
            chosen += generator.sample(every, min(arguments.per_folder, len(every)))
        # Interleaved, so that a run stopped early still covers every folder.
        generator.shuffle(chosen)
    if arguments.list:
        return

    results = []
    started = time.monotonic()
    try:
        for index, (folder, path, mutant) in enumerate(chosen, 1):
            try:
                result = try_mutant(build, folder, path, mutant, arguments.jobs)
            except ValueError:
                result = "moved"
            number, column, kind, old, new = mutant
            results.append((folder, path, number, column, kind, old, new, result))
            print(f"[{index}/{len(chosen)} {time.monotonic() - started:.0f} s] {path}:{number} {kind} "
                  f"{old.strip()!r} -> {new.strip()!r}: {result}", flush=True)
    except KeyboardInterrupt:
        print("stopped; the file being changed was put back", file=sys.stderr)
    finally:
        with open(arguments.out, "w", newline="") as out:
            writer = csv.writer(out, delimiter="\t", lineterminator="\n")
            writer.writerow(["folder", "file", "line", "column", "kind", "old", "new", "result"])
            writer.writerows(results)
        clean = subprocess.run(["git", "diff", "--quiet", "--"] + list(FOLDERS), cwd=ROOT).returncode == 0
        print("tree clean" if clean else "WARNING: the tree differs from git after the run", file=sys.stderr)

    for folder in FOLDERS:
        counted = [r for r in results if r[0] == folder and r[7] in ("killed", "survived")]
        killed = sum(1 for r in counted if r[7] == "killed")
        if counted:
            print(f"{folder}: {killed} of {len(counted)} killed ({100 * killed / len(counted):.0f} %)")


if __name__ == "__main__":
    main()
