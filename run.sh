#!/usr/bin/env bash
# Installs what is missing, builds a Release build in build/ and starts Kestrava.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scripts/setup.sh"

kestrava_install_packages
kestrava_build "$KESTRAVA_ROOT/build" Release -DKESTRAVA_BENCH=OFF

app="$KESTRAVA_ROOT/build/app/kestrava"
if [ ! -x "$app" ]; then
    echo "Built. The main window is not part of this build yet, so there is nothing to start."
    exit 0
fi
exec "$app" "$@"
