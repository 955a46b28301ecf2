#!/usr/bin/env bash
# Runs every benchmark script in this folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB"
for b in scripts/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $b"
  "$b"
done
