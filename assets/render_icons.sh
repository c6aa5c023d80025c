#!/usr/bin/env bash
# Renders the desktop icon sizes of the hicolor theme from icon.svg into icons/N.png (N by N
# pixels). Needs rsvg-convert (Debian: librsvg2-bin). The outputs are committed, so building and
# packaging do not need this.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p icons
for n in 16 22 24 32 48 64 128 256; do
  # Drawn at each size from the vector source, never enlarged from a smaller picture.
  rsvg-convert --width "$n" --height "$n" --format png --output "icons/$n.png" icon.svg
done
file icons/*.png
