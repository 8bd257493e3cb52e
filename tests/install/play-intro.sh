#!/usr/bin/env bash
# Starts a Sorvaly program the way a player does, on a virtual X server with a window manager: waits for
# the start dialog, presses "Play Now!" (Return), waits until the intro covers the game's window, then
# presses Escape, which ends the game on the intro. Exits with the game's status; 1 when the dialog or
# the intro never showed or the game did not end; 77 (skip) when Xvfb, openbox or xdotool is missing.
# Usage: play-intro.sh <program> [program arguments...]
#   PLAY_SHOT=<file.png>  keeps a screenshot of the intro
#   PLAY_LOG=<file>       keeps the game's standard output and error
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb openbox xdotool xprop python3; do
  command -v "$tool" >/dev/null || { echo "play-intro: $tool is not installed" >&2; exit 77; }
done
program=$1; shift
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvaly-play.XXXXXX")
mkdir -p "$work/fb" "$work/runtime"; chmod 700 "$work/runtime"
game= ; wm= ; xvfb=
cleanup() {
  # The game may hang on a dialog; the X server is asked to go, so it removes its socket and lock.
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
  for p in $wm $xvfb; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "play-intro: $*" >&2; [ -s "$work/game.log" ] && tail -n 20 "$work/game.log" | sed 's/^/  game: /' >&2; exit 1; }

# A screen larger than the game's display, so a window fits whole; Xvfb picks a free display itself.
Xvfb -displayfd 4 -screen 0 1024x768x24 -fbdir "$work/fb" -nolisten tcp 4>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")
export XDG_RUNTIME_DIR=$work/runtime SDL_VIDEODRIVER=x11 QT_QPA_PLATFORM=xcb
# Under AddressSanitizer: whole stacks for each allocation, so that a leak in a desktop library (Qt's
# session bus thread) shows that library and its suppression applies; the fast unwinder stops in Qt.
# Not with the GL engine: Mesa's shader compiler registers its code's unwind tables holding the unwinder's
# lock, and an allocation in there, unwound the slow way, waits for that lock for ever. The GL engine
# switched off (SORVALY_NO_GL=1) is never loaded, and Mesa with it: the game asked for it falls back to
# the software engine, and its stacks are whole like any other's.
slow_unwind=1
case " $* " in
  *" --engine=opengl "*) [ "${SORVALY_NO_GL:-}" = 1 ] || slow_unwind=0 ;;
esac
if [ -n "${ASAN_OPTIONS:-}" ] && [ "$slow_unwind" = 1 ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
fi
unset WAYLAND_DISPLAY
# Keys go to the focused window, and without a window manager nothing gives the dialog the focus.
# openbox may take seconds to come up on a loaded machine (the tests run two at a time); one that ended
# without coming up is started again, twice at most.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for attempt in 1 2 3; do
  openbox >>"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 600); do wm_up && break; kill -0 "$wm" 2>/dev/null || break; sleep 0.05; done
  wm_up && break
  kill -0 "$wm" 2>/dev/null && break   # still starting after 30 s: not worth another
done
wm_up || fail "openbox did not start: $(tail -n 5 "$work/openbox.log" 2>/dev/null)"

SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$program" "$@" >"$work/game.log" 2>&1 &
game=$!
wait_for() {  # wait_for <tenths of a second> <command...>: true once the command succeeds
  local tries=$1; shift
  for _ in $(seq "$tries"); do "$@" && return 0; kill -0 "$game" 2>/dev/null || return 1; sleep 0.1; done
  return 1
}
dialog() { xdotool search --name '^Sorvaly \(Version' 2>/dev/null | head -n1; }
has_dialog() { [ -n "$(dialog)" ]; }
wait_for 200 has_dialog || fail "no start dialog"
wait_for 50 xdotool windowactivate --sync "$(dialog)" || fail "the start dialog cannot take the focus"
xdotool key Return

# The game's window: the program's one visible window once the dialog is gone.
window=
painted() {
  local geometry
  [ -z "$(dialog)" ] || return 1
  window=$(xdotool search --onlyvisible --classname '^sorvaly$' 2>/dev/null | head -n1)
  [ -n "$window" ] || return 1
  geometry=$(xdotool getwindowgeometry --shell "$window") || return 1
  eval "$geometry"
  python3 "$here/screen-check.py" "$work/fb/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "${PLAY_SHOT:-}"
}
wait_for 300 painted || fail "the intro was never painted"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key Escape
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game did not end on Escape"
wait "$game"; status=$?
game=
[ -n "${PLAY_LOG:-}" ] && cp "$work/game.log" "$PLAY_LOG"
[ "$status" -eq 0 ] || fail "the game ended with status $status"
exit 0
