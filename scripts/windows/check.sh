#!/usr/bin/env bash
# Plays the Windows build under Wine on a private Xvfb, as a player would, from a
# game folder whose path holds letters beyond ASCII ("Jocul lui Ștefan ă"): the
# main menu is drawn, New Game with a typed name writes a whole save folder and
# lists it, the opening goes on to its first question, and a restart offers
# "Continue" with that save. Then scripts/windows/wine_play.py kills the program
# (kill -9, then wineserver -k) again and again while it saves from the pause
# menu, checking after each kill and each start that every listed save is whole,
# and records the sound: the main menu's music is heard, and nothing once M has
# turned it off. The game played is the Windows release as a player unpacks it:
# scripts/package.sh --only=windows builds the program and packs the zip first.
# Screenshots and Wine's output stay in build/windows/check/. Exits non-zero on any failure.
#   QP_WINE_PREFIX  the Wine prefix to use (default build/windows/check/prefix; a fresh
#                   one takes Wine about 45 s to make)
#   QP_WINE_KILLS   how many times the program is killed while saving (default 12)
#   QP_WINE_SEED    repeats the kill moments of a run (each run prints its own)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"
command -v wine >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || {
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q wine wine64 xdotool imagemagick xvfb
}
release=$(bash scripts/package.sh --only=windows | tail -n1)

CHECK="$ROOT/build/windows/check"
GAME="$CHECK/Jocul lui Ștefan ă"
rm -rf "$CHECK/game" "$CHECK/unpacked" "$GAME" "$CHECK"/*.png
mkdir -p "$CHECK"
python3 -m zipfile -e "$release" "$CHECK/unpacked"
mv "$CHECK/unpacked/$(basename "$release" .zip)" "$GAME"
rmdir "$CHECK/unpacked"
export WINEPREFIX="${QP_WINE_PREFIX:-$CHECK/prefix}" WINEDEBUG=-all
display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 >"$CHECK/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY="$display"
game=""
finish() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap finish EXIT
fail() { echo "Windows check FAILED: $*" >&2; exit 1; }
for f in quorvin-pendulator.exe OpenAL32.dll README.txt OpenAL32-LICENSE.txt; do
  [ -s "$GAME/$f" ] || fail "the zip lacks $f"
done
[ -d "$GAME/Files/saves" ] && [ -z "$(ls -A "$GAME/Files/saves")" ] || fail "the zip's Files/saves/ is not an empty folder"

# Waits up to $1 seconds for a condition given as the rest of the line.
wait_for() {
  local seconds=$1; shift
  local until=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.5
  done
}
window_id() { xdotool search --name "Quorvin Pendulator" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_id)" ]; }
shot() { import -window "$(window_id)" "$CHECK/$1.png"; }
# How many colours a screenshot holds: the drawn menu has about eighty, a blank window one.
colours() { convert "$CHECK/$1.png" -format %k info:; }
start() {  # start [the folder it is started from, default the game's own]
  (cd "${1:-$GAME}" && exec wine "$GAME/quorvin-pendulator.exe" >>"$CHECK/wine.log" 2>&1) &
  game=$!
  wait_for 180 has_window || fail "no game window"
  xdotool windowfocus --sync "$(window_id)" || true
}
# Shots half a second apart until two agree: the picture has settled (the menu's
# pendulum swings, so only the given region is compared).
settled() {
  local name=$1 crop=$2 before=""
  for _ in $(seq 1 60); do
    shot "$name"
    now=$(convert "$CHECK/$name.png" -crop "$crop" +repage -format %#  info:)
    [ "$now" = "$before" ] && return 0
    before=$now
    sleep 0.5
  done
  return 1
}

start
settled menu 560x300+240+170 || fail "the main menu never settled"
[ "$(colours menu)" -gt 40 ] || fail "the main menu is not drawn ($(colours menu) colours)"

# New Game (there is no save), then on through the opening to the name.
xdotool key Return
saves="$GAME/Files/saves"
# The answer line of the cut-scene (below its text) stays black until the name is asked.
entry_shown() {
  shot entry
  [ "$(convert "$CHECK/entry.png" -crop 600x40+100+460 +repage -format %k info:)" -gt 1 ]
}
for _ in $(seq 1 60); do
  entry_shown && break
  xdotool keydown x z; sleep 0.3; xdotool keyup x z; sleep 0.2
done
entry_shown || fail "the opening never asked for a name"
# The X and Z held while the prompt came may have typed letters: remove them.
xdotool key --repeat 30 --delay 30 BackSpace
xdotool type --delay 80 "Ana"
xdotool key Return
wait_for 30 test -f "$saves/Ana/complete.data" || fail "no whole save folder for Ana"
for f in meta.data text.data thumbnail.png; do
  [ -s "$saves/Ana/$f" ] || fail "the save lacks $f"
done
[ -f "$saves/Ana/number.data" ] || fail "the save lacks number.data"
[ "$(cat "$saves/saves.txt")" = "$(printf '1\nAna')" ] || fail "saves.txt does not list Ana: $(cat "$saves/saves.txt")"
grep -q '^save_name=Ana' "$saves/Ana/text.data" || fail "the save does not hold its name"
settled named 800x200+0+400 || fail "the opening never settled after the name"
shot named

# Ended as a killed program ends (every process of the prefix), then a restart
# offers Continue: the buttons differ from those without a save.
wineserver -k 2>/dev/null || true
wait "$game" 2>/dev/null || true
game=""
wait_for 30 bash -c '! xdotool search --name "Quorvin Pendulator" >/dev/null 2>&1' || fail "the game did not end"
start "$CHECK"   # from another folder, as a shortcut with its own "Start in" does: the game finds its files
settled menu-with-save 560x300+240+170 || fail "the main menu never settled after the restart"
for name in menu menu-with-save; do
  convert "$CHECK/$name.png" -crop 560x300+240+170 +repage "$CHECK/$name-buttons.png"
done
different=$(compare -metric AE "$CHECK/menu-buttons.png" "$CHECK/menu-with-save-buttons.png" null: 2>&1 || true)
[ "${different%%.*}" -gt 1000 ] || fail "the menu looks the same with a save ($different pixels differ)"
wineserver -k 2>/dev/null || true
wait "$game" 2>/dev/null || true
game=""
wait_for 30 bash -c '! xdotool search --name "Quorvin Pendulator" >/dev/null 2>&1' || fail "the game did not end"

python3 scripts/windows/wine_play.py "$GAME" "$CHECK/play" || fail "killed while saving, or the sound (above)"
echo "Windows check passed: the zip unpacked into a folder named with ș and ă, menu drawn ($(colours menu) colours), New Game saved Ana whole, Continue offered after a restart from another folder; every save whole after ${QP_WINE_KILLS:-12} kills while saving; the sound as told above"
