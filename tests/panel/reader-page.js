'use strict';
// Loads the paragraph model and the Word reader into a page for tests, with
// the page's word rule when it is there and a plain stand-in otherwise.

const fs = require('node:fs');
const path = require('node:path');
const { loadPage, WEB_ROOT } = require('./harness.js');

const REAL_WORD_RULE = 'ext/stats.js';
const STANDIN_WORD_RULE = path.relative(WEB_ROOT, path.join(__dirname, 'fixtures', 'word-rule-standin.js'));

function wordRuleScript() {
  return fs.existsSync(path.join(WEB_ROOT, REAL_WORD_RULE)) ? REAL_WORD_RULE : STANDIN_WORD_RULE;
}

// globals: stand-ins for the other readers (Scrivener, OpenDocument, Vellum).
function readerPage({ globals = {} } = {}) {
  return loadPage(['outline.js', wordRuleScript(), 'ext/docx.js'], { globals });
}

module.exports = { readerPage };
