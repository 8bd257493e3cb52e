# PUZZLE SERIES: the selection screen (hover a puzzle, select one, hover the layout picture), then play
# the selected puzzle: a pair removed with the cheat key, End Game back to the selection, Escape to the
# intro.
choose_game 11                     # the selection screen of the chosen layout
xdotool mousemove 313 243; sleep 0.5   # over puzzle 14 (row 2, column 4)
click 313 243 0.8                  # selects it: the marker moves there
xdotool mousemove 367 243; sleep 0.6   # over puzzle 15
shot 60-puzzle-selection
xdotool mousemove 65 350; sleep 0.6    # over the layout picture: its border lights
shot 61-puzzle-layout-hover
click 65 485 2                     # Play: puzzle 14 is dealt
key c 1                            # a pair removed
xdotool mousemove 700 560; sleep 0.5
shot 62-puzzle-game
click 57 503 2                     # End Game: back to the selection
key Escape 1.5                     # and on to the intro
back_to_first_page 2
