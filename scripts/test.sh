#!/usr/bin/env bash
# Installs what is missing, builds in build/ and runs every test, then builds
# the tests again with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs them there too; then checks the installed files and the
# Debian package, runs each fuzz target for a bounded time (build-fuzz/) and
# runs the window tests under ThreadSanitizer (build-tsan/); the browser
# edition is built in build-web/ and tested in node against build/.  The
# end-to-end tests start their own Xvfb; no display is needed.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing_packages

configure_and_build default
configure_and_build asan

status=0
echo "== code format =="
"$repo_root/scripts/format.sh" --check || status=1
echo "== message catalogues =="
"$repo_root/scripts/check_po.sh" || status=1
echo "== tests =="
(cd "$repo_root" && ctest --preset default -j 2) || status=1
echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer =="
(cd "$repo_root" && ctest --preset asan -j 2) || status=1
"$repo_root/scripts/web_test.sh" || status=1
"$repo_root/scripts/check_install.sh" build || status=1
"$repo_root/scripts/fuzz.sh" || status=1
"$repo_root/scripts/tsan.sh" || status=1
exit "$status"
