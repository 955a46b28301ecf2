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

# Threads that pay: the Tukey form at B = 2,000, N = 10^5, k = 50 on 1 and on 2
# threads. Goal on an idle 2-core machine: 2 threads >= 1.6x faster in wall time, with
# the processor time about the same (the threads add no work). On a loaded machine
# the wall times follow the load; the processor times still tell whether the
# threads add work.
echo "== 1 thread against 2 (B = 2000, N = 10^5, k = 50)"
for t in 1 2; do
  "$bench" "$t" tukey-large | tee "$work/threads$t"
done
wall() { grep -oE 'wall: total [0-9.]+' "$1" | grep -oE '[0-9.]+$'; }
cpu() { grep -oE 'cpu: total [0-9.]+' "$1" | grep -oE '[0-9.]+$'; }
printf 'relógio 1/2 threads: %.2fx; processador 2/1 threads: %.2fx\n' \
  "$(echo "$(wall "$work/threads1") / $(wall "$work/threads2")" | bc -l)" \
  "$(echo "$(cpu "$work/threads2") / $(cpu "$work/threads1")" | bc -l)"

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
