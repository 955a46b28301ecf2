#!/usr/bin/env bash
# Analysis of variance at a million records: model bloco (4 levels), A (10),
# B (25), A*B, one response. Goal: the whole report within 1 s; memory beyond the
# table of a few bytes per record and factor.
#  1. the engine alone on a table built in memory (bench_anova_engine): time of
#     the analysis and report, peak memory above the table;
#  2. ondrel-batch anova end to end, from a .fdt file and from a CSV file (the
#     reading time is the table reader's).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
engine="${ONDREL_BENCH_ANOVA:-$build/tests/anova/bench_anova_engine}"
rows="${ROWS:-1000000}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
[ -x "$engine" ] || { echo "build bench_anova_engine first ($engine missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; $rows records"
echo "== engine alone (table in memory)"
"$engine" "$rows"

awk -v n="$rows" 'BEGIN {
  srand(1);
  print "bloco;A;B;y";
  for (i = 0; i < n; i++) {
    b = i % 4 + 1; a = int(i / 4) % 10 + 1; c = int(i / 40) % 25 + 1;
    printf "%d;%d;%d;%.3f\n", b, a, c, 50 + 0.3 * a + 0.1 * c + 0.5 * b + (rand() + rand() + rand() - 1.5) * 3;
  }
}' > "$work/big.csv"
"$batch" convert "$work/big.csv" "$work/big.fdt" > /dev/null 2>&1

run() {  # label, then the command
  local label="$1"; shift
  echo "== $label"
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "processo: %e s no total, pico de memória %M KiB" "$@" 2>&1 > /dev/null
  else
    "$@" 2>&1 > /dev/null
  fi
}
model=(--model bloco --model A --model B --model 'A*B' --response y --timing)
run "ondrel-batch anova, tabela .fdt" "$batch" anova --table "$work/big.fdt" "${model[@]}"
run "ondrel-batch anova, tabela .csv" "$batch" anova --table "$work/big.csv" "${model[@]}"

# Missing plots: the same layout with 1 % of the responses blank at random, so the
# cells are unbalanced and the table holds sequential least-squares sums (fitted
# from the 1,000 cells, not the records). Goal: ≤ 1 s and ≤ 200 MB with Tukey on A and B.
awk 'BEGIN { srand(7); FS = OFS = ";" } NR == 1 { print; next } { if (rand() < 0.01) $4 = ""; print }' \
  "$work/big.csv" > "$work/missing.csv"
"$batch" convert "$work/missing.csv" "$work/missing.fdt" > /dev/null 2>&1
unbalanced=(--model bloco --model A --model B --model 'A*B' --response y
            --test A:tukey --test B:tukey --timing)
run "ondrel-batch anova, 1 % das parcelas perdidas, Tukey em A e B (.fdt)" \
  "$batch" anova --table "$work/missing.fdt" "${unbalanced[@]}"
"$batch" anova --table "$work/missing.fdt" "${unbalanced[@]}" 2>/dev/null | grep -a "desbalanceados" | head -1
