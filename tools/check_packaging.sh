#!/usr/bin/env bash
# Checks what users get: `make install` into a staging directory (DESTDIR) and
# `make package`. The installed and the packaged binary must convert the
# bundled sample exactly as the tested build does, the manual page must render
# without warnings, and the package must hold the binary and the page.
#   tools/check_packaging.sh [TESTED_BINARY]   (default build/dev/Quorbel)
set -euo pipefail
cd "$(dirname "$0")/.."

tested=${1:-build/dev/Quorbel}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "check_packaging: $*" >&2
  exit 1
}

[ -x "$tested" ] || fail "no tested binary at $tested; build it first (make)"
"$tested" examples/sample.m3 "$scratch/expected.html"

# Converts the sample with the binary given and compares with the tested build.
check_converts() {
  local binary=$1 status=0
  "$binary" examples/sample.m3 "$scratch/sample.html" 2>"$scratch/err" || status=$?
  [ "$status" -eq 0 ] || fail "$binary: exit status $status on the sample"
  [ ! -s "$scratch/err" ] || fail "$binary wrote to stderr: $(cat "$scratch/err")"
  cmp -s "$scratch/sample.html" "$scratch/expected.html" ||
    fail "$binary: the report of the sample differs from that of $tested"
  status=0
  "$binary" 2>"$scratch/err" || status=$?
  [ "$status" -eq 255 ] || fail "$binary: exit status $status without arguments, not 255"
  printf 'Usage:\n\tQuorbel FileM3 FileHTML\n' | cmp -s - "$scratch/err" ||
    fail "$binary: wrong usage text"
}

# Renders the page as man does for a reader, with groff's warnings on; in a
# locale every system has, so that man itself has nothing to complain about.
check_manual() {
  local page=$1
  LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat man --warnings -l "$page" >"$scratch/page.txt" 2>"$scratch/err" ||
    fail "man could not render $page"
  [ ! -s "$scratch/err" ] || fail "warnings rendering $page: $(cat "$scratch/err")"
  for heading in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' EXAMPLES; do
    grep -qx "$heading" "$scratch/page.txt" || fail "$page has no $heading section"
  done
  # The NAME line is what whatis and apropos index.
  lexgrog "$page" >/dev/null || fail "$page: its NAME section cannot be parsed"
}

echo "check_packaging: make install"
stage=$scratch/stage
prefix=/opt/quorbel
make --no-print-directory install DESTDIR="$stage" PREFIX="$prefix" >/dev/null
installed=$(cd "$stage" && find . ! -type d | sort)
expected=$(printf '%s\n' ".$prefix/bin/Quorbel" ".$prefix/share/man/man1/Quorbel.1.gz")
[ "$installed" = "$expected" ] || fail "installed files are not the binary and the page:"$'\n'"$installed"
check_converts "$stage$prefix/bin/Quorbel"
check_manual "$stage$prefix/share/man/man1/Quorbel.1.gz"

# `make && sudo make install`: root installs what the owner of the tree built,
# and leaves nothing of its own in the tree. Checked in a clone that belongs
# to an unprivileged user, where this runs as root.
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  echo "check_packaging: make as a user, then make install as root"
  clone=$scratch/clone
  git clone -q . "$clone"
  chown -R nobody "$clone"
  chmod a+x "$scratch"
  (cd "$clone" && runuser -u nobody -- env HOME="$clone" make --no-print-directory >/dev/null)
  (cd "$clone" && make --no-print-directory install DESTDIR="$scratch/stage-root" PREFIX="$prefix" >/dev/null)
  check_converts "$scratch/stage-root$prefix/bin/Quorbel"
  owned=$(find "$clone" -user root)
  [ -z "$owned" ] || fail "make install as root left files of root's in the tree:"$'\n'"$owned"
  (cd "$clone" && runuser -u nobody -- env HOME="$clone" make --no-print-directory >/dev/null) ||
    fail "make as the owner fails after make install as root"
fi

echo "check_packaging: make package"
make --no-print-directory package >/dev/null
version=$(sed -n 's/^project(Quorbel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=build/dist/quorbel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no package $deb"
contents=$(dpkg-deb --contents "$deb")
for file in ./usr/bin/Quorbel ./usr/share/man/man1/Quorbel.1.gz; do
  grep -q " $file\$" <<<"$contents" || fail "$deb does not hold $file:"$'\n'"$contents"
done
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "$deb: version is not $version"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libstdc++6; do
  grep -q "$library" <<<"$depends" || fail "$deb: Depends lacks $library: $depends"
done
dpkg-deb --extract "$deb" "$scratch/unpacked"
check_converts "$scratch/unpacked/usr/bin/Quorbel"
check_manual "$scratch/unpacked/usr/share/man/man1/Quorbel.1.gz"
echo "check_packaging: $deb holds a working binary and its manual page"
