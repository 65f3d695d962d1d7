# Shared by the end-to-end runs: a virtual X display of 1024 x 768 on a free
# display number that Xvfb picks, and the steps that drive the program in its window.
# The sourcing script sets app, artifacts, step_timeout and, if it needs
# more programs than the common ones, extra_tools.
# shellcheck shell=bash

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in Xvfb xdotool xclip import "${extra_tools[@]}"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$app" ] || fail "program $app not found"
mkdir -p "$artifacts"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
helper_pids=()
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    local pid
    for pid in "${helper_pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to descriptor 3, so
# two runs started at the same moment never share a display.  It does not
# reset when its last client leaves, as a desktop's server with its window
# manager never does: a program started during such a reset finds no display
# and runs on the terminal instead.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 1 100); do
    display=$(head -n 1 "$work/display" 2>/dev/null)
    [ -n "$display" ] && break
    sleep 0.1
done
[ -n "$display" ] || fail "Xvfb did not report its display number"
export DISPLAY=":$display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for _ in $(seq 1 100); do
    timeout 2 xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
timeout 2 xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on :$display did not start"

# Prints the id of the first window whose name matches, waiting at most step_timeout.
wait_for_window() {
    local pattern=$1 id
    for _ in $(seq 1 $((step_timeout * 10))); do
        id=$(timeout 2 xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Keys go to the focused window; without a window manager focus is set directly.
focus() {
    timeout 5 xdotool mousemove --window "$1" 20 20 >/dev/null 2>&1
    timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || timeout 5 xdotool windowfocus "$1"
    sleep 0.2
}

start_app() {
    local run=$1
    mkdir -p "$work/$run"
    (cd "$work/$run" && TESTETAU_WINDOW_DEBUG=1 exec timeout 120 "$app" </dev/null >stdout.txt 2>stderr.txt) &
    app_pid=$!
    frame=$(wait_for_window '^testetau - \[Graphic1\]$') ||
        fail "$run: the frame 'testetau - [Graphic1]' did not appear; the program said: $(tail -n 5 "$work/$run/stderr.txt")"
    focus "$frame"
    sleep 0.5
}

answer() {
    local text
    for text in "$@"; do
        timeout 10 xdotool type --delay 40 "$text"
        timeout 5 xdotool key Return
        sleep 0.4
    done
}

# Waits for the program to end and checks its exit code.
expect_exit() {
    local run=$1 expected=$2 code
    for _ in $(seq 1 $((step_timeout * 10))); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "$run: the program did not end"
    wait "$app_pid"
    code=$?
    app_pid=""
    [ "$code" -eq "$expected" ] || fail "$run: exit code $code, expected $expected (stderr: $(cat "$work/$run/stderr.txt"))"
    echo "ok: $run ends with exit code $code"
}

closing_question() {
    wait_for_window '^testetau$' || fail "$1: the closing question box 'testetau' did not appear"
}
