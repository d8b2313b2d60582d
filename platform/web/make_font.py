#!/usr/bin/python3
"""Makes the web fonts of the browser version and their licence files.

Two fonts, each cut down to the characters the game can show: every
printable ASCII character, every character of every text of every language
(the table the game's kolvane-texts writes) and every other character written
in the sources named on the command line (the board's marks, the page's own
words), as far as the font has them.

- kolvane-gothic.woff2 from IPAGothic, the face "ＭＳ ゴシック" of Japanese and
  of the languages written in Latin letters. The IPA Font License lets a
  subset be passed on as a derived program under another name, with the
  licence and a note on how to go back to the original; so it is renamed
  "Kolvane Gothic" and the licence file carries that note.
- kolvane-mono.woff2 from WenQuanYi Micro Hei Mono, the fixed-pitch face of
  Korean, both Chinese and Russian (IPAGothic has no Hangul, lacks simplified
  Han and draws Cyrillic full-width). It is under the Apache License 2.0; the
  licence file says that it was changed and how.

  make_font.py --texts texts.tsv
               --gothic ipag.ttf --gothic-copyright copyright --gothic-output kolvane-gothic.woff2
               --gothic-licence kolvane-gothic-LICENSE.txt
               --mono wqy-microhei.ttc --mono-index 1 --mono-licence-text Apache-2.0
               --mono-output kolvane-mono.woff2 --mono-licence kolvane-mono-LICENSE.txt SOURCE...
"""
import argparse
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

GOTHIC_FAMILY = "Kolvane Gothic"
GOTHIC_POSTSCRIPT = "KolvaneGothic"

GOTHIC_HEADER = """\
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

""".format(family=GOTHIC_FAMILY)

MONO_HEADER = """\
kolvane-mono.woff2 is a modified copy of WenQuanYi Micro Hei Mono (face 1 of
wqy-microhei.ttc, version 0.2.0-beta, from Debian's package
fonts-wqy-microhei), made for the browser version of Kolvane.

  Copyright (c) 2008-2009 The WenQuanYi Project Board of Trustees,
  Qianqian Fang and mozbug. Based on the Droid font family:
  copyright (c) 2006-2008 Google Corporation, Steve Matteson, Ascender Corp.

The change: it holds only the characters the game can show. It was made by
platform/web/make_font.py of the Kolvane sources, with the subsetter of
fontTools; its names are those of the original. The original is offered
under the Apache License, Version 2.0, or the GNU General Public License
version 3 or later with a font exception; this copy is passed on under the
Apache License, Version 2.0, as follows.

"""


def characters(texts_path, paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    with open(texts_path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t", 2)
            if len(fields) == 3:
                chars.update(c for c in fields[2] if c.isprintable())
    for path in paths:
        with open(path, encoding="utf-8") as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F and c.isprintable())
    return chars


def ipa_licence_text(copyright_path):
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
        if record.nameID in (1, 16, 4, 18):
            record.string = GOTHIC_FAMILY
        elif record.nameID == 3:
            record.string = GOTHIC_FAMILY + " (subset of IPAGothic)"
        elif record.nameID == 6:
            record.string = GOTHIC_POSTSCRIPT


def cut(path, index, chars, output, renamed):
    font = TTFont(path, fontNumber=index)
    cmap = font.getBestCmap()
    options = subset.Options()
    options.flavor = "woff2"
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in chars if ord(c) in cmap))
    subsetter.subset(font)
    if renamed:
        rename(font)
    font.flavor = "woff2"
    font.save(output)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--texts", required=True)
    parser.add_argument("--gothic", required=True)
    parser.add_argument("--gothic-copyright", required=True)
    parser.add_argument("--gothic-output", required=True)
    parser.add_argument("--gothic-licence", required=True)
    parser.add_argument("--mono", required=True)
    parser.add_argument("--mono-index", type=int, default=1)
    parser.add_argument("--mono-licence-text", required=True)
    parser.add_argument("--mono-output", required=True)
    parser.add_argument("--mono-licence", required=True)
    parser.add_argument("sources", nargs="*")
    args = parser.parse_args()

    chars = characters(args.texts, args.sources)
    cut(args.gothic, 0, chars, args.gothic_output, True)
    cut(args.mono, args.mono_index, chars, args.mono_output, False)

    with open(args.gothic_licence, "w", encoding="utf-8") as f:
        f.write(GOTHIC_HEADER + ipa_licence_text(args.gothic_copyright))
    with open(args.mono_licence_text, encoding="utf-8") as f:
        apache = f.read()
    with open(args.mono_licence, "w", encoding="utf-8") as f:
        f.write(MONO_HEADER + apache)


if __name__ == "__main__":
    main()
