#!/usr/bin/env bash
# Sets up, builds and starts Tapistro under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)" --target Tapistro
. scripts/wine-env.sh
tapistro_ensure_display
tapistro_ensure_prefix
cd build/windows/bin
exec wine ./Tapistro.exe "$@"
