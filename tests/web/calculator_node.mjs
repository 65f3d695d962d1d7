// The calculator module in node, against the terminal program: the rows of
// the console equal the golden file's rows (trailing blanks dropped, as the
// window's Copy reads them), and a run-time error shows the terminal's
// report in its box, then the closing question with the exit code.
//
//   node --no-experimental-fetch calculator_node.mjs SITE_FOLDER NATIVE_TESTETAU GOLDEN_FILE

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [siteFolder, nativeProgram, goldenFile] = process.argv.slice(2);
const { runCalculator } = await import(pathToFileURL(`${siteFolder}/js/calculator.js`).href);

// One run with the answers given; the boxes are answered Yes and OK.
function run(answers) {
    const boxes = [];
    let rows = '';
    return new Promise((resolve) => {
        runCalculator({
            changed(text) {
                rows = text;
            },
            readLine: () => Promise.resolve(answers.shift() ?? '\x1a'),
            ask(kind, caption, text) {
                boxes.push({ kind, caption, text });
                return Promise.resolve(1);
            },
            closed: (code) => resolve({ rows, boxes, code }),
        });
    });
}

function terminal(answers) {
    try {
        return { code: 0, stderr: '', stdout: execFileSync(nativeProgram, [], { input: answers.join('\n') + '\n', encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe'] }) };
    } catch (error) {
        return { code: error.status, stdout: error.stdout, stderr: error.stderr };
    }
}

let failures = 0;
function check(what, ok, detail = '') {
    console.log(`calculator ${what}: ${ok ? 'ok' : 'FAILED'}`);
    if (!ok) {
        failures += 1;
        console.log(detail);
    }
}

const golden = readFileSync(goldenFile, 'utf8').replace(/ +$/gm, '');
const normal = await run(['0.05', '10', '5']);
check('rows of 0.05 10 5 equal the golden file', normal.rows === golden, normal.rows);
check('closing question of a clean run', normal.code === 0 && normal.boxes.length === 1 &&
    normal.boxes[0].kind === 'question' && normal.boxes[0].text === 'Program Terminated with exit code 0\nExit Window?',
    JSON.stringify(normal.boxes));

for (const answers of [['-0.1', '1', '4'], ['0.05', '0', '5'], ['-1e300', '1', '3'], ['1e-17', '1', '4']]) {
    const web = await run([...answers]);
    const native = terminal(answers);
    const error = web.boxes.find((box) => box.kind === 'error');
    const shown = error ? `${error.caption}${error.text}\n` : '';
    check(`run-time error of ${answers.join(' ')} as the terminal reports it`,
        error !== undefined && shown === native.stderr && web.code === native.code &&
            web.rows === native.stdout.replace(/ +$/gm, ''),
        `web ${web.code} ${JSON.stringify(shown)}\nnative ${native.code} ${JSON.stringify(native.stderr)}`);
}
process.exitCode = failures === 0 ? 0 : 1;
