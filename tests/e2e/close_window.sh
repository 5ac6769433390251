# Closing the window ends the program at once with exit code 0, even while
# its logic waits for a key at the main menu.
source "$(dirname "$0")/common.bash"

PROBE=$BUILD_DIR/e2e-xprobe
[ -x "$PROBE" ] || fail "$PROBE is not built"

start_at_menu

# A window manager asks with WM_DELETE_WINDOW; there is none under Xvfb, so
# the helper sends that message itself.
"$PROBE" close "$WINDOW_ID" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after closing the window, expected 0"
xdotool search --name '^Sudoku Qorv$' >/dev/null 2>&1 && fail "the window is still there"
echo "PASS: $E2E_NAME (ended $EXIT_SECONDS s after the close)"
