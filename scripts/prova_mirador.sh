#!/usr/bin/env bash
# Opens the web gallery's IIIF manifests in a real IIIF viewer: Mirador, from
# the npm registry, served on this machine beside a gallery written by
# bench_pubblica, in headless Chromium; checks that the viewer fetched the
# collection, a card's manifest and the pictures of its front and back, and
# saves a screenshot of both sides. A checking tool: neither the build nor the
# test suite needs it.
#
#   scripts/prova_mirador.sh [SCREENSHOT]     (default: mirador.png in the work folder)
#
# Needs the build (scripts/compila.sh), node with npm, and Debian's chromium
# (apt-get install chromium). Mirador and playwright-core are installed into
# the work folder, outside the repository: MIRADOR_LAVORO, by default
# /tmp/vestaluria-mirador. MIRADOR_PORTA chooses the local port (8044).
set -euo pipefail

radice=$(cd "$(dirname "$0")/.." && pwd)
lavoro=${MIRADOR_LAVORO:-/tmp/vestaluria-mirador}
porta=${MIRADOR_PORTA:-8044}
schermata=${1:-$lavoro/mirador.png}
bench="$radice/build/bench/bench_pubblica"
chromium=$(command -v chromium || true)

[ -x "$bench" ] || { echo "Manca $bench: eseguire prima scripts/compila.sh" >&2; exit 1; }
[ -n "$chromium" ] || { echo "Manca chromium: apt-get install chromium" >&2; exit 1; }
command -v npm > /dev/null || { echo "Manca npm" >&2; exit 1; }

mkdir -p "$lavoro/npm"
if [ ! -f "$lavoro/npm/node_modules/mirador/dist/mirador.min.js" ] \
  || [ ! -d "$lavoro/npm/node_modules/playwright-core" ]; then
  (cd "$lavoro/npm" && npm install --no-audit --no-fund --silent mirador playwright-core)
fi

# A small gallery of cards cut from real photographs, named from the address
# it is served at.
indirizzo="http://127.0.0.1:$porta/galleria/"
rm -rf "$lavoro/dati" "$lavoro/sito"
BENCH_PUBBLICA_INDIRIZZO="$indirizzo" BENCH_PUBBLICA_PARTI=2 QT_QPA_PLATFORM=offscreen \
  "$bench" "$lavoro/dati" --schede 6 --giri 1 > "$lavoro/bench.log"
mkdir -p "$lavoro/sito/mirador"
cp -r "$lavoro/dati/galleria" "$lavoro/sito/galleria"
cp "$lavoro/npm/node_modules/mirador/dist/mirador.min.js" "$lavoro/sito/mirador/"
cp "$radice/scripts/prova_mirador.html" "$lavoro/sito/mirador/index.html"

python3 -m http.server "$porta" --bind 127.0.0.1 --directory "$lavoro/sito" > "$lavoro/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$porta/galleria/index.html" > /dev/null && break
  sleep 0.1
done

MIRADOR_MODULI="$lavoro/npm/node_modules" CHROMIUM="$chromium" \
  node "$radice/scripts/prova_mirador.mjs" "http://127.0.0.1:$porta/mirador/index.html" "$indirizzo" "$schermata"
