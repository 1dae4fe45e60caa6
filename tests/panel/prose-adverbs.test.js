'use strict';
// Adverbs and the stronger verb: which -ly words count, the capital and name
// rule, dialogue left out, and the stronger verb's edit in the writer's own
// person and tense, applied to the text and read back. Every pair of the
// stronger-verb table with a sentence that finds it.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
const found = (text, opts = {}) => plain(fn('adverbFindings')(text, opts));

// The text with the first finding's first choice typed over its edit span.
function fixed(text) {
  const f = found(text).find((x) => x.edit);
  return f ? text.slice(0, f.edit.start) + f.edit.choices[0] + text.slice(f.edit.end) : null;
}

test('adverbs: -ly words with their keys; excluded words, dialogue and names are not', () => {
  const rows = [
    ['She walked slowly home.', [['slowly', '#try slowly']]],
    ['He smiled sadly.', [['sadly', '#other sadly']]],
    ['It was a friendly dog, only early.', []],
    ['He finally left, recently.', []],
    ['A dragonfly landed.', []], // WordNet's -ly noun
    ['\u201cGo quickly,\u201d she said.', []],
    ['He spoke na\u00efvely.', [['na\u00efvely', '#other na\u00efvely']]],
    ['She met Sally. Sally smiled.', []],
    ['Lily smiled. We met Lily today.', []], // written with a capital mid-sentence
    ['Sadly, it rained.', [['sadly', '#other sadly']]], // a capital opening a sentence
    ['They went to Italy.', []],
  ];
  for (const [text, expected] of rows) assert.deepEqual(found(text).map((f) => f.keys), expected, text);
  assert.deepEqual(found('Hastily she left.', { book: { lyCapitals: ['hastily'] } }), []);
});

test('the stronger verb in the writer\'s person and tense, applied and read back', () => {
  const rows = [
    ['She walked slowly home.', 'She strolled home.'],
    ['He walks slowly to town.', 'He strolls to town.'],
    ['They walk slowly home.', 'They stroll home.'],
    ['They were walking slowly.', 'They were strolling.'],
    ['I will walk slowly.', 'I will stroll.'],
    ['She quickly walked home.', 'She strode home.'],
    ['She kissed her lightly.', 'She pecked her.'],
    ['Anna walked quickly.', 'Anna strode.'],
    ['Anna ate it quickly.', null], // "ate" is no form the forms rule knows
    ['He sat heavily.', 'He slumped.'],
    ['The nurse said angrily that it was late.', 'The nurse snapped that it was late.'],
    ['Walked slowly, she went.', null], // nothing before: no doer
    ['It was quickly turned.', null],
    ['He looked solemnly handsome.', null],
    ['She pulled up sharply.', null],
    ['He turned quickly grim.', null], // turned grim means became
  ];
  for (const [text, expected] of rows) assert.equal(fixed(text), expected, text);
  const [f] = found('She walked slowly home.');
  assert.equal(f.note, 'walked slowly: try strolled, ambled, sauntered');
  assert.deepEqual(f.edit, { start: 4, end: 17, choices: ['strolled', 'ambled', 'sauntered'], lead: 'walked slowly', tries: ['stroll', 'amble', 'saunter'] });
  assert.equal(found('Walked slowly.')[0].keys[1], '#other slowly');
});

test('the writer\'s form of a try: -ing, -s, past, irregular and doubled', () => {
  const rows = [
    ['strut', 'walking', 'walk', 'strutting'], ['stride', 'walks', 'walk', 'strides'], ['creep', 'walked', 'walk', 'crept'],
    ['hurry', 'walked', 'walk', 'hurried'], ['hurry', 'walks', 'walk', 'hurries'], ['stomp', 'walked', 'walk', 'stomped'],
    ['pat', 'hit', 'hit', 'patted'], ['amble', 'walking', 'walk', 'ambling'], ['flee', 'walking', 'walk', 'fleeing'],
    ['hush', 'says', 'say', 'hushes'], ['stroll', 'walk', 'walk', 'stroll'],
  ];
  for (const [tryVerb, form, lemma, expected] of rows) assert.equal(fn('verbLike')(tryVerb, form, lemma), expected, `${tryVerb} as ${form}`);
});

test('every pair of the stronger-verb table finds its first try in a sentence', () => {
  const pairs = plain([...page.run('proseTables().strongerVerbs').entries()]);
  assert.equal(pairs.length, 46);
  for (const [pair, tries] of pairs) {
    const [verb, adverb] = pair.split(' ');
    const object = tries[0].object ? ' it' : '';
    const text = `They ${verb}${object} ${adverb}.`;
    const f = found(text).find((x) => x.edit);
    assert.ok(f, text);
    assert.equal(f.edit.tries[0], tries[0].verb, text);
  }
  assert.equal(page.run('proseTables().strongerVerbParts.size'), 43);
});
