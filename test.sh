#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scripts/setup.sh"

kestrava_install_packages
kestrava_build "$KESTRAVA_ROOT/build-test" RelWithDebInfo -DKESTRAVA_WERROR=ON

cd "$KESTRAVA_ROOT/build-test"
# Windows are tested headless; tests never see the user's settings or home folder.
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
