// The adjustment page: runs `critical-tau adjust` on the network given (levelling, plane or a GSI file), with its
// drawing and snooping rounds.
import './shell.js';
import {showFlagged} from './flagged.js';
import {CsvSource, busy, csvForLanguage, emptyField, followLanguage, offerDownload, placeFile, runTool, showPicture, showReport, withdrawDownloads} from './page_kit.js';
import {marked, t} from './i18n.js';

const form = document.getElementById('adjust-form');
const region = document.getElementById('result');
const submit = document.getElementById('run-adjust');
const flagged = document.getElementById('flagged');
const figure = document.getElementById('plot');
// A pasted text is named after its part of the form.
const source = (name, title) =>
    new CsvSource(document.getElementById(name), document.getElementById(`${name}-file`), () => t(title));
const observations = source('observations', marked('Observations'));
const fixed = source('fixed', marked('Fixed heights'));
const points = source('points', marked('Points'));
// The picture, in the tool's working folder, where no input may take its name.
const plotPath = 'network.svg';
const link = (id) => document.getElementById(id);
followLanguage(form.elements['decimal-comma']);
const links = ['download-text', 'download-csv', 'download-markdown', 'download-json', 'download-svg'].map(link);

async function loadExample() {
    await observations.load('examples/levelling/observations.csv');
    await fixed.load('examples/levelling/fixed_heights.csv');
    await points.load('examples/levelling/positions.csv');
    form.elements.fix.value = '';
    form.elements['sigma-km'].value = '';
    form.elements.datum.value = '';
    form.elements.design.checked = false;
    form.elements.snoop.checked = true;
}

async function loadPlaneExample() {
    await observations.load('examples/plane/observations.csv');
    await points.load('examples/plane/points.csv');
    fixed.textArea.value = '';
    form.elements.fix.value = '';
    form.elements['sigma-km'].value = '';
    form.elements.datum.value = '';
    form.elements.design.checked = false;
    form.elements.snoop.checked = true;
}

// Whether the observations are a plane network's: a "kind" column (tipo in Portuguese), in whatever case,
// quoted or not, in the header's first line.  A GSI file is never one.
function isPlane() {
    if (/\.gsi$/i.test(observations.name())) {
        return false;
    }
    const header = observations.textArea.value.replace(/^\uFEFF/, '').split(/\r?\n/).find((line) => line.trim() !== '');
    const separator = header?.match(/[,;]/)?.[0] ?? ',';
    const names = (header ?? '').split(separator).map((field) => field.trim().replace(/^"|"$/g, '').toLowerCase());
    return names.includes('kind') || names.includes('tipo');
}

// The files written for the tool and the command line that reads them, without the format.
function adjustRun() {
    const value = (name) => form.elements[name].value.trim();
    const files = {};
    const observationsPath = placeFile(files, observations.name(), observations.content(), [plotPath]);
    const args = ['adjust', observationsPath, '--alpha', value('alpha'), '--sigma0', value('sigma0')];
    args.push('--digits', value('digits'));
    if (!fixed.isEmpty()) {
        args.push('--fixed', placeFile(files, fixed.name(), fixed.content(), [plotPath]));
    }
    // POINT=HEIGHT entries, one per line or several to a line, blanks around "=" allowed: "BM1 = 100".
    for (const line of value('fix').split('\n')) {
        const entries = line.match(/[^\s=]+\s*=\s*[^\s=]*|\S+/g) ?? [];
        for (const entry of entries) {
            args.push('--fix', entry);
        }
    }
    if (value('sigma-km') !== '') {
        args.push('--sigma-km', value('sigma-km'));
    }
    if (value('datum') !== '') {
        args.push('--datum', value('datum'));
    }
    // A plane network's points are part of it; a levelling network's positions only of its drawing.
    if (isPlane() && !points.isEmpty()) {
        args.push('--points', placeFile(files, points.name(), points.content(), [plotPath]));
    }
    // A design has nothing measured to snoop.
    const design = form.elements.design.checked;
    for (const option of design ? ['design', 'exact'] : ['snoop', 'exact']) {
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
    const missing = observations.isEmpty()
        ? t('Paste the observations, open their file or load the example first.')
        : emptyField(form, ['alpha', 'sigma0', 'digits']);
    if (missing) {
        showReport(region, {code: 2, stdout: '', stderr: missing});
        // Said again in the other language when the language changes, as a result is.
        shown = true;
        return;
    }
    const {files, args} = adjustRun();
    const report = await runTool(args, files);
    showReport(region, report, form);
    shown = true;
    if (report.stdout === '') {
        return;
    }
    const stem = t('adjustment');
    offerDownload(link('download-text'), report.stdout, `${stem}.txt`, 'text/plain');
    const formats = [
        {format: 'json', id: 'download-json', file: `${stem}.json`, type: 'application/json'},
        {format: 'csv', id: 'download-csv', file: `${stem}.csv`, type: 'text/csv'},
        {format: 'markdown', id: 'download-markdown', file: `${stem}.md`, type: 'text/markdown'},
    ];
    for (const {format, id, file, type} of formats) {
        const comma = format === 'csv' && form.elements['decimal-comma'].checked ? ['--decimal-comma'] : [];
        const formatted = await runTool([...args, '--format', format, ...comma], files);
        if (format === 'json') {
            showFlagged(flagged, formatted.stdout);
        }
        offerDownload(link(id), format === 'csv' ? csvForLanguage(formatted.stdout) : formatted.stdout, file, type);
    }
    const plane = isPlane();
    const plotFiles = {...files};
    const plotArgs = [...args, '--plot', plotPath];
    if (!plane && !points.isEmpty()) {
        plotArgs.push('--points', placeFile(plotFiles, points.name(), points.content(), [plotPath]));
    }
    const plotted = await runTool(plotArgs, plotFiles, [plotPath]);
    const svg = plotted.files?.[plotPath];
    if (plotted.code === 0 && svg) {
        // Without positions the tool draws a bar per observation, not the network.
        let caption = t('The network: each line coloured by its tau over the critical tau, flagged lines thick and red.');
        if (plane) {
            caption = t('The network and the error ellipses of its points: each line coloured by its tau over the critical tau, flagged lines thick and red.');
        } else if (points.isEmpty()) {
            caption = t('A bar per observation: its tau against the critical tau.');
        }
        figure.querySelector('figcaption').textContent = caption;
        showPicture(figure, svg, caption);
        offerDownload(link('download-svg'), svg, `${t('network')}.svg`, 'image/svg+xml');
    } else if (plotted.stderr !== '') {
        showReport(region, {code: plotted.code, stdout: report.stdout, stderr: report.stderr + plotted.stderr}, form);
    }
}

document.getElementById('load-example').addEventListener('click', () => {
    busy(region, submit, async () => {
        await loadExample();
        await adjust();
    });
});

document.getElementById('load-plane-example').addEventListener('click', () => {
    busy(region, submit, async () => {
        await loadPlaneExample();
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
