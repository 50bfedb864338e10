#!/usr/bin/env python3
"""Writes N deterministic Bybit-style order-book delta frames (the "orderbook.1000.<symbol>" topic:
JSON lines, 25 bids and 25 asks each, a fifth of them removals) around a book of about 10,000 levels.
The prices, quantities and random draws are those of ../shared/bench/depth_frames.py (same seed, same
order), in Bybit's wire form: the levels under "data" with the update id "u", which grows by one
per message. Usage: bybit_depth_frames.py [N] [OUT]."""
import json, random, sys
n = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
out = sys.argv[2] if len(sys.argv) > 2 else 'bybit-depth-frames.jsonl'
rnd = random.Random(7)
mid = 6500000  # price in cents-of-tick units: 65000.00 with tick 0.01
u = 1000
seq = 7000000
with open(out, 'w') as f:
    for i in range(n):
        mid += rnd.randint(-3, 3)
        def side(sign):
            lv = []
            for _ in range(25):
                p = mid + sign * rnd.randint(1, 5000)
                q = '0.00000000' if rnd.random() < 0.2 else f'{rnd.randint(1, 500000) / 100000:.8f}'
                lv.append([f'{p / 100:.2f}', q])
            return lv
        rnd.randint(1, 20)  # the shared script's id step, drawn to keep the same sequence of draws
        b = side(-1); a = side(1)
        u += 1; seq += 3
        ts = 1700000000000 + i * 100
        f.write(json.dumps({"topic": "orderbook.1000.BTCUSDT", "type": "delta", "ts": ts,
                            "data": {"s": "BTCUSDT", "b": b, "a": a, "u": u, "seq": seq},
                            "cts": ts - 5}, separators=(',', ':')) + '\n')
print(out, n)
