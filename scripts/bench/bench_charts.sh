#!/usr/bin/env bash
# The charts of an analysis (--chart) at 10^6 records and 200 treatments: the analysis
# with Tukey, the regression on the levels and the split of an interaction alone, then
# with each chart kind written as PNG (300 dpi), SVG and PDF. Goal: the tables and
# every chart together add at most 1 s. Wall times, best of three.
set -euo pipefail
source "$(dirname "$0")/common.sh"
awk -v n="$rows" 'BEGIN { srand(7); print "trat,dose,bloco,y";
  for (i = 0; i < n; i++) {
    t = i % 200 + 1; d = (int(i / 200) % 5) * 25;
    printf "T%d,%d,%d,%.4f\n", t, d, int(i / 1000) % 10 + 1, 50 + t * 0.01 + d * 0.2 - d * d * 0.001 + rand() }
}' > "$work/ensaio.csv"
args=(anova --table "$work/ensaio.csv" --model bloco --model trat --model dose --model 'trat*dose'
      --response y --test trat:tukey --test dose:regression --regression dose:1,2
      --test 'trat*dose:tukey:0.05:dose' --letters conventional --decimal-separator ,)
read -r base _ < <(best "$batch" "${args[@]}")
printf "%-28s %8.3f s\n" "sem gráficos" "$base"
for kind in means:trat interaction:trat*dose box:trat regression:dose residuals qq; do
  for ext in png svg pdf; do
    read -r t _ < <(best "$batch" "${args[@]}" --chart "$kind:$work/g.$ext")
    printf "%-28s %8.3f s  (+%.3f s; %s bytes)\n" "$kind .$ext" "$t" \
      "$(echo "$t $base" | awk '{print $1 - $2}')" "$(stat -c %s "$work/g.$ext")"
  done
done
all=(--tables "$work/tabelas.xlsx")
for kind in means:trat interaction:trat*dose box:trat regression:dose residuals qq; do
  all+=(--chart "$kind:$work/${kind%%:*}.png")
done
read -r t _ < <(best "$batch" "${args[@]}" "${all[@]}")
printf "%-28s %8.3f s  (+%.3f s)\n" "tabelas + 6 gráficos PNG" "$t" "$(echo "$t $base" | awk '{print $1 - $2}')"
