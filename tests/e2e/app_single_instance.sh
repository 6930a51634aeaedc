#!/usr/bin/env bash
# One instance per logon: a second start shows "Program already running!" in a "Warning" box
# and ends with exit code 0, while the first goes on. Also keeps a screenshot of the main
# window (app_main_window.png) for a look at the skin.
. "$(dirname "$0")/lib.sh"

e2e_start

e2e_run
first=$E2E_PID
e2e_wait_window Tapistro 30 || fail "the first instance showed no window"
note "first instance shows its window"
sleep 2
e2e_screenshot "$E2E_OUT/app_main_window_desktop.png"
[ -n "$(e2e_window_id '^Tapistro$')" ] || fail "no Tapistro window"
read -r x y width height < <(e2e_window_box '^Tapistro$')
size=${width}x$height
note "main window: $size at $x,$y"
[ "$size" = 369x619 ] || fail "the main window is '$size', not 369x619"
convert "$E2E_OUT/app_main_window_desktop.png" -crop "369x619+$x+$y" +repage "$E2E_OUT/app_main_window.png"
note "screenshot: $E2E_OUT/app_main_window.png"

(cd "$TAPISTRO_BIN" && exec timeout 60 wine "$TAPISTRO_EXE") >/dev/null 2>&1 < /dev/null &
second=$!
e2e_wait_window '^Warning$' 30 || fail "the second start showed no warning"
e2e_screenshot "$E2E_OUT/app_single_instance_warning.png"
warning=$(xdotool search --onlyvisible --name '^Warning$' | head -1)
# Enter dismisses the box as its OK button does.
xdotool windowactivate --sync "$warning" key Return 2>/dev/null || xdotool key --window "$warning" Return
wait "$second"
rc=$?
[ "$rc" = 0 ] || fail "the second instance ended with $rc, not 0"
note "second instance warned and ended with 0"
e2e_window_visible '^Warning$' && fail "the warning is still shown"

kill -0 "$first" 2>/dev/null || fail "the first instance ended too"
e2e_window_visible '^Tapistro$' || fail "the first instance's window is gone"
note "first instance goes on"
echo "PASS app_single_instance"
