#!/usr/bin/env bash
# The bundled demo tells the level's story: every attack pressed swings (the ladder's climb cuts
# one short without locking the next), the ladder is climbed, the player jumps, sprints and
# drags the camera, and after one death plays on through checkpoint 2, saver 3, the first
# stretch's high booster, the lift (started, paused, resumed) and the cage (closed and, after leaving and re-entering it, opened) to the guard
# yard, where a guard strikes it twice and both guards it fights fall, the hammer station is
# opened by its ad and the axe station sold for coins (the axe in hand, then the launcher picked
# up), and on to the far side:
# the cut-scene once, the basket's button, the popup, and the car driven into the finish; last
# the level's player selection hands the stick to another player, unlocked by its ad, and a
# guard in the yard turns on it.
# Before all that it accepts consent on the splash and, in the menu, buys a character and
# unlocks the loadout's axe by an ad (still unlocked in a later run); in the level, play stands
# still at two ad breaks: the interstitial panel's button asks for an interstitial, the reward
# panel is closed. One seed plays one story: two runs print the same log.
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$game" --sounds --data-dir "$work/data" > "$work/demo.log" 2>&1 || fail "the demo exited with $?"
log=$work/demo.log
count() { grep -c -- "$1" "$log"; }
first() { grep -n -m1 -- "$1" "$log" | cut -d: -f1; }
last() { grep -n -- "$1" "$log" | tail -1 | cut -d: -f1; }

grep -q "^OpenURL: https://" "$log" || fail "the consent screen's privacy link was not opened"
ok=$(first "^autoplay: press 'ConsentOkButton'"); menu=$(first "^game: scene 'MainMenu' loaded")
[ -n "$ok" ] && [ "$ok" -lt "${menu:-0}" ] ||
    fail "consent was not accepted on the splash"
# Each break: play stands still, the panel's button is pressed, and play goes on.
break_ends() {  # $1: the button; prints the line numbers of the break's start, the press and the resume
    awk -v button="^autoplay: press '$1'" '
        /^time scale / { scale = $3; if (pressed && scale == 1) { print start, pressed, NR; exit } if (scale == 0) start = NR }
        $0 ~ button && scale == 0 { pressed = NR }' "$log"
}
read -r stop press resume <<< "$(break_ends InterstitialBreakButton)"
[ -n "${resume:-}" ] || fail "no ad break that stopped play and went on after its interstitial button"
awk -v a="$press" -v b="$resume" 'NR > a && NR < b' "$log" | grep -q "^Inters Mediation Show Call" ||
    fail "the interstitial panel's button asked for no interstitial"
# The second is spent on the hammer station's ad: its reward opens the station and resumes play,
# and the break's reward panel is closed as play goes on.
read -r stop2 resume2 <<< "$(awk -v a="$resume" 'NR > a && /^time scale 0/ { s = NR } s && /^time scale 1/ { print s, NR; exit }' "$log")"
[ -n "${resume2:-}" ] || fail "no second ad break"
awk -v a="$stop2" -v b="$resume2" 'NR > a && NR < b' "$log" | tr '\n' '|' |
    grep -q "press 'HammerPickButton'|.*|Rewarded ad received reward|" ||
    fail "the second ad break did not show the hammer station's ad and pay its reward"
awk -v b="$resume2" 'NR > b && !/^autoplay: / { exit } NR > b && /^autoplay: press .RewardBreakClose.$/ { ok = 1 } END { exit !ok }' "$log" ||
    fail "the second ad break's reward panel was not closed as play resumed"

presses=$(count "^autoplay: press 'AttackButton'")
swings=$(count "^Sound: 'player.attack'")
[ "$presses" -ge 3 ] || fail "$presses attacks pressed, not 3 or more"
[ "$swings" -eq "$presses" ] || fail "$presses attacks pressed but $swings swung: an attack stayed locked"
# One press falls between the ladder's first and last steps, and one after the climb.
ladder_from=$(first "^Sound: 'ladder.step"); ladder_to=$(last "^Sound: 'ladder.step")
[ -n "$ladder_from" ] || fail "no ladder step"
on_ladder=$(awk -v a="$ladder_from" -v b="$ladder_to" 'NR > a && NR < b && /^autoplay: press .AttackButton./' "$log" | wc -l)
[ "$on_ladder" -ge 1 ] || fail "no attack pressed on the ladder"
after=$(awk -v b="$ladder_to" 'NR > b && /^Sound: .player.attack./' "$log" | wc -l)
[ "$after" -ge 1 ] || fail "no swing after the ladder"

grep -q "^Sound: 'jump\." "$log" || fail "no jump"
grep -q "^autoplay: hold 'SprintButton'" "$log" || fail "no sprint"
grep -q "^autoplay: drag .* on 'CameraDragArea'" "$log" || fail "no camera drag"
[ "$(count "^Sound: 'checkpoint.reached'")" -ge 2 ] || fail "the second checkpoint was not reached"
# Struck again once back on its feet: a stagger that never ended would leave it at one.
[ "$(count "^Sound: 'player.slap'")" -ge 2 ] || fail "the player was not struck twice"
grep -q "^summary: .*respawn point 3, .*deaths 1, guards felled 2," "$log" ||
    fail "not at saver 3 after one death with both guards felled: $(grep '^summary' "$log")"
grep -q "^Sound: 'coin' on 'JumpBoosterHigh'" "$log" || fail "the high jump booster was not taken"
# Started, paused and resumed: the lift's click sounds at each.
[ "$(count "^Sound: 'click' on 'LiftClick'")" -eq 3 ] || fail "the lift was not started, paused and resumed"
# Its button hides on a press and shows again only on re-entering the trigger.
[ "$(count "^Sound: 'click' on 'Cage'")" -eq 2 ] || fail "the cage was not closed and opened"
for sound in "'drop.basket' on 'sound.drop'" "'notification' on 'PopupPost'" "'coin' on 'FinishTrigger'"; do
    grep -q "^Sound: $sound" "$log" || fail "no sound $sound on the far side"
done
# The menu bought character 1 for 300 of the first 1000 coins and chose it; the level paid 250 on top.
grep -q "^Character bought with coins: 1$" "$log" && grep -q "^Character selected: 1$" "$log" ||
    fail "character 1 was not bought and chosen in the menu"
# The level paid 250 and the axe station took 500 of them: three unlocks (character, hammer, axe).
grep -q "^summary: .*coins 450, unlocks 3, " "$log" || fail "not 450 coins after three unlocks: $(grep '^summary' "$log")"
grep -q "^summary: .*coins paid by event 250, .*, finish reached$" "$log" ||
    fail "the car did not reach the finish and pay its 50 coins: $(grep '^summary' "$log")"
grep -q "^summary: .*coins paid by event 250, coins earned 250, spent 800, " "$log" ||
    fail "not 250 coins earned and the character's 300 and the axe's 500 spent: $(grep '^summary' "$log")"
buy=$(first "^autoplay: press 'AxeBuyButton'")
[ -n "$buy" ] && [ "$(first "^game: the player takes the axe$")" -gt "$buy" ] 2> /dev/null ||
    fail "the axe bought at its station is not in the player's hand"
pick=$(first "^autoplay: press 'PickLauncherButton'")
[ -n "$pick" ] && sed -n "$((pick + 1))p" "$log" | grep -q "^game: the player takes the rocket$" ||
    fail "the launcher's pickup did not hand the rocket launcher over"
for format in interstitial rewarded "partner interstitial" app-open; do
    grep -Eq "^summary: .*(\(|, )$format [0-9]+/[1-9]" "$log" || fail "no $format ad shown: $(grep '^summary' "$log")"
done
grep -q "^Item Unlocked: LoadoutAxe$" "$log" || fail "the loadout's axe was not unlocked by its ad"
# The cut-scene's key is what keeps it from playing again; the raw file holds it once written.
# The player chosen in the level takes the stick: the one left behind is hidden and silent.
chosen=$(first "^autoplay: press 'SelectPlayerButton'")
[ -n "$chosen" ] && awk -v a="$chosen" 'NR > a' "$log" | grep -q "^Sound: 'footstep" ||
    fail "the player chosen in the level does not walk"
# It waits by bat guard 3's beat: the guards now go for it, and that one strikes it.
awk -v a="$chosen" 'NR > a' "$log" | grep -q "^Sound: 'player.slap'" ||
    fail "no guard went for the player chosen in the level"
stored="PlayerUnlocked_1=1 cutScene.farSide=1 ConsentAd=1 LoadoutAxe=1 Character_1=1 SelectedCharacter=1 Coin=450 PosKey=3 station.axe=1 station.hammer=1"
for pair in $stored; do
    key=${pair%=*}
    if command -v sqlite3 > /dev/null; then
        value=$(sqlite3 "$work/data/prefs.db" "select value from prefs where key = '$key'")
        [ "$value" = "${pair#*=}" ] || fail "the key $key is stored as '$value', not ${pair#*=}"
    else
        grep -a -q "$key" "$work/data/prefs.db" || fail "the key $key is not stored"
    fi
done
# A later run on the same store takes the axe at once: no ad asked for.
cat > "$work/again.json" << 'EOF'
{"actions": [
  {"scene": "MainMenu", "after": 0.5, "press": "LoadoutButton"},
  {"after": 0.3, "press": "WeaponAxe"}
]}
EOF
"$game" --autoplay "$work/again.json" --data-dir "$work/data" > "$work/again.log" 2>&1 || fail "the second run exited with $?"
grep -q "^Item Selected: LoadoutAxe$" "$work/again.log" && ! grep -q "Show Call" "$work/again.log" ||
    fail "the axe unlocked by an ad was locked again in the next run"
# One seed, one story.
"$game" --sounds --seed 7 --data-dir "$work/seed1" > "$work/seed1.log" 2>&1 || fail "the seeded demo exited with $?"
"$game" --sounds --seed 7 --data-dir "$work/seed2" > "$work/seed2.log" 2>&1 || fail "the seeded demo exited with $?"
cmp -s "$work/seed1.log" "$work/seed2.log" ||
    fail "two runs with one seed printed different logs: $(diff "$work/seed1.log" "$work/seed2.log" | head -3)"
# With ads off by the remote configuration the level has no break: the demo's step that waits
# for the first one is still waiting when the run is cut short after it was due.
cp -r "$(dirname "$0")/../../assets" "$work/assets"
sed -i 's/"IsAdShow": true/"IsAdShow": false/' "$work/assets/remote-config.json"
"$game" --assets "$work/assets" --seconds 130 --data-dir "$work/off" > "$work/off.log" 2>&1 || fail "the demo with ads off exited with $?"
grep -q "^autoplay: .* not run; the next waits for the line 'time scale 0'$" "$work/off.log" ||
    fail "with ads off the level still stopped for an ad break"
if grep -q "^Warning: \|^Error: " "$log"; then fail "$(grep -m3 "^Warning: \|^Error: " "$log")"; fi
echo "ok"
