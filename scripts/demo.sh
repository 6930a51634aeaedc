#!/usr/bin/env bash
# The demo of scripts/run.sh: Tapistro with a collection of photographs and a 1-minute timer, in
# a Wine prefix of its own under build/demo (so neither your settings nor the tests' are touched).
# With a display, a Wine desktop window opens and Tapistro runs in it until you close it.
# Without one it runs under Xvfb, waits for two changes of wallpaper (one at start with "/c",
# one from the timer), writes build/demo/main-window.png and build/demo/desktop.png, and stops.
set -Eeuo pipefail
. "$(dirname "$0")/fail-report.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
demo=$root/build/demo
bin=$root/build/windows/bin
export WINEPREFIX=$demo/wineprefix
export WINEDEBUG=-all
. "$root/scripts/wine-env.sh"
mkdir -p "$demo/pictures"
# The Fill check's floor: Tapistro cuts at the exact centre, ImageMagick at whole pixels (about
# 34 dB on these photographs); the picture stretched instead, or another one, is far below.
min_fill_psnr=30
# The end-to-end tests' helpers: paths, settings.ini, the virtual desktop, windows' places.
TAPISTRO_E2E_HELPERS_ONLY=1 . "$root/tests/e2e/lib.sh"

. "$root/scripts/photos.sh"

# settings.ini as Tapistro keeps it (UTF-16 LE with a byte-order mark): the photographs listed
# (picture N has ID N), the timer at 1 minute, list order, Fill (the photographs are 16:10, the
# headless desktop 4:3: Fill cuts the sides rather than squeezing them), no start-up entry.
write_settings() {
  local data=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Tapistro
  mkdir -p "$data"
  local files=() i=0 f
  for f in "${pictures[@]}"; do
    i=$((i + 1)); files+=("$i=$(winpath "$f")")
  done
  e2e_write_ini "$data/settings.ini" "[Main]" "X=-1" "Y=-1" "RunOnStartup=0" "ChgOnStartup=0" "ChgTime=1" \
    "Pos=4" "LastID=$i" "CurrentID=0" "Random=0" "ShowAdvert=1" "ShowFeedback=1" "" "[Files]" "${files[@]}"
  echo "$data"
}

# Whether the desktop's screenshot shows picture ID $2 as Fill: the screen above Wine's task bar
# against ImageMagick's Lanczos render of the picture cut to the desktop's middle. A picture
# squeezed or stretched onto the desktop, another picture, or none gives far less.
check_fill() {
  local shot=$1 id=$2 size=$3 psnr
  convert "${pictures[$((id - 1))]}" -filter Lanczos -resize "$size^" -gravity center -extent "$size" \
    +gravity -crop 1024x720+0+0 +repage "$demo/desktop-expected.png"
  convert "$shot" -crop 1024x720+0+0 +repage "$demo/desktop-shown.png"
  # compare's status is 1 for pictures that differ at all: its figure decides.
  psnr=$(compare -metric PSNR "$demo/desktop-shown.png" "$demo/desktop-expected.png" null: 2>&1 || true)
  psnr=${psnr%%.*}
  [ "$psnr" = inf ] && psnr=99  # the same pixels
  echo "demo: the desktop against picture $id drawn as Fill: $psnr dB"
  [ "$psnr" -ge "$min_fill_psnr" ] || { echo "demo: the desktop does not show picture $id as Fill (see $shot)" >&2; return 1; }
}

# Waits until "CurrentID" differs from $2; prints the new one.
wait_change() {
  local data=$1 before=$2 secs=$3 now
  for _ in $(seq $((secs * 2))); do
    now=$(e2e_settings_value Main CurrentID "$data")
    [ -n "$now" ] && [ "$now" != "$before" ] && { echo "$now"; return 0; }
    sleep 0.5
  done
  return 1
}

tapistro_fetch_photos "$demo/pictures"
pictures=("$demo"/pictures/*.jpg "$demo"/pictures/*.png)
tapistro_ensure_prefix
wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true
data=$(write_settings)
echo "demo: ${#pictures[@]} pictures listed, timer 1 minute, data in $data"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  e2e_use_virtual_desktop 1280x800
  echo "demo: Tapistro runs in the Wine desktop window; its tray menu's Close ends it"
  cd "$bin" && exec wine ./Tapistro.exe /c
fi

echo "demo: no display, running headless under Xvfb"
export DISPLAY=:79
rm -f /tmp/.X79-lock
Xvfb :79 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null; kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
e2e_use_virtual_desktop 1024x768
(cd "$bin" && exec wine ./Tapistro.exe /c) >/dev/null 2>&1 &
first=$(wait_change "$data" 0 60) || { echo "demo: the wallpaper did not change at start"; exit 1; }
echo "demo: the wallpaper changed at start to picture $first; next change by the 1-minute timer"
sleep 3
# Under Xvfb, Wine's desktop paints a new wallpaper over the windows until an expose makes
# them repaint; xrefresh exposes the whole screen, so the picture shows what a user sees.
xrefresh
sleep 1
import -silent -window root "$demo/main-window.png"
# The window alone, as docs/screenshot.png shows it.
read -r left top width height < <(e2e_window_box '^Tapistro$')
convert "$demo/main-window.png" -crop "${width}x${height}+${left}+${top}" +repage "$demo/window.png"
second=$(wait_change "$data" "$first" 90) || { echo "demo: the timer did not change the wallpaper"; exit 1; }
echo "demo: the timer changed the wallpaper to picture $second"
sleep 3
# The window's close button (15 x 15 at 340,4) hides it to the tray, leaving the desktop in view.
e2e_click_in '^Tapistro$' 347 11 2>/dev/null || true
sleep 1
# The hidden window's child controls stay on the screen until an expose, as above.
xrefresh
sleep 1
import -silent -window root "$demo/desktop.png"
echo "demo: screenshots in $demo/main-window.png (the window alone: window.png) and $demo/desktop.png"
check_fill "$demo/desktop.png" "$second" 1024x768
