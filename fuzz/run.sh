#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset: clang, ASan + UBSan) and fuzzes each for
# a while from its corpus and the large seeds, with inputs up to 512 KiB and a 10 s budget
# per input, so that work growing faster than the input is reported as a timeout.
# Usage: fuzz/run.sh [seconds per target, default 60] [target ...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(action_json scene_loader asset_loader)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 8
out=build/fuzz/fuzz
failed=()
for target in "${targets[@]}"; do
  # New inputs go to a scratch folder; the committed corpus only gains what is copied in.
  scratch="$out/found/$target"
  mkdir -p "$scratch"
  echo "fuzzing $target for $seconds s"
  "$out/vorn_fuzz_$target" -max_len=524288 -timeout=10 -rss_limit_mb=4096 -max_total_time="$seconds" \
    -artifact_prefix="$out/$target-" "$scratch" "fuzz/corpus/$target" "$out/large_seeds/$target" ||
    failed+=("$target")
done
# Every target runs even when one finds something; the findings are named at the end.
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "findings (see $out/<target>-crash-* and -timeout-*): ${failed[*]}" >&2
  exit 1
fi
