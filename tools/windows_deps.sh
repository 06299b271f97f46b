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

# The version of a Debian package as the machine's lists know it (no network).
debian_version() {
  apt-cache policy "$1" | sed -n 's/^ *Candidate: *//p'
}

# apt's state for one package's build, in its work folder (so that builds of different
# packages can run at once).
apt_private=()
setup_private_apt() {
  local apt=$1/apt
  local sources_dir=$apt/sources
  rm -rf "$apt"
  mkdir -p "$sources_dir" "$apt/lists/partial" "$apt/cache/archives/partial"
  local found=false
  for sources in /etc/apt/sources.list.d/*.sources; do
    grep -qx 'Types: deb' "$sources" 2>/dev/null || continue
    sed 's/^Types: deb$/Types: deb deb-src/' "$sources" >"$sources_dir/$(basename "$sources")"
    found=true
  done
  if ! $found; then
    say "no Debian entry (Types: deb) in /etc/apt/sources.list.d/ to take the source packages from"
    exit 1
  fi
  apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$sources_dir"
               -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
               -o APT::Sandbox::User=root)
  apt-get "${apt_private[@]}" update -qq >&2
}

# Unpacks source package $1 into $2/tree. The newest revision (a security update's,
# say) can be listed before its files are on the mirror: then the previous revisions
# are tried, newest first.
fetch_source() {
  local package=$1 work=$2
  setup_private_apt "$work"
  rm -rf "$work/source"
  mkdir -p "$work/source"
  local versions
  versions=$(apt-cache "${apt_private[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -urV)
  for version in $versions; do
    if (cd "$work/source" && apt-get "${apt_private[@]}" source --download-only -qq "$package=$version" >&2 2>/dev/null); then
      local dsc
      dsc=$(ls "$work"/source/*.dsc)
      # apt checked the files against the signed archive index; the keyring for the
      # package's own signature is not installed.
      dpkg-source --no-check -x "$dsc" "$work/source/tree" >/dev/null
      say "  source $package $version"
      return
    fi
    say "  source $package $version could not be fetched; trying an earlier one"
    rm -rf "$work/source"/*
  done
  say "no source of $package could be fetched"
  exit 1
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
    fetch_source "$package" "$work"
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
