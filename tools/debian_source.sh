# Sourced by the scripts that build a library from Debian's source package (for
# WebAssembly in tools/web_build.sh, for Windows in tools/windows_deps.sh):
#   source tools/debian_source.sh
#   fetch_debian_source libopenmpt "$work"     # unpacked into $work/source/tree
# Nothing here touches /etc: apt gets a private configuration in $work/apt with the
# machine's Debian entries plus their deb-src twins, so fetches for different packages
# can run at once. Progress goes to standard error.

apt_private=()

# apt's state for one package's fetch, in its work folder $1.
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
    echo "no Debian entry (Types: deb) in /etc/apt/sources.list.d/ to take the source packages from" >&2
    exit 1
  fi
  apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$sources_dir"
               -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
               -o APT::Sandbox::User=root)
  apt-get "${apt_private[@]}" update -qq >&2
}

# Unpacks source package $1 into $2/source/tree. The newest revision (a security
# update's, say) can be listed before its files are on the mirror: then the previous
# revisions are tried, newest first.
fetch_debian_source() {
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
      echo "  source $package $version" >&2
      return
    fi
    echo "  source $package $version could not be fetched; trying an earlier one" >&2
    rm -rf "$work/source"/*
  done
  echo "no source of $package could be fetched" >&2
  exit 1
}
