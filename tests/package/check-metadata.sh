#!/bin/sh
# The desktop entry and the AppStream metadata as the validators of a distribution see them, offline;
# the metadata's release, and the changelog's first entry, are the version being built.
# Usage: check-metadata.sh SOURCE_DIR VERSION
set -eu
linux="$1/resources/linux"
version="$2"
app=com.veltrane.Kestrava
desktop-file-validate "$linux/$app.desktop"
grep -q '^Keywords=..*;$' "$linux/$app.desktop" || { echo "the desktop entry has no Keywords"; exit 1; }
appstreamcli validate --no-net --pedantic "$linux/$app.metainfo.xml"
grep -q "<release version=\"$version\"" "$linux/$app.metainfo.xml" \
    || { echo "the AppStream metadata has no release entry for $version"; exit 1; }
head -n 1 "$linux/changelog" | grep -q "^kestrava ($version) " \
    || { echo "the changelog does not begin with $version"; exit 1; }
