#!/usr/bin/env bash
# Runs a Windows program under the project's Wine prefix: CTest's emulator for the Windows build.
set -u
. "$(dirname "$0")/wine-env.sh"
tapistro_ensure_display
tapistro_ensure_prefix
exec wine "$@"
