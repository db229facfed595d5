#!/usr/bin/env bash
# Installs what is needed, builds and runs the whole test suite (offscreen).
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
"$radice/scripts/dipendenze.sh"
"$radice/scripts/compila.sh" "$@"
ctest --test-dir "$radice/build" --output-on-failure -j"$(nproc)"
