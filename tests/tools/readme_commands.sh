#!/usr/bin/env bash
# The README's two set-up commands as a new user runs them, with the package
# installation and the program's start left out and a recording stand-in for
# the compiler (only the build's own font generator is really compiled): the
# first command builds the program alone, the second everything, tests
# included. Also checks that the README tells where saved puzzles live.
#
#   bash tests/tools/readme_commands.sh SOURCE_DIR
set -euo pipefail
src=$(readlink -f "$1")
readme=$src/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The compiler's own temporary files too.
export TMPDIR=$work
fail() { echo "FAIL: $*"; exit 1; }

# Compiles are recorded, not run: "-c SOURCE -o OBJECT" leaves an empty object.
cat >"$work/compile" <<'SCRIPT'
#!/usr/bin/env bash
source="" object=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    -c) source=${args[i + 1]} ;;
    -o) object=${args[i + 1]} ;;
  esac
done
echo "$source" >>"$QORV_RECORD"
case "$source" in *embed_psf.cpp) exec "$@" ;; esac
: >"$object"
SCRIPT
# Links are recorded too; what they make is a program that lists no tests.
cat >"$work/link" <<'SCRIPT'
#!/usr/bin/env bash
output=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  [ "${args[i]}" = -o ] && output=${args[i + 1]}
done
case "$output" in
  *embed-psf) exec "$@" ;;
esac
printf '#!/bin/sh\nexit 0\n' >"$output"
chmod +x "$output"
SCRIPT
chmod +x "$work/compile" "$work/link"

# The Nth indented command of the README that builds, as its cmake steps only,
# with its build folder moved into $work.
mapfile -t commands < <(grep -E '^    .*cmake --build' "$readme")
[ "${#commands[@]}" -ge 2 ] || fail "the README holds fewer than two build commands"

# Runs the cmake steps of `command`, its build folder moved into $work; the
# compiler stand-ins are put in after the configure step, which detects the
# real compiler. Sets FOLDER to the folder the command names.
run_cmake_steps() {
  local command=$1 record=$2 build step
  FOLDER=$(grep -oE -- '-B [^ ]+' <<<"$command" | head -1 | cut -d' ' -f2)
  [ -n "$FOLDER" ] || fail "no build folder in: $command"
  build=$work/$(basename "$record" .log)
  : >"$record"
  while IFS= read -r step; do
    case "$step" in
      cmake\ *)
        step=${step//"$FOLDER"/"$build"}
        (cd "$src" && export QORV_RECORD="$record" CMAKE_GENERATOR="Unix Makefiles" && eval "$step" &&
          if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER_LAUNCHER' "$build/CMakeCache.txt"; then
            cmake -DCMAKE_CXX_COMPILER_LAUNCHER="$work/compile" -DCMAKE_CXX_LINKER_LAUNCHER="$work/link" "$build"
          fi) >"$record.out" 2>&1 || { tail -20 "$record.out"; fail "step failed: $step"; }
        ;;
    esac
  done < <(sed 's/ && /\n/g' <<<"$command")
}

run_cmake_steps "${commands[0]}" "$work/first.log"
first_folder=$FOLDER
run_cmake_steps "${commands[1]}" "$work/second.log"

grep -q 'shell/main.cpp' "$work/first.log" || fail "the first command does not build the program"
if grep -qE '(tests|tools|bench)/[^/]*\.cpp$' "$work/first.log"; then
  fail "the first command builds more than the program: $(grep -cE '(tests|tools|bench)/' "$work/first.log") test, tool or benchmark sources"
fi
for source in tests/cells_test.cpp tools/qorv_grade.cpp shell/main.cpp; do
  grep -q "$source" "$work/second.log" || fail "the test command does not build $source"
done

# Once the packages are installed, an account that may not install any (no
# sudo, apt-get refused) gets past each command's install step.
mkdir -p "$work/no-root"
for tool in sudo apt-get; do
  printf '#!/bin/sh\necho "%s: not permitted" >&2\nexit 1\n' "$tool" >"$work/no-root/$tool"
  chmod +x "$work/no-root/$tool"
done
for command in "${commands[@]}"; do
  install=$(sed "s/^ *//" <<<"${command%% && cmake *}")
  (cd "$src" && PATH="$work/no-root:$PATH" bash -c "$install") >"$work/install.out" 2>&1 ||
    fail "with every package installed, a user without sudo fails at: $install ($(tail -1 "$work/install.out"))"
done

# Saved puzzles live beside the executable, in the first command's build folder.
grep -qF "\`$first_folder/Sud_Data/\`" "$readme" || fail "the README does not say that Sud_Data/ lives in $first_folder/"
grep -qi 'removing the build folder removes' "$readme" || fail "the README does not warn that removing the build folder removes saved puzzles"
echo "README: the first command builds $(wc -l <"$work/first.log") sources, the test command $(wc -l <"$work/second.log")"
