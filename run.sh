#!/usr/bin/env bash
# Installs what is missing, builds Ondrel and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/src/gui/ondrel "$@"
