#!/usr/bin/env bash
# Started with "/m" (as the Windows start-up entry does), Tapistro shows no window but its
# icon appears in the notification area of the task bar.
. "$(dirname "$0")/lib.sh"

e2e_start

# Wine's task bar, with the notification area at its right end, appears with the first icon;
# with no window shown, the bar and the icon are the only change on the screen.
e2e_screenshot "$E2E_OUT/app_start_hidden_before.png"

e2e_run /m
pid=$E2E_PID
sleep 6
kill -0 "$pid" 2>/dev/null || fail "Tapistro /m ended"
e2e_window_visible '^Tapistro$' && fail "a Tapistro window is visible with /m"
note "no window with /m"

e2e_screenshot "$E2E_OUT/app_start_hidden_after.png"
changed=$(compare -metric AE "$E2E_OUT/app_start_hidden_before.png" "$E2E_OUT/app_start_hidden_after.png" \
  null: 2>&1 | awk '{ print int($1) }')
note "screen pixels changed: $changed"
[ "${changed:-0}" -ge 40 ] || fail "no icon appeared (see app_start_hidden_after.png)"
# The right end of the bar holds the icon: many colours, where the bar alone is one grey.
tray_colours=$(convert "$E2E_OUT/app_start_hidden_after.png" -crop 40x18+984+749 +repage -format %k info:)
note "colours in the notification area: $tray_colours"
[ "${tray_colours:-0}" -ge 8 ] || fail "no icon in the notification area (see app_start_hidden_after.png)"
# Not a window after all: nothing of the main window's size came up.
[ "${changed:-0}" -lt $((369 * 619 / 2)) ] || fail "far more than an icon changed (see app_start_hidden_after.png)"
echo "PASS app_start_hidden"
