#!/usr/bin/python3
"""Makes the web font of the browser version and its licence file.

The font is IPAGothic cut down to the characters the game can show: every
printable ASCII character and every other character written in the sources
named on the command line (the game's texts, the menu and dialog templates,
the page's own words). The IPA Font License lets a subset be passed on as a
derived program under another name, with the licence and a note on how to go
back to the original; so the font is renamed "Kolvane Gothic" and the licence
file carries that note.

  make_font.py --font ipag.ttf --copyright copyright --output kolvane-gothic.woff2
               --licence kolvane-gothic-LICENSE.txt SOURCE...
"""
import argparse
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Kolvane Gothic"
POSTSCRIPT = "KolvaneGothic"

HEADER = """\
kolvane-gothic.woff2 is a derived program of IPAGothic (ipag.ttf, IPA Font
version 003.03), made for the browser version of Kolvane. It holds only the
characters the game can show, and it is named "{family}" because the licence
below (Article 3.1 (4)) does not let a derived program keep the original's
name. It was made by platform/web/make_font.py of the Kolvane sources, with
the subsetter of fontTools; no other file was made on the way.

To use the original program instead (Article 3.1 (2)): take ipag.ttf from
https://moji.or.jp/ipafont/ or from Debian's package fonts-ipafont-gothic
(/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf), put it beside index.html,
and in index.html replace both "kolvane-gothic.woff2" by "ipag.ttf" and
format("woff2") by format("truetype").

The derived program is licensed under the IPA Font License Agreement v1.0,
as follows (Japanese first, then English).

""".format(family=FAMILY)


def characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(chars))


def licence_text(copyright_path):
    """The IPA-1 licence paragraph of a Debian copyright file, as plain text."""
    with open(copyright_path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        if line.strip() == "License: IPA-1" and i + 1 < len(lines) and lines[i + 1].startswith(" "):
            body = []
            for text in lines[i + 1:]:
                if not text.startswith(" "):
                    break
                text = text[1:]
                body.append("" if text == "." else text)
            return "\n".join(body).rstrip() + "\n"
    sys.exit("make_font.py: no IPA-1 licence text in " + copyright_path)


def rename(font):
    names = font["name"]
    for record in names.names:
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID in (4, 18):
            record.string = FAMILY
        elif record.nameID == 3:
            record.string = FAMILY + " (subset of IPAGothic)"
        elif record.nameID == 6:
            record.string = POSTSCRIPT


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--font", required=True)
    parser.add_argument("--copyright", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()

    options = subset.Options()
    options.flavor = "woff2"
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = TTFont(args.font)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters(args.sources))
    subsetter.subset(font)
    rename(font)
    font.flavor = "woff2"
    font.save(args.output)

    with open(args.licence, "w", encoding="utf-8") as f:
        f.write(HEADER + licence_text(args.copyright))


if __name__ == "__main__":
    main()
