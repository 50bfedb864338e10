#!/usr/bin/env python3
"""Writes depth_frames.jsonl: one Binance spot depth snapshot (500 levels a side) followed by
400 depth diffs in sequence ("@depth@100ms" shape), as recorded from a busy BTCUSDT book:
most changes near the touch, some removals, a few levels far out. Deterministic (seeded)."""
import json
import random

rng = random.Random(20261217)
TICK = 0.01
mid = 43250.00
last_id = 9_000_000_000


def px(p):
    return f"{p:.2f}"


def qty():
    return f"{rng.choice([0.001, 0.002, 0.005, 0.01, 0.05, 0.1, 0.25, 0.5, 1.2, 3.7]) * rng.randint(1, 9):.5f}"


bids = {round(mid - TICK * (i + 1), 2): qty() for i in range(500)}
asks = {round(mid + TICK * (i + 1), 2): qty() for i in range(500)}
lines = [json.dumps({"lastUpdateId": last_id,
                     "bids": [[px(p), q] for p, q in sorted(bids.items(), reverse=True)],
                     "asks": [[px(p), q] for p, q in sorted(asks.items())]},
                    separators=(",", ":"))]
event_ms = 1_702_800_000_000
uid = last_id + 1
for _ in range(400):
    mid += TICK * rng.choice([-2, -1, 0, 0, 1, 2])
    n_updates = rng.randint(3, 20)
    b, a = [], []
    for _ in range(n_updates):
        side = rng.random() < 0.5
        depth = int(abs(rng.gauss(0, 25))) if rng.random() < 0.9 else rng.randint(100, 600)
        p = round(mid - TICK * (depth + 1), 2) if side else round(mid + TICK * (depth + 1), 2)
        q = "0.00000" if rng.random() < 0.25 else qty()
        (b if side else a).append([px(p), q])
    first = uid
    uid += rng.randint(1, 6)
    event_ms += 100
    lines.append(json.dumps({"e": "depthUpdate", "E": event_ms, "s": "BTCUSDT", "U": first,
                             "u": uid - 1, "b": b, "a": a}, separators=(",", ":")))
with open("depth_frames.jsonl", "w") as f:
    f.write("\n".join(lines) + "\n")
