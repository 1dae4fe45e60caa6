'use strict';
// The checks report card as plain nodes: rows sorted by light with ties in
// the registry's order, combined rows rated over the parts not ignored, chips
// and quoted lines cut at their limits, the checks' bodies in the singular
// and the plural, a check's details, the scope control, the title and
// numbers, Full pass groups and the record of full passes. The report is the
// hand-written fixture shaped as the record stores one.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { checksReport } = require('./fixtures/checks-report.js');

const page = loadPage([
  'ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/prose-scopes.js', 'ext/site.js', 'ext/doc-state.js',
  'ext/prose-report.js',
]);
const fn = (name) => page.get(name);
const TODAY = '2024-05-03';

// The card's state for a report, as the panel builds it, with what a test changes.
function stateOf(report, { view = { pass: 4 }, ignores = {}, info, ...extra } = {}) {
  const clean = fn('normalizeProseIgnores')(ignores);
  const shown = fn('applyProseIgnores')(report, clean, null);
  const lights = fn('rateProse')(shown);
  const where = info || { kind: 'book', range: null, label: 'the whole book', parts: [], c: 0, s: 0 };
  const checks = fn('paCheckStates')({ book: report, scope: report }, { book: shown, scope: shown },
    { book: lights, scope: lights }, { range: where.range, ignores: clean, checkBook: [], late: [], settings: {} });
  return {
    view: fn('cleanProseView')(view), info: where, textRead: true, checks, bookReport: shown, scopeReport: shown,
    ignores: clean, here: {}, open: new Set(), more: new Set(), groupsClosed: new Set(), structureRows: [],
    done: '', notes: [], eye: () => ({ nothing: false, on: false }), stops: () => null, elsewhere: () => null,
    canHighlight: () => true, canFix: false, birdsEye: true, sheets: false, markers: false, text: null,
    setIn: null, readers: null, chapterAt: null, chapterShort: null, fullPasses: [], today: TODAY, words: 1200,
    lastDay: null, daySummary: null, ...extra,
  };
}

const text = (node) => fn('paText')(node);
const find = (node, testFn) => Array.from(fn('paFind')(node, testFn));
const paras = (node) => find(node, (n) => n.tag === 'p').map(text);
const chips = (node) => find(node, (n) => n.attrs['data-action'] === 'jump')
  .map((n) => [text(n.kids.filter((k) => typeof k === 'string')), n.attrs['data-key'], text(n.kids.find((k) => typeof k === 'object' && k.attrs.class === 'pa-n') || '')]);
const actions = (node, action) => Array.from(fn('paActions')(node, action));
const rowIds = (st, pass) => Array.from(fn('paRowsOf')(pass, st), (r) => r.row.id);
// The rows drawn under a node, by their ids.
const drawnRows = (node) => find(node, (n) => n.tag === 'div' && /^pa-row( |$)/.test(n.attrs.class || '')).map((n) => n.attrs['data-row']);

test('a pass\'s rows sort by light, ties in the registry\'s order, the ignored last', () => {
  const st = stateOf(checksReport());
  // filterWords and cliches red (in registry order), adverbs orange, four green, inclusive off by default.
  assert.deepEqual(rowIds(st, 4), ['filterWords', 'cliches', 'adverbs', 'repeats', 'showTell', 'weak', 'standOut', 'inclusive']);
  const ignoring = stateOf(checksReport(), { ignores: { checks: ['filterWords'], on: ['inclusive'] } });
  assert.deepEqual(rowIds(ignoring, 4), ['cliches', 'adverbs', 'repeats', 'showTell', 'weak', 'inclusive', 'standOut', 'filterWords']);
  // Without their book settings, Above their age and Out of their time are not shown at all.
  assert.equal(st.checks.get('olderWords').hidden, true);
  assert.ok(!find(fn('paCard')(st), (n) => n.attrs['data-row'] === 'olderWords').length);
});

test('a combined row is rated over its parts not ignored; all parts ignored reads "Ignored · show again" and sorts last', () => {
  const report = checksReport();
  report.telling = { total: 6, items: { angry: 4, afraid: 2 } }; // 6 per 1,000 against 5 / 8.5: orange
  const row = fn('proseRows')().find((r) => r.id === 'showTell');
  const cases = [
    [{}, 1, 'orange', 'Telling emotions: 6 places, aim for 5 or fewer'],
    [{ checks: ['telling'] }, 2, 'green', 'None found'],
    [{ checks: ['telling', 'abstract'] }, 5, null, 'Ignored \u00b7 show again'],
  ];
  for (const [ignores, rank, light, words] of cases) {
    const st = stateOf(report, { ignores });
    assert.equal(fn('paCombinedRank')(row, st.checks), rank, JSON.stringify(ignores));
    const node = fn('paCombinedRow')(row, st);
    assert.ok(text(node).includes(words), text(node));
    if (light) assert.equal(find(node, (n) => n.attrs.class === `pa-dot pa-${light}`).length, 1);
  }
  const unrated = checksReport();
  unrated.telling = null;
  unrated.abstract = null;
  const st = stateOf(unrated);
  assert.equal(fn('paCombinedRank')(row, st.checks), 4);
  assert.ok(text(fn('paCombinedRow')(row, st)).endsWith('Scan again to see this'));
});

test('chips show twelve and "Show all" only past fourteen; quoted lines five past seven', () => {
  const many = (n) => Array.from({ length: n }, (_, i) => ({ key: `w${i}`, label: `w${i}`, count: 1 }));
  for (const [n, more, shown, showAll] of [[14, false, 14, null], [15, false, 12, 'Show all 15'], [15, true, 15, null]]) {
    const node = fn('paChipList')('weak', many(n), { more, stops: () => null });
    assert.equal(chips(node).length, shown, `${n} chips`);
    assert.deepEqual(actions(node, 'more').map(text), showAll ? [showAll] : []);
  }
  const lines = (n) => Array.from({ length: n }, (_, i) => ({ lead: `${i} words`, sample: `Line ${i}.` }));
  for (const [n, shown, showAll] of [[7, 7, null], [8, 5, 'Show all 8']]) {
    const node = fn('paLines')('paragraphs', lines(n), {});
    assert.equal(chips(node).length, shown, `${n} lines`);
    assert.deepEqual(actions(node, 'more').map(text), showAll ? [showAll] : []);
  }
});

test('a chip\'s label is cut past 40 characters, its hover whole; its number the places counted, else the report\'s, none at 0', () => {
  const forty = 'a'.repeat(40);
  const long = 'b'.repeat(41);
  const chip = (label, count, stops) => fn('paChip')('weak', { key: label, label, count }, { stops: () => stops });
  assert.equal(chip(forty, 3, null).attrs.title, `Show in the text: ${forty}`);
  assert.deepEqual(chips(chip(forty, 3, null))[0], [forty, forty, '3']);
  const cut = chip(long, 3, 7);
  assert.equal(cut.attrs.title, `${long} (Show in the text)`);
  assert.deepEqual(chips(cut)[0], [`${'b'.repeat(39)}\u2026`, long, '7']);
  assert.equal(chips(chip('x', 0, null))[0][2], '');
  assert.equal(chips(chip('x', 5, 0))[0][2], '');
  // A quoted line is cut too, its click keeps the whole sample's words.
  const line = fn('paLines')('paragraphs', [{ lead: '300 words', sample: 'c'.repeat(100) }], {});
  const button = actions(line, 'jump')[0];
  assert.equal(button.attrs['data-needle'], 'c'.repeat(100));
  assert.ok(text(button).endsWith('\u2026\u201d'));
});

test('the bodies say what each check found, in the singular and the plural, or their "none" lines', () => {
  const body = (check, entry, ctx = {}) => fn('paBody')(check, entry, { stops: () => null, birdsEye: true, ...ctx });
  const cases = [
    ['dialogueTags', { lines: 1, tags: 1, flagged: 1, bookisms: { hissed: 1 }, adverbTags: {} },
      ['1 tag in 1 line of dialogue. Where \u201csaid\u201d would do, or the dialogue itself could carry the adverb:']],
    ['dialogueTags', { lines: 3, tags: 5, flagged: 2, bookisms: { hissed: 1 }, adverbTags: { 'said softly': 1 } },
      ['5 tags in 3 lines of dialogue. Where \u201csaid\u201d would do, or the dialogue itself could carry the adverb:']],
    ['dialogueTags', { lines: 0, tags: 0, flagged: 0, bookisms: {}, adverbTags: {} }, ['No dialogue found.']],
    ['dialogueTags', { lines: 4, tags: 4, flagged: 0, bookisms: {}, adverbTags: {} }, ['Every tag is plain.']],
    ['rhythm', { mean: 15, spread: 6.24, flatRuns: 2, longSentences: 1 }, ['Sentences average 15.0 words, give or take 6.2.']],
    ['rhythm', { mean: 15, spread: 2, flatRuns: 0, longSentences: 0 }, ['No flat stretches or long sentences.']],
    ['paragraphs', { count: 40, avgWords: 30, long: 1, examples: [{ words: 260, sample: 'It rained.' }] },
      ['40 paragraphs, 30 words on average.']],
    ['spelling', { total: 1, items: { color: 1 }, others: { color: 'colour' }, style: { usuk: 'uk', ize: 'ise' } },
      ['Your book mostly uses UK spelling and -ise. These go the other way:']],
    ['quoteMarks', { total: 2, items: { '\u201c': 2 }, others: { all: 'x' }, style: 'straight', used: 9 },
      ['Your book mostly uses straight marks (" \').']],
    ['quoteMarks', { total: 0, items: {}, used: 0 }, ['No quotation marks or apostrophes.']],
    ['dashes', { total: 1, items: { ' - ': 1 }, style: '\u2014', used: 4 }, ['Your book mostly uses closed em dashes (word\u2014word).']],
    ['dashes', { total: 1, items: { range: 1 }, style: 'tie', used: 4 },
      ['Your book uses two kinds of dash equally often; pick one and fix the other by hand.']],
    ['dashes', { total: 0, items: {}, used: 5 }, ['Every dash is set the same way.']],
    ['readability', { fleschReadingEase: 72, fleschKincaidGrade: 5.5, label: 'Fairly easy', readingAge: 3 },
      ['Fairly easy \u00b7 ~grade 5.5 reading level (Flesch 72.0).', 'Its words read like books for teens.']],
    ['headHops', { total: 0, items: {}, scenes: 0 }, ['No scene is told from inside a character clearly enough to tell.']],
    ['headHops', { total: 0, items: {}, scenes: 4 }, ['Every scene stays in one head.']],
    ['passive', { total: 0, top: [], examples: [] }, ['None found.']],
    ['crutch', { total: 0, items: {} }, ['No word stands out.']],
    ['grammar', { total: 1, items: { 'they was': 1 }, others: { 'they was': 'they were' } }, ['Rules: LanguageTool']],
    ['pacing', { chapters: [], outliers: [] }, ['Needs Bird\u2019s Eye: it finds the chapters. Scan now \u2191']],
    ['outOfTime', { total: 0, items: {}, setIn: 1890 }, ['Every word was in use in 1890.']],
  ];
  for (const [check, entry, expected] of cases) {
    assert.deepEqual(paras(body(check, entry)), expected, `${check} ${JSON.stringify(entry)}`);
  }
  const punctuation = body('punctuation', { total: 3, items: { '!': 2, '\u2026': 1 } }, { report: checksReport() });
  assert.deepEqual(paras(punctuation), ['Per 1,000 words: 2.0 exclamation marks, 1.0 ellipses, 0.0 dashes.']);
});

test('the bodies\' chips: keys, labels and counts as the report gives them', () => {
  const body = (check, entry) => fn('paBody')(check, entry, { stops: () => null });
  const adverbs = body('adverbs', checksReport().adverbs);
  assert.deepEqual(paras(adverbs), ['With a stronger verb to try', 'Other adverbs']);
  assert.deepEqual(plain(chips(adverbs)), [
    ['slowly', '#try slowly', '2'], ['quickly', '#other quickly', '5'], ['slowly', '#other slowly', '2'], ['softly', '#other softly', '3'],
  ]);
  assert.deepEqual(plain(chips(body('filterWords', checksReport().filterWords))), [['felt / feeling', 'feel', '12'], ['saw', 'see', '8']]);
  assert.deepEqual(plain(chips(body('sentenceStarts', { runs: 3, items: { then: 1, she: 2 } }))),
    [['\u201cShe\u2026\u201d', 'she', '2'], ['\u201cThen\u2026\u201d', 'then', '1']]);
  assert.deepEqual(plain(chips(body('spelling', checksReport().spelling))), [['color \u2192 colour', 'color', '1']]);
  assert.deepEqual(plain(chips(body('quoteMarks', { total: 2, items: { '"': 2 }, style: 'curly', used: 9 }))),
    [['curly instead of straight', 'all', '2']]);
  assert.deepEqual(plain(chips(body('rhythm', checksReport().rhythm))), [['Flat stretches', '#flat', '2'], ['Long sentences', '#long', '4']]);
  // Fix buttons only where Fix can change the document; "Fix all" unless the key goes one at a time.
  const entry = { total: 2, items: { their: 1, teh: 1 }, others: { their: 'there', teh: 'the' }, single: { their: true } };
  assert.deepEqual(actions(body('spellCheck', entry), 'replace'), []);
  const fixing = fn('paBody')('spellCheck', entry, { stops: () => null, canFix: true, onBook: false });
  assert.deepEqual(actions(fixing, 'replace').map((n) => n.attrs['data-key']), ['their', 'teh']);
  assert.deepEqual(actions(fixing, 'replace-all').map((n) => [n.attrs['data-key'], text(n)]), [['teh', 'Fix all here']]);
});

test('a check\'s details: elsewhere in the book, what was left out, its page and its foot', () => {
  const scene = { kind: 'scene', range: { start: 0, end: 300 }, label: 'Chapter 1, scene 2', parts: [], c: 0, s: 1 };
  const detail = (check, extra, inRow = false) => {
    const st = stateOf(checksReport(), { view: { pass: 3, scope: 'scene' }, info: scene, ...extra });
    return fn('paDetail')(st.checks.get(check), st, inRow);
  };
  assert.ok(paras(detail('adverbs', { elsewhere: () => ({ book: 4, here: 1 }) })).includes('3 more elsewhere in the book \u00b7 Show them'));
  assert.ok(!paras(detail('adverbs', { elsewhere: () => ({ book: 1, here: 1 }) })).some((p) => p.includes('elsewhere')));
  assert.ok(paras(detail('spelling', { canFix: true, elsewhere: () => ({ book: 2, here: 1 }) }))
    .includes('Also found 1 more time elsewhere in the book. Fix all here only fixes this scene.'));
  const onBook = stateOf(checksReport(), { view: { pass: 3, scope: 'scene' }, info: scene });
  const c = { ...onBook.checks.get('adverbs'), onBook: true };
  assert.ok(paras(fn('paDetail')(c, onBook, false)).includes('This check: the whole book \u00b7 Back to this scene'));

  const ignored = detail('adverbs', { ignores: { items: { adverbs: ['really', 'x'.repeat(50)] } }, here: { adverbs: 1 } });
  assert.ok(paras(ignored).includes(`Ignored: really\u21ba, ${'x'.repeat(39)}\u2026\u21ba \u00b7 1 in its place\u21ba`), paras(ignored).join('|'));
  assert.ok(paras(detail('adverbs', { here: { adverbs: 2 } })).includes('Ignored: 2 in their places\u21ba'));

  const link = find(detail('adverbs', {}), (n) => n.tag === 'a')[0];
  assert.equal(link.attrs.href, 'https://quillbrook.invalid/checks/adverbs/?from=app-check&app=desktop');
  assert.equal(text(link), 'What it is, and how to fix it \u2192');
  const foot = (check, inRow) => text(actions(detail(check, {}, inRow), 'ignore-check')[0]);
  assert.equal(foot('adverbs', false), 'Ignore this check');
  assert.equal(foot('inclusive', false), 'Turn this check off');
  assert.equal(foot('telling', true), 'Ignore telling emotions');
  assert.equal(foot('spelling', true), 'Ignore US or UK spelling');
});

test('the scope control: Book on pass 1, the scene menu with chapters, Today\'s empty line', () => {
  const control = (view, info) => fn('paScopeControl')(stateOf(checksReport(), { view, info }));
  const pressed = (node) => find(node, (n) => n.attrs['aria-pressed'] === 'true').map(text);
  const segments = (node) => actions(node, 'scope-kind').map(text);
  const book = { kind: 'book', range: null, label: 'the whole book', parts: [], c: 0, s: 0 };

  const first = control({ pass: 1 }, book);
  assert.deepEqual(segments(first), ['Book', 'Today']);
  assert.deepEqual(pressed(first), ['Book']);
  assert.equal(actions(first, 'scope-menu').length, 0);
  assert.deepEqual(paras(first), ['Structure looks at the whole book: how the chapters compare with each other. Pick Today to go back to a pass at a time.']);
  assert.deepEqual(paras(control({ pass: 'full' }, book)), ['Full pass checks the whole book. Pick Today to go back to a pass at a time.']);
  assert.deepEqual(paras(control({ pass: 3, scope: 'scene' }, book)), ['Scan now \u2191 to check one scene or chapter at a time.']);

  const parts = [
    { label: 'Chapter One', scenes: [{ label: 'Scene 1' }, { label: 'The Storm' }] },
    { label: 'Chapter Two', scenes: [{ label: 'Chapter Two' }] },
  ];
  const withChapters = control({ pass: 3, scope: 'scene' }, { kind: 'scene', range: { start: 0, end: 9 }, label: 'Chapter One, scene 2', parts, c: 0, s: 1 });
  assert.deepEqual(segments(withChapters), ['Scene', 'Chapter', 'Book', 'Today']);
  assert.deepEqual(pressed(withChapters), ['Scene']);
  const options = find(withChapters, (n) => n.tag === 'option');
  assert.deepEqual(options.map((o) => [o.attrs.value, text(o), Boolean(o.attrs.selected)]),
    [['0:0', 'Chapter One \u00b7 Scene 1', false], ['0:1', 'Chapter One \u00b7 Scene 2: The Storm', true], ['1:0', 'Chapter Two', false]]);
  assert.deepEqual(actions(withChapters, 'scope-step').map((n) => n.attrs['aria-label']), ['Previous scene', 'Next scene']);
  assert.deepEqual(pressed(control({ pass: 1 }, { ...book, parts })), ['Book']);

  const today = control({ pass: 3, scope: 'today' }, { kind: 'today', range: { parts: [] }, label: 'today\u2019s changes', parts: [], c: 0, s: 0 });
  assert.deepEqual(find(today, (n) => n.tag === 'option').map(text), ['Today']);
  assert.deepEqual(paras(today), ['Nothing written or changed today yet: what you write or change shows here.']);
});

test('the passes, the title, the numbers and the done line', () => {
  const card = (view, info, extra) => fn('paCard')(stateOf(checksReport(), { view, info, ...extra }));
  const words = card({ pass: 4 }, undefined, { done: '\u2713 Checked the whole book at 10:04, in 0.4 s.' });
  assert.deepEqual(actions(words, 'pass').slice(0, 6).map((n) => n.attrs['aria-label'] || text(n)), [
    'Pass 1, Structure (nothing to judge)', 'Pass 2, Scenes and dialogue (good)', 'Pass 3, Sentences (good)',
    'Pass 4, Words (needs work)', 'Pass 5, Proofing (could be better)', 'Full pass',
  ]);
  assert.deepEqual(find(words, (n) => n.attrs['aria-pressed'] === 'true' && n.attrs['data-action'] === 'pass').map((n) => n.attrs['data-pass']), ['4']);
  assert.equal(text(find(words, (n) => n.tag === 'h3')[0]), 'Pass 4 of 5 \u00b7 Words');
  assert.ok(paras(words).includes('1,200 words \u00b7 80 sentences \u00b7 avg 15.0 words/sentence \u00b7 about 5 min to read'));
  assert.ok(paras(words).includes('\u2713 Checked the whole book at 10:04, in 0.4 s.'));
  assert.deepEqual(actions(words, 'pass').slice(6).map(text), ['\u2190 Previous', 'Next \u2192']);
  const chapter = card({ pass: 3, scope: 'chapter' }, { kind: 'chapter', range: { start: 0, end: null }, label: 'chapter one', parts: [], c: 0, s: 0 });
  assert.ok(paras(chapter).some((p) => p.startsWith('Chapter one: 1,200 words')));
  const structure = card({ pass: 1 });
  assert.ok(!paras(structure).some((p) => p.includes('words/sentence')));
  assert.deepEqual(actions(structure, 'pass').slice(6).map(text), ['Next \u2192']);
  assert.equal(text(find(card({ pass: 'full' }), (n) => n.tag === 'h3')[0]), 'Full pass \u00b7 every check on the whole book');
});

test('a folded Full pass group shows its rows by light; unfolded, its rows', () => {
  const groups = (ignores, closed) => Array.from(fn('paFullGroups')(stateOf(checksReport(), { view: { pass: 'full' }, ignores, groupsClosed: new Set(closed) })));
  const words = (g) => g.find((n) => n.attrs['data-group'] === 'words');
  const folded = words(groups({}, ['words']));
  assert.equal(text(find(folded, (n) => n.attrs.class === 'pa-group-sum')[0]), '2 need work \u00b7 1 could be better \u00b7 4 good');
  assert.equal(drawnRows(folded).length, 0);
  assert.equal(text(find(words(groups({ checks: ['cliches'] }, ['words'])), (n) => n.attrs.class === 'pa-group-sum')[0]),
    '1 needs work \u00b7 1 could be better \u00b7 4 good');
  const open = words(groups({}, []));
  assert.equal(open.kids[0].attrs['aria-expanded'], 'true');
  assert.deepEqual(drawnRows(open),
    ['filterWords', 'cliches', 'adverbs', 'repeats', 'showTell', 'weak', 'standOut', 'inclusive']);
});

test('the record of full passes compares with the last one before today, not one made today', () => {
  assert.deepEqual(plain(fn('fullPassChange')({ adverbs: 'red', passive: 'green', weak: 'orange', cliches: 'green' },
    { adverbs: 'orange', passive: 'green', weak: 'red', telling: 'green', cliches: 'none' })),
  { better: ['adverbs'], worse: ['weak'], same: 1 });
  const record = (fullPasses) => paras(fn('paFullRecord')(stateOf(checksReport(), { view: { pass: 'full' }, fullPasses })));
  const before = { d: '2024-04-01', w: 1000, l: { adverbs: 'red', filterWords: 'red', passive: 'green' } };
  assert.deepEqual(record([before, { d: TODAY, w: 1100, l: { adverbs: 'green' } }]), [
    'Since your last full pass (1 Apr 2024): 1 check better, 0 worse, 2 the same \u00b7 1,000 \u2192 1,200 words.',
    'Better: Adverbs.',
    'Full pass recorded today. Record it again, as it is now',
  ]);
  assert.deepEqual(record([{ d: '2024-04-01', w: 0 }]), [
    'Your last full pass (1 Apr 2024) was recorded before passes kept their icons: record this one to compare with the next.',
    'Done: record this full pass Last one: 1 Apr 2024',
  ]);
  assert.deepEqual(record([]), ['Done: record this full pass']);
  const kept = Array.from({ length: 50 }, (_, i) => ({ d: `2023-01-${String(i % 28 + 1).padStart(2, '0')}x${i}`, w: i }));
  const next = plain(fn('fullPassesWith')([...kept, { d: TODAY, w: 1 }], { d: TODAY, w: 2 }));
  assert.equal(next.length, 50);
  assert.deepEqual(next[49], { d: TODAY, w: 2 });
  assert.equal(next.filter((p) => p.d === TODAY).length, 1);
});

test('the hand-written report has the shape the record keeps, and its own lights', () => {
  assert.equal(fn('currentProseResult')(checksReport()) !== null, true);
  assert.equal(fn('currentProseResult')(checksReport(20)), null);
  const lights = plain(fn('rateProse')(checksReport()));
  assert.deepEqual(lights.adverbs, { light: 'orange', verdict: '12 adverbs, aim for 10 or fewer' });
  assert.deepEqual(lights.cliches, { light: 'red', verdict: '1 clich\u00e9, aim for none' });
  assert.deepEqual(lights.spelling, { light: 'orange', verdict: '1 word spelled the other way' });
});
