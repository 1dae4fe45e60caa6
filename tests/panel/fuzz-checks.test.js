'use strict';
// Every check on hostile text (any Unicode, lone surrogates, combining and
// direction marks): no exception, every place it finds inside the text, the
// same findings when asked twice, and the whole report the same way; one
// long paragraph (a megabyte when fuzzing) in time linear in its length.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { loadPage, plain, WEB_ROOT } = require('./harness.js');
const { timed, LINEAR_BOUND_MS } = require('./fixtures/readers.js');
const { fc, FUZZING, holds, RUNS, LONG_PARAGRAPH, prose, longParagraph } = require('./fuzz-inputs.js');

// The checks with the grammar engine and its real rules, as the page has them once loaded.
const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/grammar-engine.js']);
const grammar = page.get('QuillbrookGrammar');
grammar.init(Object.fromEntries(Object.entries(grammar.FILES).filter(([key]) => key !== 'spellWords').map(([key, file]) => {
  const text = fs.readFileSync(path.join(WEB_ROOT, 'ext', file), 'utf8');
  return [key, file.endsWith('.json') ? JSON.parse(text) : text];
})));
const locateProseFindings = page.get('locateProseFindings');
const analyzeProseText = page.get('analyzeProseText');
const CHECK_IDS = plain(page.get('proseChecks')()).map((check) => check.id);
// Each case runs every check: outside `make fuzz`, a few cases keep the run short.
const CHECK_RUNS = FUZZING ? RUNS : 10;

// Paragraphs of hostile prose, some of them dialogue, some chapter headings.
const manuscript = fc
  .array(fc.oneof(
    { weight: 4, arbitrary: prose },
    { weight: 1, arbitrary: prose.map((p) => `\u201C${p}\u201D she said.`) },
    { weight: 1, arbitrary: fc.constantFrom('Chapter 1', 'CHAPTER TWO', '* * *', '') },
  ), { maxLength: 8 })
  .map((paragraphs) => paragraphs.join('\n'));

function assertInside(findings, text, check) {
  assert.ok(Array.isArray(findings), `${check} answered ${typeof findings}`);
  for (const f of findings) {
    assert.ok(Number.isInteger(f.start) && Number.isInteger(f.end), `${check}: ${JSON.stringify(f)}`);
    assert.ok(f.start >= 0 && f.start <= f.end && f.end <= text.length, `${check}: ${f.start}-${f.end} of ${text.length}`);
  }
}

// A check whose data this page has not loaded (the spelling list) says it cannot run; it is passed over.
function findings(text, check) {
  try {
    return plain(locateProseFindings(text, check, null, {}));
  } catch (error) {
    assert.equal(error.name, 'ProseCheckUnavailable', error.stack);
    return null;
  }
}

test('every check finds places inside any text, the same each time it is asked', () => {
  holds(fc.property(manuscript, (text) => {
    for (const check of CHECK_IDS) {
      const first = findings(text, check);
      if (first === null) continue;
      assertInside(first, text, check);
      assert.deepEqual(findings(text, check), first, check);
    }
  }), CHECK_RUNS);
});

test('the whole report on any text is made without an exception, the same each time', () => {
  holds(fc.property(manuscript, (text) => {
    const report = plain(analyzeProseText(text, {}));
    assert.ok(report.wordCount >= 0 && report.sentenceCount >= 0);
    assert.deepEqual(plain(analyzeProseText(text, {})), report);
  }), CHECK_RUNS);
});

test('every check reads one long paragraph in time linear in its length', () => {
  const text = longParagraph(LONG_PARAGRAPH);
  const used = timed(() => analyzeProseText(text, {}));
  assert.ok(used < LINEAR_BOUND_MS * 3, `the report took ${used} ms of processor time`);
});
