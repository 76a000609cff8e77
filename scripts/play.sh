#!/usr/bin/env bash
# Builds the release game and starts it: a window when there is a display, a headless demo otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target hideout
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/hideout "$@"
else
  echo "No display found: running a headless demo (the bot plays for 60 seconds)."
  exec build/release/app/hideout --headless --autoplay --seconds 60 "$@"
fi
