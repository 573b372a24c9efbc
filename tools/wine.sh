# shellcheck shell=bash
# Runs Windows programs under Wine (Debian: wine64) for the checks, in a
# prefix of their own, with one Wine server kept up for all the runs:
# starting it is most of the time of a run.
#   source tools/wine.sh; wine_start PREFIX_DIR; wine_run PROGRAM ARGUMENTS...; wine_stop
# Arguments reach the program as UTF-8 text made wide, whatever the locale.
wine_program=/usr/lib/wine/wine64
wine_server=/usr/lib/wine/wineserver

wine_start() {
  [ -x "$wine_program" ] || { echo "no Wine at $wine_program (tools/install-deps wine)" >&2; return 1; }
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' LC_ALL=C.UTF-8
  mkdir -p "$WINEPREFIX"
  wine_prefix=$WINEPREFIX
  "$wine_server" -p
  "$wine_program" wineboot -i >/dev/null 2>&1
}

wine_run() { "$wine_program" "$@"; }

# Stops the server of the prefix that wine_start made, if it made one.
wine_stop() {
  [ -z "${wine_prefix:-}" ] || WINEPREFIX=$wine_prefix "$wine_server" -k 2>/dev/null || true
}
