# Shared by scripts/test, scripts/run and scripts/bench: virtual displays and Wine
# prefixes of the project's own, started on demand and stopped on exit. Source it;
# don't run it.
#
#   rig_start                       a display (the caller's if it answers) and the
#                                   32-bit prefix, for programs run by hand
#   rig_use_wine win32|win64        the following wine commands use that prefix
#   rig_start_desktops <arch> <n> <runheld_desktop_keeper.exe>
#                                   n desktops for ctest -j: each a display, a copy of
#                                   the arch's prefix and a server of its own
#   rig_enter_desktop <arch> <id>   the following wine commands use that desktop

RIG_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
RIG_XVFB_PID=
RIG_XVFB_PIDS=
RIG_NEW_DISPLAY=
RIG_WINE_PREFIXES=

rig_log() { printf '[rig] %s\n' "$*" >&2; }

# One rig at a time in a checkout: its prefixes, desktops and their servers are found by
# path under build/, so a second ./scripts/test, run or bench started meanwhile would stop
# the first one's servers and remove its desktops. It waits instead. A script that one of
# them starts (the tour's ./scripts/run) is part of it: RUNHELD_RIG_OWNER says whose.
RIG_LOCK="$RIG_ROOT/build/rig.lock"
RIG_OWNS_LOCK=

# "<pid> <start time>" of a live process, so that a reused pid is not taken for its owner.
rig_process_identity() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  echo "$1 $(sed 's/^.*) //' <<<"$stat" | cut -d' ' -f20)"
}

rig_claim() {
  [ -z "$RIG_OWNS_LOCK" ] || return 0
  local me owner pid said="" emptySince=""
  me=$(rig_process_identity $$)
  mkdir -p "$RIG_ROOT/build"
  while :; do
    if mkdir "$RIG_LOCK" 2>/dev/null; then
      echo "$me" >"$RIG_LOCK/owner"
      RIG_OWNS_LOCK=1
      export RUNHELD_RIG_OWNER="$me"
      return 0
    fi
    owner=$(cat "$RIG_LOCK/owner" 2>/dev/null || true)
    [ -z "$owner" ] || [ "$owner" != "${RUNHELD_RIG_OWNER:-}" ] || return 0
    pid=${owner%% *}
    if [ -z "$owner" ]; then
      # Being claimed this moment; a claim that never wrote its owner was cut short.
      emptySince=${emptySince:-$SECONDS}
      if [ $((SECONDS - emptySince)) -lt 5 ]; then sleep 0.2; continue; fi
    elif [ "$(rig_process_identity "$pid" || true)" = "$owner" ]; then
      if [ -z "$said" ]; then
        rig_log "waiting: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)(pid $pid) is using this checkout's Wine prefixes and desktops"
        said=1
      fi
      sleep 2
      continue
    fi
    rig_log "an earlier run ended without giving the rig back${pid:+ (pid $pid)}: taking it over"
    rm -rf "$RIG_LOCK"
    emptySince=""
  done
}

rig_release() {
  [ -n "$RIG_OWNS_LOCK" ] || return 0
  rm -rf "$RIG_LOCK"
  RIG_OWNS_LOCK=
}

# Every Wine program of the rig, and every program those start, runs with the address
# space laid out without randomization (setarch -R, which children inherit). Debian's
# Wine has no preloader to reserve the addresses Wine must own, so Wine maps them once
# the Linux loader is done; this kernel places the brk heap anywhere in the gigabyte
# above the loader (0x7d000000), and when the heap covers 0x7ffe0000 the new process
# ends before it starts ("failed to map the shared user data: c0000018") and its
# parent's CreateProcess fails with 1359. Without randomization the heap begins right
# after the loader, 16 MB below that address. docs/architecture.md has the measurements.
# The commands under build/rig-bin put setarch in front of the real ones; tests/on-desktop.sh
# does the same for ctest run by hand.
rig_wine_without_address_randomization() {
  local shims="$RIG_ROOT/build/rig-bin" name real
  mkdir -p "$shims"
  for name in wine wineserver wineboot winepath; do
    real=$(PATH=${PATH//"$shims:"/} command -v "$name") || continue
    printf '#!/bin/sh\nexec setarch "$(uname -m)" --addr-no-randomize %q "$@"\n' "$real" \
      >"$shims/$name.new"
    chmod +x "$shims/$name.new"
    mv "$shims/$name.new" "$shims/$name"
  done
  case ":$PATH:" in *":$shims:"*) ;; *) export PATH="$shims:$PATH" ;; esac
}
rig_wine_without_address_randomization

# Starts an Xvfb of our own and sets RIG_NEW_DISPLAY to it (":N") and RIG_XVFB_PID
# to its process. Xvfb picks a free display number itself and writes it once it
# accepts clients, so several rigs (worktrees, CI, desktops) can start at once without
# racing for a number.
rig_new_display() {
  local numberFile
  numberFile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
  RIG_XVFB_PID=$!
  RIG_XVFB_PIDS="$RIG_XVFB_PIDS $RIG_XVFB_PID"
  local i n
  for i in $(seq 1 100); do
    n=$(tr -dc 0-9 <"$numberFile")
    if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
      rm -f "$numberFile"
      RIG_NEW_DISPLAY=":$n"
      return
    fi
    kill -0 "$RIG_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numberFile"
  rig_log "Xvfb did not come up"
  return 1
}

# Uses the caller's display when it answers; otherwise starts Xvfb on a free number.
rig_start_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then
    rig_log "using display $DISPLAY"
    return
  fi
  rig_new_display
  export DISPLAY=$RIG_NEW_DISPLAY
  rig_log "started Xvfb on $DISPLAY"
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

  rig_claim
  mkdir -p "$WINEPREFIX"
  if ! wineserver -p 2>/dev/null; then
    # A server is running already: our owner's when this script is part of its run,
    # otherwise one that a run killed on the spot left behind.
    if [ "${RUNHELD_RIG_OWNER:-}" = "$(cat "$RIG_LOCK/owner" 2>/dev/null)" ] &&
      [ -z "$RIG_OWNS_LOCK" ]; then
      :
    else
      rig_log "a Wine server left running in $WINEPREFIX by an earlier run: stopping it"
      wineserver -k 2>/dev/null || true
      wineserver -w 2>/dev/null || true
      wineserver -p
    fi
  fi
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

# Ends a prefix's server and every program in it; the registry is on disk afterwards.
rig_stop_prefix() {
  WINEPREFIX="$1" wineserver -k 2>/dev/null || true
  WINEPREFIX="$1" wineserver -w 2>/dev/null || true
  local kept="" prefix
  for prefix in $RIG_WINE_PREFIXES; do
    [ "$prefix" = "$1" ] || kept="$kept $prefix"
  done
  RIG_WINE_PREFIXES=$kept
}

rig_stop() {
  local prefix pid
  # Every server at once: each waits for its programs to end.
  for prefix in $RIG_WINE_PREFIXES; do
    rig_stop_prefix "$prefix" &
  done
  rig_wait_for_jobs_except_xvfb || true
  RIG_WINE_PREFIXES=
  for pid in $RIG_XVFB_PIDS; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  RIG_XVFB_PIDS=
  RIG_XVFB_PID=
  rig_release
}

# rig_start_desktops <arch> <count> <runheld_desktop_keeper.exe>: desktops 0 … count-1 for the
# tests of one architecture, started side by side, and the resource file that hands
# them to ctest (RIG_RESOURCE_FILE). Each desktop is a display, a fresh copy of the
# arch's prepared prefix with a server of its own, and a desktop keeper (tests/keeper)
# that holds Wine's desktop open until the rig stops, so that no test starts (and then
# waits for) the desktop. tests/on-desktop.sh reads the desktop's settings from
# RUNHELD_DESKTOPS/<id>.env.
rig_start_desktops() {
  local arch=$1 count=$2 keeper=$3
  local root="$RIG_ROOT/build/desktops-$arch" id
  # The template is the arch's prefix, its registry written out by stopping its server.
  rig_use_wine "$arch"
  local template="$WINEPREFIX"
  rig_stop_prefix "$template"
  rm -rf "$root"
  mkdir -p "$root"
  local resources=""
  for id in $(seq 0 $((count - 1))); do
    rig_new_display
    rig_start_desktop "$arch" "$template" "$root/$id" "$RIG_NEW_DISPLAY" "$keeper" &
    resources="$resources${resources:+,}{\"id\":\"$id\",\"slots\":1}"
  done
  local failed=0
  rig_wait_for_jobs_except_xvfb || failed=1
  for id in $(seq 0 $((count - 1))); do
    if [ -e "$root/$id.env" ]; then
      RIG_WINE_PREFIXES="$RIG_WINE_PREFIXES $root/$id/prefix"
    else
      failed=1
    fi
  done
  [ "$failed" -eq 0 ] || { rig_log "not every desktop came up"; return 1; }
  printf '{"version":{"major":1,"minor":0},"local":[{"desktops":[%s]}]}\n' "$resources" \
    >"$root/resources.json"
  export RUNHELD_DESKTOPS="$root"
  RIG_RESOURCE_FILE="$root/resources.json"
  rig_log "$count desktops for $arch ready under $root"
}

# Waits for the desktops being started (the background jobs that are not Xvfb).
rig_wait_for_jobs_except_xvfb() {
  local pid status=0
  for pid in $(jobs -p); do
    case " $RIG_XVFB_PIDS " in *" $pid "*) continue ;; esac
    wait "$pid" || status=1
  done
  return "$status"
}

# rig_start_desktop <arch> <template> <folder> <display> <keeper>: one desktop; writes
# <folder>.env last, once the keeper holds the desktop.
rig_start_desktop() {
  local arch=$1 template=$2 folder=$3 display=$4 keeper=$5
  mkdir -p "$folder"
  rig_copy_prefix "$template" "$folder/prefix"
  local prefix="$folder/prefix" ready="$folder/keeper-ready"
  (
    export WINEPREFIX="$prefix" DISPLAY="$display"
    wineserver -p
    wineboot -i </dev/null >/dev/null 2>&1
    rig_start_keeper "$keeper" "$ready"
  ) || return 1
  local i
  for i in $(seq 1 300); do
    [ -e "$ready" ] && break
    sleep 0.1
  done
  [ -e "$ready" ] || { rig_log "the desktop keeper of $folder did not start"; return 1; }
  printf 'export DISPLAY=%q WINEPREFIX=%q WINEARCH=%q\n' "$display" "$prefix" "$arch" \
    >"$folder.env"
}

# rig_copy_prefix <template> <copy>: a prefix of its own that costs little disk. The
# programs, libraries, fonts and code page tables (nearly all of a prefix's 600 MB to
# 1 GB) are hard links to the template's, since nothing writes them in place (a test
# that hides a program renames its own folder's entry); every other file, the registry
# and the .ini files among them, is a copy.
rig_copy_prefix() {
  cp -al "$1" "$2"
  find "$2" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.sys' -o -iname '*.drv' \
      -o -iname '*.nls' -o -iname '*.fon' -o -iname '*.ttf' -o -iname '*.vxd' -o -iname '*.ocx' \
      -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' -o -iname '*.ds' -o -iname '*.msstyles' \) \
    -exec sh -c 'for file; do cp -p "$file" "$file.copy" && mv "$file.copy" "$file"; done' sh {} +
}

# Starts the keeper in the background with none of our descriptors: a program that a
# Wine program starts keeps the Unix descriptors of its parent, and whoever reads our
# output (ctest, a pipe) would wait for the keeper's copies to close.
rig_start_keeper() {
  local keeper=$1 ready=$2
  (
    local fd n
    for fd in /proc/$BASHPID/fd/*; do
      n=${fd##*/}
      if [ "$n" -gt 2 ]; then eval "exec $n>&-"; fi
    done
    exec wine "$keeper" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1
  ) &
}

# rig_enter_desktop <arch> <id>: the following wine commands run on that desktop.
rig_enter_desktop() {
  # shellcheck disable=SC1090
  source "$RIG_ROOT/build/desktops-$1/$2.env"
}

rig_start() {
  trap rig_stop EXIT
  trap 'exit 130' INT TERM
  rig_start_display
  rig_use_wine win32
}
