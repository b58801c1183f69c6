#!/usr/bin/env bash
# Screenshots of every view of the game, headless, for looking at each one as a child would: the menu with
# each mode chosen, the Options and robot views, a run of each mode, the first-box hint, the pause, the
# continue offer and the end-of-run card with and without "New record!".
# usage: tools/screenshots.sh OUT-DIR [SIZES] [LANGUAGES]
#   SIZES defaults to "540x960 1080x1920", LANGUAGES to "ENG JAP RUS GER"; ZIBBIT_BINARY overrides build/zibbit.
# Writes OUT-DIR/SIZE/LANGUAGE/NN-view.png and exits 1 when a run of the game fails.
# shellcheck disable=SC2317  # the script makers below are called through a variable
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:?usage: tools/screenshots.sh OUT-DIR [SIZES] [LANGUAGES]}
SIZES=${2:-540x960 1080x1920}
LANGUAGES=${3:-ENG JAP RUS GER}
GAME=${ZIBBIT_BINARY:-$ROOT/build/zibbit}
SEED=7

[[ -x $GAME ]] || { echo "screenshots: no game at $GAME; build it first" >&2; exit 1; }

# Each script starts from a fresh store; "@" stands for the folder the pictures go to.
menus() {
  cat <<'EOF'
wait 0.5
screenshot @/01-menu-classic.png
press GameModes/MultipleChoiceButton
wait 0.3
screenshot @/02-menu-choices.png
press GameModes/TrueFalseButton
wait 0.3
screenshot @/03-menu-true-false.png
press GameModes/ClassicModeButton
press MenuPanel/OptionsButton
wait 0.6
screenshot @/04-options.png
press OptionsPanel/BackButton
wait 0.6
press MenuPanel/CustomizationButton
wait 0.6
screenshot @/05-robot.png
quit
EOF
}

# The robot hangs from its hook until the first right answer, so this run only types a number and pauses.
classic() {
  cat <<'EOF'
wait 0.5
press MenuPanel/PlayButton
wait 4
screenshot @/06-classic-first-box-hint.png
wait 5
press ClassicMode/Key1
wait 0.1
screenshot @/07-classic-typed.png
press GamePanel/PauseButton
wait 0.3
screenshot @/08-pause.png
quit
EOF
}

# Choice 4 six times: with this seed some are right, and the sixth brings the laser to the robot; declined, the
# run ends with a record.
choices() {
  echo "wait 0.5"
  echo "press GameModes/MultipleChoiceButton"
  echo "press MenuPanel/PlayButton"
  echo "wait 2"
  echo "screenshot @/11-choices.png"
  for _ in 1 2 3 4 5 6; do
    echo "press Choice-4"
    echo "wait 0.8"
  done
  echo "wait 1"
  echo "screenshot @/09-continue.png"
  echo "press ContinuePanel/DeclineButton"
  echo "wait 2"
  echo "screenshot @/12-end-card-new-record.png"
  echo "quit"
}

# "True" twelve times: the wrong ones bring the laser to the robot; a best score kept from before means the
# end card shows no record.
true_false() {
  cat <<'EOF'
wait 0.5
press GameModes/TrueFalseButton
press MenuPanel/PlayButton
wait 2.5
screenshot @/13-true-false.png
tap 0.12 0.5
wait 1
screenshot @/14-true-false-answered.png
EOF
  for _ in $(seq 11); do
    echo "tap 0.12 0.5"
    echo "wait 1"
  done
  echo "press ContinuePanel/DeclineButton"
  echo "wait 2"
  echo "screenshot @/10-end-card.png"
  echo "quit"
}

# The script with "@" set to the folder and taps given as screen fractions turned into pixels; a picture is
# taken when the next frame is drawn, so two frames pass before the next command.
script_for() {
  local maker=$1 folder=$2 width=$3 height=$4
  "$maker" | awk -v dir="$folder" -v w="$width" -v h="$height" '
    { gsub("@", dir) }
    $1 == "tap" { printf "tap %d %d\n", $2 * w, $3 * h; next }
    $1 == "screenshot" { print; print "frames 2"; next }
    { print }'
}

status=0
for size in $SIZES; do
  width=${size%x*}
  height=${size#*x}
  for language in $LANGUAGES; do
    folder=$OUT/$size/$language
    mkdir -p "$folder"
    for maker in menus classic choices true_false; do
      data=$(mktemp -d)
      [[ $maker != true_false ]] || echo "HighScoreTrueFalse=99999" >"$data/zibbit-store.txt"
      script_for "$maker" "$folder" "$width" "$height" >"$data/script.txt"
      if ! "$GAME" --headless --seed "$SEED" --size "$size" --lang "$language" --data-dir "$data" \
        --script "$data/script.txt" >"$data/log.txt" 2>&1; then
        echo "screenshots: $maker at $size in $language failed:" >&2
        tail -5 "$data/log.txt" >&2
        status=1
      fi
      rm -rf "$data"
    done
  done
done
echo "screenshots: pictures in $OUT"
exit $status
