'use strict';
// Sentence and flow checks: passive voice and its exemptions, syllables and
// readability, repetitive openers, rhythm, paragraph length, punctuation
// habits with scene breaks, and "-ing" openers. Expected values are worked
// out by hand from the rules.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
const keysOf = (found) => plain(found).map((f) => f.keys[0]);

test('passive voice: each exemption in its order, with a sentence that hits it', () => {
  const rows = [
    ['The door was opened by the wind.', ['was opened']],
    ['The letter had been written twice.', ['been written']],
    ['He was Karen\u2019s brother and she was Karen.', []], // a capital: a name
    ['It was often late. She was even kinder.', []], // PASSIVE_NOT
    ['She was tired.', []], // PASSIVE_STATE
    ['He was happy.', []], // neither irregular nor -ed/-en
    ['They were married.', []], // unless by
    ['They were married by the vicar.', ['were married']],
    ['The house was covered with snow.', []], // finite, state with
    ['The house had been covered.', ['been covered']], // after been it is an action
    ['The window was covered by a sheet.', ['was covered']],
    ['The hall was packed with strangers.', []],
    ['The door was already closed.', []],
    ['The door had been closed.', ['been closed']],
    ['The door was closed.', []], // finite be with a state that needs by
    ['We got started early.', []], // get idiom
    ['I am done with him.', []],
    ['She was bound to fail.', []],
    ['He was set on revenge.', []],
    ['He was bent on leaving.', []],
    ['The boy was grown up.', []],
    ['She was very dressed up.', []],
    ['He was quite shaken.', []],
    ['The cat was unharmed.', []],
    ['The cat was never found.', ['was never found']],
    ['It was being built quickly.', ['was being built']],
    ['The mugger got caught.', ['got caught']],
  ];
  for (const [text, expected] of rows) assert.deepEqual(keysOf(fn('passiveFindings')(text)), expected, text);
  const [f] = plain(fn('passiveFindings')('Then the door was opened.'));
  assert.deepEqual([f.start, f.end, f.kind], [14, 24, 'word']);
});

test('syllables by the rules, each rule with a word that exercises it', () => {
  const rows = [
    ['something', 2], ['table', 2], ['walked', 1], ['didn\u2019t', 2], ['don\'t', 1], ['haven\'t', 2],
    ['Mr', 2], ['any', 2], ['cat', 1], ['going', 2], ['being', 2], ['little', 2], ['makes', 1], ['boxes', 2],
    ['wanted', 2], ['she\'ll', 1], ['anything', 3], ['whole', 1], ['wherever', 2], ['bottle', 2],
    // By the rules, not a dictionary: "quietly" has one vowel group "uie"; "n't" alone is "nt".
    ['quietly', 2], ['n\'t', 1], ['beautiful', 3], ['the', 1], ['circumstances', 4], ['considerable', 5],
  ];
  for (const [word, n] of rows) assert.equal(fn('syllablesInWord')(word), n, word);
});

test('readability: the Flesch score from words, sentences and syllables, clamped, with its label', () => {
  assert.deepEqual(plain(fn('computeReadability')('', 0, 0)), { fleschReadingEase: 0, fleschKincaidGrade: 0, label: 'Not enough text to analyse yet.' });
  // 4 words, 1 sentence, 4 syllables: 206.835 - 1.015 * 4 - 84.6 = 118.175, clamped to 100.
  const easy = plain(fn('computeReadability')('The cat sat down.', 4, 1));
  assert.equal(easy.fleschReadingEase, 100);
  assert.equal(easy.label, 'Very easy to read');
  assert.ok(Math.abs(easy.fleschKincaidGrade) < 1e-9); // 1.56 + 11.8 - 15.59 < 0
  // "Extraordinary circumstances necessitated considerable improvisation." 5 words, 1 sentence,
  // syllables 5 + 4 + 5 + 5 + 5 = 24 (vowel groups; -ces keeps its e after c; -ble adds one).
  const hard = plain(fn('computeReadability')('Extraordinary circumstances necessitated considerable improvisation.', 5, 1));
  assert.equal(hard.fleschReadingEase, 0);
  assert.equal(hard.label, 'Very difficult to read');
  assert.ok(Math.abs(hard.fleschKincaidGrade - (0.39 * 5 + 11.8 * 24 / 5 - 15.59)) < 1e-9);
});

test('repetitive openers: runs of three or more, not of questions, a title with its name; dialogue and scene breaks close a run', () => {
  const three = 'She ran. She hid. She waited.';
  assert.deepEqual(plain(fn('sentenceStartFindings')(three)).map((f) => [f.start, f.keys[0], !!f.runStart]),
    [[0, 'she', true], [9, 'she', false], [18, 'she', false]]);
  assert.deepEqual(plain(fn('sentenceStartsSummary')(three)),
    { runs: 1, sentences: 3, items: { she: 1 }, examples: [{ word: 'she', length: 3, sample: 'She ran.' }] });
  const rows = [
    ['She ran. She hid.', 0],
    ['She ran. \u201CShe hid.\u201D She waited.', 0], // the second is dialogue
    ['She ran. She hid.\n* * *\nShe waited.', 0], // a scene break has no opening word
    ['She ran. She hid. He slept. She woke. She ate. She left.', 1],
    ['The end. The start. The middle. A pause. A rest. A stop.', 2],
    ['Why did he go? Why did she stay? Why did they sail?', 0], // rhetoric, on purpose
    ['Why did he go? Why did she stay. Why did they sail?', 1],
    ['Mr. Weston came. Mr. Elton sat. Mr. Knightley left.', 0], // three people
    ['Mr. Weston came. Mr. Weston sat. Mr. Weston left.', 1],
  ];
  for (const [text, runs] of rows) assert.equal(fn('sentenceStartsSummary')(text).runs, runs, text);
});

// A sentence of n words opening with a capital (a small letter would carry the sentence on).
function sentenceOf(n) {
  return ['Word', ...Array(n - 1).fill('word')].join(' ') + '.';
}

test('rhythm: flat stretches of four within a spread of four; long sentences over 35 and 50 words', () => {
  const flat = [10, 12, 13, 14, 15].map((n) => sentenceOf(n)).join(' ');
  const found = plain(fn('rhythmFindings')(flat));
  assert.equal(found.length, 4, 'a fifth of 15 words stays out (spread 5)');
  assert.deepEqual(found[0].keys, ['#flat']);
  assert.equal(found[0].runStart, true);
  assert.equal(found[0].note, '4 sentences of about the same length');
  assert.equal(fn('rhythmSummary')(flat).flatRuns, 1);
  assert.equal(fn('rhythmSummary')([10, 12, 13, 15].map((n) => sentenceOf(n)).join(' ')).flatRuns, 0, 'spread 5');
  assert.equal(fn('rhythmSummary')([10, 12, 13].map((n) => sentenceOf(n)).join(' ')).flatRuns, 0, 'three only');

  const long = [sentenceOf(35), sentenceOf(36), sentenceOf(50), sentenceOf(51)].join(' ');
  const marks = plain(fn('rhythmFindings')(long)).filter((f) => f.keys.includes('#long'));
  assert.deepEqual(marks.map((f) => [f.kind, f.note]), [['long', '36 words'], ['long', '50 words'], ['verylong', '51 words']]);
  const summary = plain(fn('rhythmSummary')(long));
  assert.equal(summary.longSentences, 3);
  assert.equal(summary.longPct, 75);
  assert.deepEqual(summary.longest.map((l) => l.words), [51, 50, 36]);
});

test('rhythm leaves a heading line out of its sentences', () => {
  const text = 'Chapter 1\n' + [10, 11, 12].map((n) => sentenceOf(n)).join(' ');
  assert.equal(fn('rhythmSummary')(text).sentences, 3);
  assert.equal(fn('rhythmSummary')(text).flatRuns, 0, '"Chapter 1" does not start a stretch');
});

test('paragraph length: over 250 words is long', () => {
  const text = [sentenceOf(250), sentenceOf(251), 'Short one.'].join('\n');
  const found = plain(fn('paragraphFindings')(text));
  assert.equal(found.length, 1);
  assert.equal(found[0].kind, 'paragraph');
  assert.equal(found[0].start, 250 * 5 + 1);
  const summary = plain(fn('paragraphsSummary')(text));
  assert.equal(summary.count, 3);
  assert.equal(summary.long, 1);
  assert.ok(Math.abs(summary.longPct - 100 / 3) < 1e-9);
  assert.equal(summary.examples[0].words, 251);
});

test('punctuation habits: exclamations, ellipses and dashes, never a scene break\'s marks', () => {
  const text = 'Stop!! Wait\u2026 then... go\u2014now -- or -- here \u2013 there.\n* * *\n---\n- - -\nDone.';
  assert.deepEqual(keysOf(fn('punctuationFindings')(text, { full: text })), ['!', '\u2026', '\u2026', '\u2014', '\u2014', '\u2014', '\u2014']);
  const withBreak = 'A line.\n\u2014 \u2014 \u2014\nB line!';
  assert.deepEqual(keysOf(fn('punctuationFindings')(withBreak, { full: withBreak })), ['!']);
  // A spaced range of numbers is no dash habit (10\u201320 has no spaces).
  assert.deepEqual(keysOf(fn('punctuationFindings')('pages 10\u201320', {})), []);
});

test('-ing openers: a capitalised -ing word and a comma, not a name or a listed word', () => {
  const rows = [
    ['Turning, she opened the door.', ['turning']],
    ['Something, she thought, was wrong.', []],
    ['Turning to the door she left.', []], // no comma within reach
    ['Turning. She left, then.', []],
    ['Walking slowly to the gate, he stopped.', ['walking']],
  ];
  for (const [text, expected] of rows) assert.deepEqual(keysOf(fn('ingOpenerFindings')(text)), expected, text);
  const fielding = 'Fielding, the butler, came in. We saw Fielding at noon; Fielding smiled.';
  assert.deepEqual(keysOf(fn('ingOpenerFindings')(fielding)), [], 'a name the book writes mid-sentence twice');
  assert.deepEqual(keysOf(fn('ingOpenerFindings')(fielding + ' He liked fielding.')), ['fielding'], 'written small too: no name');
});

test('the report carries the seven entries', () => {
  const text = 'The door was opened by the wind. She ran. She hid. She waited!\nTurning, she left.';
  const report = plain(fn('analyzeProseText')(text, {}));
  assert.equal(report.passive.total, 1);
  assert.equal(report.sentenceStarts.runs, 1);
  assert.equal(report.punctuation.items['!'], 1);
  assert.equal(report.ingOpeners.total, 1);
  assert.equal(report.ingOpeners.sentences, 5);
  assert.equal(typeof report.readability.fleschReadingEase, 'number');
  assert.equal(report.rhythm.sentences, 5);
  assert.equal(report.paragraphs.count, 2);
});
