#!/usr/bin/env bash
# WebP (lossy, lossless, with alpha), AVIF (8-bit, and 10-bit turned a quarter) and TIFF
# pictures added with "Add folder..." become the wallpaper one by one when Tapistro starts
# with "/c": wallpaper.bmp holds the reference decoder's pixels (dwebp's, avifdec's turned as
# the picture says, and the PNG the TIFF was made from). A truncated WebP, AVIF or TIFF leaves
# wallpaper.bmp and CurrentID as they were.
. "$(dirname "$0")/lib.sh"

tapistro_ensure_display
tapistro_ensure_prefix
e2e_start

out=$E2E_OUT/engine_formats
# The pictures lie in a folder at the top of drive Z:: Wine's folder browser selects
# LastDir only one folder down from a drive.
pics=/0-tapistro-e2e-formats
rm -rf "$out" "$pics"; mkdir -p "$pics" "$out/reference" "$E2E_DATA"
png=$e2e_root/../shared/testdata/pngsuite/png
{
  convert -seed 5 -size 301x203 plasma:fractal -depth 8 PNG24:"$out/photo.png" &&
    cwebp -quiet -q 80 "$out/photo.png" -o "$pics/lossy.webp" &&
    cwebp -quiet -lossless "$out/photo.png" -o "$pics/lossless.webp" &&
    cwebp -quiet -lossless "$png/basn6a08.png" -o "$pics/alpha.webp" &&
    convert "$out/photo.png" -compress lzw "$pics/scan.tif" &&
    head -c 60000 "$pics/scan.tif" > "$pics/x-cut.tif" &&
    head -c 4000 "$pics/lossy.webp" > "$pics/y-cut.webp" &&
    avifenc -s 10 -j 1 -d 8 -y 420 --min 20 --max 30 "$out/photo.png" "$pics/photo8.avif" >/dev/null &&
    avifenc -s 10 -j 1 -d 10 -y 444 --min 10 --max 20 --irot 1 "$out/photo.png" "$pics/turned10.avif" >/dev/null &&
    head -c 3000 "$pics/photo8.avif" > "$pics/z-cut.avif"
} || fail "cannot make the test pictures"
# References: dwebp's pixels and the TIFF's source, transparency flattened on white.
for name in lossy lossless alpha; do
  dwebp -quiet "$pics/$name.webp" -pam -o "$out/reference/$name.pam" || fail "dwebp failed on $name.webp"
  convert "$out/reference/$name.pam" -background white -alpha remove -alpha off -depth 8 "$out/reference/$name.ppm"
done
convert "$out/photo.png" -depth 8 "$out/reference/scan.ppm"
# avifdec leaves the rotation (irot 1: a quarter turn anticlockwise) to the viewer.
avifdec -c dav1d -d 8 "$pics/photo8.avif" "$out/reference/photo8.png" >/dev/null || fail "avifdec failed"
avifdec -c dav1d -d 8 "$pics/turned10.avif" "$out/reference/turned10-stored.png" >/dev/null || fail "avifdec failed"
convert "$out/reference/photo8.png" -depth 8 "$out/reference/photo8.ppm"
convert "$out/reference/turned10-stored.png" -rotate -90 -depth 8 "$out/reference/turned10.ppm"

# settings.ini, written as the program writes it (UTF-16 with a byte-order mark).
write_settings() {
  { printf '\xff\xfe'; printf '%s\r\n' "$@" | iconv -f UTF-8 -t UTF-16LE; } > "$E2E_DATA/settings.ini"
}
settings_text() { iconv -f UTF-16 -t UTF-8 "$E2E_DATA/settings.ini" | tr -d '\r'; }
set_current_id() {
  local text; text=$(settings_text | sed -E "s/^(CurrentID[[:space:]]*=).*/\1$1/")
  { printf '\xff\xfe'; printf '%s\r\n' "$text" | iconv -f UTF-8 -t UTF-16LE; } > "$E2E_DATA/settings.ini"
}
# Ends Tapistro and waits until its window is gone from the screen, so the next start is
# not a second instance.
quit_tapistro() {
  wine taskkill /f /im Tapistro.exe >/dev/null 2>&1
  for _ in $(seq 50); do kill -0 "$E2E_PID" 2>/dev/null || break; sleep 0.2; done
  for _ in $(seq 50); do e2e_window_visible '^Tapistro$' || break; sleep 0.2; done
  sleep 1
}

# "Add folder...": the browser opens at LastDir, Enter takes it. (Nothing is typed into the
# browser and its selected row is not clicked: either renames the folder.)
write_settings '[Main]' 'X=300' 'Y=100' 'RunOnStartup=0' 'ChgOnStartup=0' 'ChgTime=0' 'Pos=1' 'LastID=0' \
  'CurrentID=0' 'Random=0' 'ShowAdvert=0' 'ShowFeedback=0' "LastDir=$(winpath "$pics")" '' '[Files]'
e2e_run
e2e_wait_window '^Tapistro$' 30 || fail "the main window did not show"
sleep 1
read -r left top < <(xwininfo -id "$(xdotool search --onlyvisible --name '^Tapistro$' | head -1)" |
  awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
xdotool mousemove $((left + 288)) $((top + 101)) click 1
e2e_wait_window 'Browse|Folder' 10 || fail "the folder browser did not open"
sleep 1
e2e_screenshot "$out/add-folder.png"
xdotool key Return
for _ in $(seq 50); do [ "$(e2e_settings_value Main LastID)" = 9 ] && break; sleep 0.2; done
[ "$(e2e_settings_value Main LastID)" = 9 ] || fail "the folder's nine pictures were not added (LastID $(e2e_settings_value Main LastID))"
quit_tapistro
note "Add folder listed: $(settings_text | sed -n '/^\[Files\]/,$p' | grep -o '[^\\]*$' | tr '\n' ' ')"

# The ID of a picture by its name, from section Files.
id_of() { settings_text | sed -n '/^\[Files\]/,$p' | grep -F "\\$1" | head -1 | sed -E 's/^[[:space:]]*([0-9]+)[[:space:]]*=.*/\1/'; }
# Makes the picture before the given one current (none before the first), starts with /c,
# and waits for the change. A damaged current picture shows its error box at the start
# (the preview): "dismiss" closes it with Enter, as a user would, and the change follows.
apply_next() {
  local id=$1
  set_current_id $((id - 1))
  e2e_run /c
  e2e_wait_window '^Tapistro$' 30 || fail "the main window did not show"
  if [ "${2:-}" = dismiss ]; then sleep 3; xdotool key Return; fi
  for _ in $(seq 40); do [ "$(e2e_settings_value Main CurrentID)" = "$id" ] && break; sleep 0.25; done
  e2e_screenshot "$out/applied-$id.png"
  quit_tapistro
}

for name in alpha.webp lossless.webp lossy.webp scan.tif photo8.avif turned10.avif; do
  id=$(id_of "$name")
  [ -n "$id" ] || fail "$name is not listed"
  apply_next "$id"
  [ "$(e2e_settings_value Main CurrentID)" = "$id" ] || fail "$name (ID $id) was not applied"
  stem=${name%.*}
  # Lossless pictures and the TIFF match exactly; the flattening of the one with alpha may
  # round apart from ImageMagick's by one, and avifdec's 8-bit colour conversion (libyuv's
  # fixed point) from ours by up to three.
  fuzz=0; [ "$stem" = alpha ] && fuzz=0.5%; case $stem in photo8 | turned10) fuzz=1.2% ;; esac
  differing=$(compare -metric AE -fuzz "$fuzz" "$E2E_DATA/wallpaper.bmp" "$out/reference/$stem.ppm" null: 2>&1) ||
    true
  [ "$differing" = 0 ] || fail "wallpaper.bmp of $name differs from the reference in $differing pixels"
  note "$name (ID $id): wallpaper.bmp equals the reference decoder's pixels"
done

# The truncated pictures are refused. With the good pictures taken off the list and the
# TIFF current, "/c" has only the truncated TIFF, WebP and AVIF to go to: it tries each,
# passes over each, and nothing changes.
cp "$E2E_DATA/wallpaper.bmp" "$out/before.bmp"
scan=$(id_of scan.tif)
for name in x-cut.tif y-cut.webp z-cut.avif; do [ -n "$(id_of "$name")" ] || fail "$name is not listed"; done
good="$(id_of alpha.webp)|$(id_of lossless.webp)|$(id_of lossy.webp)|$(id_of photo8.avif)|$(id_of turned10.avif)"
text=$(settings_text | grep -v -E "^[[:space:]]*($good)[[:space:]]*=")
{ printf '\xff\xfe'; printf '%s\r\n' "$text" | iconv -f UTF-8 -t UTF-16LE; } > "$E2E_DATA/settings.ini"
set_current_id "$scan"
e2e_run /c
e2e_wait_window '^Tapistro$' 30 || fail "the main window did not show"
sleep 5
kill -0 "$E2E_PID" 2>/dev/null || fail "Tapistro ended"
e2e_screenshot "$out/truncated.png"
quit_tapistro
current=$(e2e_settings_value Main CurrentID)
[ "$current" = "$scan" ] || fail "after the truncated pictures CurrentID is '$current', not $scan"
cmp -s "$E2E_DATA/wallpaper.bmp" "$out/before.bmp" || fail "a truncated picture changed wallpaper.bmp"
[ ! -e "$E2E_DATA/wallpaper.bmp.tmp" ] || fail "a truncated picture left wallpaper.bmp.tmp"
note "x-cut.tif, y-cut.webp and z-cut.avif refused: wallpaper.bmp and CurrentID kept, Tapistro still running"
rm -rf "$pics"
echo "PASS: engine_formats"
