// What the table, tau-test and adjustment pages share: the tool, the result region, downloads and CSV sources.
import {loadTool} from './tool.js';
import {language, marked, t} from './i18n.js';

// Runs critical-tau with the page's language; files and outputs as tool.run
// takes them.  The module that has the form is loaded once, on first use.
export async function runTool(args, files = {}, outputs = []) {
    const loaded = await loadTool({forms: args[0] === 'adjust' ? 'adjust' : 'tables'});
    return loaded.run(args, files, {lang: language(), outputs});
}

// A spreadsheet set to Portuguese reads semicolons and decimal commas: the box of the CSV download is ticked in
// Portuguese and not in English, until the student sets it.
export function followLanguage(checkbox) {
    checkbox.addEventListener('change', () => {
        checkbox.dataset.chosen = 'yes';
    });
    const follow = () => {
        if (!checkbox.dataset.chosen) {
            checkbox.checked = language() === 'pt';
        }
    };
    document.addEventListener('languagechange', follow);
    follow();
}

// The column names of the tool's CSV files that a Portuguese spreadsheet shows in Portuguese (v, sigma and the
// like read the same in both).
const columnNames = [
    marked('alpha'), marked('name'), marked('line'), marked('from'), marked('to'), marked('critical_tau'),
    marked('critical_tau_proven'), marked('gross_error'), marked('controlled'), marked('round'), marked('removed'), marked('point'), marked('height'), marked('fixed'),
];

// A CSV download in the page's language: in Portuguese each header line (every cell a column name or r=N) has its
// names translated; every other byte is the tool's.
export function csvForLanguage(text) {
    if (language() !== 'pt') {
        return text;
    }
    return text
        .split('\n')
        .map((line) => {
            const separator = line.includes(';') ? ';' : ',';
            const cells = line.split(separator);
            const header = line !== '' && cells.every((cell) => /^[a-z_]+(=\d+)?$/.test(cell));
            return header && cells.some((cell) => columnNames.includes(cell))
                ? cells.map((cell) => (columnNames.includes(cell) ? t(cell) : cell)).join(separator)
                : line;
        })
        .join('\n');
}

// A download link that carries data (text or bytes), its URL freed when it gets new data.
export function offerDownload(link, data, fileName, type) {
    if (link.href.startsWith('blob:')) {
        URL.revokeObjectURL(link.href);
    }
    link.href = URL.createObjectURL(new Blob([data], {type}));
    link.download = fileName;
    link.hidden = false;
}

// Hides every download link of a list until the next result.
export function withdrawDownloads(links) {
    for (const link of links) {
        if (link.href.startsWith('blob:')) {
            URL.revokeObjectURL(link.href);
        }
        link.removeAttribute('href');
        link.hidden = true;
    }
}

// Shows a picture the tool drew, or hides the figure when there is none.
export function showPicture(figure, svgText, description) {
    const image = figure.querySelector('img');
    if (image.src.startsWith('blob:')) {
        URL.revokeObjectURL(image.src);
    }
    if (!svgText) {
        image.removeAttribute('src');
        figure.hidden = true;
        return;
    }
    image.src = URL.createObjectURL(new Blob([svgText], {type: 'image/svg+xml'}));
    image.alt = description;
    figure.hidden = false;
}

// The label of a form's field as the page shows it, without its trailing notes in parentheses.
function labelOf(field) {
    const text = field?.labels?.[0]?.textContent.replace(/\s+/g, ' ').trim() ?? '';
    return text.replace(/ \([^)]*\)$/, '');
}

// The tool's messages for people who do not use a command line: without the tool's name before each line and
// its pointer to --help, each option (and the placeholder after it, FILE or POINT=HEIGHT) named by the label of
// the form's field of the same name.  Files are named by the tool as the student named them (CsvSource).
export function forPeople(text, form) {
    return text
        .split('\n')
        .filter((line) => !line.includes('--help'))
        .map((line) => line.replace(/^critical-tau(?: [a-z]+)?: /, ''))
        .join('\n')
        .replace(/--([a-z][a-z0-9-]*)(?: [A-Z][A-Z_]*(?:=[A-Z_]+)?\b)?/g, (option, name) => {
            const label = labelOf(form?.elements[name]);
            return label ? `"${label}"` : option;
        });
}

// Writes the tool's report and its messages, said for people, into the result region, and brings the result
// into view with the focus on it, so that a click that ends below the window is seen to have done something.
export function showReport(region, result, form = null) {
    const report = region.querySelector('.report');
    const messages = region.querySelector('.messages');
    report.textContent = result.stdout;
    report.hidden = result.stdout === '';
    messages.textContent = forPeople(result.stderr, form);
    messages.hidden = result.stderr === '';
    messages.classList.toggle('error', result.code !== 0);
    const shown = result.code !== 0 && result.stderr !== '' ? messages : region;
    shown.tabIndex = -1;
    shown.focus({preventScroll: true});
    shown.scrollIntoView({block: shown === messages ? 'center' : 'start'});
}

// The first of the named fields of the form left empty, said by its label, or null: the tool would read an empty
// option as a number it never was.
export function emptyField(form, names) {
    const empty = names.map((name) => form.elements[name]).find((field) => field.value.trim() === '');
    return empty ? t('"{}" is empty.', labelOf(empty)) : null;
}

let queue = Promise.resolve();

// Runs work after the page's earlier work, the region marked busy and the button disabled meanwhile; the region
// counts the runs it finished; an exception becomes a message.
export function busy(region, button, work) {
    queue = queue.then(async () => {
        region.setAttribute('aria-busy', 'true');
        button.disabled = true;
        try {
            await work();
        } catch (error) {
            showReport(region, {code: 1, stdout: '', stderr: t('The tool could not run: {}', error.message)});
        } finally {
            region.dataset.runs = String(Number(region.dataset.runs ?? 0) + 1);
            region.removeAttribute('aria-busy');
            button.disabled = false;
        }
    });
    return queue;
}

// Puts a file among the files written for the tool and gives the path the command line names it by: its own name,
// in a folder of its own when another file already has that name (rede.csv for the observations and for the fixed
// heights, as two folders would hold them on a disk) or an output will (reserved), and after "./" when it begins
// with "-", which the command line would take for an option.
export function placeFile(files, name, content, reserved = []) {
    let path = name;
    for (let k = 2; path in files || reserved.includes(path); ++k) {
        path = `${k}/${name}`;
    }
    files[path] = content;
    return path.startsWith('-') ? `./${path}` : path;
}

// The bytes of a local file, read with a FileReader.
export function readFile(file) {
    return new Promise((resolve, reject) => {
        const reader = new FileReader();
        reader.onload = () => resolve(new Uint8Array(reader.result));
        reader.onerror = () => reject(reader.error);
        reader.readAsArrayBuffer(file);
    });
}

// The text of a file's bytes as the tool reads them: UTF-8, else Windows-1252 (a spreadsheet's CSV).
function decoded(bytes) {
    try {
        return new TextDecoder('utf-8', {fatal: true}).decode(bytes);
    } catch {
        return new TextDecoder('windows-1252').decode(bytes);
    }
}

// A CSV given by a text area, a file or an example: the file's bytes go to the tool unchanged, under the name the
// student opened, while the text area still shows them; once its text is edited, the text goes, named after the
// text area's label (defaultName).
export class CsvSource {
    constructor(textArea, fileInput, defaultName) {
        Object.assign(this, {textArea, defaultName, bytes: null, shown: null, fileName: null});
        fileInput?.addEventListener('change', async () => {
            const [file] = fileInput.files;
            // Emptied at once, so that opening the same file again, corrected, reads it again.
            fileInput.value = '';
            if (file) {
                this.setBytes(await readFile(file), file.name);
                this.textArea.dispatchEvent(new Event('input', {bubbles: true}));
            }
        });
    }

    setBytes(bytes, fileName) {
        this.bytes = bytes;
        this.fileName = fileName.replace(/[/\\]/g, '_');
        this.textArea.value = decoded(bytes);
        // What the text area holds, not the decoded text: it turns CRLF into LF, and a file of CRLF lines would
        // otherwise count as edited, its text sent instead of its bytes.
        this.shown = this.textArea.value;
    }

    // The name the tool reads it under, in its working folder: the file's, or the text's.
    name() {
        return this.bytes !== null && this.textArea.value === this.shown ? this.fileName : this.defaultName();
    }

    // Loads a file of the site, such as an example.
    async load(url) {
        const response = await fetch(url);
        if (!response.ok) {
            throw new Error(`${url}: ${response.status}`);
        }
        this.setBytes(new Uint8Array(await response.arrayBuffer()), url.split('/').pop());
    }

    isEmpty() {
        return this.textArea.value.trim() === '';
    }

    // What the tool reads: the file's bytes, or the text as typed.
    content() {
        return this.bytes !== null && this.textArea.value === this.shown ? this.bytes : this.textArea.value;
    }
}
