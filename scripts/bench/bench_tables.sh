#!/usr/bin/env bash
# The tables for a paper (--tables) at 10^6 records and 200 treatments: the analysis
# with Tukey and SNK alone, then with the tables written to .xlsx, .ods, .csv and
# .html. Goal: the tables add at most 1 s. Wall times, best of three.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
rows="${ROWS:-1000000}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v n="$rows" 'BEGIN { srand(7); print "trat,bloco,y";
  for (i = 0; i < n; i++) printf "T%d,%d,%.4f\n", i % 200 + 1, int(i / 200) % 10 + 1, 50 + (i % 200) * 0.01 + rand() }' \
  > "$work/ensaio.csv"
args=(anova --table "$work/ensaio.csv" --model trat --model bloco --response y
      --test trat:tukey --test trat:snk --letters conventional)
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
printf "%-8s %8.3f s\n" "sem" "$base"
for ext in xlsx ods csv html; do
  t=$(best "$batch" "${args[@]}" --tables "$work/tabelas.$ext")
  printf "%-8s %8.3f s  (+%.3f s; %s bytes)\n" ".$ext" "$t" "$(echo "$t $base" | awk '{print $1 - $2}')" \
    "$(stat -c %s "$work/tabelas.$ext")"
done
