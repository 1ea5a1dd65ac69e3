#!/usr/bin/env bash
# The Debian package: cpack builds it, it holds the program, its data and its desktop files with the
# libraries it needs as dependencies, and lintian finds no errors in it.
# Usage: test_package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/quillmark_*.deb)
info=$(dpkg-deb --info "$deb")
grep -q '^ Package: quillmark$' <<<"$info" || { echo "$info"; exit 1; }
# shlibdeps found the Qt libraries the program links
grep -q '^ Depends:.*libqt6widgets6' <<<"$info" || { echo "no Qt dependency: $info"; exit 1; }
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/quillmark ./usr/share/quillmark/QMTPL.dat ./usr/share/applications/org.quillmark.Quillmark.desktop \
         ./usr/share/mime/packages/org.quillmark.Quillmark.xml ./usr/share/doc/quillmark/copyright; do
  grep -q " $f\$" <<<"$contents" || { echo "$f missing from the package"; exit 1; }
done
# lintian: errors fail, warnings are listed
out=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
echo "$out"
if grep -q '^E: ' <<<"$out"; then exit 1; fi
echo "package ok: $(basename "$deb")"
