#!/usr/bin/python3
"""The browser edition in headless Chromium: its pages' results against the native programs, language, offline use.

Environment: TESTETAU_WEB_SITE (the built site, default build-web/site), TESTETAU_NATIVE_BIN (the native
build's bin/, default build/bin), TESTETAU_WEB_SCREENSHOTS (a folder for the pages' screenshots; none without it).
"""
import base64
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from site_server import SiteServer  # noqa: E402

REPO = pathlib.Path(__file__).resolve().parents[2]
SITE = pathlib.Path(os.environ.get("TESTETAU_WEB_SITE", REPO / "build-web" / "site")).resolve()
NATIVE_BIN = pathlib.Path(os.environ.get("TESTETAU_NATIVE_BIN", REPO / "build" / "bin")).resolve()
SCREENSHOTS = os.environ.get("TESTETAU_WEB_SCREENSHOTS")
EXAMPLES = REPO / "examples"

# Without the background-networking flags Chromium waits on a closed network.
CHROMIUM_FLAGS = [
    "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
    "--window-size=1000,1000",
]
TIMEOUT = 30
PAGES = ["index.html", "calculator.html", "table.html", "test.html", "adjust.html"]


def native(program, *args, lang="en"):
    """The native program's standard output and error for the arguments, in the given language."""
    environment = {**os.environ, "LANG": "pt_BR.UTF-8" if lang == "pt" else "C", "LC_ALL": "", "LANGUAGE": ""}
    environment.pop("LC_MESSAGES", None)
    return subprocess.run([str(NATIVE_BIN / program), *args], capture_output=True, env=environment, cwd=REPO,
                          check=False)


def native_picture(*args, lang="en"):
    """The SVG picture critical-tau draws with --plot for the arguments."""
    with tempfile.TemporaryDirectory() as folder:
        picture = pathlib.Path(folder) / "picture.svg"
        result = native("critical-tau", *args, "--plot", str(picture), lang=lang)
        if result.returncode != 0:
            raise AssertionError(result.stderr.decode())
        return picture.read_bytes()


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.mkdtemp(prefix="testetau-browser-")
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in CHROMIUM_FLAGS + [f"--user-data-dir={cls.home}/profile"]:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver",
                          env={**os.environ, "HOME": cls.home})
        cls.driver = webdriver.Chrome(service=service, options=options)
        cls.server = SiteServer(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.home, ignore_errors=True)

    # --- helpers ---------------------------------------------------------------------------------------------

    def open(self, page, language="pt", server=None):
        """Loads a page in a language and waits until it is translated."""
        base = (server or self.server).url
        self.driver.get(base + "index.html")
        self.driver.execute_script("localStorage.setItem('testetau.language', arguments[0]);", language)
        self.driver.get(base + page)
        self.wait_for("!document.documentElement.hasAttribute('data-translating')")

    def wait_for(self, condition, timeout=TIMEOUT):
        """Waits until a JavaScript expression is true."""
        WebDriverWait(self.driver, timeout).until(lambda d: d.execute_script(f"return Boolean({condition});"),
                                                  message=condition)

    def element(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def fill(self, values):
        for selector, value in values.items():
            field = self.element(selector)
            field.clear()
            field.send_keys(value)

    def run_and_wait(self, start):
        """Starts a run of the page (a callable) and waits until the result region has finished it."""
        before = int(self.element("#result").get_attribute("data-runs") or 0)
        start()
        self.wait_for(f"Number(document.getElementById('result').dataset.runs ?? 0) > {before}", timeout=60)

    def download(self, selector):
        """The bytes a download link carries."""
        self.assertTrue(self.element(selector).get_attribute("href"), f"{selector} carries no data")
        encoded = self.driver.execute_async_script(
            """const done = arguments[arguments.length - 1];
               fetch(document.querySelector(arguments[0]).href).then((r) => r.arrayBuffer()).then((buffer) => {
                   let text = '';
                   for (const byte of new Uint8Array(buffer)) { text += String.fromCharCode(byte); }
                   done(btoa(text));
               });""", selector)
        return base64.b64decode(encoded)

    def report(self):
        """The tool's report as the page shows it."""
        return self.driver.execute_script("return document.querySelector('#result .report').textContent;")

    def screenshot(self, name):
        """The whole page as a PNG in the screenshot folder, when one is given."""
        if SCREENSHOTS:
            height = self.driver.execute_script("return document.documentElement.scrollHeight;")
            self.driver.set_window_size(1000, min(height + 140, 2400))
            try:
                path = pathlib.Path(SCREENSHOTS) / name
                self.assertTrue(self.driver.save_screenshot(str(path)), path)
            finally:
                self.driver.set_window_size(1000, 1000)

    def calculator(self, answers):
        """Loads the calculator, answers its questions and waits for its box: the rows, the box's kind and text."""
        self.open("calculator.html")
        for answer in answers:
            self.wait_for("window.testetauCalculator?.waiting() === 'line'")
            self.driver.execute_script("testetauCalculator.answer(arguments[0]);", answer)
        self.wait_for("['question', 'error'].includes(testetauCalculator.waiting())")
        return self.driver.execute_script(
            """return [testetauCalculator.rows(), testetauCalculator.waiting(),
                       document.getElementById('box-caption').textContent + document.getElementById('box-text').textContent];""")

    # --- the pages -------------------------------------------------------------------------------------------

    def test_calculator_rows_and_run_time_error_as_natively(self):
        golden = (REPO / "tests/dialogue/golden/answers_0.05_10_5.txt").read_text(encoding="utf-8")
        rows, kind, _ = self.calculator(["0.05", "10", "5"])
        # The rows as the window's Copy reads them: trailing blanks dropped.
        self.assertEqual(rows, [line.rstrip(" ") for line in golden.rstrip("\n").split("\n")])
        self.assertEqual(kind, "question")
        self.screenshot("web-calculator.png")
        rows, kind, text = self.calculator(["0.05", "12a"])
        terminal = subprocess.run([str(NATIVE_BIN / "testetau")], input=b"0.05\n12a\n", capture_output=True,
                                  cwd=self.home, check=False)
        self.assertEqual(kind, "error")
        self.assertEqual(text + "\n", terminal.stderr.decode())
        self.assertEqual("\n".join(rows) + "\n", "\n".join(l.rstrip(" ") for l in terminal.stdout.decode().split("\n")))

    def test_calculator_reaches_its_first_prompt_on_every_load(self):
        # How long it takes is measured and printed against its budget of
        # 300 ms, not failed on: a timing depends on what else the machine does.
        # The page's promise of its first prompt, caught as the page sets it up.
        hook = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            Object.defineProperty(window, 'testetauCalculator', {configurable: true, set(calculator) {
                Object.defineProperty(window, 'testetauCalculator', {value: calculator, writable: true});
                calculator.ready.then(() => { window.firstPrompt = performance.now(); });
            }});"""})
        try:
            figures = []
            # The first visit installs the offline copy; the figure is the median of the three visits after it.
            for _ in range(4):
                self.open("calculator.html")
                self.wait_for("window.firstPrompt !== undefined")
                figures.append(self.driver.execute_script("return window.firstPrompt;"))
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", hook)
        median = statistics.median(figures[1:])
        print(f"\ncalculator: first prompt {', '.join(f'{f:.0f}' for f in figures)} ms from the start of each of four "
              f"loads; median of the last three {median:.0f} ms (budget 300 ms): "
              f"{'ok' if median <= 300 else 'EXCEEDED'}", file=sys.stderr)
        self.assertEqual(len(figures), 4)
        self.assertTrue(all(f > 0 for f in figures))

    def test_table_downloads_are_the_tools_output(self):
        self.open("table.html")
        options = {"#alpha": "0.05,0.01", "#n": "5,10,20..40:10", "#r": "1..6", "#digits": "3"}
        self.fill(options)
        # The keyboard alone: Enter in a field computes.
        self.run_and_wait(lambda: self.element("#r").send_keys(Keys.ENTER))
        self.wait_for("!document.getElementById('download-json').hidden")
        command = ["table", "--alpha", "0.05,0.01", "--n", "5,10,20..40:10", "--r", "1..6", "--digits", "3"]
        self.assertEqual(self.report(), native("critical-tau", *command, lang="pt").stdout.decode())
        for link, fmt in [("csv", "csv"), ("markdown", "markdown"), ("latex", "latex"), ("json", "json")]:
            with self.subTest(format=fmt):
                expected = native("critical-tau", *command, "--format", fmt, lang="pt")
                self.assertEqual(self.download(f"#download-{link}"), expected.stdout)
        self.assertTrue(self.element("#plot").is_displayed())
        self.assertEqual(self.download("#download-svg"), native_picture(*command, lang="pt"))
        self.screenshot("web-table.png")
        self.element("#decimal-comma").click()
        self.run_and_wait(lambda: self.element("#compute").click())
        expected = native("critical-tau", *command, "--format", "csv", "--decimal-comma", lang="pt")
        self.assertEqual(self.download("#download-csv"), expected.stdout)
        # A bad list gets the tool's own message, in the page's language, and no table nor download.
        self.fill({"#n": "5,x"})
        self.run_and_wait(lambda: self.element("#compute").click())
        message = self.driver.execute_script("return document.querySelector('#result .messages').textContent;")
        self.assertEqual(message, native("critical-tau", "table", "--n", "5,x", "--r", "1..6", lang="pt").stderr.decode())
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
