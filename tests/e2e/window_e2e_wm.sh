#!/usr/bin/env bash
# End-to-end runs of the program under a real window manager (openbox) on a
# virtual X display:
#   1. answers 0.05, 10, 5: the closing question takes the keyboard and, after
#      No, gives it back to the console; Alt+Enter shows the console alone on
#      the whole screen and Esc returns; the frame's close box ends with 0;
#   2. alfa 2: the run-time error box has its whole caption and the keyboard;
#      after OK the closing question comes; the frame's close box, clicked
#      while the question is shown, ends with 1;
#   3. alfa 2 again: the close box, clicked while the error box is shown,
#      ends with 1.
# Both boxes must be fixed-size dialogs: the window manager offers neither
# resizing nor maximising them.
# Usage: window_e2e_wm.sh <testetau> <artifact folder>
set -u

app=$1
artifacts=$2
step_timeout=20

extra_tools=(openbox xmessage xprop xwininfo python3)
# shellcheck source=tests/e2e/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

here=$(dirname "${BASH_SOURCE[0]}")
steel_blue='#547699'

# Openbox with its packaged configuration (a home of its own keeps the
# user's settings out).
mkdir -p "$work/home"
HOME="$work/home" openbox --sm-disable >"$work/openbox.log" 2>&1 &
helper_pids+=($!)
for _ in $(seq 1 100); do
    timeout 2 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
timeout 2 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || fail "openbox did not start: $(cat "$work/openbox.log")"

# With a window manager keys go where it puts the focus.
focus() {
    timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1
    sleep 0.2
}

# The client area of a window: "x y width height" on the screen.
client_area() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                             /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# The height of the window manager's title bar above a window.
title_height() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p'
}

expect_focus_on() {
    local what=$1 id=$2
    for _ in $(seq 1 50); do
        [ "$(timeout 2 xdotool getwindowfocus 2>/dev/null)" = "$id" ] && { echo "ok: the keyboard is on $what"; return 0; }
        sleep 0.1
    done
    fail "the keyboard is not on $what (focus on $(xdotool getwindowfocus), expected $id)"
}

# A box the window manager may neither resize nor maximise.
expect_fixed_size() {
    local what=$1 id=$2 actions
    actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    case $actions in
        *_NET_WM_ACTION_RESIZE* | *_NET_WM_ACTION_MAXIMIZE*) fail "$what can be resized or maximised: $actions" ;;
    esac
    echo "ok: $what is a fixed-size dialog"
}

pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-Fa-f]\{6\}'
}

# Width of the caption drawn in the title bar of a window that has the focus.
caption_width() {
    local id=$1 x y w h top
    read -r x y w h < <(client_area "$id")
    top=$(title_height "$id")
    import -window root -crop "${w}x$((top - 1))+$x+$((y - top + 1))" -depth 8 "ppm:$work/title.ppm"
    python3 "$here/caption_width.py" "$work/title.ppm"
}

# Clicks the close box at the right end of the window's title bar.
click_close_box() {
    local id=$1 x y w h top
    read -r x y w h < <(client_area "$id")
    top=$(title_height "$id")
    timeout 5 xdotool mousemove "$((x + w - 10))" "$((y - top / 2))" click 1
}

# The caption as the window manager draws it where it has room enough.
error_caption='run-time error '
xmessage -title "$error_caption" -geometry 500x40+40+60 "reference caption" >/dev/null 2>&1 &
reference_pid=$!
helper_pids+=("$reference_pid")
reference=$(wait_for_window "^$error_caption\$") || fail "the reference window did not appear"
focus "$reference"
whole_caption=$(caption_width "$reference")
kill "$reference_pid"
[ "$whole_caption" -gt 20 ] || fail "no caption found in the reference window's title bar"

# --- Run 1: the closing question, the keyboard, full screen, close box --------
start_app wm_question
focus "$frame"
answer 0.05 10 5
box=$(closing_question wm_question)
expect_focus_on "the closing question" "$box"
expect_fixed_size "the closing question" "$box"
timeout 5 xdotool key Return   # No
expect_focus_on "the console after No" "$frame"

timeout 5 xdotool key alt+Return
for _ in $(seq 1 50); do
    [ "$(client_area "$frame")" = "0 0 1024 768" ] && break
    sleep 0.1
done
[ "$(client_area "$frame")" = "0 0 1024 768" ] || fail "full screen: the frame covers $(client_area "$frame")"
sleep 0.3
import -window root "$artifacts/window_e2e_wm_full_screen.png" || echo "warning: no screenshot" >&2
for corner in "2 2" "1021 765"; do
    # shellcheck disable=SC2086
    [ "$(pixel $corner)" = "$steel_blue" ] || fail "full screen: the pixel at $corner is $(pixel $corner), not the console's"
done
echo "ok: full screen shows the console alone"
timeout 5 xdotool key Escape
for _ in $(seq 1 50); do
    xprop -id "$frame" _NET_WM_STATE | grep -q FULLSCREEN || break
    sleep 0.1
done
xprop -id "$frame" _NET_WM_STATE | grep -q FULLSCREEN && fail "Esc did not leave full screen"
sleep 0.3
[ "$(pixel 2 765)" != "$steel_blue" ] || fail "after full screen the status bar is missing"
echo "ok: Esc returns to the earlier view"
expect_focus_on "the console after full screen" "$frame"

click_close_box "$frame"
expect_exit wm_question 0

# --- Run 2: the error box, its caption, close box under the closing question --
start_app wm_error
focus "$frame"
answer 2 10 5
error_box=$(wait_for_window "^$error_caption\$") || fail "wm_error: the box '$error_caption' did not appear"
expect_focus_on "the error box" "$error_box"
expect_fixed_size "the error box" "$error_box"
import -window root "$artifacts/window_e2e_wm_error.png" || echo "warning: no screenshot" >&2
shown_caption=$(caption_width "$error_box")
[ $((shown_caption - whole_caption)) -ge -2 ] ||
    fail "the error box caption is cut: $shown_caption pixels drawn, $whole_caption when whole"
echo "ok: the error box caption is whole ($shown_caption pixels)"
timeout 5 xdotool key Return   # OK
box=$(closing_question wm_error)
expect_focus_on "the closing question after the error box" "$box"
click_close_box "$frame"
expect_exit wm_error 1

# --- Run 3: close box while the error box is shown ----------------------------
start_app wm_error_close
focus "$frame"
answer 2 10 5
wait_for_window "^$error_caption\$" >/dev/null || fail "wm_error_close: the error box did not appear"
click_close_box "$frame"
expect_exit wm_error_close 1

echo "all window manager runs passed"
