#!/usr/bin/env bash
# The test command.  Runs its stages in order, the quickest first, and stops
# at the first that fails:
#   1. the checks that need no build: the code format, the message catalogues,
#      the test of web/page_strings.py, with only their own few packages
#      installed first; then the other packages that are missing;
#   2. the build in build/ and every CTest test there;
#   3. the installed files and the Debian package (scripts/check_install.sh);
#   4. the tests and the fuzz targets built again with clang, AddressSanitizer
#      and UndefinedBehaviorSanitizer in build-asan/, and the tests run there;
#   5. the browser edition, built in build-web/ and tested in node and headless
#      Chromium against build/ (scripts/web_test.sh);
#   6. each fuzz target for a bounded time (scripts/fuzz.sh, build-asan/);
#   7. the window tests under ThreadSanitizer (scripts/tsan.sh, build-tsan/).
# The end-to-end tests start their own Xvfb; no display is needed.  At the
# end, each stage's time as a table.
#   scripts/test.sh [--quick]    --quick: stages 1 and 2 alone, the loop while working
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *)
    echo "usage: scripts/test.sh [--quick]" >&2
    exit 2
    ;;
esac

stage_names=()
stage_seconds=()
stage_results=()
current_stage=""
stage_start=0

# The table of the stages run so far, the one running when the script ends
# marked as failed.
print_stage_table() {
  local code=$?
  if [[ -n "$current_stage" ]]; then
    stage_names+=("$current_stage")
    stage_seconds+=($((SECONDS - stage_start)))
    stage_results+=(FAILED)
    code=1
  fi
  echo
  printf '%-62s %7s  %s\n' "stage" "time" "result"
  local i
  for i in "${!stage_names[@]}"; do
    printf '%-62s %4d:%02d  %s\n' "${stage_names[$i]}" $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60)) \
      "${stage_results[$i]}"
  done
  printf '%-62s %4d:%02d  %s\n' "total" $((SECONDS / 60)) $((SECONDS % 60)) "$( ((code == 0)) && echo passed || echo FAILED)"
  exit "$code"
}
trap print_stage_table EXIT

# run_stage NAME COMMAND...: runs one stage and times it; a failing stage
# ends the script (the table names it).
run_stage() {
  current_stage="$1"
  shift
  printf '== %s (at %d:%02d) ==\n' "$current_stage" $((SECONDS / 60)) $((SECONDS % 60))
  stage_start=$SECONDS
  "$@"
  stage_names+=("$current_stage")
  stage_seconds+=($((SECONDS - stage_start)))
  stage_results+=(passed)
  current_stage=""
}

install_packages() {
  if ((quick)); then
    install_missing_packages run test
  else
    install_missing_packages run test browser package_check
    if ! command -v npm >/dev/null; then
      install_missing_packages npm
    fi
  fi
}

checks_without_build() {
  local status=0
  "$repo_root/scripts/format.sh" --check || status=1
  "$repo_root/scripts/check_po.sh" || status=1
  # Debian's python3, for its polib.
  /usr/bin/python3 "$repo_root/tests/web/page_strings_test.py" || status=1
  return "$status"
}

build_and_test() {
  local preset="$1"
  configure_and_build "$preset"
  (cd "$repo_root" && ctest --preset "$preset" -j 2)
}

run_stage "packages of the source checks" install_missing_packages source_check
run_stage "code format, message catalogues, page strings" checks_without_build
run_stage "packages" install_packages
run_stage "build and tests" build_and_test default
if ((quick)); then
  exit 0
fi
run_stage "installed files and package" "$repo_root/scripts/check_install.sh" build
run_stage "build and tests with AddressSanitizer and UBSan" build_and_test asan
run_stage "browser edition" "$repo_root/scripts/web_test.sh"
run_stage "fuzzing" "$repo_root/scripts/fuzz.sh"
run_stage "ThreadSanitizer" "$repo_root/scripts/tsan.sh"
