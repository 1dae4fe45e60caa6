'use strict';
// LanguageTool's own example sentences of every shipped rule, and those of
// this program's rules, run through the engine with the real data:
// - a slip (an example with a correction): a match of that subrule on the
//   marked words whose suggestions hold every correction (a different order
//   is reported, not failed);
// - a sentence to leave alone: no match of that subrule anywhere;
// - a word-class example "ambiguous": the marked token's readings before the
//   rule (the rules above it applied) and after it are the example's;
//   "untouched": the rule changes nothing.
//   A rule the engine skips (a filter, "unify", "ignore_spelling") must
//   change nothing either.
// Examples that do not behave are listed, each with its reason, in
// fixtures/grammar-examples-known.txt; the test fails on one that misbehaves
// and is not listed, and on a listed one that now behaves.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { realEngine } = require('./grammar-real-data.js');
const { plain } = require('./harness.js');

const FIXTURES = path.join(__dirname, 'fixtures');
const examples = JSON.parse(fs.readFileSync(path.join(FIXTURES, 'grammar-examples-en.json'), 'utf8'));
const KNOWN_FILE = path.join(FIXTURES, 'grammar-examples-known.txt');

const { page, G } = realEngine();
const data = page.get('engineData').current();
const tagging = page.get('engineTagging');
const wordClassesPart = page.get('engineWordClasses');

// rule + "\t" + sentence → reason, from the known-differences file.
function readKnown() {
  const known = new Map();
  fs.readFileSync(KNOWN_FILE, 'utf8').split('\n').forEach((line, i) => {
    if (line.trim() === '' || line.startsWith('#')) return;
    const [rule, sentence, reason] = line.split('\t');
    assert.ok(rule && sentence !== undefined && reason, `grammar-examples-known.txt line ${i + 1}: rule, sentence and reason`);
    known.set(`${rule}\t${sentence}`, reason);
  });
  return known;
}

// The matches of every rule in a sentence, before overlaps are settled.
function matchesIn(sentence) {
  const found = [];
  for (const tokens of tagging.sentences(sentence)) {
    G.disambiguate(tokens);
    found.push(...G.check(tokens));
  }
  return plain(found);
}

// What is wrong with a grammar example, or null; `order` gathers slips whose
// suggestions hold the corrections in another order.
function grammarFault(example, order) {
  const own = matchesIn(example.sentence).filter((m) => m.rule === example.rule);
  if (!example.corrections) {
    return own.length ? `matched "${example.sentence.slice(own[0].from, own[0].to)}" where it should not` : null;
  }
  const words = example.sentence.slice(example.from, example.to);
  const here = own.find((m) => m.from === example.from && m.to === example.to);
  if (!here) {
    const elsewhere = own.map((m) => `"${example.sentence.slice(m.from, m.to)}"`).join(', ');
    return `no match on "${words}"${elsewhere ? ` (matched ${elsewhere})` : ''}`;
  }
  // The grammar check gives a fix a capital first letter where the words it
  // replaces have one, as LanguageTool does: the corrections are written so.
  const suggestions = /^\p{Lu}/u.test(words) ? here.suggestions.map((s) => s.charAt(0).toUpperCase() + s.slice(1)) : here.suggestions;
  const missing = example.corrections.filter((c) => !suggestions.includes(c));
  if (missing.length) return `suggestions ${JSON.stringify(suggestions)} lack ${JSON.stringify(missing)}`;
  const given = suggestions.filter((s) => example.corrections.includes(s));
  if (given.join('|') !== example.corrections.join('|')) order.push(`${example.rule}: "${words}" gives ${given.join(', ')}; the example lists ${example.corrections.join(', ')}`);
  return null;
}

const wordClassIndex = new Map(data.wordClasses.map((rule, i) => [rule.id, i]));
// Each word-class rule as a list of its own, made once, so the engine's
// per-list index is built once per rule.
const single = data.wordClasses.map((rule) => [rule]);
const skipped = (rule) => rule.filter === true || rule.action === 'unify' || rule.action === 'ignore_spelling';
// A reading as text. A word the dictionary does not know has its own text,
// in lower case, as its lemma here, where the examples keep it as written:
// such a lemma is compared in lower case.
const readingsText = (readings) => readings.map(([lemma, tag]) => `${tag === null ? lemma.toLowerCase() : lemma}/${tag}`).join(',');
const snapshot = (sentences) => sentences.map((tokens) => tokens.map((t) => readingsText(t.readings)).join(' ')).join(' | ');

// What is wrong with a word-class example, or null. As the examples'
// readings are written, "before" is the tagged sentence given every rule
// above this one in the file, "after" the same given this rule too. Each
// rule runs on its own, without the engine's shortcuts, which change
// nothing (grammar-real-rules.test.js holds them to that).
function wordClassFault(example) {
  const i = wordClassIndex.get(example.rule);
  const rule = data.wordClasses[i];
  const sentences = tagging.sentences(example.sentence);
  for (let j = 0; j < i; j++) for (const tokens of sentences) wordClassesPart.applyClasses(single[j], tokens, null);
  const before = snapshot(sentences);
  const marked = example.type === 'ambiguous'
    ? sentences.flat().find((t) => t.from === example.from && t.to === example.to)
    : null;
  if (example.type === 'ambiguous') {
    if (!marked) return `no token "${example.sentence.slice(example.from, example.to)}" where the example marks one`;
    const input = readingsText(plain(marked.readings).filter(([, tag]) => tag !== 'SENT_END' && tag !== 'PARA_END'));
    if (input !== readingsText(example.input)) return `readings before are ${input}, not ${readingsText(example.input)}`;
  }
  for (const tokens of sentences) wordClassesPart.applyClasses(single[i], tokens, null);
  if (example.type === 'untouched' || skipped(rule)) {
    const after = snapshot(sentences);
    return after === before ? null : 'the rule changed the sentence\'s readings';
  }
  const output = readingsText(plain(marked.readings).filter(([, tag]) => tag !== 'SENT_END' && tag !== 'PARA_END'));
  return output === readingsText(example.output) ? null : `readings after are ${output}, not ${readingsText(example.output)}`;
}

test('every rule\'s examples behave as their rule file says, or are listed with why', (t) => {
  const known = readKnown();
  const order = [];
  const unlisted = [];
  const nowBehave = [];
  const seen = new Set();
  const cases = [
    ...examples.grammar.map((example) => [example, () => grammarFault(example, order)]),
    ...examples.wordClasses.map((example) => [example, () => wordClassFault(example)]),
  ];
  for (const [example, fault] of cases) {
    const key = `${example.rule}\t${example.sentence}`;
    seen.add(key);
    const wrong = fault();
    if (wrong && !known.has(key)) unlisted.push(`${key}\t${wrong}`);
    if (!wrong && known.has(key)) nowBehave.push(key);
  }
  const stale = [...known.keys()].filter((key) => !seen.has(key));
  for (const line of order) t.diagnostic(`order: ${line}`);
  assert.deepEqual(unlisted, [], 'examples that misbehave and are not in grammar-examples-known.txt');
  assert.deepEqual(nowBehave, [], 'examples listed in grammar-examples-known.txt that now behave');
  assert.deepEqual(stale, [], 'lines of grammar-examples-known.txt for examples the fixture no longer has');
});
