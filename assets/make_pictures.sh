#!/bin/sh
# Makes the two pictures of the lab sheet, assets/worksheet.jpg and
# assets/emblem.jpg, from the drawing scripts beside this one.  Both are
# progressive JPEG with a JFIF header; the worksheet is one grey component
# with an ICC grey profile, in the three scans of worksheet.scans, the
# emblem three components with an Exif block.
# Needs python3, ImageMagick's convert and libjpeg-turbo's cjpeg.  Re-run
# after changing a drawing; the outputs are committed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/grey_profile.py" "$work/grey.icc"
python3 "$here/draw_worksheet.py" "$work/worksheet.pgm"
cjpeg -grayscale -scans "$here/worksheet.scans" -quality 95 -icc "$work/grey.icc" \
  -outfile "$here/worksheet.jpg" "$work/worksheet.pgm"

python3 "$here/draw_emblem.py" "$work/emblem.ppm"
# Full-resolution colour: at 40 x 40 halved chroma would smear the quill.
cjpeg -progressive -quality 92 -sample 1x1 -outfile "$work/emblem.jpg" "$work/emblem.ppm"
python3 "$here/insert_exif.py" "$work/emblem.jpg" "$here/emblem.jpg"
