#!/bin/sh
# Writes the screens of docs/guide.md anew: each NAME.keys is run on the
# example table ROSEN.KMR in an empty directory, and the final screen is
# kept as NAME.txt with the trailing blanks of its lines taken off.
# Usage: make-screens.sh KALDIMO
set -eu
kaldimo=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for keys in "$here"/*.keys; do
  name=$(basename "$keys" .keys)
  mkdir "$work/$name"
  cp "$here/../../examples/ROSEN.KMR" "$work/$name/"
  (cd "$work/$name" && "$kaldimo" --keys "$keys" --dump screen.txt ROSEN.KMR)
  sed 's/ *$//' "$work/$name/screen.txt" > "$here/$name.txt"
done
