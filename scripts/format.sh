#!/usr/bin/env bash
# Formats every C++ file of the tree with clang-format (the root
# .clang-format); with --check it changes nothing and fails on the first
# file that is not formatted.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h')
if [[ "${1:-}" == "--check" ]]; then
  clang-format --dry-run -Werror "${files[@]}"
  echo "${#files[@]} files formatted"
else
  clang-format -i "${files[@]}"
fi
