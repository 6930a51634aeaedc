#!/usr/bin/env bash
# wine-at-dpi.sh DPI program.exe [args...]: runs a Windows program of the build with Wine
# reporting that DPI (HKCU\Control Panel\Desktop LogPixels, read when a program starts), in a
# prefix of its own beside the project's (build/wineprefix-dpiN), so that the programs of the
# same test run at 96 dpi are not touched.
set -u
dpi=$1
shift
. "$(dirname "$0")/wine-env.sh"
export WINEPREFIX=$WINEPREFIX-dpi$dpi
tapistro_ensure_display
tapistro_ensure_prefix
if [ "$(cat "$WINEPREFIX/.tapistro-dpi" 2>/dev/null)" != "$dpi" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
  echo "$dpi" > "$WINEPREFIX/.tapistro-dpi"
fi
exec wine "$@"
