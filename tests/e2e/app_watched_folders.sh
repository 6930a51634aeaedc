#!/usr/bin/env bash
# Watched folders: Tapistro started with a folder tree in settings.ini's [Folders] lists its
# pictures, subfolders too; a picture copied in while it runs joins [Files] within seconds; a
# deleted one leaves the list (the random round that the next change writes to deck.txt no
# longer has it); a picture added while Tapistro was stopped is listed at the next start; a
# watched folder on a drive that is not there shows no error box.
. "$(dirname "$0")/lib.sh"

e2e_start
lib=$E2E_OUT/app_watched_folders
rm -rf "$lib"; mkdir -p "$lib/sub/deeper"
picture() { convert -size 64x48 xc:"$1" "$2" || fail "cannot make $2"; }
picture red "$lib/p1.png"
picture green "$lib/sub/p2.png"
picture blue "$lib/sub/deeper/p3.png"

mkdir -p "$E2E_DATA"
e2e_write_ini "$E2E_DATA/settings.ini" '[Main]' 'X=600' 'Y=100' 'RunOnStartup=0' 'ChgOnStartup=0' \
  'ChgTime=0' 'Pos=3' 'LastID=0' 'CurrentID=0' 'Random=1' 'ShowAdvert=0' 'ShowFeedback=0' '' '[Files]' '' \
  '[Folders]' "1=$(winpath "$lib")|1" '2=Q:\Pictures on no drive|1'
rm -f "$E2E_DATA/deck.txt"

# The paths of section [Files], one a line.
listed() {
  iconv -f UTF-16 -t UTF-8 "$E2E_DATA/settings.ini" 2>/dev/null | tr -d '\r' |
    awk '/^\[/ { in_s = ($0 == "[Files]"); next } in_s && /=/ { sub(/^[^=]*=/, ""); print }'
}
# wait_listed name: waits up to 20 s until a path of [Files] ends with \name.
wait_listed() {
  local i
  for i in $(seq 40); do
    listed | grep -q "\\\\$1\$" && return 0
    sleep 0.5
  done
  return 1
}
# The ID under which [Files] lists the picture of that name.
id_of() {
  iconv -f UTF-16 -t UTF-8 "$E2E_DATA/settings.ini" | tr -d '\r' |
    awk -v n="$1" '/^\[/ { in_s = ($0 == "[Files]"); next } in_s && index($0, "\\" n) { sub(/=.*/, ""); print; exit }'
}

# 1. The compare at start lists the tree; the folder on drive Q: is no error.
e2e_run /m
pid=$E2E_PID
for name in p1.png p2.png p3.png; do
  wait_listed "$name" || fail "the start did not list $name: $(listed | tr '\n' ' ')"
done
note "start: $(listed | wc -l) pictures listed from the tree"
sleep 3
e2e_window_visible '^Tapistro$' && { e2e_screenshot "$E2E_OUT/app_watched_folders_error.png"; fail "a window showed (an error box?)"; }
note "the folder on the missing drive Q: showed no error"

# 2. A picture copied in while Tapistro runs joins the list. (Wine reports changes of the
# folder's own entries only; Windows those of its subfolders too.)
cp "$lib/sub/p2.png" "$lib/p4.png"
wait_listed p4.png || fail "p4.png copied in was not listed"
note "p4.png copied into the folder was listed as ID $(id_of p4.png)"

# 3. A deleted picture leaves the list: the next change deals the round without it.
gone=$(id_of p1.png)
rm "$lib/p1.png"
sleep 4
xdotool mousemove --sync 500 300
xdotool key --clearmodifiers ctrl+alt+Right
for i in $(seq 40); do [ -s "$E2E_DATA/deck.txt" ] && break; sleep 0.5; done
[ -s "$E2E_DATA/deck.txt" ] || fail "the change wrote no deck.txt"
round=$(tr -s ' \t\r\n,' '\n' < "$E2E_DATA/deck.txt" | grep -E '^[0-9]+$' | sort -n | tr '\n' ' ')
note "the round after deleting p1.png (ID $gone): $round"
for name in p2.png p3.png p4.png; do
  echo " $round" | grep -q " $(id_of "$name") " || fail "$name is missing from the round"
done
echo " $round" | grep -q " $gone " && fail "the deleted p1.png (ID $gone) is still in the list"
e2e_stop_tapistro "$pid"

# 4. Added while Tapistro was stopped: listed at the next start.
picture yellow "$lib/p5.png"
e2e_run /m
pid=$E2E_PID
wait_listed p5.png || fail "p5.png added while stopped was not listed at the next start"
note "p5.png added while stopped was listed at the start"
e2e_stop_tapistro "$pid"
echo "PASS app_watched_folders"
