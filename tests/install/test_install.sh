#!/usr/bin/env bash
# An installation works: installed to a temporary prefix, the program finds its data there, prints a label
# file, and its desktop entry, metainfo and file type are valid and recognised.
# Usage: test_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
qm=$prefix/bin/quillmark
[ -x "$qm" ] || { echo "no installed executable"; exit 1; }
[ -f "$prefix/share/quillmark/QMTPL.dat" ] || { echo "no installed catalogue"; exit 1; }
[ -f "$prefix/share/quillmark/help/index.html" ] || { echo "no installed help"; exit 1; }
[ -f "$prefix/share/quillmark/bmbrush/WOOD.BMP" ] || { echo "no installed textures"; exit 1; }

# an installed program keeps its settings and scratch files in the user's configuration folder
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
unset QUILLMARK_HOME

catalogue=$("$qm" catalogue)
lines=$(wc -l <<<"$catalogue")
[ "$lines" -gt 300 ] || { echo "installed catalogue lists $lines sheets"; exit 1; }
grep -q '5160' <<<"$catalogue" || { echo "Avery 5160 missing from the installed catalogue"; exit 1; }

# a label file made by the installed program prints
"$qm" convert "$src/examples/parts-bin.QM" "$work/copy.QM"
"$qm" print "$work/copy.QM" -o "$work/out.pdf" --pages 2
[ "$(head -c 5 "$work/out.pdf")" = "%PDF-" ] || { echo "installed print made no PDF"; exit 1; }
pdfinfo "$work/out.pdf" | grep -q '^Pages: *2$' || { echo "installed print did not make 2 pages"; exit 1; }
# nothing was written beside the installed program
[ -z "$(ls "$prefix/bin" | grep -v '^quillmark$')" ] || { echo "files written into bin/"; ls "$prefix/bin"; exit 1; }

desktop-file-validate "$prefix/share/applications/org.quillmark.Quillmark.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.quillmark.Quillmark.metainfo.xml" >/dev/null
for size in 16 22 24 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/org.quillmark.Quillmark.png" ] || { echo "no $size icon"; exit 1; }
done

# the file type: by extension, and by the stream's signature whatever the name
mkdir -p "$XDG_DATA_HOME/mime/packages"
cp "$prefix/share/mime/packages/org.quillmark.Quillmark.xml" "$XDG_DATA_HOME/mime/packages/"
update-mime-database "$XDG_DATA_HOME/mime"
printf '\001\000\001' > "$work/empty.QM"
printf '\001TPF0\014TKPLabel\000' > "$work/label-without-extension"
for f in "$work/copy.QM" "$work/empty.QM" "$work/label-without-extension"; do
  type=$(XDG_DATA_DIRS=/usr/share mimetype --database="$XDG_DATA_HOME/mime" -b "$f" 2>/dev/null || true)
  [ "$type" = "application/x-quillmark-label" ] || { echo "$f is '$type'"; exit 1; }
done
echo "installation ok: $lines sheets"
