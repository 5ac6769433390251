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

# Waits for the cursor on cell $1 of row 1 alone; fails naming where it is.
expect_cursor_on() {
  local shot=$2 i now=""
  for ((i = 0; i < 15; i++)); do
    take_screenshot "$shot"
    now=$(cursor_columns)
    [ "$now" = "$1" ] && break
    sleep 0.2
  done
  [ "$now" = "$1" ] || fail "$3: the cursor is on ${now:-no cell}1, expected $1""1"
  # A second key would have met a digit already in the row.
  [ "$(count_colour 0 608 820 16 "$COLOUR_RED")" -eq 0 ] || fail "$3: a message in red on row 39"
}

start_at_menu
open_key_in
sleep 0.3

# 5 held, 0 pressed, 5 let go, 0 held well into its repeats: A1 takes the 5,
# B1 is left empty, and the cursor stands on C1.
xdotool keydown 5
sleep 0.3
xdotool keydown 0
sleep 0.2
xdotool keyup 5
sleep 1.3
xdotool keyup 0
expect_cursor_on C five-then-zero "5 held, 0 pressed, 5 let go, 0 held"

# 0 held past its repeat delay, Shift tapped meanwhile (0 repeats as ")"
# while Shift is down, as 0 after), 0 let go: C1 empty, the cursor on D1.
xdotool keydown 0
sleep 0.9
xdotool keydown shift
sleep 0.3
xdotool keyup shift
sleep 0.4
xdotool keyup 0
expect_cursor_on D shift-tapped "0 held, Shift tapped"

# 6 then 7 rolled, 6 let go while 7 is held on: D1 takes the 6, E1 the 7,
# once, and the cursor stands on F1.
xdotool keydown 6
sleep 0.1
xdotool keydown 7
sleep 0.1
xdotool keyup 6
sleep 1.3
xdotool keyup 7
expect_cursor_on F rolled "6 then 7 rolled, 7 held"

"$BUILD_DIR/e2e-xprobe" close "$WINDOW_ID" || fail "could not close the window"
wait_for_exit 5
echo "PASS: $E2E_NAME (screenshots: $OUT_DIR/$E2E_NAME-*.png)"
