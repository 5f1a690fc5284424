#!/usr/bin/env bash
# Builds the playground and saves its pictures with the sample, docs/playground.png
# (1280×800) and docs/playground-phone.png (390×844).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
bash "$here/build.sh" "$root/build-web"
node "$here/screenshot.mjs" "$root/build-web/daxo-playground.html" "$root/docs"
