#!/usr/bin/env bash
# Lints the C++ sources and reports every finding before failing:
#   1. formatting (.clang-format): product, unit-test and fuzz sources;
#   2. clang-tidy (.clang-tidy), every warning an error: product sources and
#      their headers;
#   3. cppcheck (warning, performance, portability): product sources.
# The compile database comes from a configure into build-lint/.
set -u
cd "$(dirname "$0")/.."
bash scripts/setup.sh clang-format clang-tidy cppcheck || exit 2

product_dirs=(base driver scanner tree parser)
mapfile -t format_files < <(find "${product_dirs[@]}" utf8 tools dump dump/tests check tests/unit tests/fuzz -maxdepth 1 -type f \
  \( -name '*.cpp' -o -name '*.h' \) | sort)
mapfile -t product_sources < <(find "${product_dirs[@]}" utf8 tools dump check -maxdepth 1 -type f -name '*.cpp' | sort)
failed=()

echo "== clang-format ($(clang-format --version | grep -o 'version [0-9.]*'))"
format_bad=0
for f in "${format_files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" 2>/dev/null; then
    format_bad=$((format_bad + 1))
    echo "-- $f: not formatted; the change clang-format would make:"
    clang-format "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" -
  fi
done
if [ "$format_bad" -ne 0 ]; then
  failed+=("clang-format ($format_bad files)")
else
  echo "all ${#format_files[@]} files formatted"
fi

# Debug: a Release configure with GCC adds link-time optimisation flags that
# clang-tidy's parser does not know.
echo "== clang-tidy ($(clang-tidy --version | grep -o 'version [0-9.]*'))"
if ! configured=$(cmake -S . -B build-lint -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DDAXO_TESTS=OFF 2>&1); then
  echo "$configured"
  exit 2
fi
logs=build-lint/clang-tidy
rm -rf "$logs"
mkdir -p "$logs"
# One process per file, at once; each writes its own log.
pids=()
for f in "${product_sources[@]}"; do
  clang-tidy -p build-lint --quiet --warnings-as-errors='*' "$f" >"$logs/${f//\//_}.log" 2>&1 &
  pids+=($!)
done
tidy_bad=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    tidy_bad=$((tidy_bad + 1))
    log="$logs/${product_sources[$i]//\//_}.log"
    # A run that failed without a diagnostic (a broken database, say) shows its whole log.
    grep -qE ': (warning|error): ' "$log" || cat "$log"
  fi
done
# A header's findings show once however many files include it.
grep -hE ': (warning|error): ' "$logs"/*.log | sed "s|^$(pwd)/||" | sort -u | sort -t: -k1,1 -k2,2n -k3,3n
if [ "$tidy_bad" -ne 0 ]; then
  failed+=("clang-tidy ($tidy_bad of ${#product_sources[@]} files; logs with notes in $logs/)")
else
  echo "no findings in ${#product_sources[@]} files"
fi

echo "== cppcheck ($(cppcheck --version))"
mkdir -p build-lint/cppcheck
if cppcheck --enable=warning,performance,portability --error-exitcode=1 --inline-suppr --std=c++17 \
  --quiet -I . --cppcheck-build-dir=build-lint/cppcheck -j "$(nproc)" \
  --template='{file}:{line}:{column}: {severity}: {message} [{id}]' "${product_sources[@]}"; then
  echo "no findings"
else
  failed+=(cppcheck)
fi

if [ ${#failed[@]} -ne 0 ]; then
  echo "lint found problems: ${failed[*]}"
  exit 1
fi
echo "lint clean"
