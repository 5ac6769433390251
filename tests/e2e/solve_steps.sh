#!/usr/bin/env bash
# A puzzle keyed in and solved step by step in the real window, as a user
# does it: K at the menu, the 81 digits, N to the save question, a key at
# every wait of the solve (the steps of each new level up to an X-Wing, at
# the pause a solve starts with), S at the result line and the name
# "graded". The last step frames the X-Wing's corners, and the results file
# holds the puzzle and its one solution.
source "$(dirname "$0")/common.bash"

use_private_copy
mkdir -p "$FOLDER/Sud_Data"

# The first puzzle of group e (X-Wing) of tests/data/labelled.tsv, and its
# solution there.
PUZZLE=043080250600000000000001094900004070000608000010200003820500000000000005034090710
SOLUTION=143986257679425381285731694962354178357618942418279563821567439796143825534892716

# A grid as the results file writes it: nine lines of nine, `$2` for a 0.
grid_lines() {
  local grid=$1 empty=$2 row col line cell
  for ((row = 0; row < 9; row++)); do
    line=""
    for ((col = 0; col < 9; col++)); do
      [ $col -gt 0 ] && line+=","
      cell=${grid:$((row * 9 + col)):1}
      [ "$cell" = 0 ] && cell=$empty
      line+=$cell
    done
    printf '%s\n' "$line"
  done
}

# A text column is 10 pixels wide, a row 16 high. A wait for any key (the
# start of the solve, a step, a level's end) shows "Press a key" in blue on
# row 43 from column 46; the result line's options show "Options:" in blue
# on row 42 and "Select an Option" on row 43, "Select" alone in blue.
at_step_wait() { [ "$(count_colour 530 672 30 16 "$COLOUR_BLUE")" -gt 0 ]; }
at_result() {
  [ "$(count_colour 10 656 80 16 "$COLOUR_BLUE")" -gt 0 ] && [ "$(count_colour 450 672 60 16 "$COLOUR_BLUE")" -gt 0 ] &&
    ! at_step_wait
}

start_at_menu
open_key_in
xdotool type --delay 20 "$PUZZLE"
wait_for_screen question '[ "$(count_colour 0 656 820 16 "$COLOUR_GREEN")" -gt 0 ]'
xdotool key n

# A key at every wait until the result line, one for each wait: the prompt
# of a wait is shown once the keys typed before it are dropped, and a key is
# given only at a picture of a wait that has not had its key yet (the one
# just answered stays on the screen until the program has taken the key).
keys=0
answered=""
since=$SECONDS
while :; do
  take_screenshot solving
  at_result && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended during the solve"
  if at_step_wait && [ "$(md5sum <"$SHOT.rgb")" != "$answered" ]; then
    answered=$(md5sum <"$SHOT.rgb")
    since=$SECONDS
    keys=$((keys + 1))
    # A few of the steps stay as screenshots to look at, and the last one.
    case $keys in 3 | 12 | 20) cp "$SHOT.png" "$OUT_DIR/$E2E_NAME-step-$keys.png" ;; esac
    cp "$SHOT.png" "$OUT_DIR/$E2E_NAME-last-step.png"
    cp "$SHOT.rgb" "$OUT_DIR/$E2E_NAME-last-step.rgb"
    xdotool key t
  fi
  [ $((SECONDS - since)) -lt "$HANG_LIMIT" ] || fail "no new wait nor the result line within $HANG_LIMIT s after $keys keys"
  sleep 0.1
done
cp "$SHOT.png" "$OUT_DIR/$E2E_NAME-result.png"
[ "$keys" -ge 10 ] || fail "only $keys waits before the result: the steps were not shown"
# The last step is the X-Wing, its four corners framed in blue in the grid.
SHOT=$OUT_DIR/$E2E_NAME-last-step
expect_colour_in 45 22 722 578 "$COLOUR_BLUE" "the frames of the last step, the X-Wing"

xdotool key s
wait_for_screen name '[ "$(pixel_at 300 300)" = "$COLOUR_SCREEN" ]'
xdotool type --delay 20 graded
xdotool key Return
wait_for_file "$FOLDER/Sud_Data/graded.txt"
expected=$({
  echo "Original Puzzle:"
  grid_lines "$PUZZLE" " "
  echo "Solution 1:"
  grid_lines "$SOLUTION" 0
})
actual=$(tr -d '\r' <"$FOLDER/Sud_Data/graded.txt")
[ "$actual" = "$expected" ] || fail "graded.txt holds:
$actual"

"$BUILD_DIR/e2e-xprobe" close "$WINDOW_ID" || fail "could not close the window"
wait_for_exit
echo "PASS: $E2E_NAME ($keys keys during the solve)"
