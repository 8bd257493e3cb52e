#!/usr/bin/env bash
# Plays the installed build the way a person would, on a virtual X server with a window manager, using
# xdotool for the mouse and keyboard, and keeps screenshots of the way (PNG, in the given folder):
# start dialog, intro, a board with a selected tile and a hint, the statistics, each classic game, then
# each game's own walk from scripts/walk.d/.
# Usage: scripts/xvfb-walk.sh [build folder] [screenshot folder]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shots=${2:-$build/xvfb-walk}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$shots"
# shellcheck source=xvfb-session.sh
source "$here/xvfb-session.sh"
# An 800 x 600 screen: the game's full screen then maps one to one onto it.
xvfb_session walk 800x600
mkdir -p "$work/user"

shot() { python3 "$here/xwd2png.py" "$work/fb/Xvfb_screen0" "$shots/$1.png"; echo "screenshot $shots/$1.png"; }
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; sleep "${3:-0.6}"; }
key() { xdotool key "$1"; sleep "${2:-0.5}"; }

# Cheats on: the walk removes a pair with "c" where it cannot see where the pairs lie.
printf '[Sorvaly]\nAllowCheats=1\n' >"$work/user/settings.ini"
SORVALY_USER_DIR="$work/user" SORVALY_SEED=7 SDL_AUDIODRIVER=dummy "$build/bin/sorvaly" >"$work/game.log" 2>&1 &
game=$!
session_program=$game
for _ in $(seq 100); do xdotool search --name 'Sorvaly \(Version' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
shot 01-start-dialog
key Tab 0.3; key Tab 0.3           # from Play Now! past Quit to Options
key space 2
shot 01-options-dialog             # the effects by name, each with its check box
key Escape 1.5
click 390 301 3                    # "Play Now!" (Return would press Options, which has the focus)
shot 02-intro

# The four classic games and memory, in turn: choose, play a little, back to the intro.
pictures=(305 406 507 608)         # the intro's first page: easy, classic, limited, unlimited
for i in 0 1 2 3; do
  click $((pictures[i] - 50)) 341 2
  shot "03-game-$i"
  click 81 545 1.5                 # statistics button
  click 465 470 1.5                # its return button: back to the same game
  click 57 503 2                   # End Game
done
click 558 341 2                    # unlimited hints and shuffles again
key h 1                            # a hint
click 172 285 1                    # the leftmost tile of the turtle: selected
xdotool mousemove 700 560; sleep 1
shot 04-board-hint-selected
click 57 365 1                     # Undo
click 57 319 1                     # Redo
click 57 87 1.5                    # Shuffle
click 48 545 1.5                   # Save
shot 05-saved
click 81 545 2                     # Statistics
shot 06-statistics
click 465 470 1.5
click 57 503 2                     # End Game: the intro
click 520 420 2                    # next page
click 520 420 2
click 270 420 2                    # and back
shot 07-intro-page
click 270 420 2                    # back to the first page

# Each game's own walk, one file per game in scripts/walk.d/, in name order. A piece starts and ends
# on the intro's first page and may use shot, click, key and choose_game.
choose_game() {                    # the intro's game n (0..11): turn to its page, click its picture
  local n=$1 page=$(( $1 / 4 ))
  for _ in $(seq "$page"); do click 520 420 1.5; done
  click $(( 255 + 101 * (n % 4) )) 341 "${2:-2}"
}
back_to_first_page() {             # from the intro's page p
  for _ in $(seq "$1"); do click 270 420 1.5; done
}
# WALK_PIECES (a file pattern, e.g. '97-*') walks only the pieces it matches, after the common screens.
for piece in "$here"/walk.d/*.sh; do
  [ -f "$piece" ] || continue
  # shellcheck disable=SC2053
  [[ -z "${WALK_PIECES:-}" || $(basename "$piece") == $WALK_PIECES ]] || continue
  echo "walk: $(basename "$piece")"
  # shellcheck source=/dev/null
  source "$piece"
done
key Escape 2                       # Escape on the intro ends the game
if kill -0 "$game" 2>/dev/null; then echo "the game did not end with Escape" >&2; exit 1; fi
wait "$game" && echo "the game ended normally"
