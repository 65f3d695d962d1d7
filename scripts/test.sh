#!/usr/bin/env bash
# Installs what is missing, builds in build/ and runs every test, then builds
# the tests again with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs them there too; then checks the installed files and the
# Debian package, runs each fuzz target for a bounded time (build-fuzz/) and
# runs the window tests under ThreadSanitizer (build-tsan/); the browser
# edition is built in build-web/ and tested in node against build/.  The
# end-to-end tests start their own Xvfb; no display is needed.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Each stage's start, in minutes and seconds since the script began.
stage() {
  printf '== %s (at %d:%02d) ==\n' "$1" $((SECONDS / 60)) $((SECONDS % 60))
}

install_missing_packages

stage "build"
configure_and_build default
stage "build with AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build asan

status=0
stage "code format"
"$repo_root/scripts/format.sh" --check || status=1
stage "message catalogues"
"$repo_root/scripts/check_po.sh" || status=1
stage "tests"
(cd "$repo_root" && ctest --preset default -j 2) || status=1
stage "tests with AddressSanitizer and UndefinedBehaviorSanitizer"
(cd "$repo_root" && ctest --preset asan -j 2) || status=1
stage "browser edition"
"$repo_root/scripts/web_test.sh" || status=1
stage "installed files and package"
"$repo_root/scripts/check_install.sh" build || status=1
stage "fuzzing"
"$repo_root/scripts/fuzz.sh" || status=1
stage "ThreadSanitizer"
"$repo_root/scripts/tsan.sh" || status=1
stage "end: $( ((status == 0)) && echo passed || echo FAILED)"
exit "$status"
