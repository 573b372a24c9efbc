#!/usr/bin/env bash
# Runs `make demo` as a new user would: in a fresh clone of this repository,
# on a machine without GoogleTest and Google Benchmark, first with Ninja and
# then without it. They are hidden in a private mount namespace, empty
# directories and files bound over their headers, CMake files, libraries and
# sources.
#   tools/check_fresh_demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${QUORBEL_DEPS_HIDDEN:-}" ]; then
  as_root=()
  [ "$(id -u)" = 0 ] || as_root=(--map-root-user)
  if ! unshare --mount "${as_root[@]}" true 2>/dev/null; then
    echo "check_fresh_demo: SKIPPED: this machine allows no private mount namespace (unshare)" >&2
    exit 0
  fi
  exec unshare --mount "${as_root[@]}" env QUORBEL_DEPS_HIDDEN=1 bash "$0" "$@"
fi

repository=$PWD
scratch=$(mktemp -d)
hidden=()
trap 'for path in "${hidden[@]}"; do umount "$path"; done; rm -rf "$scratch"' EXIT
fail() {
  echo "check_fresh_demo: $*" >&2
  exit 1
}

mkdir "$scratch/empty"
touch "$scratch/empty-file"
hide() {
  local path
  for path in "$@"; do
    if [ -d "$path" ]; then
      mount --bind "$scratch/empty" "$path"
    elif [ -e "$path" ]; then
      mount --bind "$scratch/empty-file" "$path"
    else
      continue
    fi
    hidden+=("$path")
  done
  hash -r
}
shopt -s nullglob
for prefix in /usr /usr/local; do
  hide $prefix/include/{gtest,gmock,benchmark} $prefix/lib/*/cmake/{GTest,benchmark} \
    $prefix/lib/cmake/{GTest,benchmark} $prefix/lib/{,*/}lib{gtest,gmock,benchmark}* \
    $prefix/lib/{,*/}pkgconfig/{gtest,gmock,benchmark}*.pc
done
hide /usr/src/googletest
for header in /usr/include/gtest/gtest.h /usr/include/benchmark/benchmark.h; do
  [ ! -e "$header" ] || fail "$header is still there"
done

git clone -q "$repository" "$scratch/clone"
cd "$scratch/clone"
demo() {
  local started=$SECONDS
  make demo >"$scratch/demo.log" 2>&1 || { cat "$scratch/demo.log" >&2; fail "make demo failed ($1)"; }
  [ "$(head -c 5 build/sample.html)" = "<div>" ] || fail "make demo wrote no report ($1)"
  local part
  for part in tests bench tools; do
    [ ! -e "build/release/$part" ] || fail "make demo configured the $part too ($1)"
  done
  local generator
  generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' build/release/CMakeCache.txt)
  echo "check_fresh_demo: make demo in a fresh clone without GoogleTest and Google Benchmark," \
    "$1: $((SECONDS - started)) s, $generator"
}
demo "with Ninja"
rm -rf build
# An empty file over the program; the shell then finds no executable ninja.
ninja=$(sh -c 'command -v ninja' || true)
[ -z "$ninja" ] || hide "$ninja"
[ -z "$(sh -c 'command -v ninja' || true)" ] || fail "ninja is still on PATH"
demo "without Ninja"
