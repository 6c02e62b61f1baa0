#!/usr/bin/env python3
"""Crash run: the headless game is killed with SIGKILL at random moments, over and over, and restarted on
the same data folder each time.

After every kill `tidepool --show-progress` must open the store cleanly, and the stored level index, money
and keys must be what the killed run's transcript says was banked. The one allowed difference is the frame
the kill landed in: the store is written during a frame and the transcript at its end, so a kill between
the two leaves the store one event ahead (one more level completed with its money, or one more bank) with
no line for it. Anything else fails: a store behind the transcript lost banked progress, one further ahead
made progress up. Every restarted run must also start from what the store held (its first transcript line).
Money a level earned before it completed is not banked, so losing it is the only loss allowed.

Several chains (each a data folder of its own, killed and restarted in turn) run side by side.

  scripts/reliability/crash.py                              # the long run: 5 chains x 100 kills
  scripts/reliability/crash.py --chains 4 --kills 10        # the CI run
"""

import argparse
import random
import shutil
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

import common


def classify(stored, banked):
    """'exact', 'kill frame' (the store one event ahead of the transcript), or None when it is wrong."""
    if stored == banked:
        return "exact"
    keys_ok = 0 <= stored.keys <= 3
    completed_one_more = stored.level_index == banked.level_index + 1 and stored.money >= banked.money
    banked_one_more = stored.level_index == banked.level_index and (
        stored.money > banked.money or (stored.money == banked.money and stored.keys != banked.keys))
    return "kill frame" if keys_ok and (completed_one_more or banked_one_more) else None


class Chain:
    def __init__(self, index, args, tidepool, work, checks, lock):
        self.index, self.args, self.tidepool, self.checks, self.lock = index, args, tidepool, checks, lock
        self.folder = work / f"chain{index}"
        self.random = random.Random(args.seed * 1000 + index)
        self.outcomes = {"exact": 0, "kill frame": 0, "wrong": 0}
        self.before_first_line = 0
        self.ahead = []  # the kills that left the store one event ahead of the transcript
        self.levels = 0

    def check(self, ok, what, detail=""):
        with self.lock:
            return self.checks.check(ok, f"chain{self.index}: {what}", detail)

    def command(self, run, transcript, levels=None):
        command = [str(self.tidepool), "--headless", "--bot", self.args.bot, "--seed", str(self.index * 100000 + run),
                   "--remote-config", str(common.ALL_BUILT_MINIGAMES), "--data-dir", str(self.folder / "data"),
                   "--transcript", str(transcript)]
        return command + (["--levels", str(levels)] if levels else [])

    def delay(self):
        # A share of the kills lands in the start-up (store open, remote settings, first load).
        if self.random.random() < 0.25:
            return self.random.uniform(0.0, 1.0)
        return self.random.uniform(0.0, self.args.max_delay)

    def run(self):
        self.folder.mkdir(parents=True)
        environment = common.sanitizer_environment(leaks=False)
        floor = common.Banked()
        for run in range(self.args.kills):
            transcript = self.folder / f"run{run:04}.jsonl"
            stderr_path = self.folder / f"run{run:04}.stderr"
            with open(stderr_path, "w") as stderr:
                process = subprocess.Popen(self.command(run, transcript), stdout=subprocess.DEVNULL, stderr=stderr,
                                           env=environment)
                try:
                    status = process.wait(timeout=self.delay())
                    self.check(False, f"run {run} ended by itself with status {status} before the kill",
                               stderr_path.read_text()[-3000:])
                    return
                except subprocess.TimeoutExpired:
                    process.send_signal(signal.SIGKILL)
                    process.wait()
            report = common.sanitizer_report(stderr_path.read_text())
            self.check(report is None, f"run {run}: sanitizer report", report or "")
            lines = common.read_transcript(transcript)
            if lines:
                first = common.Banked().after(lines[:1])
                self.check(lines[0]["event"] == "loaded" and first == floor,
                           f"run {run} started from {first} ({lines[0]['event']}), the store held {floor}")
            else:
                self.before_first_line += 1
            self.levels += sum(1 for line in lines if line["event"] == "completed")
            banked = floor.after(lines)
            stored, store, problem = common.show_progress(self.tidepool, self.folder / "data", environment)
            if not self.check(problem is None, f"after run {run} the store did not open cleanly", problem or ""):
                return
            outcome = classify(stored, banked)
            self.outcomes[outcome or "wrong"] += 1
            if outcome == "kill frame":
                self.ahead.append(f"run {run}: stored {stored}, transcript {banked}, last line "
                                  f"{lines[-1]['event'] if lines else None}")
            self.check(outcome is not None and (store == "ok" or stored == common.Banked()),
                       f"after run {run} the store holds {stored} ({store}); the transcript banked {banked}")
            floor = stored

        # Last, a run that is left to finish: it must pick up where the store is and end normally.
        transcript = self.folder / "final.jsonl"
        result = subprocess.run(self.command(self.args.kills, transcript, levels=3), capture_output=True,
                                text=True, env=common.sanitizer_environment(leaks=True), timeout=600)
        lines = common.read_transcript(transcript)
        self.check(result.returncode == 0, f"the final run exited {result.returncode}", result.stderr[-3000:])
        self.check(bool(lines) and common.Banked().after(lines[:1]) == floor,
                   f"the final run did not start from the stored {floor}")
        stored, _, problem = common.show_progress(self.tidepool, self.folder / "data", environment)
        self.check(problem is None and stored == floor.after(lines),
                   f"after the final run the store holds {stored}, the transcript banked {floor.after(lines)}")
        self.final = stored


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tidepool", default=common.DEFAULT_TIDEPOOL)
    parser.add_argument("--work", default="/tmp/tidepool-crash")
    parser.add_argument("--chains", type=int, default=5, help="data folders killed side by side")
    parser.add_argument("--kills", type=int, default=100, help="kills per chain")
    parser.add_argument("--max-delay", type=float, default=8.0, help="latest kill, seconds after the start")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--bot", default="random", choices=["random", "win"])
    args = parser.parse_args()
    tidepool = common.require_tidepool(args.tidepool)
    work = Path(args.work)
    shutil.rmtree(work, ignore_errors=True)
    checks, lock = common.Checks("crash"), threading.Lock()
    chains = [Chain(i, args, tidepool, work, checks, lock) for i in range(args.chains)]
    started = time.monotonic()
    threads = [threading.Thread(target=chain.run) for chain in chains]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    total = {key: sum(chain.outcomes[key] for chain in chains) for key in chains[0].outcomes}
    print(f"crash: {args.chains} chains x {args.kills} kills (0-{args.max_delay} s after each start), bot "
          f"{args.bot}, {time.monotonic() - started:.0f} s wall")
    for chain in chains:
        print(f"  chain{chain.index}: {chain.levels} levels completed between kills, "
              f"{chain.before_first_line} kills before the first transcript line, outcomes {chain.outcomes}, "
              f"final store {getattr(chain, 'final', None)}")
        for case in chain.ahead:
            print(f"    one event ahead after {case}")
    print(f"  after {sum(total.values())} kills: store equal to the transcript {total['exact']}, one event ahead "
          f"(kill inside the banking frame) {total['kill frame']}, wrong {total['wrong']}")
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
