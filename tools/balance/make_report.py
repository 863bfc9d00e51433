#!/usr/bin/env python3
"""Plays every level with every policy in the headless simulator and writes the balance report:
docs/balance/index.html with its SVG pictures, and the tables of docs/balance.md.

Usage: tools/balance/make_report.py [--runs 1000] [--expert-runs 200] [--seed 1] [--jobs 12]
Needs the release build of fennicrest-sim (cmake --build --preset release --target fennicrest-sim).
"""
import argparse
import html
import json
import math
import statistics
import subprocess
import sys
import time
from datetime import datetime, timezone
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
POLICIES = ["first", "greedy", "pass", "random", "expert"]
COLOURS = {"first": "#4c72b0", "greedy": "#dd8452", "pass": "#8c8c8c", "random": "#55a868",
           "expert": "#c44e52"}


def wilson(wins, n, z=1.96):
    if n == 0:
        return 0.0, 0.0
    p = wins / n
    d = 1 + z * z / n
    c = (p + z * z / (2 * n)) / d
    h = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d
    return max(0.0, c - h), min(1.0, c + h)


def quartiles(values):
    if len(values) < 2:
        v = values[0] if values else 0
        return v, v, v
    q = statistics.quantiles(values, n=4)
    return q[0], q[1], q[2]


def play(args, level, policy, runs):
    cmd = [str(args.sim), "run", "--tables", str(args.tables), "--level", str(level), "--runs",
           str(runs), "--policy", policy, "--seed", str(args.seed), "--jobs", str(args.jobs),
           "--details"]
    if policy == "expert":
        cmd += ["--samples", str(args.samples), "--horizon", str(args.horizon)]
    started = time.monotonic()
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    seconds = time.monotonic() - started
    lines = [json.loads(line) for line in out.splitlines() if line]
    return {"cmd": " ".join(cmd[:1] + [c if "/" not in c else Path(c).name for c in cmd[1:]]),
            "runs": [l for l in lines if "run" in l], "summary": lines[-1], "seconds": seconds}


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'font-family="sans-serif" font-size="12">'
            f'<rect width="100%" height="100%" fill="white"/>{body}</svg>\n')


def win_rate_svg(levels, results):
    w, h, left, bottom = 640, 300, 50, 40
    group = (w - left - 20) / len(levels)
    bar = group / (len(POLICIES) + 1)
    body = ""
    for i in range(0, 11, 2):
        y = h - bottom - (h - bottom - 20) * i / 10
        body += (f'<line x1="{left}" x2="{w - 10}" y1="{y}" y2="{y}" stroke="#ddd"/>'
                 f'<text x="{left - 6}" y="{y + 4}" text-anchor="end">{i * 10}%</text>')
    for li, (lid, name) in enumerate(levels):
        for pi, p in enumerate(POLICIES):
            r = results[(lid, p)]
            n = len(r["runs"])
            wins = sum(1 for x in r["runs"] if x["outcome"] == "win")
            lo, hi = wilson(wins, n)
            scale = h - bottom - 20
            x = left + li * group + (pi + 0.5) * bar
            y = h - bottom - scale * (wins / n if n else 0)
            body += (f'<rect x="{x}" y="{y}" width="{bar * 0.9}" height="{h - bottom - y}" '
                     f'fill="{COLOURS[p]}"><title>{p}: {wins}/{n}</title></rect>')
            cx = x + bar * 0.45
            body += (f'<line x1="{cx}" x2="{cx}" y1="{h - bottom - scale * hi}" '
                     f'y2="{h - bottom - scale * lo}" stroke="black"/>')
        body += (f'<text x="{left + (li + 0.5) * group}" y="{h - bottom + 16}" '
                 f'text-anchor="middle">{lid}: {html.escape(name)}</text>')
    for pi, p in enumerate(POLICIES):
        body += (f'<rect x="{left + pi * 90}" y="{h - 14}" width="10" height="10" '
                 f'fill="{COLOURS[p]}"/><text x="{left + pi * 90 + 14}" y="{h - 5}">{p}</text>')
    return svg(w, h, body)


def difficulty_svg(level, results, tasks):
    """Money at each payment over the amount due: median and quartiles per policy."""
    w, h, left, bottom = 640, 300, 50, 40
    ids = [t["id"] for t in tasks]
    rows = {}
    top = 1.0
    for p in ["greedy", "random", "expert"]:
        for t in tasks:
            ratios = [pay[1] / pay[2] for run in results[(level, p)]["runs"]
                      for pay in run.get("payments", []) if pay[0] == t["id"] and pay[2] > 0]
            if ratios:
                rows[(p, t["id"])] = quartiles(ratios)
                top = max(top, rows[(p, t["id"])][2])
    top = min(top * 1.1, 6.0)
    sx = (w - left - 20) / max(1, len(ids))
    scale = (h - bottom - 20) / top

    def y(v):
        return h - bottom - scale * min(v, top)
    body = (f'<line x1="{left}" x2="{w - 10}" y1="{y(1)}" y2="{y(1)}" stroke="black" '
            f'stroke-dasharray="4"/><text x="{w - 12}" y="{y(1) - 4}" text-anchor="end">'
            f'the amount due</text>')
    for i in range(0, int(top) + 1):
        body += f'<text x="{left - 6}" y="{y(i) + 4}" text-anchor="end">{i}×</text>'
    for pi, p in enumerate(["greedy", "random", "expert"]):
        pts = []
        for ti, tid in enumerate(ids):
            if (p, tid) not in rows:
                continue
            q1, med, q3 = rows[(p, tid)]
            x = left + (ti + 0.3 + pi * 0.2) * sx
            body += (f'<line x1="{x}" x2="{x}" y1="{y(q3)}" y2="{y(q1)}" stroke="{COLOURS[p]}" '
                     f'stroke-width="5" opacity="0.5"/>')
            pts.append(f"{x},{y(med)}")
        if pts:
            body += (f'<polyline points="{" ".join(pts)}" fill="none" stroke="{COLOURS[p]}" '
                     f'stroke-width="2"/>')
        body += (f'<rect x="{left + pi * 90}" y="{h - 14}" width="10" height="10" '
                 f'fill="{COLOURS[p]}"/><text x="{left + pi * 90 + 14}" y="{h - 5}">{p}</text>')
    for ti, tid in enumerate(ids):
        body += (f'<text x="{left + (ti + 0.5) * sx}" y="{h - bottom + 16}" '
                 f'text-anchor="middle">{tid}</text>')
    return svg(w, h, body), rows


def symbols_svg(rows):
    """rows: (label, {policy: picks per run}, {policy: (own rate, not-own rate)})"""
    line, left, mid = 16, 170, 430
    w, h = 760, 40 + line * len(rows)
    top = max([v for _, picks, _ in rows for v in picks.values()] + [0.01])
    body = (f'<text x="{left}" y="14">picks per run (0 to {top:.2f})</text>'
            f'<text x="{mid + 10}" y="14">win rate 0-100%: owning (dot), not (ring)</text>')
    pols = [p for p in POLICIES if p != "pass"]
    for i, (label, picks, split) in enumerate(rows):
        y = 24 + i * line
        if i % 2 == 0:
            body += f'<rect x="0" y="{y}" width="{w}" height="{line}" fill="#f4f4f4"/>'
        body += f'<text x="{left - 6}" y="{y + 12}" text-anchor="end">{html.escape(label)}</text>'
        for pi, p in enumerate(pols):
            bw = (mid - left - 10) * picks.get(p, 0) / top
            body += (f'<rect x="{left}" y="{y + 1 + pi * 3.5}" width="{bw}" height="3" '
                     f'fill="{COLOURS[p]}"/>')
        for p, (own, rest) in split.items():
            scale = (w - mid - 30) / 1.0
            for v, fill in ((own, COLOURS[p]), (rest, "none")):
                if v == v:  # not NaN
                    body += (f'<circle cx="{mid + 10 + scale * v}" cy="{y + 8}" r="4" '
                             f'fill="{fill}" stroke="{COLOURS[p]}"/>')
    for pi, p in enumerate(pols):
        body += (f'<rect x="{left + pi * 90}" y="{h - 12}" width="10" height="10" '
                 f'fill="{COLOURS[p]}"/><text x="{left + pi * 90 + 14}" y="{h - 3}">{p}</text>')
    return svg(w, h, body)


def actions_svg(rows):
    """rows: (label, uses per run, mean gain)"""
    line, left = 18, 220
    w, h = 640, 30 + line * max(1, len(rows))
    top = max([r[1] for r in rows] + [0.01])
    body = f'<text x="{left}" y="14">uses per run (bar, 0 to {top:.2f}) and mean gain in coins</text>'
    for i, (label, uses, gain) in enumerate(rows):
        y = 22 + i * line
        bw = (w - left - 110) * uses / top
        body += (f'<text x="{left - 6}" y="{y + 12}" text-anchor="end">{html.escape(label)}</text>'
                 f'<rect x="{left}" y="{y + 2}" width="{bw}" height="{line - 6}" fill="#c44e52"/>'
                 f'<text x="{left + bw + 6}" y="{y + 12}">{uses:.2f} · +{gain:.1f}</text>')
    return svg(w, h, body)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=1000)
    ap.add_argument("--expert-runs", type=int, default=200)
    ap.add_argument("--samples", type=int, default=4)
    ap.add_argument("--horizon", type=int, default=4)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=12)
    ap.add_argument("--sim", type=Path, default=ROOT / "build/release/fennicrest-sim")
    ap.add_argument("--tables", type=Path, default=ROOT / "assets/Tables")
    ap.add_argument("--out", type=Path, default=ROOT / "docs/balance")
    ap.add_argument("--md", type=Path, default=ROOT / "docs/balance.md")
    ap.add_argument("--save", type=Path, help="Keep the runs in this file (to draw again)")
    ap.add_argument("--load", type=Path, help="Draw the runs kept by --save instead of playing")
    args = ap.parse_args()

    started = time.monotonic()
    level_rows = json.loads((args.tables / "level.json").read_text())["Table"]
    levels = [(r["id"], r.get("gName", str(r["id"]))) for r in level_rows]
    task_rows = json.loads((args.tables / "task.json").read_text())["Table"]
    symbol_rows = {r["id"]: r for r in json.loads((args.tables / "symbol.json").read_text())["Table"]}
    results = {}
    if args.load:
        kept = json.loads(args.load.read_text())
        results = {(r["level"], r["policy"]): r for r in kept["results"]}
        total = kept["seconds"]
        one_process = kept["oneProcess"]
    else:
        for lid, _ in levels:
            for p in POLICIES:
                n = args.expert_runs if p == "expert" else args.runs
                results[(lid, p)] = play(args, lid, p, n)
                s = results[(lid, p)]["summary"]
                print(f"level {lid} {p}: {s['wins']}/{s['runs']} in "
                      f"{results[(lid, p)]['seconds']:.1f} s", file=sys.stderr)
        total = time.monotonic() - started
        # The speed of one process alone: greedy on level 1.
        one = subprocess.run([str(args.sim), "run", "--tables", str(args.tables), "--runs",
                              str(args.runs), "--policy", "greedy", "--seed", str(args.seed)],
                             check=True, capture_output=True, text=True).stdout
        one_process = json.loads(one.splitlines()[-1])["spinsPerSecond"]
    if args.save:
        args.save.write_text(json.dumps({"seconds": total, "oneProcess": one_process, "results": [
            dict(r, level=k[0], policy=k[1]) for k, r in results.items()]}))

    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / "win-rate.svg").write_text(win_rate_svg(levels, results))
    rates = {}
    for lid, _ in levels:
        for p in POLICIES:
            rs = results[(lid, p)]["runs"]
            rates[(lid, p)] = sum(1 for x in rs if x["outcome"] == "win") / max(1, len(rs))

    page = ["<!doctype html><html lang='zh'><meta charset='utf-8'><title>Fennicrest balance</title>",
            "<style>body{font-family:sans-serif;max-width:60em;margin:auto}table{border-collapse:"
            "collapse}td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}</style>",
            "<h1>Balance report</h1>",
            f"<p>Generated by <code>tools/balance/make_report.py</code> on "
            f"{datetime.now(timezone.utc):%Y-%m-%d %H:%M} UTC in {total:.0f} s, on the tables of "
            f"<code>assets/Tables</code>, seeds {args.seed} to {args.seed + args.runs - 1} "
            f"({args.expert_runs} runs for the expert, look-ahead {args.samples} rollouts of "
            f"{args.horizon} spins), {args.jobs} processes.</p>",
            "<h2>Win rate per level and policy (95 % intervals)</h2><img src='win-rate.svg'>",
            "<table><tr><th>Level</th>" + "".join(f"<th>{p}</th>" for p in POLICIES) + "</tr>"]
    for lid, name in levels:
        page.append(f"<tr><td>{lid} {html.escape(name)}</td>" + "".join(
            f"<td>{rates[(lid, p)] * 100:.1f}%</td>" for p in POLICIES) + "</tr>")
    page.append("</table><h2>Difficulty curve</h2><p>For each task, the money when the goal is "
                "due over the goal: median (line) and quartiles (bar), over the runs that reached "
                "it.</p>")
    for lid, name in levels:
        tasks = [t for t in task_rows if t["level"] == lid]
        picture, _ = difficulty_svg(lid, results, tasks)
        (args.out / f"difficulty-{lid}.svg").write_text(picture)
        page.append(f"<h3>Level {lid} {html.escape(name)}</h3><img src='difficulty-{lid}.svg'>")

    # Symbols: how often each policy picks one, and the win rate of runs owning it or not.
    page.append("<h2>Symbols</h2><p>Picks per run for each policy; for greedy and the expert, the "
                "win rate of runs that own the symbol at the end against those that do not "
                "(all levels).</p><table><tr><th>Symbol</th>" +
                "".join(f"<th>{p} picks</th>" for p in POLICIES if p != "pass") +
                "<th>greedy own / not</th><th>expert own / not</th></tr>")
    counted = sorted({i for r in results.values() for run in r["runs"]
                      for i in run.get("picks", []) + run.get("owned", [])})
    worthless = []
    picture_rows = []
    for sid in counted:
        row = symbol_rows.get(sid, {})
        cells = []
        for p in POLICIES:
            if p == "pass":
                continue
            runs = [run for lid, _ in levels for run in results[(lid, p)]["runs"]]
            cells.append(f"{sum(run['picks'].count(sid) for run in runs) / max(1, len(runs)):.2f}")
        split = []
        for p in ["greedy", "expert"]:
            runs = [run for lid, _ in levels for run in results[(lid, p)]["runs"]]
            own = [r["outcome"] == "win" for r in runs if sid in r["owned"]]
            rest = [r["outcome"] == "win" for r in runs if sid not in r["owned"]]
            a = sum(own) / len(own) if own else float("nan")
            b = sum(rest) / len(rest) if rest else float("nan")
            split.append(f"{a * 100:.0f}% / {b * 100:.0f}%")
        picks = dict(zip([p for p in POLICIES if p != "pass"], map(float, cells)))
        pairs = {}
        for p in ["greedy", "expert"]:
            runs = [run for lid, _ in levels for run in results[(lid, p)]["runs"]]
            own = [r["outcome"] == "win" for r in runs if sid in r["owned"]]
            rest = [r["outcome"] == "win" for r in runs if sid not in r["owned"]]
            pairs[p] = (sum(own) / len(own) if own else float("nan"),
                        sum(rest) / len(rest) if rest else float("nan"))
        picture_rows.append((f"{sid} {row.get('name', '')}", picks, pairs))
        page.append(f"<tr><td>{sid} {html.escape(str(row.get('name', '')))}</td>" +
                    "".join(f"<td>{c}</td>" for c in cells + split) + "</tr>")
    page.append("</table>")
    # A mark of the deck (above 1000, with a supply) that no policy ever takes.
    picked = {i for r in results.values() for run in r["runs"] for i in run.get("picks", [])}
    worthless = [sid for sid, row in symbol_rows.items()
                 if row.get("type") == 1 and sid > 1000 and row.get("count", 0) != 0
                 and sid not in picked]
    (args.out / "symbols.svg").write_text(symbols_svg(picture_rows))
    page.insert(page.index(next(x for x in page if x.startswith("<h2>Symbols"))) + 1,
                "<img src='symbols.svg'>")

    # The expert's tokens and items.
    spent = {"removed": {}, "used": {}, "toggled": {}}
    rerolls = [0, 0.0]
    expert_runs = [run for lid, _ in levels for run in results[(lid, "expert")]["runs"]]
    decisions = sum(run.get("decisions", 0) for run in expert_runs)
    expert_seconds = sum(results[(lid, "expert")]["seconds"] for lid, _ in levels)
    for run in expert_runs:
        rerolls[0] += run["rerolls"][0]
        rerolls[1] += run["rerolls"][1]
        for kind in spent:
            for sid, (count, gain) in run[kind].items():
                c = spent[kind].setdefault(int(sid), [0, 0.0])
                c[0] += count
                c[1] += gain
    page.append("<h2>The expert's tokens and items</h2><p>Per run, and the look-ahead's mean gain "
                "in coins over doing nothing at each use.</p><table><tr><th>Action</th>"
                "<th>Symbol</th><th>Uses per run</th><th>Mean gain</th></tr>")
    n = max(1, len(expert_runs))
    page.append(f"<tr><td>reroll</td><td></td><td>{rerolls[0] / n:.2f}</td>"
                f"<td>{rerolls[1] / max(1, rerolls[0]):.1f}</td></tr>")
    action_rows = [("reroll", rerolls[0] / n, rerolls[1] / max(1, rerolls[0]))]
    for kind, book in spent.items():
        for sid, (count, gain) in sorted(book.items(), key=lambda kv: -kv[1][0]):
            name = str(symbol_rows.get(sid, {}).get("name", sid))
            page.append(f"<tr><td>{kind}</td><td>{sid} {html.escape(name)}</td>"
                        f"<td>{count / n:.3f}</td><td>{gain / max(1, count):.1f}</td></tr>")
            action_rows.append((f"{kind} {sid} {name}", count / n, gain / max(1, count)))
    page.append("</table>")
    (args.out / "expert-actions.svg").write_text(actions_svg(action_rows[:40]))
    page.append("<img src='expert-actions.svg'>")
    page.append(f"<p>The expert took {decisions} decisions in {expert_seconds:.0f} s on "
                f"{args.jobs} processes: {expert_seconds * args.jobs / max(1, decisions) * 1000:.1f}"
                " ms of wall time per decision and process at most (the machine's other work "
                "included); <code>fennicrest_bench --benchmark_filter=Expert</code> measures the "
                "processor time of one decision.</p>")
    page.append("<h2>Commands</h2><pre>" + "\n".join(
        html.escape(results[k]["cmd"]) + f"   # {results[k]['seconds']:.1f} s"
        for k in sorted(results)) + "</pre></html>")
    (args.out / "index.html").write_text("\n".join(page) + "\n")

    md = ["# Balance report", "",
          f"Generated by `tools/balance/make_report.py` on "
          f"{datetime.now(timezone.utc):%Y-%m-%d %H:%M} UTC in {total:.0f} s; do not edit by hand. "
          f"The pictures (win rates with 95 % intervals, the difficulty curve of every level, "
          f"the symbols and the expert's tokens and items) are in "
          f"[balance/index.html](balance/index.html). Every row is one command of the release "
          f"build over the shipped tables, {args.jobs} processes side by side:", "", "```sh",
          f"build/release/fennicrest-sim run --level L --runs {args.runs} --policy P "
          f"--seed {args.seed} --jobs {args.jobs} --details",
          f"build/release/fennicrest-sim run --level L --runs {args.expert_runs} --policy expert "
          f"--samples {args.samples} --horizon {args.horizon} --seed {args.seed} "
          f"--jobs {args.jobs} --details", "```", "",
          "Policies: `first` takes the first option, `greedy` the option with the highest table "
          "`product`, `random` any option, `pass` skips whatever may be skipped; `expert` weighs "
          "every option, a pass, a reroll, each symbol a removal token could take and each item "
          "it could use or switch by playing copies of the run a few spins ahead, and takes the "
          "best mean outcome. A failed goal is revived once (the revival token of a run), as a "
          "player would. *Tasks paid* counts paid goals; *tasks reached* adds the task a lost run "
          f"failed on. Spins per second are those of the whole command ({args.jobs} processes) on "
          f"this machine, the expert's look-ahead not counted; one process alone plays "
          f"{one_process:,.0f} spins a second (greedy, level 1, {args.runs} runs, `--jobs 1`). Both "
          f"depend on the machine and on what else runs on it; docs/performance.md has the "
          f"figures of a quiet machine.",
          ""]
    for lid, name in levels:
        md += [f"## Level {lid}: {name}", "",
               "| Policy | Runs | Wins | Win rate | Tasks paid | Tasks reached | Spins per run | "
               "Spins per second |", "|---|---:|---:|---:|---:|---:|---:|---:|"]
        for p in POLICIES:
            r = results[(lid, p)]
            rs = r["runs"]
            n = max(1, len(rs))
            wins = sum(1 for x in rs if x["outcome"] == "win")
            paid = sum(x["tasks"] for x in rs) / n
            reached = sum(x["tasks"] + (0 if x["outcome"] == "win" else 1) for x in rs) / n
            spins = sum(x["spins"] for x in rs)
            sps = spins / r["seconds"] if r["seconds"] else 0
            md.append(f"| {p} | {len(rs)} | {wins} | {wins / n * 100:.1f}% | {paid:.2f} | "
                      f"{reached:.2f} | {spins / n:.1f} | {sps:.0f} |")
        md.append("")
    g = [rates[(lid, "greedy")] for lid, _ in levels]
    harder = all(g[i] < g[i - 1] for i in range(1, len(g)))
    gap = min(rates[(lid, "expert")] - rates[(lid, "greedy")] for lid, _ in levels)
    never = all(rates[(lid, "pass")] == 0 for lid, _ in levels)
    md += ["## Aims", "", "| Aim | Result |", "|---|---|",
           f"| greedy wins level 1 in 40% to 85% of runs | "
           f"{'met' if 0.4 <= g[0] <= 0.85 else 'not met'} ({g[0] * 100:.1f}%) |",
           f"| every later level is harder for greedy | {'met' if harder else 'not met'} (" +
           ", ".join(f"{lid}: {rates[(lid, 'greedy')] * 100:.1f}%" for lid, _ in levels) + ") |",
           f"| the expert beats greedy by at least 10 points on every level | "
           f"{'met' if gap >= 0.10 else 'not met'} (smallest lead {gap * 100:.1f} points) |",
           f"| `pass` never wins | {'met' if never else 'not met'} |",
           f"| no mark worthless to every policy | "
           f"{'met' if not worthless else 'not met: never picked ' + ', '.join(map(str, worthless))} |",
           ""]
    md += ["## Shards, here and on a cluster", "",
           "`run --shard K/N` plays only runs K, K+N, K+2N, ... of the same command (numbered and "
           "seeded as in the whole), and `merge` prints exactly the run lines and the summary of "
           "one process (its seconds are those of the shards added up). With GNU parallel "
           "(`scripts/setup` installs it) on one machine:", "", "```sh",
           "parallel build/release/fennicrest-sim run --level 2 --runs 10000 --policy expert \\",
           "    --seed 1 --shard {}/8 '>' shard{}.jsonl ::: 0 1 2 3 4 5 6 7",
           "build/release/fennicrest-sim merge shard*.jsonl > level2.jsonl", "```", "",
           "A job array of a cluster scheduler runs the same shards, one array task each; with "
           "Slurm the task id is the K of the shard:", "", "```sh",
           "#!/bin/bash",
           "#SBATCH --array=0-63",
           "#SBATCH --cpus-per-task=1",
           "build/release/fennicrest-sim run --level 2 --runs 100000 --policy expert --seed 1 \\",
           "    --shard ${SLURM_ARRAY_TASK_ID}/64 > shard${SLURM_ARRAY_TASK_ID}.jsonl", "```", "",
           "and once every task has ended (`sbatch --dependency=afterok:<job id>`), "
           "`fennicrest-sim merge shard*.jsonl` puts them together; a missing, doubled or cut "
           "shard is named and the merge fails.", ""]
    args.md.write_text("\n".join(md) + "\n")
    print(f"report written in {total:.0f} s", file=sys.stderr)


if __name__ == "__main__":
    main()
