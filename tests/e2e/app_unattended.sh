#!/usr/bin/env bash
# Tapistro left alone: "/c" changes the wallpaper once per start, past a damaged picture,
# whether the window shows or not ("/m /c"); switching programs through the task bar changes
# nothing more; and a settings.ini that cannot be written gives one error box at a time,
# however many timer ticks come, while the program goes on answering.
. "$(dirname "$0")/lib.sh"

e2e_start
pics=$E2E_OUT/app_unattended
rm -rf "$pics"; mkdir -p "$pics"
convert -size 64x48 xc:'rgb(200,30,30)' "$pics/red.png" || fail "cannot make the test pictures"
convert -size 64x48 xc:'rgb(20,40,210)' "$pics/blue.jpg" || fail "cannot make the test pictures"
head -c 3000 /dev/urandom > "$pics/damaged.jpg"


# The visible windows titled Tapistro that are smaller than the main window: error boxes.
count_boxes() {
  local w n=0 width
  for w in $(xdotool search --onlyvisible --name '^Tapistro$' 2>/dev/null); do
    width=$(xwininfo -id "$w" | awk '/^ *Width:/ { print $2 }')
    [ "${width:-0}" -lt 369 ] && n=$((n + 1))
  done
  echo "$n"
}


# 1. "/c" with [red, damaged, blue] and red current lands on blue, once.
e2e_write_settings 0 1 0 "$pics/red.png" "$pics/damaged.jpg" "$pics/blue.jpg"
e2e_run /c
pid=$E2E_PID
e2e_wait_current 3 || fail "CurrentID is '$(e2e_settings_value Main CurrentID)', not 3: the damaged picture stopped the change"
note "/c passed over the damaged picture to picture 3"
e2e_wait_window '^Tapistro$' 20 || fail "no Tapistro window"
sleep 1
changed_at=$(stat -c %Y.%N "$E2E_DATA/wallpaper.bmp" 2>/dev/null)

# Away to another program and back through Tapistro's task-bar button, twice.
wine notepad >/dev/null 2>&1 < /dev/null &
e2e_wait_window 'Notepad' 20 || fail "notepad did not come up"
for round in 1 2; do
  notepad=$(xdotool search --onlyvisible --name 'Notepad' | head -1)
  xdotool windowactivate --sync "$notepad" 2>/dev/null || true
  sleep 1
  # The task bar runs along the bottom of the 1024x768 desktop; Tapistro's button comes after Start.
  xdotool mousemove --sync 130 758 click 1
  sleep 2
done
e2e_screenshot "$E2E_OUT/app_unattended_taskbar.png"
[ "$(e2e_settings_value Main CurrentID)" = 3 ] || fail "an activation changed the wallpaper again"
[ "$(stat -c %Y.%N "$E2E_DATA/wallpaper.bmp")" = "$changed_at" ] || fail "wallpaper.bmp was written again"
note "switching programs changed nothing"
e2e_stop_tapistro "$pid"
wine taskkill /f /im notepad.exe >/dev/null 2>&1

# 2. "/m /c": the change at start, with no window shown.
e2e_write_settings 0 1 0 "$pics/red.png" "$pics/blue.jpg"
e2e_run /m /c
pid=$E2E_PID
e2e_wait_current 2 || fail "/m /c did not change the wallpaper at start"
e2e_window_visible '^Tapistro$' && fail "a window is visible with /m /c"
note "/m /c changed the wallpaper with no window"
e2e_stop_tapistro "$pid"

# 3. A settings.ini that cannot be written and the timer at 1 minute: one box, not a pile.
e2e_write_settings 1 1 0 "$pics/red.png" "$pics/blue.jpg"
chmod a-w "$E2E_DATA/settings.ini"
e2e_run
pid=$E2E_PID
e2e_wait_window '^Tapistro$' 20 || fail "no Tapistro window"
sleep 75  # the first tick comes while the box of the start-up load is open
e2e_screenshot "$E2E_OUT/app_unattended_error_box.png"
boxes=$(count_boxes)
note "error boxes after a tick: $boxes"
[ "$boxes" -eq 1 ] || fail "$boxes error boxes, not one (see app_unattended_error_box.png)"
# The program answers: Enter closes the box, and the change that waited gives at most one new one.
box=$(xdotool search --onlyvisible --name '^Tapistro$' | tail -1)
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key --window "$box" Return
sleep 3
kill -0 "$pid" 2>/dev/null || fail "Tapistro ended"
boxes=$(count_boxes)
[ "$boxes" -le 1 ] || fail "$boxes error boxes after the first closed"
note "after Enter: $boxes error box"
chmod u+w "$E2E_DATA/settings.ini"
e2e_stop_tapistro "$pid"
echo "PASS app_unattended"
