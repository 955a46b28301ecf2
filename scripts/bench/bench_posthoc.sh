#!/usr/bin/env bash
# Duncan, Scheffé and Dunnett (20 and 200 treatments, and unequal replication), the
# residual checks (Shapiro-Wilk, Bartlett, Levene, studentized residuals) and the
# Box-Cox profile at a million records. Goal: each added analysis within 1 s.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build/release}"
bench="${ONDREL_BENCH_POSTHOC:-$build/tests/comparisons/bench_posthoc}"
rows="${ROWS:-1000000}"
[ -x "$bench" ] || { echo "build bench_posthoc first ($bench missing)" >&2; exit 1; }
echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; $rows records"
"$bench" "$rows"
