#!/usr/bin/env bash
# Sets up, builds and starts Tapistro under Wine.
#
#   bash scripts/run.sh           the demo: Tapistro in a Wine desktop with a list of photographs
#                                 (from Debian's plasma-workspace-wallpapers) and a 1-minute timer,
#                                 all kept in build/demo, never in your own settings. Without a
#                                 display it runs headless: it changes the wallpaper twice, saves
#                                 screenshots to build/demo/ and stops.
#   bash scripts/run.sh --own     Tapistro with your own settings (the default Wine prefix).
set -Eeuo pipefail
. "$(dirname "$0")/fail-report.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mode=demo
[ "${1:-}" = --own ] && { mode=own; shift; }

bash scripts/setup.sh
bash scripts/deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)" --target Tapistro tapistro_shipped_files
bin=$root/build/windows/bin

if [ $mode = own ]; then
  unset WINEPREFIX
  export WINEDEBUG=-all
  cd "$bin" && exec wine ./Tapistro.exe "$@"
fi

exec bash scripts/demo.sh "$@"
