# A save that cannot be written in the real window: onto a full disk (a
# tmpfs of 64 KiB, filled up, in a mount namespace of the program's own) and
# under a file-size limit of 0. Each shows
# its own message in red on row 39 ("Disk full" is the shorter line), with no
# new file left behind while it waits; closing the window at that message
# leaves none either.
source "$(dirname "$0")/common.bash"

use_private_copy
mkdir -p "$FOLDER/Sud_Data"

PUZZLE=003020600900305001001806400008102900700000008006708200002609500800203009005010300

# The files the program sees in its files folder (through its own mounts).
folder_files() { ls -A "/proc/$PROGRAM_PID/root$FOLDER/Sud_Data" 2>/dev/null | grep -v '^filler$' | tr '\n' ' '; }

# The x of the rightmost red pixel of rows 39 and 40 in the last screenshot.
red_message_end() {
  convert "$SHOT.png" -crop "820x32+0+600" +repage -depth 8 rgb:- | od -An -tu1 -v -w3 |
    awk -v c="$COLOUR_RED" '$1 " " $2 " " $3 == c { x = (NR - 1) % 820; if (x > m) m = x } END { print m + 0 }'
}

# Keys in a puzzle, answers Y to the save question, names the file "full",
# and waits for the message; $1 names the screenshots.
save_and_wait_for_message() {
  wait_for_window
  wait_for_screen "$1-menu" '[ "$(pixel_at 41 615)" = "$COLOUR_BLUE" ]'
  open_key_in
  xdotool type --delay 20 "$PUZZLE"
  wait_for_screen "$1-question" '[ "$(count_colour 0 656 820 16 "$COLOUR_GREEN")" -gt 0 ]'
  xdotool key y
  wait_for_screen "$1-name" '[ "$(pixel_at 300 300)" = "$COLOUR_SCREEN" ]'
  xdotool type --delay 20 full
  xdotool key Return
  wait_for_screen "$1-message" '[ "$(count_colour 0 600 820 32 "$COLOUR_RED")" -gt 0 ]'
  [ -z "$(folder_files)" ] || fail "while the message waits Sud_Data holds: $(folder_files)"
}

# A file-size limit: every file the program writes is cut at 0 bytes. The
# program is started as from a user's shell, where the signal that ends a
# program writing past the limit is not ignored: it must keep running and
# say why the file was not written.
trap - XFSZ
# SIGXFSZ is signal 25: bit 24 of the mask of the signals this shell, and so
# the program it starts, ignores.
ignored=$(awk '/^SigIgn:/ { print $2 }' "/proc/$$/status")
(( (16#$ignored >> 24) & 1 )) && fail "the file-size signal is ignored where the program starts (SigIgn $ignored)"
# Mesa's shader cache, empty, in a folder of the test's own: the first
# start writes it, before the program has set up anything of its own.
mkdir -p "$FOLDER/cache"
( ulimit -f 0; unset MESA_SHADER_CACHE_DISABLE; XDG_CACHE_HOME=$FOLDER/cache exec "$EXE" ) >/dev/null 2>&1 &
PROGRAM_PID=$!
save_and_wait_for_message limit
limit_end=$(red_message_end)
"$BUILD_DIR/e2e-xprobe" close "$WINDOW_ID" || fail "could not close the window"
wait_for_exit
[ -z "$(ls -A "$FOLDER/Sud_Data")" ] || fail "after the window closed Sud_Data holds: $(ls -A "$FOLDER/Sud_Data")"

# A full disk: the tmpfs covers Sud_Data for the program alone, and goes
# with it. Anyone but root mounts it inside a user namespace of its own.
namespace=(unshare -m --propagation private)
[ "$(id -u)" = 0 ] || namespace=(unshare -r -m --propagation private)
"${namespace[@]}" true 2>/dev/null ||
  skip "the file-size limit passed; the full disk needs a mount namespace for its tmpfs, which this user may not make here"
"${namespace[@]}" sh -c '
  mount -t tmpfs -o size=64k qorv-e2e "$1/Sud_Data" || exit 97
  head -c 1048576 /dev/zero >"$1/Sud_Data/filler" 2>/dev/null
  exec "$2"' sh "$FOLDER" "$EXE" >/dev/null 2>&1 &
PROGRAM_PID=$!
save_and_wait_for_message full
full_end=$(red_message_end)
[ "$full_end" -gt 0 ] && [ "$full_end" -lt "$limit_end" ] ||
  fail "the full disk's message (ending at x $full_end) is not the shorter \"Disk full\" line (the size limit's ends at x $limit_end)"
"$BUILD_DIR/e2e-xprobe" close "$WINDOW_ID" || fail "could not close the window"
wait_for_exit
echo "PASS: $E2E_NAME (screenshots: $OUT_DIR/$E2E_NAME-full-message.png, $OUT_DIR/$E2E_NAME-limit-message.png)"
