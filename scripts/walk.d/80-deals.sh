# Numbered deals: the unlimited classic game names its deal in the status line; r replays it, and the
# options opened from the game offer both deal actions as buttons.
choose_game 3
sleep 1.5
xdotool mousemove 60 560; sleep 0.5
shot 80-deal-number
key r 1                            # "Replay this deal": the same board, the clock from zero
shot 81-deal-replayed
click 57 411 1                     # Options, over the game
xdotool mousemove 577 390; sleep 0.5   # over "Replay deal": its message on the panel's line
shot 82-options-deals
click 577 390 1.5                  # Replay deal: back in the game, the same board from the start
shot 83-options-replayed
click 57 503 2                     # End Game
back_to_first_page 0
