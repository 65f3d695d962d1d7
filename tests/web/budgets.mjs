// The size and speed budgets of the browser edition: each module's wasm at
// most 300 KB gzipped, and one computation of 0.05 10 5 in node at most
// three times as long as natively (the native time is measured by the
// caller with the benchmark and passed in microseconds).  A size over its
// budget fails; the speed, a timing that depends on what else the machine
// is doing, is measured and printed against its budget, never failed on.
//
//   node --no-experimental-fetch budgets.mjs SITE_FOLDER NATIVE_MICROSECONDS

import { readFileSync, readdirSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [siteFolder, nativeText] = process.argv.slice(2);
const sizeBudget = 300 * 1024;
// The adjustment's module holds three kinds of network (levelling, plane,
// a digital level's files) and the loop misclosures: 400 KB for it.
const budgetOf = (name) => (name === 'critical-tau-adjust.wasm' ? 400 * 1024 : sizeBudget);
const speedBudget = 3;
let exceeded = 0;

for (const name of readdirSync(`${siteFolder}/wasm`).filter((file) => file.endsWith('.wasm')).sort()) {
    const bytes = readFileSync(`${siteFolder}/wasm/${name}`);
    const gzipped = gzipSync(bytes, { level: 9 }).length;
    const within = gzipped <= budgetOf(name);
    exceeded += within ? 0 : 1;
    console.log(`size ${name}: ${(bytes.length / 1024).toFixed(0)} KB, ${(gzipped / 1024).toFixed(0)} KB gzipped ` +
        `(budget ${budgetOf(name) / 1024} KB): ${within ? 'ok' : 'EXCEEDED'}`);
}

const { loadTool } = await import(pathToFileURL(`${siteFolder}/js/tool.js`).href);
const tool = await loadTool();
// Warm up until the engine runs its optimised code: the first ten thousand
// computations or so still run partly in its baseline tier.
tool.timeComputation(0.05, 10, 5, 40000);
let wasmMicroseconds = Infinity;
for (let round = 0; round < 10; ++round) {
    wasmMicroseconds = Math.min(wasmMicroseconds, tool.timeComputation(0.05, 10, 5, 5000));
}
const native = Number(nativeText);
const ratio = wasmMicroseconds / native;
const within = ratio <= speedBudget;
console.log(`speed of 0.05 10 5: ${wasmMicroseconds.toFixed(2)} us in node, ${native.toFixed(2)} us natively, ` +
    `${ratio.toFixed(2)} times (budget ${speedBudget}): ${within ? 'ok' : 'EXCEEDED'}`);
process.exitCode = exceeded === 0 ? 0 : 1;
