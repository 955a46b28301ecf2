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

# "wall cpu" in seconds: ours from --timing, LibreOffice from bash's time (its
# processor time counts soffice.bin, the child that does the work).
timing() {  # label
  awk -v k="$1" -F': ' '$1 == k {split($2, w, " "); c = $2; sub(/.*processador /, "", c);
    sub(/ s\).*/, "", c); print w[1], c}'
}
ours_write() {  # format
  "$batch" convert --timing "$work/tabela.fdt" "$work/ours.$1" 2>&1 | timing "gravação"
}
ours_read() {  # format file
  "$batch" convert --timing "$2" "$work/lido_$1.fdt" 2>&1 | timing "leitura"
}
lo=$(command -v soffice || true)
profile="$work/lo_profile"
lo_convert() {  # filter outdir file
  local TIMEFORMAT="%R %U %S"
  { time HOME="$work" soffice --headless --norestore "-env:UserInstallation=file://$profile" \
      --convert-to "$1" --outdir "$2" "$3" >/dev/null 2>&1; } 2>&1 |
    awk '{printf "%.3f %.3f", $1, $2 + $3}'
}
if [ -n "$lo" ]; then
  lo_convert csv "$work/warm" "$work/tabela.csv" >/dev/null  # first run builds the profile
  lo_convert ods "$work/lo" "$work/tabela.csv" >/dev/null
  lo_convert xlsx "$work/lo" "$work/tabela.csv" >/dev/null
fi

row() {  # format direction "ours_wall ours_cpu" "lo_wall lo_cpu" [note]
  set -- "$1" "$2" $3 ${4:-- -} "${5:-}"
  awk -v f="$1" -v d="$2" -v ow="$3" -v oc="$4" -v lw="$5" -v lc="$6" -v note="$7" 'BEGIN {
    r1 = (lw == "-") ? "-" : sprintf("%.2f", ow / lw);
    r2 = (lc == "-") ? "-" : sprintf("%.2f", oc / lc);
    printf "%-5s %-8s %9s %9s %10s %10s %8s %8s %s\n", f, d, ow, oc, lw, lc, r1, r2, note }'
}
printf "\n%-5s %-8s %9s %9s %10s %10s %8s %8s\n" "" "" "Ondrel" "" "LibreOffice" "" "razão" ""
printf "%-5s %-8s %9s %9s %10s %10s %8s %8s\n" formato sentido "real(s)" "cpu(s)" "real(s)" \
  "cpu(s)" real cpu
for fmt in ods xlsx csv; do
  w=$(ours_write "$fmt")
  r=$(ours_read "$fmt" "$work/ours.$fmt")
  lw=""; lr=""
  if [ -n "$lo" ] && [ "$fmt" != csv ]; then
    lw=$(lo_convert "$fmt" "$work/lo_w_$fmt" "$work/tabela.csv")
    lr=$(lo_convert csv "$work/lo_r_$fmt" "$work/lo/tabela.$fmt")
  fi
  row "$fmt" exportar "$w" "$lw"
  row "$fmt" importar "$r" "$lr"
done
# Legacy .xls holds at most 65,536 rows: its import is measured on a file that
# LibreOffice writes from the first 65,000 records.
if [ -n "$lo" ]; then
  head -n 65001 "$work/tabela.csv" > "$work/parte.csv"
  lo_convert xls "$work/xls" "$work/parte.csv" >/dev/null
  r=$(ours_read xls "$work/xls/parte.xls")
  lr=$(lo_convert csv "$work/lo_r_xls" "$work/xls/parte.xls")
  row xls importar "$r" "$lr" "(65.000 x 10)"
fi
echo "carga da máquina: $(cut -d' ' -f1-3 /proc/loadavg)"
ls -l "$work"/ours.* | awk '{printf "  %s: %d bytes\n", $NF, $5}' | sed "s|$work/||"
