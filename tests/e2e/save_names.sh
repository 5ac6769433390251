# Names typed at the save question in the real window: a name typed fast and
# far longer than a file name may be is taken whole and refused with a
# message, never saved cut short; a name with an accented letter is saved in
# UTF-8, as other programs read names.
source "$(dirname "$0")/common.bash"

use_private_copy
mkdir -p "$FOLDER/Sud_Data"

PUZZLE=003020600900305001001806400008102900700000008006708200002609500800203009005010300

saved_names() { ls -A "$FOLDER/Sud_Data" | tr '\n' '|'; }

# é is typed below: a key of its own, so that a slow program still reads it.
"$BUILD_DIR/e2e-xprobe" bind eacute || fail "could not give é a key"
start_at_menu
open_key_in
xdotool type --delay 20 "$PUZZLE"
wait_for_screen question '[ "$(count_colour 0 656 820 16 "$COLOUR_GREEN")" -gt 0 ]' 20
xdotool key y
wait_for_screen name '[ "$(pixel_at 300 300)" = "$COLOUR_SCREEN" ]' 10

# 300 characters at xdotool's usual pace, far ahead of the program's pauses.
xdotool type --delay 12 "$(printf 'n%.0s' $(seq 300))"
xdotool key Return
# The refusal in red below the name's rows; nothing may be saved meanwhile.
for ((i = 0; i < 75; i++)); do
  [ -z "$(saved_names)" ] || fail "a name of 300 characters was saved as $(saved_names | head -c 60)... ($(saved_names | wc -c) bytes)"
  take_screenshot long-name
  [ "$(count_colour 0 180 820 400 "$COLOUR_RED")" -gt 0 ] && break
  sleep 0.2
done
[ "$i" -lt 75 ] || fail "no refusal of the long name within 15 s"
sleep 0.5
[ -z "$(saved_names)" ] || fail "a name of 300 characters left $(saved_names) in Sud_Data"

xdotool type --delay 20 "caf"
xdotool key eacute
xdotool key Return
wait_for_file "$FOLDER/Sud_Data/café.sud" 10
sleep 0.5
[ "$(saved_names)" = "café.sud|" ] || fail "Sud_Data holds $(saved_names | od -c | head -3), expected café.sud alone"

"$BUILD_DIR/e2e-xprobe" close "$WINDOW_ID" || fail "could not close the window"
wait_for_exit 5
echo "PASS: $E2E_NAME (screenshots: $OUT_DIR/$E2E_NAME-long-name.png)"
