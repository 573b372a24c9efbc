#!/usr/bin/env bash
# Runs the Windows build under Wine beside the Linux build and compares them:
# the report, the messages and the exit status of every model, byte for byte,
# on the sample, generated models, every input of the fuzz corpus (damaged
# and tiny files) and cut copies of the sample; then the command-line failure
# cases, with their statuses, and names outside any ANSI code page.
#   tools/check_windows.sh [WINDOWS_EXE] [LINUX_BUILD]
#   (defaults build/windows/Quorbel.exe and build/dev, a build with the tools)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine.sh
tools/install-deps wine

exe=$(realpath "${1:-build/windows/Quorbel.exe}")
linux_build=$(realpath "${2:-build/dev}")
linux=$linux_build/Quorbel
scratch=$(mktemp -d)
trap 'wine_stop; rm -rf "$scratch"' EXIT

fail() {
  echo "check_windows: $*" >&2
  exit 1
}
[ -f "$exe" ] || fail "no Windows build at $exe (make windows)"
[ -x "$linux" ] || fail "no Linux build at $linux (make test)"

started=$SECONDS
wine_start "$scratch/wine"
echo "check_windows: Wine started in $((SECONDS - started)) s"

# The models, all in one directory; each build runs in a directory of its own
# with the same relative paths, and so must print the same messages.
models=$scratch/models
mkdir -p "$models"
cp examples/sample.m3 "$models/sample.m3"
"$linux_build/tools/make_hostile_model" "$models/hostile.m3"
for kind in mixed floats integers vec3; do
  "$linux_build/tools/make_bench_model" "$kind" 1 7 "$models/$kind-1.m3"
done
size=$(stat -c %s examples/sample.m3)
for cut in 0 1 15 19 20 36 100 $((size / 2)) $((size - 8)); do
  head -c "$cut" examples/sample.m3 >"$models/sample-cut-$cut.m3"
done
for input in fuzz/corpus/*; do cp "$input" "$models/corpus-$(basename "$input").m3"; done
# A table of 2^28 entries, and a block of 2^26 64-byte records: 4 GiB each.
printf '33DM\x14\0\0\0\0\0\0\x10\0\0\0\0\0\0\0\0' >"$models/oversized-table.m3"
printf '33DM\x14\0\0\0\x02\0\0\0\0\0\0\0\0\0\0\0FERI\x30\0\0\0\0\0\0\x04\0\0\0\0__8U\0\0\0\0\x04\0\0\0\0\0\0\0' \
  >"$models/oversized-block.m3"

# Past 2 GiB, where 32-bit file positions end: the sample in a file of 3 GiB,
# and a block at 3 GiB (sparse files, of no space on disk).
cp examples/sample.m3 "$models/sample-in-3-gib.m3"
truncate -s 3G "$models/sample-in-3-gib.m3"
printf '33DM\x14\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0__8U\0\0\0\xc0\x04\0\0\0\0\0\0\0' >"$models/block-at-3-gib.m3"
printf 'ABCD' | dd of="$models/block-at-3-gib.m3" bs=1 seek=$((3 << 30)) conv=notrunc status=none

# Runs one build (linux or windows) on one model into its own directory:
# the report, the error stream and the exit status. Damaged files can claim
# reports of gigabytes: a report is cut at 8 MiB (writing past that fails,
# and both builds must stop there alike).
report_limit_kib=8192
convert() {
  local build=$1 name=$2 status=0 run=()
  mkdir -p "$scratch/$build"
  if [ "$build" = linux ]; then run=("$linux"); else run=("$wine_program" "$exe"); fi
  (
    trap '' XFSZ
    ulimit -f $report_limit_kib
    cd "$scratch/$build" && "${run[@]}" "../models/$name" "$name.html" 2>"$name.err"
  ) || status=$?
  echo "$status" >"$scratch/$build/$name.status"
}

# The first part of one model's run in which the two builds differ, or nothing.
differing_part() {
  local part
  for part in html err status; do
    cmp -s "$scratch/linux/$1.$part" "$scratch/windows/$1.$part" || { echo "$part"; return; }
  done
}
# What each build made of one model, for a run that differs.
runs_of() {
  local build
  for build in linux windows; do
    echo "  $build: status $(cat "$scratch/$build/$1.status" 2>/dev/null || echo none)," \
      "report $(stat -c %s "$scratch/$build/$1.html" 2>/dev/null || echo missing) bytes," \
      "messages: $(head -c 300 "$scratch/$build/$1.err" 2>/dev/null || echo none)"
  done
}

started=$SECONDS
compared=0
differ=0
rerun=0
cut=0
for path in "$models"/*.m3; do
  name=$(basename "$path")
  convert linux "$name"
  convert windows "$name"
  compared=$((compared + 1))
  grep -q "Could not write" "$scratch/linux/$name.err" && cut=$((cut + 1))
  part=$(differing_part "$name")
  [ -n "$part" ] || continue
  echo "check_windows: $name: the $part differs from the Linux build's" >&2
  runs_of "$name" >&2
  # Wine itself fails a run now and then (seen once in hundreds of runs,
  # never reproduced): a fault of the build differs again.
  convert windows "$name"
  part=$(differing_part "$name")
  if [ -z "$part" ]; then
    echo "check_windows: $name: run again under Wine, the same as the Linux build's" >&2
    rerun=$((rerun + 1))
  else
    echo "check_windows: $name: run again under Wine, the $part still differs" >&2
    runs_of "$name" >&2
    differ=$((differ + 1))
  fi
done
echo "check_windows: $compared models converted by both builds ($cut reports cut at" \
  "$((report_limit_kib / 1024)) MiB), $differ differing in report, messages or status," \
  "$rerun matching only when run again ($((SECONDS - started)) s)"
[ "$differ" -eq 0 ] || fail "the Windows build differs from the Linux build"

# Past 4 GiB, where positions of 32 bits wrap: a table that starts just
# below, whose second chunk is sought beyond after each section has read
# near the start of the file. Its report is larger than the cut above.
across=$scratch/table-across-4-gib.m3
printf '33DM\0\xff\xff\xff\x11\0\x01\0\0\0\0\0\0\0\0\0ABCDEFGHIJKLMNOP' >"$across"
printf '__8U\x14\0\0\0\x01\0\0\0\0\0\0\0' >"$scratch/entries"
for _ in {1..16}; do cat "$scratch/entries" "$scratch/entries" >"$scratch/twice" && mv "$scratch/twice" "$scratch/entries"; done
# 65536 entries and 17 more: 0x10011, as the header says.
{ cat "$scratch/entries"; head -c $((17 * 16)) "$scratch/entries"; } |
  dd of="$across" bs=1M seek=$((0xffffff00)) oflag=seek_bytes conv=notrunc status=none
for build in linux windows; do
  if [ "$build" = linux ]; then run=("$linux"); else run=("$wine_program" "$exe"); fi
  (ulimit -f 65536 && cd "$scratch" && "${run[@]}" table-across-4-gib.m3 "across-$build.html")
done
cmp -s "$scratch/across-linux.html" "$scratch/across-windows.html" ||
  fail "a table across 4 GiB: the report differs from the Linux build's"
echo "check_windows: a table across 4 GiB is read from its place"
grep -q 253 "$scratch/windows/oversized-block.m3.status" || fail "oversized block: status not 253"
grep -q 253 "$scratch/windows/oversized-table.m3.status" || fail "oversized table: status not 253"

# The failure cases, run in the models' directory: the status, the message
# (compared with the Linux build's) and what became of the files.
cases=0
expect() {
  local want=$1 status=0
  shift
  (cd "$models" && ulimit -f $report_limit_kib && wine_run "$exe" "$@" 2>"$scratch/case.err") ||
    status=$?
  (cd "$models" && "$linux" "$@" 2>"$scratch/case.linux.err") || true
  [ "$status" -eq "$want" ] || fail "Quorbel.exe $*: status $status, not $want"
  cmp -s "$scratch/case.err" "$scratch/case.linux.err" ||
    fail "Quorbel.exe $*: message differs from the Linux build's: $(cat "$scratch/case.err")"
  cases=$((cases + 1))
}
usage=$'Usage:\n\tQuorbel FileM3 FileHTML'
expect 255
[ "$(cat "$scratch/case.err")" = "$usage" ] || fail "wrong usage text: $(cat "$scratch/case.err")"
expect 255 sample.m3
expect 255 sample.m3 out.html extra
[ ! -e "$models/out.html" ] || fail "the output was created on a usage error"
expect 254 absent.m3 out.html
[ ! -e "$models/out.html" ] || fail "the output was created when the input could not be opened"
expect 254 . out.html
expect 254 sample.m3 no-such-directory/out.html
cp "$models/sample.m3" "$scratch/before.m3"
ln "$models/sample.m3" "$models/hard-link.m3"
ln -s sample.m3 "$models/soft-link.m3"
for same in sample.m3 ./sample.m3 hard-link.m3 soft-link.m3; do
  expect 254 sample.m3 "$same"
  grep -q "is the input file" "$scratch/case.err" || fail "$same: not refused as the input"
done
# The same file by names only Windows has: its full Windows path, and the
# name in other letter case.
for same in "$(wine_run winepath -w "$models/sample.m3")" SAMPLE.M3; do
  status=0
  (cd "$models" && wine_run "$exe" sample.m3 "$same" 2>"$scratch/case.err") || status=$?
  [ "$status" -eq 254 ] || fail "Quorbel.exe sample.m3 $same: status $status, not 254"
  printf "Error: Output file '%s' is the input file; it was left untouched.\n" "$same" |
    cmp -s - "$scratch/case.err" || fail "$same: not refused as the input: $(cat "$scratch/case.err")"
  cases=$((cases + 1))
done
cmp -s "$models/sample.m3" "$scratch/before.m3" || fail "the input was written over"
expect 253 oversized-block.m3 out.html

# Input that cannot be read at any offset, whose temporary copy cannot be
# made: the line names the folder, and the output is left alone. Wine's
# own environment names the temporary folder, so it is set in its shell.
mkfifo "$models/fifo"
echo keep >"$models/kept.html"
(timeout 60 bash -c 'cat "$0" >"$1"' "$models/sample.m3" "$models/fifo" 2>/dev/null &)
status=0
(cd "$models" && wine_run cmd /c "set TMP=Z:\\missing&& set TEMP=Z:\\missing&& Z:${exe//\//\\} fifo kept.html" \
  2>"$scratch/case.err") || status=$?
# The system's reason ends the line with one period, as every message does.
[ "$status" -eq 254 ] && grep -qF "Error: Could not make a temporary copy of 'fifo' in 'Z:\\missing': " "$scratch/case.err" &&
  grep -qE "[^. ]\.\$" "$scratch/case.err" ||
  fail "a temporary copy that cannot be made: status $status, $(cat "$scratch/case.err")"
[ "$(cat "$models/kept.html")" = keep ] || fail "the output was touched when the copy could not be made"
cases=$((cases + 1))
# And one that can: the report is the file's, and the copy is gone after.
mkdir "$scratch/windows-tmp"
(timeout 60 bash -c 'cat "$0" >"$1"' "$models/sample.m3" "$models/fifo" 2>/dev/null &)
(cd "$models" && wine_run cmd /c "set TMP=Z:${scratch//\//\\}\\windows-tmp&& set TEMP=Z:${scratch//\//\\}\\windows-tmp&& Z:${exe//\//\\} fifo piped.html") ||
  fail "a copy of piped input: status $?"
cmp -s "$models/piped.html" "$scratch/linux/sample.m3.html" || fail "the report of piped input differs"
[ -z "$(ls -A "$scratch/windows-tmp")" ] || fail "the temporary copy was left: $(ls -A "$scratch/windows-tmp")"
cases=$((cases + 1))

# Names no ANSI code page holds: they open, and messages show them in UTF-8.
cp "$models/sample.m3" "$models/modèle-Ωμ-模型.m3"
expect 0 "modèle-Ωμ-模型.m3" "rapport-Ωμ-模型.html"
cmp -s "$models/rapport-Ωμ-模型.html" "$scratch/linux/sample.m3.html" ||
  fail "the report of the sample under a wide name differs"
expect 254 "absent-Ωμ-模型.m3" out.html

# Paths of 260 characters or more, which Windows opens only in their
# extended-length form (Wine opens them either way, so this shows that the
# form opens the right files): relative, full with either separator, and
# as the input named again.
deep=$(printf 'd%.0s' {1..120})/$(printf 'e%.0s' {1..120})
mkdir -p "$models/$deep"
cp "$models/sample.m3" "$models/$deep/sample.m3"
expect 0 "$deep/sample.m3" "$deep/relative.html"
# The full Windows path by hand: winepath cuts paths at 260 characters.
full=Z:${models//\//\\}\\${deep//\//\\}
[ "${#full}" -ge 260 ] || fail "the long path is only ${#full} characters"
for report in "$full\\full.html" "${full//\\//}/slashes.html"; do
  (cd "$models" && wine_run "$exe" "$full\\sample.m3" "$report")
  cases=$((cases + 1))
done
for report in relative full slashes; do
  cmp -s "$models/$deep/$report.html" "$scratch/linux/sample.m3.html" ||
    fail "the report of the sample by a long path ($report) differs"
done
cp "$models/sample.m3" "$scratch/before.m3"
status=0
(cd "$models" && wine_run "$exe" "$deep/sample.m3" "$full\\.\\sample.m3" 2>"$scratch/case.err") || status=$?
[ "$status" -eq 254 ] && grep -q "is the input file" "$scratch/case.err" ||
  fail "a long path to the input is not refused: status $status, $(cat "$scratch/case.err")"
cmp -s "$models/$deep/sample.m3" "$scratch/before.m3" || fail "the input was written over by its long path"
cases=$((cases + 1))
echo "check_windows: $cases command-line cases give the Linux build's statuses and messages"
