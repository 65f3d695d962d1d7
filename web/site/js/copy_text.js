// Copy with a word of what happened: the clipboard where the browser offers
// it (a secure context: https or this machine), else the text selected for the
// student to copy with the keyboard or the menu, and said so.
import {t} from './i18n.js';

function select(element) {
    const range = document.createRange();
    range.selectNodeContents(element);
    const selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    element.focus?.();
}

// Copies text, or selects element (which shows it) when the clipboard is out of reach; status says which.
export async function copyText(text, element, status) {
    try {
        if (!navigator.clipboard || !window.isSecureContext) {
            throw new Error('no clipboard');
        }
        await navigator.clipboard.writeText(text);
        status.textContent = t('Copied.');
    } catch {
        select(element);
        status.textContent = t('The browser does not allow copying here: the text is selected, copy it with Ctrl+C or the menu.');
    }
}
