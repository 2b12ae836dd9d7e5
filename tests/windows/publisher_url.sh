#!/usr/bin/env bash
# A school's own build: -DLAB8_PUBLISHER_URL puts its address in the sheet's
# footer, the metainfo (homepage, screenshot, as https) and the Windows
# version resource; a build without it keeps the footer's text of old.
# Only the units that carry the address are built (the footer's and the
# resource's), in a tree of their own beside the program's.
#   publisher_url.sh <source-dir> <work-dir> <the packed x86_64 lab8.exe>
set -uo pipefail
ROOT=${1:?usage: publisher_url.sh <source-dir> <work-dir> <lab8.exe>}
TREE=${2:?usage: publisher_url.sh <source-dir> <work-dir> <lab8.exe>}/publisher-url
PACKED=${3:?usage: publisher_url.sh <source-dir> <work-dir> <lab8.exe>}
. "$ROOT/tests/desktop/check.sh"
. "$ROOT/scripts/windows.sh"
DEFAULT=http://lab8.example.org
URL=http://school.example.net/lab8/
HTTPS=https://school.example.net/lab8
FOOTER_UNIT=app/form1.cpp.obj
RESOURCE=lab8.rc.res

# The packed program of a build without the option shows the address of old.
check "by default the footer is \"$DEFAULT\", as it always was" \
  grep -qxF "$DEFAULT" <(strings -n 8 "$PACKED")

build_program x86_64 "$TREE" "$FOOTER_UNIT $RESOURCE" -DBUILD_TESTING=OFF \
  -DLAB8_PUBLISHER_URL="$URL" >"$TREE.log" 2>&1
check "a tree configured with -DLAB8_PUBLISHER_URL=$URL builds the footer and the resource" \
  test -f "$TREE/CMakeFiles/lab8_app.dir/$FOOTER_UNIT" -a -f "$TREE/CMakeFiles/lab8.dir/$RESOURCE"
footer_strings() { strings -n 8 "$TREE/CMakeFiles/lab8_app.dir/$FOOTER_UNIT"; }
check "the footer shows $URL" grep -qxF "$URL" <(footer_strings)
check "  ... and no longer $DEFAULT" bash -c '! grep -qF "$1" <<<"$2"' _ "$DEFAULT" "$(footer_strings)"
check "the version resource names it (Comments)" grep -qF "VALUE \"Comments\", \"$URL\"" \
  <(x86_64-w64-mingw32-windres -J coff -i "$TREE/CMakeFiles/lab8.dir/$RESOURCE" -O rc 2>/dev/null)
METAINFO=$(ls "$TREE"/share/*.metainfo.xml)
check "the metainfo's homepage is $HTTPS" grep -qF "<url type=\"homepage\">$HTTPS</url>" "$METAINFO"
check "  ... and its screenshot is under it" grep -qF ">$HTTPS/screenshot.png</image>" "$METAINFO"
check "  ... which appstreamcli accepts" appstreamcli validate --pedantic --strict --no-net "$METAINFO"
refuses() { ! cmake -S "$ROOT" -B "$TREE-bad" -DLAB8_PUBLISHER_URL='ftp://school"' >/dev/null 2>&1; }
check "an address that is no http(s) address is refused at configure time" refuses
rm -rf "$TREE-bad"

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
