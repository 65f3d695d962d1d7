#!/usr/bin/env bash
# Formats every C++ file of the tree with clang-format (the root
# .clang-format); with --check it changes nothing and fails on the first
# file that is not formatted, and on a JavaScript file whose lines are not
# indented by four spaces (.editorconfig), which it never rewrites.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h')
if [[ "${1:-}" == "--check" ]]; then
  clang-format --dry-run -Werror "${files[@]}"
  echo "${#files[@]} files formatted"
  # JavaScript: spaces only, in steps of four, as .editorconfig says.
  mapfile -t scripts < <(git ls-files '*.js' '*.mjs')
  if grep -nP '^(    )* {1,3}(?! |\*)\S|^\s*\t' "${scripts[@]}"; then
    echo "JavaScript lines above are not indented by four spaces" >&2
    exit 1
  fi
  echo "${#scripts[@]} scripts indented by four spaces"
else
  clang-format -i "${files[@]}"
fi
