#!/usr/bin/env bash
# Builds the libraries and the executable in build-make/ with CMake's default
# generator (Unix Makefiles) rather than Ninja, so that a build that only one
# generator can link is seen at once. Through ccache it reuses the objects of build/.
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
source "$radice/scripts/cache_compilatore.sh"
cmake -S "$radice" -B "$radice/build-make" -DVESTALURIA_WERROR=ON -DVESTALURIA_TESTS=OFF -DVESTALURIA_BENCH=OFF \
  "${lanciatore[@]}" "$@"
cmake --build "$radice/build-make" -j"$(nproc)" --target VestaluriaPro
