#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the build needs when it is missing, builds, and then starts the
# editor (`./setup.sh run`), runs every test (`./setup.sh test`), only builds
# (`./setup.sh build`), runs the benchmarks (`./setup.sh bench`), makes the
# Debian package (`./setup.sh package`) or takes the pictures of the editor's
# pages for the README and the metainfo (`./setup.sh screenshots`).
# `./setup.sh format` formats every source with the committed .clang-format;
# `./setup.sh format-check` only reports the files that differ. With
# VESTERKIT_WERROR=1 a compiler warning fails the build (CI sets it).
# The checked build lives beside the ordinary one: `./setup.sh sanitize`
# builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test in it; `./setup.sh fuzz [SECONDS]` runs each fuzz target
# of that build for SECONDS (30) from its seed corpus. `./setup.sh tsan` builds
# the theme build's tests and vesterkit-build with ThreadSanitizer and runs
# them, the tool on a theme of a few thousand backgrounds. `./setup.sh mutate
# [OPTIONS] [ROOM...]` runs a mutation campaign (tools/mutate.py). VESTERKIT_JOBS sets how
# many compile and test jobs run at once (all cores by default).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build_dir="${VESTERKIT_BUILD_DIR:-$here/build}"
checked_dir="${VESTERKIT_SANITIZE_DIR:-$here/build-sanitize}"
race_dir="${VESTERKIT_TSAN_DIR:-$here/build-tsan}"
action="${1:-build}"
jobs="${VESTERKIT_JOBS:-$(nproc 2>/dev/null || echo 2)}"

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libgl-dev librsvg2-bin
    libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
    netpbm # palmtopnm, the independent decoder of Palm bitmaps the colour tests compare with
    fonts-dejavu-core fonts-urw-base35
    # what the packaging tests use: the .deb, the desktop files, manual pages
    dpkg-dev file desktop-file-utils appstream shared-mime-info xdg-utils
    libfile-mimeinfo-perl libglib2.0-bin man-db bash
)
# What the checked build needs besides: clang with its sanitizer and
# libFuzzer runtimes, and llvm-symbolizer for readable reports.
checked_packages=(clang libclang-rt-dev llvm)

missing_packages() {
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            printf '%s\n' "$p"
        fi
    done
}

# install_missing [PACKAGE...]: the build's packages and the ones given.
install_missing() {
    local wanted=("${packages[@]}" "$@")
    if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
        echo "This system has no apt. Please install the equivalents of these Debian packages:" >&2
        printf '  %s\n' "${wanted[@]}" >&2
        return 0
    fi
    local missing
    mapfile -t missing < <(missing_packages "${wanted[@]}")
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
    local options=()
    if [ -n "${VESTERKIT_WERROR:-}" ]; then
        options+=(-DVESTERKIT_WERROR="$([ "$VESTERKIT_WERROR" = 0 ] && echo OFF || echo ON)")
    fi
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        cmake -S "$here" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBUILD_TESTING=ON -DVESTERKIT_BUILD_BENCHMARKS=ON "${options[@]}"
    elif [ "${#options[@]}" -gt 0 ]; then
        cmake "$build_dir" "${options[@]}" >/dev/null
    fi
    cmake --build "$build_dir" --parallel "$jobs"
}

# configure_with_clang DIR OPTION...: a build folder of clang's, made once.
configure_with_clang() {
    local dir="$1" generator=()
    shift
    command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        CC=clang CXX=clang++ cmake -S "$here" -B "$dir" "${generator[@]}" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
            -DVESTERKIT_BUILD_BENCHMARKS=OFF "$@"
    fi
}

build_checked() {
    configure_with_clang "$checked_dir" -DVESTERKIT_SANITIZE=ON
    cmake --build "$checked_dir" --parallel "$jobs"
}

# The race-checked build: only what the theme build runs on many threads,
# its tests and the tool.
# (The tests that start programs are left out: ThreadSanitizer's runtime does
# not follow the clone() by which Qt starts a process.)
race_tests=(database_ThemeBuildTest database_ThemeChecksumsTest)
# The cases of those programs that start one (netpbm's decoder).
race_skipped='*AsNetpbmReadsIt*'
race_targets=("${race_tests[@]}" vesterkit-build)
build_race_checked() {
    configure_with_clang "$race_dir" -DVESTERKIT_TSAN=ON
    cmake --build "$race_dir" --parallel "$jobs" --target "${race_targets[@]}"
}

# A theme of `count` backgrounds over a few hundred picture files (copies of
# the example's), for the tool in the race-checked build.
many_backgrounds_theme() {
    local folder="$1" count="$2" i
    rm -rf "$folder"
    mkdir -p "$folder"
    cp "$here"/examples/harbour/* "$folder/"
    for i in $(seq 0 299); do
        cp "$folder/day.bmp" "$folder/day-$i.bmp"
        cp "$folder/night.bmp" "$folder/night-$i.bmp"
    done
    {
        # Every section of the example but its backgrounds, then these.
        awk '/^\[/ { back = ($0 == "[back]") } !back' "$folder/harbour.ovt"
        echo "[back]"
        for i in $(seq 0 $((count - 1))); do
            if [ $((i % 2)) -eq 0 ]; then
                echo "$i=day-$((i % 300)).bmp|2|$((i % 5))|0|24"
            else
                echo "$i=night-$((i % 300)).bmp|2|$((i % 5))|0|24"
            fi
        done
    } >"$folder/many.ovt"
}

# Every report of the checked build lands in one folder (a test's child
# processes included); any file there fails the run.
check_reports() {
    local dir="${1:-$checked_dir}"
    local reports=("$dir"/sanitizer-reports/report.*)
    [ -e "${reports[0]}" ] || return 0
    echo "Sanitizer reports:" >&2
    local r
    for r in "${reports[@]}"; do
        echo "--- $r" >&2
        cat "$r" >&2
    done
    return 1
}

run_fuzzers() {
    local seconds="$1" status=0 target name
    mkdir -p "$checked_dir/fuzz-artifacts"
    for target in "$checked_dir"/fuzz/vesterkit-fuzz-*; do
        [ -f "$target" ] && [ -x "$target" ] || continue
        name="${target##*/vesterkit-fuzz-}"
        mkdir -p "$checked_dir/fuzz-corpus/$name"
        echo "Fuzzing $name for $seconds s"
        # New inputs go to the build's own corpus folder, never to the
        # committed seeds; a crash, a hang of 10 s or 2 GB of memory stops it.
        if ! ASAN_OPTIONS=log_path=stderr UBSAN_OPTIONS=log_path=stderr \
            "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$checked_dir/fuzz-artifacts/$name-" \
            "$checked_dir/fuzz-corpus/$name" "$here/fuzz/corpus/$name"; then
            echo "The $name fuzz target failed; the input is in $checked_dir/fuzz-artifacts/." >&2
            echo "Put it into fuzz/corpus/$name/ and make it a test case." >&2
            status=1
        fi
    done
    return "$status"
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
    ctest --test-dir "$build_dir" --output-on-failure --no-tests=error --parallel "$jobs"
    ;;
sanitize)
    install_missing "${checked_packages[@]}"
    build_checked
    rm -f "$checked_dir"/sanitizer-reports/report.*
    status=0
    ctest --test-dir "$checked_dir" --output-on-failure --no-tests=error --parallel "$jobs" \
        --timeout 900 || status=1
    check_reports || status=1
    exit "$status"
    ;;
tsan)
    install_missing "${checked_packages[@]}"
    build_race_checked
    rm -f "$race_dir"/sanitizer-reports/report.*
    status=0
    for t in "${race_tests[@]}"; do
        echo "Running $t"
        QT_QPA_PLATFORM=offscreen "$race_dir/tests/$t" --gtest_brief=1 \
            --gtest_filter="-$race_skipped" || status=1
    done
    many_backgrounds_theme "$race_dir/many-backgrounds" 3000
    echo "Building a theme of 3000 backgrounds"
    "$race_dir/cli/vesterkit-build" -q -o "$race_dir/many-backgrounds/many.pdb" \
        "$race_dir/many-backgrounds/many.ovt" || status=1
    check_reports "$race_dir" || status=1
    exit "$status"
    ;;
fuzz)
    install_missing "${checked_packages[@]}"
    build_checked
    run_fuzzers "${2:-30}"
    ;;
bench)
    install_missing
    build
    for b in "$build_dir"/bench/vesterkit-bench-*; do
        if [ -f "$b" ] && [ -x "$b" ]; then "$b"; fi
    done
    ;;
package)
    # A release build as a distribution makes one: its compiler and linker
    # flags (hardening), installed under /usr, tests and benchmarks left out.
    install_missing lintian
    deb_dir="${VESTERKIT_PACKAGE_DIR:-$here/build-deb}"
    eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
    export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
    generator=()
    command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
    cmake -S "$here" -B "$deb_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DVESTERKIT_BUILD_BENCHMARKS=OFF
    cmake --build "$deb_dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
    rm -f "$deb_dir"/vesterkit_*.deb
    (cd "$deb_dir" && cpack -G DEB)
    deb=("$deb_dir"/vesterkit_*.deb)
    echo "Checking ${deb[0]} with lintian"
    lintian --fail-on error --info "${deb[0]}"
    echo "Package: ${deb[0]}"
    ;;
screenshots)
    # Pictures of the four pages with the example open, from the editor's
    # own window on a virtual display.
    install_missing xvfb xauth
    build
    cmake --build "$build_dir" --target vesterkit-screenshots
    # In English for the guide, and in German to check that no text is cut.
    xvfb-run -a -s "-screen 0 1024x768x24" \
        "$build_dir/tools/vesterkit-screenshots" "$here/examples/harbour/harbour.ovt" \
        "$here/docs/screenshots"
    xvfb-run -a -s "-screen 0 1024x768x24" \
        "$build_dir/tools/vesterkit-screenshots" "$here/examples/harbour/harbour.ovt" \
        "$here/docs/screenshots/de" de
    ;;
mutate)
    # A mutation campaign: tools/mutate.py --help tells its options.
    install_missing
    shift
    exec python3 "$here/tools/mutate.py" "$@"
    ;;
format | format-check)
    install_missing clang-format
    mapfile -t sources < <(git -C "$here" ls-files '*.cpp' '*.h')
    cd "$here"
    if [ "$action" = format ]; then
        clang-format -i "${sources[@]}"
    else
        clang-format --dry-run --Werror "${sources[@]}"
    fi
    ;;
*)
    echo "usage: $0 [build|run|test|bench|package|screenshots|format|format-check|sanitize|tsan|fuzz [SECONDS]|mutate [ROOM...]]" >&2
    exit 2
    ;;
esac
