# The listing of L and "*" in the real window, shown by xmessage (the viewer
# of a machine without a desktop) with the program started in the C locale:
# an accented name is shown as it was typed, "café", not "cafÃ©". The
# viewer's window must match, pixel for pixel, xmessage showing the name
# where its characters are known to be UTF-8, and must differ from what it
# shows when it reads the name as Latin-1 (so the check can tell them apart).
source "$(dirname "$0")/common.bash"

command -v xmessage >/dev/null 2>&1 || skip "needs xmessage, which is not installed"
use_private_copy
mkdir -p "$FOLDER/Sud_Data" "$FOLDER/bin"
NAME="café-au-lait.sud"
: >"$FOLDER/Sud_Data/$NAME"
# xmessage the only viewer the program can find.
ln -s "$(command -v xmessage)" "$FOLDER/bin/xmessage"

VIEWERS=""
cleanup_viewers() {
  local pid
  for pid in $VIEWERS; do kill "$pid" 2>/dev/null; done
  cleanup
}
trap cleanup_viewers EXIT

# The id of an xmessage window not among the ids $1 (xmessage does not name
# its process on its window). Only a viewer that never appears meets the limit.
new_xmessage_window() {
  local start=$SECONDS id
  while [ $((SECONDS - start)) -lt "$HANG_LIMIT" ]; do
    for id in $(xdotool search --onlyvisible --class Xmessage 2>/dev/null); do
      case " $1 " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
    done
    sleep 0.2
  done
  return 1
}

# Screenshot $2 of the window $1 once it has drawn: two shots in a row alike,
# and more than one colour in them (a window just mapped is still blank).
settled_shot() {
  local start=$SECONDS previous=$2.previous.png
  rm -f "$previous"
  while [ $((SECONDS - start)) -lt "$HANG_LIMIT" ]; do
    if import -window "$1" "$2" 2>/dev/null &&
      [ "$(identify -format '%k' "$2")" -gt 1 ] &&
      [ -e "$previous" ] && [ "$(differing "$previous" "$2")" = 0 ]; then
      rm -f "$previous"
      return 0
    fi
    [ -e "$2" ] && cp "$2" "$previous"
    sleep 0.2
  done
  return 1
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

/usr/bin/env -u LANG -u LC_ALL -u LC_CTYPE -u LANGUAGE PATH="$FOLDER/bin" "$EXE" >"$OUT_DIR/$E2E_NAME.log" 2>&1 &
PROGRAM_PID=$!
wait_for_window
wait_for_screen menu '[ "$(pixel_at 41 615)" = "$COLOUR_BLUE" ]'
xdotool mousemove --sync 400 300 2>/dev/null
xdotool key l
# " Load Data File:" in blue on row 5.
wait_for_screen load '[ "$(count_colour 0 64 200 16 "$COLOUR_BLUE")" -gt 0 ]'
xdotool type --delay 20 '*'
xdotool key Return
shown=$(new_xmessage_window "") || fail "no xmessage window within $HANG_LIMIT s"
# The viewer the program started, ended with the test.
VIEWERS=$(ps -o pid= --ppid "$PROGRAM_PID" | tr '\n' ' ')
settled_shot "$shown" "$OUT_DIR/$E2E_NAME-listing.png" || fail "no screenshot of the listing"
[ ! -e "$FOLDER/templist.txt" ] || fail "templist.txt was left in the program's folder"

# The same name in xmessage started both ways by hand.
printf '%s\n' "$NAME" >"$OUT_DIR/$E2E_NAME-name.txt"
reference_shot() {
  local out=$1
  shift
  local before pid id
  before=$(xdotool search --class Xmessage 2>/dev/null | tr '\n' ' ')
  "$@" -file "$OUT_DIR/$E2E_NAME-name.txt" >/dev/null 2>&1 &
  pid=$!
  VIEWERS="$VIEWERS $pid"
  id=$(new_xmessage_window "$before") || fail "no reference xmessage window"
  settled_shot "$id" "$out" || fail "no screenshot of a reference"
  kill "$pid" 2>/dev/null
}
reference_shot "$OUT_DIR/$E2E_NAME-utf8.png" env LC_ALL=C.UTF-8 xmessage -xrm '*international: true'
reference_shot "$OUT_DIR/$E2E_NAME-latin1.png" env -u LANG -u LC_CTYPE LC_ALL=C xmessage

[ "$(differing "$OUT_DIR/$E2E_NAME-utf8.png" "$OUT_DIR/$E2E_NAME-latin1.png")" != 0 ] ||
  fail "xmessage shows the name alike as UTF-8 and as Latin-1: the check cannot tell"
diff=$(differing "$OUT_DIR/$E2E_NAME-listing.png" "$OUT_DIR/$E2E_NAME-utf8.png")
[ "$diff" = 0 ] || fail "the listing does not show \"$NAME\" as typed ($diff pixels differ; see $OUT_DIR/$E2E_NAME-listing.png)"

"$BUILD_DIR/e2e-xprobe" close "$WINDOW_ID" || fail "could not close the window"
wait_for_exit
echo "PASS: $E2E_NAME (screenshot: $OUT_DIR/$E2E_NAME-listing.png)"
