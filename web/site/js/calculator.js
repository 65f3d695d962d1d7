// The calculator page: the dialogue of the tau test (a WebAssembly module)
// in a console with the desktop window's look, answers typed in the input
// line under it, and the window's boxes as modal dialogs.
//
// For tests, window.testetauCalculator (set once the page script runs):
//   rows()      the console's rows as the window's Copy reads them (UTF-8,
//               trailing blanks dropped), one string per row
//   ready       a promise resolved once the dialogue runs and waits
//   waiting()   'line' while a line is awaited, 'question' or 'error' while a
//               dialog is open, 'closed' after the run, '' otherwise
//   exitCode()  the run's exit code once it is closed, else null
//   answer(t)   types t in the input line and presses Enter
// The page's elements: #console (the rows), #answer (the input line),
// #box (the dialog) with #box-caption, #box-text and its buttons
// #box-yes, #box-no, #box-ok; #copy, #save and #run-again; #announcements
// (what a screen reader hears), #question (the question being answered) and
// #comma-hint with its offer #comma-fix.
//
// runCalculator(page) is the page-free core, also used by the node tests.

import {t} from './i18n.js';
import {ConsoleView} from './console_view.js';
import {watchDecimalCommas} from './comma_hint.js';
import {copyText} from './copy_text.js';
import {installAfter} from './shell.js';

const isNode = typeof process === 'object' && typeof process.versions?.node === 'string';

// Focuses an element once the page is shown: while the page's language is being set it is hidden
// (data-translating on the root), and a hidden element takes no focus, so that the first prompt's answer line
// would be left without it.
function focusWhenShown(element) {
    const root = typeof document === 'object' ? document.documentElement : null;
    if (!root?.hasAttribute?.('data-translating') || typeof MutationObserver === 'undefined') {
        element.focus();
        return;
    }
    const observer = new MutationObserver(() => {
        if (!root.hasAttribute('data-translating')) {
            observer.disconnect();
            if (!element.disabled) {
                element.focus();
            }
        }
    });
    observer.observe(root, {attributes: true, attributeFilter: ['data-translating']});
}
const moduleUrl = new URL('../wasm/calculator.js', import.meta.url);

// page: changed(rowsText, cursorRow, cursorColumn, backgroundRgb),
//       readLine() -> Promise<string>, ask(kind, caption, text) -> Promise<1|0>,
//       closed(exitCode).  Resolves once the run has started.
export async function runCalculator(page) {
    const options = { noInitialRun: true, calculatorPage: page, locateFile: (name) => new URL(name, moduleUrl).href };
    if (isNode) {
        const { createRequire } = await import('node:module');
        const { readFile } = await import('node:fs/promises');
        globalThis.require ??= createRequire(import.meta.url);
        globalThis.__dirname ??= new URL('.', moduleUrl).pathname;
        options.wasmBinary = new Uint8Array(await readFile(new URL('calculator.wasm', moduleUrl)));
    }
    options.quit = (status, toThrow) => {
        throw toThrow;
    };
    // The code the page began to compile while its scripts loaded (calculator.html); where that failed, compiled
    // here from its bytes.
    const compiling = isNode ? null : globalThis.testetauCalculatorCode;
    if (compiling) {
        const wasmUrl = new URL('calculator.wasm', moduleUrl);
        options.instantiateWasm = (imports, receive) => {
            compiling
                .catch(() => fetch(wasmUrl).then((response) => response.arrayBuffer()).then(WebAssembly.compile))
                .then((compiled) => WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled)));
            return {};
        };
    }
    const { default: createModule } = await import(moduleUrl.href);
    const module = await createModule(options);
    module.callMain([]);
    return module;
}

// The closing question in the page's language: "Program Terminated with exit
// code N" and "Exit Window?", each line the program's own where it has no
// translation.
function closingQuestion(text) {
    return text.split('\n').map((line) => {
        const code = /^Program Terminated with exit code (\d+)$/.exec(line);
        if (code) {
            return t('Program Terminated with exit code {}', code[1]);
        }
        return line === 'Exit Window?' ? t('Exit Window?') : line;
    }).join('\n');
}

// RGB with red in the low byte, as the program sets it, to CSS.
function cssColour(rgb) {
    const [r, g, b] = [rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff];
    return `rgb(${r}, ${g}, ${b})`;
}

function startPage() {
    const consoleElement = document.getElementById('console');
    const frame = consoleElement.parentElement;
    const answer = document.getElementById('answer');
    const box = document.getElementById('box');
    const buttons = {yes: 'box-yes', no: 'box-no', ok: 'box-ok', copy: 'copy', save: 'save', again: 'run-again',
        offer: 'comma-fix'};
    for (const [key, id] of Object.entries(buttons)) {
        buttons[key] = document.getElementById(id);
    }
    const view = new ConsoleView(frame, consoleElement, document.getElementById('announcements'));
    const question = document.getElementById('question');
    const state = {rows: '', cursorRow: 1, cursorColumn: 1, waiting: '', exitCode: null, line: null, box: null};
    let signalReady;
    const ready = new Promise((resolve) => {
        signalReady = resolve;
    });

    function rowsList() {
        return state.rows.split('\n').slice(0, -1);
    }

    // The rows, with the line being typed shown where the cursor stands, as
    // the window echoes typing.
    function render() {
        const rows = rowsList();
        if (state.waiting === 'line') {
            while (rows.length < state.cursorRow) {
                rows.push('');
            }
            const row = rows[state.cursorRow - 1].padEnd(state.cursorColumn - 1, ' ');
            rows[state.cursorRow - 1] = row.slice(0, state.cursorColumn - 1) + answer.value + '\u2581';
        }
        consoleElement.textContent = rows.join('\n');
        view.follow(state.cursorColumn + (state.waiting === 'line' ? answer.value.length : 0));
    }

    function setWaiting(kind) {
        state.waiting = kind;
        // What the program wrote since it last waited is said at once, when it waits again.
        if (kind !== '') {
            view.announce(rowsList());
        }
        answer.disabled = kind !== 'line';
        document.body.dataset.waiting = kind;
        if (kind === 'line') {
            focusWhenShown(answer);
            signalReady();
        }
        render();
    }

    const page = {
        changed(rows, cursorRow, cursorColumn, background) {
            Object.assign(state, {rows, cursorRow, cursorColumn});
            consoleElement.style.backgroundColor = frame.style.backgroundColor = cssColour(background);
            question.textContent = (rowsList()[cursorRow - 1] ?? '').slice(0, cursorColumn - 1).trim();
            render();
        },
        readLine() {
            return new Promise((resolve) => {
                state.line = resolve;
                answer.value = '';
                setWaiting('line');
            });
        },
        ask(kind, caption, text) {
            return new Promise((resolve) => {
                const captionText = kind === 'question' ? 'testetau' : caption.replace('run-time error', t('run-time error'));
                document.getElementById('box-caption').textContent = captionText;
                document.getElementById('box-text').textContent = kind === 'question' ? closingQuestion(text) : text;
                box.dataset.kind = kind;
                buttons.yes.hidden = buttons.no.hidden = kind !== 'question';
                buttons.ok.hidden = kind === 'question';
                state.box = (value) => {
                    state.box = null;
                    box.close();
                    setWaiting('');
                    resolve(value);
                };
                setWaiting(kind);
                box.showModal();
                (kind === 'question' ? buttons.no : buttons.ok).focus();
            });
        },
        closed(exitCode) {
            state.exitCode = exitCode;
            setWaiting('closed');
            signalReady();
            buttons.again.focus();
        },
    };

    answer.addEventListener('input', render);
    watchDecimalCommas(answer, document.getElementById('comma-hint'), buttons.offer, render);
    answer.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' && state.line) {
            event.preventDefault();
            const resolve = state.line;
            state.line = null;
            const typed = answer.value;
            answer.value = '';
            answer.dispatchEvent(new Event('input'));
            setWaiting('');
            resolve(typed);
        }
    });
    buttons.yes.addEventListener('click', () => state.box?.(1));
    buttons.no.addEventListener('click', () => state.box?.(0));
    buttons.ok.addEventListener('click', () => state.box?.(1));
    // Esc gives the answer the window's Esc gives: No, or OK.
    box.addEventListener('cancel', (event) => {
        event.preventDefault();
        state.box?.(box.dataset.kind === 'question' ? 0 : 1);
    });
    buttons.copy.addEventListener('click', () => copyText(state.rows, consoleElement,
        document.getElementById('copy-status')));
    buttons.save.addEventListener('click', () => {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([state.rows], { type: 'text/plain;charset=utf-8' }));
        link.download = 'testetau.txt';
        link.click();
        URL.revokeObjectURL(link.href);
    });
    buttons.again.addEventListener('click', () => window.location.reload());

    installAfter(ready);
    window.testetauCalculator = {
        rows: rowsList,
        ready,
        waiting: () => state.waiting,
        exitCode: () => state.exitCode,
        answer(text) {
            answer.value = text;
            answer.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
        },
    };
    runCalculator(page).catch((error) => {
        consoleElement.textContent = String(error);
    });
}

if (typeof document !== 'undefined') {
    startPage();
}
