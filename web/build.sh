#!/usr/bin/env bash
# Builds the playground: one self-contained HTML file with the front end as
# WebAssembly, the editor, Graphviz and the examples inlined, so that it opens
# from disk and loads nothing.
#   bash web/build.sh [OUTDIR]      (default: build-web; the page is OUTDIR/daxo-playground.html)
# Needs Emscripten (em++, emcmake), node and npm, RapidJSON's headers;
# scripts/setup.sh web installs them on Debian.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$root/build-web}
mkdir -p "$out"
out=$(cd "$out" && pwd)
# Debian's emcc runs its tools under node and finds their modules there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${DAXO_JOBS:-4}

for tool in emcmake em++ node npm; do
  command -v "$tool" >/dev/null || { echo "build.sh: $tool not found (bash scripts/setup.sh web)" >&2; exit 1; }
done

# RapidJSON is header-only; only its folder is put on the include path, not
# the host's whole /usr/include, whose C library headers would shadow
# Emscripten's.
rapidjson=${RAPIDJSON_DIR:-/usr/include/rapidjson}
[ -f "$rapidjson/writer.h" ] || { echo "build.sh: RapidJSON not found at $rapidjson" >&2; exit 1; }
mkdir -p "$out/include"
ln -sfn "$rapidjson" "$out/include/rapidjson"
# xxHash (header only) for daxo-check's comparison, which the page runs.
xxhash=${XXHASH_HEADER:-/usr/include/xxhash.h}
[ -f "$xxhash" ] || { echo "build.sh: xxHash not found at $xxhash" >&2; exit 1; }
ln -sfn "$xxhash" "$out/include/xxhash.h"

echo "== front end to WebAssembly"
emcmake cmake -S "$root" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DDAXO_TESTS=OFF \
  -DDAXO_STATIC_RUNTIME=OFF -DDAXO_WASM=ON -DRAPIDJSON_INCLUDE_DIR="$out/include" >"$out/wasm-configure.log" 2>&1 ||
  { cat "$out/wasm-configure.log"; exit 1; }
cmake --build "$out/wasm" --target daxo_wasm -j "$jobs"

echo "== npm packages"
# npm ci when node_modules is missing or older than the lock.
if [ ! -d "$here/node_modules" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund)
fi

echo "== bundle"
node "$here/bundle.mjs" "$out/wasm/web/daxo-wasm.js" "$root/examples" "$out"
ls -l "$out/daxo-playground.html"
