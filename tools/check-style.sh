#!/usr/bin/env bash
# The committed style, held by CI: every C++ file in the repository must be as
# clang-format leaves it (this fails the run), and clang-tidy reads the C++ sources
# changed since a base commit (its findings are printed for review; a file it cannot
# compile fails the run).
# Usage: tools/check-style.sh [BASE]   (BASE: a commit; by default the parent of HEAD)
# Needs a configured debug build for clang-tidy's compile commands.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vorn_install_packages clang-format clang-tidy
cd "$VORN_ROOT"

mapfile -t sources < <(git ls-files '*.h' '*.cpp')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "Style: the files above differ from clang-format's layout; run clang-format -i on them." >&2
  exit 1
fi
echo "Style: ${#sources[@]} files as clang-format leaves them."

base="${1:-HEAD~1}"
if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
  echo "Style: no commit $base to compare with; clang-tidy skipped."
  exit 0
fi
commands="$VORN_ROOT/build/debug"
[ -f "$commands/compile_commands.json" ] || vorn_build debug
# Only sources with compile commands: a header is read through the sources that include it.
mapfile -t changed < <(git diff --name-only --diff-filter=AM "$base" -- '*.cpp' |
  while read -r f; do grep -q "\"file\": \"$VORN_ROOT/$f\"" "$commands/compile_commands.json" && echo "$f"; done)
if ((${#changed[@]} == 0)); then
  echo "Style: no changed sources for clang-tidy."
  exit 0
fi
# Bounded, so that a large merge keeps CI on a small machine within its time.
limit=40
if ((${#changed[@]} > limit)); then
  echo "Style: ${#changed[@]} changed sources; clang-tidy reads the first $limit."
  changed=("${changed[@]:0:limit}")
fi
echo "Style: clang-tidy on ${#changed[@]} changed sources."
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
printf '%s\n' "${changed[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$commands" --quiet >"$report" 2>&1 || true
grep -E "^$VORN_ROOT/.*: (warning|error):" "$report" | sed "s|^$VORN_ROOT/||" | sort -u || true
# A changed source that does not compile is a failure, not a finding.
if grep -q "clang-diagnostic-error" "$report"; then
  echo "Style: clang-tidy could not compile a changed source (see clang-diagnostic-error above)." >&2
  exit 1
fi
