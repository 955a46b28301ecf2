#!/usr/bin/env bash
# Kruskal-Wallis and Friedman at 10^6 records. Goal (wall time): each <= 1 s.
#  1. the engine alone (bench_nonparametric): coding the levels, ranking, the test and
#     the comparison with its groups, then the report text; 10 and 500 treatments
#     (Friedman: 10^5 and 2,000 complete blocks);
#  2. ondrel-batch nonparametric end to end from a .csv file (reading included).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
bench="${ONDREL_BENCH_NONPARAMETRIC:-$build/tests/nonparametric/bench_nonparametric}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
[ -x "$bench" ] || { echo "build bench_nonparametric first ($bench missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== engine alone"
"$bench" 1000000

awk 'BEGIN {
  srand(7);
  print "trat;bloco;y";
  for (i = 0; i < 1000000; i++) {
    t = i % 10 + 1;
    printf "%d;%d;%.1f\n", t, int(i / 10) + 1, 100 + 0.3 * t + (rand() + rand() + rand() - 1.5) * 20;
  }
}' > "$work/np.csv"
echo "== ondrel-batch nonparametric (N = 10^6, k = 10), reading the .csv included"
ms() { echo $(( $(date +%s%N) / 1000000 )); }
start=$(ms)
"$batch" nonparametric --table "$work/np.csv" --class trat --response y > /dev/null
echo "Kruskal-Wallis: $(( $(ms) - start )) ms"
start=$(ms)
"$batch" nonparametric --table "$work/np.csv" --class trat --response y --block bloco > /dev/null
echo "Friedman:       $(( $(ms) - start )) ms"
