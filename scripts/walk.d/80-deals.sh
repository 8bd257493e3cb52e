# Numbered deals: the unlimited classic game names its deal in the status line; r replays it.
choose_game 3
sleep 1.5
xdotool mousemove 60 560; sleep 0.5
shot 80-deal-number
key r 1                            # "Replay this deal": the same board, the clock from zero
shot 81-deal-replayed
click 57 503 2                     # End Game
back_to_first_page 0
