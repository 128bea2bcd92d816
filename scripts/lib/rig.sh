# Shared by scripts/test and scripts/run: a virtual display and a Wine prefix of the
# project's own, started on demand and stopped on exit. Source it; don't run it.

RIG_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
RIG_XVFB_PID=
RIG_WINE_PREFIXES=

rig_log() { printf '[rig] %s\n' "$*" >&2; }

# Uses the caller's display when it answers; otherwise starts Xvfb on a free number.
rig_start_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then
    rig_log "using display $DISPLAY"
    return
  fi
  # Xvfb picks a free display number itself and writes it once it accepts clients,
  # so several rigs (worktrees, CI) can start at once without racing for a number.
  local numberFile
  numberFile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
  RIG_XVFB_PID=$!
  local i n
  for i in $(seq 1 100); do
    n=$(tr -dc 0-9 <"$numberFile")
    if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
      rm -f "$numberFile"
      export DISPLAY=":$n"
      rig_log "started Xvfb on $DISPLAY"
      return
    fi
    kill -0 "$RIG_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numberFile"
  rig_log "Xvfb did not come up"
  return 1
}

# A prefix under build/ for each Windows architecture, each served by a persistent
# wineserver of its own so that each test start costs milliseconds instead of seconds:
# build/wineprefix (win32) for the program and the 32-bit build, build/wineprefix64
# (win64) for the 64-bit build. The first call for an architecture prepares its prefix;
# every call makes it the one that the following wine commands use.
rig_use_wine() {
  local arch=$1 prefix
  case "$arch" in
    win32) prefix="$RIG_ROOT/build/wineprefix" ;;
    win64) prefix="$RIG_ROOT/build/wineprefix64" ;;
    *) rig_log "no Wine prefix for architecture '$arch'"; return 1 ;;
  esac
  export WINEPREFIX="$prefix"
  export WINEARCH="$arch"
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml="
  case " $RIG_WINE_PREFIXES " in *" $prefix "*) return ;; esac

  mkdir -p "$WINEPREFIX"
  wineserver -p
  RIG_WINE_PREFIXES="$RIG_WINE_PREFIXES $prefix"
  # Warm the server up before anything else runs in it; a cold persistent server
  # has been seen to hang test discovery.
  wineboot -i </dev/null >/dev/null 2>&1
  # Unmanaged windows: without a window manager, managed ones stall ~2 s on every
  # destroy and message-box close.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  # 96 DPI. The form tests run themselves again at other resolutions and set 96 back
  # afterwards; a run killed meanwhile must not leave its resolution to the next.
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  # Wine's Light theme, as a new prefix has it and as Windows 10 and 11 always have a
  # theme; set rather than trusted. The form tests turn it off in children of their own.
  local theme='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager'
  wine reg add "$theme" /v ThemeActive /t REG_SZ /d 1 /f >/dev/null 2>&1
  wine reg add "$theme" /v DllName /t REG_SZ \
    /d 'C:\windows\resources\themes\light\light.msstyles' /f >/dev/null 2>&1
  wine reg add "$theme" /v ColorName /t REG_SZ /d Blue /f >/dev/null 2>&1
  wine reg add "$theme" /v SizeName /t REG_SZ /d NormalSize /f >/dev/null 2>&1
  # Wine's own fonts (Tahoma, MS Sans Serif, Marlett for the title-bar buttons) are
  # packaged apart and not found by this Wine unless they sit in the prefix's Fonts.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -d /usr/share/wine/fonts ] && [ ! -e "$fonts/tahoma.ttf" ]; then
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/* "$fonts/"
  fi
  # A program that crashes just ends: no debugger starts and holds it (and the test
  # waiting for it) open. A 64-bit prefix has two registry views, and a crashing
  # program reads the one of its own architecture.
  local aeDebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' view
  local views=("")
  [ "$arch" = win64 ] && views=(/reg:32 /reg:64)
  for view in "${views[@]}"; do
    wine reg add "$aeDebug" /v Auto /t REG_SZ /d 1 /f $view >/dev/null 2>&1
    wine reg add "$aeDebug" /v Debugger /t REG_SZ /d "" /f $view >/dev/null 2>&1
  done
  rig_log "wine prefix $WINEPREFIX ($arch) ready"
}

rig_stop() {
  local prefix
  for prefix in $RIG_WINE_PREFIXES; do
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
  done
  RIG_WINE_PREFIXES=
  if [ -n "$RIG_XVFB_PID" ]; then
    kill "$RIG_XVFB_PID" 2>/dev/null || true
    wait "$RIG_XVFB_PID" 2>/dev/null || true
    RIG_XVFB_PID=
  fi
}

rig_start() {
  trap rig_stop EXIT
  trap 'exit 130' INT TERM
  rig_start_display
  rig_use_wine win32
}
