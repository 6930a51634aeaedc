#!/usr/bin/env bash
# A real quit shows the advert window, then the feedback window, each unless switched off for
# good by its "don't show" box; closing them ends the program with the window's place stored.
# The first run quits through the tray menu's "Close" and switches the advert off; the second
# quits with Alt+F4 and must show only the feedback window.
. "$(dirname "$0")/lib.sh"

ADVERT='^BRISKO$'
FEEDBACK='^Feedback$'

# The window is drawn, not left black or empty: a few colours over its area.
check_drawn() {
  local left top width height colours
  read -r left top width height < <(e2e_window_box "$1")
  e2e_screenshot "$E2E_OUT/$2"
  colours=$(convert "$E2E_OUT/$2" -crop "${width}x${height}+${left}+${top}" -depth 8 -unique-colors txt:- | grep -vc '^#')
  [ "$colours" -ge 8 ] || fail "$1 shows $colours colours (see $2)"
}

# The don't-show pair is centred as a whole, so the middle of the window, a little right, lies
# on its label, whose click ticks the box.
tick_dont_show() {
  local width
  read -r _ _ width _ < <(e2e_window_box "$1")
  e2e_click_in "$1" $((width / 2 + 7)) $(($2 + 8))
}

# The tray icon sits at the right end of the Wine desktop's task bar (explorer's full-width strip
# along the bottom, there once an icon is); its menu ends with "Close".
quit_by_tray_menu() {
  local i bar x y
  bar=$(xwininfo -root -tree | awk '/"explorer.exe"/ && $0 ~ /[0-9]+x[0-9]+\+0\+[0-9]+ / { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+0\+[0-9]+$/) print $i }' |
    awk -F'[x+]' '$1 >= 640 && $2 <= 40 && $2 > 1 { print $1, $2, $4 }' | head -1)
  [ -n "$bar" ] || return 1
  read -r x y < <(echo "$bar" | awk '{ print $1 - 12, $3 + int($2 / 2) }')
  for i in 1 2 3; do
    xdotool mousemove "$x" "$y" click 3
    sleep 1
    xdotool key Up Return
    e2e_wait_window "$ADVERT" 5 && return 0
  done
  return 1
}

e2e_start

# First run: settings seeded, window shown; quit through the tray menu.
e2e_run
pid=$E2E_PID
e2e_wait_window '^Tapistro$' 30 || fail "the main window did not show"
read -r main_left main_top _ _ < <(e2e_window_box '^Tapistro$')
note "main window at $main_left,$main_top"
[ "$(e2e_settings_value Main ShowAdvert)" = 1 ] || fail "settings not seeded with ShowAdvert 1"
sleep 1
quit_by_tray_menu || fail "the tray menu's Close did not bring the advert window"
e2e_window_visible '^Tapistro$' && fail "the main window is still shown behind the advert window"
e2e_window_visible "$FEEDBACK" && fail "the feedback window came with the advert window"
check_drawn "$ADVERT" app_exit_windows_advert.png
note "advert window shown"
tick_dont_show "$ADVERT" 219
sleep 0.5
e2e_click_in "$ADVERT" 158 283   # OK
e2e_wait_window "$FEEDBACK" 10 || fail "no feedback window after the advert window"
e2e_wait_gone "$ADVERT" 5 || fail "the advert window stayed"
check_drawn "$FEEDBACK" app_exit_windows_feedback.png
note "feedback window shown"
e2e_click_in "$FEEDBACK" 150 313   # OK, box left alone
e2e_wait_end "$pid" 15 || fail "the program did not end after the feedback window"

[ "$(e2e_settings_value Main ShowAdvert)" = 0 ] || fail "ShowAdvert is '$(e2e_settings_value Main ShowAdvert)', not 0"
[ "$(e2e_settings_value Main ShowFeedback)" = 1 ] || fail "ShowFeedback is '$(e2e_settings_value Main ShowFeedback)', not 1"
[ "$(e2e_settings_value Main X)" = "$main_left" ] || fail "X is '$(e2e_settings_value Main X)', not $main_left"
[ "$(e2e_settings_value Main Y)" = "$main_top" ] || fail "Y is '$(e2e_settings_value Main Y)', not $main_top"
note "ShowAdvert 0, ShowFeedback 1, X $main_left, Y $main_top"

# Second run: the advert is switched off; Alt+F4 quits too and shows only the feedback window.
e2e_run
pid=$E2E_PID
e2e_wait_window '^Tapistro$' 30 || fail "the main window did not show again"
read -r left top _ _ < <(e2e_window_box '^Tapistro$')
[ "$left $top" = "$main_left $main_top" ] || fail "the window did not come back at $main_left,$main_top"
sleep 1
e2e_click_in '^Tapistro$' 300 250   # an empty spot: the window takes the keys
xdotool key alt+F4
for _ in $(seq 50); do
  e2e_window_visible "$ADVERT" && fail "the advert window showed although switched off"
  e2e_window_visible "$FEEDBACK" && break
  sleep 0.2
done
e2e_window_visible "$FEEDBACK" || fail "Alt+F4 did not bring the feedback window"
e2e_click_in "$FEEDBACK" 150 313
e2e_wait_end "$pid" 15 || fail "the program did not end after the feedback window"
e2e_window_visible "$ADVERT" && fail "the advert window showed after the feedback window"
[ "$(e2e_settings_value Main ShowFeedback)" = 1 ] || fail "ShowFeedback changed without a tick"
[ "$(e2e_settings_value Main ShowAdvert)" = 0 ] || fail "ShowAdvert changed"
note "second quit: feedback window only"
echo "PASS app_exit_windows"
