# SPARES: take the leftmost tile of the turtle as a spare, try the locked holder, open the lock with a
# pair (the cheat key), put the spare back.
choose_game 10
click 57 87 0.8                    # the spare button: the pointer becomes the spare picker
click 172 285 1                    # the leftmost tile goes into the holder, locked
xdotool mousemove 700 560; sleep 0.5
shot 40-spares-held
click 62 178 0.8                   # the locked holder refuses
key c 1                            # a pair removed: the lock opens
click 62 178 1                     # the spare goes back onto the board
shot 41-spares-returned
click 57 503 2                     # End Game
back_to_first_page 2
