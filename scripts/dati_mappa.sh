#!/usr/bin/env bash
# Fetches Natural Earth's land and countries (npm package world-atlas, public domain
# data, ISC licence) with the TopoJSON decoder topojson-client into a temporary folder,
# and writes the compact base map that the build compiles in. Only this script needs
# the network; the file it writes is kept in the repository.
set -euo pipefail

radice="$(cd "$(dirname "$0")/.." && pwd)"
uscita="$radice/resources/mappa/mappa_base.bin"
temporanea="$(mktemp -d)"
trap 'rm -rf "$temporanea"' EXIT

(cd "$temporanea" && npm install --silent --no-audit --no-fund --no-save \
  world-atlas@2.0.2 topojson-client@3.1.0 >/dev/null)
mkdir -p "$(dirname "$uscita")"
node "$radice/scripts/dati_mappa.mjs" "$temporanea" "$uscita"
