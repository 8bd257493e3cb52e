# WILDCARD and TOOL: a few moves of each flavour. The wild cards: match a pair of them for a tool,
# undo and redo the award, remove a pair with the cheat key. The tools: a hint, an easy pick on the
# left end of the turtle, a swap and a clone between it and a tile right of the pyramid, a flip of a
# stack on the pyramid, a shuffle, and a pair removed.
choose_game 4
xdotool mousemove 700 560; sleep 0.5
shot 10-wild-cards-dealt
click 172 285 0.4                  # two free wild cards (with the walk's seed): the left end of the
click 676 475 1                    # turtle and the right end of its bottom row; a tool is awarded
xdotool mousemove 700 560; sleep 0.5
shot 11-wild-cards-awarded
click 57 365 1                     # Undo: the award is taken back
click 57 319 1                     # Redo: and given again
key c 1                            # a pair removed
xdotool mousemove 700 560; sleep 0.5
shot 12-wild-cards-played
click 57 503 2                     # End Game
back_to_first_page 1

choose_game 5
xdotool mousemove 700 560; sleep 0.5
shot 13-tools-dealt
click 52 39 1                      # Hint: a pair is marked
click 52 177 0.6                   # Easy pick: the pointer changes
click 172 285 1                    # the left end of the turtle: its free partner is marked
click 52 269 0.6                   # Swap
click 172 285 0.4                  # the left end ...
click 628 285 1                    # ... and a tile right of the pyramid exchange faces
click 52 223 0.6                   # Clone
click 172 285 0.4                  # the left end's face ...
click 628 285 1                    # ... goes to every tile of that tile's face
click 52 131 0.6                   # Flip
click 400 250 1                    # a tile of the pyramid: its stack turns upside down
xdotool mousemove 700 560; sleep 0.5
shot 14-tools-used
click 52 85 1.5                    # Shuffle
key c 1                            # a pair removed
xdotool mousemove 700 560; sleep 0.5
shot 15-tools-shuffled
click 57 503 2                     # End Game
back_to_first_page 1
