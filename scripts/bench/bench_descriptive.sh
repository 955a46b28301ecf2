#!/usr/bin/env bash
# Descriptive statistics at a million values: five columns of 10^6 values with every
# analysis ticked (basic statistics, percentiles 1 in 1 %, normality, the three tests
# on the mean, frequency table), and a by-variable of 1,000 levels of 1,000 values.
# Goal: each ondrel-batch descriptive run within 1 s on this machine (reading the
# .fdt file included; the analysis time is printed apart by --timing). Also a typed
# sample of 10,000 values (the typed-sample path).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
rows="${ROWS:-1000000}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; $rows records"
awk -v n="$rows" 'BEGIN {
  srand(7);
  print "a;b;c;d;e;nivel";
  for (i = 0; i < n; i++) {
    printf "%.4f;%.4f;%.4f;%.3f;%d;%d\n", 50 + (rand() + rand() + rand() - 1.5) * 6,
      rand() * 100, -log(1 - rand()) * 3, 20 + (rand() - 0.5) * 4, int(rand() * 50),
      int(i / 1000) + 1;
  }
}' > "$work/big.csv"
"$batch" convert "$work/big.csv" "$work/big.fdt" > /dev/null 2>&1
awk 'BEGIN { srand(3); for (i = 0; i < 10000; i++) printf "%s%.3f", (i ? "," : ""), rand() * 1000 }' \
  > "$work/typed.txt"

run() {  # label, then the command
  local label="$1"; shift
  echo "== $label"
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "processo: %e s no total (CPU: %U s usuário + %S s sistema), pico de memória %M KiB" "$@" 2>&1 > /dev/null
  else
    "$@" 2>&1 > /dev/null
  fi
}
all=(--percentiles 1:1 --normality --mean-test 50 --frequencies --timing)
run "5 colunas x $rows valores, todas as análises" "$batch" descriptive --table "$work/big.fdt" \
  --column a --column b --column c --column d --column e "${all[@]}"
run "por variável: 1000 níveis x 1000 valores, todas as análises" "$batch" descriptive \
  --table "$work/big.fdt" --column a --by nivel "${all[@]}"
run "amostra digitada de 10000 valores" "$batch" descriptive --sample "$(cat "$work/typed.txt")"
