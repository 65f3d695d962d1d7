// The sentence naming the observations a JSON report of the tool flags or data snooping removed.
import {t} from './i18n.js';

// The names of the observations with "gross_error": true in a report of `test` or `adjust` (a plane network's
// observations are named by their id).
function flaggedNames(report) {
    return (report.observations ?? []).filter((o) => o.gross_error).map((o) => o.name ?? o.id);
}

// The names data snooping removed, round by round (none without --snoop).
function removedNames(report) {
    return (report.snooping?.rounds ?? []).map((round) => round.removed);
}

// Writes the flagged and removed observations into a paragraph, or says there are none.
export function showFlagged(paragraph, jsonText) {
    let report;
    try {
        report = JSON.parse(jsonText);
    } catch {
        paragraph.hidden = true;
        return;
    }
    const flagged = flaggedNames(report);
    const removed = removedNames(report);
    const parts = [];
    if (removed.length > 0) {
        parts.push(t('Removed by data snooping: {}.', removed.join(', ')));
    }
    parts.push(flagged.length > 0 ? t('Flagged: {}.', flagged.join(', ')) : t('No observation is flagged.'));
    paragraph.textContent = parts.join(' ');
    paragraph.dataset.flagged = flagged.join(',');
    paragraph.dataset.removed = removed.join(',');
    paragraph.classList.toggle('alarm', flagged.length > 0);
    paragraph.hidden = false;
}
