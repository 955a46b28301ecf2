#!/usr/bin/env bash
# Mean comparisons after the analysis of variance at a million records. Goal: the
# report of each option slot within 1 s.
#  1. the engine alone on a table built in memory (bench_comparisons): 200
#     treatments with Tukey, SNK, Scott-Knott and Waller-Duncan; the split of A*B
#     with 50 x 50 levels with the same tests; each slot timed on its own;
#  2. ondrel-batch anova end to end from a .fdt file with the same slots.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
bench="${ONDREL_BENCH_COMPARISONS:-$build/tests/comparisons/bench_comparisons}"
rows="${ROWS:-1000000}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
[ -x "$bench" ] || { echo "build bench_comparisons first ($bench missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; $rows records"
echo "== engine alone (table in memory, each slot timed inside the runner)"
"$bench" "$rows"

awk -v n="$rows" 'BEGIN {
  srand(3);
  print "trat;A;B;y";
  for (i = 0; i < n; i++) {
    t = i % 200 + 1; a = i % 50 + 1; b = int(i / 50) % 50 + 1;
    printf "%d;%d;%d;%.3f\n", t, a, b, 50 + 0.05 * t + 0.1 * a + 0.05 * b + (rand() + rand() + rand() - 1.5) * 6;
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
run "ondrel-batch anova, sem testes" "$batch" anova --table "$work/big.fdt" \
  --model trat --response y --timing
run "ondrel-batch anova, trat com Tukey, SNK, Scott-Knott e Waller-Duncan" \
  "$batch" anova --table "$work/big.fdt" --model trat --response y --timing \
  --test trat:tukey --test trat:snk --test trat:scott-knott --test trat:waller-duncan
run "ondrel-batch anova, A*B sem testes" "$batch" anova --table "$work/big.fdt" \
  --model A --model B --model 'A*B' --response y --timing
run "ondrel-batch anova, desdobramento de A*B (50 x 50) com Tukey, SNK, Scott-Knott e Waller-Duncan" \
  "$batch" anova --table "$work/big.fdt" --model A --model B --model 'A*B' --response y --timing \
  --test 'A*B:tukey:0.05:A' --test 'A*B:snk:0.05:A' --test 'A*B:scott-knott:0.05:A' \
  --test 'A*B:waller-duncan:0.05:A'
