#!/usr/bin/env bash
# Installs the release build into a temporary prefix, moves the prefix elsewhere (so neither the
# configured prefix nor the build tree can serve), validates the desktop entry and the metadata,
# and plays a short headless autoplay with the installed program from another directory.
#   scripts/check-install.sh [BUILD_DIR]   (default build/release, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[ -x "$build/app/hideout" ] || { echo "check-install: build $build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/staged" >"$work/install.log"
mv "$work/staged" "$work/prefix"
p=$work/prefix
id=$(basename "$(ls "$p"/share/applications/*.desktop)" .desktop)

for f in bin/hideout bin/hideout-balance share/hideout/deployment.json share/hideout/remote_config.json \
    share/hideout/levels "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -e "$p/$f" ] || fail "$f is not installed"
done
# Each theme size holds a PNG of that size (its width and height are bytes 16-23 of the file).
for size in 16 22 24 32 48 64 128 256 512; do
    png="$p/share/icons/hicolor/${size}x$size/apps/$id.png"
    [ -f "$png" ] || fail "no ${size}x$size icon"
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [ "$w $h" = "$size $size" ] || fail "the ${size}x$size icon is ${w}x$h"
done
desktop-file-validate "$p/share/applications/$id.desktop"
appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" ||
    { cat "$work/appstream.log" >&2; fail "the metadata does not validate"; }

mkdir "$work/elsewhere"
(cd "$work/elsewhere" && SDL_AUDIODRIVER=dummy "$p/bin/hideout" --headless --autoplay --seconds 45 --seed 5 \
    --data-dir "$work/data" --trace trace.jsonl >"$work/run.log" 2>&1) ||
    { cat "$work/run.log" >&2; fail "the installed program failed"; }
grep -qF "content: $p/share/hideout " "$work/run.log" ||
    { cat "$work/run.log" >&2; fail "the installed program did not take its content from $p/share/hideout"; }
# With no remote_config.json in its data directory the game serves the publisher's shipped values.
grep -qF "remote config: fetched from $p/share/hideout/remote_config.json" "$work/run.log" ||
    { cat "$work/run.log" >&2; fail "the installed program did not fetch the shipped remote values"; }
for event in play_started outcome; do
    grep -q "\"event\":\"$event\"" "$work/elsewhere/trace.jsonl" || fail "the installed program's trace has no $event"
done
echo "check-install: installed, validated and played from $p ($(wc -l <"$work/elsewhere/trace.jsonl") trace lines)"
