// The tau-test page: runs `critical-tau test` on pasted, opened or example residuals and shows what it flags.
import './shell.js';
import {language, t} from './i18n.js';
import {showFlagged} from './flagged.js';
import {CsvSource, busy, csvForLanguage, emptyField, followLanguage, offerDownload, placeFile, runTool, showPicture, showReport, withdrawDownloads} from './page_kit.js';

const form = document.getElementById('test-form');
const region = document.getElementById('result');
const submit = document.getElementById('run-test');
const flagged = document.getElementById('flagged');
const figure = document.getElementById('plot');
const residuals = new CsvSource(document.getElementById('residuals'), document.getElementById('residuals-file'),
    () => t('Residuals'));
// The picture, in the tool's working folder, where no input may take its name.
const plotPath = 'plot.svg';
const link = (id) => document.getElementById(id);
followLanguage(form.elements['decimal-comma']);
const links = ['download-text', 'download-csv', 'download-json', 'download-svg'].map(link);

// The example in the page's language: the Portuguese spreadsheet's file or the English one.
async function loadExample() {
    await residuals.load(language() === 'pt' ? 'examples/residuos.csv' : 'examples/residuals.csv');
    form.elements.r.value = '8';
    form.elements.n.value = '';
    form.elements.sigma0.value = '';
}

// The command line and the file it reads, under the name the student opened it with (placeFile).
function testRun() {
    const value = (name) => form.elements[name].value.trim();
    const files = {};
    const path = placeFile(files, residuals.name(), residuals.content(), [plotPath]);
    const args = ['test', path, '--alpha', value('alpha'), '--r', value('r'), '--digits', value('digits')];
    for (const name of ['n', 'sigma0']) {
        if (value(name) !== '') {
            args.push(`--${name}`, value(name));
        }
    }
    return {files, args};
}

let shown = false;

async function runTest() {
    withdrawDownloads(links);
    showPicture(figure, null, '');
    flagged.hidden = true;
    const missing = residuals.isEmpty()
        ? t('Paste residuals, open a CSV file or load the example first.')
        : emptyField(form, ['alpha', 'r', 'digits']);
    if (missing) {
        showReport(region, {code: 2, stdout: '', stderr: missing});
        // Said again in the other language when the language changes, as a result is.
        shown = true;
        return;
    }
    const {files, args} = testRun();
    const report = await runTool(args, files);
    showReport(region, report, form);
    shown = true;
    if (report.stdout === '') {
        return;
    }
    const stem = t('tau-test');
    offerDownload(link('download-text'), report.stdout, `${stem}.txt`, 'text/plain');
    const json = await runTool([...args, '--format', 'json'], files);
    showFlagged(flagged, json.stdout);
    offerDownload(link('download-json'), json.stdout, `${stem}.json`, 'application/json');
    const csvArgs = ['--format', 'csv', ...(form.elements['decimal-comma'].checked ? ['--decimal-comma'] : [])];
    const csv = await runTool([...args, ...csvArgs], files);
    offerDownload(link('download-csv'), csvForLanguage(csv.stdout), `${stem}.csv`, 'text/csv');
    const plotted = await runTool([...args, '--plot', plotPath], files, [plotPath]);
    const svg = plotted.files?.[plotPath];
    if (plotted.code === 0 && svg) {
        showPicture(figure, svg, t('A bar per observation: its tau against the critical tau.'));
        offerDownload(link('download-svg'), svg, `${stem}.svg`, 'image/svg+xml');
    }
}

document.getElementById('load-example').addEventListener('click', () => {
    busy(region, submit, async () => {
        await loadExample();
        await runTest();
    });
});

form.addEventListener('submit', (event) => {
    event.preventDefault();
    busy(region, submit, runTest);
});

// The tool's report follows the language: a shown result is computed again.
document.addEventListener('languagechange', () => {
    if (shown) {
        busy(region, submit, runTest);
    }
});
