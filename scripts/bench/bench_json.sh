#!/usr/bin/env bash
# --json at 10^6 records and 200 treatments: the analysis with Tukey and SNK alone,
# then with the typed result written as JSON. Goal: the JSON adds little (it holds
# the tables and means, not the records). Wall and processor times, best of three.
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
# Best of three: wall seconds and processor seconds (user + system).
best() {
  local best_wall=999 best_cpu=999
  for _ in 1 2 3; do
    local out
    /usr/bin/time -o "$work/time" -f "%e %U %S" "$@" > /dev/null 2> /dev/null
    out=$(tail -1 "$work/time")
    best_wall=$(echo "$out $best_wall" | awk '{ print ($1 < $4 ? $1 : $4) }')
    best_cpu=$(echo "$out $best_cpu" | awk '{ c = $2 + $3; print (c < $4 ? c : $4) }')
  done
  echo "$best_wall $best_cpu"
}
read -r base_wall base_cpu < <(best "$batch" "${args[@]}")
read -r json_wall json_cpu < <(best "$batch" "${args[@]}" --json "$work/resultado.json")
printf "%-12s wall %7.3f s  cpu %7.3f s\n" "sem --json" "$base_wall" "$base_cpu"
printf "%-12s wall %7.3f s  cpu %7.3f s  (+%.3f s wall, +%.3f s cpu; %s bytes)\n" "com --json" \
  "$json_wall" "$json_cpu" "$(echo "$json_wall $base_wall" | awk '{print $1 - $2}')" \
  "$(echo "$json_cpu $base_cpu" | awk '{print $1 - $2}')" "$(stat -c %s "$work/resultado.json")"
