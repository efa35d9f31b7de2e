#!/usr/bin/env bash
# Builds Twinseek and starts it under Wine. Without a display it runs the program on a
# virtual one, saves a screenshot of its window and prints the screenshot's path.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
configure_and_build --target Twinseek
EXE="$BUILD/app/Twinseek.exe"

trap cleanup EXIT
if [ -n "${DISPLAY:-}" ]; then
  prepare_wine
  "$WINE" "$EXE"
  exit
fi

ensure_display
prepare_wine
"$WINE" "$EXE" >"$LOGS/twinseek.log" 2>&1 &
APP=$!
SHOT="$BUILD/artifacts/twinseek-start.png"
mkdir -p "$(dirname "$SHOT")"
# The display is empty until the window appears; the picture is taken once the window has
# shown on two looks in a row unchanged, so that it is painted whole.
previous=
for _ in $(seq "${TWINSEEK_SHOT_TRIES:-120}"); do
  sleep 0.5
  import -display "$DISPLAY" -window root -trim +repage "$SHOT" 2>>"$LOGS/import.log" || continue
  current=$(identify -format '%w %h %#' "$SHOT" 2>/dev/null || true)
  [ "${current%% *}" -gt 1 ] 2>/dev/null && [ "$current" = "$previous" ] && break
  previous=$current
done
kill "$APP" >/dev/null 2>&1 || true
wait "$APP" 2>/dev/null || true
# The main window is 794 by 413 pixels at 96 pixels per inch.
check_screenshot "$SHOT" 700 380
echo "Screenshot: $SHOT"
