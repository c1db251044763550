# SPDX-License-Identifier: MIT
# Sourced by the packaging checks: a scratch folder removed at exit, fail()
# to report a failed check and go on, and finish() to end with the verdict.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# finish SUMMARY: prints SUMMARY when every check passed; exits 1 otherwise.
finish() {
    [[ $failures -eq 0 ]] && echo "$1"
    exit $((failures > 0))
}
