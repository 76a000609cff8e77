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

# mallet FILE SECONDS MIDI GAIN_DB: a soft struck note, a sine with a quieter octave above it,
# both dying away exponentially (a logarithmic fade is a straight line in decibels), so it rings
# like a toy xylophone instead of buzzing.
mallet() {
    local file=$1 len=$2 f gain=$4
    f=$(hz "$3")
    local a b
    a=$(tmpf); b=$(tmpf)
    sox -R -n "${FMT[@]}" "$a" synth "$len" sine "$f" fade l 0.004 "$len" "$(awk -v l="$len" 'BEGIN { print l - 0.004 }')"
    sox -R -n "${FMT[@]}" "$b" synth "$len" sine "$(awk -v f="$f" 'BEGIN { print f * 2 }')" \
        fade l 0.002 "$len" "$(awk -v l="$len" 'BEGIN { print l - 0.002 }')" vol -14 dB
    sox -G -R -m -v 1 "$a" -v 1 "$b" "$file" vol "$gain" dB
}

# Final touch for every effect: peak-normalise to PEAK_DB and write the shipped file.
finish() {
    local in=$1 name=$2 peak=${3:--1.5}
    sox -R "$in" "${OUTFMT[@]}" "$OUT/$name" gain -n "$peak"
}

# seq OUT FILE...: the files one after another.
seq_() { local out=$1; shift; sox -R "$@" "$out"; }

# --- win: a bright rising mallet arpeggio C5 E5 G5 C6, then a ringing C major chord (1.2 s) ---
parts=()
for m in 72 76 79; do f=$(tmpf); mallet "$f" 0.13 "$m" -3; parts+=("$f"); done
top=$(tmpf); mallet "$top" 0.81 84 -3
lead=$(tmpf); seq_ "$lead" "${parts[@]}" "$top"
ring=$(tmpf); chord "$ring" 0.8 sine -14 0.6 72 76 79
ringAt=$(tmpf); sox -R "$ring" "$ringAt" pad 0.39
sparkle=$(tmpf); sox -R -n "${FMT[@]}" "$sparkle" synth 0.8 sine 2093 synth 0.8 sine amod 14 fade l 0.01 0.8 0.79 vol -24 dB pad 0.4
mixed=$(tmpf); sox -G -R -m -v 1 "$lead" -v 1 "$ringAt" -v 1 "$sparkle" "$mixed" trim 0 1.2 reverb 20 50 30 fade q 0 1.2 0.1
finish "$mixed" win.wav -2

# --- lose: a gentle falling G4 F#4 F4 and a long, softly wobbling E4 (1.2 s) ---
parts=()
for m in 67 66 65; do f=$(tmpf); tone "$f" 0.22 triangle "$m" -3 0.08; parts+=("$f"); done
f=$(tmpf)
sox -R -n "${FMT[@]}" "$f" synth 0.54 triangle "$(hz 64)" synth 0.54 sine amod 5 40 fade q 0.01 0.54 0.35 vol -3 dB
parts+=("$f")
mixed=$(tmpf); seq_ "$mixed" "${parts[@]}"
len=$(soxi -D "$mixed")
soft=$(tmpf); sox -R "$mixed" "$soft" lowpass 1800 reverb 15 50 30 fade q 0 "$len" 0.1
finish "$soft" lose.wav -3

# --- warning: a clear two-note "ding-dong" for the last ten seconds (0.32 s) ---
a=$(tmpf); mallet "$a" 0.12 88 0
b=$(tmpf); mallet "$b" 0.2 84 0
mixed=$(tmpf); seq_ "$mixed" "$a" "$b"
finish "$mixed" warning.wav -3

# --- coin: the classic two-step pickup B5 -> E6, bright but round (0.3 s) ---
a=$(tmpf); mallet "$a" 0.06 83 -2
b=$(tmpf); mallet "$b" 0.24 88 0
mixed=$(tmpf); seq_ "$mixed" "$a" "$b"
finish "$mixed" coin.wav -3

# --- caught: a soft falling "bonk" (the cage drops) over a low thud (0.5 s) ---
thud=$(tmpf); sox -R -n "${FMT[@]}" "$thud" synth 0.16 sine 110:45 fade l 0.002 0.16 0.15
fall=$(tmpf); sox -R -n "${FMT[@]}" "$fall" synth 0.5 triangle 520:260 fade l 0.004 0.5 0.49 lowpass 1500 vol -4 dB
mixed=$(tmpf); sox -G -R -m -v 0.5 "$thud" -v 0.5 "$fall" "$mixed"
finish "$mixed" caught.wav -2

# --- rescued: a happy rising chime G5 -> C6 with its octave (0.6 s) ---
a=$(tmpf); mallet "$a" 0.16 79 0
b=$(tmpf); mallet "$b" 0.44 84 0
c=$(tmpf); mallet "$c" 0.44 96 -10
hi=$(tmpf); sox -G -R -m -v 1 "$b" -v 1 "$c" "$hi"
mixed=$(tmpf); seq_ "$mixed" "$a" "$hi"
finish "$mixed" rescued.wav -3

# --- catch: a quick airy swoosh ending in a round pop (0.32 s) ---
swoosh=$(tmpf); sox -R -n "${FMT[@]}" "$swoosh" synth 0.24 pinknoise band 1400 900 fade q 0.1 0.24 0.12 vol -4 dB
pop=$(tmpf); sox -R -n "${FMT[@]}" "$pop" synth 0.1 sine 400:900 fade l 0.003 0.1 0.097
mixed=$(tmpf); seq_ "$mixed" "$swoosh" "$pop"
finish "$mixed" catch.wav -2

# --- booster: a rising whoosh under a quick sparkling arpeggio (0.6 s) ---
noise=$(tmpf); sox -R -n "${FMT[@]}" "$noise" synth 0.6 pinknoise band 1500 1200 fade q 0.3 0.6 0.25 vol -10 dB
parts=()
for m in 72 79 84 91; do f=$(tmpf); mallet "$f" 0.1 "$m" -4; parts+=("$f"); done
f=$(tmpf); mallet "$f" 0.2 96 -6; parts+=("$f")
arp=$(tmpf); seq_ "$arp" "${parts[@]}"
mixed=$(tmpf); sox -G -R -m -v 1 "$noise" -v 1 "$arp" "$mixed"
finish "$mixed" booster.wav -2

# --- button: a soft wooden tock (0.06 s) ---
f=$(tmpf); mallet "$f" 0.06 79 0
soft=$(tmpf); sox -R "$f" "$soft" lowpass 2500
finish "$soft" button.wav -6

# --- countdown: a short round blip for 3-2-1 (the game plays it a fifth higher for "go") (0.2 s) ---
f=$(tmpf); mallet "$f" 0.2 81 0
finish "$f" countdown.wav -3

# --- music: eight bars at 150 bpm (12.8 s), C G Am F | C Am F G ---
# Every part is rendered past the loop's end; what rings beyond 12.8 s is mixed back onto the
# start, exactly where it would sound when the loop repeats, so the seam is inaudible.
BEAT=0.4
BAR=1.6
LOOP=12.8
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

# place FILE SECONDS: FILE delayed to start at SECONDS (for mixing many notes into one track).
placed=()
place() { local f; f=$(tmpf); sox -R "$1" "$f" pad "$2"; placed+=("$f"); }
# mixdown OUT: mixes everything placed so far at full level each, then starts a new set.
mixdown() {
    local args=()
    for f in "${placed[@]}"; do args+=(-v 1 "$f"); done
    sox -G -R -m "${args[@]}" "$1"
    placed=()
}

# Bass: a round plucked triangle on every beat, allowed to ring into the next.
t=0
for root in "${ROOTS[@]}"; do
    for m in "$root" "$root" $((root + 7)) $((root + 12)); do
        f=$(tmpf); sox -R -n "${FMT[@]}" "$f" synth 0.55 triangle "$(hz "$m")" fade l 0.005 0.55 0.54 vol -2 dB
        place "$f" "$t"
        t=$(awk -v t="$t" -v b="$BEAT" 'BEGIN { print t + b }')
    done
done
bassTrack=$(tmpf); mixdown "$bassTrack"
bassSoft=$(tmpf); sox -R "$bassTrack" "$bassSoft" lowpass 700

# Pad: soft sine chords that swell in and overlap the next bar by half a second (legato).
t=0
for c in "${CHORDS[@]}"; do
    # shellcheck disable=SC2086
    f=$(tmpf); chord "$f" 2.1 sine -6 0.7 $c
    g=$(tmpf); sox -R "$f" "$g" fade q 0.25 2.1 0.7
    place "$g" "$t"
    t=$(awk -v t="$t" -v b="$BAR" 'BEGIN { print t + b }')
done
padTrack=$(tmpf); mixdown "$padTrack"
padSoft=$(tmpf); sox -R "$padTrack" "$padSoft" tremolo 4 10

# Melody: mallet notes that ring a little past their length.
t=0
for ((i = 0; i < ${#MELODY[@]}; i += 2)); do
    m=${MELODY[i]}
    len=$(awk -v b="${MELODY[i + 1]}" -v s="$BEAT" 'BEGIN { printf "%.3f", b * s }')
    if [ "$m" != r ]; then
        f=$(tmpf); mallet "$f" "$(awk -v l="$len" 'BEGIN { print l + 0.35 }')" "$m" 0
        place "$f" "$t"
    fi
    t=$(awk -v t="$t" -v l="$len" 'BEGIN { print t + l }')
done
melTrack=$(tmpf); mixdown "$melTrack"

long=$(tmpf)
sox -G -R -m -v 0.5 "$bassSoft" -v 0.35 "$padSoft" -v 0.45 "$melTrack" "$long" reverb 25 50 40
# Fold the tail (everything after the loop's end) back onto the start.
body=$(tmpf); sox -R "$long" "$body" trim 0 "$LOOP"
tail=$(tmpf); sox -R "$long" "$tail" trim "$LOOP"
mixed=$(tmpf); sox -G -R -m -v 1 "$body" -v 1 "$tail" "$mixed" trim 0 "$LOOP"
# Background level: peaks around a quarter of full scale.
finish "$mixed" music.wav -12

for f in win lose warning coin caught rescued catch booster button countdown music; do
    printf '%-10s %6.3f s\n' "$f" "$(soxi -D "$OUT/$f.wav")"
done
