#!/usr/bin/env bash
# Installs what is needed, builds, lays out the application folder VestaluriaPro/
# at the repository root and starts the application from it.
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
"$radice/scripts/dipendenze.sh"
"$radice/scripts/compila.sh"
cmake --install "$radice/build"
exec "$radice/VestaluriaPro/VestaluriaPro"
