#!/usr/bin/env bash
# scripts/check_layers.py against the real tree (which must pass) and against copies of
# its src/ with one include planted in a file: an include up the layers, across siblings
# or into a folder that is no layer must fail and name the file, and so must one up or
# across the engine's parts; one down the layers or the parts, and the entry point's include
# of the secondary windows, must pass.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/scripts/check_layers.py
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

python3 "$check" "$root" > "$scratch/real.out" || fail "the real tree: $(cat "$scratch/real.out")"

# file in src/ | include to plant | expected: pass, or fail
cases=(
  "engine/model/Collection.cpp|app/MainForm.h|fail"
  "engine/model/Collection.cpp|engine/work/FolderScan.h|fail"
  "engine/choosing/NextPicture.cpp|engine/desktop/Desktop.h|fail"
  "engine/settings/SettingsStore.cpp|engine/WallpaperEngine.h|fail"
  "engine/model/Collection.cpp|engine/parts/Nothing.h|fail"
  "engine/work/FolderScan.cpp|engine/model/Collection.h|pass"
  "engine/EngineApply.cpp|engine/work/FolderScan.h|pass"
  "storage/PathParts.cpp|imaging/Picture.h|fail"
  "win/Registry.cpp|skin/Frame.h|fail"
  "skin/Frame.h|windows/AboutForm.h|fail"
  "imaging/Picture.cpp|i18n/Catalogue.h|fail"
  "windows/AboutForm.cpp|app/MainForm.h|fail"
  "app/MainForm.cpp|windows/AboutForm.h|fail"
  "engine/desktop/Desktop.cpp|controls/MyButton.h|fail"
  "app/MainForm.cpp|engine/model/Collection.h|pass"
  "windows/AboutForm.cpp|skin/Centring.h|pass"
  "app/WinMain.cpp|windows/ExitForm.h|pass"
)
tree=$scratch/tree
mkdir -p "$tree"; cp -r "$root/src" "$tree/src"
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expected <<< "$entry"
  [ -f "$tree/src/$file" ] || { fail "no src/$file to plant into"; continue; }
  cp "$tree/src/$file" "$scratch/kept"
  printf '#include "%s"\n' "$include" >> "$tree/src/$file"
  output=$(python3 "$check" "$tree" 2>&1); status=$?
  cp "$scratch/kept" "$tree/src/$file"
  case $expected in
    fail)
      [ $status -eq 1 ] || fail "$include in $file: exit $status, not 1"
      grep -q "^src/$file:[0-9]*: .*$include" <<< "$output" || fail "$include in $file not named: $output" ;;
    pass)
      [ $status -eq 0 ] || fail "$include in $file: exit $status, not 0: $output" ;;
  esac
done

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "PASS check_layers (${#cases[@]} planted includes)"
