#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need, only those not yet installed.
# Run it (`bash scripts/deps.sh`) or source it and call grubble_install_deps. Exit status 0 when everything
# is present afterwards; when not root and something is missing it prints the apt-get line to run and fails.
# GRUBBLESTOMPS_SKIP_DEPS=1 skips the check (for machines that provide the libraries some other way).

GRUBBLE_PACKAGES=(
    build-essential cmake pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libjansson-dev libtinyxml2-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core clang-format
    # The fuzz build (scripts/fuzz): clang with its libFuzzer and sanitizer runtimes.
    clang libclang-rt-dev
)
# The JDK (javac, java, jni.h, libjvm): the first one the archive offers, unless one of them is installed.
GRUBBLE_JDK_CHOICES=(openjdk-17-jdk-headless default-jdk-headless)

grubble_pkg_installed() {
    [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" == "installed" ]]
}

# True when apt knows an installable version of the package (needs current package lists).
grubble_pkg_available() {
    local candidate
    candidate="$(apt-cache policy "$1" 2>/dev/null | awk '/Candidate:/ { print $2; exit }')"
    [[ -n "$candidate" && "$candidate" != "(none)" ]]
}

grubble_jdk_installed() {
    local jdk
    for jdk in "${GRUBBLE_JDK_CHOICES[@]}"; do
        grubble_pkg_installed "$jdk" && return 0
    done
    return 1
}

grubble_pick_jdk() {
    local jdk
    for jdk in "${GRUBBLE_JDK_CHOICES[@]}"; do
        if grubble_pkg_available "$jdk"; then
            echo "$jdk"
            return 0
        fi
    done
    # Nothing known yet (e.g. package lists never fetched): name the preferred one and let apt decide.
    echo "${GRUBBLE_JDK_CHOICES[0]}"
}

grubble_install_deps() {
    if [[ "${GRUBBLESTOMPS_SKIP_DEPS:-0}" == 1 ]]; then
        echo "deps: skipped (GRUBBLESTOMPS_SKIP_DEPS=1)"
        return 0
    fi
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "deps: dpkg-query not found; this script knows Debian's packages only. Install by hand:" >&2
        echo "deps:   ${GRUBBLE_PACKAGES[*]} ${GRUBBLE_JDK_CHOICES[0]}" >&2
        return 1
    fi

    local missing=() pkg
    for pkg in "${GRUBBLE_PACKAGES[@]}"; do
        grubble_pkg_installed "$pkg" || missing+=("$pkg")
    done
    local needJdk=0
    grubble_jdk_installed || needJdk=1

    if [[ ${#missing[@]} -eq 0 && $needJdk -eq 0 ]]; then
        echo "deps: all packages present"
        return 0
    fi

    if [[ "$(id -u)" != 0 ]]; then
        [[ $needJdk -eq 1 ]] && missing+=("$(grubble_pick_jdk)")
        echo "deps: missing Debian packages: ${missing[*]}" >&2
        echo "deps: not root, so not installing them. Run:" >&2
        echo "  sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}" >&2
        return 1
    fi

    local apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
    local jdkNote=""
    [[ $needJdk -eq 1 ]] && jdkNote=" (and a JDK)"
    echo "deps: installing: ${missing[*]}${jdkNote}"
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" update || {
        echo "deps: apt-get update failed" >&2
        return 1
    }
    # The JDK is chosen only now, against fresh package lists.
    [[ $needJdk -eq 1 ]] && missing+=("$(grubble_pick_jdk)")
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "${missing[@]}" || {
        echo "deps: apt-get install failed for: ${missing[*]}" >&2
        return 1
    }

    local still=()
    for pkg in "${GRUBBLE_PACKAGES[@]}"; do
        grubble_pkg_installed "$pkg" || still+=("$pkg")
    done
    grubble_jdk_installed || still+=("a JDK (${GRUBBLE_JDK_CHOICES[*]})")
    if [[ ${#still[@]} -ne 0 ]]; then
        echo "deps: still missing after install: ${still[*]}" >&2
        return 1
    fi
    echo "deps: done"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    grubble_install_deps
    exit $?
fi
