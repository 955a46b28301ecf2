#!/usr/bin/env bash
# Linear regression and model selection at scale, through ondrel-batch:
#  1. 1,000,000 records x 20 terms (x1..x10 and their squares), one response, every
#     report section except the listing of predicted values. Goal: within 1 s.
#  2. stepwise selection over 30 candidate terms on 100,000 records. Goal: within 1 s.
# --timing separates the table reading from the analysis and report.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
rows="${ROWS:-1000000}"
selrows="${SELECTION_ROWS:-100000}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB"
make_table() {  # records, columns, file
  awk -v n="$1" -v k="$2" 'BEGIN {
    srand(7);
    h = "y"; for (j = 1; j <= k; j++) h = h ";x" j; print h;
    for (i = 0; i < n; i++) {
      y = 0; line = "";
      for (j = 1; j <= k; j++) { x = rand() * 10; line = line ";" sprintf("%.4f", x);
                                 if (j <= 5) y += j * x; }
      printf "%.4f%s\n", y + (rand() - 0.5) * 4, line;
    }
  }' > "$3.csv"
  "$batch" convert "$3.csv" "$3.fdt" > /dev/null 2>&1
}

run() {  # label, then the command
  local label="$1"; shift
  echo "== $label"
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "processo: %e s no total, pico de memória %M KiB" "$@" 2>&1 > /dev/null
  else
    "$@" 2>&1 > /dev/null
  fi
}

make_table "$rows" 10 "$work/big"
terms=()
for j in $(seq 1 10); do terms+=(--term "x$j" --term "x$j^2"); done
run "regression: $rows registros x 20 termos (.fdt)" "$batch" regression --table "$work/big.fdt" \
  "${terms[@]}" --response y --show type1,type2,partial,xtx,inverse,standardized --timing

make_table "$selrows" 30 "$work/sel"
cands=()
for j in $(seq 1 30); do cands+=(--term "x$j"); done
run "selection stepwise: $selrows registros x 30 candidatos (.fdt)" "$batch" selection \
  --table "$work/sel.fdt" "${cands[@]}" --response y --method stepwise --entry 0.05 --stay 0.05 --timing
