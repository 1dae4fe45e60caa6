'use strict';
// The manuscripts script: chapter order from titles, a document's and a
// book's numbers, the list's rules (one manuscript per document, the form's
// save, the offer's add), what a document key says and where it opens.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const ORIGIN = 'https://documents.quillbrook.invalid';
const page = loadPage(['bar-notices.js', 'doc-bar.js', 'manuscripts.js', 'ext/stats.js', 'ext/doc-state.js', 'ext/util.js'], {
  globals: { SHIM_TAB_ORIGIN: ORIGIN },
});
const fn = (name) => (...args) => plain(page.get(name)(...args));
const desktopKey = (kind, path) => `url:${ORIGIN}/${kind}/${encodeURIComponent(path)}`;
const TODAY = '2026-05-12';
const YESTERDAY = '2026-05-11';

test('titleOrderKey reads the numbers a title orders by', () => {
  const key = fn('titleOrderKey');
  const cases = [
    ['Prologue', [-1]], ['A Preface to the Second Edition', [-1]], ['Foreword 2', [-1]],
    ['Epilogue', [1000000000]], ['Afterword', [1000000000]], ['Acknowledgements', [1000000000]],
    ['Acknowledgement', [1000000000]],
    ['Chapter 1', [1]], ['Part 2, Chapter 10', [2, 10]], ['The 12 Days', [12]], ['Chapter 007', [7]],
    ['Chapter Twenty-One', [21]], ['chapter twenty one', [21]], ['Chapter Thirty', [30]],
    ['Chapter Seventeen', [17]], ['Nine Lives', [9]], ['Chapter Zero', [0]], ['Chapter Eighty-Eight', [88]],
    ['Chapter IV', [4]], ['Part XIV', [14]], ['Book ii: Chapter ix', [2, 9]], ['Act III', [3]], ['Chapter XC', [90]],
    ['Chapter 1: One Night', [1, 1]],
    ['Stone Soup', null], ['Someone Else', null], ['Notes', null], ['Ivy', null], ['Chapter Ivy', null],
    ['Prologues aside', null], ['', null],
  ];
  for (const [title, expected] of cases) assert.deepEqual(key(title), expected, title);
});

test('guessDocOrder: numbered titles by number, then the rest in their order, back matter last', () => {
  const order = fn('guessDocOrder');
  const docs = (titles) => titles.map((title, i) => ({ docKey: 'k' + i + ':' + title, title }));
  const titlesOf = (keys) => keys.map((k) => k.slice(k.indexOf(':') + 1));
  assert.deepEqual(titlesOf(order(docs(['Notes', 'Epilogue', 'Chapter 10', 'Prologue', 'Chapter 2']))),
    ['Prologue', 'Chapter 2', 'Chapter 10', 'Notes', 'Epilogue']);
  assert.deepEqual(titlesOf(order(docs(['Part 1, Chapter 2', 'Part 1', 'Part 2', 'Part 1, Chapter 1']))),
    ['Part 1', 'Part 1, Chapter 1', 'Part 1, Chapter 2', 'Part 2'], 'a list that runs out first comes first');
  assert.deepEqual(titlesOf(order(docs(['Ideas', 'Chapter 3', 'Notes', 'Three', 'Chapter Three']))),
    ['Chapter 3', 'Three', 'Chapter Three', 'Ideas', 'Notes'], 'ties and titles without numbers keep their order');
  assert.deepEqual(order([]), []);
});

test('the combined history adds each document’s latest value, its first value before it began', () => {
  const combined = fn('combinedHistory');
  assert.deepEqual(combined([
    { '2026-05-01': 100, '2026-05-03': 300 },
    { '2026-05-02': 50, '2026-05-03': 80 },
    {},
  ]), { '2026-05-01': 150, '2026-05-02': 150, '2026-05-03': 380 });
  // A document whose tracking began on the 10th adds its first value to the 1st to the 9th.
  const late = { '2026-05-10': 400, '2026-05-11': 450 };
  const early = {};
  for (let d = 1; d <= 11; d++) early[`2026-05-${String(d).padStart(2, '0')}`] = d * 10;
  const out = combined([early, late]);
  assert.equal(out['2026-05-01'], 10 + 400);
  assert.equal(out['2026-05-09'], 90 + 400);
  assert.equal(out['2026-05-11'], 110 + 450);
  const long = {};
  for (let d = 1; d <= 20; d++) long[`2026-05-${String(d).padStart(2, '0')}`] = d;
  assert.deepEqual(Object.keys(combined([long])), Object.keys(long).slice(-14), 'the last 14 days');
});

test('a document’s summary from its record, and a missing record as zeros', () => {
  const summarize = fn('summarizeDoc');
  const key = desktopKey('docx', '/w/Chapter 2.docx');
  const doc = summarize(key, {
    docTitle: 'Chapter Two', history: { [YESTERDAY]: 1000, [TODAY]: 1200 }, writeActivityHistory: { [TODAY]: true },
    totalWordGoal: 50000, chapterMarkers: [{ id: 'a' }, { id: 'b' }],
    jumps: { [TODAY]: [{ w: 50, at: 1 }] },
  }, TODAY);
  assert.deepEqual([doc.title, doc.kind, doc.lastDate, doc.total, doc.wordsToday, doc.netToday, doc.held, doc.goal, doc.chapters],
    ['Chapter Two', 'Desktop app \u00b7 Word', TODAY, 1200, 150, 150, 50, 50000, 2]);
  const none = summarize(key, undefined, TODAY);
  assert.deepEqual([none.title, none.total, none.wordsToday, none.lastDate, none.goal], ['Chapter 2.docx', 0, 0, null, 80000]);
  // Without history, the last known total, kept as plain digits or as the panel shows it.
  for (const [kept, total] of [['2500', 2500], ['10,050', 10050], [10050, 10050], ['Scanning\u2026', 0]]) {
    assert.equal(summarize(key, { lastKnownTotal: kept }, TODAY).total, total, JSON.stringify(kept));
  }
});

test('a book’s summary: words moved between its chapters are neither lost nor counted twice', () => {
  const build = fn('buildManuscriptSummary');
  const one = desktopKey('odt', '/w/One.odt');
  const two = desktopKey('odt', '/w/Two.odt');
  const store = {
    ['tabState_' + one]: { history: { [YESTERDAY]: 3000, [TODAY]: 2500 }, writeActivityHistory: { [YESTERDAY]: true } },
    ['tabState_' + two]: {
      history: { '2026-05-09': 1500, [YESTERDAY]: 2000, [TODAY]: 2500 },
      writeActivityHistory: { '2026-05-08': true, [TODAY]: true },
    },
  };
  const summary = build({ id: 'ms1', name: 'The Harbour', goal: 10000, docKeys: [one, two] }, store, TODAY);
  assert.equal(summary.total, 5000);
  assert.equal(summary.wordsToday, 0, 'a scene moved from one chapter to the other is no new writing');
  assert.deepEqual(summary.history, { '2026-05-09': 4500, [YESTERDAY]: 5000, [TODAY]: 5000 });
  assert.deepEqual(summary.activity, { [YESTERDAY]: true, '2026-05-08': true, [TODAY]: true });
  assert.deepEqual([summary.name, summary.goal, summary.dailyGoal, summary.pct, summary.lastDate, summary.daysSince],
    ['The Harbour', 10000, 1000, 50, TODAY, 0]);
  assert.equal(summary.streak, 2, 'writing yesterday and today');
  assert.equal(build({ id: 'ms2', docKeys: [] }, store, TODAY).name, 'Untitled manuscript');

  // Real new words in one chapter count once.
  store['tabState_' + two].history[TODAY] = 2700;
  assert.equal(build({ id: 'ms1', docKeys: [one, two] }, store, TODAY).wordsToday, 200, '700 in, 500 cut');
  store['tabState_' + one].history[TODAY] = 3000;
  assert.equal(build({ id: 'ms1', docKeys: [one, two] }, store, TODAY).wordsToday, 700);
});

test('addDocToManuscript moves a document, makes new books and drops empty ones', () => {
  const add = fn('addDocToManuscript');
  const a = { id: 'msA', name: 'A', docKeys: ['d1'], goal: 50000 };
  const b = { id: 'msB', name: 'B', docKeys: ['d2'], excluded: ['d1', 'd9'] };
  assert.deepEqual(add([a, b, { name: 'no id', docKeys: ['d1'] }], 'd1', { id: 'msB' }, 'new'), [
    { id: 'msB', name: 'B', docKeys: ['d2', 'd1'], excluded: ['d9'] },
  ], 'A, left empty, goes; the document is no longer excluded from B');
  assert.deepEqual(add([a], 'd3', { name: '   ' }, 'ms99'), [a, {
    id: 'ms99', name: 'Untitled manuscript', goal: 80000, dailyGoal: 1000, reminders: [], docKeys: ['d3'],
  }]);
  assert.deepEqual(add([a], 'd3', { id: 'gone', name: 'Picked Book' }, 'ms7').map((m) => m.name), ['A', 'Picked Book'],
    'a picked manuscript that vanished keeps its name');
  const long = 'x'.repeat(79) + '\u{1F4DA}' + 'tail';
  assert.equal(add([], 'd1', { name: long }, 'm')[0].name, 'x'.repeat(79) + '\u{1F4DA}', '80 whole characters');
});

test('saving the form: an empty choice is refused; an edit keeps the record’s other fields', () => {
  const save = fn('saveManuscriptForm');
  assert.deepEqual(save([], { id: null, name: 'X', docKeys: [] }, 'n'), { error: 'Pick at least one document.' });

  const old = {
    id: 'ms1', name: 'Harbour', goal: 90000, dailyGoal: 500, reminders: [], docKeys: ['d1', 'd2'], excluded: ['d3'],
    autoName: true, dueDate: '2026-12-01', writeDays: [1, 3], checkOrderSet: true, checkSkip: ['d2'],
  };
  const other = { id: 'ms2', name: 'Other', docKeys: ['d3', 'd4'] };
  const renamed = save([old, other], {
    id: 'ms1', name: '  Harbour Lights  ', goal: '90000', dailyGoal: 500,
    reminders: [{ id: 'r1', time: '09:00' }, { id: 'r2', time: '' }, { id: 'r3', time: '10:00' }, { id: 'r4', time: '11:00' }, { id: 'r5', time: '12:00' }],
    docKeys: ['d3', 'd1'],
  }, 'unused');
  assert.deepEqual(renamed.list, [{
    id: 'ms1', name: 'Harbour Lights', goal: 90000, dailyGoal: 500,
    reminders: [{ id: 'r1', time: '09:00' }, { id: 'r3', time: '10:00' }, { id: 'r4', time: '11:00' }],
    docKeys: ['d3', 'd1'], excluded: ['d2'], goalsManual: false,
    dueDate: '2026-12-01', writeDays: [1, 3], checkOrderSet: true, checkSkip: ['d2'],
  }, { id: 'ms2', name: 'Other', docKeys: ['d4'] }], 'd3 added back leaves excluded, d2 taken out joins it');

  const same = save([old], { id: 'ms1', name: 'Harbour', goal: 'lots', dailyGoal: 0, docKeys: ['d1'] }, 'x').list[0];
  assert.equal(same.autoName, true, 'an unchanged name keeps following the book');
  assert.deepEqual([same.goal, same.dailyGoal, same.goalsManual], [80000, 1000, true], 'goals not valid fall back');

  const fresh = save([old], { id: null, name: '', goal: 1200, dailyGoal: 300, docKeys: ['d2', 'd5'] }, 'ms77').list;
  assert.deepEqual(fresh, [
    { ...old, docKeys: ['d1'] },
    { id: 'ms77', name: 'Untitled manuscript', goal: 1200, dailyGoal: 300, reminders: [], docKeys: ['d2', 'd5'] },
  ]);
  assert.deepEqual(save([old], { id: 'ms1', name: 'Gone?', docKeys: ['d9'] }, 'x').list.map((m) => m.id), ['ms1']);
  assert.equal(save([{ id: 'ms1', name: 'A', docKeys: ['d1'] }], { id: 'ms1', name: 'A', goal: 80000, dailyGoal: 1000, docKeys: ['d1'] }, 'x')
    .list[0].goalsManual, false, 'unset goals saved as their defaults are no change');
});

test('a goal typed for a manuscript is its own from then on', () => {
  const set = fn('setManuscriptGoal');
  const list = [{ id: 'ms1', name: 'A', goal: 80000, docKeys: ['d1'] }, { id: 'ms2', name: 'B', docKeys: ['d2'] }];
  assert.deepEqual(set(list, 'ms1', 'dailyGoal', 750), [
    { id: 'ms1', name: 'A', goal: 80000, dailyGoal: 750, goalsManual: true, docKeys: ['d1'] }, list[1]]);
  assert.equal(set(list, 'gone', 'goal', 750), null);
  assert.equal(set(list, 'ms1', 'docKeys', 750), null);
});

test('docSourceInfo tells a document’s kind and a title by its key', () => {
  const info = fn('docSourceInfo');
  const cases = [
    ['doc:1AbCdEfGhIjKlMn', { kind: 'Google Doc', title: 'Google Doc \u2026IjKlMn' }],
    ['wp:blog.example.com:42', { kind: 'WordPress \u00b7 blog.example.com', title: 'Post #42' }],
    [desktopKey('docx', '/Users/ann/My Book.docx'), { kind: 'Desktop app \u00b7 Word', title: 'My Book.docx' }],
    [desktopKey('odt', '/w/Ch 1.fodt'), { kind: 'Desktop app \u00b7 OpenOffice/LibreOffice', title: 'Ch 1.fodt' }],
    [desktopKey('missing', '/w/Gone.scriv'), { kind: 'Desktop app \u00b7 missing', title: 'Gone.scriv' }],
    [`url:${ORIGIN}/docx/%E0%A4%A%2Fbad`, { kind: 'Desktop app \u00b7 Word', title: '%E0%A4%A%2Fbad' }],
    [`url:${ORIGIN}/pages/`, { kind: 'Desktop app \u00b7 Pages', title: 'Document' }],
    ['url:https://www.example.com/drafts/one', { kind: 'www.example.com', title: 'www.example.com/drafts/one' }],
    ['url:https://write.example.org/', { kind: 'write.example.org', title: 'write.example.org' }],
    ['something else', { kind: 'Web editor', title: 'something else' }],
  ];
  for (const [key, expected] of cases) assert.deepEqual(info(key), expected, key);
});

test('docOpenUrl: where each kind of document opens, and nothing for the rest', () => {
  const open = fn('docOpenUrl');
  const cases = [
    [desktopKey('docx', '/w/A.docx'), `${ORIGIN}/docx/%2Fw%2FA.docx`],
    ['doc:1AbC', 'https://docs.google.com/document/d/1AbC/edit'],
    ['wp:blog.example.com:42', 'https://blog.example.com/wp-admin/post.php?post=42&action=edit'],
    ['wp:evil.example/x?y:42', null],
    ['wp:user@evil.example:42', null],
    ['url:https://www.example.com/drafts/one', 'https://www.example.com/drafts/one'],
    ['url:javascript:alert(1)', null],
    ['url:file:///etc/passwd', null],
    ['doc:', null],
    ['plain', null],
  ];
  for (const [key, expected] of cases) assert.equal(open(key), expected, key);
});

test('the list sorts by recent writing, progress, words or name', () => {
  const sort = fn('sortManuscriptSummaries');
  const list = [
    { name: 'émile', lastDate: '2026-05-10', total: 100, pct: 90 },
    { name: 'Zed', lastDate: '2026-05-12', total: 50, pct: 10 },
    { name: 'alpha', lastDate: null, total: 900, pct: 50 },
    { name: 'Beta', lastDate: '2026-05-12', total: 70, pct: 20 },
  ];
  const names = (how) => sort(list, how).map((s) => s.name);
  assert.deepEqual(names('recent'), ['Beta', 'Zed', 'émile', 'alpha']);
  assert.deepEqual(names('progress'), ['émile', 'alpha', 'Beta', 'Zed']);
  assert.deepEqual(names('words'), ['alpha', 'émile', 'Beta', 'Zed']);
  assert.deepEqual(names('name'), ['alpha', 'Beta', 'émile', 'Zed']);
  assert.deepEqual(names('nonsense'), names('recent'));
});

test('text helpers: markup escaped, stored numbers read safely, sparkline points', () => {
  const text = loadPage(['ext/text.js']);
  const escape = text.get('escapeHtml');
  assert.equal(escape('<img src=x onerror="a(\'1\')">&'), '&lt;img src=x onerror=&quot;a(&#39;1&#39;)&quot;&gt;&amp;');
  const shown = text.get('shownNum');
  assert.deepEqual([shown(3.5), shown('7'), shown(NaN), shown(Infinity), shown(null)], [3.5, 0, 0, 0, 0]);
  const points = (h) => plain(text.get('sparklinePoints')(h));
  assert.equal(points({ '2026-05-01': 10 }), null, 'one day draws nothing');
  assert.deepEqual(points({ '2026-05-02': 20, '2026-05-01': 10 }), [{ x: 3, y: 23 }, { x: 93, y: 3 }]);
  assert.deepEqual(points({ '2026-05-01': 5, '2026-05-02': 5 }).map((p) => p.y), [23, 23], 'a flat series has a range of 1');
  const week = {};
  for (let d = 1; d <= 9; d++) week[`2026-05-0${d}`] = d;
  assert.equal(points(week).length, 7, 'the last 7 days');
});
