#!/usr/bin/env bash
# Experimental designs at 10^5 plots (10 blocks x 10^4 treatments, DBC) and at the
# limit of 10^6 plots. Goal: plan generated, randomised, saved and its field book
# written within 1 s for 10^5 plots.
#  1. the engine alone (bench_designs_engine): draw, save, field book;
#  2. ondrel-batch design end to end (field book to /dev/null), .fdt and .csv;
#  3. a square lattice 100 x 100 with 10 replications (10^5 plots).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
engine="${ONDREL_BENCH_DESIGNS:-$build/tests/designs/bench_designs_engine}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
[ -x "$engine" ] || { echo "build bench_designs_engine first ($engine missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB"
echo "== engine alone, 10 blocks x 10000 treatments"
"$engine" "$work/e1.fdt" 10 10000
echo "== engine alone, 100 blocks x 10000 treatments (the 10^6 limit)"
"$engine" "$work/e2.fdt" 100 10000

run() {  # label, then the command
  local label="$1"; shift
  echo "== $label"
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "processo: %e s no total, pico de memória %M KiB" "$@" 2>&1 > /dev/null
  else
    local t0; t0=$(date +%s.%N)
    "$@" > /dev/null
    echo "processo: $(echo "$(date +%s.%N) - $t0" | bc) s"
  fi
}
run "ondrel-batch design rcbd, 10^5 plots, .fdt" \
  "$batch" design rcbd --replications 10 --factor trat:10000 --seed 1 --out "$work/b1.fdt"
run "ondrel-batch design rcbd, 10^5 plots, .csv" \
  "$batch" design rcbd --replications 10 --factor trat:10000 --seed 1 --out "$work/b1.csv"
run "ondrel-batch design crd split plot, 10^5 plots (100 x 50 x 20)" \
  "$batch" design crd --replications 20 --factor a:100 --subplot b:50 --seed 1 --out "$work/b2.fdt"
run "ondrel-batch design lattice 100 x 100, 10 replications (10^5 plots)" \
  "$batch" design lattice --replications 10 --blocks 100 --block-size 100 --seed 1 --out "$work/b3.fdt"
