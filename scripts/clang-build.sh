#!/usr/bin/env bash
# Builds every program (daxo, daxo-dump, daxo-check) with clang and the
# project's -Wall -Wextra -Wpedantic -Werror in build-clang/, so that a
# warning only clang gives fails here as g++'s fail the normal build.
#   clang-build.sh
set -u
cd "$(dirname "$0")/.." || exit 2
bash scripts/setup.sh clang || exit 2
cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DDAXO_TESTS=OFF >/dev/null || exit 2
cmake --build build-clang -j 6 || exit 1
echo "clang build clean"
