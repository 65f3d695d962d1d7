// What the table, tau-test and adjustment pages share: the tool, the result region, downloads and CSV sources.
import {loadTool} from './tool.js';
import {language, t} from './i18n.js';

// Runs critical-tau with the page's language; files and outputs as tool.run
// takes them.  The module that has the form is loaded once, on first use.
export async function runTool(args, files = {}, outputs = []) {
    const loaded = await loadTool({forms: args[0] === 'adjust' ? 'adjust' : 'tables'});
    return loaded.run(args, files, {lang: language(), outputs});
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

// Writes the tool's report and messages into the result region, as the tool wrote them.
export function showReport(region, result) {
    const report = region.querySelector('.report');
    const messages = region.querySelector('.messages');
    report.textContent = result.stdout;
    report.hidden = result.stdout === '';
    messages.textContent = result.stderr;
    messages.hidden = result.stderr === '';
    messages.classList.toggle('error', result.code !== 0);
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

// The bytes of a local file, read with a FileReader.
export function readFile(file) {
    return new Promise((resolve, reject) => {
        const reader = new FileReader();
        reader.onload = () => resolve(new Uint8Array(reader.result));
        reader.onerror = () => reject(reader.error);
        reader.readAsArrayBuffer(file);
    });
}

// A CSV given by a text area, a file or an example: the file's bytes go to the tool unchanged while the text area
// still shows them; once its text is edited, the text goes.
export class CsvSource {
    constructor(textArea, fileInput) {
        this.textArea = textArea;
        this.bytes = null;
        this.shown = null;
        fileInput?.addEventListener('change', async () => {
            const [file] = fileInput.files;
            if (file) {
                this.setBytes(await readFile(file));
            }
        });
    }

    setBytes(bytes) {
        this.bytes = bytes;
        this.shown = new TextDecoder().decode(bytes);
        this.textArea.value = this.shown;
    }

    // Loads a file of the site, such as an example.
    async load(url) {
        const response = await fetch(url);
        if (!response.ok) {
            throw new Error(`${url}: ${response.status}`);
        }
        this.setBytes(new Uint8Array(await response.arrayBuffer()));
    }

    isEmpty() {
        return this.textArea.value.trim() === '';
    }

    // What the tool reads: the file's bytes, or the text as typed.
    content() {
        return this.bytes !== null && this.textArea.value === this.shown ? this.bytes : this.textArea.value;
    }
}
