#!/usr/bin/env python3
"""Writes deterministic OKX "books" frames (JSON lines): one snapshot of 400 levels a side, then
N-1 updates of 25 bids and 25 asks each (a fifth of them removals) around a book of about
10,000 levels, in OKX's own shape: arg, action, data[0] with asks, bids, ts, checksum (CRC-32 of
the top 25 levels interleaved, as OKX computes it), prevSeqId and seqId.
Usage: okx_depth_frames.py [N] [OUT]. The same seed gives the same frames."""
import bisect, json, random, sys, zlib

n = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
out = sys.argv[2] if len(sys.argv) > 2 else 'okx-depth-frames.jsonl'
rnd = random.Random(7)
mid = 6500000  # price in ticks of 0.01
bids, asks = {}, {}          # tick -> size text
bid_keys, ask_keys = [], []  # ascending ticks

def px(tick):
    return f'{tick / 100:.2f}'

def put(book, keys, tick, size):
    if size is None:
        if tick in book:
            del book[tick]
            keys.pop(bisect.bisect_left(keys, tick))
    else:
        if tick not in book:
            bisect.insort(keys, tick)
        book[tick] = size

def checksum():
    top_b = [(px(t), bids[t]) for t in reversed(bid_keys[-25:])]
    top_a = [(px(t), asks[t]) for t in ask_keys[:25]]
    parts = []
    for i in range(25):
        if i < len(top_b): parts += list(top_b[i])
        if i < len(top_a): parts += list(top_a[i])
    c = zlib.crc32(':'.join(parts).encode())
    return c - (1 << 32) if c >= (1 << 31) else c

def row(tick, size):
    return [px(tick), size, '0', '1']

seq = 1000
with open(out, 'w') as f:
    for i in range(n):
        mid += rnd.randint(-3, 3)
        changes_b, changes_a = [], []
        count = 400 if i == 0 else 25
        for sign, book, keys, changes in ((-1, bids, bid_keys, changes_b), (1, asks, ask_keys, changes_a)):
            for _ in range(count):
                t = mid + sign * rnd.randint(1, 5000)
                removal = i > 0 and rnd.random() < 0.2
                size = '0' if removal else f'{rnd.randint(1, 500000) / 100000:.5f}'
                # A level at or past the other side's best would cross the book: OKX never
                # sends one, so neither does the generator.
                if sign < 0 and ask_keys and t >= ask_keys[0]:
                    continue
                if sign > 0 and bid_keys and t <= bid_keys[-1]:
                    continue
                put(book, keys, t, None if removal else size)
                changes.append(row(t, size))
        prev = -1 if i == 0 else seq
        seq += 1 + rnd.randint(0, 3)
        frame = {"arg": {"channel": "books", "instId": "BTC-USDT"},
                 "action": "snapshot" if i == 0 else "update",
                 "data": [{"asks": changes_a, "bids": changes_b, "ts": str(1700000000000 + i * 100),
                           "checksum": checksum(), "prevSeqId": prev, "seqId": seq}]}
        f.write(json.dumps(frame, separators=(',', ':')) + '\n')
print(out, n)
