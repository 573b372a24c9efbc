#!/usr/bin/env bash
# What `cmake --install` puts into a staging directory (DESTDIR) from the
# tested build: the tool and its manual page, compressed, nothing else; the
# installed tool converts the sample as the tested build does, and the page
# carries the version. (tools/check_packaging.sh checks `make install` and
# the Debian package.)
#   tests/installed_files.sh VERSION BUILD_DIR WORK_DIR
set -euo pipefail
cd "$(dirname "$0")/.."

version=$1
build=$(realpath "$2")
mkdir -p "$3"
scratch=$(mktemp -d "$(realpath "$3")/install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "installed_files: $*" >&2
  exit 1
}

prefix=/opt/quorbel
DESTDIR=$scratch/stage cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$(cd "$scratch/stage" && find . ! -type d | sort | tr '\n' ' ')
[ "$installed" = ".$prefix/bin/Quorbel .$prefix/share/man/man1/Quorbel.1.gz " ] ||
  fail "installed: $installed"
tool=$scratch/stage$prefix/bin/Quorbel
"$tool" examples/sample.m3 "$scratch/installed.html" || fail "the installed tool failed on the sample"
"$build/Quorbel" examples/sample.m3 "$scratch/expected.html"
cmp -s "$scratch/installed.html" "$scratch/expected.html" ||
  fail "the installed tool's report of the sample differs from the tested build's"
gzip -dc "$scratch/stage$prefix/share/man/man1/Quorbel.1.gz" | grep -q "^\.TH .*$version" ||
  fail "the installed manual page has no title line with version $version"
echo "installed_files: the tool and its manual page, which work as built"
