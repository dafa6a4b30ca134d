#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a few seconds, each over a
# scratch copy of its seed corpus (fuzz/corpus/<target>/ stays as committed).
# A 6-byte target fuzz6_<name> reads its own seeds, fuzz/corpus/fuzz6_<name>/,
# and those of its reference twin <name>_fuzz.
# Usage: fuzz/run_all.sh BUILD_DIR [SECONDS [PARALLEL]]
# PARALLEL targets run at once (default 2, as CI has two cores).
# A failure prints the end of the target's log and leaves the input that
# failed in BUILD_DIR (crash-*, leak-*, timeout-*).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)
seconds=${2:-15}
parallel=${3:-2}
seeds=$PWD/fuzz/corpus

# One target; its summary line goes to stdout, its log into the build.
run_one() {
  local program=$1 target
  target=$(basename "$program")
  local log=$build/$target.log work
  work=$(mktemp -d)
  local corpora=("$work") twin=""
  [ -d "$seeds/$target" ] && corpora+=("$seeds/$target")
  case $target in fuzz6_*) twin=${target#fuzz6_}_fuzz ;; esac
  [ -n "$twin" ] && [ -d "$seeds/$twin" ] && corpora+=("$seeds/$twin")
  local flags=(-max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build/$target-")
  # Whole sessions need hundreds of keys before they reach anything deep.
  case $target in keys_fuzz | fuzz6_keys) flags+=(-len_control=0) ;; esac
  # Absolute paths: the keys targets work in a directory of their own.
  local ok=0
  "$program" "${flags[@]}" "${corpora[@]}" >"$log" 2>&1 || ok=$?
  rm -rf "$work"
  if [ $ok -eq 0 ]; then
    echo "$target: $(grep -E '^Done' "$log" || echo done)"
  else
    { echo "$target: FAILED (log: $log)"; tail -n 40 "$log"; } 
    return 1
  fi
}

status=0
pids=()
for program in "$build"/fuzz/*; do
  [ -x "$program" ] || continue
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
  out=$(mktemp)
  ( run_one "$program" >"$out" 2>&1; rc=$?; cat "$out"; rm -f "$out"; exit $rc ) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
