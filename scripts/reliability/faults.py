#!/usr/bin/env python3
"""Fault runs: the headless game with the winning bots, one level of every built mini-game, while one thing
around it goes wrong: the ad network fails, never fills or never answers; the remote settings come late,
never, as garbage or from an HTTP endpoint that misbehaves; the data folder is read-only from the start or
turns read-only in the middle of the run; the saved files are damaged.

Each fault passes when the game ends normally after its levels, with no sanitizer report, the line that
says what went wrong is in its log (for the ad network also what the SDK journals and analytics recorded),
and the store holds exactly what the transcript banked.

Pointer storms are a GoogleTest (tests/app/PointerStormTest.cpp): they need the game's event system.

  scripts/reliability/faults.py                 # every fault
  scripts/reliability/faults.py --only ads      # the faults whose name starts so
"""

import argparse
import http.server
import json
import os
import re
import shutil
import socketserver
import subprocess
import sys
import threading
import time
from pathlib import Path

import common

GARBAGE = b"\x00\xffnot json {{{ \xe2\x28\xa1"


class Endpoint:
    """A remote-settings endpoint on 127.0.0.1 that misbehaves in one way; it serves until closed."""

    def __init__(self, mode):
        self.mode, self.requests = mode, 0
        endpoint = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_POST(self):
                endpoint.requests += 1
                self.rfile.read(int(self.headers.get("Content-Length", 0)))
                if endpoint.mode == "garbage":
                    self.send_response(200)
                    self.send_header("Content-Length", str(len(GARBAGE)))
                    self.end_headers()
                    self.wfile.write(GARBAGE)
                elif endpoint.mode == "error":
                    self.send_response(500)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                elif endpoint.mode == "hangs":
                    # Never answers; the game's timeout must give up on its own. Bounded, so the server ends.
                    time.sleep(5)
                elif endpoint.mode == "truncated":
                    self.send_response(200)
                    self.send_header("Content-Length", "5000")
                    self.end_headers()
                    self.wfile.write(b'{"assignmentId": "cut", "settings": {"LevelOrder"')

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True

        self.server = Server(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/remote-config"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def can_mount():
    """Whether read-only bind mounts in a private mount namespace work here (root with the capability)."""
    probe = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c",
                            "d=$(mktemp -d) && mount --bind -o ro \"$d\" \"$d\" && ! touch \"$d/x\" 2>/dev/null; "
                            "r=$?; umount \"$d\"; rmdir \"$d\"; exit $r"], capture_output=True)
    return probe.returncode == 0


class Faults:
    def __init__(self, args):
        self.args = args
        self.tidepool = common.require_tidepool(args.tidepool)
        self.work = Path(args.work)
        self.checks = common.Checks("faults")
        self.environment = common.sanitizer_environment(leaks=True)

    def command(self, folder, remote=str(common.ALL_BUILT_MINIGAMES), verbose=False):
        command = [str(self.tidepool), "--headless", "--bot", "win", "--levels", str(self.args.levels),
                   "--data-dir", str(folder / "data"), "--transcript", str(folder / "transcript.jsonl")]
        if remote:
            command += ["--remote-config", remote]
        return command + (["--verbose"] if verbose else [])

    def folder(self, name, sdk_settings=None):
        folder = self.work / name
        (folder / "data" / "sdk").mkdir(parents=True)
        if sdk_settings:
            (folder / "data" / "sdk" / "settings.json").write_text(sdk_settings)
        return folder

    def run(self, name, folder, command, environment=None, wrap=None, during=None):
        """Runs the game to its end; checks exit, levels and sanitizers; returns (stderr, transcript lines)."""
        full = (wrap or []) + command
        with open(folder / "stderr.txt", "w") as err, open(folder / "stdout.txt", "w") as out:
            process = subprocess.Popen(full, stdout=out, stderr=err, env=environment or self.environment)
            if during:
                during(process)
            try:
                status = process.wait(timeout=self.args.timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                status = process.wait()
        stderr = (folder / "stderr.txt").read_text()
        lines = common.read_transcript(folder / "transcript.jsonl")
        completed = sum(1 for line in lines if line["event"] == "completed")
        self.checks.check(status == 0, f"{name}: exit {status}", stderr[-3000:])
        report = common.sanitizer_report(stderr)
        self.checks.check(report is None, f"{name}: sanitizer report", report or "")
        self.checks.check(completed == self.args.levels, f"{name}: {completed} of {self.args.levels} levels")
        return stderr, lines

    def expect_line(self, name, text, pattern):
        found = re.search(pattern, text)
        self.checks.check(found is not None, f"{name}: no line matching '{pattern}'")
        return found.group(0) if found else None

    def expect_banked(self, name, folder, lines, start=common.Banked()):
        banked = start.after(lines)
        stored, store, problem = common.show_progress(self.tidepool, folder / "data", self.environment)
        self.checks.check(problem is None and stored == banked,
                          f"{name}: store {stored} ({store}, {problem}), transcript banked {banked}")

    def journal(self, folder, name):
        path = folder / "data" / "sdk" / f"{name}.jsonl"
        return path.read_text() if path.exists() else ""

    # --- the faults ------------------------------------------------------------------------------------

    def ads(self, name, settings, recorded, logged):
        """`recorded` is looked for in the SDK journals and analytics, `logged` in the game's stderr."""
        folder = self.folder(name, settings)
        stderr, lines = self.run(name, folder, self.command(folder))
        self.expect_banked(name, folder, lines)
        # The bots wait for a full-screen ad to go, as a player does: none of their taps may click one.
        clicks = self.journal(folder, "ads").count('"event":"InterstitialClicked"')
        self.checks.check(clicks == 0, f"{name}: the bots clicked {clicks} ads")
        self.expect_line(name, self.journal(folder, "ads") + self.journal(folder, "gameanalytics"), recorded)
        return self.expect_line(name, stderr, logged)

    def ads_failing(self):
        return self.ads("ads-failing", '{"ads": {"fillRate": 0, "errorRate": 1}}',
                        r'"event":"LoadFailed".*"error":"Network adapter error[^"]*"',
                        r"MopubAdManager - interstitial load for ad unit '[^']*' failed: \"Network adapter error"
                        r"[^\n]*; the next request (in \d+ s|goes at once)")

    def ads_never_filling(self):
        return self.ads("ads-never-filling", '{"ads": {"fillRate": 0, "errorRate": 0}}', r"AD_INT_REQ_NO_FILL_Mopub",
                        r"MopubAdManager - interstitial load for ad unit '[^']*' found no ad to show[^\n]*")

    def ads_never_answering(self):
        name = "ads-never-answering"
        line = self.ads(name, '{"ads": {"neverAnswers": true}}', r'"call":"RequestInterstitialAd"',
                        r"MopubAdManager - interstitial load for ad unit '[^']*' has had no answer for \d+ s; "
                        r"still waiting for it")
        answers = re.findall(r'"event":"(Loaded|LoadFailed)"', self.journal(self.work / name, "ads"))
        self.checks.check(not answers, f"{name}: the network answered {len(answers)} loads")
        return line

    def ads_failing_to_play(self):
        # Rewarded videos that load but never play to the reward: the second chance must not be given.
        return self.ads("ads-failing-to-play", '{"ads": {"rewardProbability": 0, "closeProbability": 0}}',
                        r'"event":"RewardedVideoFailedToPlay"[^}]*',
                        r"MopubAdManager - rewarded video show for ad unit '[^']*' failed: \"The video could not be "
                        r"played\.\"")

    def remote(self, name, pattern, remote=str(common.ALL_BUILT_MINIGAMES), variables=None, verbose=False):
        folder = self.folder(name)
        environment = dict(self.environment, **(variables or {}))
        stderr, lines = self.run(name, folder, self.command(folder, remote, verbose), environment)
        self.expect_banked(name, folder, lines)
        return self.expect_line(name, stderr, pattern)

    def remote_slow(self):
        return self.remote("remote-slow", r"RCManager - no configuration within [0-9.]+ s; the game starts with what it has",
                           variables={"TIDEPOOL_REMOTE_CONFIG_DELAY": "5"}, verbose=True)

    def remote_failing(self):
        return self.remote("remote-failing", r"RemoteConfig - fetch from file .* failed: simulated network failure",
                           variables={"TIDEPOOL_REMOTE_CONFIG_FAILURES": "all"})

    def remote_garbage(self):
        answers = {
            "not-json": (GARBAGE, r"failed: the answer is not valid JSON"),
            "wrong-types": (b'{"assignmentId": "typo", "settings": {"LevelOrder": 12, "WheelTurnCount": "many",'
                            b' "AdShowDelay": "soon", "GameDescriptions": 5}}',
                            r'setting "LevelOrder" is an integer, not a string; the default is used'),
            "unknown-level": (b'{"assignmentId": "typo", "settings": {"LevelOrder": "\\"Aa\\",\\"Zz\\""}}',
                              r"Remote LevelIDs are mismatched"),
            "oversized": (b'{"a": "' + b"x" * (2 << 20) + b'"}', r"is larger than the [0-9]+ bytes accepted"),
        }
        lines = []
        for kind, (content, pattern) in answers.items():
            path = self.work / f"remote-{kind}.json"
            path.write_bytes(content)
            lines.append(self.remote(f"remote-garbage-{kind}", pattern, remote=str(path)))
        return " | ".join(str(line) for line in lines)

    def remote_http(self):
        failed = r"RemoteConfig - fetch from http http://\S+ failed: "
        # An endpoint that hangs may outlast a short run: then the start-up's own give-up is the line.
        patterns = {"garbage": failed + r"the answer is not valid JSON",
                    "error": failed + r"the server answered with HTTP status 500",
                    "hangs": failed + r"timed out[^\n]*|RCManager - no configuration within [0-9.]+ s[^\n]*",
                    "truncated": failed + r"bad HTTP response[^\n]*"}
        lines = []
        for mode, pattern in patterns.items():
            endpoint = Endpoint(mode)
            try:
                lines.append(self.remote(f"remote-http-{mode}", pattern, remote=endpoint.url,
                                         variables={"TIDEPOOL_REMOTE_CONFIG_TIMEOUT": "1"}, verbose=True))
                self.checks.check(endpoint.requests > 0, f"remote-http-{mode}: the endpoint was never asked")
            finally:
                endpoint.close()
        return " | ".join(str(line) for line in lines)

    def read_only(self):
        """A folder with saved progress that cannot be written: played on in memory from the saved progress, the
        saved game untouched."""
        name = "data-read-only"
        if not self.mount:
            return self.skip(name)
        folder = self.folder(name)
        _, first = self.run(f"{name} (first, writable)", folder, self.command(folder))
        before = common.Banked().after(first)
        data = folder / "data"
        wrap = ["unshare", "-m", "--propagation", "private", "sh", "-c",
                'mount --bind -o ro "$0" "$0" && exec "$@"', str(data)]
        (folder / "transcript.jsonl").unlink()
        stderr, lines = self.run(name, folder, self.command(folder), wrap=wrap)
        first = common.Banked().after(lines[:1])
        self.checks.check(bool(lines) and lines[0]["event"] == "loaded" and first == before,
                          f"{name}: started from {first}, the saved progress is {before}")
        stored, _, problem = common.show_progress(self.tidepool, data, self.environment)
        self.checks.check(problem is None and stored == before,
                          f"{name}: the saved {before} became {stored} ({problem})")
        return self.expect_line(name, stderr, r"cannot use the data folder [^\n]*; continuing from the saved progress; playing on an in-memory store[^\n]*")

    def disk_fills_up(self):
        """The data folder's disk fills up after two levels and has room again two levels later (the folder
        is a small tmpfs): the saves in between fail and are logged, and the first save after puts everything
        back, so nothing is lost. (A folder cannot turn read-only under a running game: Linux refuses to
        remount a mount read-only while files on it are open for writing.)"""
        name = "data-disk-fills-up"
        if not self.mount:
            return self.skip(name)
        folder = self.folder(name)
        data = folder / "data"
        transcript = folder / "transcript.jsonl"
        filler = data / "filler"
        # The tmpfs goes with the mount namespace, so the store is read inside it, once the game has ended.
        wrap = ["unshare", "-m", "--propagation", "private", "sh", "-c",
                'mount -t tmpfs -o size=4m tidepool-data "$0" || exit 97; "$@"; status=$?; '
                '"$1" --show-progress --data-dir "$0" > "$0/../progress.json"; exit $status', str(data)]

        def completed():
            return sum(1 for line in common.read_transcript(transcript) if line["event"] == "completed")

        def inside(process, *command):
            subprocess.run(["nsenter", "-t", str(process.pid), "-m", *command], capture_output=True)

        def during(process):
            for step, after in (("fill", 2), ("free", 4)):
                while completed() < after and process.poll() is None:
                    time.sleep(0.01)
                if process.poll() is not None:
                    return
                if step == "fill":
                    inside(process, "dd", "if=/dev/zero", f"of={filler}", "bs=64k")
                else:
                    inside(process, "rm", "-f", str(filler))

        stderr, lines = self.run(name, folder, self.command(folder), wrap=wrap, during=during)
        progress = folder / "progress.json"
        stored = common.Banked(**{k: v for k, v in json.loads(progress.read_text()).items() if k != "store"}) \
            if progress.exists() and progress.stat().st_size else None
        banked = common.Banked().after(lines)
        self.checks.check(stored == banked, f"{name}: store {stored}, transcript banked {banked}")
        return self.expect_line(name, stderr, r"Settings: could not save key [^\n]*")

    def damaged_store(self):
        """A store file that is not a database: moved aside, a fresh one started, the game plays."""
        name = "data-damaged-store"
        folder = self.folder(name)
        (folder / "data" / "settings.db").write_bytes(GARBAGE * 64)
        stderr, lines = self.run(name, folder, self.command(folder))
        self.expect_banked(name, folder, lines)
        aside = list((folder / "data").glob("settings.db.corrupt-*"))
        self.checks.check(len(aside) == 1, f"{name}: {len(aside)} damaged files kept aside")
        return self.expect_line(name, stderr, r"Settings: [^\n]* is not a valid settings store [^\n]*")

    def damaged_sdk_settings(self):
        name = "data-damaged-sdk-settings"
        folder = self.folder(name, sdk_settings=GARBAGE.decode("latin-1"))
        stderr, lines = self.run(name, folder, self.command(folder))
        self.expect_banked(name, folder, lines)
        return self.expect_line(name, stderr, r"SDK settings: [^\n]* is not a JSON object; defaults used")

    def skip(self, name):
        print(f"faults: {name} skipped: read-only bind mounts need root with CAP_SYS_ADMIN here", flush=True)
        return None


FAULTS = ["ads_failing", "ads_never_filling", "ads_never_answering", "ads_failing_to_play", "remote_slow",
          "remote_failing", "remote_garbage", "remote_http", "read_only", "disk_fills_up", "damaged_store",
          "damaged_sdk_settings"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tidepool", default=common.DEFAULT_TIDEPOOL)
    parser.add_argument("--work", default="/tmp/tidepool-faults")
    parser.add_argument("--levels", type=int, default=8, help="levels per run (8: one of each built level)")
    parser.add_argument("--timeout", type=float, default=600)
    parser.add_argument("--only", default="", help="run only the faults whose name starts with this")
    args = parser.parse_args()
    faults = Faults(args)
    shutil.rmtree(faults.work, ignore_errors=True)
    faults.work.mkdir(parents=True)
    faults.mount = can_mount()
    chosen = [name for name in FAULTS if name.replace("_", "-").startswith(args.only.replace("_", "-"))]
    results = {}

    def run(name):
        started = time.monotonic()
        line = getattr(faults, name)()
        results[name] = (line, time.monotonic() - started)

    threads = [threading.Thread(target=run, args=(name,)) for name in chosen]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for name in chosen:
        line, seconds = results.get(name, (None, 0))
        print(f"  {name.replace('_', '-'):22} {seconds:5.1f} s  {(line or '-')[:150]}")
    return faults.checks.finish()


if __name__ == "__main__":
    sys.exit(main())
