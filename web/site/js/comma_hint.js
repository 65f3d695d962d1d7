// The hint beside the calculator's answer line when a decimal comma is typed:
// the dialogue reads "0,01" as 0 (and then the default level), so the page
// says that the separator is the point and offers the corrected answer.  What
// is sent changes only when the student takes the offer.
import {t} from './i18n.js';

// The answer with each comma between digits made a point, or null when it has none.
export function withDecimalPoints(text) {
    const fixed = text.replace(/(\d),(?=\d)/g, '$1.');
    return fixed === text ? null : fixed;
}

export function watchDecimalCommas(answer, hint, offer, changed) {
    function update() {
        const fixed = withDecimalPoints(answer.value);
        hint.hidden = fixed === null;
        if (fixed !== null) {
            offer.textContent = t('Use {}', fixed);
            offer.dataset.answer = fixed;
        }
    }
    answer.addEventListener('input', update);
    offer.addEventListener('click', () => {
        answer.value = offer.dataset.answer;
        update();
        answer.focus();
        changed();
    });
    document.addEventListener('languagechange', update);
    return update;
}
