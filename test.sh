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

# A short fuzzing run of every file loader (libFuzzer needs clang).
CC=clang CXX=clang++ cmake -S "$KESTRAVA_ROOT" -B "$KESTRAVA_ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTRAVA_GUI=OFF -DKESTRAVA_BENCH=OFF -DKESTRAVA_FUZZ=ON -DKESTRAVA_WERROR=ON >/dev/null
cmake --build "$KESTRAVA_ROOT/build-fuzz" --parallel "$(nproc)" \
    --target fuzz_account_file fuzz_transaction_file fuzz_schedule_file fuzz_ofx_statement fuzz_qif_reader
cd "$KESTRAVA_ROOT/build-fuzz"
ctest -R '^fuzz_' --output-on-failure
