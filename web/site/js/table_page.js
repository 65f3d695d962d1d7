// The table page: runs `critical-tau table` with the form's options, shows its table and offers each format.
import './shell.js';
import {t} from './i18n.js';
import {busy, csvForLanguage, emptyField, followLanguage, offerDownload, runTool, showPicture, showReport, withdrawDownloads} from './page_kit.js';

const form = document.getElementById('table-form');
const region = document.getElementById('result');
const plotPath = '/work/plot.svg';

// Each download: the tool's format, the file name's ending and its media type.
const downloads = [
    {id: 'download-csv', format: 'csv', ending: 'csv', type: 'text/csv'},
    {id: 'download-markdown', format: 'markdown', ending: 'md', type: 'text/markdown'},
    {id: 'download-latex', format: 'latex', ending: 'tex', type: 'application/x-tex'},
    {id: 'download-json', format: 'json', ending: 'json', type: 'application/json'},
];
followLanguage(form.elements['decimal-comma']);
const svgLink = document.getElementById('download-svg');
const allLinks = [...downloads.map((d) => document.getElementById(d.id)), svgLink];

// The command line of the form's options, without the format.
function tableArguments() {
    const value = (name) => form.elements[name].value.trim();
    const args = ['table', '--alpha', value('alpha'), '--n', value('n'), '--r', value('r'), '--digits', value('digits')];
    if (form.elements.exact.checked) {
        args.push('--exact');
    }
    return args;
}

function formatArguments(format) {
    const args = ['--format', format];
    if (format === 'csv' && form.elements['decimal-comma'].checked) {
        args.push('--decimal-comma');
    }
    return args;
}

let shown = false;

async function compute() {
    withdrawDownloads(allLinks);
    showPicture(document.getElementById('plot'), null, '');
    const missing = emptyField(form, ['alpha', 'n', 'r', 'digits']);
    if (missing) {
        showReport(region, {code: 2, stdout: '', stderr: missing});
        // Said again in the other language when the language changes, as a result is.
        shown = true;
        return;
    }
    const args = tableArguments();
    const result = await runTool([...args, '--format', 'text']);
    showReport(region, result, form);
    shown = true;
    if (result.stdout === '') {
        return;
    }
    const stem = t('critical-tau-table');
    for (const download of downloads) {
        const formatted = await runTool([...args, ...formatArguments(download.format)]);
        if (formatted.stdout !== '') {
            const data = download.format === 'csv' ? csvForLanguage(formatted.stdout) : formatted.stdout;
            offerDownload(document.getElementById(download.id), data, `${stem}.${download.ending}`,
                download.type);
        }
    }
    const plotted = await runTool([...args, '--plot', plotPath], {}, [plotPath]);
    const svg = plotted.files?.[plotPath];
    if (plotted.code === 0 && svg) {
        showPicture(document.getElementById('plot'), svg, t('Critical tau against n.'));
        offerDownload(svgLink, svg, `${stem}.svg`, 'image/svg+xml');
    }
}

form.addEventListener('submit', (event) => {
    event.preventDefault();
    busy(region, form.querySelector('button[type=submit]'), compute);
});

// The tool's report follows the language: a shown table is computed again.
document.addEventListener('languagechange', () => {
    if (shown) {
        busy(region, form.querySelector('button[type=submit]'), compute);
    }
});

