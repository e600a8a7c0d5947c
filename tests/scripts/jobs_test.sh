#!/usr/bin/env bash
# The job counts scripts/test and scripts/run take from the environment.
set -uo pipefail
JOBS_SH="$1"
cores="$(nproc)"
failed=0
passed=0

check() { # EXPECTED CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL
    local got
    # shellcheck disable=SC2016 # expanded by the inner shell
    got="$(env -u CMAKE_BUILD_PARALLEL_LEVEL -u CTEST_PARALLEL_LEVEL \
        ${2:+CMAKE_BUILD_PARALLEL_LEVEL="$2"} ${3:+CTEST_PARALLEL_LEVEL="$3"} \
        bash -c 'source "$1" && echo "$BUILD_JOBS $TEST_JOBS"' jobs "$JOBS_SH" 2>/dev/null)" || got="refused"
    if [[ "$got" == "$1" ]]; then
        passed=$((passed + 1))
    else
        echo "build='$2' tests='$3': expected '$1', got '$got'"
        failed=$((failed + 1))
    fi
}

check "$cores $cores" "" ""
check "3 3" 3 ""
check "3 5" 3 5
check "$cores 2" "" 2
check refused 0 ""
check refused many ""
check refused 4 "-1"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
