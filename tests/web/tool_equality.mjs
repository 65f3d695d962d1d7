// The WebAssembly tool against the native one: the same command lines must
// give the same exit code, stdout and stderr, byte for byte, in English and
// in Portuguese.  Inputs: the reference table's, a few thousand random ones
// (seeded), tables as CSV, and inputs that fail.
//
//   node --no-experimental-fetch tool_equality.mjs SITE_FOLDER NATIVE_TOOL REFERENCE_VALUES [COUNT]
//
// Prints the counts and every difference (the first few in full); exits 1
// when any differs, except in the --exact columns: Boost computes that
// quantile in long double, 80 bits natively and 128 in WebAssembly, so its
// last digits may differ; those differences are counted and shown only.

import { execFile, execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [siteFolder, nativeTool, referenceFile, countText = '3000'] = process.argv.slice(2);
const { loadTool } = await import(pathToFileURL(`${siteFolder}/js/tool.js`).href);
const tool = await loadTool();
const adjustTool = await loadTool({ forms: 'adjust' });
// The levelling example, at /work/levelling/ in the module's file system.
const levellingFolder = new URL('../../examples/levelling/', import.meta.url).pathname;
const levellingFiles = Object.fromEntries(['observations.csv', 'fixed_heights.csv', 'positions.csv'].map(
    (name) => [`/work/levelling/${name}`, readFileSync(`${levellingFolder}${name}`, 'utf8')]));
// The module that has the form, as the pages choose it.
function runForm(args, options) {
    return args[0] === 'adjust' ? adjustTool.run(args, levellingFiles, options) : tool.run(args, {}, options);
}

function doubleOfBits(hex) {
    return new Float64Array(new BigUint64Array([BigInt(`0x${hex}`)]).buffer)[0];
}

// A small seeded generator (xorshift), so a failure can be repeated.
let seed = 0x2545f4914f6cdd1dn;
function random() {
    seed ^= (seed << 13n) & 0xffffffffffffffffn;
    seed ^= seed >> 7n;
    seed ^= (seed << 17n) & 0xffffffffffffffffn;
    return Number(seed & 0xfffffffffffffn) / 2 ** 52;
}
const pick = (low, high) => low + Math.floor(random() * (high - low + 1));

const cases = [];
for (const line of readFileSync(referenceFile, 'utf8').split('\n')) {
    const [alphaBits, n, r] = line.trim().split(/\s+/);
    if (!alphaBits || alphaBits.startsWith('#')) {
        continue;
    }
    cases.push({ kind: 'reference', args: [String(doubleOfBits(alphaBits)), n, r] });
}
const alphas = ['0.05', '0.01', '0.1', '0.001', '0,05', '0'];
for (let i = 0; i < Number(countText); ++i) {
    const alpha = random() < 0.3 ? alphas[pick(0, alphas.length - 1)] : String(Number((random() * 0.2).toPrecision(pick(1, 17))));
    const r = random() < 0.8 ? pick(2, 60) : pick(61, 2000);
    const exact = random() < 0.2 ? ['--exact'] : [];
    cases.push({ kind: exact.length ? 'random --exact' : 'random', args: [...exact, alpha, String(pick(1, 500)), String(r)] });
}
for (const args of [
    ['--exact', '0.05', '10', '5'],
    ['table', '--format', 'csv', '--alpha', '0.05,0.01', '--n', '1..12', '--r', '2..30'],
    ['table', '--alpha', '0.05', '--n', '10', '--r', '2..40'],
    ['table', '--format', 'csv', '--alpha', '0.1', '--n', '5,50,500', '--r', '2,3,4,10,100,1000'],
    ['x', '10', '5'],
    ['0.05', '0', '5'],
    ['1e-17', '1', '4'],
    ['-1e300', '1', '3'],
    ['inf', '1', '3'],
    ['0.05', '10', '1'],
    ['table', '--help'],
    ['test', '--help'],
    ['adjust', '--help'],
    ['adjust', '/work/levelling/observations.csv', '--fixed', '/work/levelling/fixed_heights.csv', '--snoop'],
    ['adjust', '/work/levelling/observations.csv', '--fix', 'BM1=100', '--format', 'json', '--exact'],
    ['adjust', '/work/levelling/observations.csv', '--fixed', '/work/levelling/fixed_heights.csv', '--format', 'csv',
        '--decimal-comma'],
    ['adjust', '/work/levelling/observations.csv'],
    ['table', '--n', '10'],
    ['test', '/work/missing.csv'],
    ['table', '--format', 'json', '--alpha', '0.05', '--n', '10,20..100:10', '--r', '2..12'],
]) {
    cases.push({ kind: 'special', args });
}

// Pictures: the same SVG bytes from both (the native tool writes into a
// temporary folder, the WebAssembly one into its memory file system).
const pictures = [
    ['table', '--alpha', '0.05,0.01', '--n', '5..15', '--r', '10', '--plot'],
    ['test', '/work/residuals.csv', '--r', '4', '--plot'],
];
const residuals = readFileSync(new URL('../../examples/residuals.csv', import.meta.url), 'utf8');
const { mkdtempSync, rmSync, writeFileSync } = await import('node:fs');
const temporary = mkdtempSync('/tmp/web-pictures-');
writeFileSync(`${temporary}/residuals.csv`, residuals);

// The adjustment's global test bounds, delta0 and minimal detectable biases
// come from Boost.Math's quantiles too, in long double natively and in double
// in WebAssembly: their last digits may differ.  They are blanked for the
// strict comparison of everything else, and counted apart.
function withoutBoostFields(args, text) {
    if (args[0] !== 'adjust') {
        return text;
    }
    const lines = text.replace(/"(lower|upper|delta0|mdb|exact_tau)": [^,}\n]+/g, '"$1": ~').split('\n');
    const separator = lines[0].includes(';') ? ';' : ',';
    const column = lines[0].split(separator).indexOf('mdb');
    if (column < 0) {
        return lines.join('\n');
    }
    return lines
        .map((line, i) => (i === 0 || line === '' ? line : line.split(separator).map((f, k) => (k === column ? '~' : f)).join(separator)))
        .join('\n');
}

// One native run: its exit code, standard output and standard error.
function runNative(args, lang) {
    const env = { ...process.env, LANG: lang === 'pt' ? 'pt_BR.UTF-8' : 'C.UTF-8', LC_ALL: '', LC_MESSAGES: '', LANGUAGE: '' };
    const nativeArgs = args.map((a) => a.replace('/work/levelling/', levellingFolder));
    return new Promise((resolve) => {
        const child = execFile(nativeTool, nativeArgs, { env, encoding: 'utf8', maxBuffer: 64 << 20 }, (error, stdout, stderr) => {
            resolve({ code: error ? (typeof error.code === 'number' ? error.code : -1) : 0, stdout, stderr });
        });
        child.stdin.end();
    });
}

// Every run of the native tool first, a few at a time (each is a process of
// its own), then each WebAssembly run in turn beside it.
const runs = cases.flatMap(({ kind, args }) =>
    ['en', 'pt'].filter((lang) => !(kind.startsWith('random') && lang === 'pt')).map((lang) => ({ kind, args, lang })));
let next = 0;
await Promise.all(Array.from({ length: 4 }, async () => {
    while (next < runs.length) {
        const run = runs[next++];
        run.native = await runNative(run.args, run.lang);
    }
}));

const counts = {};
const differences = [];
for (const { kind, args, lang, native } of runs) {
    const wasm = runForm(args, { lang });
    counts[kind] ??= { same: 0, different: 0 };
    const same = wasm.code === native.code && wasm.stdout === native.stdout && wasm.stderr === native.stderr;
    counts[kind][same ? 'same' : 'different'] += 1;
    if (!same) {
        const tolerated = wasm.code === native.code && wasm.stderr === native.stderr &&
            withoutBoostFields(args, wasm.stdout) === withoutBoostFields(args, native.stdout);
        differences.push({ lang, args, native, wasm, tolerated });
    }
}
counts.picture = { same: 0, different: 0 };
for (const args of pictures) {
    const nativeArgs = args.map((a) => a.replace('/work/', `${temporary}/`)).concat(`${temporary}/p.svg`);
    try {
        execFileSync(nativeTool, nativeArgs, { env: { ...process.env, LANG: 'C.UTF-8' }, stdio: 'ignore' });
    } catch {
        // the comparison below reports it
    }
    const native = (() => {
        try {
            return readFileSync(`${temporary}/p.svg`, 'utf8');
        } catch {
            return null;
        }
    })();
    const wasm = tool.run([...args, '/work/p.svg'], { '/work/residuals.csv': residuals }, { lang: 'en', outputs: ['/work/p.svg'] });
    const same = native !== null && wasm.files['/work/p.svg'] === native;
    counts.picture[same ? 'same' : 'different'] += 1;
    if (!same) {
        differences.push({ lang: 'en', args: [...args, 'p.svg'], native: { code: 0, stdout: native ?? '(none)', stderr: '' }, wasm: { ...wasm, stdout: wasm.files['/work/p.svg'] ?? '(none)' } });
    }
    rmSync(`${temporary}/p.svg`, { force: true });
}
rmSync(temporary, { recursive: true, force: true });
// PNG needs the desktop's Qt renderer: the browser edition refuses it
// clearly, in the page's language, and writes no file.
for (const [lang, reason] of [['en', 'writes SVG pictures only'], ['pt', 'só grava figuras SVG']]) {
    const png = tool.run(['table', '--alpha', '0.05', '--n', '10', '--r', '5', '--plot', '/work/p.png'], {},
        { lang, outputs: ['/work/p.png'] });
    const pngRefused = png.code !== 0 && png.stderr.includes(`/work/p.png: `) && png.stderr.includes(reason) &&
        !('/work/p.png' in png.files);
    console.log(`tool PNG picture refused in the browser edition (${lang}): ${pngRefused ? 'ok' : 'FAILED'}`);
    if (!pngRefused) {
        differences.push({ lang, args: ['--plot', 'p.png'], native: { code: 1, stdout: '', stderr: 'refused' }, wasm: png });
    }
}
for (const [kind, { same, different }] of Object.entries(counts)) {
    console.log(`tool ${kind}: ${same} the same, ${different} different`);
}
differences.sort((a, b) => Number(a.args.includes('--exact')) - Number(b.args.includes('--exact')));
for (const { lang, args, native, wasm } of differences.slice(0, 5)) {
    console.log(`differs [${lang}] critical-tau ${args.join(' ')}`);
    console.log(`  native ${native.code}: ${JSON.stringify(native.stdout).slice(0, 300)} ${JSON.stringify(native.stderr).slice(0, 300)}`);
    console.log(`  wasm   ${wasm.code}: ${JSON.stringify(wasm.stdout).slice(0, 300)} ${JSON.stringify(wasm.stderr).slice(0, 300)}`);
}
for (const { lang, args } of differences.slice(5)) {
    console.log(`differs [${lang}] critical-tau ${args.join(' ')}`);
}
const exactOnly = ({ args }) => args[0] !== 'adjust' && args.includes('--exact');
const failing = differences.filter((difference) => !difference.tolerated && !exactOnly(difference));
const exactCount = differences.filter(exactOnly).length;
const toleratedCount = differences.filter((difference) => difference.tolerated && !exactOnly(difference)).length;
if (exactCount > 0) {
    console.log(`--exact: ${exactCount} differ in the Boost quantile's last digits (reported, not failed)`);
}
if (toleratedCount > 0) {
    console.log(`adjust: ${toleratedCount} differ only in Boost's global test bounds, delta0 or MDB (reported, not failed)`);
}
process.exitCode = failing.length === 0 ? 0 : 1;
