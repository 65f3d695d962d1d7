#!/usr/bin/env bash
# Installs what is missing of the run set, builds the program and the tool
# alone (the run preset: no tests, no benchmarks) in build/ and starts the
# program: in its window when a display is there, on this terminal otherwise.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing_packages run
configure_and_build run
# The program leaves its report file in the working directory: the caller's.
exec "$repo_root/build/bin/testetau"
