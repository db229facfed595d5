#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need.
set -euo pipefail

pacchetti=(
  # build
  cmake ninja-build ccache g++ qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-translations-l10n
  # pkg-config finds SANE and ISA-L; the spreadsheet import (zip), the scanner and the card finder, the statistics charts
  pkgconf libquazip1-qt6-dev libsane-dev libopencv-imgproc-dev libopencv-core-dev qt6-charts-dev
  # the XML parser that streams a workbook's sheet and shared strings
  libexpat1-dev
  # the XMP written into the web gallery's pictures, and its command read back in the tests
  libexiv2-dev exiv2
  # the checksums of backup versions and of the mirror's index; the thumbnails' JPEG encoder
  libisal-dev libjpeg62-turbo-dev
  # local features of photos and their geometric check (the doubles, the card finder's edges)
  libopencv-features2d-dev libopencv-calib3d-dev
  # the alignment of two smooth thumbnails whose features are too few to judge them (ECC)
  libopencv-video-dev
  # Qt Charts' CMake package needs the OpenGL one, which qt6-charts-dev does not pull in
  libqt6opengl6-dev
  # run: JPEG is in the Qt GUI library, SVG pictures, the camera path
  libqt6svg6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # the scanner backends, with the virtual devices "pnm" and "test" that the tests use
  libsane1
  # fonts of the printed reports: Arial and Courier New resolve to Liberation Sans and Mono
  # through fontconfig's metric aliases, Verdana to DejaVu Sans
  fontconfig fontconfig-config fonts-dejavu-core fonts-liberation2
  # tests and screenshots
  xvfb xauth xdotool openbox poppler-utils imagemagick
  # the web gallery's pages are checked with the HTML validator in the tests; the pocket
  # catalogue is searched in headless chromium by a python3 script that types into it
  tidy chromium python3
  # the Debian package and its checks (scripts/pacchetto.sh); starting it from its
  # desktop entry in tests by hand (gio launch)
  dpkg-dev desktop-file-utils appstream lintian libglib2.0-bin
  # real photographs the search of doubles and the card finder are measured on
  mate-backgrounds
  # photographs the card finder is reported on, kept apart from those it is tuned on
  ukui-wallpapers lomiri-wallpapers-20.04
  # a second set of photographs, by other hands and of other subjects, held out from the
  # tuning of the search of doubles
  lomiri-wallpapers-16.04
  # smooth photographs (sky, calm water, mist) with few corners, a third set held out from the
  # tuning of the search of doubles
  plasma-workspace-wallpapers
  # the text printed on cards (captions, publishers, numbers) read by Tesseract with its
  # Italian and English models
  libtesseract-dev libleptonica-dev tesseract-ocr-ita tesseract-ocr-eng
  # faces of the captions and backs drawn on real photographs, on which the reading is measured
  fonts-urw-base35 fonts-dejavu-extra fonts-freefont-ttf fonts-linuxlibertine
  # the check of the user manual's structure and bookmarks
  qpdf
  # the sanitizer build and the fuzz targets
  clang libclang-rt-14-dev
)

come_root=()
if [ "$(id -u)" -ne 0 ]; then
  come_root=(sudo)
fi

mancanti=()
for p in "${pacchetti[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$p")
done
if [ ${#mancanti[@]} -gt 0 ]; then
  "${come_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${come_root[@]}" apt-get install -y -qq --no-install-recommends "${mancanti[@]}"
fi
