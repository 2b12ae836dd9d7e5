#!/usr/bin/env bash
# The Windows build's headless frames are the Linux build's, byte for byte:
# the same click scripts through the same layer, the same faces (GDI hands
# FreeType the files fontconfig finds), the same pictures.
#   frames_match.sh <linux lab8_frames> <windows lab8_frames.exe>  (Wine set up)
set -uo pipefail
LINUX_TOOL=${1:?usage: frames_match.sh <linux lab8_frames> <windows lab8_frames.exe>}
WINDOWS_TOOL=${2:?usage: frames_match.sh <linux lab8_frames> <windows lab8_frames.exe>}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$(dirname "$0")/../desktop/check.sh"

mkdir "$WORK/linux" "$WORK/windows"
check "the Linux build writes its frames" "$LINUX_TOOL" "$WORK/linux"
check "the Windows build writes its frames under Wine" wine "$WINDOWS_TOOL" "$WORK/windows"
frames=$(cd "$WORK/linux" && ls)
check "both wrote the same frames" [ "$frames" = "$(cd "$WORK/windows" && ls)" ]
check "the initial window and the 19 worksheet rows among them" \
  test -s "$WORK/linux/initial.ppm" -a -s "$WORK/linux/rows.ppm"
for frame in $frames; do
  check "$frame is byte for byte the same" cmp -s "$WORK/linux/$frame" "$WORK/windows/$frame"
done
echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
