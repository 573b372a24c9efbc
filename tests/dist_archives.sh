#!/usr/bin/env bash
# The release archives as tools/make-dist writes them, made from the tested
# build, a stand-in Windows program and a stand-in viewer page: their names
# carry the version, they hold the files a user is promised, the programs
# stripped; each README begins with the title and version, keeps its own
# platform's lines only and lists every exit status, and the Windows texts
# end every line in CR LF; the Linux README's first command, run as printed
# in the unpacked folder, converts the sample exactly as the tested build
# does. (tools/check_dist.sh checks the real archives, the
# Windows one under Wine.) Skipped (77) where mingw-w64 or groff is missing.
#   tests/dist_archives.sh VERSION TESTED_BINARY WORK_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/dist_checks.sh

version=$1
tested=$(realpath "$2")
skip() {
  echo "SKIPPED: the release archives were NOT checked: $*" >&2
  [ -z "${QUORBEL_NO_SKIP:-}" ] || exit 1
  exit 77
}
command -v x86_64-w64-mingw32-gcc >/dev/null || skip "mingw-w64 not found (tools/install-deps windows)"
command -v groff >/dev/null || skip "groff not found (tools/install-deps packaging)"

mkdir -p "$3"
scratch=$(mktemp -d "$(realpath "$3")/dist-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "dist_archives: $*" >&2
  exit 1
}

# make-dist finds the manual page beside the binary, in man/.
mkdir -p "$scratch/linux/man"
cp "$tested" "$scratch/linux/Quorbel"
cp "$(dirname "$tested")/man/Quorbel.1" "$scratch/linux/man/"
echo 'int main(void) { return 0; }' | x86_64-w64-mingw32-gcc -x c - -o "$scratch/stand-in.exe"
echo '<!doctype html><title>viewer stand-in</title>' >"$scratch/index.html"
tools/make-dist "$scratch/linux/Quorbel" "$scratch/stand-in.exe" "$scratch/index.html" "$scratch/out" >/dev/null

linux=quorbel-$version-linux-x86_64
windows=quorbel-$version-windows-x86_64
dist_unpack "$scratch/out/$linux.tar.gz" "$linux" Quorbel Quorbel.1 README.md sample.m3 viewer/index.html
dist_unpack "$scratch/out/$windows.zip" "$windows" Quorbel.exe Quorbel.txt README.md sample.m3 viewer/index.html
readelf -S "$scratch/$linux/Quorbel" | grep -qF .symtab && fail "$linux/Quorbel is not stripped"
x86_64-w64-mingw32-objdump -f "$scratch/$windows/Quorbel.exe" | grep -qF HAS_SYMS &&
  fail "$windows/Quorbel.exe is not stripped"
for top in "$linux" "$windows"; do
  cmp -s "$scratch/$top/viewer/index.html" "$scratch/index.html" || fail "$top/viewer/index.html is not the page"
done

dist_check_readme "$linux" "$version" 'Quorbel /dev/stdin' '%ERRORLEVEL%|TEMP'
! grep -q $'\r' "$scratch/$linux/README.md" || fail "$linux/README.md has carriage returns"
dist_check_readme "$windows" "$version" '%ERRORLEVEL%' '/dev/stdin|TMPDIR'
dist_check_crlf "$scratch/$windows/README.md"
dist_check_crlf "$scratch/$windows/Quorbel.txt"
grep -qx $'EXIT STATUS\r' "$scratch/$windows/Quorbel.txt" || fail "$windows/Quorbel.txt has no EXIT STATUS section"

# The exit statuses that the tool gives (tests/tool_runner.h), each in a row
# of each README's table.
for top in "$linux" "$windows"; do
  for status in '0 |' '255 (-1) |' '254 (-2) |' '253 (-3) |'; do
    grep -qF "| $status" "$scratch/$top/README.md" || fail "$top/README.md has no row for status $status"
  done
done

# The first command of each README.
[ "$(first_command "$windows")" = "Quorbel.exe sample.m3 sample.html" ] ||
  fail "$windows/README.md first tells: $(first_command "$windows")"
command=$(first_command "$linux")
[ "$command" = "./Quorbel sample.m3 sample.html" ] || fail "$linux/README.md first tells: $command"
(cd "$scratch/$linux" && bash -c "$command") || fail "$linux: $command failed"
"$tested" examples/sample.m3 "$scratch/expected.html"
cmp -s "$scratch/$linux/sample.html" "$scratch/expected.html" ||
  fail "$linux: the report of its first command differs from that of $tested"
echo "dist_archives: both archives hold what they promise, and $linux converts the sample as its README says"
