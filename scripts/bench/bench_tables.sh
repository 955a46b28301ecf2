#!/usr/bin/env bash
# The tables for a paper (--tables) at 10^6 records and 200 treatments: the analysis
# with Tukey and SNK alone, then with the tables written to .xlsx, .ods, .csv and
# .html. Goal: the tables add at most 1 s. Wall times, best of three.
set -euo pipefail
source "$(dirname "$0")/common.sh"
trial "$work/ensaio.csv"
args=(anova --table "$work/ensaio.csv" --model trat --model bloco --response y
      --test trat:tukey --test trat:snk --letters conventional)
read -r base _ < <(best "$batch" "${args[@]}")
printf "%-8s %8.3f s\n" "sem" "$base"
for ext in xlsx ods csv html; do
  read -r t _ < <(best "$batch" "${args[@]}" --tables "$work/tabelas.$ext")
  printf "%-8s %8.3f s  (+%.3f s; %s bytes)\n" ".$ext" "$t" "$(echo "$t $base" | awk '{print $1 - $2}')" \
    "$(stat -c %s "$work/tabelas.$ext")"
done
