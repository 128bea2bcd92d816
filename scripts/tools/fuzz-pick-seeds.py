#!/usr/bin/env python3
"""Picks the few inputs of a large fuzz corpus that keep most of its features.

Reads a libFuzzer merge control file and prints up to LIMIT file names, greedily, each
adding the most features not yet kept. To renew the seeds after a long run:

    build/fuzz/tests/fuzz/runheld_fuzzer -merge=1 -merge_control_file=/tmp/mcf EMPTY_DIR CORPUS
    scripts/tools/fuzz-pick-seeds.py /tmp/mcf 300 | xargs cp -t tests/fuzz/corpus/
"""
import sys


def main(control_path, limit):
    lines = open(control_path).read().split("\n")
    count = int(lines[0])
    files = lines[2:2 + count]
    features = {}
    for line in lines[2 + count:]:
        parts = line.split()
        if parts and parts[0] == "FT":
            features[int(parts[1])] = set(map(int, parts[2:]))
    total = len(set().union(*features.values())) if features else 0
    kept, picked = set(), []
    while len(picked) < limit and features:
        best = max(features, key=lambda i: len(features[i] - kept))
        if not features[best] - kept:
            break
        kept |= features.pop(best)
        picked.append(files[best])
    print(f"{len(picked)} files keep {len(kept)} of {total} features", file=sys.stderr)
    print("\n".join(picked))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
