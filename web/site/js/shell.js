// The frame every page shares: the header with its navigation and language switch, and the offline worker.
import {language, marked, setLanguage, startLanguage, t} from './i18n.js';

const pages = [
    {href: 'index.html', label: marked('Home')},
    {href: 'calculator.html', label: marked('Calculator')},
    {href: 'table.html', label: marked('Table')},
    {href: 'test.html', label: marked('Tau test')},
    {href: 'adjust.html', label: marked('Adjustment')},
];

function currentPage() {
    const name = location.pathname.split('/').pop();
    return name === '' ? 'index.html' : name;
}

function element(tag, attributes = {}, ...children) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
        node.setAttribute(name, value);
    }
    node.append(...children);
    return node;
}

function buildHeader() {
    const header = document.querySelector('header.site-header') ?? element('header', {class: 'site-header'});
    if (!header.isConnected) {
        document.body.prepend(header);
    }
    const skip = element('a', {class: 'skip-link', href: '#main', 'data-i18n': marked('Skip to the content')});
    const brand = element('a', {class: 'brand', href: 'index.html'}, 'testetau');
    const list = element('ul');
    for (const page of pages) {
        const link = element('a', {href: page.href, 'data-i18n': page.label});
        if (page.href === currentPage()) {
            link.setAttribute('aria-current', 'page');
        }
        list.append(element('li', {}, link));
    }
    const nav = element('nav', {'data-i18n-aria-label': marked('Pages')}, list);
    const switcher = element('button', {type: 'button', class: 'language-switch', id: 'language-switch'});
    switcher.addEventListener('click', () => setLanguage(language() === 'pt' ? 'en' : 'pt'));
    header.replaceChildren(skip, brand, nav, switcher);
    return switcher;
}

// The switch names the language it leads to, in that language.
function labelSwitch(switcher) {
    const other = language() === 'pt' ? 'en' : 'pt';
    switcher.textContent = other === 'en' ? 'English' : 'Português';
    switcher.lang = other === 'en' ? 'en' : 'pt-BR';
    switcher.setAttribute('aria-label', t('Switch the language to {}', switcher.textContent));
}

// Work a page holds the offline copy's installation back for: on a first visit the worker downloads the whole
// site, which must not compete with the page's own first work (the calculator's first prompt).
const holds = [];
export function installAfter(work) {
    holds.push(work);
}

function loaded() {
    return document.readyState === 'complete'
        ? Promise.resolve()
        : new Promise((resolve) => window.addEventListener('load', resolve, {once: true}));
}

async function registerWorker() {
    await loaded();
    await Promise.allSettled(holds);
    if (!('serviceWorker' in navigator)) {
        return;
    }
    navigator.serviceWorker.register('sw.js').catch((error) => {
        console.error('the offline copy of the site could not be installed:', error);
    });
}

async function start() {
    const switcher = buildHeader();
    document.addEventListener('languagechange', () => labelSwitch(switcher));
    try {
        await startLanguage();
    } finally {
        document.documentElement.removeAttribute('data-translating');
    }
    await registerWorker();
}

// Not under node, where the calculator's tests load the page's scripts.
if (typeof document !== 'undefined') {
    start().catch((error) => console.error('the page could not be put in its language:', error));
}
