'use strict';
// The whole manuscript's checks, the pure parts: the documents joined into
// one text (offsets, labels cut at 60 characters, word ranges by the checks'
// own word rule, italics moved), the order shown and saved, the record kept
// from the reports, "Most in" and its cut, and lengths against the average.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain, withTimeZone } = require('./harness.js');

const ORIGIN = 'https://documents.quillbrook.invalid';
const page = loadPage([
  'bar-notices.js', 'doc-bar.js', 'manuscripts.js', 'ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/prose-scopes.js', 'ext/site.js', 'ext/prose-report.js', 'ext/ms-check.js',
], { globals: { SHIM_TAB_ORIGIN: ORIGIN } });
const fn = (name) => (...args) => plain(page.get(name)(...args));
const key = (name) => `url:${ORIGIN}/odt/${encodeURIComponent('/books/' + name)}`;

test('the documents are joined with a blank line, each a chapter with its word range, italics and headings', () => {
  const long = 'x'.repeat(59) + '\u{1F600}' + 'tail'; // the emoji's halves at 59 and 60
  const fits = 'y'.repeat(58) + '\u{1F600}'; // exactly 60 with the emoji last
  const parts = [
    { text: 'One two.\nThree', label: 'Chapter One', italic: [{ start: 0, end: 3 }], headings: ['Chapter One'] },
    { text: 'Four  five six.', label: long, italic: [{ start: 6, end: 10 }], headings: [] },
    { text: '\u2014 Seven', label: fits, italic: [], headings: ['Seven', 'Coda'] },
  ];
  const joined = fn('joinManuscriptTexts')(parts);
  // Each part counted on its own (as the check does, a document per task) gives the same ranges.
  const counted = fn('joinManuscriptTexts')(parts.map((p) => ({ ...p, words: page.get('msWordCount')(p.text) })));
  assert.deepEqual(counted, joined);
  assert.equal(joined.text, 'One two.\nThree\n\nFour  five six.\n\n\u2014 Seven');
  assert.deepEqual(joined.ranges, [{ start: 0, end: 3 }, { start: 3, end: 6 }, { start: 6, end: 7 }]);
  assert.deepEqual(joined.chapters, [
    { label: 'Chapter One', end: 3 }, { label: 'x'.repeat(59), end: 6 }, { label: fits, end: 7 },
  ]);
  // "five" stands at 6 in its own text and at 22 in the whole.
  assert.deepEqual(joined.italic, [{ start: 0, end: 3 }, { start: 22, end: 26 }]);
  assert.equal(joined.text.slice(22, 26), 'five');
  assert.deepEqual(joined.headings, ['Chapter One', 'Seven', 'Coda']);
});

test('the order shown: guessed from the titles until the writer\'s, saved with documents added meanwhile after it', () => {
  const [a, b, c, d] = ['epilogue.odt', 'two.odt', 'notes.odt', 'prologue.odt'].map(key);
  const summary = { docs: [{ docKey: a, title: 'Epilogue' }, { docKey: b, title: 'Chapter 2' }, { docKey: c, title: 'Notes' }] };
  const order = (m) => fn('msCheckOrder')(m, summary).map((o) => [o.title, o.skip]);
  const cases = [
    [{ docKeys: [a, b, c, d] }, [['prologue.odt', false], ['Chapter 2', false], ['Notes', false], ['Epilogue', false]]],
    [{ docKeys: [a, b, c, d], checkOrderSet: true, checkSkip: [c] }, [['Epilogue', false], ['Chapter 2', false], ['Notes', true], ['prologue.odt', false]]],
  ];
  for (const [m, expected] of cases) assert.deepEqual(order(m), expected, JSON.stringify(m));
  // Shown [b, a, c] with c unticked; d was added to the manuscript meanwhile.
  const saved = fn('msWithCheckOrder')({ id: 'ms1', name: 'Book', docKeys: [a, b, c, d] },
    [{ docKey: b, skip: false }, { docKey: a, skip: false }, { docKey: c, skip: true }, { docKey: key('gone.odt'), skip: true }]);
  assert.deepEqual(saved, { id: 'ms1', name: 'Book', docKeys: [b, a, c, d], checkOrderSet: true, checkSkip: [c] });
  // Saved again only when the stored manuscript differs from it.
  const stored = [
    [saved, true],
    [{ ...saved, checkOrderSet: undefined }, false],
    [{ ...saved, docKeys: [a, b, c, d] }, false],
    [{ ...saved, checkSkip: [] }, false],
    [{ ...saved, docKeys: [b, a, c] }, false],
  ];
  for (const [m, same] of stored) assert.equal(page.get('msSameCheckOrder')(m, saved), same, JSON.stringify(m));
  const noSkip = { docKeys: [a, b], checkOrderSet: true };
  assert.equal(page.get('msSameCheckOrder')(noSkip, fn('msWithCheckOrder')(noSkip, [{ docKey: a }, { docKey: b }])), true);
  const moves = [[0, -1, [a, b, c]], [0, 1, [b, a, c]], [2, 1, [a, b, c]], [2, -1, [a, c, b]]];
  for (const [at, dir, expected] of moves) {
    assert.deepEqual(fn('msOrderMoved')([a, b, c].map((k) => ({ docKey: k })), at, dir).map((o) => o.docKey), expected, `${at} ${dir}`);
  }
});

test('the record kept from two reports: lights, rounded rates, no dialogue share without quoted speech, a failed report', () => {
  const parts = [{ docKey: key('one.odt'), label: 'One' }, { docKey: key('two.odt'), label: 'Two' }, { docKey: key('three.odt'), label: 'Three' }];
  const record = fn('msCheckRecord')({
    msId: 'ms1', at: 1700000000000, ms: 1234.6, order: parts.map((p) => p.docKey), left: [],
    parts, ranges: [{ start: 0, end: 1200 }, { start: 1200, end: 1700 }, { start: 1700, end: 1800 }],
    wholeReport: { wordCount: 1800 }, wholeLights: { adverbs: { light: 'orange', verdict: '9 adverbs', extra: 1 } },
    perDoc: [
      { report: { dialogue: { quoteSpanCount: 4, dialoguePct: 41.5 }, adverbs: { per1000: 12.345 }, passive: { per1000: 3.06 } }, lights: { adverbs: { light: 'red' } } },
      { report: { dialogue: { quoteSpanCount: 0, dialoguePct: 0 }, adverbs: { per1000: 'n/a' } }, lights: { adverbs: { light: 'green' } } },
      null,
    ],
  });
  assert.deepEqual(record, {
    msId: 'ms1', at: 1700000000000, order: parts.map((p) => p.docKey), ms: 1235, words: 1800,
    lights: { adverbs: { light: 'orange', verdict: '9 adverbs' } }, left: [],
    docs: [
      { docKey: parts[0].docKey, label: 'One', words: 1200, lights: { adverbs: 'red' }, dialoguePct: 42, adverbs: 12.3, passive: 3.1 },
      { docKey: parts[1].docKey, label: 'Two', words: 500, lights: { adverbs: 'green' }, dialoguePct: null, adverbs: null, passive: null },
      { docKey: parts[2].docKey, label: 'Three', words: 100, lights: {}, dialoguePct: null, adverbs: null, passive: null },
    ],
  });
});

test('"Most in": red before orange, the first three and how many more; never with one document or for whole-book rows', () => {
  const rows = page.get('proseRows')();
  const adverbs = rows.find((r) => r.id === 'adverbs');
  const pacing = rows.find((r) => r.parts.every((p) => p.id === 'pacing'));
  const bookOnly = page.get('PROSE_BOOK_ONLY');
  const docs = ['orange', 'red', 'green', 'red', 'orange'].map((light, i) => ({ docKey: `d${i}`, label: `D${i}`, lights: { adverbs: light, pacing: 'red' } }));
  const most = (row, list) => {
    const got = fn('msMostIn')(row, list, [], bookOnly);
    return got && { shown: got.shown.map((m) => `${m.doc.label} ${m.light}`), more: got.more };
  };
  assert.deepEqual(most(adverbs, docs), { shown: ['D1 red', 'D3 red', 'D0 orange'], more: 1 });
  assert.deepEqual(most(adverbs, docs.slice(0, 2)), { shown: ['D1 red', 'D0 orange'], more: 0 });
  assert.equal(most(adverbs, docs.slice(1, 2)), null);
  assert.equal(most(adverbs, [docs[2], docs[2]]), null);
  assert.equal(most(pacing, docs), null);
  // A check now ignored counts for nothing.
  assert.equal(fn('msMostIn')(adverbs, docs, ['adverbs'], bookOnly), null);
});

test('a document 30% or more off the average is marked, by its difference before rounding', () => {
  const cases = [
    [1300, 1000, 30, true, ' (+30%)'], [1299, 1000, 30, false, ' (+30%)'], [700, 1000, -30, true, ' (\u221230%)'],
    [701, 1000, -30, false, ' (\u221230%)'], [1004, 1000, 0, false, ''], [1000, 1000, 0, false, ''], [0, 0, 0, false, ''],
  ];
  for (const [words, average, pct, far, text] of cases) {
    assert.deepEqual(fn('msVsAverage')(words, average), { pct, far }, `${words} of ${average}`);
    assert.equal(fn('msVsText')(pct), text);
  }
});

test('the kept check with one document read and one empty: no table, no "Most in", the empty one not included', () => {
  const check = {
    msId: 'ms1', at: Date.UTC(2026, 4, 12, 9, 30), ms: 2500, words: 900, order: [key('one.odt'), key('two.odt')],
    lights: { adverbs: { light: 'red', verdict: '30 adverbs' }, cliches: { light: 'green', verdict: 'None found' } },
    left: [{ docKey: key('two.odt'), label: 'Chapter 2', why: 'it\u2019s empty', gone: false }],
    docs: [{ docKey: key('one.odt'), label: 'Chapter 1', words: 900, lights: { adverbs: 'red' }, dialoguePct: null, adverbs: 33.3, passive: null }],
  };
  const ctx = { orderNow: check.order, locale: 'en-GB', rows: page.get('proseRows')(), off: [], bookOnly: page.get('PROSE_BOOK_ONLY') };
  const nodes = withTimeZone('UTC', () => page.get('manuscriptCheckHtml')(check, ctx));
  const text = page.get('paText');
  assert.equal(text(nodes[0]), '1 document, 900 words, checked 12 May 2026, 09:30 (2.5 s).');
  assert.equal(text(nodes[1]), 'Not included: Chapter 2 (it\u2019s empty).');
  assert.equal(nodes.length, 3);
  // Red first: Adverbs, then Clichés.
  assert.equal(text(nodes[2]), ' Adverbs 30 adverbs Clich\u00e9s None found');
  assert.doesNotMatch(text(nodes[2]), /Most in/);
  // Another order now than was checked: it says so.
  const moved = page.get('msSummaryLine')(check, [key('two.odt'), key('one.odt')], 'en-GB');
  assert.match(moved, / The documents have changed since: check again\.$/);
});

test('the worker\'s manuscript job: the whole text\'s lights, then each document\'s numbers, the ignores shown applied', () => {
  const parts = [
    { text: '\u201cCome in,\u201d she said quietly. He walked slowly to the door and sat down.', label: 'One', italic: [], headings: [] },
    { text: 'The rain fell on the harbour. The boats knocked against the wall all night.', label: 'Two', italic: [], headings: [] },
  ];
  const joined = page.get('joinManuscriptTexts')(parts);
  const options = page.get('msCheckOptions')(joined, parts);
  const job = (ignores) => plain(page.get('proseManuscriptJob')({ text: joined.text, options, ranges: joined.ranges, ignores }, { bookParts: null }));
  const answer = job({});
  assert.equal(answer.whole.wordCount, joined.ranges[1].end);
  assert.equal(answer.docs.length, 2);
  assert.ok(answer.docs[0].dialogue.quoteSpanCount > 0);
  assert.equal(answer.docs[1].dialogue.quoteSpanCount, 0);
  assert.ok(answer.docs[0].adverbs.per1000 > 0);
  assert.equal(answer.docs[1].adverbs.per1000, 0);
  assert.ok(answer.whole.lights.adverbs);
  assert.match(answer.whole.lights.adverbs.verdict, /^2 adverbs/);
  // "slowly" ignored, as the report shows the findings: one adverb left, in the whole and in its document.
  const ignored = job(page.get('ignoreProseItemIn')(page.get('normalizeProseIgnores')(undefined), 'adverbs', 'slowly'));
  assert.match(ignored.whole.lights.adverbs.verdict, /^1 adverb\b/);
  assert.match(ignored.docs[0].lights.adverbs.verdict, /^1 adverb\b/);
});
