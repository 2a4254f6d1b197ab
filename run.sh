#!/usr/bin/env bash
# Installs what is missing, builds a Release build in build/ and starts Kestrava.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scripts/setup.sh"

kestrava_install_packages
KESTRAVA_TARGETS="kestrava kestrava-cli" kestrava_build "$KESTRAVA_ROOT/build" Release -DKESTRAVA_BENCH=OFF

app="$KESTRAVA_ROOT/build/app/kestrava"
exec "$app" "$@"
