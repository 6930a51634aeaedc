#!/usr/bin/env bash
# Builds the portable zip and the per-user installer into build/windows/package.
# With --test, also checks the zip's contents and installs and uninstalls silently under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "${1:-}" != --test ]; then bash scripts/setup.sh; bash scripts/deps.sh; fi
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)"
cmake --build --preset windows --target packages
version=$(sed -n 's/^set(TAPISTRO_VERSION \(.*\))$/\1/p' CMakeLists.txt)
pkg=build/windows/package
ls -l "$pkg"/Tapistro-"$version"-portable.zip "$pkg"/Tapistro-"$version"-setup.exe
[ "${1:-}" = --test ] && exec bash tests/package/install_uninstall.sh "$version"
