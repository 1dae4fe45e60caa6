'use strict';
// The checks' entry points: the whole report and a scope's, finding places in
// a range, ignores by key and by place, jump targets, the edits of a Fix, the
// shown finding found again, and the memos' limits. The checks here are small
// ones the tests define, as a check's own file would, after the script loaded.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);

// Adverbs: every -ly word, with a fix and an edit span on it. Spelling: the
// book's way between colour and color, the other way flagged.
page.run(`
var locatorCalls = {};
function adverbFindings(text) {
  locatorCalls.adverbs = (locatorCalls.adverbs || 0) + 1;
  const out = [];
  const re = /\\b[A-Za-z]+ly\\b/g;
  for (let m = re.exec(text); m !== null; m = re.exec(text)) {
    const word = m[0].toLowerCase();
    out.push({
      start: m.index, end: m.index + m[0].length, kind: 'word', keys: [word, '#other ' + word],
      fix: { start: m.index, end: m.index + m[0].length, with: '' },
      edit: { start: m.index, end: m.index + m[0].length, choices: ['x'], lead: m[0], tries: ['x'] },
    });
  }
  return out;
}
function colourWays(text) {
  const uk = (text.match(/\\bcolour\\b/g) || []).length;
  const us = (text.match(/\\bcolor\\b/g) || []).length;
  return uk === us ? null : uk > us ? 'color' : 'colour';
}
function spellingFindings(text) {
  const other = colourWays(text);
  const out = [];
  if (!other) return out;
  const re = new RegExp('\\\\b' + other + '\\\\b', 'g');
  for (let m = re.exec(text); m !== null; m = re.exec(text)) out.push({ start: m.index, end: m.index + m[0].length, kind: 'word', keys: [other] });
  return out;
}
var summaryCalls = 0;
function findSpellingMix(text, opts, ctx) {
  summaryCalls += 1;
  return { ...summariseFindings(ctx.found('spelling')), counted: (text.match(/\\bcolou?r\\b/g) || []).length };
}
function senseFindings(text) {
  const out = [];
  for (let at = text.indexOf('red'); at >= 0; at = text.indexOf('red', at + 1)) out.push({ start: at, end: at + 3, kind: 'sight', keys: [] });
  return out;
}
`);

// Twenty paragraphs of eight words; paragraph 3 holds "quickly", 7 "color" and 12 "slowly".
function book() {
  const paragraphs = [];
  for (let i = 0; i < 20; i++) {
    let words = `Paragraph ${i} has a colour and some words`;
    if (i === 3) words = 'She ran quickly to the red door there';
    if (i === 7) words = 'The color of the sea was very deep';
    if (i === 12) words = 'He walked slowly home past the red hall';
    paragraphs.push(words + '.');
  }
  return paragraphs.join('\n');
}

test('word ranges become character offsets', () => {
  const text = 'one two three\nfour five';
  const range = (r) => plain(fn('proseCharRange')(text, r));
  assert.deepEqual(range(null), { start: 0, end: 23 });
  assert.deepEqual(range({ start: 1, end: 3 }), { start: 4, end: 14 });
  assert.deepEqual(range({ start: 3, end: null }), { start: 14, end: 23 });
  assert.deepEqual(range({ start: -2, end: 1 }), { start: 0, end: 4 });
  assert.deepEqual(range({ start: 5, end: 9 }), { start: 23, end: 23 });
  assert.deepEqual(range({ start: 2, end: 1 }), { start: 8, end: 8 });
  assert.deepEqual(range({ start: 'x' }), { start: 0, end: 23 });
  assert.deepEqual(range({ parts: [{ start: 1, end: 2 }, { start: 3, end: 4 }] }), { start: 4, end: 19 });
  assert.deepEqual(range({ parts: [] }), { start: 0, end: 0 });
});

test('the whole report: counts, entries from loaded checks, null for the rest', () => {
  const text = book();
  const r = plain(fn('analyzeProseText')(text, {}));
  assert.equal(r.checksVersion, 23);
  assert.equal(r.wordCount, 160);
  assert.equal(r.sentenceCount, 20);
  assert.equal(r.avgSentenceLength, 8);
  assert.deepEqual(r.adverbs, { total: 2, per1000: 2 * 1000 / 160, top: [['quickly', 1], ['slowly', 1]], tries: {} });
  assert.deepEqual(r.spelling, { total: 1, items: { color: 1 }, counted: 18 });
  assert.deepEqual(Object.keys(r.senses).sort(), ['body', 'bodyShare', 'counts', 'shares', 'total', 'used']);
  assert.deepEqual(r.dialogue, { dialogueWordCount: 0, narrativeWordCount: 160, dialoguePct: 0, narrativePct: 100, quoteSpanCount: 0 });
  assert.deepEqual(r.passive, { total: 0, per1000: 0, examples: [], top: [] });
  assert.equal(typeof r.readability.fleschReadingEase, 'number');
  for (const id of ['olderWords', 'outOfTime']) assert.equal(r[id], null, id);
  // Grammar without its engine: not run, and says why.
  assert.deepEqual(r.grammar, { unavailable: 'the grammar engine is not loaded' });
  const checked = plain(fn('analyzeProseText')(text, { skip: ['spelling', 'adverbs'], only: undefined }));
  assert.equal(checked.spelling, null);
  assert.notEqual(checked.adverbs, null); // not a check a caller may skip
  assert.deepEqual(plain(fn('analyzeProseText')(text, { only: ['grammar', 'adverbs'] })), { checksVersion: 23, grammar: { unavailable: 'the grammar engine is not loaded' } });
});

test('a check\'s code is looked up by name when the report runs, not when the page loads', () => {
  const text = 'A tale.';
  const none = { total: 0, items: {}, labels: {}, scenes: 0, hopScenes: 0, omniscient: false };
  assert.deepEqual(plain(fn('analyzeProseText')(text, {})).headHops, none);
  page.run('var keptHeadHopFindings = headHopFindings; headHopFindings = function (text) { return [{ start: 2, end: 6, kind: "word", keys: ["tale"] }]; }; proseResetMemos();');
  try {
    assert.deepEqual(plain(fn('analyzeProseText')(text, {})).headHops, { ...none, total: 1, items: { tale: 1 } });
  } finally {
    page.run('headHopFindings = keptHeadHopFindings; proseResetMemos();');
  }
  assert.deepEqual(plain(fn('analyzeProseText')(text, {})).headHops, none);
});

test('a scope without a range is the whole report', () => {
  const text = book();
  assert.deepEqual(plain(fn('analyzeProseScope')(text, null, {})), plain(fn('analyzeProseText')(text, {})));
  const whole = fn('analyzeProseText')(text, {});
  assert.equal(fn('analyzeProseScope')(text, null, {}, whole), whole);
});

test('a scene\'s report: its own checks on its words, the book\'s way from the whole book', () => {
  const text = book();
  // Paragraphs 6 to 8: words 48 to 72, "color" among them once; the book writes colour.
  const scene = plain(fn('analyzeProseScope')(text, { start: 48, end: 72 }, {}));
  assert.deepEqual(scene.scope, { start: 48, end: 72 });
  assert.equal(scene.wordCount, 24);
  assert.deepEqual(scene.spelling, { total: 1, items: { color: 1 }, counted: 18 });
  assert.deepEqual(scene.adverbs.total, 0);
  const parts = plain(fn('analyzeProseScope')(text, { parts: [{ start: 24, end: 32 }, { start: 96, end: 104 }] }, {}));
  assert.deepEqual(parts.scope, { parts: [{ start: 24, end: 32 }, { start: 96, end: 104 }] });
  assert.deepEqual(parts.adverbs.top, [['quickly', 1], ['slowly', 1]]);
  assert.deepEqual(parts.spelling.total, 0);
  const bookParts = plain(fn('analyzeProseBookParts')(text, {}));
  assert.equal(bookParts.partial, true);
  assert.deepEqual(Object.keys(bookParts).filter((k) => !['checksVersion', 'partial', 'wordCount'].includes(k)).sort(), [
    'chapterOpenings', 'continuity', 'dashes', 'dialogueQuotes', 'duplicates', 'ellipses', 'headHops', 'nameSlips',
    'pacing', 'quoteMarks', 'spelling', 'twoWays', 'unfinished',
  ]);
});

test('a finding in a scene has the same book offsets, fix and edit included, as in the whole book', () => {
  const text = book();
  const whole = plain(fn('locateProseFindings')(text, 'adverbs', {}, {}));
  const scene = plain(fn('locateProseFindings')(text, 'adverbs', {}, { range: { start: 88, end: 104 } }));
  assert.equal(whole.length, 2);
  assert.deepEqual(scene, [whole[1]]);
  assert.equal(text.slice(scene[0].fix.start, scene[0].fix.end), 'slowly');
  assert.equal(text.slice(scene[0].edit.start, scene[0].edit.end), 'slowly');
});

test('a range of parts finds in both stretches and nothing between', () => {
  const text = book();
  const found = plain(fn('locateProseFindings')(text, 'adverbs', {}, { range: { parts: [{ start: 24, end: 32 }, { start: 96, end: 104 }] } }));
  assert.deepEqual(found.map((f) => text.slice(f.start, f.end)), ['quickly', 'slowly']);
  const none = plain(fn('locateProseFindings')(text, 'adverbs', {}, { range: { parts: [{ start: 40, end: 48 }, { start: 56, end: 64 }] } }));
  assert.deepEqual(none, []);
  // A book-judged check is found in the whole book and kept to the range.
  const spelling = plain(fn('locateProseFindings')(text, 'spelling', {}, { range: { start: 56, end: 64 } }));
  assert.deepEqual(spelling.map((f) => text.slice(f.start, f.end)), ['color']);
  assert.deepEqual(plain(fn('locateProseFindings')(text, 'pacing', {}, {})), []);
  assert.equal(fn('canHighlight')('pacing'), false);
  assert.equal(fn('canHighlight')('adverbs'), true);
});

test('an ignored key hides findings whose own keys are all ignored; findings without own keys stay', () => {
  const text = book();
  const ignores = { items: { adverbs: ['quickly', '#other slowly'], senses: ['red'] } };
  assert.deepEqual(plain(fn('locateProseFindings')(text, 'adverbs', ignores, {})).map((f) => f.keys[0]), ['slowly']);
  assert.equal(plain(fn('locateProseFindings')(text, 'senses', ignores, {})).length, 2);
});

// A paragraph of 20 words with "softly" at word 10.
function longParagraph(before, after) {
  const words = [];
  for (let i = 0; i < 20; i++) words.push(`w${i}`);
  words[10] = 'softly';
  return `${before}\n${words.join(' ')}.\n${after}`;
}

test('an ignore by place holds while the six words on either side stay the same', () => {
  const text = longParagraph('First paragraph.', 'Last paragraph.');
  const [finding] = plain(fn('locateProseFindings')(text, 'adverbs', {}, {}));
  const code = fn('findingHereCode')(text, 'adverbs', finding);
  const ignores = { here: { adverbs: [code] } };
  const count = (t) => plain(fn('locateProseFindings')(t, 'adverbs', ignores, {})).length;
  assert.equal(count(text), 0);
  assert.deepEqual(plain(fn('hereIgnoredCounts')(text, 'adverbs', ignores, {})), { softly: 1 });
  // Other paragraphs rewritten: still ignored.
  assert.equal(count(longParagraph('A new opening paragraph here.', 'And a new end.')), 0);
  // A word six before it rewritten: counts again; seven before: still ignored.
  assert.equal(count(text.replace('w4', 'changed')), 1);
  assert.equal(count(text.replace('w3 ', 'changed ')), 0);
  assert.equal(count(text.replace('w16', 'changed')), 1);
  assert.equal(count(text.replace('w17', 'changed')), 0);
  // The code never holds the words, and differs by check and key.
  assert.match(code, /^[0-9a-z]+$/);
  assert.notEqual(fn('findingHereCode')(text, 'weak', finding), code);
  assert.deepEqual(plain(fn('hereIgnoredCounts')(text, 'adverbs', {}, {})), {});
});

test('jump targets: the writer\'s words found literally, every stop, or a key\'s stops', () => {
  const text = 'Why? (why? she asked.\nThe man (why? asked.\nAnd (why?\tagain';
  const targets = (target, opts) => plain(fn('locateProseJumpTargets')(text, 'adverbs', target, {}, opts || {}));
  assert.deepEqual(targets({ needle: '(why?' }).map((t) => t.start), [5, 30, 47]);
  assert.deepEqual(targets({ needle: '(why? again\u2026' }).map((t) => text.slice(t.start, t.end)), ['(why?\tagain']);
  assert.deepEqual(targets({ needle: '   ' }), []);
  assert.deepEqual(targets({ needle: '(why?' }, { range: { start: 4, end: 8 } }).map((t) => t.start), [30]);
  const prose = book();
  const all = plain(fn('locateProseJumpTargets')(prose, 'adverbs', { all: true }, {}, {}));
  assert.deepEqual(all.map((t) => Object.keys(t).sort()), [['edit', 'end', 'keys', 'start'], ['edit', 'end', 'keys', 'start']]);
  const keyed = plain(fn('locateProseJumpTargets')(prose, 'adverbs', { key: 'slowly' }, {}, {}));
  assert.deepEqual(keyed.map((t) => [prose.slice(t.start, t.end), Object.keys(t).sort()]), [['slowly', ['edit', 'end', 'fix', 'keys', 'start']]]);
  assert.deepEqual(plain(fn('locateProseJumpTargets')(prose, 'adverbs', {}, {}, {})), []);
});

test('stops: a run of openers once, a flat stretch once, every long sentence', () => {
  const findings = [
    { keys: ['#flat'], runStart: true }, { keys: ['#flat'] }, { keys: ['a long one', '#long', '#flat'] },
    { keys: ['#flat'], runStart: true }, { keys: ['b', '#long'] },
  ];
  assert.deepEqual(plain(fn('countProseJumpTargets')(findings, 'rhythm')), { '#flat': 3, 'a long one': 1, '#long': 2, b: 1 });
  const openers = [{ keys: ['she'], runStart: true }, { keys: ['she'] }, { keys: ['she'] }, { keys: ['he'], runStart: true }];
  assert.deepEqual(plain(fn('countProseJumpTargets')(openers, 'sentenceStarts')), { she: 1, he: 1 });
  assert.deepEqual(plain(fn('countProseJumpTargets')(openers, 'adverbs')), { she: 3, he: 1 });
});

test('the edits of a Fix', () => {
  const text = 'The cat. THE dog. the end, "quoted" here.';
  const edits = (targets, fix) => plain(fn('replacementEdits')(text, targets, fix));
  const t = (start, end, extra) => ({ start, end, keys: ['k'], ...extra });
  assert.deepEqual(edits([t(0, 3), t(9, 12), t(18, 21)], { with: 'a' }), [
    { start: 0, end: 3, with: 'A', target: 0 }, { start: 9, end: 12, with: 'A', target: 1 }, { start: 18, end: 21, with: 'a', target: 2 },
  ]);
  assert.deepEqual(edits([t(9, 12)], { with: 'a', exact: true }), [{ start: 9, end: 12, with: 'a', target: 0 }]);
  // Overlapping targets: the first is kept.
  assert.deepEqual(edits([t(4, 7), t(0, 7)], { with: 'x' }), [{ start: 0, end: 7, with: 'X', target: 1 }]);
  assert.deepEqual(edits([t(27, 35)], { pair: true, with: '\u201c\u201d' }), [
    { start: 27, end: 28, with: '\u201c', target: 0 }, { start: 34, end: 35, with: '\u201d', target: 0 },
  ]);
  assert.deepEqual(edits([t(4, 7, { keys: ['cat'] })], { map: { cat: 'dog' } }), [{ start: 4, end: 7, with: 'dog', target: 0 }]);
  assert.deepEqual(edits([t(4, 7, { fix: { start: 4, end: 7, with: 'hen' } })], { with: 'ignored' }), [{ start: 4, end: 7, with: 'hen', target: 0 }]);
  const verb = t(4, 7, { edit: { start: 0, end: 7, choices: ['A hen', 'A fox'] } });
  assert.deepEqual(edits([verb], { verb: 1 }), [{ start: 0, end: 7, with: 'A fox', target: 0 }]);
  assert.deepEqual(edits([verb], { verb: 1, with: 'A hen' }), []);
  assert.deepEqual(edits([verb], { verb: 5 }), []);
  // Nothing that would change nothing, nothing outside the text.
  assert.deepEqual(edits([t(4, 7), t(40, 99)], { with: 'cat' }), []);
  assert.deepEqual(edits([], { raw: [{ start: 4, end: 7, from: 'cat', with: 'dog' }, { start: 0, end: 3, from: 'A', with: 'B' }] }),
    [{ start: 4, end: 7, with: 'dog', target: 0 }]);
});

test('the shown finding found again after a read', () => {
  const oldText = 'Same line.\nShe ran quickly and slowly.\nSame line.\nShe ran quickly and slowly.';
  const targets = (text) => plain(fn('locateProseFindings')(text, 'adverbs', {}, {}));
  const old = targets(oldText);
  // The fourth: "slowly" in the second copy of the line.
  assert.deepEqual(plain(fn('sameFinding')(oldText, old, 3, oldText, old)), old[3]);
  const unrelated = 'A new first line.\n' + oldText;
  const moved = plain(fn('sameFinding')(oldText, old, 3, unrelated, targets(unrelated)));
  assert.equal(moved.start, old[3].start + 18);
  const edited = oldText.replace(/quickly and slowly\.$/, 'quickly and so slowly.');
  assert.equal(fn('sameFinding')(oldText, old, 3, edited, targets(edited)), null);
  assert.equal(fn('sameFinding')(oldText, old, 9, oldText, old), null);
});

test('the locator memo keeps four long texts and evicts the oldest', () => {
  const long = (n) => `${'word '.repeat(5000)}quickly ${n}`;
  const calls = () => page.run('locatorCalls.adverbs || 0');
  fn('proseResetMemos')();
  const before = calls();
  for (let n = 0; n < 5; n++) fn('locateProseFindings')(long(n), 'adverbs', {}, {});
  assert.equal(calls() - before, 5);
  fn('locateProseFindings')(long(4), 'adverbs', {}, {});
  fn('locateProseFindings')(long(1), 'adverbs', {}, {});
  assert.equal(calls() - before, 5);
  fn('locateProseFindings')(long(0), 'adverbs', {}, {});
  assert.equal(calls() - before, 6);
});

test('part reports are kept by text and settings, at most 400, the oldest dropped first', () => {
  fn('proseResetMemos')();
  // Every report runs the spelling summary once; a kept report runs nothing.
  const calls = () => page.run('summaryCalls');
  const before = calls();
  const first = fn('analyzePartText')('Part 0 slowly.', {});
  first.total = 'changed by a caller';
  assert.equal(fn('analyzePartText')('Part 0 slowly.', {}).total, undefined);
  assert.equal(calls() - before, 1);
  for (let n = 1; n <= 400; n++) fn('analyzePartText')(`Part ${n} slowly.`, {});
  assert.equal(calls() - before, 401);
  fn('analyzePartText')('Part 400 slowly.', {});
  assert.equal(calls() - before, 401);
  fn('analyzePartText')('Part 0 slowly.', {}); // the oldest went
  assert.equal(calls() - before, 402);
  fn('analyzePartText')('Part 0 slowly.', { headings: ['Other settings'] });
  assert.equal(calls() - before, 403);
});
