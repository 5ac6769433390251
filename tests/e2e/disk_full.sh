# A save onto a full disk (a file-size limit of 0 here) in the real window:
# "Disk full" is shown with no new file left behind while it waits, and
# closing the window at that message leaves none either.
source "$(dirname "$0")/common.bash"

use_private_copy
mkdir -p "$FOLDER/Sud_Data"

PUZZLE=003020600900305001001806400008102900700000008006708200002609500800203009005010300

hidden_files() { ls -A "$FOLDER/Sud_Data" | tr '\n' ' '; }

# Every file the program writes is cut at 0 bytes; the signal that would
# end it is ignored, so the write fails as on a full disk.
( trap '' XFSZ; ulimit -f 0; exec "$EXE" ) >/dev/null 2>&1 &
PROGRAM_PID=$!
wait_for_window
wait_for_screen menu '[ "$(pixel_at 41 615)" = "$COLOUR_BLUE" ]'
open_key_in
xdotool type --delay 20 "$PUZZLE"
wait_for_screen question '[ "$(count_colour 0 656 820 16 "$COLOUR_GREEN")" -gt 0 ]'
xdotool key y
wait_for_screen name '[ "$(pixel_at 300 300)" = "$COLOUR_SCREEN" ]'
xdotool type --delay 20 full
xdotool key Return
# The message in red on row 39.
wait_for_screen message '[ "$(count_colour 0 600 820 32 "$COLOUR_RED")" -gt 0 ]'
[ -z "$(hidden_files)" ] || fail "while the message waits Sud_Data holds: $(hidden_files)"

"$BUILD_DIR/e2e-xprobe" close "$WINDOW_ID" || fail "could not close the window"
wait_for_exit
[ -z "$(hidden_files)" ] || fail "after the window closed Sud_Data holds: $(hidden_files)"
echo "PASS: $E2E_NAME (screenshot: $OUT_DIR/$E2E_NAME-message.png)"
