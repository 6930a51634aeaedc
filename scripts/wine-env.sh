# Sourced by the scripts that run Windows programs: the project's Wine prefix and a display.
# Wine needs an X display even for hidden windows; without one we share a private Xvfb
# (TAPISTRO_XVFB_SIZE wide and high, 1024x768 unless set).
tapistro_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$tapistro_root/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# The Xvfb servers this shell started, which tapistro_stop_displays ends: what a script
# starts, it stops.
tapistro_started_displays=${tapistro_started_displays:-}

tapistro_ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then return 0; fi
  local n=${TAPISTRO_XVFB_DISPLAY:-77} started
  export DISPLAY=:$n
  xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && return 0
  started=$(exec 9>/tmp/tapistro-xvfb-$n.lock; flock 9
   if ! xdpyinfo -display ":$n" >/dev/null 2>&1; then
     rm -f /tmp/.X$n-lock
     setsid Xvfb ":$n" -screen 0 "${TAPISTRO_XVFB_SIZE:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 < /dev/null 9>&- &
     echo $!
     for _ in $(seq 50); do xdpyinfo -display ":$n" >/dev/null 2>&1 && break; sleep 0.1; done
   fi)
  [ -n "$started" ] && tapistro_started_displays="$tapistro_started_displays $started"
  return 0
}

# Ends the Xvfb servers this shell started, and with them the display it exported.
tapistro_stop_displays() {
  local pid
  for pid in $tapistro_started_displays; do
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  if [ -n "$tapistro_started_displays" ]; then unset DISPLAY; fi
  tapistro_started_displays=
  return 0
}

# A prefix is usable when Wine's own files are in it; a making that stopped half-way leaves one
# where every program ends with "could not load kernel32.dll".
tapistro_prefix_usable() {
  [ -f "$WINEPREFIX/.tapistro-ready" ] && [ -f "$WINEPREFIX/system.reg" ] &&
    [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]
}

# Makes the prefix once, under a lock (test programs may start together), and marks it ready
# only after a program has run in it. A failed making is shown and tried again: from nothing
# for the build's own prefixes; a prefix elsewhere (a WINEPREFIX the caller set) is never
# deleted, only completed. wineboot returns before it is complete, so each step waits for
# the server.
tapistro_ensure_prefix() {
  tapistro_prefix_usable && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    exec 9>"$WINEPREFIX.lock"
    flock 9
    tapistro_prefix_usable && exit 0
    own=
    case "$WINEPREFIX" in "$tapistro_root"/build/*) own=1 ;; esac
    log=$WINEPREFIX.log
    for attempt in 1 2 3; do
      # The caller may run under "set -e", which this subshell inherits: a step's status is
      # judged only by whether a program then runs in the prefix. "wineserver -k" fails
      # when no server runs for the prefix, as on a fresh machine.
      if [ -n "$own" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        rm -rf "$WINEPREFIX"
      fi
      mkdir -p "$WINEPREFIX"
      wineboot -i >"$log" 2>&1 || echo "wineboot -i gave $?" >>"$log"
      wineserver -w || true
      if wine cmd.exe /c exit 7 >>"$log" 2>&1; then status=0; else status=$?; fi
      wineserver -w || true
      if [ "$status" = 7 ] && [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
        touch "$WINEPREFIX/.tapistro-ready"
        exit 0
      fi
      echo "wine-env: making the Wine prefix $WINEPREFIX failed (attempt $attempt, a program gave $status):" >&2
      tail -15 "$log" >&2
      df -h "$WINEPREFIX" >&2
    done
    exit 1
  )
}
