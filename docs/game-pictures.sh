#!/usr/bin/env bash
# Makes pictures of the piano game with the scripted driver, each from a
# fresh start with settings of its own and none of the learner's books: the
# six levels of the built-in song while a note waits, a held note, a wrong and
# a late key, a hidden note revealed, a played range, result columns, the
# help panel and the browser, and the staff page at other window sizes.
#
#   docs/game-pictures.sh [STAGE] [OUT]     (build/stage, build/game-pictures)
#
# Look at every one of them after a change to the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
stage=$(realpath "${1:-build/stage}")
out=$(realpath -m "${2:-build/game-pictures}")
mkdir -p "$out"
configs=$(mktemp -d "${TMPDIR:-/tmp}/clavorune-pictures-XXXXXX")
trap 'rm -rf "$configs"' EXIT

# A working folder like the stage with a small song library of its own.
library="$configs/library"
mkdir -p "$library/Songs/Folk Songs" "$library/Songs/Practice"
ln -s "$stage/Data" "$library/Data"
for title in "French Song Demo" "Evening Song" "Morning Round"; do
  cp "$stage/Data/French Song Demo.kvs" "$library/Songs/Folk Songs/$title.kvs"
done
cp "$stage/Data/French Song Demo.kvs" "$library/Songs/Practice/Scales.kvs"
# A book of two short songs in its course order, for the end of a play.
mkdir -p "$library/Songs/Short"
for song in "Two Notes:60 62" "Three Notes:64 62 60"; do
  title=${song%%:*}
  {
    printf 'TITLE %s\nAUTHOR Pictures\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 120\nKEY 0\n' "$title"
    location=0
    for pitch in ${song#*:}; do
      printf 'NOTE %s 0 16 %s\n' "$pitch" "$location"
      location=$((location + 16))
    done
  } >"$library/Songs/Short/$title.msc"
  "$stage/clavorune-song" convert "$library/Songs/Short/$title.msc" >/dev/null
  rm "$library/Songs/Short/$title.msc" "$library/Songs/Short/$title.mid"
done
printf 'Two Notes.kvs\nThree Notes.kvs\n' >"$library/Songs/Short/order.txt"

# shot NAME SIZE [FOLDER]: runs the driver script on standard input in FOLDER
# (the stage), then a snapshot into OUT/NAME.png.
shot() {
  local name=$1 size=$2 folder=${3:-$stage}
  local config="$configs/$name"
  mkdir -p "$config"
  { cat; echo "snapshot $out/$name.png"; } >"$config/script.txt"
  (cd "$folder" && XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$config/data" \
    "$stage/clavorune-script" --size "$size" "$config/script.txt" >/dev/null)
  echo "$out/$name.png"
}

# The first right-hand notes of the built-in song, each pressed when due and
# held past its hold point: PITCH FRAMES-HELD.
right_hand_notes() {
  local count=$1 i=0
  set -- 67 1 67 1 67 1 69 1 71 38 69 38 67 1 71 1 69 1 69 1 67 112 67 1 67 1 67 1 69 1 71 38
  while [ "$i" -lt "$count" ] && [ $# -ge 2 ]; do
    printf 'on %s\nframes %s\noff %s\nframes 36\n' "$1" "$2" "$1"
    shift 2
    i=$((i + 1))
  done
}

for level in 1 2 3 4 5 6; do
  printf 'press %s\nframes 20\n' "$level" | shot "level-$level" 1280x720
done

# Right hand only; the first G held, the score runs on with it.
printf 'press 5\npress R\nframes 5\non 67\nrun 250\n' | shot held-note 1280x720
# A key no due note takes: a spider on each staff where its line fits.
printf 'press 5\nframes 5\non 62\nframes 3\n' | shot wrong-key 1280x720
# A key held on past its note's end.
printf 'press 5\npress R\nframes 5\non 67\nrun 700\n' | shot late-key 1280x720
# Notes hidden (H), then a wrong key shows the note that was expected.
printf 'press 5\npress R\npress H\nframes 5\non 72\nframes 3\noff 72\nframes 3\n' | shot hidden-revealed 1280x720
# The range from the second measure to the fifth, seen from the song's start:
# the staff is grey until the time reaches the range.
printf 'press 3\npress Down\npress Ctrl+Return\npress Down\npress Down\npress Down\npress Ctrl+Backspace\npress Home\nframes 2\n' |
  shot played-range 1280x720
{ printf 'press 5\npress R\nframes 2\n'; right_hand_notes 3; } | shot results-3 1280x720
{ printf 'press 5\npress R\nframes 2\n'; right_hand_notes 16; } | shot results-16 1280x720
# The end of a play of the first short song, one wrong key on the way: the
# end panel over the page.
printf 'press F\npress Down\npress Down\npress Return\npress Return\npress 5\npress P\nframes 2\n%b' \
  'on 61\nframes 2\noff 61\nframes 2\non 60\nframes 20\noff 60\nframes 40\non 62\nframes 20\noff 62\nframes 60\n' |
  shot end-panel 1280x720 "$library"
# The right hand played, the left hand's notes the game's, drawn faint, with
# the metronome on.
printf 'press 5\npress R\npress M\nframes 20\n' | shot other-hand 1280x720
printf 'press F1\nframes 2\n' | shot help 1280x720
printf 'press F\nframes 2\n' | shot browser-books 1280x720 "$library"
printf 'press F\nframes 2\npress Return\nframes 2\n' | shot browser-songs 1280x720 "$library"

for size in 1024x768 800x800 1280x200; do
  printf 'press 5\nframes 20\n' | shot "level-5-$size" "$size"
  printf 'press 6\nframes 20\n' | shot "level-6-$size" "$size"
done
