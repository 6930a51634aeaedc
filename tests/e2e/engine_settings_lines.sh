#!/usr/bin/env bash
# A picture whose file name holds U+2028 (LINE SEPARATOR, a character Linux and Windows
# names may hold) is listed in settings.ini: "/m /c" applies it, and its line in [Files] stays
# as it was, byte for byte, through several changes that rewrite the file.
. "$(dirname "$0")/lib.sh"

e2e_start
pics=$E2E_OUT/engine_settings_lines
rm -rf "$pics"; mkdir -p "$pics"
separated="$pics/a"$'\xe2\x80\xa8'"b.png"
convert -size 64x48 xc:'rgb(200,30,30)' "$pics/red.png" || fail "cannot make the test pictures"
convert -size 64x48 xc:'rgb(20,40,210)' "$separated" || fail "cannot make the test pictures"
convert -size 64x48 xc:'rgb(30,190,40)' "$pics/green.png" || fail "cannot make the test pictures"

e2e_write_settings 0 1 0 "$pics/red.png" "$separated" "$pics/green.png"
lines=("1=$(winpath "$pics/red.png")" "2=$(winpath "$separated")" "3=$(winpath "$pics/green.png")")

# Every picture's line as the test wrote it, and no line cut at the separator.
expect_lines_kept() {
  local line
  for line in "${lines[@]}"; do
    e2e_settings_has_line "$line" || fail "$1: settings.ini no longer holds '$line' as it was"
  done
  e2e_settings_has_line 'b.png' && fail "$1: settings.ini holds a line 'b.png'"
  return 0
}
expect_lines_kept "before the start"

# Picture 1 is current: "/c" goes to picture 2, unless its name was cut and it was passed over.
e2e_run /m /c
pid=$E2E_PID
e2e_wait_current 2 || fail "CurrentID is '$(e2e_settings_value Main CurrentID)', not 2: picture 2 was passed over"
colour=$(convert "$E2E_DATA/wallpaper.bmp" -crop 1x1+2+2 -depth 8 txt:- | sed -n 2p)
[[ $colour == *"(20,40,210)"* ]] || fail "wallpaper.bmp is not picture 2: $colour"
expect_lines_kept "after /c"
note "/c applied the picture named with U+2028; its line is kept"

# More changes, each a write of settings.ini: the hotkeys to the next picture and back.
sleep 2
xdotool mousemove --sync 500 300
for step in "Right 3" "Left 2" "Right 3"; do
  read -r key id <<< "$step"
  xdotool key --clearmodifiers "ctrl+alt+$key"
  e2e_wait_current "$id" || fail "Ctrl+Alt+$key did not go to picture $id"
  expect_lines_kept "after going to picture $id"
done
note "three more changes kept every line of [Files]"
e2e_stop_tapistro "$pid"
echo "PASS engine_settings_lines"
