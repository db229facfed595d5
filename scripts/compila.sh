#!/usr/bin/env bash
# Configures and builds into build/ (extra arguments go to CMake's configure step).
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$radice" -B "$radice/build" -G Ninja -DVESTALURIA_WERROR=ON "$@"
cmake --build "$radice/build" -j"$(nproc)"
