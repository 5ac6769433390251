# The window destroyed from outside ends the program at once (the seconds it
# took are printed), exit code 0, nothing of it left running and nothing
# printed: destroyed outright
# (xdotool windowclose, a DestroyNotify) and with its connection killed
# (xdotool windowkill). Before that, a clashing digit sounds the alert tone,
# which prints nothing either, with or without an audio device.
source "$(dirname "$0")/common.bash"

use_private_copy

expect_nothing_printed() {
  [ -s "$OUT_DIR/$E2E_NAME.log" ] && fail "the program printed on the terminal $1"
  return 0
}

expect_gone() {
  wait_for_exit
  [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after $1, expected 0"
  pgrep -f "$EXE" >/dev/null && fail "a process of the program still runs after $1"
  expect_nothing_printed "after $1"
  ENDED+=" $EXIT_SECONDS s"
}
ENDED=

start_at_menu
open_key_in
# 5 in A1, then 5 in B1: refused with the tone and a red message on row 39.
xdotool key 5 5
wait_for_screen clash '[ "$(count_colour 0 608 400 16 "$COLOUR_RED")" -gt 0 ]'
expect_nothing_printed "when the tone sounded"

xdotool windowclose "$WINDOW_ID" 2>/dev/null || fail "xdotool could not destroy the window"
expect_gone "its window was destroyed"

start_at_menu menu-again
xdotool windowkill "$WINDOW_ID" 2>/dev/null || fail "xdotool could not kill the window's connection"
expect_gone "its window's connection was killed"
echo "PASS: $E2E_NAME (ended after:$ENDED)"
