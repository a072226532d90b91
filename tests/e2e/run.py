"""Runs every end-to-end test (tests/e2e/test_*.py).

    python3 tests/e2e/run.py [-k TEXT] [--program EXE] [--warmup EXE] [--jobs N]

The program under test is the x86_64 build by default; --program names
another, such as the i686 release, and its PE header decides the kind of Wine
prefix (64-bit, or 32-bit with Debian's 32-bit loader) and which build's helper
programs run in it. A test class that names `arches` runs only for a program
of one of those kinds, and is left out of other runs (and of their count).
Boots one template Wine prefix for the run; each test copies it. With --jobs N
(default 1) up to N tests run at once, each in a process of its own with its own
X server and prefix; the tests that took longest in the last run of the same
kind of program start first. Prints one line per test as it ends (with the
failure's traceback under it) and ends with the line "N passed, M failed"; the
exit status is 1 when any test failed.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import harness  # noqa: E402


class LineResult(unittest.TestResult):
    """Prints one line per test as it ends."""

    def __init__(self):
        super().__init__()
        self.passed = 0
        self.failed = 0
        self.started = 0.0
        self.last_time = 0.0

    def startTest(self, test):
        super().startTest(test)
        self.started = time.monotonic()

    def _line(self, word, test, detail=None):
        self.last_time = time.monotonic() - self.started
        print("%-4s %s (%.1f s)" % (word, test.id(), self.last_time), flush=True)
        if detail:
            for line in detail.rstrip().splitlines():
                print("     " + line)
            sys.stdout.flush()

    def addSuccess(self, test):
        super().addSuccess(test)
        self.passed += 1
        self._line("PASS", test)

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self.failed += 1
        self._line("FAIL", test, "".join(traceback.format_exception(*err)))

    def addError(self, test, err):
        super().addError(test, err)
        self.failed += 1
        self._line("FAIL", test, "".join(traceback.format_exception(*err)))

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        self._line("SKIP", test, reason)


def selected_tests(suite, pattern):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from selected_tests(item, pattern)
        elif pattern is None or pattern in item.id():
            yield item


def for_this_program(test):
    return harness.Config.arch in getattr(test, "arches", ("win32", "win64"))


def interrupt(signum, frame):
    raise KeyboardInterrupt()


def durations_file():
    return harness.FAILURES.parent / ("durations-%s.json" % harness.Config.arch)


def longest_first(tests):
    """The tests in the order to start them: those the last run of this kind of program timed,
    longest first, after any it did not time (new ones, of unknown length), so that no long
    test is left to run alone at the end."""
    try:
        known = json.loads(durations_file().read_text())
    except (OSError, ValueError):
        known = {}
    return sorted(tests, key=lambda t: -known.get(t.id(), float("inf")))


def run_one(test_id, template):
    """The child's side of --jobs: one test, against the parent's template prefix."""
    harness.Config.template_prefix = Path(template)
    signal.signal(signal.SIGTERM, interrupt)
    result = LineResult()
    test = unittest.TestLoader().loadTestsFromName(test_id)
    try:
        test.run(result)
    except KeyboardInterrupt:
        print("FAIL %s (interrupted)" % test_id, flush=True)
        return 1
    return 0 if result.failed == 0 and result.passed > 0 else 1


class Pool:
    """Runs each test in a process of its own, at most `jobs` at once, and prints each one's
    output whole when it ends, so that the lines of tests running side by side never mix."""

    def __init__(self, jobs, template, program, warmup, work):
        self.jobs = jobs
        self.base = [sys.executable, str(Path(__file__).resolve()), "--program", str(program),
                     "--warmup", str(warmup), "--template", str(template)]
        self.work = work
        self.running = []  # (process, test id, output file, started)
        self.times = {}

    def run(self, tests, result):
        waiting = list(tests)
        while waiting or self.running:
            while waiting and len(self.running) < self.jobs:
                self._start(waiting.pop(0).id())
            self._reap(result)

    def _start(self, test_id):
        out = open(self.work / ("%d.out" % len(self.times)), "w+b")
        self.times[test_id] = None
        proc = subprocess.Popen(self.base + ["--one", test_id], stdin=subprocess.DEVNULL,
                                stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        self.running.append((proc, test_id, out, time.monotonic()))

    def _reap(self, result):
        # Output goes to files, never to pipes: Wine's services outlive a test's processes.
        while True:
            for entry in self.running:
                proc, test_id, out, started = entry
                if proc.poll() is None:
                    continue
                self.running.remove(entry)
                self.times[test_id] = time.monotonic() - started
                out.seek(0)
                text = out.read().decode(errors="replace")
                out.close()
                sys.stdout.write(text if text.endswith("\n") or not text else text + "\n")
                sys.stdout.flush()
                if proc.returncode == 0:
                    result.passed += 1
                else:
                    result.failed += 1
                    if not any(line.startswith("FAIL") for line in text.splitlines()):
                        print("FAIL %s (its process ended with status %d)" % (test_id, proc.returncode),
                              flush=True)
                return
            time.sleep(0.1)

    def stop(self):
        """Ends the tests still running, each closing its own X server and Wine processes."""
        for proc, _, _, _ in self.running:
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
        for proc, _, out, _ in self.running:
            try:
                proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
            out.close()
        self.running = []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-k", dest="pattern", help="run only tests whose id contains TEXT")
    parser.add_argument("--program", default=str(harness.Config.program), help="Tintmesh.exe to test")
    parser.add_argument("--warmup", default=None,
                        help="the warm-up program (default: the one built for the program's kind)")
    parser.add_argument("--jobs", type=int, default=1, help="how many tests run at once (default 1)")
    parser.add_argument("--one", help=argparse.SUPPRESS)       # a child of --jobs: this test only
    parser.add_argument("--template", help=argparse.SUPPRESS)  # ... in a copy of this prefix
    args = parser.parse_args()
    try:
        harness.Config.use_program(args.program, args.warmup)
    except (harness.HarnessError, OSError) as err:
        print("e2e: %s" % err)
        print("0 passed, 1 failed")
        return 1
    if args.one:
        return run_one(args.one, args.template)

    # A TERM (a CI time-out, say) unwinds like Ctrl-C, so every session ends
    # its X server and Wine processes.
    signal.signal(signal.SIGTERM, interrupt)

    began = time.monotonic()
    loader = unittest.TestLoader()
    discovered = loader.discover(str(HERE), pattern="test_*.py", top_level_dir=str(HERE))
    matching = list(selected_tests(discovered, args.pattern))
    tests = [t for t in matching if for_this_program(t)]
    left_out = len(matching) - len(tests)
    print("e2e: %s, in a %s prefix%s" % (harness.Config.program, harness.Config.arch,
                                          " (%d tests are for other kinds of program)" % left_out
                                          if left_out else ""), flush=True)
    if not tests:
        print("e2e: no test matches %r" % args.pattern)
        print("0 passed, 0 failed")
        return 1
    result = LineResult()

    missing = [tool for tool in (harness.Config.wine(), harness.WINESERVER) if not os.access(tool, os.X_OK)]
    missing += [tool for tool in ("Xvfb", "xdotool", "import") if shutil.which(tool) is None]
    missing += [str(path) for path in (harness.Config.warmup,) if not Path(path).exists()]
    if missing:
        print("e2e: missing: %s" % ", ".join(missing), flush=True)
        print("0 passed, %d failed" % max(len(tests), 1))
        return 1

    if not harness.Config.program.exists():
        print("e2e: %s does not exist; the tests that start it will fail" % args.program, flush=True)

    # The screenshots and logs of this run's failures only.
    shutil.rmtree(harness.Config.failure_dir, ignore_errors=True)

    work = Path(tempfile.mkdtemp(prefix="tintmesh-e2e-run-"))
    template = work / "prefix"
    tag_dir = None
    pool = None
    try:
        print("e2e: booting the template Wine prefix ...", flush=True)
        boot_began = time.monotonic()
        try:
            harness.make_template_prefix(template, work / "boot.log")
        except (harness.HarnessError, OSError) as err:
            print("e2e: %s" % err, flush=True)
            print("0 passed, %d failed" % max(len(tests), 1))
            return 1
        print("e2e: template ready in %.1f s" % (time.monotonic() - boot_began), flush=True)
        harness.Config.template_prefix = template
        tag_dir = harness.server_dir_of(template)
        tag_dir = tag_dir.parent if tag_dir is not None else None

        tests = longest_first(tests)
        if args.jobs > 1:
            pool = Pool(args.jobs, template, harness.Config.program, harness.Config.warmup, work)
            pool.run(tests, result)
            times = pool.times
        else:
            times = {}
            for test in tests:
                test.run(result)
                times[test.id()] = result.last_time
        if args.pattern is None:
            durations_file().parent.mkdir(parents=True, exist_ok=True)
            durations_file().write_text(json.dumps({k: round(v, 1) for k, v in times.items() if v}, indent=0))
    except KeyboardInterrupt:
        print("e2e: interrupted", flush=True)
        result.failed += 1
    finally:
        try:
            if pool is not None:
                pool.stop()
            if template.exists():
                harness.end_prefix_servers(template)
        finally:
            shutil.rmtree(work, ignore_errors=True)
            try:
                if tag_dir is not None and tag_dir.name.startswith("wine-"):
                    tag_dir.rmdir()  # only when no other prefix still uses it
            except OSError:
                pass

    print("e2e: %d tests in %.1f s" % (len(tests), time.monotonic() - began))
    print("%d passed, %d failed" % (result.passed, result.failed))
    return 0 if result.failed == 0 and result.passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
