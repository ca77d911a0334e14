#!/usr/bin/env bash
# Encodes every WAV of a folder as Ogg Vorbis into another, with Debian's oggenc
# (vorbis-tools): the game ships its sounds as .ogg, about an eighth of the bytes.
# A fixed stream serial keeps the output the same from run to run.
#
#   tools/scripts/encode_sounds.sh WAV_DIR OUT_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: encode_sounds.sh WAV_DIR OUT_DIR" >&2; exit 2; }
command -v oggenc >/dev/null || { echo "encode_sounds: oggenc is missing (tools/scripts/install_deps.sh --assets)" >&2; exit 1; }
mkdir -p "$2"
for wav in "$1"/*.wav; do
  [ -e "$wav" ] || { echo "encode_sounds: no .wav in $1" >&2; exit 1; }
  name="$(basename "$wav" .wav)"
  oggenc --quiet --quality 3 --serial 1 --discard-comments -o "$2/$name.ogg.tmp" "$wav"
  mv "$2/$name.ogg.tmp" "$2/$name.ogg"
done
