#!/usr/bin/env bash
# Everyday control of a Tapistro in the tray: ten starts with "/m /c" in random order show ten
# pictures, each once; the hotkeys go to the next and back to the previous picture and pause a
# 1-minute timer; the tray menu shows the new items.
. "$(dirname "$0")/lib.sh"

e2e_start
pics=$E2E_OUT/app_everyday_control
rm -rf "$pics"; mkdir -p "$pics"
files=()
for n in $(seq 10); do
  convert -size 64x48 xc:"rgb($((n * 20)),$((250 - n * 20)),90)" "$pics/p$n.png" || fail "cannot make the test pictures"
  files+=("$pics/p$n.png")
done

wait_current_not() {
  local old=$1 i now
  for i in $(seq 60); do
    now=$(e2e_settings_value Main CurrentID)
    [ -n "$now" ] && [ "$now" != "$old" ] && { echo "$now"; return 0; }
    sleep 0.5
  done
  return 1
}



# 1. Ten starts, as the start-up entry makes them.
rm -f "$E2E_DATA/deck.txt"
e2e_write_settings 0 0 1 "${files[@]}"
shown=()
current=0
for start in $(seq 10); do
  e2e_run /m /c
  pid=$E2E_PID
  current=$(wait_current_not "$current") || fail "start $start changed no picture"
  e2e_stop_tapistro "$pid"
  shown+=("$current")
done
note "ten starts showed: ${shown[*]}"
[ "$(printf '%s\n' "${shown[@]}" | sort -u | wc -l)" = 10 ] || fail "a picture came twice in ten starts"

# 2. The hotkeys, in list order from the first picture; the keys go to the desktop Tapistro runs on.
e2e_write_settings 1 0 0 "${files[@]}"
e2e_run /m /c
pid=$E2E_PID
e2e_wait_current 1 || fail "/c did not apply the first picture"
sleep 2
xdotool mousemove --sync 500 300
press() { xdotool key --clearmodifiers "$1"; sleep 2; }
press ctrl+alt+Right
e2e_wait_current 2 || fail "Ctrl+Alt+Right did not go to the next picture (CurrentID $(e2e_settings_value Main CurrentID))"
press ctrl+alt+Right
e2e_wait_current 3 || fail "the second Ctrl+Alt+Right did not go on"
press ctrl+alt+Left
e2e_wait_current 2 || fail "Ctrl+Alt+Left did not go back to the previous picture"
press ctrl+alt+Left
e2e_wait_current 1 || fail "the second Ctrl+Alt+Left did not go back"
press ctrl+alt+Right
e2e_wait_current 2 || fail "after going back, Ctrl+Alt+Right did not follow the history"
note "next, next, previous, previous, next: 2 3 2 1 2"

# 3. Pause with the hotkey: the 1-minute timer changes nothing for 75 seconds.
press ctrl+alt+Down
[ "$(e2e_settings_value Main Paused)" = 1 ] || fail "Ctrl+Alt+Down did not pause"
sleep 75
[ "$(e2e_settings_value Main CurrentID)" = 2 ] || fail "the timer changed the picture while paused"
note "paused for 75 s: no change"

# 4. The tray menu, for a look: the icon sits at the right end of the task bar.
# (It opens above the icon; its screenshot is for the eye, the items are checked by app_tests.)
xdotool mousemove --sync 1011 758 click 3
sleep 2
e2e_screenshot "$E2E_OUT/app_everyday_control_tray_menu.png"
xdotool key Escape
e2e_stop_tapistro "$pid"
echo "PASS app_everyday_control"
