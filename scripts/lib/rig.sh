# Shared by scripts/test and scripts/run: a virtual display and a Wine prefix of the
# project's own, started on demand and stopped on exit. Source it; don't run it.

RIG_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
RIG_XVFB_PID=
RIG_WINESERVER_STARTED=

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

# A 32-bit prefix under build/, served by a persistent wineserver so that each test
# start costs milliseconds instead of seconds.
rig_start_wine() {
  export WINEPREFIX="$RIG_ROOT/build/wineprefix"
  export WINEARCH=win32
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  wineserver -p
  RIG_WINESERVER_STARTED=1
  # Warm the server up before anything else runs in it; a cold persistent server
  # has been seen to hang test discovery.
  wineboot -i </dev/null >/dev/null 2>&1
  # Unmanaged windows: without a window manager, managed ones stall ~2 s on every
  # destroy and message-box close.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  # 96 DPI. The form tests run themselves again at other resolutions and set 96 back
  # afterwards; a run killed meanwhile must not leave its resolution to the next.
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  # Wine's own fonts (Tahoma, MS Sans Serif, Marlett for the title-bar buttons) are
  # packaged apart and not found by this Wine unless they sit in the prefix's Fonts.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -d /usr/share/wine/fonts ] && [ ! -e "$fonts/tahoma.ttf" ]; then
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/* "$fonts/"
  fi
  # A program that crashes just ends: no debugger starts and holds it (and the test
  # waiting for it) open.
  local aeDebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
  wine reg add "$aeDebug" /v Auto /t REG_SZ /d 1 /f >/dev/null 2>&1
  wine reg add "$aeDebug" /v Debugger /t REG_SZ /d "" /f >/dev/null 2>&1
  rig_log "wine prefix $WINEPREFIX ready"
}

rig_stop() {
  if [ -n "$RIG_WINESERVER_STARTED" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    RIG_WINESERVER_STARTED=
  fi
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
  rig_start_wine
}
