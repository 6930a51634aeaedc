#!/usr/bin/env bash
# Fill and Fit on a 1024 x 768 desktop: a 1600 x 900 picture put on the desktop with "/c"
# shows, on the screen, as ImageMagick's Lanczos render of it: with Fill scaled to 1365 x 768
# and cut to its middle 1024 x 768, with Fit scaled to 1024 x 576 between bars of the desktop's
# colour. Center, Tile, Stretch and Automatic have their own tests.
. "$(dirname "$0")/lib.sh"

tapistro_ensure_display
tapistro_ensure_prefix
# The bars' colour: the desktop's background colour, set before Wine starts.
wine reg add 'HKCU\Control Panel\Colors' /v Background /d '32 64 96' /f >/dev/null 2>&1
wine reg delete 'HKCU\Control Panel\Desktop' /v Wallpaper /f >/dev/null 2>&1
e2e_start

out=$E2E_OUT/engine_fill_fit
rm -rf "$out"; mkdir -p "$out" "$E2E_DATA"
# Fine detail and thin lines, where a picture placed a pixel off or scaled to another size
# differs at once (a one-pixel shift gives about 19 dB): a plasma with noise, two lines and a
# frame one pixel wide. The filter's quality has its own tests and benchmark.
convert -seed 11 -size 800x450 plasma:fractal -resize 1600x900! -attenuate 0.25 +noise Gaussian \
  -fill none -stroke white -strokewidth 1 -draw 'rectangle 0,0 1599,899' \
  -stroke black -draw 'line 0,450 1599,450' -draw 'line 800,0 800,899' \
  -depth 8 PNG24:"$out/picture.png" || fail "cannot make the test picture"
convert "$out/picture.png" -filter Lanczos -resize 1024x768^ -gravity center -extent 1024x768 \
  -depth 8 "$out/fill-reference.png"
convert "$out/picture.png" -filter Lanczos -resize 1024x768 -background 'rgb(32,64,96)' -gravity center \
  -extent 1024x768 -depth 8 "$out/fit-reference.png"

# The desktop above the Wine task bar, against the reference: PSNR in dB.
screen_psnr() {
  e2e_screen_png | convert png:- -crop 1024x720+0+0 +repage "$out/$1-screen.png"
  convert "$2" -crop 1024x720+0+0 +repage "$out/$1-expected.png"
  compare -metric PSNR "$out/$1-screen.png" "$out/$1-expected.png" null: 2>&1 | awk '{ print int($1) }'
}

for case in "4 fill" "5 fit"; do
  read -r pos name <<< "$case"
  e2e_write_ini "$E2E_DATA/settings.ini" '[Main]' 'X=600' 'Y=100' 'RunOnStartup=0' 'ChgOnStartup=0' 'ChgTime=0' \
    "Pos=$pos" 'LastID=1' 'CurrentID=0' 'Random=0' 'ShowAdvert=0' 'ShowFeedback=0' '' '[Files]' \
    "1=$(winpath "$out/picture.png")"
  e2e_run /m /c
  pid=$E2E_PID
  e2e_wait_current 1 || fail "$name: CurrentID did not become 1"
  size=$(identify -format '%wx%h' "$E2E_DATA/wallpaper.bmp" 2>/dev/null)
  [ "$size" = 1024x768 ] || fail "$name: wallpaper.bmp is '$size', not the desktop's 1024x768"
  [ "$(e2e_reg_query 'HKCU\Control Panel\Desktop' TileWallpaper)" = 1 ] || fail "$name: TileWallpaper is not 1"
  sleep 2
  psnr=$(screen_psnr "$name" "$out/$name-reference.png")
  note "$name: the screen against ImageMagick's Lanczos render: $psnr dB"
  # ImageMagick cuts Fill's overflow at whole pixels (170 of 1365), Tapistro at the exact
  # centre (170.67 of 1365.33): about 36 dB here, Fit about 52 dB.
  [ "$psnr" -ge 33 ] || fail "$name: the screen differs from the reference ($psnr dB; see $out)"
  e2e_stop_tapistro "$pid"
done

# Fit's bars: the rows above and below the picture have the desktop's colour.
for point in "512 40" "10 700" "1000 680"; do
  colour=$(convert "$out/fit-screen.png" -crop "1x1+${point% *}+${point#* }" -depth 8 txt:- | sed -n 2p |
    sed -E 's/.*\(([0-9.]+),([0-9.]+),([0-9.]+).*/\1,\2,\3/' | awk -F, '{printf "%d,%d,%d", $1, $2, $3}')
  [ "$colour" = "32,64,96" ] || fail "fit: the bar at ($point) is $colour, not the desktop's 32,64,96"
done
note "fit: the bars have the desktop's colour"
echo "PASS: engine_fill_fit"
