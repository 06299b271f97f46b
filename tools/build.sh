#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for the show, builds it in Release and then
#   tools/build.sh run   plays the show in a window (where there is no display, it
#                        renders the show to show.mp4 instead and says so)
#   tools/build.sh test  runs the whole test suite, builds the web version and runs its
#                        tests (node, Chromium, Firefox and WebKit), then the suite again under
#                        the sanitizers, and fuzzes the readers for a minute each
#   tools/build.sh web   builds the web version into build-web/site/ as well
#                        (tools/build.sh web serve also serves it on localhost)
#   tools/build.sh windows  builds the Windows program into build-win/show-windows.zip
#                        (cross-built with mingw-w64; the test command also runs it
#                        under Wine)
# Missing Debian packages are installed when running as root or through sudo.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
action=${1:-run}
if [[ $action != run && $action != test && $action != web && $action != windows ]]; then
  echo "usage: tools/build.sh run|test|web [serve]|windows" >&2
  exit 2
fi
if [[ $action == web && $# -gt 1 && ${2:-} != serve ]]; then
  echo "usage: tools/build.sh web [serve]" >&2
  exit 2
fi

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libgtest-dev libbenchmark-dev
  libsdl2-dev libx11-dev libopenmpt-dev
  libfreetype-dev fonts-dejavu-core libpng-dev libpixman-1-dev
  imagemagick netpbm ffmpeg xvfb
  assimp-utils lib3ds-dev
)

# The web build and its tests: emscripten, libopenmpt's Debian source unpacked with
# dpkg-source, and the browsers the page is tested in: Chromium, Firefox ESR and
# WebKitGTK's WebDriver (with its MiniBrowser; npm comes with node).
if [[ $action == test || $action == web ]]; then
  packages+=(emscripten chromium firefox-esr webkit2gtk-driver dpkg-dev)
  command -v npm >/dev/null || packages+=(npm)
fi
# The Windows build and its tests: mingw-w64's x86-64 compilers (the posix thread
# flavour; not the mingw-w64 metapackage, which brings the 32-bit ones too), its zlib,
# the source packages' tools, zip, and Wine with xdotool for the window's key.
if [[ $action == test || $action == windows ]]; then
  packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev zip)
fi
if [[ $action == test ]]; then
  packages+=(wine unzip xdotool)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    sudo_cmd=()
  elif command -v sudo >/dev/null; then
    sudo_cmd=(sudo)
  else
    echo "missing Debian packages: ${missing[*]} (run as root or install them with apt-get)" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  # sudo clears the environment, so the setting goes through env on its far side.
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"

case "$action" in
  run)
    if (($#)); then shift; fi
    exec bash tools/run_show.sh "$@"
    ;;
  test)
    ctest --test-dir build --output-on-failure -j "$jobs"
    bash tools/web_build.sh
    bash tests/web/run.sh
    bash tools/windows_build.sh
    bash tests/windows/run.sh
    # The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
    # then each reader's fuzz target for a minute.
    bash tools/sanitize.sh 60
    ;;
  web)
    exec bash tools/web_build.sh "${2:-build}"
    ;;
  windows)
    exec bash tools/windows_build.sh
    ;;
esac
