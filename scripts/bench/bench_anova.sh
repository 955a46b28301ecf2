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
