#!/usr/bin/env bash
# The browser edition's tests, run after the native build (build/): builds
# the web preset (build-web/), then in order
#   1. the WebAssembly tool against the native build/bin/critical-tau, byte
#      for byte: the reference table, random inputs, tables, failing inputs;
#   2. the calculator module against the native terminal program;
#   3. the size and speed budgets;
#   4. the pages in headless Chromium (tests/web/browser_test.py, which starts
#      its own server on a free port of 127.0.0.1): their results against the
#      native programs, the language switch, offline use, phones' width;
#      then tests/web/phone_test.py: the pages at a phone's 360 px in both
#      languages, and the accessibility check (axe-core, level AA) on each.
# Each step prints its figures; the script fails when any step fails.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing_packages run test browser
configure_and_build web

native_bin="$repo_root/build/bin"
site="$repo_root/build-web/site"
node=(node --no-experimental-fetch)
status=0

echo "== web: the WebAssembly tool against the native tool =="
"${node[@]}" "$repo_root/tests/web/tool_equality.mjs" "$site" "$native_bin/critical-tau" \
  "$repo_root/tests/critical/reference_values.txt" 3000 || status=1

echo "== web: the calculator against the terminal program =="
"${node[@]}" "$repo_root/tests/web/calculator_node.mjs" "$site" "$native_bin/testetau" \
  "$repo_root/tests/dialogue/golden/answers_0.05_10_5.txt" || status=1

echo "== web: size and speed budgets =="
# The native time of one computation of 0.05 10 5, from its benchmark case:
# the best of five runs, as the node side takes its best round (the machine
# may be busy with other work).
native_microseconds=$("$native_bin/critical_bench" --benchmark_filter='critical_tau_of_input/4$' \
  --benchmark_format=json --benchmark_min_time=0.2 --benchmark_repetitions=5 2>/dev/null |
  python3 -c '
import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
print(min(b["real_time"] * {"us": 1, "ns": 1e-3, "ms": 1e3}[b["time_unit"]] for b in runs))')
"${node[@]}" "$repo_root/tests/web/budgets.mjs" "$site" "$native_microseconds" || status=1

echo "== web: the pages in headless Chromium =="
# The accessibility check the page tests run in Chromium, at the version the lock file pins.
if [[ ! -f "$repo_root/tests/web/node_modules/axe-core/axe.min.js" ]]; then
  npm ci --prefix "$repo_root/tests/web" --no-audit --no-fund --ignore-scripts || status=1
fi
# Debian's python3, for its selenium and polib.  (The test of
# web/page_strings.py needs no build: test.sh runs it among its first checks.)
TESTETAU_WEB_SITE="$site" TESTETAU_NATIVE_BIN="$native_bin" \
  /usr/bin/python3 "$repo_root/tests/web/browser_test.py" || status=1
TESTETAU_WEB_SITE="$site" TESTETAU_NATIVE_BIN="$native_bin" \
  /usr/bin/python3 "$repo_root/tests/web/phone_test.py" || status=1

exit "$status"
