#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scripts/setup.sh"

kestrava_install_packages
# Every C++ file as clang-format leaves it (a quick check, so it runs before the long build).
"$KESTRAVA_ROOT/scripts/check-format.sh"
kestrava_build "$KESTRAVA_ROOT/build-test" RelWithDebInfo -DKESTRAVA_WERROR=ON

cd "$KESTRAVA_ROOT/build-test"
# Windows are tested headless; tests never see the user's settings or home folder.
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

# The Debian package: made by CPack, installed into this machine with apt, its desktop entry and
# statement types checked, the installed program started under Xvfb, then removed.
"$KESTRAVA_ROOT/scripts/package-test.sh" "$KESTRAVA_ROOT/build-test"

# The logic libraries' tests again under AddressSanitizer and UndefinedBehaviorSanitizer, undefined
# behaviour fatal and the standard library's assertions on (no windows, to keep the time modest).
# Warnings are not errors here: GCC 12 reports false buffer overflows in instrumented inlined code.
KESTRAVA_SANITIZED_TESTS="core_tests storage_tests reliability_tests book_tests budget_tests exchange_tests
    reports_tests setup_tests"
KESTRAVA_TARGETS="$KESTRAVA_SANITIZED_TESTS" kestrava_build "$KESTRAVA_ROOT/build-sanitize" RelWithDebInfo \
    -DKESTRAVA_GUI=OFF -DKESTRAVA_BENCH=OFF -DKESTRAVA_SANITIZE=ON -DKESTRAVA_WERROR=OFF
for tests in $KESTRAVA_SANITIZED_TESTS; do
    binary="$(find "$KESTRAVA_ROOT/build-sanitize/tests" -name "$tests" -type f -perm -u+x | head -n 1)"
    [ -n "$binary" ] || continue
    echo "sanitized: $tests"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 "$binary" --gtest_brief=1
done

# A short fuzzing run of every file loader (libFuzzer needs clang).
CC=clang CXX=clang++ cmake -S "$KESTRAVA_ROOT" -B "$KESTRAVA_ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTRAVA_GUI=OFF -DKESTRAVA_BENCH=OFF -DKESTRAVA_FUZZ=ON -DKESTRAVA_WERROR=ON >/dev/null
cmake --build "$KESTRAVA_ROOT/build-fuzz" --parallel "$(nproc)" \
    --target fuzz_account_file fuzz_transaction_file fuzz_schedule_file fuzz_ofx_statement fuzz_qif_reader fuzz_csv_statement
cd "$KESTRAVA_ROOT/build-fuzz"
# The smoke runs, and every input that once crashed a loader (tests/data/fuzz).
ctest -R '^fuzz_' --output-on-failure
