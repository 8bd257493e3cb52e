# COLUMN_FLIPPER: arm the flip button and flip the turtle's second column, top row for bottom row.
choose_game 9
xdotool mousemove 700 560; sleep 0.5
shot 50-flipper
click 57 63 0.8                    # the flip button: the pointer becomes the column flipper
xdotool mousemove 215 95; sleep 0.5
shot 51-flipper-armed
click 215 95 1                     # the top tile of the second column: the column's faces reversed
xdotool mousemove 700 560; sleep 0.5
shot 52-flipper-flipped
click 57 503 2                     # End Game
back_to_first_page 2
