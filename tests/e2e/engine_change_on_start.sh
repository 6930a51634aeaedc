#!/usr/bin/env bash
# Started with "/c" on a prepared settings.ini, Tapistro puts the next picture of the list
# on the desktop: the screen shows it, "CurrentID" names it and the desktop values in the
# registry point at the new wallpaper.bmp.
. "$(dirname "$0")/lib.sh"

# The user starts with no wallpaper, so only what Tapistro writes can turn the desktop blue.
tapistro_ensure_display
tapistro_ensure_prefix
wine reg delete 'HKCU\Control Panel\Desktop' /v Wallpaper /f >/dev/null 2>&1
e2e_start

# Two pictures of the screen's size in plain colours: the current one red, the next blue.
pics=$E2E_OUT/engine_change_on_start
rm -rf "$pics"; mkdir -p "$pics" "$E2E_DATA"
convert -size 1024x768 xc:'rgb(200,30,30)' "$pics/red.png" || fail "cannot make the test pictures"
convert -size 1024x768 xc:'rgb(20,40,210)' "$pics/blue.jpg" || fail "cannot make the test pictures"

# List order, picture 1 current, stretched: the change must apply picture 2.
e2e_write_ini "$E2E_DATA/settings.ini" '[Main]' 'X=600' 'Y=100' 'RunOnStartup=0' 'ChgOnStartup=0' 'ChgTime=0' \
  'Pos=3' 'LastID=2' 'CurrentID=1' 'Random=0' 'ShowAdvert=0' 'ShowFeedback=0' '' '[Files]' \
  "1=$(winpath "$pics/red.png")" "2=$(winpath "$pics/blue.jpg")"

e2e_run /c
for _ in $(seq 60); do
  [ "$(e2e_settings_value Main CurrentID)" = 2 ] && break
  sleep 0.5
done
current=$(e2e_settings_value Main CurrentID)
[ "$current" = 2 ] || fail "CurrentID is '$current', not 2"
note "CurrentID moved to 2"

[ -f "$E2E_DATA/wallpaper.bmp" ] || fail "no wallpaper.bmp in the data folder"
size=$(identify -format '%wx%h' "$E2E_DATA/wallpaper.bmp" 2>/dev/null)
[ "$size" = 1024x768 ] || fail "wallpaper.bmp is '$size', not 1024x768"

# reg.exe is a process of its own; on a loaded machine one query was seen to come back empty,
# so the value is read again for a few seconds before that counts.
for _ in $(seq 10); do
  wallpaper=$(e2e_reg_query 'HKCU\Control Panel\Desktop' Wallpaper)
  [ -n "$wallpaper" ] && break
  sleep 1
done
[ "$wallpaper" = "$E2E_DATA_WIN\\wallpaper.bmp" ] || fail "Wallpaper is '$wallpaper'"
[ "$(e2e_reg_query 'HKCU\Control Panel\Desktop' WallpaperStyle)" = 2 ] || fail "WallpaperStyle is not 2"
[ "$(e2e_reg_query 'HKCU\Control Panel\Desktop' TileWallpaper)" = 0 ] || fail "TileWallpaper is not 0"
note "registry: Wallpaper=$wallpaper, WallpaperStyle=2, TileWallpaper=0"

# The desktop shows the blue picture.
near_blue() { awk -F, '{ exit !($1 <= 45 && $2 <= 65 && $3 >= 185) }' <<< "$1"; }
sleep 2
e2e_screenshot "$E2E_OUT/engine_change_on_start.png"
for point in "5 5" "1018 5" "5 700" "1018 700" "300 400" "700 50"; do
  colour=$(e2e_pixel $point)
  near_blue "$colour" || fail "the desktop at ($point) is $colour, not the blue picture (see engine_change_on_start.png)"
done
note "the desktop shows the blue picture"
echo "PASS: engine_change_on_start"
