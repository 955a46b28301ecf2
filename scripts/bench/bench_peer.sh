#!/usr/bin/env bash
# Side by side with the peer a user with big data would pick instead: R scripts on
# data.table (scripts/bench/peer/), run on the same files in the same run when R and
# data.table are installed (apt-get install r-base-core r-cran-data.table), skipped
# otherwise. Prints wall and processor time and peak memory of each whole process,
# and the ratio peer / Ondrel (above 1: Ondrel is faster).
#  1. reading a CSV of 10^6 records x 10 numeric columns (the reading alone: Ondrel's
#     figure from `convert --timing`, the peer's from system.time(fread));
#  2. analysis of variance bloco + A + B + A*B with Tukey on A, from a CSV of
#     ANOVA_ROWS records (default 10^7; 1 % of the responses blank with MISSING=1);
#  3. descriptive statistics of 5x10^6 values by a class of 1,000 levels, from CSV.
# Goals: 1. >= 4x the reading throughput of before; 2. >= 2x the peer; 3. >= 2x the
# peer. On a shared machine compare the processor times; the wall times grow with the
# load (printed first).
#   scripts/bench/bench_peer.sh        (ANOVA_ROWS=1000000 for a quicker run)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
anovaRows="${ANOVA_ROWS:-10000000}"
byRows="${BY_ROWS:-5000000}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bench_peer needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
peer=1
if ! command -v Rscript > /dev/null || ! Rscript -e 'library(data.table)' > /dev/null 2>&1; then
  peer=0
  echo "R with data.table not installed: the peer's figures are left out"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; load $(cut -d' ' -f1-3 /proc/loadavg)"

# measure label cmd...: runs the command, keeps "wall user+sys peakKiB" in $work/last
measure() {
  local label="$1"; shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" > "$work/out" 2> "$work/err" || {
    echo "$label failed:"; cat "$work/err"; return 1; }
  read -r wall user sys rss < "$work/time"
  cpu=$(echo "$user + $sys" | bc -l)
  echo "$wall $cpu $rss" > "$work/last"
  printf '  %-10s relógio %7.2f s  processador %7.2f s  pico %7.0f MB\n' "$label" "$wall" "$cpu" \
    "$(echo "$rss / 1024" | bc -l)"
}
ratio() {  # ondrel-figures peer-figures
  read -r ow oc _ < "$1"; read -r pw pc _ < "$2"
  printf '  razão par/Ondrel: relógio %.2fx, processador %.2fx\n' "$(echo "$pw / $ow" | bc -l)" \
    "$(echo "$pc / $oc" | bc -l)"
}

echo "== 1. leitura de CSV, 10^6 registros x 10 colunas"
awk 'BEGIN { srand(11); print "v1;v2;v3;v4;v5;v6;v7;v8;v9;v10";
  for (i = 0; i < 1000000; i++) {
    line = sprintf("%.3f", rand() * 100);
    for (c = 2; c <= 10; c++) line = line ";" sprintf("%.3f", rand() * 100);
    print line } }' > "$work/read.csv"
echo "  arquivo: $(du -m "$work/read.csv" | cut -f1) MB"
measure ondrel "$batch" convert "$work/read.csv" "$work/read.fdt" --timing
readOndrel=$(grep -aoE 'leitura[^0-9]*[0-9.,]+' "$work/err" | head -1 | grep -oE '[0-9.,]+$' | tr , .)
echo "  Ondrel, a leitura: ${readOndrel:-?} s"
if [ "$peer" = 1 ]; then
  measure data.table Rscript scripts/bench/peer/read_csv.R "$work/read.csv"
  readPeer=$(tail -1 "$work/out")
  echo "  data.table, a leitura (fread): $readPeer s"
  [ -n "$readOndrel" ] && printf '  razão par/Ondrel na leitura: %.2fx\n' "$(echo "$readPeer / $readOndrel" | bc -l)"
fi
rm -f "$work/read.csv" "$work/read.fdt"

echo "== 2. Anava bloco + A + B + A*B e Tukey em A, $anovaRows registros de CSV"
awk -v n="$anovaRows" -v missing="${MISSING:-0}" 'BEGIN {
  srand(1);
  print "bloco;A;B;y";
  for (i = 0; i < n; i++) {
    b = i % 4 + 1; a = int(i / 4) % 10 + 1; c = int(i / 40) % 25 + 1;
    y = 50 + 0.3 * a + 0.1 * c + 0.5 * b + (rand() + rand() + rand() - 1.5) * 3;
    if (missing && rand() < 0.01) printf "%d;%d;%d;\n", b, a, c;
    else printf "%d;%d;%d;%.3f\n", b, a, c, y;
  }
}' > "$work/anova.csv"
echo "  arquivo: $(du -m "$work/anova.csv" | cut -f1) MB"
measure ondrel "$batch" anova --table "$work/anova.csv" --model bloco --model A --model B \
  --model 'A*B' --response y --test A:tukey --timing
cp "$work/last" "$work/ondrel"
grep -a "tempo\|leitura\|análise" "$work/err" | sed 's/^/  /' | head -4 || true
if [ "$peer" = 1 ]; then
  measure data.table Rscript scripts/bench/peer/anova_tukey.R "$work/anova.csv"
  tail -1 "$work/out" | sed 's/^/  data.table: /'
  ratio "$work/ondrel" "$work/last"
fi
rm -f "$work/anova.csv"

echo "== 3. estatística descritiva por classe de 1000 níveis, $byRows valores de CSV"
awk -v n="$byRows" 'BEGIN { srand(7); print "a;nivel";
  for (i = 0; i < n; i++) printf "%.4f;%d\n", 50 + (rand() + rand() + rand() - 1.5) * 6, int(rand() * 1000) + 1 }' \
  > "$work/by.csv"
measure ondrel "$batch" descriptive --table "$work/by.csv" --column a --by nivel --timing
cp "$work/last" "$work/ondrel"
if [ "$peer" = 1 ]; then
  measure data.table Rscript scripts/bench/peer/descriptive_by.R "$work/by.csv"
  tail -1 "$work/out" | sed 's/^/  data.table: /'
  ratio "$work/ondrel" "$work/last"
fi
