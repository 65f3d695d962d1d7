#!/usr/bin/python3
"""The browser edition as a student meets it on a phone (360 px wide), in Portuguese and in English: the calculator's
result in view, the decimal comma, files from a spreadsheet, errors in view, what a screen reader hears, zoom, and the
accessibility check (axe-core, WCAG 2.1 level AA) on every page.

Environment: as browser_kit.py says.
"""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from browser_kit import EXAMPLES, NATIVE_BIN, PAGES, SCREENSHOTS, BrowserCase, native  # noqa: E402

AXE = pathlib.Path(__file__).parent / "node_modules" / "axe-core" / "axe.min.js"
LANGUAGES = ["pt", "en"]


class PhoneTest(BrowserCase):
    def setUp(self):
        self.phone()

    def tearDown(self):
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def phone(self, zoom=1):
        """A 360 x 740 phone; at zoom 2 the page has half the CSS pixels, as at 200 %."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 360 // zoom, "height": 740 // zoom, "deviceScaleFactor": zoom, "mobile": True})

    def text(self, selector):
        return self.driver.execute_script("return document.querySelector(arguments[0]).textContent;", selector)

    def in_view(self, selector):
        """Whether the element lies wholly inside the window."""
        return self.driver.execute_script("""
            const r = document.querySelector(arguments[0]).getBoundingClientRect();
            return r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth && r.height > 0
                || [r.top, r.left, r.bottom, r.right, innerHeight, innerWidth];""",
                                          selector)

    def terminal(self, answers):
        """The native terminal program's rows for the answers, trailing blanks dropped."""
        run = subprocess.run([str(NATIVE_BIN / "testetau")], input="".join(a + "\n" for a in answers).encode(),
                             capture_output=True, cwd=self.home, check=False)
        return [line.rstrip(" ") for line in run.stdout.decode().rstrip("\n").split("\n")]

    def test_the_result_row_is_wholly_in_view(self):
        for language in LANGUAGES:
            with self.subTest(language=language):
                rows, kind, _ = self.calculator(["0.05", "10", "5"], language)
                self.assertEqual(rows, self.terminal(["0.05", "10", "5"]), "the rows are not the program's")
                row = next(i for i, r in enumerate(rows) if "2.10" in r)
                # The visible part of the row's text against the console's visible box.
                edges = self.driver.execute_script("""
                    const frame = document.querySelector('.console-frame');
                    const text = document.getElementById('console').firstChild;
                    const rows = text.data.split('\\n');
                    const start = rows.slice(0, arguments[0]).join('\\n').length + (arguments[0] > 0 ? 1 : 0);
                    const row = rows[arguments[0]];
                    const range = document.createRange();
                    range.setStart(text, start + row.search(/\\S/));
                    range.setEnd(text, start + row.trimEnd().length);
                    const r = range.getBoundingClientRect(), f = frame.getBoundingClientRect();
                    return [r.left, r.right, f.left + frame.clientLeft, f.left + frame.clientLeft + frame.clientWidth,
                            parseFloat(getComputedStyle(frame).fontSize)];""", row)
                left, right, frame_left, frame_right, font = edges
                self.assertGreaterEqual(left, frame_left - 0.5, edges)
                self.assertLessEqual(right, frame_right + 0.5, edges)
                self.assertGreaterEqual(font, 8, "the console's font is below its readable size")
                if language == "pt":
                    # The run closed with No, so that the picture shows the result rather than the box.
                    self.element("#box-no").click()
                    self.wait_for("testetauCalculator.waiting() === 'closed'")
                    self.driver.execute_script("document.activeElement.blur();")
                    self.screenshot_at_phone_width("web-phone-calculator.png")

    def screenshot_at_phone_width(self, name):
        """The window as the phone shows it, in the screenshot folder when one is given."""
        if SCREENSHOTS:
            self.assertTrue(self.driver.save_screenshot(str(pathlib.Path(SCREENSHOTS) / name)))

    def test_a_decimal_comma_is_pointed_out_and_corrected_only_when_asked(self):
        for language, words, offer in [("pt", "O separador decimal é o ponto.", "Usar 0.01"),
                                       ("en", "The decimal separator is the point.", "Use 0.01")]:
            with self.subTest(language=language):
                self.open("calculator.html", language)
                self.wait_for("window.testetauCalculator?.waiting() === 'line'")
                before = self.driver.execute_script("return testetauCalculator.rows();")
                self.element("#answer").send_keys("0,01")
                self.assertTrue(self.element("#comma-hint").is_displayed())
                self.assertEqual(self.text("#comma-hint span"), words)
                self.assertEqual(self.element("#comma-fix").text, offer)
                self.assertEqual(self.element("#answer").get_attribute("value"), "0,01", "changed without asking")
                self.assertEqual(self.driver.execute_script("return testetauCalculator.rows();"), before)
                self.element("#comma-fix").click()
                self.assertEqual(self.element("#answer").get_attribute("value"), "0.01")
                self.assertFalse(self.element("#comma-hint").is_displayed())
                self.assertEqual(self.driver.execute_script("return testetauCalculator.waiting();"), "line")
                self.element("#answer").send_keys(Keys.ENTER)
                for answer in ["10", "5"]:
                    self.wait_for("testetauCalculator.waiting() === 'line'")
                    self.driver.execute_script("testetauCalculator.answer(arguments[0]);", answer)
                self.wait_for("testetauCalculator.waiting() === 'question'")
                rows = self.driver.execute_script("return testetauCalculator.rows();")
                self.assertEqual(rows, self.terminal(["0.01", "10", "5"]))

    def test_a_screen_reader_hears_the_new_rows_and_the_question(self):
        for language in LANGUAGES:
            with self.subTest(language=language):
                self.open("calculator.html", language)
                self.wait_for("window.testetauCalculator?.waiting() === 'line'")
                answer = self.element("#answer")
                self.assertIn("question", answer.get_attribute("aria-describedby").split())
                self.assertEqual(self.text("#question"), "Entre com o valor de alfa  -->")
                self.assertIsNone(self.element("#console").get_attribute("aria-live"))
                answer.send_keys("0.0")
                heard = self.driver.execute_script(
                    "return [...document.querySelectorAll('#announcements p')].map((p) => p.textContent);")
                self.assertFalse(any("\u2581" in h or "0.0" in h.split("-->")[-1] for h in heard), heard)
                answer.send_keys("5", Keys.ENTER)
                self.wait_for("testetauCalculator.waiting() === 'line'")
                last = self.driver.execute_script("return document.querySelector('#announcements').lastChild.textContent;")
                self.assertEqual(last, "Entre com o valor de alfa  --> 0.05\n   Entre com o num de observacoes  -->")
                self.assertEqual(self.text("#question"), "Entre com o num de observacoes  -->")
                for typed in ["10", "5"]:
                    self.wait_for("testetauCalculator.waiting() === 'line'")
                    self.driver.execute_script("testetauCalculator.answer(arguments[0]);", typed)
                self.wait_for("testetauCalculator.waiting() === 'question'")
                # The region only grows (a log): what is added after the result is what is heard.
                heard = self.driver.execute_script("return document.querySelector('#announcements').lastChild.textContent;")
                self.assertIn("2.10", heard)
                self.assertTrue(heard.startswith("Entre com o grau de liberdade  --> 5\n"), heard)
                self.assertNotIn("Universidade", heard, "the console was read again whole")

    def test_a_windows_1252_file_is_read_and_named_as_opened(self):
        utf8 = (EXAMPLES / "residuos.csv").read_text(encoding="utf-8")
        with tempfile.TemporaryDirectory() as folder:
            excel = pathlib.Path(folder) / "residuos_excel.csv"
            excel.write_bytes(utf8.encode("cp1252"))
            for language, note in [("pt", "residuos_excel.csv: o texto não é UTF-8; foi lido como Windows-1252"),
                                   ("en", "residuos_excel.csv: the text is not UTF-8; it was read as Windows-1252")]:
                with self.subTest(language=language):
                    self.open("test.html", language)
                    self.element("#residuals-file").send_keys(str(excel))
                    self.wait_for("document.getElementById('residuals').value !== ''")
                    self.assertEqual(self.element("#residuals").get_attribute("value"), utf8)
                    self.fill({"#r": "8"})
                    self.run_and_wait(lambda: self.element("#run-test").click())
                    expected = native("critical-tau", "test", "examples/residuos.csv", "--r", "8", lang=language)
                    self.assertEqual(self.report(), expected.stdout.decode())
                    self.assertTrue(self.text("#result .messages").startswith(note), self.text("#result .messages"))
                    self.assertNotIn("/work", self.text("#result .messages"))

    def test_a_file_opened_again_is_read_again_and_errors_come_into_view(self):
        with tempfile.TemporaryDirectory() as folder:
            network = pathlib.Path(folder) / "minha_rede.csv"
            correct = (EXAMPLES / "levelling" / "observations.csv").read_text(encoding="utf-8")
            for language, line_word in [("pt", "linha"), ("en", "line")]:
                with self.subTest(language=language):
                    self.open("adjust.html", language)
                    self.fill({"#fix": "BM1 = 100"})
                    network.write_text(correct.replace("1.2347", "1,2347x"), encoding="utf-8")
                    self.element("#observations-file").send_keys(str(network))
                    self.wait_for("document.getElementById('observations').value !== ''")
                    self.run_and_wait(lambda: self.element("#run-adjust").click())
                    message = self.text("#result .messages")
                    self.assertTrue(message.startswith(f"minha_rede.csv: {line_word} 2"), message)
                    self.assertEqual(self.driver.execute_script("return document.activeElement.className;"),
                                     "messages error")
                    self.assertIs(self.in_view("#result .messages"), True, "the error is out of view")
                    network.write_text(correct, encoding="utf-8")
                    self.element("#observations-file").send_keys(str(network))
                    self.wait_for("!document.getElementById('observations').value.includes('1,2347x')")
                    self.run_and_wait(lambda: self.element("#run-adjust").click())
                    expected = native("critical-tau", "adjust", "examples/levelling/observations.csv", "--fix",
                                      "BM1=100", "--digits", "2", lang=language)
                    self.assertEqual(self.report(), expected.stdout.decode())

    def test_empty_fields_and_options_are_named_by_their_labels(self):
        for language, words in [("pt", '"Graus de liberdade r do ajustamento" está vazio.'),
                                ("en", '"Degrees of freedom r of the adjustment" is empty.')]:
            with self.subTest(language=language):
                self.open("test.html", language)
                self.run_and_wait(lambda: self.element("#load-example").click())
                self.fill({"#r": ""})
                self.run_and_wait(lambda: self.element("#run-test").click())
                self.assertEqual(self.text("#result .messages"), words)
                self.fill({"#r": "1"})
                self.run_and_wait(lambda: self.element("#run-test").click())
                message = self.text("#result .messages")
                label = words.split('"')[1]
                self.assertTrue(message.startswith(f'"{label}": '), message)
                for command_line_word in ["--", "critical-tau", "/work"]:
                    self.assertNotIn(command_line_word, message)

    def test_no_page_scrolls_sideways_at_200_percent(self):
        self.phone(zoom=2)
        for language in LANGUAGES:
            for page in PAGES:
                with self.subTest(language=language, page=page):
                    self.open(page, language)
                    widths = self.driver.execute_script(
                        "return [document.documentElement.scrollWidth, document.documentElement.clientWidth];")
                    self.assertLessEqual(widths[0], widths[1], "the page scrolls sideways")

    @unittest.skipUnless(AXE.exists(), f"{AXE} is missing: npm ci --prefix tests/web")
    def test_no_accessibility_violation_at_level_aa(self):
        axe = AXE.read_text(encoding="utf-8")
        for language in LANGUAGES:
            for page in PAGES:
                with self.subTest(language=language, page=page):
                    self.open(page, language)
                    if page == "calculator.html":
                        self.wait_for("window.testetauCalculator?.waiting() === 'line'")
                    self.driver.execute_script(axe)
                    result = self.driver.execute_async_script("""
                        const done = arguments[arguments.length - 1];
                        axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})
                            .then((r) => done(r.violations.map((v) => ({id: v.id, nodes: v.nodes.map((n) => n.target)}))))
                            .catch((e) => done([{id: 'axe failed', nodes: [String(e)]}]));""")
                    self.assertEqual(result, [], json.dumps(result))


if __name__ == "__main__":
    unittest.main(verbosity=2)
