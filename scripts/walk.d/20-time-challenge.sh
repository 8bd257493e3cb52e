# TIME_CHALLENGE: the difficulty dialog, a medium game, a pair removed (the cheat key), the countdown
# running; Level reopens the dialog over the hidden tiles and Play goes on with the same game.
choose_game 8
xdotool mousemove 700 560; sleep 0.5
shot 20-time-dialog
click 395 257 0.8                  # Medium: held down, the big clock shows 45 seconds
xdotool mousemove 700 560; sleep 0.5
shot 21-time-dialog-medium
click 525 307 2                    # Play: a new game, the countdown starts
key c 3                            # a pair removed
xdotool mousemove 700 560; sleep 0.5
shot 22-time-running
click 57 365 1                     # Level: the dialog again, the clock stands
shot 23-time-level
click 525 307 2                    # Play: the same game goes on
shot 24-time-resumed
click 57 503 2                     # End Game
back_to_first_page 2
