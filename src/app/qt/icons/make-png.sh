#!/usr/bin/env bash
# Draws shotdater.png, the 32 x 32 icon, with the shapes of shotdater.svg (ImageMagick).
set -euo pipefail
cd "$(dirname "$0")"
convert -size 32x32 xc:none \
  -fill '#37474f' -draw 'roundrectangle 11,5 20.99,9.99 1.5,1.5' \
  -fill '#455a64' -draw 'roundrectangle 2,9 29.99,27.99 3,3' \
  -fill '#546e7a' -draw 'roundrectangle 2,9 29.99,12.99 2,2' \
  -fill '#ffb300' -draw 'circle 25.5,12.5 25.5,14' \
  -fill '#263238' -draw 'circle 16,18.5 16,26.5' \
  -fill '#ffffff' -draw 'circle 16,18.5 16,25' \
  -fill none -stroke '#1e88e5' -strokewidth 1.6 -draw 'stroke-linecap round path "M16 18.5 V14 M16 18.5 H19.5"' \
  -stroke none -fill '#1e88e5' -draw 'circle 16,18.5 16,19.5' \
  png32:shotdater.png
