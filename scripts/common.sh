# Shared by the build, run and test scripts: installs what is missing from Debian's
# packages, configures the cross build, and manages the virtual display and Wine.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TWINSEEK_BUILD:-$ROOT/build}
LOGS=${TWINSEEK_LOGS:-$BUILD/logs}
WINE=/usr/lib/wine/wine64
export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="

PACKAGES=(
  cmake make
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  # Wine's own fonts: without them a wider fallback font measures the texts, and they are
  # cut off where they fit on Windows.
  wine wine64 fonts-wine
  xvfb x11-utils imagemagick
  googletest
  clang libclang-rt-14-dev
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    mkdir -p "$LOGS"
    apt-get update >"$LOGS/apt-update.log" 2>&1
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" \
      >"$LOGS/apt-install.log" 2>&1 || { tail -20 "$LOGS/apt-install.log"; exit 1; }
  fi
}

configure_and_build() {
  mkdir -p "$LOGS"
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >"$LOGS/configure.log" 2>&1 || { cat "$LOGS/configure.log"; exit 1; }
  echo "Building in $BUILD (log: $LOGS/build.log)"
  cmake --build "$BUILD" -j"$(nproc)" "$@" >"$LOGS/build.log" 2>&1 ||
    { grep -E -B2 -A6 'error|Error' "$LOGS/build.log" | head -80; exit 1; }
}

# Compiles and links everything for 32-bit x86 Windows as well, beside the 64-bit build. These
# machines cannot run 32-bit Windows programs, so nothing of it is run: it keeps the code, the
# jump over the resource-string loader above all, right for that platform too.
build_i686() {
  local build32="$BUILD-i686"
  mkdir -p "$LOGS"
  cmake -S "$ROOT" -B "$build32" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release >"$LOGS/configure-i686.log" 2>&1 ||
    { cat "$LOGS/configure-i686.log"; exit 1; }
  echo "Building for 32-bit x86 in $build32 (log: $LOGS/build-i686.log)"
  cmake --build "$build32" -j"$(nproc)" >"$LOGS/build-i686.log" 2>&1 ||
    { grep -E -B2 -A6 'error|Error' "$LOGS/build-i686.log" | head -80; exit 1; }
}

# Creates the private Wine prefix once; its output goes to a log, not to the terminal.
# Windows there are not handed to a window manager (the virtual display has none, and Wine
# would wait two seconds for one at every window it hides), and drive T: is a folder of the
# build, for the tests that need a drive's root. Wine's desktop and services start on the
# display that is current now, and every program of the prefix then draws there: without
# one they would draw nowhere, so ensure_display must have run.
prepare_wine() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "prepare_wine needs a display: run ensure_display first" >&2
    exit 1
  fi
  mkdir -p "$LOGS"
  # Wine makes the prefix's own folder, but not the folders above it.
  mkdir -p "$(dirname "$WINEPREFIX")"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$WINE" wineboot -i >"$LOGS/wineboot.log" 2>&1 || true
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$LOGS/wineboot.log" 2>&1 || true
    /usr/lib/wine/wineserver -w >>"$LOGS/wineboot.log" 2>&1 || true
  fi
  use_wine_fonts
  mkdir -p "$BUILD/test-drive"
  ln -sfn "$BUILD/test-drive" "$WINEPREFIX/dosdevices/t:"
  # One Wine server for the whole run, and Wine's own services started along with it, all
  # writing to logs rather than to this script's output (a test's output pipe would otherwise
  # stay open in them); cleanup stops them.
  /usr/lib/wine/wineserver -p >>"$LOGS/wineserver.log" 2>&1 || true
  "$WINE" wineboot >>"$LOGS/wineboot.log" 2>&1 || true
}

# Starts a program that holds Wine's desktop until cleanup, and waits until the desktop is
# ready. Otherwise Wine ends its desktop process a second after each program and starts it
# again with the next, so that test programs start against a desktop that is coming or going.
keep_wine_desktop() {
  local keeper="$BUILD/tests/keep_desktop.exe" ready="$LOGS/keep-desktop.log"
  rm -f "$ready"
  "$WINE" "$keeper" >"$ready" 2>&1 &
  for _ in $(seq 600); do
    grep -q ready "$ready" 2>/dev/null && return
    sleep 0.1
  done
  echo "Wine's desktop did not start; see $ready" >&2
  exit 1
}

# Makes the prefix measure texts as Windows does. Debian's Wine does not look where fonts-wine
# puts Wine's own fonts, and without them every face falls back to a wider one; in the
# prefix's font folder Wine finds them. Only the TrueType ones: each bitmap font holds one
# code page, and the Western one would show the Russian texts as bars. The form's font, "MS
# Sans Serif", is one of those bitmap fonts, so Tahoma, drawn to its metrics, stands in.
use_wine_fonts() {
  ln -sf /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  local marker="$WINEPREFIX/twinseek-fonts"
  [ -f "$marker" ] && return
  "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v 'MS Sans Serif' /d Tahoma /f >>"$LOGS/wineboot.log" 2>&1 || return 0
  /usr/lib/wine/wineserver -w >>"$LOGS/wineboot.log" 2>&1 || true
  touch "$marker"
}

XVFB_PID=
# Starts a virtual display when there is none. Xvfb picks a free display number itself and
# reports it only once it accepts connections: a number chosen here could be taken by
# another run in the meantime, and its socket exists before its server is ready.
ensure_display() {
  if [ -n "${DISPLAY:-}" ]; then return; fi
  mkdir -p "$LOGS"
  local number="$LOGS/xvfb.display"
  rm -f "$number"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" >"$LOGS/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    if [ -s "$number" ] && xdpyinfo -display ":$(cat "$number")" >/dev/null 2>&1; then
      export DISPLAY=":$(cat "$number")"
      return
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "Xvfb did not start; see $LOGS/xvfb.log" >&2
  exit 1
}

# Stops what this script started: Wine's server for the prefix with every program of the
# prefix, then the display.
cleanup() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" >/dev/null 2>&1 || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}

# Checks that a screenshot shows a window: a sane size and more than a few colours (an empty
# display gives a 1x1 or one-coloured image).
check_screenshot() {
  local shot=$1 min_width=$2 min_height=$3 width height colours
  read -r width height colours < <(identify -format '%w %h %k\n' "$shot" 2>/dev/null) || true
  if [ -z "${colours:-}" ] || [ "$width" -lt "$min_width" ] || [ "$height" -lt "$min_height" ] ||
    [ "$width" -gt 1280 ] || [ "$height" -gt 800 ] || [ "$colours" -lt 16 ]; then
    echo "The screenshot $shot shows no window: ${width:-?}x${height:-?}, ${colours:-?} colours" >&2
    return 1
  fi
}
