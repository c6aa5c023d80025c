#!/usr/bin/env bash
# Renders the committed pictures from their sources. Needs ImageMagick (Debian: imagemagick) with
# rsvg-convert (librsvg2-bin), which it calls for SVG; convert is named by its full path so that
# no other convert on the PATH stands in for it.
# The outputs are committed, so building the program does not need this.
set -euo pipefail
cd "$(dirname "$0")"
# Debian's ImageMagick, whatever else is first on the path.
CONVERT=/usr/bin/convert
# The photo: baseline (not progressive) JPEG, 4:2:0, no metadata; a little grain makes it read
# as a photograph and brings it to about 26 KB.
$CONVERT -density 96 base_photo.svg -resize 283x410! \
  -seed 7 -attenuate 0.35 +noise Gaussian \
  -strip -interlace none -sampling-factor 2x2 -quality 88 base_photo.jpg
# Its twin at four times the size, for full-quality exports: the same source and grain, drawn
# at four times the density rather than enlarged.
$CONVERT -density 384 base_photo.svg -resize 1132x1640! \
  -seed 7 -attenuate 0.35 +noise Gaussian \
  -strip -interlace none -sampling-factor 2x2 -quality 90 base_photo_4x.jpg
$CONVERT -background none -density 96 icon.svg -resize 128x128 -strip PNG32:icon.png
identify base_photo.jpg base_photo_4x.jpg icon.png
ls -l base_photo.jpg base_photo_4x.jpg icon.png
