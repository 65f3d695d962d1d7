#!/usr/bin/python3
"""The page texts of the browser edition: gathered for the catalogue's template, and their translations as JSON.

The texts are English keys of po/pt_BR.po.  In HTML an element marked data-i18n carries its text as key (or the
attribute's value when given) and data-i18n-ATTRIBUTE the key of that attribute; in JavaScript t("...") and
marked("...") take a key, which xgettext finds.
"""
import argparse
import html.parser
import json
import pathlib
import re
import subprocess
import sys

import polib

JS_KEYWORDS = ["t", "marked"]


class _KeyCollector(html.parser.HTMLParser):
    """Collects the keys of one HTML file in the order they appear."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.keys = []
        self._open = []  # [tag, collected text or None] for each element still open

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        for name, value in attrs:
            if name.startswith("data-i18n-") and value:
                self.keys.append(value)
        text = None
        if "data-i18n" in attributes:
            if attributes["data-i18n"]:
                self.keys.append(attributes["data-i18n"])
            else:
                text = []
        if tag not in ("meta", "link", "input", "img", "br"):
            self._open.append([tag, text])

    def handle_data(self, data):
        for _, text in self._open:
            if text is not None:
                text.append(data)

    def handle_endtag(self, tag):
        while self._open:
            open_tag, text = self._open.pop()
            if text is not None:
                key = re.sub(r"\s+", " ", "".join(text)).strip()
                if not key:
                    raise ValueError(f"an empty <{open_tag} data-i18n>")
                self.keys.append(key)
            if open_tag == tag:
                break


def html_keys(paths):
    keys = []
    for path in paths:
        collector = _KeyCollector()
        try:
            collector.feed(pathlib.Path(path).read_text(encoding="utf-8"))
            collector.close()
        except ValueError as error:
            sys.exit(f"{path}: {error}")
        keys += collector.keys
    return list(dict.fromkeys(keys))


def js_keys(paths, xgettext="xgettext"):
    """The keys xgettext finds in the JavaScript files."""
    if not paths:
        return []
    keywords = [f"--keyword={k}" for k in JS_KEYWORDS]
    template = subprocess.run(
        [xgettext, "--from-code=UTF-8", "--language=JavaScript", "--no-location", *keywords, "-o", "-", *paths],
        check=True, capture_output=True, text=True).stdout
    return [entry.msgid for entry in polib.pofile(template)] if template else []


def write_stub(output, html_paths):
    """A JavaScript file of t("...") calls, one per HTML key, for xgettext to read with the sources."""
    lines = ["// The texts of the HTML pages, for xgettext; written by web/page_strings.py."]
    lines += [f"t({json.dumps(key, ensure_ascii=False)});" for key in html_keys(html_paths)]
    pathlib.Path(output).write_text("\n".join(lines) + "\n", encoding="utf-8")


def write_json(output, po_path, html_paths, js_paths, xgettext):
    """The translation of every page key; a key without one stops the build."""
    translations = {e.msgid: e.msgstr for e in polib.pofile(po_path) if e.translated() and not e.obsolete}
    keys = list(dict.fromkeys(html_keys(html_paths) + js_keys(js_paths, xgettext)))
    missing = [key for key in keys if key not in translations]
    if missing:
        sys.exit(f"{po_path} translates no page text {missing!r}: add it (msgmerge from the template) and translate it")
    text = json.dumps({key: translations[key] for key in keys}, ensure_ascii=False, indent=0, sort_keys=True) + "\n"
    target = pathlib.Path(output)
    if not target.exists() or target.read_text(encoding="utf-8") != text:
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    stub = commands.add_parser("stub", help="write the HTML keys as t() calls for xgettext")
    stub.add_argument("output")
    stub.add_argument("html", nargs="+")
    catalogue = commands.add_parser("json", help="write the page keys' translations as JSON")
    catalogue.add_argument("po")
    catalogue.add_argument("output")
    catalogue.add_argument("--html", nargs="*", default=[])
    catalogue.add_argument("--js", nargs="*", default=[])
    catalogue.add_argument("--xgettext", default="xgettext", help="the xgettext program")
    args = parser.parse_args()
    if args.command == "stub":
        write_stub(args.output, args.html)
    else:
        write_json(args.output, args.po, args.html, args.js, args.xgettext)


if __name__ == "__main__":
    main()
