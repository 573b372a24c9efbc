# shellcheck shell=bash
# Checks of unpacked release archives, shared by tools/check_dist.sh (the
# archives of `make dist`) and tests/dist_archives.sh (archives made from a
# stand-in Windows program and page). The script that sources this sets
# $scratch, where archives are unpacked, and defines fail.
# shellcheck disable=SC2154

# Unpacks ARCHIVE into $scratch; the folder TOP it holds must hold exactly
# the FILES named.
dist_unpack() {
  local archive=$1 top=$2 held expected
  shift 2
  [ -f "$archive" ] || fail "no archive $archive"
  archive=$(realpath "$archive")
  (cd "$scratch" && cmake -E tar xf "$archive")
  held=$(cd "$scratch/$top" && find . ! -type d | sort)
  expected=$(printf './%s\n' "$@" | sort)
  [ "$held" = "$expected" ] || fail "${archive##*/} holds:"$'\n'"$held"$'\n'"not:"$'\n'"$expected"
}

# The README and sample of the unpacked folder TOP: the title with VERSION,
# no marks of platform lines, its own platform's text (OWN in it) and no
# other's (nothing that OTHER, an extended regular expression, matches),
# and the project's sample.
dist_check_readme() {
  local top=$1 version=$2 own=$3 other=$4 readme=$scratch/$1/README.md
  [ "$(head -1 "$readme" | tr -d '\r')" = "# Quorbel $version" ] ||
    fail "$top/README.md begins: $(head -1 "$readme")"
  ! grep -qE '^\[[a-z]+\]' "$readme" || fail "$top/README.md keeps the marks of platform lines"
  grep -qF "$own" "$readme" || fail "$top/README.md lacks the lines for its platform ($own)"
  ! grep -qE "$other" "$readme" || fail "$top/README.md holds the lines of another platform ($other)"
  cmp -s "$scratch/$top/sample.m3" examples/sample.m3 || fail "$top/sample.m3 is not the sample"
}

# Every line of FILE, a text for Windows, ends in CR LF.
dist_check_crlf() {
  ! grep -qv $'\r$' "$1" || fail "${1#"$scratch"/} has lines not ending in CR LF"
}

# The first line indented as code in the README of the unpacked folder TOP.
first_command() {
  sed -n 's/\r$//; s/^    //p' "$scratch/$1/README.md" | head -1
}
