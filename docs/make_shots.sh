#!/usr/bin/env bash
# Draws the README's pictures of the game with `finwhirl shot` (off-screen, no display needed), each
# from a first launch. Usage: docs/make_shots.sh [path to the finwhirl program]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
finwhirl=${1:-$here/../build/finwhirl}
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT

cat > "$scripts/menu.txt" <<'SCRIPT'
wait until shown ConsentCanvas/ConsentPopUp
press ConsentCanvas/ConsentPopUp/Yes
press PrivacyCanvas/PrivacyPanel/Accept
wait until shown MainMenu/TutorialCanvas/Pages/Welcome/Next
press MainMenu/TutorialCanvas/Pages/Welcome/Next
wait until shown MainMenu/TutorialCanvas/Pages/Tap/Next
press MainMenu/TutorialCanvas/Pages/Tap/Next
wait until shown MainMenu/TutorialCanvas/Pages/Swipe/Next
press MainMenu/TutorialCanvas/Pages/Swipe/Next
wait until shown MainMenu/TutorialCanvas/Pages/Shop/Next
press MainMenu/TutorialCanvas/Pages/Shop/Next
wait until hidden MainMenu/TutorialCanvas/Pages
SCRIPT
cat > "$scripts/costume.txt" <<'SCRIPT'
wait 1
press MainCanvas/Select
wait 1
press CustomizeCanvas/Costume2
SCRIPT
# The tiger costume just bought with the developer key's coins: the burst of stars.
{ cat "$scripts/costume.txt"; printf 'key M\nwait 0.1\nkey M\nwait 0.1\npress MainCanvas/Buy\nwait 0.5\npress BuyCanvas/Yes\nwait 0.35\n'; } \
    > "$scripts/purchase.txt"
# The splash that follows the first launch's questions.
{ sed -n '1,3p' "$scripts/menu.txt"; printf 'wait 3\n'; } > "$scripts/splash.txt"
# The tutorial's page on the swim buttons.
sed -n '1,/^wait until shown MainMenu\/TutorialCanvas\/Pages\/Tap\/Next$/p' "$scripts/menu.txt" > "$scripts/tutorial.txt"
cat > "$scripts/start.txt" <<'SCRIPT'
wait until shown Popups/StartPanel
SCRIPT

# The harbour story level from the main menu: the walker just off towards the car, then driving it.
story=$here/../examples/story/harbour.txt
{ sed -n '1,/^wait until hidden Popups\/StartPanel$/p' "$story"; printf 'wait 3.5\nstick 1 0\nwait 1.2\nstick 0 0\nwait 0.2\n'; } \
    > "$scripts/harbour_walk.txt"
{ sed -n '1,/^press HUD\/EnterButton$/p' "$story"; printf 'hold Up\nwait 2.5\n'; } > "$scripts/harbour_drive.txt"

"$finwhirl" shot --quiet --script "$scripts/splash.txt" --out "$here/shots/splash.png"
# The main menu shows after the 8 s splash and the loading bar, under the first launch's tutorial.
"$finwhirl" shot --quiet --script "$scripts/menu.txt" --seconds 14 --out "$here/shots/main_menu.png"
"$finwhirl" shot --quiet --scene BeastSelection --script "$scripts/costume.txt" --seconds 3.5 \
    --out "$here/shots/beast_selection.png"
"$finwhirl" shot --quiet --scene BeastSelection --script "$scripts/costume.txt" --seconds 3.5 \
    --out "$here/shots/shop_after.png"
"$finwhirl" shot --quiet --scene BeastSelection --script "$scripts/purchase.txt" --out "$here/shots/shop_purchase.png"
"$finwhirl" shot --quiet --script "$scripts/tutorial.txt" --out "$here/shots/tutorial_after.png"
"$finwhirl" shot --quiet --scene CrazyLevelScene --seconds 1 --out "$here/shots/level_select.png"
"$finwhirl" shot --quiet --autoplay --seconds 52 --out "$here/shots/race.png"
"$finwhirl" shot --quiet --scene MainScene --script "$scripts/start.txt" --seconds 5.5 \
    --out "$here/shots/start_pop_up.png"
"$finwhirl" shot --quiet --script "$scripts/harbour_walk.txt" --out "$here/shots/harbour.png"
"$finwhirl" shot --quiet --script "$scripts/harbour_drive.txt" --out "$here/shots/harbour_drive.png"
