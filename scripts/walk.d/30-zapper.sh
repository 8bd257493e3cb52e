# ZAPPER: arm the zap button and zap the leftmost tile of the turtle.
choose_game 7
click 57 87 0.8                    # the zap button: the pointer becomes the zapper
click 172 285 0.2                  # the leftmost tile: the zap runs
shot 30-zapper-zapping
sleep 1
xdotool mousemove 700 560; sleep 0.5
shot 31-zapper-zapped
click 57 503 2                     # End Game
back_to_first_page 1
