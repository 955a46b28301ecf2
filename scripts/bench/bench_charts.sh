#!/usr/bin/env bash
# The charts of an analysis (--chart) at 10^6 records and 200 treatments: the analysis
# with Tukey, the regression on the levels and the split of an interaction alone, then
# with each chart kind written as PNG (300 dpi), SVG and PDF. Goal: the tables and
# every chart together add at most 1 s. Wall times, best of three.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
rows="${ROWS:-1000000}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v n="$rows" 'BEGIN { srand(7); print "trat,dose,bloco,y";
  for (i = 0; i < n; i++) {
    t = i % 200 + 1; d = (int(i / 200) % 5) * 25;
    printf "T%d,%d,%d,%.4f\n", t, d, int(i / 1000) % 10 + 1, 50 + t * 0.01 + d * 0.2 - d * d * 0.001 + rand() }
}' > "$work/ensaio.csv"
args=(anova --table "$work/ensaio.csv" --model bloco --model trat --model dose --model 'trat*dose'
      --response y --test trat:tukey --test dose:regression --regression dose:1,2
      --test 'trat*dose:tukey:0.05:dose' --letters conventional --decimal-separator ,)
best() {
  local best=999
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s.%N)
    "$@" > /dev/null
    t1=$(date +%s.%N)
    best=$(echo "$t0 $t1 $best" | awk '{ d = $2 - $1; print (d < $3 ? d : $3) }')
  done
  echo "$best"
}
base=$(best "$batch" "${args[@]}")
printf "%-28s %8.3f s\n" "sem gráficos" "$base"
for kind in means:trat interaction:trat*dose box:trat regression:dose residuals qq; do
  for ext in png svg pdf; do
    t=$(best "$batch" "${args[@]}" --chart "$kind:$work/g.$ext")
    printf "%-28s %8.3f s  (+%.3f s; %s bytes)\n" "$kind .$ext" "$t" \
      "$(echo "$t $base" | awk '{print $1 - $2}')" "$(stat -c %s "$work/g.$ext")"
  done
done
all=(--tables "$work/tabelas.xlsx")
for kind in means:trat interaction:trat*dose box:trat regression:dose residuals qq; do
  all+=(--chart "$kind:$work/${kind%%:*}.png")
done
t=$(best "$batch" "${args[@]}" "${all[@]}")
printf "%-28s %8.3f s  (+%.3f s)\n" "tabelas + 6 gráficos PNG" "$t" "$(echo "$t $base" | awk '{print $1 - $2}')"
