#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz in the sanitizers' build
# (build-asan/, clang, AddressSanitizer and UndefinedBehaviorSanitizer on) and
# runs each for a bounded time, all of them side by side, starting from the
# committed seed corpus.  A crash, a leak or a hang fails; its reproducer lands
# in build-asan/fuzz-artifacts/ and belongs in tests/fuzz/corpus/<target>/ with
# a regression test once fixed.  FUZZ_SECONDS sets the time of each target.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${FUZZ_SECONDS:-45}"
build="$repo_root/build-asan"
targets=(scan_fuzz field_fuzz dialogue_fuzz residual_file_fuzz network_file_fuzz point_files_fuzz gsi_file_fuzz)
declare -A max_len=([scan_fuzz]=300 [field_fuzz]=16 [dialogue_fuzz]=600 [residual_file_fuzz]=2000
  [network_file_fuzz]=2000 [point_files_fuzz]=1000 [gsi_file_fuzz]=4000)
# Seconds one input may take.  The dialogue's search is capped between two
# of its points, but one point of a search with two billion degrees of
# freedom sums a billion series terms: several seconds with the sanitizers.
declare -A input_timeout=([scan_fuzz]=10 [field_fuzz]=10 [dialogue_fuzz]=60 [residual_file_fuzz]=30
  [network_file_fuzz]=30 [point_files_fuzz]=10 [gsi_file_fuzz]=10)

configure_and_build asan "${targets[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-artifacts"
pids=()
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus; the committed one is only read.  The
  # dialogue leaves its report file in the working directory.
  mkdir -p "$work/$target/corpus" "$work/$target/run"
  (cd "$work/$target/run" &&
    exec "$build/bin/$target" -max_total_time="$seconds" -timeout="${input_timeout[$target]}" -max_len="${max_len[$target]}" \
      -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$target-" \
      "$work/$target/corpus" "$repo_root/tests/fuzz/corpus/$target" >"$work/$target.log" 2>&1) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "$target: $(grep -m1 'stat::number_of_executed_units' "$work/$target.log" | awk '{print $2}') runs, no fault"
  else
    status=1
    echo "$target: FAULT"
    tail -n 60 "$work/$target.log"
  fi
done
exit "$status"
