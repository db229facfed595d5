#!/usr/bin/env bash
# Builds the Debian package build/vestaluria-pro_<version>_<architecture>.deb with CPack,
# then checks it as Debian checks its own: the desktop entry, the AppStream metadata
# and the whole package (lintian). Install it with: apt install ./build/vestaluria-pro_*.deb
# Extra arguments go to CMake's configure step.
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
"$radice/scripts/dipendenze.sh"
"$radice/scripts/compila.sh" "$@"
cd "$radice/build"
rm -f vestaluria-pro_*.deb
cpack -G DEB
pacchetto="$(ls vestaluria-pro_*.deb)"

id=it.studioardesia.VestaluriaPro
desktop-file-validate "$radice/pacchetto/$id.desktop"
appstreamcli validate --no-net "$radice/pacchetto/$id.metainfo.xml"
# Errors stop the script; warnings are printed for the release notes.
lintian --fail-on error --info "$pacchetto"
echo "Pacchetto: $radice/build/$pacchetto"
