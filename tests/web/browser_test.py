#!/usr/bin/python3
"""The browser edition in headless Chromium: its pages' results against the native programs, language, offline use.

Environment: as browser_kit.py says.
"""
import pathlib
import statistics
import subprocess
import sys
import unittest

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from browser_kit import EXAMPLES, NATIVE_BIN, PAGES, REPO, SITE, BrowserCase, native, native_picture  # noqa: E402
from site_server import SiteServer  # noqa: E402


class BrowserTest(BrowserCase):
    # --- the pages -------------------------------------------------------------------------------------------

    def test_calculator_rows_and_run_time_error_as_natively(self):
        golden = (REPO / "tests/dialogue/golden/answers_0.05_10_5.txt").read_text(encoding="utf-8")
        rows, kind, _ = self.calculator(["0.05", "10", "5"])
        # The rows as the window's Copy reads them: trailing blanks dropped.
        self.assertEqual(rows, [line.rstrip(" ") for line in golden.rstrip("\n").split("\n")])
        self.assertEqual(kind, "question")
        self.screenshot("web-calculator.png")
        # The program's own words in its box in English; in Portuguese the caption is the page's.
        rows, kind, text = self.calculator(["0.05", "12a"], "en")
        terminal = subprocess.run([str(NATIVE_BIN / "testetau")], input=b"0.05\n12a\n", capture_output=True,
                                  cwd=self.home, check=False)
        self.assertEqual(kind, "error")
        self.assertEqual(text + "\n", terminal.stderr.decode())
        _, _, portuguese = self.calculator(["0.05", "12a"])
        self.assertTrue(terminal.stderr.startswith(b"run-time error "), terminal.stderr)
        self.assertEqual(portuguese + "\n", "erro de execução" + terminal.stderr.decode()[len("run-time error"):])
        self.assertEqual("\n".join(rows) + "\n", "\n".join(l.rstrip(" ") for l in terminal.stdout.decode().split("\n")))

    def test_calculator_reaches_its_first_prompt_on_every_load(self):
        # How long it takes is measured and printed against its budget of
        # 300 ms, not failed on: a timing depends on what else the machine does.
        # The page's promise of its first prompt, caught as the page sets it up;
        # performance.now() counts from the start of the navigation.
        hook = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            Object.defineProperty(window, 'testetauCalculator', {configurable: true, set(calculator) {
                Object.defineProperty(window, 'testetauCalculator', {value: calculator, writable: true});
                calculator.ready.then(() => { window.firstPrompt = performance.now(); });
            }});"""})

        def first_prompt(url):
            self.driver.get(url)
            self.wait_for("window.firstPrompt !== undefined")
            return self.driver.execute_script("return window.firstPrompt;")

        try:
            # A first visit: a site this browser has never seen (a new origin, no offline copy, the HTTP cache
            # emptied), in a browser already running.
            first = []
            for _ in range(5):
                server = SiteServer(SITE)
                try:
                    self.driver.execute_cdp_cmd("Network.clearBrowserCache", {})
                    first.append(first_prompt(server.url + "calculator.html"))
                    self.wait_for("navigator.serviceWorker.controller !== null")
                finally:
                    server.stop()
            # Visits after the first, answered by the offline copy.
            again = [first_prompt(self.server.url + "calculator.html") for _ in range(4)]
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", hook)
        for name, figures in [("first visit", first), ("visit again", again[1:])]:
            median = statistics.median(figures)
            print(f"\ncalculator, {name}: first prompt {', '.join(f'{f:.0f}' for f in figures)} ms from navigation "
                  f"start; median {median:.0f} ms (budget 300 ms): {'ok' if median <= 300 else 'EXCEEDED'}",
                  file=sys.stderr)
        self.assertTrue(all(f > 0 for f in first + again))

    def test_table_downloads_are_the_tools_output(self):
        self.open("table.html")
        options = {"#alpha": "0.05,0.01", "#n": "5,10,20..40:10", "#r": "1..6", "#digits": "3"}
        self.fill(options)
        # The keyboard alone: Enter in a field computes.
        self.run_and_wait(lambda: self.element("#r").send_keys(Keys.ENTER))
        self.wait_for("!document.getElementById('download-json').hidden")
        command = ["table", "--alpha", "0.05,0.01", "--n", "5,10,20..40:10", "--r", "1..6", "--digits", "3"]
        self.assertEqual(self.report(), native("critical-tau", *command, lang="pt").stdout.decode())
        # In Portuguese the CSV comes for a Portuguese spreadsheet: semicolons, decimal commas and the level's
        # column named in Portuguese; every other byte is the tool's.
        for link, fmt in [("csv", "csv"), ("markdown", "markdown"), ("latex", "latex"), ("json", "json")]:
            with self.subTest(format=fmt):
                comma = ["--decimal-comma"] if fmt == "csv" else []
                expected = native("critical-tau", *command, "--format", fmt, *comma, lang="pt").stdout
                if fmt == "csv":
                    self.assertTrue(expected.startswith(b"alpha;n;r=1;"), expected)
                    expected = b"alfa" + expected[len(b"alpha"):]
                self.assertEqual(self.download(f"#download-{link}"), expected)
        self.assertEqual(self.element("#download-csv").get_attribute("download"), "tabela-tau-critico.csv")
        self.assertTrue(self.element("#plot").is_displayed())
        self.assertEqual(self.download("#download-svg"), native_picture(*command, lang="pt"))
        self.screenshot("web-table.png")
        self.element("#decimal-comma").click()
        self.run_and_wait(lambda: self.element("#compute").click())
        expected = native("critical-tau", *command, "--format", "csv", lang="pt").stdout
        self.assertEqual(self.download("#download-csv"), b"alfa" + expected[len(b"alpha"):])
        # A bad list gets the tool's reason, in the page's language, the option named by the field's label; no
        # table nor download.
        self.fill({"#n": "5,x"})
        self.run_and_wait(lambda: self.element("#compute").click())
        message = self.driver.execute_script("return document.querySelector('#result .messages').textContent;")
        tool = native("critical-tau", "table", "--n", "5,x", "--r", "1..6", lang="pt").stderr.decode()
        reason = tool.split("\n")[0].split("--n: ", 1)[1]
        self.assertEqual(message, f'"Números de observações n": {reason}\n')
        self.assertFalse(self.element("#result .report").is_displayed())
        self.assertFalse(self.element("#download-csv").is_displayed())

    def test_example_residuals_flag_their_planted_observation(self):
        # dh07 is the observation planted with a gross error in both example files; each comes from the page's
        # example button (the file of the page's language) or is opened as a local file.
        for language, example, opened in [("pt", "residuos.csv", False), ("en", "residuals.csv", False),
                                          ("pt", "residuals.csv", True)]:
            with self.subTest(language=language, example=example, opened=opened):
                self.open("test.html", language)
                if opened:
                    self.element("#residuals-file").send_keys(str(EXAMPLES / example))
                    self.wait_for("document.getElementById('residuals').value !== ''")
                    self.fill({"#r": "8"})
                    self.run_and_wait(lambda: self.element("#run-test").click())
                else:
                    self.run_and_wait(lambda: self.element("#load-example").click())
                self.assertEqual(self.element("#flagged").get_attribute("data-flagged"), "dh07")
                expected = native("critical-tau", "test", f"examples/{example}", "--alpha", "0.05", "--r", "8",
                                  "--digits", "2", lang=language)
                self.assertEqual(self.download("#download-text"), expected.stdout)
                self.assertEqual(self.download("#download-svg"),
                                 native_picture("test", f"examples/{example}", "--alpha", "0.05", "--r", "8",
                                                "--digits", "2", lang=language))

    def test_adjustment_example_snoops_out_L9(self):
        # L9 of the example network was measured 12 mm too long; snooping removes it and nothing else.  The fixed
        # heights come from the example's file or are typed as --fix entries, BM2 1 mm off the file's (the tool
        # refuses a point fixed twice at different heights: the file must be out of the run).
        levelling = "examples/levelling/"
        common = ["--alpha", "0.05", "--sigma0", "1", "--digits", "2"]
        for typed in [False, True]:
            with self.subTest(typed_fixed_heights=typed):
                self.open("adjust.html")
                self.run_and_wait(lambda: self.element("#load-example").click())
                fixed = ["--fixed", levelling + "fixed_heights.csv"]
                if typed:
                    self.fill({"#fixed": "", "#fix": "BM1=100\nBM2=104.251"})
                    self.run_and_wait(lambda: self.element("#run-adjust").click())
                    fixed = ["--fix", "BM1=100", "--fix", "BM2=104.251"]
                flagged = self.element("#flagged")
                self.assertEqual(flagged.get_attribute("data-removed"), "L9")
                self.assertEqual(flagged.get_attribute("data-flagged"), "")
                command = ["adjust", levelling + "observations.csv", *common, *fixed, "--snoop"]
                self.assertEqual(self.download("#download-text"), native("critical-tau", *command, lang="pt").stdout)
                self.assertTrue(self.element("#plot").is_displayed())
                self.assertEqual(self.download("#download-svg"),
                                 native_picture(*command, "--points", levelling + "positions.csv", lang="pt"))

    def test_plane_example_and_a_gsi_file_adjust_on_the_same_page(self):
        # Direction 12 of the plane example was planted with a blunder: snooping removes it and nothing else, and
        # the drawing has the points' ellipses.  A digital level's GSI file, opened as it is, adjusts as the tool
        # adjusts it (its two benchmarks G and P start two networks, each fixed by one of them).
        plane = "examples/plane/"
        common = ["--alpha", "0.05", "--sigma0", "1", "--digits", "2"]
        self.open("adjust.html")
        self.run_and_wait(lambda: self.element("#load-plane-example").click())
        flagged = self.element("#flagged")
        self.assertEqual(flagged.get_attribute("data-removed"), "12")
        self.assertEqual(flagged.get_attribute("data-flagged"), "")
        command = ["adjust", plane + "observations.csv", *common, "--snoop", "--points", plane + "points.csv"]
        self.assertEqual(self.download("#download-text"), native("critical-tau", *command, lang="pt").stdout)
        self.assertEqual(self.download("#download-svg"), native_picture(*command, lang="pt"))
        self.open("adjust.html")
        self.element("#observations-file").send_keys(str(EXAMPLES / "levelling" / "dna03_bffb.gsi"))
        self.wait_for("document.getElementById('observations').value !== ''")
        self.fill({"#fix": "G=0\nP=0", "#sigma-km": "1"})
        self.run_and_wait(lambda: self.element("#run-adjust").click())
        expected = native("critical-tau", "adjust", "examples/levelling/dna03_bffb.gsi", *common, "--fix", "G=0",
                          "--fix", "P=0", "--sigma-km", "1", lang="pt")
        self.assertEqual(expected.returncode, 0, expected.stderr)
        self.assertEqual(self.download("#download-text"), expected.stdout)
        # The plane example planned: its points with coordinates, its values ignored.
        self.open("adjust.html")
        self.run_and_wait(lambda: self.element("#load-plane-example").click())
        planned = "name,x,y,status\nA,1000,1000,fixed\nB,1800,1100,fixed\nC,1900,1800,approximate\n" \
                  "D,1200,1900,approximate\nE,1500,1450,approximate\nF,700,1600,approximate\n"
        self.fill({"#points": planned})
        self.element("#design").click()
        self.run_and_wait(lambda: self.element("#run-adjust").click())
        report = self.element("#result .report").text
        self.assertIn("projeto (pré-análise): nada foi medido ainda", report)
        self.assertEqual(self.element("#flagged").get_attribute("data-flagged"), "")
        # A free levelling network, its datum typed in the datum field.
        self.open("adjust.html")
        free = REPO / "tests" / "levelling" / "peer_networks" / "niemeier_free.csv"
        self.element("#observations-file").send_keys(str(free))
        self.wait_for("document.getElementById('observations').value !== ''")
        self.fill({"#datum": "free"})
        self.run_and_wait(lambda: self.element("#run-adjust").click())
        expected = native("critical-tau", "adjust", str(free), *common, "--datum", "free", lang="pt")
        self.assertEqual(expected.returncode, 0, expected.stderr)
        self.assertEqual(self.download("#download-text"), expected.stdout)

    def test_opened_files_reach_the_tool_as_they_are(self):
        # Files as a student's disk has them: CRLF lines (Windows, the level's own software), whose text the text
        # area turns into LF lines, must reach the tool as their bytes, under their names; a name that begins with
        # "-" is a file, not an option; two files of one name are two files.
        scratch = pathlib.Path(self.home) / "opened"
        scratch.mkdir(exist_ok=True)
        gsi = scratch / "crlf.gsi"
        gsi.write_bytes((EXAMPLES / "levelling" / "dna03_bffb.gsi").read_bytes().replace(b"\r\n", b"\n")
                        .replace(b"\n", b"\r\n"))
        common = ["--alpha", "0.05", "--sigma0", "1", "--digits", "2"]
        self.open("adjust.html")
        self.element("#observations-file").send_keys(str(gsi))
        self.wait_for("document.getElementById('observations').value !== ''")
        self.fill({"#fix": "G=0\nP=0", "#sigma-km": "0.3"})
        self.run_and_wait(lambda: self.element("#run-adjust").click())
        expected = native("critical-tau", "adjust", str(gsi), *common, "--fix", "G=0", "--fix", "P=0",
                          "--sigma-km", "0.3", lang="pt")
        self.assertEqual(expected.returncode, 0, expected.stderr)
        self.assertEqual(self.download("#download-text"), expected.stdout)
        # A bad cell in a CRLF residual file is reported under the file's name.
        bad = scratch / "ruim.csv"
        bad.write_bytes(b"nome;v;desvio\r\na;0,5;1\r\nb;abc;1\r\nc;2;1\r\n")
        self.open("test.html")
        self.element("#residuals-file").send_keys(str(bad))
        self.wait_for("document.getElementById('residuals').value !== ''")
        self.fill({"#r": "1"})
        self.run_and_wait(lambda: self.element("#run-test").click())
        messages = self.element("#result .messages").text
        self.assertIn("ruim.csv: linha 3", messages)
        # "-h.csv" is tested, not taken for --help.
        dashed = scratch / "-h.csv"
        dashed.write_bytes((EXAMPLES / "residuos.csv").read_bytes())
        self.open("test.html")
        self.element("#residuals-file").send_keys(str(dashed))
        self.wait_for("document.getElementById('residuals').value !== ''")
        self.fill({"#r": "8"})
        self.run_and_wait(lambda: self.element("#run-test").click())
        self.assertEqual(self.element("#flagged").get_attribute("data-flagged"), "dh07")
        # The observations and the fixed heights both named rede.csv, from two folders.
        for folder, example in [("a", "observations.csv"), ("b", "fixed_heights.csv")]:
            (scratch / folder).mkdir(exist_ok=True)
            (scratch / folder / "rede.csv").write_bytes((EXAMPLES / "levelling" / example).read_bytes())
        self.open("adjust.html")
        self.element("#observations-file").send_keys(str(scratch / "a" / "rede.csv"))
        self.wait_for("document.getElementById('observations').value !== ''")
        self.element("#fixed-file").send_keys(str(scratch / "b" / "rede.csv"))
        self.wait_for("document.getElementById('fixed').value !== ''")
        self.run_and_wait(lambda: self.element("#run-adjust").click())
        self.assertEqual(self.element("#flagged").get_attribute("data-flagged"), "L9",
                         self.element("#result .messages").text)

    def test_a_message_follows_the_language_as_a_result_does(self):
        # What the page says of an empty form, switched to English, is said again in English.
        self.open("test.html")
        self.element("#run-test").click()
        self.wait_for("document.querySelector('#result .messages').textContent !== ''")
        self.assertIn("Cole os resíduos", self.element("#result .messages").text)
        self.element("#language-switch").click()
        self.wait_for("document.documentElement.lang === 'en'")
        self.wait_for("document.querySelector('#result .messages').textContent.startsWith('Paste residuals')")

    def test_calculator_answer_line_has_the_focus_at_the_first_prompt(self):
        # The page is hidden while its language is set, and a hidden element takes no focus: the answer line is
        # focused once it is shown, in either language.
        for language in ["pt", "en"]:
            with self.subTest(language=language):
                self.open("calculator.html", language)
                self.wait_for("window.testetauCalculator?.waiting() === 'line'")
                self.wait_for("document.activeElement?.id === 'answer'")

    def test_portuguese_first_english_at_one_click(self):
        self.driver.get(self.server.url + "index.html")
        self.driver.execute_script("localStorage.clear();")
        self.driver.get(self.server.url + "index.html")
        self.wait_for("!document.documentElement.hasAttribute('data-translating')")
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang;"), "pt-BR")
        self.assertEqual(self.element("h1").text, "testetau no navegador")
        self.element("#language-switch").click()
        self.wait_for("document.documentElement.lang === 'en'")
        self.assertEqual(self.element("h1").text, "testetau in the browser")
        self.driver.refresh()
        self.wait_for("!document.documentElement.hasAttribute('data-translating')")
        self.assertEqual(self.element("h1").text, "testetau in the browser", "the choice is not remembered")

    def test_every_page_is_translated_labelled_and_fits_360_pixels(self):
        self.driver.set_window_size(360, 800)
        try:
            for page in PAGES:
                with self.subTest(page=page):
                    self.driver.get_log("browser")
                    self.open(page)
                    errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
                    self.assertEqual(errors, [], "the console reports errors")
                    unlabelled = self.driver.execute_script(
                        """return [...document.querySelectorAll('input, textarea, select')]
                               .filter((f) => f.type !== 'hidden' && f.labels.length === 0
                                              && !f.getAttribute('aria-label'))
                               .map((f) => f.id || f.name || f.outerHTML);""")
                    self.assertEqual(unlabelled, [])
                    untranslated = self.driver.execute_script(
                        """return [...document.querySelectorAll('[data-i18n]')]
                               .filter((e) => e.textContent === e.dataset.i18n).map((e) => e.dataset.i18n);""")
                    self.assertEqual(untranslated, [], "texts left in English")
                    widths = self.driver.execute_script(
                        "return [document.documentElement.scrollWidth, document.documentElement.clientWidth];")
                    self.assertLessEqual(widths[0], widths[1], "the page scrolls sideways at 360 px")
        finally:
            self.driver.set_window_size(1000, 1000)

    def test_works_offline_after_the_first_visit(self):
        # Served from a folder below the host's root, as a static host may put it: every address is relative.
        server = SiteServer(SITE.parent)
        try:
            self.open(f"{SITE.name}/table.html", server=server)
            self.wait_for("navigator.serviceWorker.controller !== null")
            # The manifest and the worker make the site installable as an application.
            self.assertEqual(self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"], [])
        finally:
            server.stop()
        self.driver.refresh()
        self.wait_for("!document.documentElement.hasAttribute('data-translating')")
        self.fill({"#n": "10", "#r": "5"})
        self.run_and_wait(lambda: self.element("#compute").click())
        expected = native("critical-tau", "table", "--alpha", "0.05", "--n", "10", "--r", "5", "--digits", "2",
                          lang="pt")
        self.assertEqual(self.report(), expected.stdout.decode())


if __name__ == "__main__":
    unittest.main(verbosity=2)
