#!/usr/bin/env bash
# Holds every #include of a layer target's files to the targets it links, so that a lower
# layer cannot include a higher one by accident (one source root serves every target).
# Usage: tools/check-layers.sh SOURCE_DIR LAYERS_FILE
# LAYERS_FILE is written at configure time (cmake/VornLayers.cmake). A header included
# from a target's file is checked against the target's links when some target owns it,
# and is read in turn when none does (a test's local header).
set -euo pipefail

root="$1"
data="$2"
cd "$root"

declare -A shown owner allowed
targets=()
declare -A files
while read -r kind target rest; do
  case "$kind" in
    target)
      read -r name layer <<<"$rest"
      shown[$target]="$name"
      targets+=("$target")
      ;;
    allow)
      for other in $rest; do allowed["$target|$other"]=1; done
      ;;
    file)
      files[$target]="$rest"
      for f in $rest; do
        # A file in two targets (none today) belongs to the first.
        [[ -n "${owner[$f]:-}" ]] || owner[$f]="$target"
      done
      ;;
  esac
done <"$data"

# Sets `resolved` to the project file an include names, or to nothing: beside the
# includer (quoted form only), then under the source root and under tests/.
resolve() {
  local includer="$1" quote="$2" path="$3" candidate
  local candidates=()
  resolved=""
  [[ "$quote" == '"' && "$includer" == */* ]] && candidates+=("${includer%/*}/$path")
  candidates+=("$path" "tests/$path")
  for candidate in "${candidates[@]}"; do
    if [[ -f "$candidate" ]]; then
      [[ "$candidate" == *..* ]] && candidate="$(realpath -m --relative-to=. "$candidate")"
      resolved="${candidate#./}"
      return
    fi
  done
}

# Each file's includes as "line quote path" lines, read once.
declare -A includes_of
load_includes() {
  local file="$1"
  [[ -n "${includes_of[$file]+set}" ]] && return
  includes_of[$file]="$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$file" |
    sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">].*/\1 \2 \3/' || true)"
}

failures=0
for target in "${targets[@]}"; do
  declare -A seen=()
  queue=(${files[$target]:-})
  while ((${#queue[@]})); do
    file="${queue[0]}"
    queue=("${queue[@]:1}")
    [[ -n "${seen[$file]:-}" || ! -f "$file" ]] && continue
    seen[$file]=1
    load_includes "$file"
    while read -r line quote path; do
      [[ -n "${line:-}" ]] || continue
      resolve "$file" "$quote" "$path"
      [[ -n "$resolved" ]] || continue
      other="${owner[$resolved]:-}"
      if [[ -z "$other" ]]; then
        queue+=("$resolved")
      elif [[ -z "${allowed["$target|$other"]:-}" ]]; then
        echo "$file:$line: includes $path (${shown[$other]}), which ${shown[$target]} does not link"
        failures=$((failures + 1))
      fi
    done <<<"${includes_of[$file]}"
  done
  unset seen
done

if ((failures)); then
  echo "Layering: $failures include(s) reach past the targets their files link; link the target" \
    "if the layer may use it (cmake/VornLayers.cmake), or move the code down."
  exit 1
fi
echo "Layering: the includes of ${#targets[@]} targets stay within what they link."
