#!/usr/bin/env bash
# The help button's menu and the About window it opens are drawn on the screen (both are light
# windows: a black or empty area means they were not), and the About window closes by its key.
. "$(dirname "$0")/lib.sh"

# mean_light file.png width height left top: the area's mean lightness, 0 (black) to 1 (white).
mean_light() { convert "$1" -crop "$2x$3+$4+$5" -colorspace gray -format '%[fx:mean]' info:; }

e2e_start
e2e_run
pid=$E2E_PID
e2e_wait_window '^Tapistro$' 30 || fail "the main window did not show"
sleep 1
read -r left top _ _ < <(e2e_window_box '^Tapistro$')

# The help button (15 x 15 at 323,4); its menu hangs down and left from the button's lower
# right corner.
e2e_click_in '^Tapistro$' 330 11
shot=$E2E_OUT/app_help_menu.png
for _ in $(seq 25); do
  sleep 0.2
  e2e_screenshot "$shot"
  light=$(mean_light "$shot" 100 30 $((left + 338 - 100)) $((top + 19 + 4)))
  awk -v m="$light" 'BEGIN { exit !(m > 0.6) }' && break
done
note "menu area lightness $light"
awk -v m="$light" 'BEGIN { exit !(m > 0.6) }' || fail "the help menu is not drawn (see app_help_menu.png)"

# "About..." is the menu's last item.
xdotool key Up Return
e2e_wait_window '^About$' 10 || fail "no About window from the help menu"
sleep 0.5
read -r aleft atop awidth aheight < <(e2e_window_box '^About$')
e2e_screenshot "$E2E_OUT/app_help_about.png"
light=$(mean_light "$E2E_OUT/app_help_about.png" "$awidth" "$aheight" "$aleft" "$atop")
note "About window lightness $light"
awk -v m="$light" 'BEGIN { exit !(m > 0.6) }' || fail "the About window is not drawn (see app_help_about.png)"

xdotool key Escape
for _ in $(seq 25); do e2e_window_visible '^About$' || break; sleep 0.2; done
e2e_window_visible '^About$' && fail "Escape did not close the About window"
e2e_window_visible '^Tapistro$' || fail "the main window went with the About window"
kill -0 "$pid" 2>/dev/null || fail "Tapistro ended"
echo "PASS app_help_menu"
