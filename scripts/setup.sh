#!/usr/bin/env bash
# Installs what building and testing Tapistro needs on a Debian 12 machine (run as root, or
# with sudo available). Quick when everything is already there.
set -Eeuo pipefail
. "$(dirname "$0")/fail-report.sh"

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format-14 python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  mingw-w64 nasm meson libz-mingw-w64-dev
  wine wine64 xvfb x11-apps x11-utils x11-xserver-utils xdotool imagemagick
  libjpeg62-turbo-dev libpng-dev libgif-dev zlib1g-dev libjpeg-turbo-progs
  libwebp-dev libdav1d-dev webp libavif-bin libvips-tools
  fp-utils nsis zip unzip dpkg-dev time
)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Source packages of the picture libraries are fetched with apt-get source, which needs deb-src.
src_list=/etc/apt/sources.list.d/tapistro-src.sources
need_update=0
if [ ! -f "$src_list" ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$src_list" >/dev/null
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update = 1 ]; then
  as_root apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi
