# shellcheck shell=bash
# Sourced by scripts/test, scripts/run and scripts/fuzz: how many jobs the build and the tests
# run at once. CMAKE_BUILD_PARALLEL_LEVEL sets the build's, CTEST_PARALLEL_LEVEL
# the tests' (else the build's); unset, every core.
jobCount() { # NAME DEFAULT
    local value="${!1:-}"
    if [[ -z "$value" ]]; then
        echo "$2"
    elif [[ "$value" =~ ^[1-9][0-9]*$ ]]; then
        echo "$value"
    else
        echo "$(basename "$0"): $1 must be a whole number of jobs >= 1, not \"$value\"" >&2
        exit 2
    fi
}
BUILD_JOBS="$(jobCount CMAKE_BUILD_PARALLEL_LEVEL "$(nproc)")" || exit 2
# shellcheck disable=SC2034 # read by scripts/test
TEST_JOBS="$(jobCount CTEST_PARALLEL_LEVEL "$BUILD_JOBS")" || exit 2
