#!/usr/bin/env bash
# Rebuilds the asset generators and rewrites their outputs: assets/Audio/SE/*.ogg (the
# generator's WAVs encoded by tools/scripts/encode_sounds.sh),
# assets/Image/**.png, assets/Image/README.md and the shop's skin pictures
# assets/Image/skin_chara_*.png, drawn from the lead models by `stagetool skins`, and the
# browser app's icons tools/web/icons/icon-*.png. The outputs are committed; never
# edit them by hand, change the generator and rerun this.
# BUILD_DIR may be set to build elsewhere (default: build-tools in the repository).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build-tools}"

cmake -S "$root" -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target sfxgen spritegen stagetool

# Files the generators no longer write must not linger. Sprites are removed by the
# list of the previous run, so images from elsewhere under assets/Image stay.
rm -f "$root"/assets/Audio/SE/*.wav "$root"/assets/Audio/SE/*.ogg
readme="$root/assets/Image/README.md"
if [[ -f "$readme" ]]; then
  sed -n 's/^- `\([^`]*\.png\)`.*/\1/p' "$readme" | while read -r sprite; do
    rm -f "$root/assets/Image/$sprite"
  done
fi

wavs="$(mktemp -d)"
trap 'rm -rf "$wavs"' EXIT
"$build_dir/bin/sfxgen" "$wavs" >/dev/null
"$root/tools/scripts/encode_sounds.sh" "$wavs/Audio/SE" "$root/assets/Audio/SE"
"$build_dir/bin/spritegen" "$root/assets" "$root/tools/web/icons" >/dev/null
rm -f "$root"/assets/Image/skin_chara_*.png
"$build_dir/bin/stagetool" skins --assets "$root/assets" "$root/assets/Image"
mkdir -p "$root/assets/Audio/BGM"
touch "$root/assets/Audio/BGM/.gitkeep"

echo "sounds:  $(find "$root/assets/Audio/SE" -name '*.ogg' | wc -l) files, $(du -sh "$root/assets/Audio/SE" | cut -f1)"
echo "sprites: $(find "$root/assets/Image" -name '*.png' | wc -l) files, $(du -sh "$root/assets/Image" | cut -f1)"
