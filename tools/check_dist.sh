#!/usr/bin/env bash
# Checks the release archives of `make dist` as a user gets them: each is
# unpacked, holds the tool, its manual page, the user's README and the
# sample, and the README's first command, run as printed in the unpacked
# folder, converts the sample exactly as the tested build does; the Windows
# one under Wine, in its command interpreter. The version shows in the
# archives' names, their READMEs and the Windows executable's resources.
#   tools/check_dist.sh [TESTED_BINARY]   (default build/dev/Quorbel)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine.sh
source tools/dist_checks.sh
tools/install-deps wine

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

# The report that the README's first command wrote in the unpacked folder
# must be the tested build's.
check_report() {
  local archive=$1 top=$2
  cmp -s "$scratch/$top/sample.html" "$scratch/expected.html" ||
    fail "$archive: the report of the sample differs from that of $tested"
  echo "check_dist: $archive converts the sample by its README's first command"
}

linux=quorbel-$version-linux-x86_64
dist_unpack "build/dist/$linux.tar.gz" "$linux" Quorbel Quorbel.1 README.md sample.m3 viewer/index.html
readelf --program-headers "$scratch/$linux/Quorbel" | grep -q INTERP &&
  fail "$linux/Quorbel is linked dynamically"
dist_check_readme "$linux" "$version" "./Quorbel /dev/stdin" "%ERRORLEVEL%"
command=$(first_command "$linux")
(cd "$scratch/$linux" && bash -c "$command") || fail "$linux: $command failed"
check_report "$linux.tar.gz" "$linux"
LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat man --warnings -l "$scratch/$linux/Quorbel.1" \
  >"$scratch/page.txt" 2>"$scratch/err" || fail "man could not render $linux/Quorbel.1"
[ ! -s "$scratch/err" ] || fail "warnings rendering $linux/Quorbel.1: $(cat "$scratch/err")"

windows=quorbel-$version-windows-x86_64
dist_unpack "build/dist/$windows.zip" "$windows" Quorbel.exe Quorbel.txt README.md sample.m3 viewer/index.html
dist_check_readme "$windows" "$version" "%ERRORLEVEL%" "/dev/stdin"
dist_check_crlf "$scratch/$windows/README.md"
for heading in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' EXAMPLES; do
  grep -qx "$heading"$'\r' "$scratch/$windows/Quorbel.txt" ||
    fail "$windows/Quorbel.txt has no $heading section (in lines ending CR LF)"
done
# Nothing but DLLs that come with Windows.
dlls=$(x86_64-w64-mingw32-objdump -p "$scratch/$windows/Quorbel.exe" | sed -n 's/^\tDLL Name: //p' | sort | tr '\n' ' ')
[ "$dlls" = "KERNEL32.dll SHELL32.dll msvcrt.dll " ] || fail "$windows/Quorbel.exe needs $dlls"

# The bytes of the resource of TYPE (16 the version, 24 the manifest) in the
# executable EXE, found through the resource directory that objdump lists.
resource() {
  local exe=$1 type=$2 base vma offset rva size
  base=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^ImageBase[[:space:]]*/0x/p')
  read -r vma offset < <(x86_64-w64-mingw32-objdump -h "$exe" | awk '$2 == ".rsrc" { print "0x" $4, "0x" $6 }')
  read -r rva size < <(x86_64-w64-mingw32-objdump -p "$exe" | awk -v type="$(printf 'ID: 0x%06x,' "$type")" '
    /^[0-9a-f]+   Entry: / { wanted = index($0, type) > 0 }
    wanted && /Leaf: Addr:/ { gsub(",", ""); print $4, $6; exit }')
  [ -n "${rva:-}" ] || fail "$exe has no resource of type $type"
  tail -c +$((offset + rva - (vma - base) + 1)) "$exe" | head -c $((size))
}
exe=$scratch/$windows/Quorbel.exe
# The version resource: its fixed part (signature, structure version, then
# the file's and the product's version as 16-bit numbers), and its strings.
IFS=. read -r major minor patch <<<"$version"
words=$(printf 'feef04bd 00010000 %04x%04x %04x0000 %04x%04x %04x0000' \
  "$major" "$minor" "$patch" "$major" "$minor" "$patch")
resource "$exe" 16 | od -An -v -tx4 | tr -s ' \n' '  ' | grep -q "$words" ||
  fail "$exe: no fixed version $version in its version resource"
strings=$(resource "$exe" 16 | iconv -c -f UTF-16LE -t UTF-8 | tr -c '[:print:]' '\n' | grep .)
for key in FileVersion ProductVersion; do
  [ "$(grep -A1 -x "$key" <<<"$strings" | tail -1)" = "$version" ] ||
    fail "$exe: its version resource gives no $key $version"
done
# The manifest: long paths, the rights of the user, Windows 10 and 11.
manifest=$(resource "$exe" 24)
for part in '<ws2:longPathAware>true</ws2:longPathAware>' 'level="asInvoker"' \
  'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
  grep -qF "$part" <<<"$manifest" || fail "$exe: its manifest lacks $part"
done
echo "check_dist: $windows/Quorbel.exe carries version $version and its manifest"

wine_start "$scratch/wine"
command=$(first_command "$windows")
(cd "$scratch/$windows" && wine_run cmd /c "$command") || fail "$windows: $command failed"
check_report "$windows.zip" "$windows"
