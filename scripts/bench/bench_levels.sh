#!/usr/bin/env bash
# Reports whose comparisons grow with the square of the levels, at 10^4 levels.
# Goal: every bootstrap method and every test of a split interaction within 5 s and
# 200 MB (the pairwise parts past their limits are left out with a note saying how
# to get them).
#  1. ondrel-batch bootstrap, 10^4 treatments x 10 observations (10^5 records), the
#     default B = 2000, each --method;
#  2. ondrel-batch anova trat + bloco + trat*bloco with 10^4 treatments x 5 blocks
#     x 2 plots, the interaction split by trat (5 splits of 10^4 means) with each test.
# Prints wall time, processor time, peak memory and the report's size.
#   scripts/bench/bench_levels.sh [build/release]
set -euo pipefail
cd "$(dirname "$0")/../.."
batch="${1:-build/release}/src/cli/ondrel-batch"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; load $(cut -d' ' -f1-3 /proc/loadavg)"
awk 'BEGIN { srand(3); print "trat;y";
  for (i = 0; i < 100000; i++) printf "%d;%.4f\n", i % 10000 + 1, 100 + 0.001 * (i % 10000) + (rand() + rand() + rand() - 1.5) * 20 }' \
  > "$work/boot.csv"
awk 'BEGIN { srand(4); print "trat;bloco;y";
  for (t = 1; t <= 10000; t++) for (b = 1; b <= 5; b++) for (r = 1; r <= 2; r++)
    printf "%d;%d;%.4f\n", t, b, 100 + 0.001 * t + b + (rand() - 0.5) * 20 }' > "$work/split.csv"
run() {
  local what=$1
  shift
  /usr/bin/time -f "%e %U %M" -o "$work/time" "$batch" "$@" > "$work/out" 2> /dev/null || true
  read -r wall user rss < "$work/time"
  printf '%-34s %8s s %8s s %8.1f MB %10s bytes\n' "$what" "$wall" "$user" "$(echo "$rss / 1024" | bc -l)" \
    "$(stat -c %s "$work/out")"
}
printf '%-34s %10s %10s %11s %16s\n' "" "relógio" "processador" "pico" "relatório"
for method in tukey snk control:1 scott-knott; do
  run "bootstrap $method" bootstrap --table "$work/boot.csv" --class trat --response y \
    --method "$method" --seed 1
done
for test in tukey snk bonferroni lsd scott-knott waller-duncan; do
  run "anova trat*bloco/trat $test" anova --table "$work/split.csv" --model trat --model bloco \
    --model 'trat*bloco' --response y --test "trat*bloco:$test:0.05:trat"
done
