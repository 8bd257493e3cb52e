# Pause: the unlimited classic game paused with P (the tiles give way to "PAUSED"), any key resumes.
choose_game 3
sleep 1.5
key p 1
xdotool mousemove 60 560; sleep 0.5
shot 70-paused
key space 1                        # any key resumes
shot 71-resumed
click 57 503 2                     # End Game
back_to_first_page 0
