#!/usr/bin/env bash
# The game binary: the same seed and script print the same log; bad input exits with 2.
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$game" --seconds 6 --seed 3 --data-dir "$work/a" > "$work/a.log" 2>&1 || fail "first run exited with $?"
"$game" --seconds 6 --seed 3 --data-dir "$work/b" > "$work/b.log" 2>&1 || fail "second run exited with $?"
cmp -s "$work/a.log" "$work/b.log" || { diff "$work/a.log" "$work/b.log" | head; fail "two runs differ"; }
grep -q "^summary: " "$work/a.log" || fail "no summary line"

expect_2() {
    local why=$1; shift
    "$game" "$@" > "$work/out" 2> "$work/err"
    local rc=$?
    [ $rc -eq 2 ] || fail "$why: exit status $rc, not 2"
    [ -s "$work/err" ] || fail "$why: nothing on stderr"
}
expect_2 "bad option" --no-such-option
expect_2 "bad fps" --fps 0
expect_2 "missing script" --autoplay "$work/none.json"
echo '{"actions": [{"at": 1}]}' > "$work/bad.json"
expect_2 "bad script" --autoplay "$work/bad.json"
expect_2 "unknown scene" --scene NoSuchScene --data-dir "$work/c"
echo "ok"
