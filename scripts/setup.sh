#!/usr/bin/env bash
# Installs what the build and the tests need, from the distribution's archive only.
# Idempotent: when every package is present it installs nothing and prints one line.
# Usage: setup.sh [build-root]; the build root (default build/) receives the image libraries'
# sources for the win32 tree (scripts/fetch-image-sources.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build_root=${1:-${LUMOX_BUILD_ROOT:-$here/../build}}

packages=(
  cmake ninja-build g++ pkg-config ccache
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  mingw-w64-tools libwine-dev:i386
  wine wine32:i386
  xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core fonts-wine libxfixes3
  pulseaudio pulseaudio-utils
  libboost1.81-dev zlib1g-dev libz-mingw-w64-dev nlohmann-json3-dev libffi-dev
  libpng-dev libjpeg-dev libtiff-dev dpkg-dev nasm
  libjpeg-turbo-progs netpbm libtiff-tools
  libgtest-dev googletest
  clang-14 libclang-rt-14-dev
  openssl
  python3 python3-dnslib iproute2
  python3-aiosmtpd dovecot-pop3d
  nginx-light python3-pyftpdlib curl
  lua5.4 duktape mujs
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: enabling the i386 architecture"
  as_root dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  name=${p%%:*}
  arch=${p#*:}; [ "$arch" = "$p" ] && arch=""
  query=$name; [ -n "$arch" ] && query="$name:$arch"
  if ! dpkg-query -W -f='${Status}' "$query" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
else
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  echo "setup: done"
fi

bash "$here/fetch-image-sources.sh" "$build_root/third-party"
