#!/usr/bin/env bash
# Builds the Windows (mingw-w64) static libraries of libjpeg-turbo, libpng, giflib, libwebp
# and dav1d from Debian's source packages into build/deps/mingw, once; later runs
# return at once. Each library is built once even when a later one fails.
# Also leaves the unpacked sources in build/deps/src, whose test pictures the tests use.
set -Eeuo pipefail
. "$(dirname "$0")/fail-report.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
deps=$root/build/deps
prefix=$deps/mingw
src=$deps/src
stamp=$prefix/.complete-v3
[ -f "$stamp" ] && exit 0

mkdir -p "$src" "$prefix/lib" "$prefix/include"
cd "$src"

# Fetches a source package, trying older versions when the newest one's files are gone.
fetch() {
  local pkg=$1 dir=$2; shift 2
  [ -d "$dir" ] && return 0
  local v
  for v in "" "$@"; do
    rm -f ./*.dsc
    if apt-get source -q --download-only "$pkg${v:+=$v}" >/dev/null 2>&1 || ls ${pkg}_*.orig.tar.* >/dev/null 2>&1; then
      local dsc; dsc=$(ls ${pkg}_*.dsc 2>/dev/null | head -1 || true)
      if [ -n "$dsc" ] && dpkg-source -x --no-check "$dsc" "$dir" >/dev/null 2>&1; then return 0; fi
      local orig; orig=$(ls ${pkg}_*.orig.tar.* 2>/dev/null | head -1 || true)
      if [ -n "$orig" ]; then
        mkdir -p "$dir" && tar -xf "$orig" -C "$dir" --strip-components=1 && return 0
      fi
    fi
  done
  echo "deps: cannot fetch the source of $pkg" >&2
  return 1
}

fetch libjpeg-turbo libjpeg-turbo
fetch libpng1.6 libpng1.6 1.6.39-2+deb12u5 1.6.39-2+deb12u4 1.6.39-2
fetch giflib giflib
fetch libwebp libwebp
fetch dav1d dav1d

toolchain=$root/cmake/mingw-w64.cmake
jobs=$(nproc)

# Runs a library's build once: its own stamp marks it done.
built() { [ -f "$prefix/.built-$1" ]; }
mark_built() { touch "$prefix/.built-$1"; }

if ! built jpeg; then
cmake -Wno-dev -S libjpeg-turbo -B "$deps/build-jpeg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm >/dev/null
cmake --build "$deps/build-jpeg" -j"$jobs" >/dev/null
cmake --install "$deps/build-jpeg" >/dev/null
mark_built jpeg
fi

if ! built png; then
cmake -Wno-dev -S libpng1.6 -B "$deps/build-png" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF >/dev/null
cmake --build "$deps/build-png" -j"$jobs" >/dev/null
cmake --install "$deps/build-png" >/dev/null
mark_built png
fi

# giflib has no CMake build of its own: its library is five C files.
if ! built gif; then
gb=$deps/build-gif; mkdir -p "$gb"
for f in dgif_lib egif_lib gif_err gif_hash gifalloc openbsd-reallocarray; do
  [ -f giflib/$f.c ] || continue
  x86_64-w64-mingw32-gcc -O2 -c giflib/$f.c -o "$gb/$f.o"
done
x86_64-w64-mingw32-ar rcs "$prefix/lib/libgif.a" "$gb"/*.o
cp giflib/gif_lib.h "$prefix/include/"
mark_built gif
fi

# libwebp: the decoder and the demuxer (animation, EXIF); no tools.
if ! built webp; then
cmake -Wno-dev -S libwebp -B "$deps/build-webp" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
  -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF \
  -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
  -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF >/dev/null
cmake --build "$deps/build-webp" -j"$jobs" >/dev/null
cmake --install "$deps/build-webp" >/dev/null
mark_built webp
fi

# dav1d (the AV1 decoder under our AVIF reader) builds with meson, with its assembly through nasm.
if ! built dav1d; then
cross=$deps/mingw-w64.meson
cat > "$cross" <<'CROSS'
[binaries]
c = 'x86_64-w64-mingw32-gcc-posix'
ar = 'x86_64-w64-mingw32-ar'
strip = 'x86_64-w64-mingw32-strip'
windres = 'x86_64-w64-mingw32-windres'
nasm = 'nasm'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
CROSS
rm -rf "$deps/build-dav1d"
meson setup "$deps/build-dav1d" dav1d --cross-file "$cross" --prefix "$prefix" --libdir lib \
  --buildtype release --default-library static -Denable_tools=false -Denable_tests=false \
  -Denable_examples=false -Dlogging=false >/dev/null
ninja -C "$deps/build-dav1d" -j"$jobs" >/dev/null
ninja -C "$deps/build-dav1d" install >/dev/null
mark_built dav1d
fi

touch "$stamp"
echo "deps: built into $prefix"
