# Shared by the end-to-end scripts (sourced, so not a test of its own).
#
#   bash tests/e2e/NAME.sh PATH/TO/sudoku-qorv SOURCE_DIR
#
# The script runs itself again inside a private Xvfb server (xvfb-run), starts
# the real program there, and checks what the screen shows. Screenshots go to
# e2e-output/ beside the executable. Every process the script starts is ended
# when it finishes, pass or fail.
#
# Every wait is for what the program shows (the screen, its window, a file,
# its end), however long a busy machine makes it take: a wait ends as soon as
# its state is there. Only a program that hangs meets the limits, HANG_LIMIT
# seconds for any one wait and OVERALL_LIMIT for the whole script.
#
# A script that cannot run here says why and ends with code 77, which CTest
# counts as skipped (SKIP_RETURN_CODE in CMakeLists.txt).

set -u

E2E_NAME=$(basename "$0" .sh)
skip() {
  echo "SKIP: $E2E_NAME: $*"
  exit 77
}

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: bash $0 PATH/TO/sudoku-qorv [SOURCE_DIR]" >&2
  exit 2
fi
EXE=$(readlink -f "$1")
BUILD_DIR=$(dirname "$EXE")
OUT_DIR=$BUILD_DIR/e2e-output
mkdir -p "$OUT_DIR"

# Screen of the private server; the window sits at its top left corner.
SCREEN_WIDTH=1024
SCREEN_HEIGHT=768

HANG_LIMIT=${QORV_E2E_HANG_LIMIT:-300}
OVERALL_LIMIT=${QORV_E2E_OVERALL_LIMIT:-900}

if [ -z "${QORV_E2E_INSIDE_XVFB:-}" ]; then
  if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
    skip "needs Xvfb (xvfb-run), which is not installed"
  fi
  export QORV_E2E_INSIDE_XVFB=1
  # timeout signals its whole process group: xvfb-run, Xvfb and the program.
  # -noreset: what a helper sets up before the program connects (a key bound
  # by e2e-xprobe) stays when the helper, the only client then, disconnects.
  exec timeout -k 5 "$OVERALL_LIMIT" xvfb-run -a -e "$OUT_DIR/$E2E_NAME-xvfb.log" \
    -s "-noreset -screen 0 ${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" bash "$0" "$@"
fi

PROGRAM_PID=""
WINDOW_ID=""
EXIT_CODE=""
SHOT=""

# Mesa writes its shader cache in the user's home while the window starts,
# before the program sets anything up: for a user whose cache is not yet
# filled, a run under a file-size limit would end there. Without the cache
# every run starts alike, whoever runs it and whatever ran before.
export MESA_SHADER_CACHE_DISABLE=true

cleanup() {
  local i
  if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
    kill "$PROGRAM_PID" 2>/dev/null
    for ((i = 0; i < 50; i++)); do
      program_ended && break
      sleep 0.1
    done
    kill -9 "$PROGRAM_PID" 2>/dev/null
    wait "$PROGRAM_PID" 2>/dev/null
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $E2E_NAME: $*"
  [ -n "$SHOT" ] && echo "  last screenshot: $SHOT.png"
  if [ -s "$OUT_DIR/$E2E_NAME.log" ]; then
    echo "  program output:"
    sed 's/^/    /' "$OUT_DIR/$E2E_NAME.log" | tail -20
  fi
  exit 1
}

# Starts the program with its output in e2e-output/NAME.log.
start_program() {
  "$EXE" >"$OUT_DIR/$E2E_NAME.log" 2>&1 &
  PROGRAM_PID=$!
}

# Waits for the program's window by its title; a program that ends before
# its window shows fails at once.
wait_for_window() {
  local start=$SECONDS
  until WINDOW_ID=$(xdotool search --onlyvisible --name '^Sudoku Qorv$' 2>/dev/null | head -1); [ -n "$WINDOW_ID" ]; do
    program_ended && fail "the program ended before its window showed"
    [ $((SECONDS - start)) -lt "$HANG_LIMIT" ] || fail "no window titled \"Sudoku Qorv\" within $HANG_LIMIT s"
    sleep 0.1
  done
}

# True once the program has ended: gone (bash may reap it at any moment), or
# exited with the kernel still taking down its other threads (its main
# thread a zombie), which on a busy machine can take a while after the
# program itself is done.
program_ended() {
  local state
  state=$(awk '{print $3}' "/proc/$PROGRAM_PID/stat" 2>/dev/null) || return 0
  [ -z "$state" ] || [ "$state" = Z ]
}

# Waits for the program to end; its exit code goes to EXIT_CODE, the seconds
# it took to EXIT_SECONDS.
wait_for_exit() {
  local start=$SECONDS
  until program_ended; do
    [ $((SECONDS - start)) -lt "$HANG_LIMIT" ] || fail "the program was still running $HANG_LIMIT s later"
    sleep 0.05
  done
  wait "$PROGRAM_PID"
  EXIT_CODE=$?
  EXIT_SECONDS=$((SECONDS - start))
  PROGRAM_PID=""
}

# Screenshot of the whole screen as e2e-output/NAME-$1.png, plus raw RGB bytes
# for the pixel checks.
take_screenshot() {
  SHOT=$OUT_DIR/$E2E_NAME-$1
  import -window root "$SHOT.png" 2>/dev/null || fail "import could not take a screenshot"
  convert "$SHOT.png" -depth 8 "rgb:$SHOT.rgb" || fail "convert could not read $SHOT.png"
}

# "R G B" of the pixel at x y of the last screenshot.
pixel_at() {
  od -An -tu1 -j $(((${2} * SCREEN_WIDTH + ${1}) * 3)) -N3 "$SHOT.rgb" | awk '{print $1, $2, $3}'
}

# How many pixels of colour "R G B" lie in the box x y width height.
count_colour() {
  convert "$SHOT.png" -crop "${3}x${4}+${1}+${2}" +repage -depth 8 rgb:- |
    od -An -tu1 -v -w3 | awk -v c="$5" '$1 " " $2 " " $3 == c { n++ } END { print n + 0 }'
}

expect_pixel() {
  local actual
  actual=$(pixel_at "$1" "$2")
  [ "$actual" = "$3" ] || fail "pixel ($1, $2) is ($actual), expected ($3) ($4)"
}

expect_colour_in() {
  local found
  found=$(count_colour "$1" "$2" "$3" "$4" "$5")
  [ "$found" -gt 0 ] || fail "no pixel of colour ($5) in the box at ($1, $2) size $3 x $4 ($6)"
}

# Screenshots NAME until the command $2 succeeds; the last one stays as NAME.
wait_for_screen() {
  local start=$SECONDS
  while :; do
    take_screenshot "$1"
    eval "$2" && return 0
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended while its screen was awaited"
    [ $((SECONDS - start)) -lt "$HANG_LIMIT" ] || fail "the screen did not show what was expected within $HANG_LIMIT s"
    sleep 0.2
  done
}

# Waits for the program to have saved the file $1 (there and not empty).
wait_for_file() {
  local start=$SECONDS
  until [ -s "$1" ]; do
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before $1 was saved"
    [ $((SECONDS - start)) -lt "$HANG_LIMIT" ] || fail "$1 was not saved within $HANG_LIMIT s"
    sleep 0.1
  done
}

# Palette colours as the program sets them.
COLOUR_BLUE="0 0 210"       # 1: key letters, titles, frames
COLOUR_GREEN="0 110 0"      # 2: prompts
COLOUR_RED="200 0 0"        # 4: warnings, the X of the menu
COLOUR_GREY="120 120 120"   # 8: notes
COLOUR_ORANGE="255 100 0"   # 12: the cursor of the key-in and the editor
COLOUR_SCREEN="240 240 240" # 15: the cleared screen

# The program is run from a copy in a folder of its own, $FOLDER: it works in
# the folder of its executable, so the files it saves stay out of the build
# folder, and "nothing left running" can look for that copy's path.
use_private_copy() {
  FOLDER=$OUT_DIR/$E2E_NAME-folder
  rm -rf "$FOLDER"
  mkdir -p "$FOLDER"
  cp "$EXE" "$FOLDER/" || fail "could not copy the program"
  EXE=$FOLDER/$(basename "$EXE")
}

# Starts the program and waits for its main menu. The frame round the
# introduction's note is the last thing the first menu draws before its key
# list; wait for it rather than for a fixed time. $1 names the screenshot.
start_at_menu() {
  start_program
  wait_for_window
  wait_for_screen "${1:-menu}" '[ "$(pixel_at 41 615)" = "$COLOUR_BLUE" ]'
}

# K at the main menu, then the key-in's cursor on A1.
open_key_in() {
  # Typed keys go to the window under the pointer.
  xdotool mousemove --sync 400 300 2>/dev/null
  xdotool key k
  wait_for_screen keyin '[ "$(count_colour 40 16 100 80 "$COLOUR_ORANGE")" -gt 0 ]'
}
