#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-sanitizer/ and runs each for the
# given number of seconds (default 60), starting from its stored corpus under
# tests/fixtures/fuzz/. With no target named, every target that has a stored corpus
# runs. New inputs go to build-sanitizer/corpora/, crashes to
# build-sanitizer/artefatti/; a crash is kept by copying it into the stored corpus,
# where the ordinary test tst_corpora_fuzz replays it.
#
#   scripts/fuzz.sh [SECONDI] [BERSAGLIO...]
#
# FUZZ_INSIEME=N runs N targets at a time (default 1); FUZZ_LIMITE=S is the time
# one input may take before it counts as a hang (default 20 s; more on a busy
# machine, or under nice, where an input waits for the processor).
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
secondi="${1:-60}"
shift || true
bersagli=("$@")
if [ ${#bersagli[@]} -eq 0 ]; then
  for c in "$radice"/tests/fixtures/fuzz/*/; do
    bersagli+=("$(basename "$c")")
  done
fi
insieme="${FUZZ_INSIEME:-1}"
limite="${FUZZ_LIMITE:-20}"
cartella="$radice/build-sanitizer"

source "$radice/scripts/cache_compilatore.sh"
CC=clang CXX=clang++ cmake -S "$radice" -B "$cartella" -G Ninja -DVESTALURIA_FUZZ=ON -DVESTALURIA_BENCH=OFF \
  "${lanciatore[@]}" >/dev/null
cmake --build "$cartella" --target $(printf 'fuzz_%s ' "${bersagli[@]}")

export LSAN_OPTIONS="suppressions=$radice/tests/lsan.supp"

# One target: its log in artefatti/<target>.log, its result line in artefatti/<target>.esito.
esegui() {
  local b="$1"
  mkdir -p "$cartella/corpora/$b" "$cartella/artefatti/$b"
  local registro="$cartella/artefatti/$b.log" esito
  if "$cartella/tests/fuzz/fuzz_$b" -max_total_time="$secondi" -print_final_stats=1 -timeout="$limite" \
      -rss_limit_mb=4096 -artifact_prefix="$cartella/artefatti/$b/" \
      "$cartella/corpora/$b" "$radice/tests/fixtures/fuzz/$b" >"$registro" 2>&1; then
    esito="nessun crash"
  else
    esito="CRASH: vedere $registro e $cartella/artefatti/$b/"
  fi
  local esecuzioni tempo
  esecuzioni=$(sed -n 's/^stat::number_of_executed_units: *//p' "$registro" | tail -1)
  tempo=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$registro" | tail -1)
  printf '%-14s %12s esecuzioni %6s s  %s\n' "$b" "${esecuzioni:-?}" "${tempo:-?}" "$esito" \
    | tee "$cartella/artefatti/$b.esito"
}

for b in "${bersagli[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$insieme" ]; do
    wait -n || true
  done
  esegui "$b" &
done
wait
stato=0
for b in "${bersagli[@]}"; do
  grep -q "nessun crash" "$cartella/artefatti/$b.esito" || stato=1
done
exit $stato
