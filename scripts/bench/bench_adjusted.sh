#!/usr/bin/env bash
# Adjusted (least-squares) means, the analysis of covariance and a group of
# experiments at 10^6 records. Goal (wall time of the analysis, reading the .csv
# apart): each <= 1 s. A randomized block trial of 200 treatments in 50 blocks at 10
# sites, 10 records per site, block and treatment, 1 % of the responses lost, with a
# covariate:
#  1. Tukey on the observed means (the reference);
#  2. Tukey-Kramer on the adjusted means (--adjusted-means);
#  3. the analysis of covariance (--covariate), Tukey on the adjusted means;
#  4. the joint analysis of the 10 sites (--experiment local --within bloco), Tukey;
#  5. a 10 x 10 lattice in 4 replications (rows, columns and two shifted arrangements
#     of the grid), 2,500 records per plot: the analysis with the information between
#     blocks recovered, Tukey on the adjusted means.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; load $(cut -d' ' -f1-3 /proc/loadavg)"
awk 'BEGIN {
  srand(11);
  print "local;trat;bloco;estande;y";
  for (i = 0; i < 1000000; i++) {
    t = i % 200 + 1; b = int(i / 200) % 50 + 1; l = int(i / 100000) + 1;
    x = 40 + (rand() - 0.5) * 10;
    y = 100 + 0.05 * t + 0.2 * b + 0.5 * x + (rand() + rand() + rand() - 1.5) * 4;
    y += l;
    if (rand() < 0.01) printf "%d;%d;%d;%.1f;\n", l, t, b, x;
    else printf "%d;%d;%d;%.1f;%.2f\n", l, t, b, x, y;
  }
}' > "$work/adj.csv"
base=(anova --table "$work/adj.csv" --model bloco --model trat --response y --test trat:tukey --timing)
for case in "observadas:" "ajustadas:--adjusted-means" "covariância:--covariate estande" \
  "experimentos:--experiment local --within bloco"; do
  name="${case%%:*}"; flags="${case#*:}"
  # shellcheck disable=SC2086
  times=$("$batch" "${base[@]}" $flags 2>&1 >/dev/null | grep -i "tempo\|análise\|leitura" | tr '\n' ' ')
  echo "$name: $times"
done
awk 'BEGIN {
  srand(13);
  print "rep;bloco;trat;y";
  for (i = 0; i < 1000000; i++) {
    p = i % 400; r = int(p / 100); b = int((p % 100) / 10); l = p % 10;
    if (r == 0) t = b * 10 + l; else if (r == 1) t = l * 10 + b;
    else if (r == 2) t = ((b + l) % 10) * 10 + l; else t = ((b + 3 * l) % 10) * 10 + l;
    y = 50 + 0.02 * t + (b * 7 % 5) * (r + 1) * 0.3 + (rand() - 0.5) * 2;
    printf "%d;%d;%d;%.2f\n", r + 1, b + 1, t + 1, y;
  }
}' > "$work/lattice.csv"
times=$("$batch" anova --table "$work/lattice.csv" --model rep --model 'bloco(rep)' --model trat \
  --response y --test trat:tukey --timing 2>&1 >/dev/null | tr '\n' ' ')
echo "látice: $times"
