#!/usr/bin/env bash
# Makes docs/ink_light.png and docs/vertical.png: titles written on a held sheet that darkens
# across, under the holder's thumbs, in flat colour (left) and in the sheet's light (right); and
# titles in columns on the base photograph. Needs python3-pil and ImageMagick, and the program
# built at build/bin/marevisk (or the one given as $1).
set -euo pipefail
cd "$(dirname "$0")"
marevisk="${1:-../build/bin/marevisk}"
export QT_QPA_PLATFORM=offscreen
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A made-up photo: a wall, a sheet seen at a slant whose paper darkens from left to right, two
# thumbs over its lower edge and a finger over its upper edge.
# Debian's Python, with python3-pil, whatever else is first on the path.
/usr/bin/python3 - "$work/photo.png" <<'PY'
import random, sys
from PIL import Image, ImageDraw, ImageFilter
w, h = 640, 480
img = Image.new("RGB", (w, h), (120, 110, 100))
d = ImageDraw.Draw(img)
for x in range(-h, w, 40):
    d.line([(x, 0), (x + h, h)], fill=(104, 96, 90), width=14)
sheet = [(150, 110), (510, 80), (540, 380), (120, 400)]
mask = Image.new("L", (w, h), 0)
ImageDraw.Draw(mask).polygon(sheet, fill=255)
paper = Image.new("RGB", (w, h))
for x in range(w):
    t = min(max((x - 120) / 420, 0), 1)
    v = round(250 - 70 * t)
    ImageDraw.Draw(paper).line([(x, 0), (x, h)], fill=(v, v - 1, v - 5))
img.paste(paper, (0, 0), mask)
skin = (214, 160, 126)
for box in [(180, 318, 262, 410), (392, 306, 470, 400), (296, 56, 356, 118)]:
    d.ellipse(box, fill=skin)
img = img.filter(ImageFilter.GaussianBlur(0.7))
random.seed(7)
px = img.load()
for y in range(h):
    for x in range(w):
        n = random.randint(-4, 4)
        r, g, b = px[x, y]
        px[x, y] = (max(0, min(255, r + n)), max(0, min(255, g + n)), max(0, min(255, b + n)))
img.save(sys.argv[1])
PY

for ink in light flat; do
    flat=()
    [ "$ink" = flat ] && flat=(--flat-ink 1 --flat-ink 2)
    "$marevisk" render --background "$work/photo.png" \
        --title 1=恭喜发财 --colour 1=#c00000 --effect 1=shadow --on-sheet 1 \
        --title "2=Happy New Year" --colour 2=#1a3c9a --on-sheet 2 "${flat[@]}" \
        --size 640x480 -o "$work/$ink.png"
done
convert "$work/flat.png" "$work/light.png" +append -resize 50% -strip ink_light.png

"$marevisk" render --title 1=恭喜发财万事如意 --colour 1=#c00000 --on-sheet 1 --vertical 1 \
    --title 2=新年快乐 --on-sheet 2 --vertical 2 --size placard -o "$work/columns.png"
"$marevisk" render --title 1=恭喜发财 --colour 1=#c00000 --on-sheet 1 --vertical 1 \
    --title "2=Happy 2027" --on-sheet 2 --size placard -o "$work/mixed.png"
convert "$work/columns.png" "$work/mixed.png" +append -strip vertical.png
ls -l ink_light.png vertical.png
