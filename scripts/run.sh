#!/usr/bin/env bash
# Installs what is missing, builds in build/ and starts the program: in its
# window when a display is there, on this terminal otherwise.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing_packages
configure_and_build default
# The program leaves its report file in the working directory: the caller's.
exec "$repo_root/build/bin/testetau"
