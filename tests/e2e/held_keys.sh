# A key held down at the key-in fills one cell, however other keys go down
# and up while it is held: letting go of a key pressed before it, or tapping
# Shift, does not turn its next repeat into a key of its own. Keys go to the
# real window through xdotool keydown and keyup, held past the keyboard's
# repeat delay (under a second).
source "$(dirname "$0")/common.bash"

use_private_copy

# Row 1 of the grid: cell A1's left edge and its size in pixels.
CELL_LEFT=45
CELL_TOP=22
CELL_WIDTH=80
CELL_HEIGHT=64
COLUMNS=ABCDEFGHI

# The columns of row 1 in which the key-in's orange cursor frame shows.
cursor_columns() {
  local c found=""
  for ((c = 0; c < 9; c++)); do
    [ "$(count_colour $((CELL_LEFT + CELL_WIDTH * c + 2)) $((CELL_TOP + 2)) 8 $((CELL_HEIGHT - 4)) "$COLOUR_ORANGE")" -gt 0 ] &&
      found+=${COLUMNS:$c:1}
  done
  echo "$found"
}

# The columns of row 1 whose cell shows a given (a large digit, green).
given_columns() {
  local c found=""
  for ((c = 0; c < 9; c++)); do
    [ "$(count_colour $((CELL_LEFT + CELL_WIDTH * c + 12)) $((CELL_TOP + 8)) $((CELL_WIDTH - 24)) $((CELL_HEIGHT - 16)) \
      "$COLOUR_GREEN")" -gt 0 ] && found+=${COLUMNS:$c:1}
  done
  echo "$found"
}

# After the held keys, the digit $2 typed as a marker: it goes into the cell
# where the cursor stands once every key before it has been taken, which
# must be $1; the cells of row 1 holding digits are then $3, and the cursor
# stands on the cell after $1. The picture is awaited until row 1 holds as
# many digits as that, or a message shows: the marker has been taken then,
# or the held keys went wrong.
expect_cursor_on() {
  local digits=$3 shot=$4
  xdotool key "$2"
  wait_for_screen "$shot" '[ "${#digits}" -le "$(given_columns | tr -d "\n" | wc -c)" ] ||
    [ "$(count_colour 0 608 820 16 "$COLOUR_RED")" -gt 0 ]'
  # A second key would have met a digit already in the row.
  [ "$(count_colour 0 608 820 16 "$COLOUR_RED")" -eq 0 ] || fail "$5: a message in red on row 39"
  [ "$(given_columns)" = "$digits" ] || fail "$5: digits in $(given_columns) of row 1, expected $digits (the marker in $1)"
  wait_for_screen "$shot" '[ -n "$(cursor_columns)" ]'
  [ "$(cursor_columns)" = "$(next_column "$1")" ] || fail "$5: the cursor is on $(cursor_columns)1 after the marker in $1""1"
}
# The column after column $1 (A to H).
next_column() {
  local before=${COLUMNS%%"$1"*}
  echo "${COLUMNS:$((${#before} + 1)):1}"
}

start_at_menu
open_key_in

# 5 held, 0 pressed, 5 let go, 0 held well into its repeats: A1 takes the 5,
# B1 is left empty, and the cursor stands on C1 (which the marker 9 fills).
xdotool keydown 5
sleep 0.3
xdotool keydown 0
sleep 0.2
xdotool keyup 5
sleep 1.3
xdotool keyup 0
expect_cursor_on C 9 AC five-then-zero "5 held, 0 pressed, 5 let go, 0 held"

# 0 held past its repeat delay, Shift tapped meanwhile (0 repeats as ")"
# while Shift is down, as 0 after), 0 let go: D1 empty, the cursor on E1
# (which the marker 8 fills).
xdotool keydown 0
sleep 0.9
xdotool keydown shift
sleep 0.3
xdotool keyup shift
sleep 0.4
xdotool keyup 0
expect_cursor_on E 8 ACE shift-tapped "0 held, Shift tapped"

# 6 then 7 rolled, 6 let go while 7 is held on: F1 takes the 6, G1 the 7,
# once, and the cursor stands on H1 (which the marker 1 fills).
xdotool keydown 6
sleep 0.1
xdotool keydown 7
sleep 0.1
xdotool keyup 6
sleep 1.3
xdotool keyup 7
expect_cursor_on H 1 ACEFGH rolled "6 then 7 rolled, 7 held"

"$BUILD_DIR/e2e-xprobe" close "$WINDOW_ID" || fail "could not close the window"
wait_for_exit
echo "PASS: $E2E_NAME (screenshots: $OUT_DIR/$E2E_NAME-*.png)"
