'use strict';
// A short book for the checks' page tests: plain narration with adverbs, a
// doubled word and a cliché to find, tracked and shown on the Edit tab.

const { pagesDoc, recordKeyOf, dayKey } = require('./rig.js');

const BOOK = pagesDoc('/books/harbour.pages', 'The Harbour');

function bookText() {
  const plain = [
    'The rain came down over the harbour and the boats knocked against the wall.',
    'Mara counted the lanterns on the quay and listened for oars beyond the breakwater.',
    'The kitchen smelled of smoke and wet wool, and the kettle ticked on the stove.',
    'Nobody had written since the station closed, and the letters lay unopened in a drawer.',
  ];
  const paragraphs = [];
  for (let i = 0; i < 12; i++) paragraphs.push(`${plain[i % 4]} ${plain[(i + 1) % 4]} ${plain[(i + 2) % 4]}`);
  paragraphs.splice(3, 0, 'She walked slowly along the quay. He turned slowly toward the lamp and quickly sat down.');
  paragraphs.splice(8, 0, 'In the dead of night the the tide came in slowly over the stones, and the boat came home in the nick of time.');
  return paragraphs.join('\n');
}

// The fake shell's set-up: the book on the Edit tab, the tour already seen;
// `local` adds to the stored area.
function onEdit(extra = {}, local = {}) {
  return {
    documents: [BOOK], active: BOOK.path,
    files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text: bookText() } },
    local: { [recordKeyOf(BOOK)]: { mode: 'edit', history: { [dayKey(-1)]: 500 } }, walkthroughSeen: true, ...local },
    ...extra,
  };
}

// Waits for the report of a finished check, with no check still running.
async function reportShown(page) {
  await page.waitForFunction(() => document.querySelector('#analysisResults .pa-card')
    && /^\u2713 Checked/.test(document.getElementById('paDone').textContent), null, { timeout: 20000 });
  await page.waitForFunction(() => !proseBusy);
}

// Waits for the finding bar to show place `at` ("2 of 4").
async function barReads(page, at) {
  await page.waitForFunction((want) => {
    const bar = document.getElementById('findingBar');
    return bar && !bar.hidden && bar.querySelector('.fb-at').textContent === want;
  }, at);
}

module.exports = { BOOK, bookText, onEdit, reportShown, barReads };
