#!/usr/bin/env bash
# The whole test run: set-up, the layer check, both builds, unit tests natively (ASan+UBSan)
# and under Wine, the fuzzers for a bounded time, and the end-to-end tests of Tapistro.exe
# under Xvfb, then the README's first command as it runs headless (the demo).
# Every stage runs; the script fails when any of them failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${TAPISTRO_JOBS:-$(nproc)}
fuzz_seconds=${TAPISTRO_FUZZ_SECONDS:-30}
failed=()
stage() { echo; echo "=== $* ==="; }
run_stage() {
  local name=$1 status=0; shift
  stage "$name"
  "$@" || status=$?
  [ $status -eq 0 ] || { echo "*** stage $name failed with status $status"; failed+=("$name"); }
}
# One command of a stage: a failure says which command it was and its status.
step() {
  local status=0
  "$@" || status=$?
  [ $status -eq 0 ] || echo "*** \`$*\` failed with status $status" >&2
  return $status
}

started=$(date +%s)
run_stage setup bash scripts/setup.sh || true
run_stage deps bash scripts/deps.sh
[ ${#failed[@]} -eq 0 ] || { echo "set-up failed: ${failed[*]}"; exit 1; }

# Includes keep to the layers of the folders (the check's own test plants wrong ones), and
# the sources keep to .clang-format.
layers() {
  step python3 scripts/check_layers.py && step bash tests/layers/check_layers_test.sh && step bash scripts/format.sh --check
}
native() {
  step cmake --preset native >/dev/null && step cmake --build --preset native -j"$jobs" &&
    step ctest --preset native -j"$jobs"
}
windows() {
  step cmake --preset windows >/dev/null && step cmake --build --preset windows -j"$jobs" || return 1
  . scripts/wine-env.sh
  step tapistro_ensure_display && step tapistro_ensure_prefix || return 1
  wineserver -p 2>/dev/null
  # One program alone first: the prefix's first start of the run sets up its services, and test
  # programs that raced that set-up were seen to hang at their exit.
  wine cmd.exe /c exit >/dev/null 2>&1
  local status=0
  step ctest --preset windows -j"$jobs" || status=$?
  wineserver -k 2>/dev/null
  tapistro_stop_displays
  return $status
}
fuzz() {
  step cmake --preset fuzz >/dev/null && step cmake --build --preset fuzz -j"$jobs" || return 1
  local line name dirs status=0
  [ -f build/fuzz/fuzzers.txt ] || { echo "no fuzzers"; return 0; }
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    name=${line%%|*}; dirs=${line#*|}
    local out=build/fuzz/corpus-out/$name; mkdir -p "$out" build/fuzz/artifacts
    local exe; exe=$(find build/fuzz -name "$name" -type f -perm -u+x | head -1)
    echo "fuzzing $name for ${fuzz_seconds}s"
    # New inputs go to a corpus of our own; the seeds in the repository stay untouched.
    local log=build/fuzz/$name.log
    if "$exe" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix=build/fuzz/artifacts/"$name"- "$out" ${dirs//,/ } >"$log" 2>&1; then
      tail -3 "$log"
    else
      # The finding itself: the fault's report and the input that caused it, as hex.
      echo "*** fuzzer $name failed"; tail -60 "$log"; status=1
      for a in build/fuzz/artifacts/"$name"-*; do
        [ -f "$a" ] && { echo "--- $a"; head -c 4096 "$a" | od -An -tx1 | head -40; }
      done
    fi
  done < build/fuzz/fuzzers.txt
  return $status
}
# The README's first command, headless: the demo's two changes, its Fill and its screenshots.
demo() {
  step cmake --build --preset windows -j"$jobs" --target Tapistro tapistro_shipped_files >/dev/null &&
    step env -u DISPLAY bash scripts/demo.sh
}
e2e() {
  local t status=0
  for t in tests/e2e/*.sh; do
    [ -e "$t" ] || continue
    [ "$(basename "$t")" = lib.sh ] && continue
    echo "--- $t"
    if timeout 600 bash "$t"; then echo "ok $t"; else echo "*** FAILED $t"; status=1; fi
  done
  return $status
}

run_stage layers layers
run_stage native native
run_stage windows windows
run_stage fuzz fuzz
run_stage e2e e2e
run_stage demo demo
if [ -f scripts/package.sh ]; then run_stage package bash scripts/package.sh --test; fi

echo
echo "test run took $(( ($(date +%s) - started) / 60 )) min $(( ($(date +%s) - started) % 60 )) s"
if [ ${#failed[@]} -gt 0 ]; then echo "FAILED: ${failed[*]}"; exit 1; fi
echo "all passed"
