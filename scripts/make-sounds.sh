#!/usr/bin/env bash
# Synthesises every game sound with sox into content/sounds/ (16-bit mono WAV, 44.1 kHz).
# Run from anywhere: scripts/make-sounds.sh [output dir]. Repeatable mode (-R) fixes the noise and
# dither seeds, so the same script gives the same files.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:-$ROOT/content/sounds}"
mkdir -p "$OUT"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# Work in 32-bit float so that mixing steps neither clip nor add dither; -G lowers the gain of
# any step that would clip. Only finish() writes the shipped 16-bit files.
FMT=(-r 44100 -c 1 -e floating-point -b 32)
OUTFMT=(-r 44100 -c 1 -e signed-integer -b 16)
# Frequency of a MIDI note number (69 = A4 = 440 Hz).
hz() { awk -v m="$1" 'BEGIN { printf "%.3f", 440 * 2 ^ ((m - 69) / 12) }'; }

# A fresh temp file name (called in a subshell, so it cannot keep a counter).
tmpf() { mktemp -p "$TMP" --suffix=.wav; }

# tone FILE SECONDS WAVE MIDI GAIN_DB [FADE_OUT]: one note with a click-free start and end.
tone() {
    local file=$1 len=$2 wave=$3 midi=$4 gain=$5 out=${6:-0.05}
    if [ "$midi" = r ]; then
        sox -R -n "${FMT[@]}" "$file" trim 0 "$len"
    else
        sox -R -n "${FMT[@]}" "$file" synth "$len" "$wave" "$(hz "$midi")" fade q 0.004 "$len" "$out" vol "$gain" dB
    fi
}

# chord FILE SECONDS WAVE GAIN_DB FADE_OUT MIDI...: notes sounding together.
chord() {
    local file=$1 len=$2 wave=$3 gain=$4 out=$5
    shift 5
    local args=(synth "$len" "$wave" "$(hz "$1")")
    shift
    for m in "$@"; do args+=(synth "$len" "$wave" mix "$(hz "$m")"); done
    sox -R -n "${FMT[@]}" "$file" "${args[@]}" fade q 0.01 "$len" "$out" vol "$gain" dB
}

# Final touch for every effect: peak-normalise to PEAK_DB and write the shipped file.
finish() {
    local in=$1 name=$2 peak=${3:--1.5}
    sox -R "$in" "${OUTFMT[@]}" "$OUT/$name" gain -n "$peak"
}

# --- win: bright rising arpeggio C5 E5 G5 C6, then a ringing C major chord (1.2 s) ---
parts=()
for m in 72 76 79 84; do f=$(tmpf); tone "$f" 0.15 pluck "$m" -3 0.03; parts+=("$f"); done
f=$(tmpf); chord "$f" 0.6 pluck -3 0.45 84 88 91 96; parts+=("$f")
lead=$(tmpf); sox -G -R "${parts[@]}" "$lead"
sparkle=$(tmpf); sox -R -n "${FMT[@]}" "$sparkle" synth 1.2 sine 2093 synth 1.2 sine amod 12 fade q 0.6 1.2 0.5 vol -22 dB
mixed=$(tmpf); sox -G -R -m "$lead" "$sparkle" "$mixed"
finish "$mixed" win.wav

# --- lose: falling sad tune G4 F#4 F4, then a long wobbling E4 (1.2 s) ---
parts=()
for m in 67 66 65; do f=$(tmpf); tone "$f" 0.25 triangle "$m" -3 0.06; parts+=("$f"); done
f=$(tmpf)
sox -R -n "${FMT[@]}" "$f" synth 0.45 triangle "$(hz 64)" synth 0.45 sine amod 6 50 fade q 0.01 0.45 0.3 vol -3 dB
parts+=("$f")
mixed=$(tmpf); sox -G -R "${parts[@]}" "$mixed" lowpass 2500
finish "$mixed" lose.wav -3

# --- warning: a sharp two-tone tick for the last ten seconds (0.3 s) ---
a=$(tmpf); tone "$a" 0.1 square 93 -6 0.04
b=$(tmpf); tone "$b" 0.2 square 88 -6 0.15
mixed=$(tmpf); sox -G -R "$a" "$b" "$mixed" lowpass 4000
finish "$mixed" warning.wav -3

# --- coin: short sparkly ping B5 -> E6 with a high shimmer (0.35 s) ---
a=$(tmpf); tone "$a" 0.07 square 83 -8 0.01
b=$(tmpf); sox -R -n "${FMT[@]}" "$b" synth 0.28 sine "$(hz 88)" synth 0.28 sine mix "$(hz 100)" fade q 0.004 0.28 0.24
mixed=$(tmpf); sox -G -R "$a" "$b" "$mixed" lowpass 9000
finish "$mixed" coin.wav -3

# --- caught: a low thud, then a dull buzz (0.6 s) ---
thud=$(tmpf); sox -R -n "${FMT[@]}" "$thud" synth 0.18 sine 90:38 fade q 0.002 0.18 0.15
buzz=$(tmpf); sox -R -n "${FMT[@]}" "$buzz" synth 0.42 sawtooth 98 synth 0.42 sine amod 18 60 vol -4 dB lowpass 1200 fade q 0.02 0.42 0.2
mixed=$(tmpf); sox -G -R "$thud" "$buzz" "$mixed"
finish "$mixed" caught.wav -2

# --- rescued: a happy two-note chime G5 -> C6 (0.6 s) ---
a=$(tmpf); chord "$a" 0.2 sine -3 0.08 79 91
b=$(tmpf); chord "$b" 0.4 sine -3 0.35 84 96
mixed=$(tmpf); sox -G -R "$a" "$b" "$mixed"
finish "$mixed" rescued.wav -3

# --- catch: a noisy swoosh ending in a pop (0.35 s) ---
swoosh=$(tmpf); sox -R -n "${FMT[@]}" "$swoosh" synth 0.27 pinknoise band 1800 1200 fade q 0.12 0.27 0.1 vol -2 dB
pop=$(tmpf); sox -R -n "${FMT[@]}" "$pop" synth 0.08 sine 500:1400 fade q 0.002 0.08 0.06
mixed=$(tmpf); sox -G -R "$swoosh" "$pop" "$mixed"
finish "$mixed" catch.wav -2

# --- booster: a rising whoosh (0.6 s) ---
noise=$(tmpf); sox -R -n "${FMT[@]}" "$noise" synth 0.6 pinknoise highpass 600 fade q 0.3 0.6 0.2 vol -6 dB
rise=$(tmpf); sox -R -n "${FMT[@]}" "$rise" synth 0.6 sine 220:1760 synth 0.6 sine amod 20 70 fade q 0.05 0.6 0.15 vol -4 dB
mixed=$(tmpf); sox -G -R -m "$noise" "$rise" "$mixed"
finish "$mixed" booster.wav -2

# --- button: a soft click (0.06 s) ---
f=$(tmpf); sox -R -n "${FMT[@]}" "$f" synth 0.06 sine 1400 synth 0.06 sine amod 0 100 fade q 0.001 0.06 0.055 lowpass 3000
finish "$f" button.wav -6

# --- countdown: a short beep for 3-2-1 (0.2 s) ---
f=$(tmpf); tone "$f" 0.2 sine 81 0 0.08
finish "$f" countdown.wav -3

# --- music: eight bars at 150 bpm (12.8 s), C G Am F | C Am F G, looping back into C ---
# Every note fades out before its slot ends, so the loop point falls on near silence.
BEAT=0.4
BAR=1.6
ROOTS=(48 43 45 41 48 45 41 43)          # bass roots, one per bar
CHORDS=("60 64 67" "59 62 67" "60 64 69" "60 65 69" "60 64 67" "60 64 69" "60 65 69" "59 62 67")
# Melody: MIDI note (or r for a rest) and length in beats; 4 beats per bar, 32 in all.
MELODY=(
    76 1 79 0.5 76 0.5 72 1 74 1
    74 1.5 71 0.5 67 2
    72 1 76 0.5 72 0.5 69 1 72 1
    72 1 69 1 65 1 r 1
    76 0.5 77 0.5 79 1 84 1 79 1
    81 1 79 0.5 76 0.5 72 2
    77 1 76 0.5 74 0.5 72 1 69 1
    71 1 74 1 79 1 r 1
)

bass=()
for root in "${ROOTS[@]}"; do
    for m in "$root" "$root" $((root + 7)) $((root + 12)); do
        f=$(tmpf); tone "$f" "$BEAT" triangle "$m" -4 0.12; bass+=("$f")
    done
done
bassTrack=$(tmpf); sox -G -R "${bass[@]}" "$bassTrack" lowpass 900

pad=()
for c in "${CHORDS[@]}"; do
    # shellcheck disable=SC2086
    f=$(tmpf); chord "$f" "$BAR" sine -6 0.4 $c; pad+=("$f")
done
padTrack=$(tmpf); sox -G -R "${pad[@]}" "$padTrack" tremolo 5 15

mel=()
for ((i = 0; i < ${#MELODY[@]}; i += 2)); do
    m=${MELODY[i]}
    len=$(awk -v b="${MELODY[i + 1]}" -v s="$BEAT" 'BEGIN { printf "%.3f", b * s }')
    f=$(tmpf); tone "$f" "$len" pluck "$m" -2 0.06; mel+=("$f")
done
melTrack=$(tmpf); sox -G -R "${mel[@]}" "$melTrack"

mixed=$(tmpf)
sox -G -R -m -v 0.45 "$bassTrack" -v 0.3 "$padTrack" -v 0.4 "$melTrack" "$mixed" trim 0 12.8
# Background level: peaks around a quarter of full scale.
finish "$mixed" music.wav -12

for f in win lose warning coin caught rescued catch booster button countdown music; do
    printf '%-10s %6.3f s\n' "$f" "$(soxi -D "$OUT/$f.wav")"
done
