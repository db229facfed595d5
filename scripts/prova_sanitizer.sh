#!/usr/bin/env bash
# Builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitizer/ (the fuzz targets included) and runs the test suite there,
# which also passes every stored fuzz corpus once through its target.
# Extra arguments go to the configuration (cmake -D...).
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
cartella="$radice/build-sanitizer"
"$radice/scripts/dipendenze.sh"
CC=clang CXX=clang++ cmake -S "$radice" -B "$cartella" -G Ninja -DVESTALURIA_FUZZ=ON -DVESTALURIA_BENCH=OFF "$@"
cmake --build "$cartella" -j"$(nproc)"
ctest --test-dir "$cartella" --output-on-failure -j"$(nproc)"
