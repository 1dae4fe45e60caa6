'use strict';
// The cast (names, he or she, shared names, people), scene breaks, chapter
// labels, and who's who: one row per rung of its ladder and per update rule,
// never reaching back past a break, and kept scenes read again only where the
// text changed. Names are invented; the texts are small fixtures.

const test = require('node:test');
const assert = require('node:assert/strict');
const vm = require('node:vm');
const { loadPage, plain } = require('./harness.js');

const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
const page = loadPage(SCRIPTS);
const fn = (name) => page.get(name);
const cast = (text, genders) => fn('continuityCast')(text, undefined, genders);

test('the cast: gender by relative and absolute votes, titles, family statements and the writer\'s choice', () => {
  const votes = (name, pronoun, n) => Array.from({ length: n }, () => `${name} walked in. ${pronoun} sat.`).join(' ');
  const rows = [
    // Two votes one way.
    [votes('Brannock', 'He', 2), 'Brannock', 'm'],
    [votes('Ysolde', 'She', 2), 'Ysolde', 'f'],
    // One vote is not enough.
    [votes('Ysolde', 'She', 1), 'Ysolde', null],
    // Split votes: no gender.
    [`${votes('Corin', 'He', 2)} ${votes('Corin', 'She', 2)}`, 'Corin', null],
    // Titles, all of one kind.
    ['Mrs Quayle came. Mrs Quayle left.', 'Quayle', 'f'],
    ['Mrs Quayle came. Mr Quayle left.', 'Quayle', null],
    // A family statement: a sure one once, others twice.
    ['Her brother was called Dunstan. Dunstan came.', 'Dunstan', 'm'],
    ['Her sister, Merrit, came. Merrit left.', 'Merrit', null],
    ['Her sister, Merrit, came. His sister, Merrit, left.', 'Merrit', 'f'],
  ];
  for (const [text, name, gender] of rows) assert.equal(cast(text).gender(name), gender, text);
  // The writer's choice first, with or without full stops.
  assert.equal(cast(votes('Corin', 'He', 3), { Corin: 'f' }).gender('Corin'), 'f');
  assert.equal(cast('Dr. Ash came. Dr Ash left.', { 'Dr. Ash': 'x' }).gender('Dr Ash'), 'x');
  // A full name chosen gives each of its words that gender, unless two choices disagree.
  const full = cast('Tom Hale came. Tom left. Hale sat.', { 'Tom Hale': 'm', 'Bess Hale': 'f' });
  assert.deepEqual([full.gender('Tom'), full.gender('Hale')], ['m', null]);
  // A group: no gender, no person.
  const smiths = cast('The Smiths came. He sat. The Smiths left. He sat.');
  assert.equal(smiths.gender('Smiths'), null);
  assert.equal(smiths.person('Smiths'), false);
});

test('the cast: a vote passes capitalised words that are no names on its way to the pronoun, up to sixteen of them', () => {
  // Words that open one sentence each are seen once and are no names.
  let next = 0;
  const cap = () => {
    next++;
    return `Vel${String.fromCharCode(97 + (next % 26))}${String.fromCharCode(97 + Math.floor(next / 26))}`;
  };
  const passing = (n) => Array.from({ length: n }, () => `${cap()} fell.`).join(' ');
  const votes = (n) => `Brannock walked. ${passing(n)} He sat. Brannock walked. ${passing(n)} He sat.`;
  assert.equal(cast(votes(16)).gender('Brannock'), 'm');
  assert.equal(cast(votes(17)).gender('Brannock'), null);
});

test('the cast: shared names known only with their title; isName three ways', () => {
  const morels = cast('Mr Morel came. Mrs Morel sat. Mr Morel left. Mrs Morel wept. Morel said nothing.');
  assert.equal(morels.keyOf('Morel'), null);
  assert.equal(morels.keyOf('Mrs. Morel'), 'Mrs Morel');
  assert.equal(morels.keyOf('Morel', 'Mr'), 'Mr Morel');
  assert.equal(morels.gender('Mr Morel'), 'm');
  assert.equal(morels.mixed('Morel'), true);
  const one = cast('Mrs Quayle came. Mrs Quayle left.');
  assert.equal(one.keyOf('Mrs Quayle'), 'Quayle');
  // Mid-sentence with few small uses; twice and never small; the writer's.
  assert.equal(cast('They met Ysolde. Ysolde left.').isName('Ysolde'), true);
  assert.equal(cast('Ysolde left. Ysolde came.').isName('Ysolde'), true);
  assert.equal(cast('Ysolde left.', { 'Lady Ysolde': 'f' }).isName('Ysolde'), true);
  assert.equal(cast('Ysolde left.').isName('Ysolde'), false);
  assert.equal(cast('Spring came. They saw spring. Spring went.').isName('Spring'), false);
  assert.equal(cast('Then came. Then left.').isName('Then'), false);
});

test('scene breaks: each heading form and its exception, dividers, two blank lines, Bird\'s Eye\'s chapters', () => {
  const lines = ['Chapter One', 'She came.', '* * *', 'He left.', 'IV.', 'They ran.', 'THE LONG ROAD', 'Chapter of errors came and went.',
    'It was late.', '', '', 'Morning.'];
  const text = lines.join('\n');
  const at = (line) => text.indexOf(line);
  assert.deepEqual(plain(fn('continuityBreaks')(text, [])),
    [at('Chapter One'), at('* * *'), at('IV.'), at('THE LONG ROAD'), text.indexOf('\n\n') + 2]);
  // Bird's Eye's chapter starts join them.
  const chapters = [{ label: 'One', end: 4 }, { label: 'Two', end: Number.MAX_SAFE_INTEGER }];
  assert.ok(fn('continuityBreaks')(text, chapters).includes(at('He left.')));
});

test('chapters: Bird\'s Eye\'s with short labels, else the text\'s own; chapterAt', () => {
  const text = 'one two three four five six seven eight';
  const chapters = [{ label: 'Chapter 1: The Long Road Home', end: 3 }, { label: 'Part Two \u2014 after', end: 6 },
    { label: 'A very long chapter title that goes on and on', end: Number.MAX_SAFE_INTEGER }];
  const list = plain(fn('continuityChapters')(text, chapters));
  assert.deepEqual(list, [{ start: 0, label: 'ch. 1' }, { start: 14, label: 'Part Two' },
    { start: 28, label: 'A very long chapter title that' }]);
  assert.equal(fn('chapterAt')(list, 0), 'ch. 1');
  assert.equal(fn('chapterAt')(list, 20), 'Part Two');
  assert.equal(fn('chapterAt')([{ start: 5, label: 'x' }], 2), null);
  const own = 'Chapter Nine\nShe came.\nPART TWO\nHe left.';
  assert.deepEqual(plain(fn('continuityChapters')(own, [])), [{ start: 0, label: 'ch. Nine' }, { start: 23, label: 'PART TWO' }]);
  // chapterStarts: the last chapter open to the end.
  assert.deepEqual(plain(fn('chapterStarts')(text, chapters)).map((c) => c.start), [0, 14, 28]);
});

const CAST = { Anna: 'f', Tom: 'm', Bea: 'f', Ned: 'm' };
function who(text, genders = CAST) {
  return plain(fn('whoIsWho')(text, { genders })).map((a) => [a.word, a.who, a.level]);
}

test('who\'s who: the ladder, one row per rung', () => {
  const rows = [
    // The one of that gender named before it, the subject: sure; not: likely.
    ['Anna smiled and she left.', [['she', 'Anna', 'sure']]],
    ['Tom saw Anna and she left.', [['she', 'Anna', 'likely']]],
    // Two of that gender, the first the subject: likely; else unclear.
    ['Anna saw Bea and she left.', [['she', 'Anna', 'likely']]],
    ['Tom saw Anna and Bea, and she left.', [['she', null, 'unclear']]],
    // Someone of unknown gender before it: unclear.
    ['Anna saw Quill and she left.', [['she', null, 'unclear']]],
    // A newcomer of that kind before it: unclear.
    ['Anna saw a woman who waved, and she left.', [['she', null, 'unclear']]],
    // The scene's one name of that gender: sure; with an unnamed one near: likely.
    ['Anna came in. The rain fell. She sat.', [['She', 'Anna', 'sure']]],
    ['Anna came in. The woman there smiled. She sat.', [['She', 'Anna', 'likely']]],
    // Two in the scene, one in the last sentences: likely for she, sure for her.
    ['Bea left. The rain fell. The wind blew. The sun set. Anna came in. She sat.', [['She', 'Anna', 'likely']]],
    ['Bea left. The rain fell. The wind blew. The sun set. Anna came in. Her cup fell.', [['Her', 'Anna', 'sure']]],
    // The focus (the last subject of that gender), within the last sentences.
    ['Anna came in. Bea waved. The rain fell. She sat.', [['She', 'Bea', 'likely']]],
    // Past the last sentences: the book's main one (the most named) when in the scene.
    ['Bea came in. Anna waved. Bea smiled. The rain fell. The wind blew. The sun set. The clock ticked. She sat.', [['She', 'Bea', 'likely']]],
    // An animal coming in is a stranger of either kind.
    ['Anna came in. The dog barked at the door. She sat.', [['She', null, 'unclear']]],
    // An object: the other one named before it in the sentence.
    ['Anna saw Bea and hugged her.', [['her', 'Bea', 'likely']]],
    ['Tom came in. Anna saw him.', [['him', 'Tom', 'likely']]],
    ['Anna and Bea came. Tom saw her.', [['her', null, 'unclear']]],
  ];
  for (const [text, expected] of rows) assert.deepEqual(who(text), expected, text);
});

test('who\'s who: the updates after each sentence', () => {
  // A He opening a sentence is its subject and the focus.
  assert.deepEqual(who('Tom came in. He saw Ned. He sat.').map((a) => a.slice(0, 2)), [['He', 'Tom'], ['He', 'Tom']]);
  // A newcomer near the start of a sentence with no subject: a stranger.
  assert.deepEqual(who('Tom came in. A man entered the room. He sat.'), [['He', null, 'unclear']]);
  // A newcomer of the other kind leaves this one alone.
  assert.deepEqual(who('Tom came in. A woman entered the room. He sat.'), [['He', 'Tom', 'sure']]);
  // Then a named subject clears the stranger (the man near: likely, not sure).
  assert.deepEqual(who('Tom came in. A man entered the room. Tom sat. He smiled.'), [['He', 'Tom', 'likely']]);
});

test('who\'s who: a pronoun after a scene break never reaches back', () => {
  assert.deepEqual(who('Anna came in.\n\n* * *\n\nShe left.'), [['She', null, 'unclear']]);
  assert.deepEqual(who('Anna came in.\nChapter Two\nShe left.'), [['She', null, 'unclear']]);
});

test('who\'s who: after one scene changes only that scene is read again, with the answers of a fresh reading', () => {
  const scenes = Array.from({ length: 40 }, (_, i) => `Anna came in at ${i} and looked round the quiet room. She sat. Tom waved at`
    + ' her. He left the house and walked away into the rain.');
  const before = scenes.join('\n\n* * *\n\n');
  scenes[17] = scenes[17].replace('She sat. Tom waved at her.', 'Bea smiled at Ned. He nodded.');
  const after = scenes.join('\n\n* * *\n\n');
  page.run('globalThis.__read = 0; const __scene = whoScene; whoScene = (...a) => { globalThis.__read++; return __scene(...a); };');
  try {
    fn('whoIsWho')(before, { genders: CAST });
    page.run('globalThis.__read = 0');
    const kept = plain(fn('whoIsWho')(after, { genders: CAST }));
    assert.equal(page.run('globalThis.__read'), 1);
    const fresh = loadPage(SCRIPTS);
    assert.deepEqual(kept, plain(fresh.get('whoIsWho')(after, { genders: CAST })));
    assert.ok(vm.isContext(fresh.context));
  } finally {
    page.run('whoScene = __scene');
  }
});

test('the cast: after edits, a chunk repeated and the text swapped, the same answers as a fresh reading', () => {
  const para = (i) => `Mr. Hale came in at ${i}. Hale looked round. He sat. Mrs. Vire smiled at him. She rose. The Greens left.`;
  const texts = [];
  const base = Array.from({ length: 60 }, (_, i) => para(i));
  texts.push(base.join('\n'));
  texts.push([...base.slice(0, 30), 'Anna Lee walked in. Anna nodded. She sat.', ...base.slice(30)].join('\n'));
  texts.push([...base.slice(0, 10), ...base.slice(0, 10), ...base.slice(40)].join('\n'));
  texts.push('Tom ran. He fell. Tom rose.\nTom ran. He fell. Tom rose.');
  texts.push(base.join('\n'));
  const words = ['Hale', 'Vire', 'Greens', 'Anna', 'Lee', 'Tom', 'Mr Hale', 'Mrs Vire', 'Nobody'];
  const answers = (cast) => words.map((w) => [w, cast.isName(w), cast.gender(w), cast.person(w), cast.mixed(w), cast.votes(w),
    cast.keyOf(w, '')]);
  for (const text of texts) {
    const kept = plain(answers(fn('continuityCast')(text)));
    const fresh = loadPage(SCRIPTS);
    assert.deepEqual(kept, plain(answers(fresh.get('continuityCast')(text))), text.slice(0, 40));
  }
});
