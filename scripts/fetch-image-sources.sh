#!/usr/bin/env bash
# Fetches the sources of libpng, libjpeg-turbo and libtiff from the distribution's source archive
# into DIR (default build/third-party), for the static MinGW builds of the win32 tree. Debian's
# patches are applied, so both trees decode with the same versions. apt runs with a private source
# list, state and cache under DIR: the machine's apt configuration is untouched and no root is
# needed. Does nothing when the sources are already there.
set -euo pipefail
dir=${1:-$(cd "$(dirname "$0")/.." && pwd)/build/third-party}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
stamp="$dir/sources.done"
[ -f "$stamp" ] && exit 0

apt_dir="$dir/apt"
rm -rf "$apt_dir" "$dir/src"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dir/src"

# The system's deb entries, turned into deb-src entries of the same mirrors and suites.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/sources/debian.sources"
elif [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_dir/sources/debian.list"
else
  echo "fetch-image-sources: no apt source list found" >&2
  exit 1
fi

apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
echo "fetch-image-sources: fetching libpng1.6, libjpeg-turbo and tiff into $dir/src"
apt-get "${apt_options[@]}" -qq update
cd "$dir/src"
# The newest version the suites offer (the security suite's when it has one); on failure the
# release's own version.
if ! apt-get "${apt_options[@]}" -qq source libpng1.6 libjpeg-turbo tiff >"$dir/fetch.log" 2>&1; then
  rm -rf "$dir/src" && mkdir -p "$dir/src" && cd "$dir/src"
  apt-get "${apt_options[@]}" -qq source libpng1.6/bookworm libjpeg-turbo/bookworm tiff/bookworm \
    >>"$dir/fetch.log" 2>&1 || { cat "$dir/fetch.log" >&2; exit 1; }
fi

# Fixed folder names for the build (the unpacked folders carry the upstream versions).
link() { # name pattern
  local found
  found=$(find "$dir/src" -maxdepth 1 -type d -name "$2" | head -1)
  [ -n "$found" ] || { echo "fetch-image-sources: $1 was not unpacked" >&2; exit 1; }
  ln -sfn "$found" "$dir/$1"
}
link libpng 'libpng1.6-*'
link libjpeg-turbo 'libjpeg-turbo-*'
link libtiff 'tiff-*'
touch "$stamp"
