#!/usr/bin/env bash
# Draws the game's icon: a hider peeking round a wall, just out of the seeker's vision cone, on the
# floor blue of the levels, in the skin colours of hider A and seeker F. Writes the scalable
# app/desktop/icons/hideout.svg and the PNG sizes of the desktop's icon theme (hideout-N.png).
# The sizes up to 32 pixels come from a plainer drawing (no seeker, bigger face) that stays readable
# at a handful of pixels. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
out=app/desktop/icons
command -v rsvg-convert >/dev/null || { echo "make-icon.sh: needs rsvg-convert (apt-get install librsvg2-bin)" >&2; exit 1; }
mkdir -p "$out"

# The cone as a path: apex, heading (degrees off straight down, positive towards the right), half
# angle and length.
cone() {
    awk -v ax="$1" -v ay="$2" -v d="$3" -v h="$4" -v l="$5" 'BEGIN { pi = atan2(0, -1)
        a1 = (d - h) * pi / 180; a2 = (d + h) * pi / 180
        printf "M%s %s L%.1f %.1f L%.1f %.1f Z", ax, ay, ax + l * sin(a1), ay + l * cos(a1), ax + l * sin(a2), ay + l * cos(a2) }'
}

# Opens a drawing: the rounded tile, its floor and the seeker's vision cone (apex x and y, heading,
# half angle, length, as for cone). close_tile lays the sheen on top and ends it.
open_tile() {
    cat <<EOF
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
  <defs>
    <clipPath id="tile"><rect width="512" height="512" rx="112"/></clipPath>
    <linearGradient id="floor" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#aee0ff"/>
      <stop offset="1" stop-color="#74bdf5"/>
    </linearGradient>
    <radialGradient id="cone" cx="$1" cy="$2" r="$5" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#fbffc8"/>
      <stop offset="1" stop-color="#e4f590" stop-opacity="0.5"/>
    </radialGradient>
    <linearGradient id="front" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#ecdabd"/>
      <stop offset="1" stop-color="#dcc5a4"/>
    </linearGradient>
    <linearGradient id="shine" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.22"/>
      <stop offset="0.45" stop-color="#ffffff" stop-opacity="0"/>
    </linearGradient>
  </defs>
  <g clip-path="url(#tile)">
    <rect width="512" height="512" fill="url(#floor)"/>
    <path d="$(cone "$@")" fill="url(#cone)"/>
EOF
}

close_tile() {
    cat <<EOF
    <rect width="512" height="512" fill="url(#shine)"/>
  </g>
</svg>
EOF
}

# A wall block seen slightly from above: top, front and right side; $1..$4 = left, top, right, bottom
# of the front face, $5 = depth.
wall() {
    local l=$1 t=$2 r=$3 b=$4 d=$5
    cat <<EOF
    <ellipse cx="$(((l + r) / 2))" cy="$((b - 2))" rx="$(((r - l) / 2 + 50))" ry="24" fill="#1f5a94" opacity="0.22"/>
EOF
    [ -n "${6:-}" ] && printf '%s\n' "$6"  # whatever stands behind the wall
    cat <<EOF
    <path d="M$l $t L$r $t L$((r + d)) $((t - d)) L$((l + d)) $((t - d)) Z" fill="#fff2de"/>
    <rect x="$l" y="$t" width="$((r - l))" height="$((b - t))" fill="url(#front)"/>
    <path d="M$r $t L$((r + d)) $((t - d)) L$((r + d)) $((b - d)) L$r $b Z" fill="#c9af8c"/>
EOF
}

# The hider's head centred at ($1, $2) with radius $3 (drawn at radius 74 and scaled), eyes turned
# towards the seeker; $4 = "detailed" adds brows and a drop of sweat.
hider_head() {
    local s
    s=$(awk -v r="$3" 'BEGIN { printf "%.4f", r / 74 }')
    echo "    <g transform=\"translate($1 $2) scale($s)\">"
    cat <<EOF
      <circle r="74" fill="#ffd6ad"/>
      <path d="M-74 -8 a74 72 0 0 1 148 0 z" fill="#ff4033"/>
      <path d="M54 -24 q40 -6 58 10 q-20 12 -58 16 z" fill="#e0302a"/>
      <ellipse cx="10" cy="22" rx="17" ry="21" fill="#ffffff"/>
      <ellipse cx="48" cy="22" rx="17" ry="21" fill="#ffffff"/>
      <circle cx="18" cy="15" r="10" fill="#1b2340"/>
      <circle cx="56" cy="15" r="10" fill="#1b2340"/>
EOF
    if [ "$4" = detailed ]; then
        cat <<EOF
      <path d="M-4 -4 q14 -8 28 -4 M36 -8 q14 -4 26 4" stroke="#a8673c" stroke-width="5" fill="none" stroke-linecap="round"/>
      <path d="M86 30 q10 18 0 26 q-10 -8 0 -26 z" fill="#5cc2ff"/>
EOF
    fi
    echo "    </g>"
}

# The full drawing: the seeker at the top right looks down its cone, which passes just beside the
# hider's face; the hider grips the wall's edge.
full() {
    open_tile 404 150 24 28 470
    cat <<EOF
    <ellipse cx="404" cy="146" rx="46" ry="38" fill="#cc1a1f"/>
    <circle cx="404" cy="100" r="34" fill="#ffd6ad"/>
    <ellipse cx="410" cy="114" rx="7" ry="8" fill="#1b2340"/>
    <ellipse cx="430" cy="114" rx="7" ry="8" fill="#1b2340"/>
    <path d="M400 100 l17 5 M423 105 l17 -5" stroke="#1b2340" stroke-width="5" stroke-linecap="round"/>
    <path d="M368 90 a36 34 0 0 1 72 0 z" fill="#1a2666"/>
    <rect x="362" y="84" width="90" height="12" rx="6" fill="#10183f"/>
    <circle cx="404" cy="70" r="7" fill="#ffd633"/>
EOF
    wall 14 198 266 452 22 "$(hider_head 294 270 74 detailed)"
    cat <<EOF
    <rect x="272" y="322" width="34" height="14" rx="7" fill="#2f55c8"/>
    <rect x="272" y="338" width="36" height="14" rx="7" fill="#2f55c8"/>
    <rect x="272" y="354" width="32" height="14" rx="7" fill="#2f55c8"/>
EOF
    close_tile
}

# The plain drawing for small sizes: wall, a big face and the cone sweeping just over it.
small() {
    open_tile 540 200 -125 18 560
    wall 0 150 232 470 28 "$(hider_head 290 308 112 plain)"
    close_tile
}

full >"$out/hideout.svg"
tmp=$(mktemp --suffix=.svg)
trap 'rm -f "$tmp"' EXIT
small >"$tmp"
for size in 16 22 24 32 48 64 128 256 512; do
    source="$out/hideout.svg"
    [ "$size" -le 32 ] && source="$tmp"
    rsvg-convert -w "$size" -h "$size" "$source" -o "$out/hideout-$size.png"
done
echo "make-icon.sh: wrote $out/hideout.svg and hideout-{16..512}.png"
