#!/usr/bin/python3
"""web/page_strings.py: which texts of the pages it finds, and that a page text without a translation stops it."""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "web"))
import page_strings  # noqa: E402

PAGE = """<!doctype html>
<html><head><meta charset="utf-8"><title data-i18n>A  title
  on two lines</title>
<meta name="description" data-i18n-content="The description"></head>
<body><p data-i18n="Explicit key">shown text</p>
<label for="x" data-i18n>Label &amp; more</label><input id="x" data-i18n-placeholder="Type here"><br>
<p>not marked</p><img alt="" src="a.svg"><span data-i18n>Last</span></body></html>
"""

SCRIPT = """// a page script
import {t, marked} from './i18n.js';
const labels = [marked('Kept'), 'not marked'];
show(t('Shown {}', 3) + t("Double \\"quoted\\""));
"""


class PageStringsTest(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="page-strings-"))
        (self.folder / "page.html").write_text(PAGE, encoding="utf-8")
        (self.folder / "page.js").write_text(SCRIPT, encoding="utf-8")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_finds_the_marked_texts_of_html_and_scripts(self):
        cases = [
            (page_strings.html_keys([self.folder / "page.html"]),
             ["A title on two lines", "The description", "Explicit key", "Label & more", "Type here", "Last"]),
            (page_strings.js_keys([str(self.folder / "page.js")]), ["Kept", "Shown {}", 'Double "quoted"']),
        ]
        for found, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(found, expected)

    def catalogue(self, translated):
        entries = [f'msgid {json.dumps(k)}\nmsgstr {json.dumps("pt " + k)}\n' for k in translated]
        po = self.folder / "pt_BR.po"
        po.write_text('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n' + "\n".join(entries),
                      encoding="utf-8")
        return po

    def run_json(self, po):
        output = self.folder / "pt_BR.json"
        result = subprocess.run([sys.executable, str(REPO / "web/page_strings.py"), "json", str(po), str(output),
                                 "--html", str(self.folder / "page.html"), "--js", str(self.folder / "page.js")],
                                capture_output=True, text=True, check=False)
        return result, output

    def test_json_holds_each_translation_and_a_missing_one_stops_the_build(self):
        keys = page_strings.html_keys([self.folder / "page.html"]) + ["Kept", "Shown {}", 'Double "quoted"']
        result, output = self.run_json(self.catalogue(keys))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(json.loads(output.read_text(encoding="utf-8")), {k: "pt " + k for k in keys})
        output.unlink()
        result, output = self.run_json(self.catalogue([k for k in keys if k != "Shown {}"]))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("Shown {}", result.stderr)
        self.assertFalse(output.exists())


if __name__ == "__main__":
    unittest.main(verbosity=2)
