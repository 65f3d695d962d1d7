// The critical-tau tool in the browser (and in node, for the tests): one
// WebAssembly instance, loaded once, that runs the tool's command lines on
// files held in its memory file system.
//
//   const tool = await loadTool();
//   const { code, stdout, stderr, files } = tool.run(
//       ['test', '/work/residuos.csv', '--r', '8', '--format', 'csv', '--plot', '/work/tau.svg'],
//       { '/work/residuos.csv': text },
//       { lang: 'pt', outputs: ['/work/tau.svg'] });
//
// run() is synchronous and may be called any number of times; a run that
// fails (exit code 2, an input error) leaves the tool ready for the next.
// stdout and stderr are the exact bytes the tool wrote, decoded as UTF-8.
// Files given are written before the run (string or Uint8Array); outputs
// named are removed before it and read back after it when they exist.
//
// The tool comes in two modules, so that a page downloads only what it runs:
// loadTool() gives the plain form, table and test; loadTool({forms: 'adjust'})
// gives adjust.  Each is loaded once.

const isNode = typeof process === 'object' && typeof process.versions?.node === 'string';
const catalogueUrl = new URL('../locale/pt_BR/LC_MESSAGES/critical-tau.mo', import.meta.url);
const moduleUrls = {
    tables: new URL('../wasm/critical-tau.js', import.meta.url),
    adjust: new URL('../wasm/critical-tau-adjust.js', import.meta.url),
};
// Where the tool looks for its catalogue, as share/locale beside bin/ natively.
const cataloguePath = '/share/locale/pt_BR/LC_MESSAGES/critical-tau.mo';
const workFolder = '/work';
const languages = { pt: 'pt_BR.UTF-8', en: 'C.UTF-8' };

const loading = {};

export function loadTool({ forms = 'tables', ...options } = {}) {
    if (!(forms in moduleUrls)) {
        throw new Error(`forms must be 'tables' or 'adjust', not ${forms}`);
    }
    loading[forms] ??= createTool(moduleUrls[forms], options);
    return loading[forms];
}

async function readBytes(url) {
    if (isNode) {
        const { readFile } = await import('node:fs/promises');
        return new Uint8Array(await readFile(url));
    }
    const response = await fetch(url);
    if (!response.ok) {
        throw new Error(`${url}: ${response.status} ${response.statusText}`);
    }
    return new Uint8Array(await response.arrayBuffer());
}

// Emscripten's node code expects CommonJS names; an ES module has none.
async function provideNodeNames(moduleUrl) {
    const { createRequire } = await import('node:module');
    globalThis.require ??= createRequire(import.meta.url);
    globalThis.__dirname ??= new URL('.', moduleUrl).pathname;
}

function folderOf(path) {
    return path.slice(0, path.lastIndexOf('/')) || '/';
}

async function createTool(moduleUrl, options) {
    const streams = { out: [], err: [] };
    const moduleOptions = {
        noInitialRun: true,
        locateFile: (name) => new URL(name, moduleUrl).href,
        // Byte by byte, so that the output is kept exactly, last line end or none.
        preRun: [
            (module) =>
                module.FS.init(
                    () => null,
                    (byte) => byte !== null && streams.out.push(byte),
                    (byte) => byte !== null && streams.err.push(byte),
                ),
        ],
        // A run's exit only ends the run, never the page or the node process.
        quit: (status, toThrow) => {
            throw toThrow;
        },
        ...options,
    };
    if (isNode) {
        await provideNodeNames(moduleUrl);
        moduleOptions.wasmBinary ??= await readBytes(new URL(moduleUrl.href.replace(/\.js$/, '.wasm')));
    }
    const { default: createModule } = await import(moduleUrl.href);
    const module = await createModule(moduleOptions);
    const { FS } = module;
    FS.mkdirTree(folderOf(cataloguePath));
    FS.writeFile(cataloguePath, await readBytes(catalogueUrl));
    FS.mkdirTree(workFolder);
    FS.chdir(workFolder);
    const decoder = new TextDecoder('utf-8');

    function exists(path) {
        return FS.analyzePath(path).exists;
    }

    function run(args, files = {}, { lang = 'pt', outputs = [] } = {}) {
        if (!(lang in languages)) {
            throw new Error(`lang must be 'pt' or 'en', not ${lang}`);
        }
        for (const [path, contents] of Object.entries(files)) {
            // mkdirTree takes every path from the root: a relative one is made the working folder's.
            const absolute = path.startsWith('/') ? path : `${workFolder}/${path}`;
            FS.mkdirTree(folderOf(absolute));
            FS.writeFile(absolute, contents);
        }
        for (const path of outputs) {
            if (exists(path)) {
                FS.unlink(path);
            }
        }
        module.ccall('setenv', 'number', ['string', 'string', 'number'], ['LANG', languages[lang], 1]);
        streams.out.length = 0;
        streams.err.length = 0;
        const stack = module.stackSave();
        let code;
        try {
            code = module.callMain(args.map(String));
        } finally {
            module._fflush(0);
            module.stackRestore(stack);
        }
        const read = {};
        for (const path of outputs) {
            if (exists(path)) {
                read[path] = FS.readFile(path, { encoding: 'utf8' });
            }
        }
        return {
            code,
            stdout: decoder.decode(new Uint8Array(streams.out)),
            stderr: decoder.decode(new Uint8Array(streams.err)),
            files: read,
        };
    }

    // The mean time of one computation of (alpha, n, r) in microseconds, for
    // the web test's speed budget.
    function timeComputation(alpha, n, r, count) {
        return module._testetau_time_computation(alpha, n, r, count);
    }

    return { run, timeComputation, module };
}
