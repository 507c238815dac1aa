#!/usr/bin/env bash
# Runs a program on its own virtual display under a real window manager, so
# that focus, activation and the window's states are the window manager's, as
# a user has them: `under_window_manager.sh [--wm openbox|icewm|fluxbox] PROGRAM [ARGS...]`
# (openbox when not given). The program finds the window manager's name in
# KELMU_TEST_WM.
set -euo pipefail
wm=openbox
if [ "${1:-}" = --wm ]; then wm=$2; shift 2; fi
case "$wm" in
  openbox|icewm|fluxbox) ;;
  *) echo "unknown window manager: $wm" >&2; exit 1 ;;
esac
for tool in Xvfb "$wm" xdotool xprop wmctrl; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb_pid=; wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and writes its number when it is ready.
# Servers started at the same moment may both pick one number, and the one
# that loses it goes on without a display of its own: the display is taken
# once a client can open it, and otherwise the server is started again.
# The server keeps running when its last client leaves: a reset then (after
# each probe) refuses whoever connects meanwhile, the window manager too.
# Without auto-repeat: on a busy machine xdotool's release of a tapped key can
# come later than the repeat delay, and the server would add presses of its own.
for attempt in 1 2 3 4 5; do
  exec 3> "$work/display"
  Xvfb -displayfd 3 -noreset -r -screen 0 1280x900x24 -nolisten tcp -auth /dev/null >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  while [ ! -s "$work/display" ] && kill -0 "$xvfb_pid" 2>/dev/null; do sleep 0.1; done
  if [ -s "$work/display" ] && DISPLAY=":$(head -n1 "$work/display")" xprop -root >/dev/null 2>&1; then
    break
  fi
  echo "Xvfb, try $attempt: no display" >&2
  cat "$work/xvfb.log" >&2
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
[ -n "$xvfb_pid" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The window manager without a session manager and without the user's
# configuration. fluxbox's wallpaper setter, finding no image viewer, would
# put a message window over the program's.
mkdir "$work/bin"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/fbsetbg"
chmod +x "$work/bin/fbsetbg"
start_wm() {
  case "$wm" in
    openbox) HOME="$work" XDG_CONFIG_HOME="$work" openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
    *) HOME="$work" XDG_CONFIG_HOME="$work" PATH="$work/bin:$PATH" "$wm" >"$work/wm.log" 2>&1 & ;;
  esac
  wm_pid=$!
}
# Ready once the window it names on the root as its own exists. One that
# dies before is started again, four times at most; one not ready within a
# minute fails the run with its own message.
wm_ready() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}
start_wm
starts=1
deadline=$((SECONDS + 60))
until wm_ready; do
  alive=true
  kill -0 "$wm_pid" 2>/dev/null || alive=false
  if [ "$SECONDS" -ge "$deadline" ] || { ! $alive && [ "$starts" -ge 5 ]; }; then
    echo "$wm did not start" >&2
    cat "$work/wm.log" >&2
    exit 1
  fi
  if ! $alive; then
    echo "$wm ended before it was ready, and is started again:" >&2
    cat "$work/wm.log" >&2
    start_wm
    starts=$((starts + 1))
  fi
  sleep 0.2
done

export QT_QPA_PLATFORM=xcb KELMU_TEST_WM="$wm"
# In the sanitizer build: libdbus's own buffer is no leak of ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/x11_leaks.supp"
"$@"
