#!/usr/bin/env bash
# Builds the show as a Windows program: a static 64-bit show.exe (mingw-w64), needing no
# DLL beside it, and build-win/show-windows.zip with show.exe and the data/ folder the
# Linux build's generator made (build/bin/data: tools/build.sh windows builds it first).
# The libraries come from tools/windows_deps.sh, cross-built once and cached.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
out=$here/build-win
triple=x86_64-w64-mingw32
jobs=$(nproc)

if [[ ! -f build/bin/data/module.xm ]]; then
  echo "no build/bin/data: build the Linux version first (tools/build.sh windows does)" >&2
  exit 1
fi

mapfile -t prefixes < <(bash tools/windows_deps.sh)
pkgconfig=/usr/$triple/lib/pkgconfig
for prefix in "${prefixes[@]}"; do pkgconfig=$prefix/lib/pkgconfig:$pkgconfig; done
# Only the cross-built libraries' pkg-config files, never the host's.
export PKG_CONFIG_LIBDIR=$pkgconfig
unset PKG_CONFIG_PATH
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
deps=$(IFS=';'; echo "${prefixes[*]}")
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DSHOW_WINDOWS_DEPS="$deps" "${launcher[@]}" >/dev/null
cmake --build "$out" -j "$jobs" --target show_program

package=$out/package/show
rm -rf "$out/package" "$out/show-windows.zip"
mkdir -p "$package"
$triple-strip -o "$package/show.exe" "$out/bin/show.exe"
cp -a build/bin/data "$package/data"
(cd "$out/package" && zip -q -X -r "$out/show-windows.zip" show)
echo "the Windows program is in build-win/show-windows.zip (show/show.exe with show/data/ beside it):"
printf '  show.exe %d bytes stripped (%d with symbols), the zip %d bytes\n' "$(stat -c %s "$package/show.exe")" \
  "$(stat -c %s "$out/bin/show.exe")" "$(stat -c %s "$out/show-windows.zip")"
