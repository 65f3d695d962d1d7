// The adjustment page: runs `critical-tau adjust` on the network given, with its drawing and snooping rounds.
import './shell.js';
import {t} from './i18n.js';
import {showFlagged} from './flagged.js';
import {CsvSource, busy, offerDownload, runTool, showPicture, showReport, withdrawDownloads} from './page_kit.js';

const form = document.getElementById('adjust-form');
const region = document.getElementById('result');
const submit = document.getElementById('run-adjust');
const flagged = document.getElementById('flagged');
const figure = document.getElementById('plot');
const source = (name) => new CsvSource(document.getElementById(name), document.getElementById(`${name}-file`));
const observations = source('observations');
const fixed = source('fixed');
const points = source('points');
const paths = {observations: '/work/observations.csv', fixed: '/work/fixed_heights.csv', points: '/work/positions.csv'};
const plotPath = '/work/network.svg';
const link = (id) => document.getElementById(id);
const links = ['download-text', 'download-csv', 'download-markdown', 'download-json', 'download-svg'].map(link);

async function loadExample() {
    await observations.load('examples/levelling/observations.csv');
    await fixed.load('examples/levelling/fixed_heights.csv');
    await points.load('examples/levelling/positions.csv');
    form.elements.fix.value = '';
    form.elements['sigma-km'].value = '';
    form.elements.snoop.checked = true;
}

// The files written for the tool and the command line that reads them, without the format.
function adjustRun() {
    const value = (name) => form.elements[name].value.trim();
    const files = {[paths.observations]: observations.content()};
    const args = ['adjust', paths.observations, '--alpha', value('alpha'), '--sigma0', value('sigma0')];
    args.push('--digits', value('digits'));
    if (!fixed.isEmpty()) {
        files[paths.fixed] = fixed.content();
        args.push('--fixed', paths.fixed);
    }
    for (const entry of value('fix').split(/\s+/).filter((e) => e !== '')) {
        args.push('--fix', entry);
    }
    if (value('sigma-km') !== '') {
        args.push('--sigma-km', value('sigma-km'));
    }
    for (const option of ['snoop', 'exact']) {
        if (form.elements[option].checked) {
            args.push(`--${option}`);
        }
    }
    return {files, args};
}

let shown = false;

async function adjust() {
    withdrawDownloads(links);
    showPicture(figure, null, '');
    flagged.hidden = true;
    if (observations.isEmpty()) {
        showReport(region, {code: 2, stdout: '', stderr: t('Paste the observations, open their file or load the example first.')});
        return;
    }
    const {files, args} = adjustRun();
    const report = await runTool(args, files);
    showReport(region, report);
    shown = true;
    if (report.stdout === '') {
        return;
    }
    offerDownload(link('download-text'), report.stdout, 'adjustment.txt', 'text/plain');
    const formats = [
        {format: 'json', id: 'download-json', file: 'adjustment.json', type: 'application/json'},
        {format: 'csv', id: 'download-csv', file: 'adjustment.csv', type: 'text/csv'},
        {format: 'markdown', id: 'download-markdown', file: 'adjustment.md', type: 'text/markdown'},
    ];
    for (const {format, id, file, type} of formats) {
        const comma = format === 'csv' && form.elements['decimal-comma'].checked ? ['--decimal-comma'] : [];
        const formatted = await runTool([...args, '--format', format, ...comma], files);
        if (format === 'json') {
            showFlagged(flagged, formatted.stdout);
        }
        offerDownload(link(id), formatted.stdout, file, type);
    }
    const plotFiles = {...files};
    const plotArgs = [...args, '--plot', plotPath];
    if (!points.isEmpty()) {
        plotFiles[paths.points] = points.content();
        plotArgs.push('--points', paths.points);
    }
    const plotted = await runTool(plotArgs, plotFiles, [plotPath]);
    const svg = plotted.files?.[plotPath];
    if (plotted.code === 0 && svg) {
        showPicture(figure, svg, t('The network: each line coloured by its tau over the critical tau, flagged lines thick and red.'));
        offerDownload(link('download-svg'), svg, 'network.svg', 'image/svg+xml');
    } else if (plotted.stderr !== '') {
        showReport(region, {code: plotted.code, stdout: report.stdout, stderr: report.stderr + plotted.stderr});
    }
}

document.getElementById('load-example').addEventListener('click', () => {
    busy(region, submit, async () => {
        await loadExample();
        await adjust();
    });
});

form.addEventListener('submit', (event) => {
    event.preventDefault();
    busy(region, submit, adjust);
});

// The tool's report follows the language: a shown result is computed again.
document.addEventListener('languagechange', () => {
    if (shown) {
        busy(region, submit, adjust);
    }
});
