#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a few seconds, each over a
# scratch copy of its seed corpus (fuzz/corpus/<target>/ stays as committed).
# Usage: fuzz/run_all.sh BUILD_DIR [SECONDS]
# A failure prints the end of the target's log and leaves the input that
# failed in BUILD_DIR (crash-*, leak-*, timeout-*).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)
seconds=${2:-15}
seeds=$PWD/fuzz/corpus
status=0
for source in fuzz/*.cpp; do
  target=$(basename "$source" .cpp)
  program=$build/fuzz/$target
  log=$build/$target.log
  work=$(mktemp -d)
  corpora=("$work")
  [ -d "$seeds/$target" ] && corpora+=("$seeds/$target")
  flags=(-max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build/")
  # Whole sessions need hundreds of keys before they reach anything deep.
  [ "$target" = keys_fuzz ] && flags+=(-len_control=0)
  # Absolute paths: keys_fuzz works in a directory of its own.
  if "$program" "${flags[@]}" "${corpora[@]}" >"$log" 2>&1; then
    echo "$target: $(grep -E '^Done' "$log" || echo done)"
  else
    echo "$target: FAILED (log: $log)"
    tail -n 40 "$log"
    status=1
  fi
  rm -rf "$work"
done
exit $status
