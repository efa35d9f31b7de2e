#!/usr/bin/env bash
# Builds everything, for 64-bit Windows and (compile and link only) for 32-bit x86, and runs
# every test: the Windows tests under Wine on a virtual display, then the native fuzz targets
# of the text parsers for a bounded time.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
configure_and_build
build_i686
trap cleanup EXIT
ensure_display
prepare_wine
keep_wine_desktop

status=0
(cd "$BUILD" && ctest --output-on-failure --timeout 600) || status=$?
# The README's run command as a user on a fresh machine runs it: no display, and a Wine
# prefix of its own made afresh; its screenshot must show the main window.
RUN_CHECK="$BUILD/run-check"
rm -rf "$RUN_CHECK"
echo "Run command: scripts/run.sh (log: $RUN_CHECK/logs)"
env -u DISPLAY WINEPREFIX="$RUN_CHECK/wineprefix" TWINSEEK_LOGS="$RUN_CHECK/logs" \
  bash "$ROOT/scripts/run.sh" >"$RUN_CHECK.log" 2>&1 || { cat "$RUN_CHECK.log"; status=1; }
if [ -f "$ROOT/fuzz/run.sh" ]; then
  bash "$ROOT/fuzz/run.sh" || status=$?
fi
echo "Screenshots and other test artifacts: $BUILD/artifacts"
exit $status
