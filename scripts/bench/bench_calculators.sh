#!/usr/bin/env bash
# Probability calculators. Goal: no calculator answer over 50 ms, noncentral
# quantiles at extreme arguments included.
#  1. one answer of each calculator at the hardest arguments found, timed alone
#     (bench_calculators), and the whole-distribution tables;
#  2. ondrel-batch table and estimate end to end, the latter on a column of a
#     million records.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
bench="${ONDREL_BENCH_CALCULATORS:-$build/tests/calculators/bench_calculators}"
rows="${ROWS:-1000000}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
[ -x "$bench" ] || { echo "build bench_calculators first ($bench missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB"
echo "== each answer timed alone"
"$bench"

run() {  # label, then the command
  local label="$1"; shift
  echo "== $label"
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "processo: %e s no total, pico de memória %M KiB" "$@" 2>&1 > /dev/null
  else
    "$@" 2>&1 > /dev/null
  fi
}
run "ondrel-batch table poisson 10000" "$batch" table poisson 10000
run "ondrel-batch table binomial 100000 0.3" "$batch" table binomial 100000 0.3

awk -v n="$rows" 'BEGIN {
  srand(5);
  print "grupo;y";
  for (i = 0; i < n; i++) printf "%s;%.4f\n", (i % 2 ? "A" : "B"), 50 + (rand() + rand() + rand() - 1.5) * 6;
}' > "$work/big.csv"
"$batch" convert "$work/big.csv" "$work/big.fdt" > /dev/null 2>&1
run "ondrel-batch estimate, coluna de $rows registros" \
  "$batch" estimate --table "$work/big.fdt" --column y
run "ondrel-batch estimate --by, $rows registros" \
  "$batch" estimate --table "$work/big.fdt" --column y --by grupo
