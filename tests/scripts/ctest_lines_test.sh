#!/usr/bin/env bash
# scripts/ctest-lines.awk on ctest output as it comes: results fitted to the width, "Start" lines
# gone, a failure's output and ctest's closing lines kept, the tree's counts at the end.
set -uo pipefail
AWK_FILE="$1"
long="TouchDispatcherTest.HandlersAddedDuringADispatchStartWithTheNextOneAndRemovedOnesStopAtOnce"
dots="$(printf '%.0s.' {1..300})"
input="Test project /x/build
        Start   2: scripts_jobs
  1/4 Test   #2: scripts_jobs $dots   Passed    0.01 sec
  2/4 Test   #9: $long $dots   Passed    0.25 sec
  3/4 Test   #3: Foo.Bar $dots***Failed    1.50 sec
Expected: 1
  4/4 Test   #4: Bad/Param.Case/Name  # GetParam() = 8-byte object <00-00> $dots***Exception: SegFault  0.03 sec

50% tests passed, 2 tests failed out of 4"
expected="Test project /x/build
      1/4  ok        0.01 s  scripts_jobs
      2/4  ok        0.25 s  TouchDispatcherTest.HandlersAddedDuringADispatchStartWithTheNextOneA...
      3/4  FAILED (Failed)    1.50 s  Foo.Bar
Expected: 1
      4/4  FAILED (Exception: SegFault)    0.03 s  Bad/Param.Case/Name  # GetParam() = 8-byte obj...

50% tests passed, 2 tests failed out of 4
build-asan: 2 passed, 2 failed"
got="$(printf '%s\n' "$input" | awk -v label=build-asan -v width=100 -f "$AWK_FILE")"
failed=0
if [[ "$got" != "$expected" ]]; then
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got")
    failed=1
fi
while IFS= read -r line; do
    if [[ ${#line} -gt 100 ]]; then
        echo "wider than 100 columns: $line"
        failed=1
    fi
done <<<"$got"
echo "$((1 - failed)) passed, $failed failed"
[[ $failed -eq 0 ]]
