#!/usr/bin/env bash
# Installs what building and testing daxo needs and this machine lacks
# (Debian packages). Safe to run again: it installs only what is missing.
set -eu
need=()
have() { command -v "$1" >/dev/null 2>&1; }
have cmake || need+=(cmake)
have g++ || need+=(g++)
have make || need+=(make)
have python3 || need+=(python3)  # generates the large test inputs
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
# daxo-dump: the JSON writer, the command-line parser, Graphviz's library for
# SVG, and the dot program its tests render with.
[ -f /usr/include/rapidjson/writer.h ] || need+=(rapidjson-dev)
[ -f /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
[ -f /usr/include/graphviz/gvc.h ] || need+=(libgraphviz-dev)
have pkg-config || need+=(pkg-config)  # finds Graphviz's library
have dot || need+=(graphviz)
for extra in "$@"; do
  case $extra in
    clang)
      have clang++ || need+=(clang)
      # libFuzzer and the sanitizers' runtime come in a package of their own.
      compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a' >/dev/null || need+=(libclang-rt-dev) ;;
    valgrind) have valgrind || need+=(valgrind) ;;
    time) [ -x /usr/bin/time ] || need+=(time) ;;
    groff) have groff || need+=(groff) ;;
    man) have man || need+=(man-db) ;;
    clang-format) have clang-format || need+=(clang-format) ;;
    clang-tidy) have clang-tidy || need+=(clang-tidy) ;;
    cppcheck) have cppcheck || need+=(cppcheck) ;;
    gcovr) have gcovr || need+=(gcovr) ;;
    *) echo "setup.sh: unknown extra '$extra'" >&2; exit 2 ;;
  esac
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=; else sudo=sudo; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi
