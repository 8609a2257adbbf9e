#!/usr/bin/env bash
# The game binary: the same seed and script print the same log; bad input exits with 2 and one
# short line. Arguments: the game, its built-in assets folder.
set -u
game=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$game" --seconds 6 --seed 3 --data-dir "$work/a" > "$work/a.log" 2>&1 || fail "first run exited with $?"
"$game" --seconds 6 --seed 3 --data-dir "$work/b" > "$work/b.log" 2>&1 || fail "second run exited with $?"
cmp -s "$work/a.log" "$work/b.log" || { diff "$work/a.log" "$work/b.log" | head; fail "two runs differ"; }
grep -q "^summary: " "$work/a.log" || fail "no summary line"
# --times puts the run's clock in front of every line and changes nothing else.
"$game" --seconds 6 --seed 3 --times --data-dir "$work/t" > "$work/t.log" 2>&1 || fail "timed run exited with $?"
grep -qv '^\[[0-9][0-9]:[0-9][0-9]\.[0-9][0-9][0-9]\] ' "$work/t.log" && fail "a line without the clock: $(grep -v '^\[' "$work/t.log" | head -1)"
sed 's/^\[[0-9:.]*\] //' "$work/t.log" | cmp -s - "$work/a.log" || fail "--times changed more than the prefix"
grep -q '^\[00:06\.033\] summary: 6\.03s' "$work/t.log" || fail "the summary is not stamped with its run's time: $(tail -1 "$work/t.log")"

expect_2() {
    local why=$1; shift
    "$game" "$@" > "$work/out" 2> "$work/err"
    local rc=$?
    [ $rc -eq 2 ] || fail "$why: exit status $rc, not 2"
    [ "$(wc -l < "$work/err")" -eq 1 ] || fail "$why: not one line on stderr: $(head -c 300 "$work/err")"
}
# An option's message is also short, whatever the value.
expect_2_short() {
    expect_2 "$@"
    [ "$(wc -c < "$work/err")" -le 160 ] || fail "$1: a long message: $(head -c 300 "$work/err")"
}
expect_2 "bad option" --no-such-option
expect_2 "bad fps" --fps 0
expect_2_short "seconds not a number" --seconds nan
expect_2_short "negative memory" --memory-mb -5
expect_2_short "fill rate not a number" --fill-rate nan
expect_2_short "negative seed" --seed -1
expect_2_short "scene as a path" --scene ../scenes/Splash
expect_2_short "missing assets folder" --assets "$work/no-assets"
expect_2 "missing script" --autoplay "$work/none.json"
echo '{"actions": [{"at": 1}]}' > "$work/bad.json"
expect_2 "bad script" --autoplay "$work/bad.json"
expect_2 "unknown scene" --scene NoSuchScene --data-dir "$work/c"
echo '{"actions": [{"scene": "NoSuchScene", "after": 1, "quit": true}]}' > "$work/wait.json"
expect_2 "script waits for an unknown scene" --autoplay "$work/wait.json"

# With no --seconds a run lasts until 5 s after the last step, timed here from the menu's load.
echo '{"actions": [{"scene": "MainMenu", "after": 0.5, "network": "none"}]}' > "$work/level.json"
"$game" --autoplay "$work/level.json" --data-dir "$work/d" > "$work/level.log" 2>&1 || fail "level run exited with $?"
sed -n "/^game: scene 'MainMenu' loaded/,\$p" "$work/level.log" | grep -q "^autoplay: network none" ||
    fail "the step did not follow the menu's load"
grep -q "^summary: 6\.5" "$work/level.log" || fail "level run: $(grep '^summary' "$work/level.log")"
# ...and a wait for a load that never comes gives up after a minute, saying so.
echo '{"actions": [{"at": 1, "network": "none"}, {"scene": "Splash", "after": 0, "quit": true}]}' > "$work/never.json"
"$game" --autoplay "$work/never.json" --data-dir "$work/e" > "$work/never.log" 2>&1 || fail "waiting run exited with $?"
grep -q "^Warning: autoplay: 1 action not run; the next waits for the scene 'Splash' to load" "$work/never.log" ||
    fail "no warning for the scene that never loaded"
grep -q "^summary: 61\." "$work/never.log" || fail "waiting run: $(grep '^summary' "$work/never.log")"
# A log that cannot be written is an error at the start, or at the end once the disk was full.
expect_2 "log in a missing folder" --log "$work/none/game.log" --data-dir "$work/g"
expect_2 "save trace in a missing folder" --save-trace "$work/none/trace" --data-dir "$work/g"
if [ -w /dev/full ]; then
    expect_2 "log on a full disk" --log /dev/full --seconds 1 --data-dir "$work/g"
    grep -q "writing the log file '/dev/full' failed" "$work/err" || fail "full disk: $(cat "$work/err")"
fi

# Names from a script are printed escaped: they can neither start a line nor reach the terminal raw.
echo '{"actions": [{"at": 0.5, "press": "x\nError: forged \u001b[2J"}]}' > "$work/forge.json"
"$game" --autoplay "$work/forge.json" --data-dir "$work/h" > "$work/forge.log" 2>&1 || fail "forging run exited with $?"
grep -q "^Error: forged" "$work/forge.log" && fail "a name started a line of its own"
grep -q $'\x1b' "$work/forge.log" && fail "an escape character reached the output"
grep -qF "autoplay: press 'x\nError: forged \x1b[2J'" "$work/forge.log" || fail "the name was not printed escaped"

# A copy of the assets plays in place of the built-in ones, its own demo script included.
cp -r "$assets" "$work/assets"
echo '{"actions": [{"at": 0.5, "network": "none"}]}' > "$work/assets/autoplay/demo.json"
"$game" --assets "$work/assets" --data-dir "$work/f" > "$work/copy.log" 2>&1 || fail "run on a copy exited with $?"
grep -q "^autoplay: network none" "$work/copy.log" && grep -q "^summary: 5\.5" "$work/copy.log" ||
    fail "the copy's demo did not play: $(grep '^summary' "$work/copy.log")"
# A scene that fails to load mid-run ends the run with the loader's message.
cp -r "$assets" "$work/broken"
echo '{' > "$work/broken/scenes/GamePlay.json"
expect_2 "the level fails to load" --assets "$work/broken" --data-dir "$work/i"
grep -q "^game: Scene 'GamePlay' couldn't be loaded: GamePlay.json" "$work/err" || fail "broken level: $(cat "$work/err")"
# The settings panel's sound toggle is stored: the next run starts with the click sound off.
# The exit prompt's Yes quits cleanly (exit 0, store saved).
cat > "$work/settings.json" <<'EOF2'
{"actions": [
  {"scene": "MainMenu", "after": 0.5, "press": "PlayButton"},
  {"scene": "GamePlay", "after": 1, "press": "PauseButton"},
  {"after": 0.5, "press": "SettingsButton"},
  {"after": 0.5, "press": "SoundToggle"},
  {"after": 0.5, "press": "SettingsHomeButton"},
  {"scene": "MainMenu", "after": 0.5, "press": "ExitButton"},
  {"after": 0.5, "press": "ExitYesButton"}
]}
EOF2
echo '{"actions": [{"scene": "MainMenu", "after": 0.5, "press": "PlayButton"}, {"scene": "GamePlay", "after": 1, "quit": true}]}' > "$work/play.json"
"$game" --sounds --data-dir "$work/s" --autoplay "$work/settings.json" > "$work/s1.log" 2>&1 || fail "exit prompt: exit status $?"
grep -q "^summary: .*(last 'MainMenu')" "$work/s1.log" || fail "the exit prompt did not end the run in the menu"
"$game" --sounds --data-dir "$work/s" --autoplay "$work/play.json" > "$work/s2.log" 2>&1 || fail "second settings run: exit status $?"
! grep -q "^Sound: 'click'" "$work/s2.log" || fail "the stored sound setting was not read back"
"$game" --sounds --data-dir "$work/s0" --autoplay "$work/play.json" > "$work/s0.log" 2>&1 || fail "fresh run: exit status $?"
grep -q "^Sound: 'click'" "$work/s0.log" || fail "a fresh run plays no click"
echo "ok"
