#!/usr/bin/env bash
# The browser edition: installs what is missing of the run and browser sets,
# builds the web preset (build-web/) and serves build-web/site on this
# machine only.
#   scripts/web.sh [PORT]     (8000 by default)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

port="${1:-8000}"
install_missing_packages run browser
configure_and_build web

echo "The browser edition: http://127.0.0.1:${port}/calculator.html (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 "$port" --directory "$repo_root/build-web/site"
