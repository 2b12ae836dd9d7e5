#!/usr/bin/env python3
"""The teacher's notes as one HTML page: docs/teacher.md through
python3-markdown (tables included), its pictures inside the page as data
URIs, so that the one file can be copied anywhere (the package's doc folder,
the Windows archives and installers, a web folder) and still shows them.
The same Markdown gives the same bytes.

    teacher_html.py <teacher.md> <teacher.html>
"""
import base64
import html
import os
import re
import sys

import markdown

PAGE = """<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<style>
body {{ font-family: Arial, "Liberation Sans", sans-serif; line-height: 1.45;
       max-width: 52em; margin: 1em auto; padding: 0 1em; color: #111; }}
table {{ border-collapse: collapse; margin: 0.8em 0; }}
th, td {{ border: 1px solid #999; padding: 0.2em 0.5em; vertical-align: top; }}
th {{ background: #eee; }}
img {{ max-width: 100%; height: auto; border: 1px solid #ccc; }}
code {{ background: #f3f3f3; padding: 0 0.2em; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""

MIME = {".png": "image/png", ".jpg": "image/jpeg", ".jpeg": "image/jpeg"}


def inline_pictures(body, folder):
    """Each <img src="file"> beside the Markdown becomes a data URI."""

    def data_uri(match):
        src = html.unescape(match.group(2))
        kind = MIME.get(os.path.splitext(src)[1].lower())
        path = os.path.join(folder, src)
        if kind is None or not os.path.isfile(path):
            raise SystemExit(f"teacher_html.py: no picture {path} to put in the page")
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        return f'{match.group(1)}data:{kind};base64,{data}{match.group(3)}'

    return re.sub(r'(<img [^>]*src=")([^":]+)(")', data_uri, body)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: teacher_html.py <teacher.md> <teacher.html>")
    source, target = sys.argv[1:]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    title = next((line[2:].strip() for line in text.splitlines() if line.startswith("# ")), "")
    body = markdown.markdown(text, extensions=["tables"], output_format="html")
    body = inline_pictures(body, os.path.dirname(os.path.abspath(source)))
    page = PAGE.format(title=html.escape(title), body=body)
    with open(target + ".partial", "w", encoding="utf-8", newline="\n") as f:
        f.write(page)
    os.replace(target + ".partial", target)


if __name__ == "__main__":
    main()
