#!/usr/bin/env bash
# Import and export of a 100,000 x 10 table in every spreadsheet format, side by side
# with LibreOffice in headless mode converting the same files (when it is installed).
#
#   scripts/bench/bench_spreadsheet.sh [ROWS]
#
# Ours: `ondrel-batch convert --timing` (reading and writing timed apart; the .fdt
# side of each conversion is a few milliseconds). LibreOffice: wall time of
# `soffice --headless --convert-to`, start-up included, reading a spreadsheet into
# CSV (import) and CSV into a spreadsheet (export), with a profile warmed up first.
set -euo pipefail
cd "$(dirname "$0")/../.."
rows=${1:-100000}
batch=${ONDREL_BATCH:-build/release/src/cli/ondrel-batch}
if [ ! -x "$batch" ]; then
  echo "build the release preset first ($batch is missing)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; table: $rows x 10"

# Five numeric columns (integers, decimals, small and large magnitudes) and five text
# columns (codes, accented words, free text).
awk -v n="$rows" 'BEGIN {
  srand(42);
  print "bloco;trat;peso;altura;produção;variedade;local;obs;dose;codigo";
  split("Adubação,Testemunha,Calagem,Irrigação,Ração A", t, ",");
  for (i = 1; i <= n; i++) {
    printf "%d;%d;%.3f;%.6f;%.2f;%s;Fazenda %d;parcela %d - linha %d;%.1f;C%06d\n",
      i % 10 + 1, i % 7 + 1, 20 + rand() * 10, rand(), 1000 + rand() * 9000, t[i % 5 + 1],
      i % 13, i, i % 40, (i % 9) * 12.5, i;
  }
}' | sed 's/\([0-9]\)\.\([0-9]\)/\1,\2/g' > "$work/tabela.csv"
"$batch" convert "$work/tabela.csv" "$work/tabela.fdt" 2>/dev/null

field() { awk -v k="$1" -F': ' '$1 == k {print $2}' | awk '{print $1}'; }
ours_write() {  # format
  "$batch" convert --timing "$work/tabela.fdt" "$work/ours.$1" 2>&1 | field "gravação"
}
ours_read() {  # format file
  "$batch" convert --timing "$2" "$work/lido_$1.fdt" 2>&1 | field "leitura"
}
lo=$(command -v soffice || true)
profile="$work/lo_profile"
lo_convert() {  # filter outdir file
  local t0 t1
  t0=$(date +%s.%N)
  HOME="$work" soffice --headless --norestore "-env:UserInstallation=file://$profile" \
    --convert-to "$1" --outdir "$2" "$3" >/dev/null 2>&1
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f", b - a}'
}
if [ -n "$lo" ]; then
  lo_convert csv "$work/warm" "$work/tabela.csv" >/dev/null  # first run builds the profile
  lo_convert ods "$work/lo" "$work/tabela.csv" >/dev/null
  lo_convert xlsx "$work/lo" "$work/tabela.csv" >/dev/null
fi

printf "\n%-6s %-8s %12s %14s %8s\n" formato sentido "Ondrel (s)" "LibreOffice (s)" razão
for fmt in ods xlsx csv; do
  w=$(ours_write "$fmt")
  r=$(ours_read "$fmt" "$work/ours.$fmt")
  lw="-"; lr="-"
  if [ -n "$lo" ] && [ "$fmt" != csv ]; then
    lw=$(lo_convert "$fmt" "$work/lo_w_$fmt" "$work/tabela.csv")
    lr=$(lo_convert csv "$work/lo_r_$fmt" "$work/lo/tabela.$fmt")
  fi
  for dir in exportar importar; do
    if [ $dir = exportar ]; then o=$w; l=$lw; else o=$r; l=$lr; fi
    ratio="-"
    [ "$l" != "-" ] && ratio=$(awk -v o="$o" -v l="$l" 'BEGIN {printf "%.2f", o / l}')
    printf "%-6s %-8s %12s %14s %8s\n" "$fmt" "$dir" "$o" "$l" "$ratio"
  done
done
if [ "$fmt" = csv ] && [ "$rows" -gt 65535 ]; then :; fi
# Legacy .xls holds at most 65,536 rows: its import is measured on a file that
# LibreOffice writes from the first 65,000 records.
if [ -n "$lo" ]; then
  head -n 65001 "$work/tabela.csv" > "$work/parte.csv"
  lo_convert xls "$work/xls" "$work/parte.csv" >/dev/null
  r=$(ours_read xls "$work/xls/parte.xls")
  lr=$(lo_convert csv "$work/lo_r_xls" "$work/xls/parte.xls")
  printf "%-6s %-8s %12s %14s %8s   (65.000 x 10)\n" xls importar "$r" "$lr" \
    "$(awk -v o="$r" -v l="$lr" 'BEGIN {printf "%.2f", o / l}')"
fi
ls -l "$work"/ours.* | awk '{printf "  %s: %d bytes\n", $NF, $5}' | sed "s|$work/||"
