#!/usr/bin/env bash
# Started with "/m" (as the Windows start-up entry does), Tapistro shows no window but its
# icon appears in the notification area of the task bar.
. "$(dirname "$0")/lib.sh"

e2e_start

# Wine shows the notification icons in a strip of its own (at the desktop's top left, not
# in the task bar), so the whole screen is compared: with no window shown, the icon is the
# only change.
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
# Not a window after all: nothing of the main window's size came up.
[ "${changed:-0}" -lt $((369 * 619 / 2)) ] || fail "far more than an icon changed (see app_start_hidden_after.png)"
echo "PASS app_start_hidden"
