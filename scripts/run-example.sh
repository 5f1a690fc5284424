#!/usr/bin/env bash
# Builds daxo and runs it on examples/sample.dxo (or on the file named).
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target daxo >/dev/null
exec build/daxo "${1:-examples/sample.dxo}"
