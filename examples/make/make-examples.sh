#!/bin/sh
# Types the example tables anew with the program itself: each make/NAME.keys
# is run in an empty directory, where it saves its table with Sheet > Save,
# and the table is copied into OUTDIR (the examples directory by default).
# Usage: make-examples.sh KALDIMO [OUTDIR]
set -eu
kaldimo=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$here/..}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for keys in "$here"/*.keys; do
  name=$(basename "$keys" .keys)
  mkdir "$work/$name"
  (cd "$work/$name" && "$kaldimo" --keys "$keys")
  for table in "$work/$name"/*.KMR; do
    [ -e "$table" ] || { echo "make-examples: $name.keys saved no table" >&2; exit 1; }
    cp "$table" "$out/"
  done
done
