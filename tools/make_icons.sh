#!/usr/bin/env bash
# Renders the application icon (packaging/org.quillmark.Quillmark.svg) into the PNG sizes the desktop uses,
# packaging/icons/SIZE/org.quillmark.Quillmark.png. Needs rsvg-convert (Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "icons/$size"
  rsvg-convert -w "$size" -h "$size" org.quillmark.Quillmark.svg -o "icons/$size/org.quillmark.Quillmark.png"
done
