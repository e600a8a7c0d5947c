# Reads ctest's output and prints it to fit a terminal of `width` columns (default 100): ctest pads
# every result line with dots to its longest test name (about 400 columns here), so each result
# becomes "  INDEX  STATUS  SECONDS  NAME", the name cut short with "..." when it doesn't fit, and
# the "Start" lines go. Everything else (a failed test's output, ctest's closing lines) passes as it
# is. At the end: "LABEL: N passed, N failed" (LABEL: the tree, given as `label`).
#   ctest ... | awk -v label=build -v width=100 -f scripts/ctest-lines.awk
BEGIN {
    if (width == "") width = 100
    if (label == "") label = "tests"
    passed = 0
    failed = 0
}
/^ *Start +[0-9]+: / { next }
# " 12/562 Test  #14: NAME ....... Passed    0.01 sec", the status also "***Failed", "***Timeout",
# "***Exception: SegFault", "***Not Run" ...
/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
    line = $0
    sub(/^ */, "", line)
    index_ = line
    sub(/ .*/, "", index_)
    sub(/^[^:]*: /, "", line)
    # The status and the seconds at the end; the name before them, without its dots.
    rest = "?"
    seconds = "?"
    if (match(line, /(Passed|\*\*\*[^*]+|Not Run) +[0-9.]+ sec$/)) {
        rest = substr(line, RSTART, RLENGTH - 4)
        line = substr(line, 1, RSTART - 1)
        seconds = rest
        sub(/.* /, "", seconds)
        sub(/ +[0-9.]+$/, "", rest)
        gsub(/\*/, "", rest)
    }
    name = line
    sub(/ *\.* *$/, "", name)
    if (rest == "Passed") {
        status = "ok"
        ++passed
    } else {
        status = "FAILED (" rest ")"
        ++failed
    }
    out = sprintf("%9s  %-6s %7s s  %s", index_, status, seconds, name)
    if (length(out) > width) out = substr(out, 1, width - 3) "..."
    print out
    next
}
{ print }
END { printf "%s: %d passed, %d failed\n", label, passed, failed }
