#!/usr/bin/env bash
# The timer's next change is a clock time that survives restarts: a start leaves the stored
# NextChange in settings.ini as it is, so a computer restarted more often than the interval
# still gets its change, at that time.
. "$(dirname "$0")/lib.sh"

e2e_start
pics=$E2E_OUT/engine_next_change_restart
rm -rf "$pics"; mkdir -p "$pics" "$E2E_DATA"
convert -size 64x48 xc:'rgb(200,30,30)' "$pics/red.png" || fail "cannot make the test pictures"
convert -size 64x48 xc:'rgb(20,40,210)' "$pics/blue.png" || fail "cannot make the test pictures"

# Every 60 minutes, picture 1 current, the next change due in 25 s: room for two starts.
due=$(( $(date +%s) + 25 ))
next=$(date -u -d "@$due" +%Y-%m-%dT%H:%M:%SZ)
e2e_write_ini "$E2E_DATA/settings.ini" '[Main]' 'X=600' 'Y=100' 'RunOnStartup=0' 'ChgOnStartup=0' 'ChgTime=60' \
  "NextChange=$next" 'Pos=3' 'LastID=2' 'CurrentID=1' 'Random=0' 'ShowAdvert=0' 'ShowFeedback=0' '' '[Files]' \
  "1=$(winpath "$pics/red.png")" "2=$(winpath "$pics/blue.png")"

# start_unchanged n: starts Tapistro; once its window shows, the settings are loaded, and the
# stored time must still be there.
start_unchanged() {
  e2e_run
  pid=$E2E_PID
  e2e_wait_window '^Tapistro$' 30 || fail "start $1: no Tapistro window"
  sleep 1
  local stored
  stored=$(e2e_settings_value Main NextChange)
  [ "$stored" = "$next" ] || fail "start $1 moved NextChange from $next to '$stored'"
  [ "$(e2e_settings_value Main CurrentID)" = 1 ] || fail "start $1: the picture changed before its time"
  note "start $1 left NextChange=$next"
}

start_unchanged 1
e2e_stop_tapistro "$pid"
start_unchanged 2
left=$((due - $(date +%s)))
[ "$left" -gt 0 ] || fail "the two starts took past the stored time: the test proves nothing"
note "both starts were done $left s before the stored time"

while [ "$(date +%s)" -le $((due + 15)) ]; do
  [ "$(e2e_settings_value Main CurrentID)" = 2 ] && break
  sleep 0.5
done
changed_at=$(date +%s)
[ "$(e2e_settings_value Main CurrentID)" = 2 ] || fail "no change came by $((changed_at - due)) s after the stored time"
[ "$changed_at" -ge $((due - 1)) ] || fail "the change came $((due - changed_at)) s before the stored time"
[ "$changed_at" -le $((due + 15)) ] || fail "the change came $((changed_at - due)) s after the stored time"
note "the change came $((changed_at - due)) s after the stored time (as seen every half second)"

# The timer counts anew from the change.
following=$(date -d "$(e2e_settings_value Main NextChange)" +%s 2>/dev/null)
[ -n "$following" ] && [ "$following" -ge $((due + 3600)) ] ||
  fail "after the change NextChange is '$(e2e_settings_value Main NextChange)', not an hour on"
note "next change stored for $(e2e_settings_value Main NextChange)"
e2e_stop_tapistro "$pid"
echo "PASS engine_next_change_restart"
