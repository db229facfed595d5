#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-sanitizer/ and runs each for the
# given number of seconds (default 60), starting from its stored corpus under
# tests/fixtures/fuzz/. New inputs go to build-sanitizer/corpora/, crashes to
# build-sanitizer/artefatti/; a crash is kept by copying it into the stored corpus,
# where the ordinary test tst_corpora_fuzz replays it.
#
#   scripts/fuzz.sh [SECONDI] [BERSAGLIO...]
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
secondi="${1:-60}"
shift || true
bersagli=("$@")
[ ${#bersagli[@]} -gt 0 ] || bersagli=(scheda password valore nome_catalogo foto nome_allegato importa_csv importa_foglio scansione miniature backup statistiche)
cartella="$radice/build-sanitizer"

CC=clang CXX=clang++ cmake -S "$radice" -B "$cartella" -G Ninja -DVESTALURIA_FUZZ=ON -DVESTALURIA_BENCH=OFF >/dev/null
cmake --build "$cartella" --target $(printf 'fuzz_%s ' "${bersagli[@]}")

export LSAN_OPTIONS="suppressions=$radice/tests/lsan.supp"
stato=0
for b in "${bersagli[@]}"; do
  mkdir -p "$cartella/corpora/$b" "$cartella/artefatti/$b"
  registro="$cartella/artefatti/$b.log"
  if "$cartella/tests/fuzz/fuzz_$b" -max_total_time="$secondi" -print_final_stats=1 -timeout=20 \
      -rss_limit_mb=4096 -artifact_prefix="$cartella/artefatti/$b/" \
      "$cartella/corpora/$b" "$radice/tests/fixtures/fuzz/$b" >"$registro" 2>&1; then
    esito="nessun crash"
  else
    esito="CRASH: vedere $registro e $cartella/artefatti/$b/"
    stato=1
  fi
  esecuzioni=$(sed -n 's/^stat::number_of_executed_units: *//p' "$registro" | tail -1)
  tempo=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$registro" | tail -1)
  printf '%-14s %12s esecuzioni %6s s  %s\n' "$b" "${esecuzioni:-?}" "${tempo:-?}" "$esito"
done
exit $stato
