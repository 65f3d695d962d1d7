// The page's language: Portuguese first, English at one click, remembered; page texts are English keys of po/pt_BR.po.
const storageKey = 'testetau.language';
const languages = {pt: {html: 'pt-BR', catalogue: '../i18n/pt_BR.json'}, en: {html: 'en', catalogue: null}};

let current = 'pt';
let catalogue = {};

function stored() {
    try {
        return localStorage.getItem(storageKey);
    } catch {
        return null;
    }
}

// The language the pages show: the one chosen last, else Portuguese.
export function language() {
    return current;
}

// Marks a key kept in a constant, for xgettext; t() translates it where it is shown.
export function marked(key) {
    return key;
}

// The English text translated into the current language, each {} replaced by the next argument.
export function t(key, ...args) {
    const text = Object.hasOwn(catalogue, key) ? catalogue[key] : key;
    let next = 0;
    return text.replace(/\{\}/g, () => (next < args.length ? String(args[next++]) : '{}'));
}

// The text of an element with data-i18n, spaces folded: the key when the attribute is empty.
function keyOf(element) {
    if (!element.dataset.i18n) {
        element.dataset.i18n = element.textContent.replace(/\s+/g, ' ').trim();
    }
    return element.dataset.i18n;
}

const translatedAttributes = ['aria-label', 'placeholder', 'title', 'content'];

// Translates every marked text and attribute under root.
export function translate(root = document) {
    for (const element of root.querySelectorAll('[data-i18n]')) {
        element.textContent = t(keyOf(element));
    }
    for (const name of translatedAttributes) {
        for (const element of root.querySelectorAll(`[data-i18n-${name}]`)) {
            element.setAttribute(name, t(element.getAttribute(`data-i18n-${name}`)));
        }
    }
}

async function loadCatalogue(code) {
    const source = languages[code].catalogue;
    if (!source) {
        return {};
    }
    const response = await fetch(new URL(source, import.meta.url));
    if (!response.ok) {
        throw new Error(`${source}: ${response.status}`);
    }
    return response.json();
}

// Switches to a language ('pt' or 'en'), remembers it, translates the page and tells the page's listeners.
export async function setLanguage(code, {remember = true} = {}) {
    const chosen = Object.hasOwn(languages, code) ? code : 'pt';
    catalogue = await loadCatalogue(chosen);
    current = chosen;
    if (remember) {
        try {
            localStorage.setItem(storageKey, chosen);
        } catch {
            // A browser that keeps nothing still switches for this page.
        }
    }
    document.documentElement.lang = languages[chosen].html;
    translate();
    document.dispatchEvent(new CustomEvent('languagechange', {detail: {language: chosen}}));
}

// The language at load: the remembered one, else Portuguese.
export function startLanguage() {
    return setLanguage(stored() ?? 'pt', {remember: false});
}
