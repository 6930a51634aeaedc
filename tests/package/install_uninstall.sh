#!/usr/bin/env bash
# Checks the packages: the zip holds exactly the shipped files; the installer installs for the
# current user without administrator rights and its uninstaller removes what it installed,
# keeping the settings unless asked to remove them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$1
pkg=$root/build/windows/package
. "$root/scripts/wine-env.sh"
tapistro_ensure_display
tapistro_ensure_prefix
trap 'wineserver -k 2>/dev/null || true; tapistro_stop_displays' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected=$(printf '%s\n' Tapistro.exe Tapistro.chm language.ini readme.txt | sort)
listed=$(unzip -Z1 "$pkg/Tapistro-$version-portable.zip" | sort)
[ "$listed" = "$expected" ] || fail "zip holds: $listed"
echo "ok: the zip holds exactly $(echo $expected)"

user=$(id -un)
home=$WINEPREFIX/drive_c/users/$user
inst=$home/AppData/Local/Programs/Tapistro
link="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tapistro.lnk"
settings=$home/AppData/Roaming/Tapistro
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tapistro'

# Runs a program and waits for every process it starts (the uninstaller re-launches itself).
run_and_wait() { wineserver -k 2>/dev/null || true; wineserver -w; wine "$@"; wineserver -w; }

install() {
  rm -rf "$inst"
  run_and_wait "$pkg/Tapistro-$version-setup.exe" /S
  for f in Tapistro.exe language.ini Tapistro.chm readme.txt Uninstall.exe; do
    [ -f "$inst/$f" ] || fail "installer did not install $f"
  done
  [ -f "$link" ] || fail "no Start-menu shortcut"
  wine reg query "$uninstall_key" /v DisplayName >/dev/null 2>&1 || fail "no uninstall entry"
}

install
echo "ok: installed per user into AppData\\Local\\Programs\\Tapistro with a Start-menu shortcut"
mkdir -p "$settings" && echo kept > "$settings/marker"
run_and_wait "$inst/Uninstall.exe" /S
[ ! -e "$inst" ] || fail "uninstaller left $(ls "$inst")"
[ ! -e "$link" ] || fail "uninstaller left the shortcut"
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "uninstaller left the uninstall entry"
[ -f "$settings/marker" ] || fail "uninstaller removed the settings without being asked"
echo "ok: uninstalled, settings kept"

install
run_and_wait "$inst/Uninstall.exe" /S /REMOVESETTINGS
[ ! -e "$settings" ] || fail "settings not removed when asked"
echo "ok: uninstalled with /REMOVESETTINGS, settings removed"
