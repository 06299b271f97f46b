#!/usr/bin/env bash
# Cross-builds the Windows program's libraries, static, with mingw-w64 from Debian's
# source packages: SDL2 (its Windows backends), libpng (against mingw's zlib) and
# libopenmpt (the module formats only, no codecs). Each is kept outside the clone, in
#   ${XDG_CACHE_HOME:-$HOME/.cache}/show-windows-deps/<package>-<version>/
# keyed by the version of the machine's Debian package, so that fresh clones on the
# same machine reuse it; one that is missing is built again. Nothing here touches
# /etc: apt gets a private configuration in the package's work folder with the
# machine's Debian entries plus their deb-src twins.
#   tools/windows_deps.sh             builds what is missing, then prints the three prefixes
#   tools/windows_deps.sh PACKAGE...  only these (libsdl2, libpng1.6, libopenmpt)
# Progress goes to standard error, the prefixes (one a line) to standard output.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
toolchain=$here/cmake/mingw-w64-x86_64.cmake
cache=${XDG_CACHE_HOME:-$HOME/.cache}/show-windows-deps
triple=x86_64-w64-mingw32
jobs=$(nproc)
mkdir -p "$cache"

say() { echo "$*" >&2; }
# shellcheck source=tools/debian_source.sh
source "$here/tools/debian_source.sh"

# The version of a Debian package as the machine's lists know it (no network).
debian_version() {
  apt-cache policy "$1" | sed -n 's/^ *Candidate: *//p'
}

# Builds $1 (a source package, versioned as Debian package $2) with function $3 into
# its cache folder, unless it is there already; prints the prefix.
ensure() {
  local package=$1 binary=$2 build=$3
  local version
  version=$(debian_version "$binary")
  if [[ -z $version || $version == "(none)" ]]; then
    say "Debian knows no package $binary (run apt-get update)"
    exit 1
  fi
  local prefix=$cache/$package-$version
  if [[ ! -f $prefix/built ]]; then
    say "building $package $version for Windows (once; a few minutes)"
    rm -rf "$prefix"
    local work=$cache/work-$package
    rm -rf "$work"
    mkdir -p "$work"
    fetch_debian_source "$package" "$work"
    "$build" "$work/source/tree" "$prefix/install" "$work" || { say "building $package failed (logs in $work)"; exit 1; }
    rm -rf "$work"
    touch "$prefix/built"
  fi
  echo "$prefix/install"
}

build_sdl2() {
  local tree=$1 install=$2 work=$3
  cmake -S "$tree" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$install" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
    >"$work/configure.log" 2>&1 || { tail -n 20 "$work/configure.log" >&2; return 1; }
  cmake --build "$work/build" -j "$jobs" >"$work/make.log" 2>&1 || { tail -n 20 "$work/make.log" >&2; return 1; }
  cmake --install "$work/build" >>"$work/make.log" 2>&1
}

build_libpng() {
  local tree=$1 install=$2 work=$3
  cmake -S "$tree" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$install" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON \
    >"$work/configure.log" 2>&1 || { tail -n 20 "$work/configure.log" >&2; return 1; }
  cmake --build "$work/build" -j "$jobs" >"$work/make.log" 2>&1 || { tail -n 20 "$work/make.log" >&2; return 1; }
  cmake --install "$work/build" >>"$work/make.log" 2>&1
}

build_libopenmpt() {
  local tree=$1 install=$2 work=$3
  (
    cd "$tree"
    # Static, with only the module formats built in: no compressed-sample codecs, no
    # sound output, no player program.
    ./configure --host=$triple --prefix="$install" --disable-shared --enable-static \
      CC=$triple-gcc-posix CXX=$triple-g++-posix \
      --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
      --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile --without-flac \
      --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
      CXXFLAGS="-O2" CFLAGS="-O2" >"$work/configure.log" 2>&1 || { tail -n 20 "$work/configure.log" >&2; exit 1; }
    make -j "$jobs" >"$work/make.log" 2>&1 || { tail -n 20 "$work/make.log" >&2; exit 1; }
    make install >>"$work/make.log" 2>&1
  )
}

for tool in $triple-g++-posix $triple-windres dpkg-source; do
  command -v "$tool" >/dev/null || { say "$tool is missing (tools/build.sh windows installs it)"; exit 1; }
done
wanted=("$@")
((${#wanted[@]})) || wanted=(libsdl2 libpng1.6 libopenmpt)
for package in "${wanted[@]}"; do
  case $package in
    libsdl2) ensure libsdl2 libsdl2-dev build_sdl2 ;;
    libpng1.6) ensure libpng1.6 libpng-dev build_libpng ;;
    libopenmpt) ensure libopenmpt libopenmpt-dev build_libopenmpt ;;
    *) say "unknown package $package (libsdl2, libpng1.6, libopenmpt)"; exit 2 ;;
  esac
done
