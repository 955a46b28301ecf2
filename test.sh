#!/usr/bin/env bash
# Installs what is missing, builds Ondrel and runs every test twice: under C.UTF-8,
# and as the Brazilian user nearly every person using the program is
# (pt_BR.UTF-8, whose decimal separator is the comma), so that a number read or
# written through the process locale fails here.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
cmake --preset release >/dev/null
cmake --build --preset release
status=0
for locale in C.UTF-8 pt_BR.UTF-8; do
  echo "== ctest under LC_ALL=$locale" >&2
  LANG="$locale" LC_ALL="$locale" ctest --preset release -j "$(nproc)" "$@" || status=1
done
exit "$status"
