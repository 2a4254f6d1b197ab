#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format-14 makes of it (.clang-format at the
# top). `cmake --build BUILD --target format` rewrites them; the formatting commit is listed in
# .git-blame-ignore-revs so that blame skips it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
