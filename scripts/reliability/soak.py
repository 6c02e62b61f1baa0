#!/usr/bin/env python3
"""Soak run: the random bot plays many levels of every built mini-game, several games side by side, on the
sanitizer build, while each game's resident memory is sampled.

A run passes when every game exits 0 after its levels with no sanitizer report (the leak check runs at exit),
every built mini-game was played, the store holds exactly what the transcript banked, and the resident
memory stopped growing: over the second half of a run of 200 levels or more it may grow by at most
--max-growth KiB per 1000 levels (the allocator's quarantine and caches fill during the first half).

  scripts/reliability/soak.py                               # the long run: 5 games x 600 levels
  scripts/reliability/soak.py --games 3 --levels 25         # the CI run
"""

import argparse
import json
import shutil
import subprocess
import sys
import time
from pathlib import Path

import common


MIN_LEVELS_FOR_GROWTH = 200


def growth_per_thousand_levels(samples):
    """Least-squares slope of resident KiB over completed levels, second half of the samples, per 1000."""
    half = [(levels, rss) for _, rss, levels in samples[len(samples) // 2:] if levels is not None]
    if len(half) < 3 or half[-1][0] == half[0][0]:
        return None
    mean_l = sum(l for l, _ in half) / len(half)
    mean_r = sum(r for _, r in half) / len(half)
    covariance = sum((l - mean_l) * (r - mean_r) for l, r in half)
    variance = sum((l - mean_l) ** 2 for l, _ in half)
    return 1000.0 * covariance / variance


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tidepool", default=common.DEFAULT_TIDEPOOL)
    parser.add_argument("--work", default="/tmp/tidepool-soak", help="data folders, transcripts, logs")
    parser.add_argument("--games", type=int, default=5, help="games side by side")
    parser.add_argument("--levels", type=int, default=600, help="levels each game plays")
    parser.add_argument("--seed", type=int, default=1, help="the first game's seed; the others count up")
    parser.add_argument("--bot", default="random", choices=["random", "win"])
    parser.add_argument("--interval", type=float, default=1.0, help="seconds between memory samples")
    parser.add_argument("--max-growth", type=float, default=4096, help="KiB per 1000 levels, second half")
    parser.add_argument("--quarantine", type=int, default=16, help="AddressSanitizer quarantine, MiB")
    parser.add_argument("--timeout", type=float, default=4 * 3600, help="seconds a game may take")
    args = parser.parse_args()
    tidepool = common.require_tidepool(args.tidepool)
    work = Path(args.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    # AddressSanitizer keeps freed memory in a quarantine (256 MiB by default) to catch late uses; while it
    # fills, the resident memory grows whatever the game does. A small one fills within the first levels,
    # so the growth measured over the second half is the game's own.
    environment = common.sanitizer_environment(leaks=True, asan_extra=f":quarantine_size_mb={args.quarantine}")
    checks = common.Checks("soak")

    games = []
    started = time.monotonic()
    for i in range(args.games):
        folder = work / f"game{i}"
        folder.mkdir()
        command = [str(tidepool), "--headless", "--bot", args.bot, "--levels", str(args.levels),
                   "--seed", str(args.seed + i), "--remote-config", str(common.ALL_BUILT_MINIGAMES),
                   "--data-dir", str(folder / "data"), "--transcript", str(folder / "transcript.jsonl")]
        stdout, stderr = open(folder / "stdout.txt", "w"), open(folder / "stderr.txt", "w")
        process = subprocess.Popen(command, stdout=stdout, stderr=stderr, env=environment)
        games.append({"folder": folder, "command": command, "process": process, "files": (stdout, stderr),
                      "sampler": common.RssSampler(process.pid, args.interval, folder / "transcript.jsonl")})

    expected = common.expected_minigames()
    summary = []
    for game in games:
        folder, process = game["folder"], game["process"]
        try:
            status = process.wait(timeout=max(1.0, args.timeout - (time.monotonic() - started)))
        except subprocess.TimeoutExpired:
            process.kill()
            status = process.wait()
        seconds = time.monotonic() - started
        game["sampler"].stop()
        for f in game["files"]:
            f.close()
        name = folder.name
        stderr = (folder / "stderr.txt").read_text()
        lines = common.read_transcript(folder / "transcript.jsonl")
        completed = [line for line in lines if line["event"] == "completed"]
        checks.check(status == 0, f"{name} exited {status}", stderr[-3000:])
        report = common.sanitizer_report(stderr)
        checks.check(report is None, f"{name}: sanitizer report", report or "")
        checks.check(len(completed) == args.levels, f"{name} completed {len(completed)} of {args.levels} levels")
        played = {line["minigame"] for line in completed}
        checks.check(played == expected, f"{name} played {sorted(played)}, expected {sorted(expected)}")
        banked = common.Banked().after(lines)
        stored, store, problem = common.show_progress(tidepool, folder / "data", environment)
        checks.check(problem is None and stored == banked,
                     f"{name}: store {stored} ({store}, {problem}), transcript banked {banked}")

        samples = game["sampler"].samples
        rss = [s[1] for s in samples]
        growth = growth_per_thousand_levels(samples)
        # A short run is all warm-up (first loads of every mini-game, caches, the quarantine filling).
        if args.levels >= MIN_LEVELS_FOR_GROWTH:
            checks.check(growth is not None and growth <= args.max_growth,
                         f"{name}: resident memory grows {growth} KiB per 1000 levels (limit {args.max_growth})")
        wins = sum(1 for line in completed if line["success"])
        summary.append({"game": name, "seed": args.seed + games.index(game), "exit": status,
                        "levels": len(completed), "won": wins, "seconds": round(seconds, 1),
                        "money": banked.money, "samples": len(samples),
                        "rss_first_kib": rss[0] if rss else None,
                        "rss_median_kib": sorted(rss)[len(rss) // 2] if rss else None,
                        "rss_peak_kib": max(rss) if rss else None, "rss_last_kib": rss[-1] if rss else None,
                        "growth_kib_per_1000_levels_second_half": None if growth is None else round(growth, 1),
                        "minigames": sorted(played)})
        (folder / "rss.json").write_text(json.dumps(samples))

    print(f"soak: {args.games} games x {args.levels} levels, bot {args.bot}, seeds {args.seed}.."
          f"{args.seed + args.games - 1}, {time.monotonic() - started:.0f} s wall, {tidepool}, "
          f"ASAN_OPTIONS={environment['ASAN_OPTIONS']}")
    print(f"{'game':6} {'levels':>6} {'won':>5} {'money':>8} {'secs':>7} {'RSS first':>10} {'median':>8} "
          f"{'peak':>8} {'last':>8} {'KiB/1000 lv':>11}")
    for s in summary:
        growth = s["growth_kib_per_1000_levels_second_half"]
        print(f"{s['game']:6} {s['levels']:>6} {s['won']:>5} {s['money']:>8} {s['seconds']:>7} "
              f"{s['rss_first_kib'] or 0:>10} {s['rss_median_kib'] or 0:>8} {s['rss_peak_kib'] or 0:>8} "
              f"{s['rss_last_kib'] or 0:>8} {'-' if growth is None else growth:>11}")
    (work / "summary.json").write_text(json.dumps(summary, indent=1))
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
