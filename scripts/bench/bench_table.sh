#!/usr/bin/env bash
# Table files at a million records by twenty columns (16 numeric, 4 text): CSV
# import, .fdt save and .fdt load through `ondrel-batch convert --timing`, and the
# memory the loaded table holds against its raw cell data (8 bytes per number plus
# the bytes of each text). Goals: load and save below 1 s each, CSV import below
# 2 s, memory within 1.5 times the raw cell data.
set -euo pipefail
cd "$(dirname "$0")/../.."
batch="${ONDREL_BATCH:-build/release/src/cli/ondrel-batch}"
rows="${ROWS:-1000000}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; $rows x 20"
awk -v n="$rows" 'BEGIN {
  srand(7);
  h = "trat;bloco;local;obs";
  for (c = 1; c <= 16; c++) h = h ";v" c;
  print h;
  for (r = 1; r <= n; r++) {
    line = "T" (r % 12) ";B" (r % 4) ";Fazenda " (r % 30) ";parcela " r;
    for (c = 1; c <= 16; c++) line = line ";" sprintf("%.6f", rand() * 1000 - 500);
    print line;
  }
}' > "$work/big.csv"
echo "CSV: $(du -h "$work/big.csv" | cut -f1)"

run() {  # label, then the command; prints the batch tool's timings and peak memory
  local label="$1"; shift
  echo "== $label"
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "pico de memória do processo: %M KiB; tempo total %e s (usuário %U s, sistema %S s)" "$@"
  else
    "$@"
  fi
}

run "CSV -> .fdt (leitura = importação CSV; gravação = .fdt)" \
  "$batch" convert "$work/big.csv" "$work/big.fdt" --timing
echo ".fdt: $(du -h "$work/big.fdt" | cut -f1)"
run ".fdt -> .fdt (leitura = carga .fdt; gravação = .fdt)" \
  "$batch" convert "$work/big.fdt" "$work/copy.fdt" --timing
cmp "$work/big.fdt" "$work/copy.fdt" && echo "cópia idêntica byte a byte"
