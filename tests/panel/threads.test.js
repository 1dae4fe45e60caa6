'use strict';
// The dropped-threads rules: which handled things are settled and which
// moment is asked about next, where a term or moment falls among the
// columns, the lines findings and plans read as, a plan typed into the form,
// and what the record keeps of the writer's answers.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/doc-state.js', 'ext/threads-rules.js']);
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));

const LOCKET = { word: 'locket', count: 6, moments: [{ said: 'She opened the locket.', w: 120 }, { said: 'He broke the locket.', w: 900 }, { said: 'The locket was buried.', w: 1500 }] };
const KEY = { word: 'key', count: 3, moments: [{ said: 'He turned the key.', w: 400 }] };

test('payoffs: a saved sentence still a moment is settled; an edited one is asked again; turned-down moments are skipped', () => {
  const rows = [
    [{}, { yes: [], open: [['locket', 'She opened the locket.'], ['key', 'He turned the key.']] }],
    [{ paid: { locket: 'He broke the locket.' } }, { yes: [['locket', 900]], open: [['key', 'He turned the key.']] }],
    // The payoff sentence was edited away: asked about again, from its first moment.
    [{ paid: { locket: 'He smashed the locket.' } }, { yes: [], open: [['locket', 'She opened the locket.'], ['key', 'He turned the key.']] }],
    // "Not this one" twice: the third moment is asked.
    [{ notPaid: { locket: ['She opened the locket.', 'He broke the locket.'] } }, { yes: [], open: [['locket', 'The locket was buried.'], ['key', 'He turned the key.']] }],
    // Every moment turned down: no payoff found.
    [{ notPaid: { key: ['He turned the key.'] }, ok: ['locket'] }, { yes: [], open: [['key', null]] }],
  ];
  for (const [threads, want] of rows) {
    const got = call('threadPayoffs', [LOCKET, KEY], threads);
    assert.deepEqual({ yes: got.yes.map((y) => [y.word, y.w]), open: got.open.map((o) => [o.word, o.moment && o.moment.said]) }, want,
      JSON.stringify(threads));
  }
});

test('terms and moments fall in the first column holding them; a moment\u2019s range stays inside its column', () => {
  const columns = [{ start: 0, end: 100 }, { start: 100, end: 250 }, { start: 250, end: 400 }];
  const rows = [[0, 0], [99, 0], [100, 1], [399, 2], [400, -1], [-1, -1]];
  for (const [w, col] of rows) assert.equal(fn('threadColumnAt')(columns, w), col, String(w));
  const ranges = [
    [columns[1], 150, { start: 140, end: 190 }],
    [columns[1], 104, { start: 100, end: 144 }],
    [columns[1], 230, { start: 220, end: 250 }],
  ];
  for (const [column, w, range] of ranges) assert.deepEqual(call('threadMomentRange', column, w), range, String(w));
});

test('a dropped or late finding\u2019s line, and the line when nothing drops', () => {
  const labels = ['Ch. 1', 'Ch. 2', 'Ch. 3', 'Ch. 4'];
  assert.equal(fn('threadFindingLine')({ kind: 'dropped', col: 1, share: 0.5 }, labels), 'Last seen in Ch. 2 of 4 (50% in).');
  assert.equal(fn('threadFindingLine')({ kind: 'late', col: 3, share: 0.75 }, labels), 'Only from Ch. 4 on: out of nowhere?');
  const rows = [
    [false, false, '\u2713 No dropped threads: none of your world\u2019s words drops away, and nothing turns up only at the end.'],
    [true, true, '\u2713 No dropped threads: none of your world\u2019s words, things you track or glossary words (apart from what you said is fine) drops away, and nothing turns up only at the end.'],
  ];
  for (const [own, fine, line] of rows) assert.equal(fn('threadNoneLine')(own, fine), line);
});

test('a planned setup and payoff reads as its finding says, and a plan with one chapter is checked for it alone', () => {
  const chapters = ['One', 'Two', 'Three'];
  const counts = { locket: [0, 2, 0], key: [1, 0, 3], ring: [0, 0, 0] };
  const rows = [
    [{ word: 'key', setup: 'One', payoff: 'Three' }, 'key: One \u2192 Three. \u2713 In One and Three.'],
    [{ word: 'locket', setup: '', payoff: 'Two' }, 'locket: \u2013 \u2192 Two. \u2713 In Two.'],
    [{ word: 'locket', setup: 'One', payoff: 'Two' }, 'locket: One \u2192 Two. Planned to be set up in One, but first named after it.'],
    [{ word: 'ring', setup: 'One', payoff: '' }, 'ring: One \u2192 \u2013. Planned to be set up in One, not mentioned there.'],
    [{ word: 'key', setup: 'One', payoff: 'Two' }, 'key: One \u2192 Two. Planned to pay off in Two, not mentioned there.'],
    [{ word: 'key', setup: 'Prologue', payoff: 'Two' }, 'key: Prologue \u2192 Two. A chapter planned isn\u2019t in the book now: plan it again.'],
    [{ word: 'sword', setup: 'One', payoff: '' }, 'sword: One \u2192 \u2013. Scan the book in Bird\u2019s Eye to check it.'],
  ];
  for (const [plan, line] of rows) {
    const [f] = fn('threadPlanFindings')([plan], chapters, (w) => counts[w]);
    assert.equal(fn('threadPlanLine')(f), line, JSON.stringify(plan));
  }
  assert.equal(fn('threadPlanLine')({ word: 'key', setup: '', payoff: '', says: 'ok' }), 'key: \u2013 \u2192 \u2013. \u2713 In the book.');
});

test('the plan form takes a word with a letter or digit and at least one chapter', () => {
  const rows = [
    [['  the   locket ', 'One', ''], { word: 'the locket', setup: 'One', payoff: '' }],
    [['locket', '', 'Two'], { word: 'locket', setup: '', payoff: 'Two' }],
    [['locket', '', ''], null],
    [['\u2013 ?', 'One', 'Two'], null],
    [['x'.repeat(70), 'One', ''], { word: 'x'.repeat(60), setup: 'One', payoff: '' }],
  ];
  for (const [args, plan] of rows) assert.deepEqual(call('threadPlanTyped', ...args), plan, JSON.stringify(args));
});

test('the record keeps fine words cut to 60 and the last 20 sentences turned down per thing', () => {
  const long = 'w'.repeat(70);
  const sentences = Array.from({ length: 25 }, (_, i) => `Sentence ${i + 1}.`);
  const kept = call('cleanStoryThreads', { ok: [`  ${long} `, 'locket', 'locket'], notPaid: { locket: sentences } });
  assert.deepEqual(kept.ok, ['w'.repeat(60), 'locket']);
  assert.deepEqual(kept.notPaid.locket, sentences.slice(5));
});
