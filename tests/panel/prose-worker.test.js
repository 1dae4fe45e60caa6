'use strict';
// The checks worker's side of a job: what each type answers, the whole book's
// part kept between jobs (or taken from the panel), Grammar results handed
// both ways, rules messages, and failures answered as errors.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

function worker() {
  const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/prose-worker.js']);
  page.run(`
    var bookPartsMade = 0;
    function spellingFindings(text) {
      const out = [];
      for (let at = text.indexOf('color'); at >= 0; at = text.indexOf('color', at + 1)) out.push({ start: at, end: at + 5, kind: 'word', keys: ['color'] });
      return out;
    }
    function findSpellingMix(text, opts, ctx) { bookPartsMade += 1; return { ...summariseFindings(ctx.found('spelling')), counted: 9 }; }
    function adverbFindings(text) {
      const out = [];
      const re = /\\b\\w+ly\\b/g;
      for (let m = re.exec(text); m !== null; m = re.exec(text)) out.push({ start: m.index, end: m.index + m[0].length, kind: 'word', keys: [m[0]] });
      return out;
    }
  `);
  const answer = (msg) => plain(page.get('proseWorkerAnswer')(msg));
  return { page, answer };
}

const TEXT = 'The color was gone. She ran quickly.\nHe left slowly. The color stayed.';

test('a book job answers the whole report; any other type does too', () => {
  const { page, answer } = worker();
  const report = plain(page.get('analyzeProseText')(TEXT, {}));
  // This worker has no grammar engine: its answer says Grammar could not run.
  assert.deepEqual(answer({ id: 1, type: 'book', text: TEXT, options: {} }), { id: 1, result: report, unavailable: ['grammar'] });
  assert.deepEqual(answer({ id: 2, type: 'no-such-type', text: TEXT, options: {} }), { id: 2, result: report, unavailable: ['grammar'] });
});

test('two scope jobs on one text make the book part once; a scenes job ignores a part of another version', () => {
  const { page, answer } = worker();
  const made = () => page.run('bookPartsMade');
  const scope = answer({ id: 1, type: 'scope', text: TEXT, range: { start: 0, end: 4 }, options: {} });
  assert.equal(scope.result.report.spelling.total, 1);
  assert.equal(scope.result.parts.partial, true);
  const again = answer({ id: 2, type: 'scope', text: TEXT, range: { start: 7, end: 13 }, options: {}, split: true });
  assert.deepEqual(again.result.book.spelling, { total: 1, items: { color: 1 }, counted: 9 });
  assert.equal(made(), 1);
  // Other options for the book-judged checks: made again.
  answer({ id: 3, type: 'scope', text: TEXT, range: { start: 0, end: 4 }, options: { headings: ['x'] } });
  assert.equal(made(), 2);
  // A handed part of this version is taken as it is; of another version, made here.
  const handed = { checksVersion: 23, partial: true, wordCount: 13, spelling: { total: 5, items: { color: 5 }, counted: 5 } };
  const scenes = answer({ id: 4, type: 'scenes', text: 'A new text, no color.', ranges: [{ start: 0, end: 2 }, { start: 'x' }], options: {}, parts: handed });
  assert.equal(made(), 2);
  assert.equal(scenes.result.length, 2);
  assert.deepEqual(scenes.result[0].spelling.counted, 5);
  answer({ id: 5, type: 'scenes', text: 'Another text.', ranges: [{ start: 0, end: 1 }], options: {}, parts: { ...handed, checksVersion: 21 } });
  assert.equal(made(), 3);
});

test('part, locate and counts jobs', () => {
  const { answer } = worker();
  const part = answer({ id: 1, type: 'part', text: TEXT, range: { start: 4, end: 8 }, options: {} });
  assert.equal(part.result.checksVersion, 23);
  assert.equal(part.result.report.adverbs.total, 1);
  const located = answer({ id: 2, type: 'locate', text: TEXT, jobs: [{ id: 'adverbs', opts: {} }, { id: 'nothing', opts: {} }], ignores: { items: { adverbs: ['slowly'] } } });
  assert.deepEqual(located.result.found.map((list) => list.map((f) => f.keys[0])), [['quickly'], []]);
  const counted = answer({ id: 3, type: 'counts', text: TEXT, jobs: [{ id: 'adverbs', opts: {} }], ignores: {} });
  assert.deepEqual(counted.result, { checksVersion: 23, counts: [{ n: 2, stops: { quickly: 1, slowly: 1 } }] });
});

test('the characters job answers what it was asked, with nothing found as empty rather than failing', () => {
  const { answer } = worker();
  assert.deepEqual(answer({ id: 1, type: 'characters', text: TEXT, people: { links: [], names: ['Ann'] } }).result,
    { checksVersion: 23, family: {}, deaths: {} });
  assert.deepEqual(answer({ id: 2, type: 'characters', text: TEXT, people: {} }).result,
    { checksVersion: 23, family: null, deaths: null });
});

test('the chapter statistics job answers each chapter\'s dialogue share, rates and shape by its label', () => {
  const { answer } = worker();
  assert.deepEqual(answer({ id: 4, type: 'chapterStats', ranges: [] }).result, { checksVersion: 23, dialogue: {}, style: {} });
  const result = answer({ id: 5, type: 'chapterStats', ranges: [{ label: 'One', text: '\u201cGo,\u201d she said quietly.', wc: 4 }] }).result;
  assert.deepEqual(Object.keys(result.style), ['One']);
  assert.equal(result.dialogue.One.dialogueWordCount, 1);
  assert.equal(result.style.One.adverbPer1000, 250);
  assert.equal(result.style.One.shape.words, 4);
});

test('the facts and keywords jobs answer from the word facts', () => {
  const { answer } = worker();
  const facts = answer({ id: 2, type: 'facts', text: TEXT }).result;
  assert.equal(facts.checksVersion, 23);
  assert.ok([1, 2, 3, 4].includes(facts.age));
  assert.deepEqual(Object.keys(facts.strong).sort(), ['items', 'strong', 'total']);
  assert.deepEqual(answer({ id: 3, type: 'keywords', input: { chapters: [] } }).result, { checksVersion: 23, words: [] });
});

test('Grammar results: handed ones are added first, and a text fully known goes back with the reply', () => {
  const { answer } = worker();
  const text = 'They was late.\nAll fine.';
  const found = [['They was late.', [{ rule: 'SVA[1]', from: 5, to: 8, suggestions: ['were'] }]]];
  const handed = { found: [...found, ['All fine.', []]], none: [] };
  const reply = answer({ id: 1, type: 'book', text, options: { only: ['grammar'] }, grammar: handed });
  assert.deepEqual(reply.result, {
    checksVersion: 23,
    grammar: { total: 1, items: { 'was \u2192 were': 1 }, others: { 'was \u2192 were': 'each' }, single: { 'was \u2192 were': true } },
    grammarLines: found,
  });
  assert.deepEqual(reply.grammarLines, found);
  const other = answer({ id: 2, type: 'book', text: 'Unknown line.', options: {} });
  assert.equal(other.grammarLines, undefined);
});

test('a rules message answers nothing; a broken file leaves the built-in rules; failures are errors', () => {
  const { page, answer } = worker();
  page.run(`
    var rulesCalls = [];
    function useProseRules(parts, id) {
      rulesCalls.push(parts === null ? null : id);
      if (parts && parts.broken) throw new Error('bad file');
      return PROSE_CHECKS_VERSION;
    }
  `);
  answer({ id: 1, type: 'scope', text: TEXT, range: { start: 0, end: 2 }, options: {} });
  assert.equal(answer({ type: 'rules', parts: { broken: true }, ruleId: 'r9' }), null);
  assert.deepEqual(plain(page.run('rulesCalls')), ['r9', null]);
  assert.equal(page.run('PROSE_CHECKS_VERSION'), 23);
  // The kept book part went with the rules.
  const made = page.run('bookPartsMade');
  answer({ id: 2, type: 'scope', text: TEXT, range: { start: 0, end: 2 }, options: {} });
  assert.equal(page.run('bookPartsMade'), made + 1);
  page.run('function adverbFindings() { throw new TypeError("broken check"); }; proseResetMemos();');
  assert.deepEqual(answer({ id: 3, type: 'book', text: 'Quickly.', options: {} }), { id: 3, error: 'broken check' });
  page.run('function adverbFindings() { throw "a text"; }; proseResetMemos();');
  assert.deepEqual(answer({ id: 4, type: 'book', text: 'Slowly.', options: {} }), { id: 4, error: 'a text' });
});

test('a rules message puts a file\'s rules in place for the next jobs, null the built-in ones; a smoke job times them', () => {
  const { page, answer } = worker();
  const base = page.run('PROSE_CHECKS_BASE');
  const file = { patterns: [{ w: String.raw`\bW\b`, map: { zorp: 'zap' } }] };
  assert.equal(answer({ type: 'rules', parts: file, ruleId: 'r51.abcd1234' }), null);
  const withFile = answer({ id: 1, type: 'book', text: 'He said zorp. Their going.', options: {} });
  assert.equal(withFile.result.checksVersion, `${base}+r51.abcd1234`);
  assert.deepEqual(withFile.result.soundAlike.items, { 'zorp → zap': 1 });
  assert.equal(answer({ type: 'rules', parts: null }), null);
  const builtIn = answer({ id: 2, type: 'book', text: 'He said zorp. Their going.', options: {} });
  assert.equal(builtIn.result.checksVersion, base);
  assert.equal(builtIn.result.soundAlike.items['zorp → zap'], undefined);
  // A file whose swap fails part way leaves this worker with the built-in rules, whole.
  page.run(`PROSE_RULES_DERIVED.FAILING_TEST = { get: () => null, make: () => { if (SOUND_ALIKE_RULES.length === 1) throw new Error('no'); } };`);
  assert.equal(answer({ type: 'rules', parts: file, ruleId: 'r52.broken' }), null);
  const afterFailure = answer({ id: 4, type: 'book', text: 'He said zorp. Their going.', options: {} });
  assert.equal(afterFailure.result.checksVersion, base);
  assert.deepEqual(afterFailure.result.soundAlike, builtIn.result.soundAlike);
  page.run('delete PROSE_RULES_DERIVED.FAILING_TEST');
  const smoke = answer({ id: 3, type: 'smoke', parts: file, ruleId: 'r51.abcd1234' });
  assert.deepEqual(Object.keys(smoke.result).sort(), ['hereMs', 'ms', 'ok', 'problem']);
  assert.equal(typeof smoke.result.ms, 'number');
  assert.equal(typeof smoke.result.hereMs, 'number');
  assert.equal(page.run('PROSE_CHECKS_VERSION'), base);
});
