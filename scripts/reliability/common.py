"""What the soak, crash and fault runs share: running the game, reading what it wrote, checking the store.

Every run uses a data folder of its own under a work folder, so runs can go side by side and a failed one
leaves everything it wrote there for a person to read.
"""

import json
import os
import re
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DEFAULT_TIDEPOOL = ROOT / "build" / "asan" / "app" / "tidepool" / "tidepool"
ALL_BUILT_MINIGAMES = ROOT / "tests" / "app" / "data" / "all_built_minigames.json"
LEVEL_TABLE = ROOT / "assets" / "levels" / "levels.json"

# What the sanitizers print when they find something; halt_on_error makes UBSan stop the game as well.
SANITIZER_REPORT = re.compile(
    r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer")


def sanitizer_environment(leaks=True, asan_extra=""):
    """The environment of scripts/test.sh, with the leak check off where the game is killed anyway."""
    environment = dict(os.environ)
    environment["ASAN_OPTIONS"] = f"detect_leaks={1 if leaks else 0}:abort_on_error=1" + asan_extra
    environment["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
    for name in [n for n in environment if n.startswith("TIDEPOOL_REMOTE_CONFIG")]:
        del environment[name]
    return environment


def sanitizer_report(text):
    """The first lines of a sanitizer report in text, or None."""
    match = SANITIZER_REPORT.search(text)
    if not match:
        return None
    start = text.rfind("\n", 0, match.start()) + 1
    return "\n".join(text[start:].splitlines()[:12])


def expected_minigames(remote_answer=ALL_BUILT_MINIGAMES):
    """The mini-game types of the levels a remote answer orders, by the level table."""
    order = json.loads(Path(remote_answer).read_text())["settings"]["LevelOrder"]
    names = [name.strip('"') for name in order.split('","')]
    table = {level["levelId"]: level["miniGameType"] for level in json.loads(LEVEL_TABLE.read_text())["levels"]}
    return {table[name] for name in names}


def read_transcript(path):
    """The transcript's lines as objects. A killed game may leave its last line half written; it is dropped."""
    lines = []
    try:
        text = Path(path).read_text()
    except FileNotFoundError:
        return lines
    for line in text.splitlines():
        try:
            lines.append(json.loads(line))
        except json.JSONDecodeError:
            break
    return lines


class Banked:
    """The progress a transcript says is stored: the level index to load next, the money and the keys."""

    def __init__(self, level_index=0, money=0, keys=0):
        self.level_index, self.money, self.keys = level_index, money, keys

    def after(self, lines):
        """The state after these transcript lines, starting from this one."""
        state = Banked(self.level_index, self.money, self.keys)
        for line in lines:
            # A completion stores the next index; any other event happens at the stored index.
            index = line["level"] if line["event"] == "completed" else line["level"] - 1
            state.level_index = max(state.level_index, index)
            state.money, state.keys = line["money"], line["keys"]
        return state

    def as_dict(self):
        return {"level_index": self.level_index, "money": self.money, "keys": self.keys}

    def __eq__(self, other):
        return self.as_dict() == other.as_dict()

    def __repr__(self):
        return json.dumps(self.as_dict())


def show_progress(tidepool, data_dir, environment):
    """(Banked, store state, problem): what `tidepool --show-progress` reads; problem is None when it opened."""
    result = subprocess.run([str(tidepool), "--show-progress", "--data-dir", str(data_dir)],
                            capture_output=True, text=True, env=environment, timeout=120)
    if result.returncode != 0:
        return None, None, f"exit {result.returncode}: {result.stderr.strip()}"
    report = json.loads(result.stdout.strip().splitlines()[-1])
    return Banked(report["level_index"], report["money"], report["keys"]), report["store"], None


class RssSampler:
    """Samples a process's resident memory (VmRSS) every interval seconds while it lives."""

    def __init__(self, pid, interval, transcript=None):
        self.samples = []  # (seconds since start, resident KiB, levels completed by then)
        self._pid, self._interval, self._transcript = pid, interval, transcript
        self._stop = threading.Event()
        self._start = time.monotonic()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _completed(self):
        if not self._transcript:
            return None
        try:
            with open(self._transcript, "rb") as f:
                return f.read().count(b'"event":"completed"')
        except FileNotFoundError:
            return 0

    def _run(self):
        status = Path(f"/proc/{self._pid}/status")
        while not self._stop.wait(self._interval):
            try:
                rss = next(int(line.split()[1]) for line in status.read_text().splitlines()
                           if line.startswith("VmRSS:"))
            except (FileNotFoundError, ProcessLookupError, StopIteration):
                return
            self.samples.append((time.monotonic() - self._start, rss, self._completed()))

    def stop(self):
        self._stop.set()
        self._thread.join()


class Checks:
    """Counts checks, prints each failure as it happens and a closing 'N passed, N failed' line."""

    def __init__(self, name):
        self.name, self.passed, self.failed = name, 0, 0

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print(f"{self.name}: FAILED: {what}" + (f"\n{detail}" if detail else ""), flush=True)
        return ok

    def finish(self):
        print(f"{self.name}: {self.passed} passed, {self.failed} failed", flush=True)
        return 0 if self.failed == 0 else 1


def require_tidepool(path):
    path = Path(path)
    if not os.access(path, os.X_OK):
        sys.exit(f"no game executable at {path}: build it first (scripts/test.sh asan builds build/asan)")
    return path
