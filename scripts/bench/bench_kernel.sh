#!/usr/bin/env bash
# Kernel density estimate. Goals: 10^6 values, 500 points, Gaussian kernel within
# 0.2 s for the estimate, within 1e-9 of the direct sum; a re-estimation in the chart
# window on 10^5 values within 50 ms.
#  1. the estimator alone (bench_kernel_estimate): every kernel at 10^6 values, and
#     the largest difference from the direct sum at 20,000 values;
#  2. the chart window's re-estimation with redraw at 10^5 values (offscreen);
#  3. ondrel-batch kernel end to end on a CSV of 10^6 values.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
engine="$build/tests/kernel/bench_kernel_estimate"
chart="$build/tests/gui/kernel/bench_kernel_chart"
rows="${ROWS:-1000000}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
[ -x "$engine" ] || { echo "build bench_kernel_estimate first ($engine missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== estimator alone"
for k in gaussian epanechnikov quartic triangular uniform; do "$engine" "$rows" 500 "$k"; done
"$engine" 20000 500 gaussian
if [ -x "$chart" ]; then
  echo "== chart window"
  QT_QPA_PLATFORM=offscreen "$chart" 100000 500 2>/dev/null
fi

awk -v n="$rows" 'BEGIN { srand(3); print "v";
  for (i = 0; i < n; i++) printf "%.6f\n", 10 + 3 * (rand() + rand() + rand() + rand() - 2) }' \
  > "$work/big.csv"
echo "== ondrel-batch kernel, $rows values from CSV"
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "processo: %e s no total, pico de memória %M KiB" \
    "$batch" kernel --table "$work/big.csv" --column v --points 500 --no-report --timing \
    --chart "$work/big.png"
else
  "$batch" kernel --table "$work/big.csv" --column v --points 500 --no-report --timing
fi
