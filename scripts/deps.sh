#!/usr/bin/env bash
# The Debian 12 packages the build needs. Sourced by scripts/play and scripts/test: installs
# what is missing when run as root, otherwise says what to install and stops.

PURSUIT_PACKAGES=(
    cmake g++ make pkg-config
    libsqlite3-dev nlohmann-json3-dev libglm-dev libcli11-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev libtweeny-dev rapidjson-dev
    # An anchor beside the scene-load benchmark only.
    libsimdjson-dev
    # Bullet, for the physics benchmark's side-by-side figures only.
    libbullet-dev
    # The game window: SDL2 with its text and PNG libraries, a font, and a virtual X display
    # for the window's tests.
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core xvfb xauth
    # The window's sound (OpenAL Soft); its tests record it with OpenAL Soft's wave writer.
    libopenal-dev
    # The window's 3D view: the OpenGL ES 3 headers (GL itself is loaded at run time through
    # SDL) and Mesa's drivers, whose llvmpipe draws it under the virtual display.
    libgles-dev libegl-dev libgl1-mesa-dri
)

pursuit_missing_packages() {
    local package
    for package in "${PURSUIT_PACKAGES[@]}"; do
        # One status line per installed architecture; an unknown or removed package prints
        # none, so it counts as missing like one never installed.
        if ! dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null |
            grep -x installed >/dev/null; then
            printf '%s\n' "$package"
        fi
    done
}

pursuit_install_packages() {
    local missing
    mapfile -t missing < <(pursuit_missing_packages)
    if (( ${#missing[@]} == 0 )); then
        return 0
    fi
    if [[ "$(id -u)" -ne 0 ]]; then
        echo "Run as root: apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    apt-get update || exit 1
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" \
        || exit 1
}

# The fuzz preset (tests/fuzz/run) also needs clang 14 with its libFuzzer and sanitizer
# runtimes; only that script asks for them.
PURSUIT_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

pursuit_install_fuzz_packages() {
    local PURSUIT_PACKAGES=("${PURSUIT_FUZZ_PACKAGES[@]}")
    pursuit_install_packages
}

# The web build (scripts/web) also needs emscripten (its tools run on node and find Debian's
# acorn in /usr/share/nodejs: scripts/web sets NODE_PATH) and Python's web server; its tests
# (tests/web) drive Debian's chromium. Only scripts/web and CI ask for them.
PURSUIT_WEB_PACKAGES=(emscripten python3 brotli)
PURSUIT_BROWSER_PACKAGES=(chromium python3)

pursuit_install_web_packages() {
    local PURSUIT_PACKAGES=("${PURSUIT_WEB_PACKAGES[@]}")
    pursuit_install_packages
}

pursuit_install_browser_packages() {
    local PURSUIT_PACKAGES=("${PURSUIT_BROWSER_PACKAGES[@]}")
    pursuit_install_packages
}

pursuit_install_packages
