#!/usr/bin/env bash
# End-to-end runs of the program in its window on a virtual X display:
#   1. answers 0.05, 10, 5; No to the closing question; Select All + Copy must
#      give the golden rows on a 128 x 48 grid; Ctrl+C ends with exit code 0;
#   2. the same answers and Yes: exit code 0;
#   3. "12a" as the number of observations: the run-time error box, OK, Yes:
#      exit code 1.
# Usage: window_e2e.sh <testetau> <golden rows> <artifact folder>
set -u

app=$1
golden=$2
artifacts=$3
step_timeout=20

extra_tools=()
# shellcheck source=tests/e2e/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

# --- Run 1: the whole window through Select All + Copy --------------------
start_app copy
grep -q '^console grid 128x48$' "$work/copy/stderr.txt" || fail "copy: grid is not 128x48: $(cat "$work/copy/stderr.txt")"
echo "ok: console grid 128x48"
answer 0.05 10 5
box=$(closing_question copy)
import -window root "$artifacts/window_e2e_closing_question.png" || echo "warning: no screenshot" >&2
focus "$box"
timeout 5 xdotool key Return   # Enter answers No: the window stays
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "copy: the program ended after No"
focus "$frame"
timeout 5 xdotool key alt+e
sleep 0.3
timeout 5 xdotool key a        # Edit > Select All
sleep 0.3
timeout 5 xdotool key ctrl+Insert
sleep 0.5
timeout 10 xclip -o -selection clipboard >"$artifacts/window_e2e_copy.txt" || fail "copy: the clipboard could not be read"
import -window root "$artifacts/window_e2e_window.png" || echo "warning: no screenshot" >&2
rows=$(wc -l <"$artifacts/window_e2e_copy.txt")
[ "$rows" -eq 48 ] || fail "copy: $rows rows copied, expected 48"
head -31 "$artifacts/window_e2e_copy.txt" >"$work/first_rows.txt"
diff -u "$golden" "$work/first_rows.txt" || fail "copy: the window rows differ from the golden rows"
tail -n +32 "$artifacts/window_e2e_copy.txt" | grep -q . && fail "copy: rows 32 to 48 are not empty"
echo "ok: Select All + Copy gives the golden rows"
timeout 5 xdotool key ctrl+c
expect_exit copy 0

# --- Run 2: Yes in the closing question -----------------------------------
start_app yes
answer 0.05 10 5
box=$(closing_question yes)
focus "$box"
timeout 5 xdotool key alt+y
expect_exit yes 0

# --- Run 3: an unreadable answer -------------------------------------------
start_app error
answer 0.05 12a
error_box=$(wait_for_window '^run-time error $') || fail "error: the box 'run-time error ' did not appear"
import -window root "$artifacts/window_e2e_error.png" || echo "warning: no screenshot" >&2
focus "$error_box"
timeout 5 xdotool key Return   # OK
box=$(closing_question error)
focus "$box"
timeout 5 xdotool key alt+y
expect_exit error 1

echo "all window runs passed"
