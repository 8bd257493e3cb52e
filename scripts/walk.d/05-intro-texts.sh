# The intro's descriptions as drawn: the pointer rests on each game's picture, page by page, and on
# each button of the second page; each description keeps its own line breaks in the message line.
for page in 0 1 2; do
  for i in 0 1 2 3; do
    xdotool mousemove $(( 255 + 101 * i )) 341; sleep 0.8
    shot "05-intro-text-$(( 4 * page + i ))"
  done
  [ "$page" -lt 2 ] && click 520 420 1.5
done
click 270 420 1.5                  # back to the second page: both arrows there
for button in "257 418 previous" "520 418 next" "260 465 exit" "393 465 options" "568 465 help"; do
  read -r x y name <<<"$button"
  xdotool mousemove "$x" "$y"; sleep 0.8
  shot "05-intro-button-$name"
done
back_to_first_page 1
