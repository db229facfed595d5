#!/usr/bin/env bash
# Configures and builds into build/ (extra arguments go to CMake's configure step).
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
source "$radice/scripts/cache_compilatore.sh"
cmake -S "$radice" -B "$radice/build" -G Ninja -DVESTALURIA_WERROR=ON "${lanciatore[@]}" "$@"
cmake --build "$radice/build" -j"$(nproc)"
