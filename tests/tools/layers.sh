#!/usr/bin/env bash
# Every folder of the program is a layer; a file may include its own layer's
# headers and those of the layers below it, never a higher layer's. Fails on
# each include that runs up, naming the file and the line. The layers come
# lowest first, as CMakeLists.txt links them.
#
#   bash tests/tools/layers.sh SOURCE_DIR LAYER...
set -uo pipefail
src=$(readlink -f "$1")
shift
layers=("$@")
[ ${#layers[@]} -ge 2 ] || { echo "usage: layers.sh SOURCE_DIR LAYER..."; exit 2; }

folder_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"/]*)/'

# Prints one line per include in the tree at $1 that runs up or names no
# layer; returns 1 if there is any.
check_tree() {
  local root=$1 found=0 i layer hit rel path line text target
  local -A rank=()
  for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
  for layer in "${layers[@]}"; do
    [ -d "$root/$layer" ] || { echo "$layer/: the layer's folder is missing"; found=1; continue; }
    while IFS= read -r hit; do
      path=${hit%%:*}
      rel=${path#"$root"/}
      line=${hit#*:}
      line=${line%%:*}
      text=${hit#*:*:}
      [[ $text =~ $folder_include ]] || continue   # a header beside the file
      target=${BASH_REMATCH[1]}
      if [ -z "${rank[$target]+set}" ]; then
        echo "$rel:$line: includes from $target/, which is no layer"
        found=1
      elif [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
        echo "$rel:$line: $layer/ includes from $target/, a higher layer"
        found=1
      fi
    done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$layer")
  done
  return $found
}

# The check must see a fault: a planted upward include, a planted include
# from no layer, and a lawful one.
plant=$(mktemp -d)
trap 'rm -rf "$plant"' EXIT
for layer in "${layers[@]}"; do mkdir -p "$plant/$layer"; done
low=${layers[0]} high=${layers[1]}
printf '// fine\n#include "%s/x.h"\n' "$low" >"$plant/$high/fine.cpp"
printf '#include <string>\n  #  include "%s/y.h"  // up\n' "$high" >"$plant/$low/up.h"
printf '\n\n#include "tests/z.h"\n' >"$plant/$high/stray.cpp"
report=$(check_tree "$plant") && { echo "FAIL: the check passed a tree with faults"; exit 1; }
expected="$low/up.h:2: $low/ includes from $high/, a higher layer
$high/stray.cpp:3: includes from tests/, which is no layer"
if [ "$(sort <<<"$report")" != "$(sort <<<"$expected")" ]; then
  printf 'FAIL: the check reported\n%s\ninstead of\n%s\n' "$report" "$expected"
  exit 1
fi

if ! report=$(check_tree "$src"); then
  echo "Includes that run against the layer order (${layers[*]}):"
  echo "$report"
  exit 1
fi
echo "layers ${layers[*]}: no include runs up"
