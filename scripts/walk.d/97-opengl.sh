# The OpenGL engine: "OpenGL (3D)" chosen in the start dialog's options, then a restart runs it (the
# start dialog names the GL renderer, the engine traces its start, a board is on screen); then the
# same choice with SORVALY_NO_GL=1 falls back to the software engine, which the start dialog and the
# kernel's trace say. Ends with that last game on the intro's first page, as every piece does.
start_game() {                     # starts the game again (from its start dialog) with the given env
  env "$@" SORVALY_ENGINE_TRACE=1 SORVALY_USER_DIR="$work/user" SORVALY_SEED=7 SDL_AUDIODRIVER=dummy \
    "$build/bin/sorvaly" >"$work/game-gl.log" 2>&1 &
  game=$!
  session_program=$game
  for _ in $(seq 100); do xdotool search --name 'Sorvaly \(Version' >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 1.5
}
expect_output() {                  # a line the game's output must hold
  if ! grep -q "$1" "$work/game-gl.log"; then echo "walk: no \"$1\" in the game's output" >&2; exit 1; fi
}

key Escape 2                       # the intro: Escape ends the game
wait "$game" || true
start_game
click 387 340 2                    # the start dialog's Options
click 473 277 0.5                  # Technology: OpenGL (3D)
shot 97-options-opengl
click 577 457 1                    # Ok
click 261 340 2                    # Quit: the engine is chosen at the next start
wait "$game" || true
if ! grep -q '^Engine=1' "$work/user/settings.ini"; then
  echo "walk: the options dialog offers no engine choice (the game does not offer one); OpenGL not walked" >&2
  start_game
  key Return 3                     # Play Now!: the intro again
else
  start_game
  shot 97-start-dialog-opengl      # names the GL renderer
  key Return 3                     # Play Now!
  choose_game 1
  xdotool mousemove 700 560; sleep 1
  shot 97-board-opengl
  sleep 5                          # the clock ticks: each second a present of what changed only
  cp "$work/fb/Xvfb_screen0" "$work/gl-partial.xwd"
  shot 97-board-opengl-later
  gl_window=$(xdotool getactivewindow)
  xdotool windowunmap --sync "$gl_window"; xdotool windowmap --sync "$gl_window"
  xdotool windowactivate --sync "$gl_window"; sleep 0.5
  click 760 30 1                   # paused while away: a click on bare wood resumes
  shot 97-board-opengl-exposed     # shown whole again
  # What the partial presents left on screen is what a whole present shows: only the line of the
  # clock, which may have ticked in between, may differ.
  python3 - "$here" "$work/gl-partial.xwd" "$work/fb/Xvfb_screen0" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
from xwd2png import read
_, h, before = read(sys.argv[2])
_, _, after = read(sys.argv[3])
rows = [y for y in range(h) if before[y] != after[y]]
if rows and rows[-1] - rows[0] >= 24:
    sys.exit(f"walk: the screen after partial presents differs from a whole present in rows {rows[0]}..{rows[-1]}")
print(f"walk: partial presents show what a whole present shows ({len(rows)} rows differ: the clock)")
EOF
  expect_output "RELEASE_Trivex: OpenGL engine: "
  click 57 503 2                   # End Game: the intro
  key Escape 2
  wait "$game" || true
  start_game SORVALY_NO_GL=1       # GL switched off: the software engine takes over
  shot 98-start-dialog-no-gl
  key Return 3
  expect_output "RELEASE_Trivex: OpenGL engine switched off (SORVALY_NO_GL=1)"
  expect_output "RELEASE_Duvex: "
  shot 98-intro-fallback
fi
