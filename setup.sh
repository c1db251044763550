#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the build needs when it is missing, builds, and then starts the
# editor (`./setup.sh run`), runs every test (`./setup.sh test`) or only builds
# (`./setup.sh build`).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build_dir="${VESTERKIT_BUILD_DIR:-$here/build}"
action="${1:-build}"

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-urw-base35
)

missing_packages() {
    local p
    for p in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            printf '%s\n' "$p"
        fi
    done
}

install_missing() {
    if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
        echo "This system has no apt. Please install the equivalents of these Debian packages:" >&2
        printf '  %s\n' "${packages[@]}" >&2
        return 0
    fi
    local missing
    mapfile -t missing < <(missing_packages)
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "Not root and no sudo: please install ${missing[*]}" >&2
            exit 1
        fi
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    local generator=()
    command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        cmake -S "$here" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$build_dir" --parallel "$(nproc 2>/dev/null || echo 2)"
}

case "$action" in
build)
    install_missing
    build
    ;;
run)
    install_missing
    build
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "No display is available, so the editor cannot open its window."
        echo "Themes can still be compiled without one, for example:"
        echo "  $build_dir/cli/vesterkit-build $here/examples/harbour/harbour.ovt"
        exit 0
    fi
    exec "$build_dir/app/vesterkit"
    ;;
test)
    install_missing
    build
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)"
    ;;
bench)
    install_missing
    build
    for b in "$build_dir"/bench/vesterkit-bench-*; do
        if [ -f "$b" ] && [ -x "$b" ]; then "$b"; fi
    done
    ;;
*)
    echo "usage: $0 [build|run|test|bench]" >&2
    exit 2
    ;;
esac
