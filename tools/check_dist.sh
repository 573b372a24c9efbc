#!/usr/bin/env bash
# Checks the release archives of `make dist` as a user gets them: each is
# unpacked, holds the tool, its manual page and the README, and converts the
# bundled sample exactly as the tested build does; the Windows one under Wine.
#   tools/check_dist.sh [TESTED_BINARY]   (default build/dev/Quorbel)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine.sh
tools/install-deps wine

repository=$PWD
tested=${1:-build/dev/Quorbel}
version=$(sed -n 's/^project(Quorbel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
scratch=$(mktemp -d)
trap 'wine_stop; rm -rf "$scratch"' EXIT

fail() {
  echo "check_dist: $*" >&2
  exit 1
}

[ -x "$tested" ] || fail "no tested binary at $tested; build it first (make test)"
"$tested" examples/sample.m3 "$scratch/expected.html"
cp examples/sample.m3 "$scratch/sample.m3"

# Unpacks ARCHIVE into the scratch directory; its files must be those named.
unpack() {
  local archive=$1 top=$2
  shift 2
  [ -f "$archive" ] || fail "no archive $archive (make dist)"
  (cd "$scratch" && cmake -E tar xf "$repository/$archive")
  local held expected
  held=$(cd "$scratch/$top" && find . ! -type d | sort)
  expected=$(printf './%s\n' "$@" | sort)
  [ "$held" = "$expected" ] || fail "$archive holds:"$'\n'"$held"$'\n'"not:"$'\n'"$expected"
}

# The report of the sample, made in the scratch directory with the relative
# paths a user would type, must be the tested build's.
check_report() {
  local archive=$1
  cmp -s "$scratch/sample.html" "$scratch/expected.html" ||
    fail "$archive: the report of the sample differs from that of $tested"
  rm "$scratch/sample.html"
  echo "check_dist: $archive converts the sample"
}

linux=quorbel-$version-linux-x86_64
unpack "build/dist/$linux.tar.gz" "$linux" Quorbel Quorbel.1 README.md viewer/index.html
readelf --program-headers "$scratch/$linux/Quorbel" | grep -q INTERP &&
  fail "$linux/Quorbel is linked dynamically"
(cd "$scratch" && "$linux/Quorbel" sample.m3 sample.html)
check_report "$linux.tar.gz"
LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat man --warnings -l "$scratch/$linux/Quorbel.1" \
  >"$scratch/page.txt" 2>"$scratch/err" || fail "man could not render $linux/Quorbel.1"
[ ! -s "$scratch/err" ] || fail "warnings rendering $linux/Quorbel.1: $(cat "$scratch/err")"

windows=quorbel-$version-windows-x86_64
unpack "build/dist/$windows.zip" "$windows" Quorbel.exe Quorbel.txt README.md viewer/index.html
for heading in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' EXAMPLES; do
  grep -qx "$heading"$'\r' "$scratch/$windows/Quorbel.txt" ||
    fail "$windows/Quorbel.txt has no $heading section (in lines ending CR LF)"
done
# Nothing but DLLs that come with Windows.
dlls=$(x86_64-w64-mingw32-objdump -p "$scratch/$windows/Quorbel.exe" | sed -n 's/^\tDLL Name: //p' | sort | tr '\n' ' ')
[ "$dlls" = "KERNEL32.dll SHELL32.dll msvcrt.dll " ] || fail "$windows/Quorbel.exe needs $dlls"
wine_start "$scratch/wine"
(cd "$scratch" && wine_run "$windows/Quorbel.exe" sample.m3 sample.html)
check_report "$windows.zip"
