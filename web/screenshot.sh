#!/usr/bin/env bash
# Builds the playground and saves its picture with the sample as docs/playground.png.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
bash "$here/build.sh" "$root/build-web"
node "$here/screenshot.mjs" "$root/build-web/daxo-playground.html" "$root/docs/playground.png"
