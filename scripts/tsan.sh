#!/usr/bin/env bash
# Builds the Qt window, its tests and the program with ThreadSanitizer (clang)
# in build-tsan/ and runs the window tests and the end-to-end test there: the
# worker thread, Pause, Resume, Paste and Exit during a computation; the
# computation called from several threads at once; and the adjustment's
# sparse inverse on two threads.  Any report of the
# sanitizer fails the run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$repo_root/build-tsan"
configure_and_build tsan window_tests critical_tests workbench_tests engine_tests testetau

# Qt and the libraries under it are not instrumented: their own calls into
# the sanitizer are not checked (tests/tsan/qt_suppressions.txt says why).
# A suppression matches a race only when the sanitizer can still name the
# earlier access's stack; on a busy machine the default history had lost it
# for a queued call, so the hand-over went unrecognised and was reported.
# The longest history keeps those stacks.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 history_size=7 ignore_noninstrumented_modules=1 suppressions=$repo_root/tests/tsan/qt_suppressions.txt"
status=0
QT_QPA_PLATFORM=offscreen "$build/bin/window_tests" --gtest_brief=1 || status=1
# The computation from several threads at once, and tables on the thread pool.
"$build/bin/critical_tests" --gtest_brief=1 --gtest_filter='concurrency.*' || status=1
"$build/bin/workbench_tests" --gtest_brief=1 --gtest_filter='critical_table.*' || status=1
"$build/bin/engine_tests" --gtest_brief=1 --gtest_filter='sparse_inverse.*' || status=1
ctest --test-dir "$build" -R '^window_e2e$' --output-on-failure --timeout 300 || status=1
exit "$status"
