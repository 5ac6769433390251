# The real program starts in its window, shows the introduction and the main
# menu on the cleared screen, and ends with exit code 0 on X.
source "$(dirname "$0")/common.bash"

start_at_menu

# Window: the 820 x 700 screen at the top left, with our own 32 x 32 icon.
geometry=$(xwininfo -id "$WINDOW_ID")
grep -q 'Width: 820$' <<<"$geometry" || fail "window is not 820 pixels wide"
grep -q 'Height: 700$' <<<"$geometry" || fail "window is not 700 pixels high"
grep -q 'Absolute upper-left X:  0$' <<<"$geometry" || fail "window is not at x = 0"
xprop -id "$WINDOW_ID" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "window has no 32 x 32 icon"

# The screen is cleared to colour 15 where nothing is drawn, and ends at the
# window's edge.
expect_pixel 600 450 "$COLOUR_SCREEN" "empty screen below the menu"
expect_pixel 819 450 "$COLOUR_SCREEN" "right edge of the screen"
expect_pixel 600 699 "$COLOUR_SCREEN" "bottom edge of the screen"
expect_pixel 820 450 "0 0 0" "outside the window"

# The note's frame: four blue bars round row 39.
expect_pixel 41 615 "$COLOUR_BLUE" "left bar of the note's frame"
expect_pixel 731 615 "$COLOUR_BLUE" "right bar of the note's frame"
expect_pixel 400 601 "$COLOUR_BLUE" "top bar of the note's frame"
expect_pixel 400 629 "$COLOUR_BLUE" "bottom bar of the note's frame"
expect_pixel 400 605 "$COLOUR_SCREEN" "inside the note's frame, above its text"
expect_pixel 400 626 "$COLOUR_SCREEN" "inside the note's frame, below its text"

# Coloured texts: "Please note: " red and its note grey on row 39, "Main Menu."
# blue and "Press:" green on row 12, the K key blue on row 14, the X key red
# a few rows further down.
expect_colour_in 44 608 110 16 "$COLOUR_RED" "\"Please note: \" on row 39"
expect_colour_in 170 608 400 16 "$COLOUR_GREY" "the keyboard note on row 39"
expect_colour_in 0 176 110 16 "$COLOUR_BLUE" "\"Main Menu.\" on row 12"
expect_colour_in 100 176 100 16 "$COLOUR_GREEN" "\"Press:\" on row 12"
expect_colour_in 30 208 40 16 "$COLOUR_BLUE" "the K key on row 14"
expect_colour_in 30 288 40 64 "$COLOUR_RED" "the X key on rows 19 to 22"
expect_colour_in 300 16 200 16 "$COLOUR_BLUE" "the title on row 2"
# Ordinary text is black on the screen colour, cells included.
expect_colour_in 70 208 220 16 "0 0 0" "\" to Key in a new puzzle\" on row 14"
expect_colour_in 70 208 220 16 "$COLOUR_SCREEN" "the background of row 14's text"

# Keys the menu does not offer change nothing: a letter, an arrow, a function
# key and Shift. The menu takes its keys in order, so once K, pressed after
# them, has opened the key-in (its orange cursor on A1), the menu has read
# and dropped them all.
xdotool key --window "$WINDOW_ID" q Up F1 Shift_L k 2>/dev/null
wait_for_screen keyin '[ "$(count_colour 40 16 100 80 "$COLOUR_ORANGE")" -gt 0 ]'
MENU_SHOT=$OUT_DIR/$E2E_NAME-menu.png

# Q leaves the key-in for the menu ("Main Menu." in blue on row 5), where X
# ends the program.
xdotool key --window "$WINDOW_ID" q 2>/dev/null
wait_for_screen menu-again '[ "$(count_colour 0 64 110 16 "$COLOUR_BLUE")" -gt 0 ]'
xdotool key --window "$WINDOW_ID" x 2>/dev/null
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after X, expected 0"
echo "PASS: $E2E_NAME (screenshot: $MENU_SHOT)"
