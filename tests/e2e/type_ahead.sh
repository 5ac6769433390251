# Keys typed ahead are kept: a whole puzzle typed into the real window at
# 20 ms a key goes in right, cell by cell, and so do the editor's keys; a key
# held down at the first cell fills that cell only. The puzzles are saved and
# the files compared with what was typed.
source "$(dirname "$0")/common.bash"

use_private_copy
mkdir -p "$FOLDER/Sud_Data"

# The grid in reading order, 0 for an empty cell.
PUZZLE=003020600900305001001806400008102900700000008006708200002609500800203009005010300

# The rows of a puzzle file for a grid like $PUZZLE: cells joined by ",",
# an empty cell a blank, each line ending in CR LF.
puzzle_file() {
  local grid=$1 row col line
  for ((row = 0; row < 9; row++)); do
    line=""
    for ((col = 0; col < 9; col++)); do
      [ $col -gt 0 ] && line+=","
      local cell=${grid:$((row * 9 + col)):1}
      [ "$cell" = 0 ] && cell=" "
      line+=$cell
    done
    printf '%s\r\n' "$line"
  done
}

# Waits for the save question (the hint above it is green on row 42), then
# saves the puzzle as $1.sud.
save_as() {
  wait_for_screen "$1-question" '[ "$(count_colour 0 656 820 16 "$COLOUR_GREEN")" -gt 0 ]'
  xdotool key y
  # The name question is asked on a cleared screen, without the grid.
  wait_for_screen "$1-name" '[ "$(pixel_at 300 300)" = "$COLOUR_SCREEN" ]'
  xdotool type --delay 20 "$1"
  xdotool key Return
  wait_for_file "$FOLDER/Sud_Data/$1.sud"
  # "Press a key..." in green on row 43 once the file is written.
  wait_for_screen "$1-saved" '[ "$(count_colour 640 672 180 16 "$COLOUR_GREEN")" -gt 0 ]'
}

expect_file() {
  cmp -s <(puzzle_file "$2") "$FOLDER/Sud_Data/$1.sud" ||
    fail "Sud_Data/$1.sud holds $(tr -d '\r' <"$FOLDER/Sud_Data/$1.sud" | tr '\n' '|'), expected the grid $2"
}

start_at_menu
open_key_in

# A1 is empty: 0 held for well over the keyboard's repeat delay, then the
# other 80 cells typed without waiting for the screen.
xdotool keydown 0
sleep 1.5
xdotool keyup 0
xdotool type --delay 20 "${PUZZLE:1}"
save_as typed
expect_file typed "$PUZZLE"

# Back at the puzzle prompt ("Options:" in blue on row 42), into the editor
# (its cursor on E5), and its keys typed ahead as well: 5 into E5, right, 4
# into F5, up twice, erase the 6 of F3, five left to A3, erase it (empty),
# down, 3 into A4, finish.
xdotool key a
wait_for_screen prompt '[ "$(count_colour 0 656 100 16 "$COLOUR_BLUE")" -gt 0 ]'
xdotool key m
# The editor's cursor on E5 and its last instruction, "Press F to Finish."
# on row 43 (its "F" blue in column 56) beside "space" (blue in columns 9 to
# 13): keys typed from then on reach the editor, none is dropped.
wait_for_screen editor '[ "$(count_colour 366 278 80 64 "$COLOUR_ORANGE")" -gt 0 ] &&
  [ "$(count_colour 80 672 50 16 "$COLOUR_BLUE")" -gt 0 ] && [ "$(count_colour 550 672 10 16 "$COLOUR_BLUE")" -gt 0 ]'
xdotool key --delay 20 5 Right 4 Up Up Delete Left Left Left Left Left 0 Down 3 f
MODIFIED=${PUZZLE:0:23}0${PUZZLE:24:3}3${PUZZLE:28:12}54${PUZZLE:42}
save_as modified
expect_file modified "$MODIFIED"

"$BUILD_DIR/e2e-xprobe" close "$WINDOW_ID" || fail "could not close the window"
wait_for_exit
echo "PASS: $E2E_NAME (screenshots: $OUT_DIR/$E2E_NAME-typed-question.png, $OUT_DIR/$E2E_NAME-modified-question.png)"
