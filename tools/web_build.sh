#!/usr/bin/env bash
# Builds the web version of the show into build-web/site/ (the page, its scripts, the
# show compiled to WebAssembly and its data), from a desktop build whose build/bin/data
# it packs. tools/build.sh web calls it after the desktop build.
#   tools/web_build.sh            build
#   tools/web_build.sh serve      build, then serve the site on localhost
# libopenmpt is compiled for WebAssembly from Debian's source package, once: it stays
# in build-web/libopenmpt/ and later runs skip it (tools/debian_source.sh fetches the
# source with a private apt configuration; nothing in /etc is touched).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
action=${1:-build}
if [[ $action != build && $action != serve ]]; then
  echo "usage: tools/web_build.sh [build|serve]" >&2
  exit 2
fi

out=$here/build-web
openmpt=$out/libopenmpt
# Debian's emscripten runs its tools with the system's node, which needs its modules
# from Debian's folder and (node 20) its own fetch turned off.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch
jobs=$(nproc)
# shellcheck source=tools/debian_source.sh
source "$here/tools/debian_source.sh"

if [[ ! -f $openmpt/install/lib/libopenmpt.a ]]; then
  echo "building libopenmpt for WebAssembly (once; a few minutes)"
  rm -rf "$openmpt" "$out/apt"
  fetch_debian_source libopenmpt "$openmpt"
  (
    cd "$openmpt/source/tree"
    # Static, with only the module formats built in: no compressed-sample codecs, no
    # sound output, no player program.
    emconfigure ./configure --prefix="$openmpt/install" --disable-shared --enable-static \
      --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
      --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile --without-flac \
      --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
      CXXFLAGS="-O2 -fexceptions" CFLAGS="-O2" >"$openmpt/configure.log" 2>&1 ||
      { tail -n 20 "$openmpt/configure.log" >&2; exit 1; }
    emmake make -j "$jobs" >"$openmpt/make.log" 2>&1 || { tail -n 20 "$openmpt/make.log" >&2; exit 1; }
    emmake make install >>"$openmpt/make.log" 2>&1
  )
  rm -rf "$openmpt/source/tree"
fi

emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DSHOW_WEB_OPENMPT="$openmpt/install" \
  -DSHOW_WEB_DATA="$here/build/bin/data" >/dev/null
cmake --build "$out" -j "$jobs"

# The browser test's driver, from npm into the build folder (Debian's chromium is the
# browser; puppeteer-core never downloads one).
if [[ ! -d $out/npm/node_modules/puppeteer-core ]] || ! cmp -s tests/web/package.json "$out/npm/package.json"; then
  mkdir -p "$out/npm"
  cp tests/web/package.json "$out/npm/package.json"
  (cd "$out/npm" && npm install --no-audit --no-fund --loglevel=error)
fi

echo "download sizes (bytes):           plain      gzip    brotli"
for file in index.html page.js music_worklet.js show_web.js show_web.wasm data.json data.bin; do
  printf '  %-24s %9d %9d %9d\n' "$file" "$(stat -c %s "$out/site/$file")" "$(stat -c %s "$out/site/$file.gz")" \
    "$(stat -c %s "$out/site/$file.br")"
done
echo "the web version is in build-web/site/: serve that folder with any static web server"
echo "  (bash tools/build.sh web serve serves it on localhost)"
if [[ $action == serve ]]; then
  exec node web/serve.js "$out/site"
fi
