# Names typed at the save question in the real window: a name typed fast and
# far longer than a file name may be is taken whole and refused with a
# message, never saved cut short; a name with an accented letter is saved in
# UTF-8, as other programs read names.
source "$(dirname "$0")/common.bash"

use_private_copy
mkdir -p "$FOLDER/Sud_Data"

PUZZLE=003020600900305001001806400008102900700000008006708200002609500800203009005010300

saved_names() { ls -A "$FOLDER/Sud_Data" | tr '\n' '|'; }

# é is typed below: a key of its own, pressed by e2e-xprobe (xdotool would
# unbind it again after pressing it), so that a slow program still reads it.
"$BUILD_DIR/e2e-xprobe" bind eacute || fail "could not give é a key"
start_at_menu
open_key_in
xdotool type --delay 20 "$PUZZLE"
wait_for_screen question '[ "$(count_colour 0 656 820 16 "$COLOUR_GREEN")" -gt 0 ]'
xdotool key y
wait_for_screen name '[ "$(pixel_at 300 300)" = "$COLOUR_SCREEN" ]'

# 300 characters at xdotool's usual pace, far ahead of the program's pauses.
xdotool type --delay 12 "$(printf 'n%.0s' $(seq 300))"
xdotool key Return
# The first pixel row from y 180 down that holds red, in the last screenshot.
first_red_row() {
  convert "$SHOT.png" -crop 820x400+0+180 +repage -depth 8 rgb:- | od -An -tu1 -v -w2460 |
    awk -v c="$COLOUR_RED" '{ for (i = 1; i <= NF; i += 3) if ($i " " $(i + 1) " " $(i + 2) == c) { print NR + 179; exit } }'
}
# The refusal in red below the name's rows, and below it the dialog's next
# question (its ".sud" in green); nothing may be saved meanwhile.
refusal_then_question() {
  [ -z "$(saved_names)" ] || fail "a name of 300 characters was saved as $(saved_names | head -c 60)... ($(saved_names | wc -c) bytes)"
  local y
  y=$(first_red_row)
  [ -n "$y" ] && [ "$y" -lt 560 ] && [ "$(count_colour 0 $((y + 16)) 820 $((580 - y - 16)) "$COLOUR_GREEN")" -gt 0 ]
}
wait_for_screen long-name refusal_then_question
[ -z "$(saved_names)" ] || fail "a name of 300 characters left $(saved_names) in Sud_Data"

xdotool type --delay 20 "caf"
"$BUILD_DIR/e2e-xprobe" key "$WINDOW_ID" eacute || fail "could not press é"
xdotool key Return
wait_for_file "$FOLDER/Sud_Data/café.sud"
# "Press a key..." in green on row 43 once the save is done.
wait_for_screen saved '[ "$(count_colour 640 672 180 16 "$COLOUR_GREEN")" -gt 0 ]'
[ "$(saved_names)" = "café.sud|" ] || fail "Sud_Data holds $(saved_names | od -c | head -3), expected café.sud alone"

"$BUILD_DIR/e2e-xprobe" close "$WINDOW_ID" || fail "could not close the window"
wait_for_exit
echo "PASS: $E2E_NAME (screenshots: $OUT_DIR/$E2E_NAME-long-name.png)"
