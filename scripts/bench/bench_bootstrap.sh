#!/usr/bin/env bash
# Bootstrap multiple comparisons on both cores. Goals (wall time):
#   Tukey form, B = 10,000, N = 10^4 observations, k = 50 treatments   <= 1 s
#   Tukey form, B = 2,000,  N = 10^5,               k = 50            <= 1 s
#   defaults,   B = 2,000,  N = 10^4,               k = 20            <= 0.2 s
#   Scott-Knott at the first size                                     <= 2 s
#  1. the engine alone (bench_bootstrap): for each size the total, the time of
#     drawing and analysing the samples alone, and the rest (pair statistics,
#     sorting, quantiles), plus the processor time of the whole program;
#  2. ondrel-batch bootstrap end to end from a .csv file at the first size.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
bench="${ONDREL_BENCH_BOOTSTRAP:-$build/tests/bootstrap/bench_bootstrap}"
threads="${THREADS:-2}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
[ -x "$bench" ] || { echo "build bench_bootstrap first ($bench missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== engine alone, $threads threads (resampling = drawing and analysing the samples)"
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "processador: %U s de usuário no total, %e s de relógio" "$bench" "$threads"
else
  "$bench" "$threads"
fi

awk 'BEGIN {
  srand(5);
  print "trat;y";
  for (i = 0; i < 10000; i++) {
    t = i % 50 + 1;
    printf "%d;%.4f\n", t, 100 + 0.5 * t + (rand() + rand() + rand() - 1.5) * 20;
  }
}' > "$work/boot.csv"
for method in tukey scott-knott; do
  echo "== ondrel-batch bootstrap --method $method --samples 10000 (N = 10^4, k = 50)"
  "$batch" bootstrap --table "$work/boot.csv" --class trat --response y --method "$method" \
    --samples 10000 --seed 1 --threads "$threads" --timing 2>&1 > /dev/null
done
