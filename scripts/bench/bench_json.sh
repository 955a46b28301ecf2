#!/usr/bin/env bash
# --json at 10^6 records and 200 treatments: the analysis with Tukey and SNK alone,
# then with the typed result written as JSON. Goal: the JSON adds little (it holds
# the tables and means, not the records). Wall and processor times, best of three.
set -euo pipefail
source "$(dirname "$0")/common.sh"
trial "$work/ensaio.csv"
args=(anova --table "$work/ensaio.csv" --model trat --model bloco --response y
      --test trat:tukey --test trat:snk --letters conventional)
read -r base_wall base_cpu < <(best "$batch" "${args[@]}")
read -r json_wall json_cpu < <(best "$batch" "${args[@]}" --json "$work/resultado.json")
printf "%-12s wall %7.3f s  cpu %7.3f s\n" "sem --json" "$base_wall" "$base_cpu"
printf "%-12s wall %7.3f s  cpu %7.3f s  (+%.3f s wall, +%.3f s cpu; %s bytes)\n" "com --json" \
  "$json_wall" "$json_cpu" "$(echo "$json_wall $base_wall" | awk '{print $1 - $2}')" \
  "$(echo "$json_cpu $base_cpu" | awk '{print $1 - $2}')" "$(stat -c %s "$work/resultado.json")"
