#!/usr/bin/python3
"""What the browser edition's page tests share: the site's server, headless Chromium, the native programs to compare
with, and the helpers that drive the pages.

Environment: TESTETAU_WEB_SITE (the built site, default build-web/site), TESTETAU_NATIVE_BIN (the native
build's bin/, default build/bin), TESTETAU_WEB_SCREENSHOTS (a folder for the pages' screenshots; none without it).
"""
import base64
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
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


class BrowserCase(unittest.TestCase):
    """Chromium started once for a class of tests, with a server of the built site."""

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

    def calculator(self, answers, language="pt"):
        """Loads the calculator, answers its questions and waits for its box: the rows, the box's kind and text."""
        self.open("calculator.html", language)
        for answer in answers:
            self.wait_for("window.testetauCalculator?.waiting() === 'line'")
            self.driver.execute_script("testetauCalculator.answer(arguments[0]);", answer)
        self.wait_for("['question', 'error'].includes(testetauCalculator.waiting())")
        return self.driver.execute_script(
            """return [testetauCalculator.rows(), testetauCalculator.waiting(),
                       document.getElementById('box-caption').textContent + document.getElementById('box-text').textContent];""")
