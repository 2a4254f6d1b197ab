#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing, then configures and builds.
# Sourced by run.sh and test.sh; safe to run again and again.
set -euo pipefail

KESTRAVA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KESTRAVA_PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev libgl-dev libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libargon2-dev clang clang-format-14
    fonts-dejavu-core fonts-liberation2
    xvfb xauth imagemagick poppler-utils
    # The package test: the statement association's tools and the checks of what is installed.
    xdg-utils desktop-file-utils shared-mime-info libfile-mimeinfo-perl appstream file
    # gio, one of the launchers that open a statement with the program.
    libglib2.0-bin
    # Debian's checker of the package (it brings man-db, which finds the installed manual pages).
    lintian man-db
)

kestrava_install_packages() {
    local missing=()
    for pkg in "${KESTRAVA_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# kestrava_build <build-dir> <build-type> [extra cmake args...]; KESTRAVA_TARGETS limits what is built.
kestrava_build() {
    local dir="$1" type="$2"
    shift 2
    cmake -S "$KESTRAVA_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    local targets=()
    for target in ${KESTRAVA_TARGETS:-}; do
        targets+=(--target "$target")
    done
    cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}
