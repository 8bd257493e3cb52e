#!/usr/bin/env bash
# The game in a window on a large desktop under a window manager: the first window's size, the screen
# scaled into resized and maximised windows (letterboxed; whole scales pixel for pixel), and the size
# and place kept for the next start, maximised or not.
# Keeps a screenshot of each step (PNG) and prints the window's geometry.
# Usage: scripts/xvfb-window.sh [build folder] [screenshot folder] [desktop size, e.g. 2560x1440]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shots=${2:-$build/xvfb-window}
desktop=${3:-2560x1440}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$shots"
# shellcheck source=xvfb-session.sh
source "$here/xvfb-session.sh"
xvfb_session window "$desktop"
mkdir -p "$work/user"
shot() { python3 "$here/xwd2png.py" "$work/fb/Xvfb_screen0" "$shots/$1.png"; echo "screenshot $shots/$1.png"; }

geometry() { echo "$1: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"; }
start() {
  SORVALY_USER_DIR="$work/user" SORVALY_SEED=7 SDL_AUDIODRIVER=dummy "$build/bin/sorvaly" >>"$work/game.log" 2>&1 &
  game=$!
  session_program=$game
  for _ in $(seq 100); do xdotool search --name 'Sorvaly \(Version' >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 1
  xdotool key Return; sleep 5        # "Play Now!"
  window=$(xdotool getactivewindow || true)   # the game raises its window
}

printf '[Sorvaly\\Mivor]\nWindowed=1\n' >"$work/user/settings.ini"
start
geometry "first window"
shot 01-first-window
xdotool windowsize "$window" 1100 700; sleep 2
geometry "resized"
shot 02-resized-letterboxed
# The window manager's maximise (the title bar's button): a maximised window, not full screen.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz; sleep 2
geometry "maximised"
echo "maximised: $(xprop -id "$window" _NET_WM_STATE)"
shot 03-maximised
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz; sleep 2
geometry "restored"
xdotool windowsize "$window" 1700 1250; xdotool windowmove "$window" 300 100; sleep 2
geometry "placed at 1700 x 1250"
shot 04-whole-scale-with-bars
xdotool key Escape; sleep 2        # the intro: Escape ends the game (sent to the window with
                                   # --window instead, the next start ended at once)
kill -0 "$game" 2>/dev/null && { kill "$game"; echo "the game did not end with Escape" >&2; }
grep -i '^Window' "$work/user/settings.ini" || true
sleep 2
start
geometry "next start"
shot 05-next-start
# Left maximised, the window comes back maximised, and un-maximised it goes back to the place above.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz; sleep 2
xdotool key Escape; sleep 2
kill -0 "$game" 2>/dev/null && { kill "$game"; echo "the game did not end with Escape" >&2; }
grep -i '^Window' "$work/user/settings.ini" || true
sleep 2
start
geometry "next start after a maximised one"
echo "maximised: $(xprop -id "$window" _NET_WM_STATE)"
shot 06-next-start-maximised
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz; sleep 2
geometry "un-maximised"
tail -5 "$work/game.log"
