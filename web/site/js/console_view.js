// The calculator's console on any screen, and what a screen reader hears of it.
//
// The font is fitted to the console's 80 columns on the width the page gives
// it, down to a readable size; below that the console scrolls sideways and
// follows the cursor.  The rows themselves are never changed.  A screen
// reader hears the rows the program adds, never the whole console again.
const columns = 80;
const smallestFont = 8;
const largestFont = 16;
const announcementsKept = 6;

// The width of one character per pixel of font size, in the console's font.
function characterWidth(consoleElement) {
    const probe = document.createElement('span');
    probe.textContent = 'M'.repeat(columns);
    probe.style.cssText = 'position: absolute; visibility: hidden; white-space: pre; font-size: 100px;';
    consoleElement.append(probe);
    const width = probe.getBoundingClientRect().width / (columns * 100);
    probe.remove();
    return width > 0 ? width : 0.6;
}

// The first row of rows that the rows spoken before do not already hold,
// where the console may have scrolled up since.
function firstNewRow(spoken, rows) {
    for (let shift = 0; shift <= spoken.length; ++shift) {
        const kept = spoken.slice(shift);
        // The last row spoken may have grown since (an answer echoed after its question).
        const same = kept.every((row, i) => row === rows[i] || (i === kept.length - 1 && rows[i]?.startsWith(row)));
        if (same && kept.length <= rows.length) {
            const last = kept.length - 1;
            return last >= 0 && rows[last] !== kept[last] ? last : kept.length;
        }
    }
    return 0;
}

export class ConsoleView {
    constructor(frame, consoleElement, announcements) {
        Object.assign(this, {frame, consoleElement, announcements, ratio: null, spoken: []});
        this.fit();
        new ResizeObserver(() => this.fit()).observe(frame.parentElement);
        // A console font that arrives late has other widths.
        document.fonts?.ready.then(() => {
            this.ratio = null;
            this.fit();
        });
    }

    fontSize() {
        return parseFloat(getComputedStyle(this.consoleElement).fontSize);
    }

    // The font size at which 80 columns fill the width the page gives the console.
    fit() {
        this.ratio ??= characterWidth(this.consoleElement);
        const parent = getComputedStyle(this.frame.parentElement);
        const own = getComputedStyle(this.consoleElement);
        const room = this.frame.parentElement.clientWidth - parseFloat(parent.paddingLeft) -
            parseFloat(parent.paddingRight) - parseFloat(own.paddingLeft) - parseFloat(own.paddingRight);
        const fitted = Math.floor((room / (columns * this.ratio)) * 4) / 4;
        const size = Math.min(largestFont, Math.max(smallestFont, fitted));
        this.frame.style.setProperty('--console-size', `${size}px`);
    }

    // Scrolls the console sideways just enough to show the cursor's column, and down to its last row.
    follow(cursorColumn) {
        const width = this.ratio * this.fontSize();
        const left = parseFloat(getComputedStyle(this.consoleElement).paddingLeft) + (cursorColumn - 1) * width;
        const frame = this.frame;
        if (left < frame.scrollLeft) {
            frame.scrollLeft = Math.max(0, left - 4 * width);
        } else if (left + width > frame.scrollLeft + frame.clientWidth) {
            frame.scrollLeft = left + 4 * width - frame.clientWidth;
        }
        frame.scrollTop = frame.scrollHeight;
    }

    // Says the rows not said before, in one announcement; the oldest go, so the region stays small.
    announce(allRows) {
        let end = allRows.length;
        while (end > 0 && allRows[end - 1].trim() === '') {
            --end;
        }
        const rows = allRows.slice(0, end);
        const fresh = rows.slice(firstNewRow(this.spoken, rows)).join('\n').trim();
        this.spoken = rows;
        if (fresh === '') {
            return;
        }
        const line = document.createElement('p');
        line.textContent = fresh;
        this.announcements.append(line);
        while (this.announcements.childElementCount > announcementsKept) {
            this.announcements.firstElementChild.remove();
        }
    }
}
