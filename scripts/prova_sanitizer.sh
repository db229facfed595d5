#!/usr/bin/env bash
# Builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitizer/ and runs the tests there: by default the tests that need no
# window (label "nucleo"), which include passing every stored fuzz corpus once
# through its libFuzzer target; with --tutto the whole suite, windows included.
# Further arguments go to the configuration (cmake -D...).
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
cartella="$radice/build-sanitizer"
bersaglio=(--target prove_nucleo)
etichetta=(-L nucleo)
if [ "${1:-}" = "--tutto" ]; then
  bersaglio=()
  etichetta=()
  shift
fi
"$radice/scripts/dipendenze.sh"
source "$radice/scripts/cache_compilatore.sh"
CC=clang CXX=clang++ cmake -S "$radice" -B "$cartella" -G Ninja -DVESTALURIA_FUZZ=ON -DVESTALURIA_BENCH=OFF "${lanciatore[@]}" "$@"
cmake --build "$cartella" -j"$(nproc)" "${bersaglio[@]}"
ctest --test-dir "$cartella" --output-on-failure -j"$(nproc)" "${etichetta[@]}"
