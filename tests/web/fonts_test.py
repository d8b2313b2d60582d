#!/usr/bin/python3
"""Every character of every text of every language is in the font that the
page draws it in: the font the page serves under the language's face (the
texts' table as kolvane-texts writes it, the fonts' cmaps, index.html's
@font-face rules), and the page's menus, boxes and dialogs take that face in
that language.

  fonts_test.py TEXTS_TSV SITE_DIR
"""
import os
import re
import sys
import unittest

from fontTools.ttLib import TTFont

TEXTS, SITE = sys.argv[1], sys.argv[2]
GAME_FACE = "ＭＳ ゴシック"


def read_texts():
    rows = []
    with open(TEXTS, encoding="utf-8") as f:
        for line in f:
            code, face, text = line.rstrip("\n").split("\t", 2)
            rows.append((code, face, text))
    return rows


def page():
    with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
        return f.read()


def served_faces(html):
    """face name -> the font file the page serves under it"""
    return dict(re.findall(r'@font-face\s*{\s*font-family:\s*"([^"]+)";\s*src:\s*url\("([^"]+)"\)', html))


class FontsTest(unittest.TestCase):
    def test_every_character_is_in_the_font_of_its_face(self):
        faces = served_faces(page())
        cmaps = {}
        missing = {}
        for code, face, text in read_texts():
            self.assertIn(face, faces, "the page serves no font for " + face)
            name = faces[face]
            if name not in cmaps:
                cmaps[name] = TTFont(os.path.join(SITE, name)).getBestCmap()
            for c in text:
                if ord(c) not in cmaps[name]:
                    missing.setdefault((code, name), set()).add(c)
        self.assertEqual({k: "".join(sorted(v)) for k, v in missing.items()}, {})

    def test_the_page_speaks_each_language_in_its_face(self):
        html = page()
        faces = {code: face for code, face, _ in read_texts()}
        self.assertGreaterEqual(len(faces), 2)
        for code, face in faces.items():
            if face == GAME_FACE:
                continue
            rule = re.search(r'\n:lang\(' + re.escape(code) + r'\) { font-family: "([^"]+)"', html)
            self.assertIsNotNone(rule, "no font rule for " + code)
            self.assertEqual(rule.group(1), face, code)
        self.assertRegex(html, r'\nbody { font: 13px "' + GAME_FACE + '"')
        self.assertRegex(html, r'\n\[lang\] { font-family: "' + GAME_FACE + '"')

    def test_each_font_has_its_licence_beside_it(self):
        for name in set(served_faces(page()).values()):
            licence = os.path.join(SITE, name.replace(".woff2", "-LICENSE.txt"))
            self.assertTrue(os.path.getsize(licence) > 1000, licence)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
