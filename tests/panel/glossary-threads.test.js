'use strict';
// World terms, rare words, meanings, glossary uses and slips, dropped and late
// threads, planned setups, handled things and their payoffs, word positions,
// notes to self and placed comments. Names and terms are invented; the texts
// are small fixtures.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
const page = loadPage(SCRIPTS);
const fn = (name) => page.get(name);
const words = (list) => plain(list).map((c) => c.word);

test('world terms: the keep rule at its edges, "named", plurals and joined forms', () => {
  const rows = [
    // A capitalised ordinary word after "the" half the time or more.
    ['They met the Watch at dawn. Later Watch came back. He feared the Watch.', ['Watch']],
    // Only once mid-sentence: not enough.
    ['They met the Watch at dawn. He slept.', []],
    // Written small as often as capitalised: an ordinary word, not a term.
    ['They met the Watch. Later the Watch came. His watch stopped. Her watch broke.', []],
    // After "named" anywhere: someone's name.
    ['They met the Watch. Later the Watch came. A girl named Watch smiled.', []],
    // In a longer name half the time: part of the name.
    ['They met the Watch Tower. Later the Watch came.', []],
    // Shaped like a term though never after "the".
    ['He spoke of Quellering often. They hated Quellering.', ['Quellering']],
    // Under four letters, all capitals.
    ['They met the Orb there. Later the Orb came.', []],
    ['They met the NAVY there. Later the NAVY came.', []],
    // A plural counted as its singular.
    ['They met the Warden there. Later two Wardens came. The old Warden slept.', ['Warden']],
  ];
  for (const [text, want] of rows) assert.deepEqual(words(fn('glossaryCandidates')(text, [])), want, text);
  // Every word of an excluded name is left out.
  assert.deepEqual(words(fn('glossaryCandidates')('They met the Watch. Later the Watch came.', ['Night Watch'])), []);
  const counted = plain(fn('glossaryCandidates')('They met the Warden there. Later two Wardens came.', []));
  assert.deepEqual(counted, [{ word: 'Warden', count: 2, start: 13 }]);
});

test('forms joined: the most used leads, a tie goes to the -ing form, the count is the total', () => {
  const join = (list) => plain(fn('glossaryVerbForms')(list));
  assert.deepEqual(join([
    { word: 'Binding', count: 2, start: 50 }, { word: 'Binds', count: 2, start: 10 }, { word: 'Glamour', count: 3, start: 5 },
  ]).sort((a, b) => a.word.localeCompare(b.word)), [
    { word: 'Binding', count: 4, start: 10, also: ['Binds'] },
    { word: 'Glamour', count: 3, start: 5 },
  ]);
  assert.deepEqual(join([{ word: 'Binds', count: 3, start: 1 }, { word: 'Binding', count: 2, start: 0 }]),
    [{ word: 'Binds', count: 5, start: 0, also: ['Binding'] }]);
});

test('glossaryInName both ways: a name after it, a title or a mid-sentence word before it', () => {
  const at = (text, word) => fn('glossaryInName')(text, text.indexOf(word), text.indexOf(word) + word.length);
  const rows = [
    ['They saw the Watch Tower.', 'Watch', true],
    ['They saw the Watch at noon.', 'Watch', false],
    ['They saw Lady Ash at noon.', 'Ash', true],
    ['They saw old Tom Ash at noon.', 'Ash', true],
    ['They left. Then Ash came.', 'Ash', false],
    ['"Ash came."', 'Ash', false],
  ];
  for (const [text, word, want] of rows) assert.equal(at(text, word), want, text);
});

test('englishWord: endings, the doubled consonant, -ise, "our", prefixes, compounds, depth and length', () => {
  const dict = new Set(['slur', 'colonize', 'honor', 'tangle', 'gadget', 'ward', 'bright']);
  const rows = [
    ['slurring', true], ['colonised', true], ['honourable', true], ['untangled', true], ['gadgetry', false],
    ['gadgets', true], ['brightward', true], ['wardbright', true], ['misbrightnesses', true],
    ['qworble', false], ['cannot', true], ['tangl', false],
  ];
  for (const [word, want] of rows) assert.equal(fn('englishWord')(word, dict, 0), want, word);
  // Past depth 2 only a direct look-up counts; under 5 letters, no tries.
  assert.equal(fn('englishWord')('slurring', dict, 3), false);
  assert.equal(fn('englishWord')('wards', dict, 0), true);
  assert.equal(fn('englishWord')('wardz', dict, 0), false);
});

test('rare words: small, uncommon, used twice, not English with a dictionary', () => {
  const text = 'The qworble hummed. A qworble sang. The glimmerstone shone; the glimmerstone dimmed. One zorbit.';
  assert.deepEqual(plain(fn('glossaryRareWords')(text)), [{ word: 'glimmerstone', count: 2 }, { word: 'qworble', count: 2 }]);
  assert.deepEqual(plain(fn('glossaryRareWords')(text, new Set(['glimmer', 'stone']))), [{ word: 'qworble', count: 2 }]);
});

test('meanings: each shape with an accepted and a refused meaning, and no meaning', () => {
  const def = (text, word) => plain(fn('glossaryDefinition')(text, word));
  const rows = [
    ['They ran. A small grey river spirit is what they call a quennick. It sang.', 'quennick', 'A small grey river spirit'],
    ['They ran. He is what they call a quennick. It sang.', 'quennick', ''],
    ['She met a spirit of the deep river called a quennick at dawn.', 'quennick', 'a spirit of the deep river'],
    ['She fed the quennick (a river spirit) at dawn.', 'quennick', 'a river spirit'],
    ['She fed the quennick (it ate) at dawn.', 'quennick', ''],
    ['She met the river\nspirit (a quennick) there.', 'river spirit', 'a quennick'],
    ['She fed the quennick, a spirit of rivers, at dawn.', 'quennick', 'a spirit of rivers'],
    ['She fed the quennick, a who knows what, at dawn.', 'quennick', ''],
    ['She fed the quennick, which was hungry, at dawn.', 'quennick', ''],
    ['She said quennick, which means river spirit, at dawn.', 'quennick', 'river spirit'],
    ['She said quennick, which means they, at dawn.', 'quennick', ''],
    ['Night fell. The quennick is a spirit that lives in rivers. It sang.', 'quennick', 'a spirit that lives in rivers'],
    ['Night fell. The quennick is the thing. It sang.', 'quennick', 'the thing'],
  ];
  for (const [text, word, want] of rows) assert.equal(def(text, word).def, want, text);
  assert.deepEqual(def('Night fell. The quennick is a spirit. It sang.', 'quennick'),
    { def: 'a spirit', sentence: 'The quennick is a spirit.', start: 12 });
  // None: the sentence of the first use; absent: everything empty.
  assert.deepEqual(def('Night fell. We saw a Quennick there. It sang.', 'quennick'),
    { def: '', sentence: 'We saw a Quennick there.', start: 21 });
  assert.deepEqual(def('Night fell.', 'quennick'), { def: '', sentence: '', start: -1 });
});

test('glossary uses: forms, any case, whole words, white space, a bad entry', () => {
  const text = 'The Binding held. bindings fail. Rebinding is not one. The river\nspirit came.';
  const found = plain(fn('glossaryFindings')(text, [{ word: 'Binding', also: ['bindings'] }, 'river spirit', null, '(']));
  assert.deepEqual(found.map((f) => [text.slice(f.start, f.end), f.keys[0]]),
    [['Binding', 'Binding'], ['bindings', 'Binding'], ['river\nspirit', 'river spirit']]);
  // As the locator: the entry being stepped through.
  assert.deepEqual(plain(fn('glossaryFindings')(text, { glossaryShow: 'river spirit' })).map((f) => f.start), [text.indexOf('river')]);
});

test('glossaryNear and glossarySlips: one letter off, a form used once is no slip', () => {
  const rows = [['quennick', 'quenick', true], ['quennick', 'qeunnick', true], ['quennick', 'quennack', true],
    ['quennick', 'quennick', false], ['quennick', 'qunenikc', false], ['quennick', 'quennickss', false]];
  for (const [a, b, want] of rows) assert.equal(fn('glossaryNear')(a, b), want, `${a} ${b}`);
  const slips = (text, list) => plain(fn('glossarySlips')(text, list));
  // Used once; its slip twice: the slip is the common one, not reported.
  assert.deepEqual(slips('A quennick came. A Quenick came. A quenick went.', ['quennick']), []);
  // Used three times; the slip once.
  assert.deepEqual(slips('A quennick came. A quennick went. A quennick sang. A Quenick slept.', ['quennick']),
    [{ word: 'Quenick', of: 'quennick', count: 1 }]);
  // Unused glossary word: any near word is a slip of it.
  assert.deepEqual(slips('A quenick came.', ['quennick', 'river spirit']), [{ word: 'quenick', of: 'quennick', count: 1 }]);
});

test('dropped and late threads at their edges', () => {
  const ranges = [[0, 100], [100, 200], [200, 300], [300, 400]];
  const find = (counts) => plain(fn('threadFindings')(Object.keys(counts), counts, ranges, ['Skipped']));
  assert.deepEqual(find({
    Ash: [1, 1, 0, 0], Bryn: [1, 1, 1, 0], Cade: [0, 0, 0, 3], Dov: [0, 0, 0, 2], Eli: [1, 0, 0, 0], Skipped: [2, 0, 0, 0],
  }), [
    { name: 'Ash', kind: 'dropped', col: 1, share: 0.5, count: 2 },
    { name: 'Cade', kind: 'late', col: 3, share: 0.75, count: 3 },
  ]);
  assert.deepEqual(plain(fn('threadFindings')(['Ash'], { Ash: [2, 0] }, [[0, 10], [10, 20]])), []);
});

test('planned setups and payoffs: every verdict', () => {
  const chapters = ['c1', 'c2', 'c3'];
  const uses = { orb: [1, 0, 2], key: [0, 1, 1], ring: [0, 0, 0], map: [1, 1, 0] };
  const says = (plans) => plain(fn('threadPlanFindings')(plans, chapters, (w) => uses[w])).map((p) => p.says);
  assert.deepEqual(says([
    { word: 'orb', setup: 'c1', payoff: 'c3' }, { word: 'orb', setup: 'c9' }, { word: 'cup', setup: 'c1' },
    { word: 'key', setup: 'c1', payoff: 'c3' }, { word: 'ring', setup: 'c1' }, { word: 'map', setup: 'c1', payoff: 'c3' },
  ]), ['ok', 'gone', 'unknown', 'late-setup', 'no-setup', 'no-payoff']);
});

const filler = (n) => Array.from({ length: n }, (_, i) => `The day went by slowly as number ${i} passed.`).join(' ');

test('world terms that drop away: close uses, none in the last 30%, a term bound to a place', () => {
  const early = 'They feared the Glimmer. The Glimmer sang. Then the Glimmer slept.';
  const dropped = `${early} ${filler(60)}`;
  const terms = plain(fn('threadTerms')(dropped, [], {}));
  assert.deepEqual(terms.map((t) => [t.name, t.count]), [['Glimmer', 3]]);
  // Seen again at 80%: not dropped.
  const back = `${early} ${filler(48)} Then the Glimmer woke. ${filler(12)}`;
  assert.deepEqual(plain(fn('threadTerms')(back, [], {})), []);
  // All its parts set in the Fens, which the story leaves for good: left out.
  const third = Math.floor(dropped.length / 3);
  const partOf = (i) => Math.min(2, Math.floor(i / third));
  assert.deepEqual(plain(fn('threadTerms')(dropped, [], { partOf, where: ['Fens', 'Moor', 'Moor'] })), []);
  // The Fens come back after the Moor: kept.
  assert.equal(plain(fn('threadTerms')(dropped, [], { partOf, where: ['Fens', 'Moor', 'Fens'] })).length, 1);
});

test('handled things: handled twice and spread over the book, not over a tenth', () => {
  const uses = ['He took the amulet from the box.', 'She hid the amulet under the bed.', 'The amulet was cold.',
    'The amulet glowed, and then the amulet was dark.'];
  const spread = `${uses[0]} ${filler(20)} ${uses[1]} ${filler(20)} ${uses[2]} ${filler(20)} ${uses[3]} ${filler(5)}`;
  assert.deepEqual(plain(fn('handledThings')(spread, [], 10)).filter((t) => t.word === 'amulet'),
    [{ word: 'amulet', count: 5, handled: 2 }]);
  const bunched = `${uses.join(' ')} ${filler(80)}`;
  assert.deepEqual(plain(fn('handledThings')(bunched, [], 10)).filter((t) => t.word === 'amulet'), []);
  assert.deepEqual(plain(fn('handledThings')(spread, ['Amulet'], 10)).filter((t) => t.word === 'amulet'), []);
});

test('payoff moments: one a sentence, a decisive act near the word, cut to 160 around it, latest first', () => {
  const long = `${'Slowly and with great care over many long hours of the night '.repeat(3)}she broke the amulet at last ${'and all the while the wind howled over the moor '.repeat(3)}.`;
  const text = `He took the amulet. The amulet slept. ${long}`;
  const moments = plain(fn('payoffMoments')(text, 'amulet'));
  assert.equal(moments.length, 2);
  assert.equal(moments[1].said, 'He took the amulet.');
  assert.equal(moments[0].said.length <= 162, true);
  assert.match(moments[0].said, /^….*broke the amulet.*…$/);
  assert.equal(text.slice(moments[0].start, moments[0].end), 'amulet');
});

test('wordAtOf matches the count of the text before every position', () => {
  let text = '';
  let seed = 7;
  const next = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed; };
  const pieces = ['word', 'a'.repeat(30), '漢字かなカナ', '—', ' – ', 'x—y', '\n', '  ', 'é', '42', '...'];
  while (text.length < 20000) text += pieces[next() % pieces.length] + (next() % 3 ? ' ' : '');
  const count = fn('manuscriptWordCount');
  const at = fn('wordAtOf')(text, count);
  for (let p = 0; p <= text.length; p++) assert.equal(at(p), count(text.slice(0, p)), `at ${p}`);
});

test('notes: the notes the count leaves out, keyed by their words or their marks', () => {
  const keys = (text, marks) => plain(fn('noteFindings')(text, marks)).map((f) => [text.slice(f.start, f.end), f.keys[0]]);
  const rows = [
    ['[[a]] and [[b', undefined, [['[[a]]', 'a']]],
    ['x [[ [[inner  words]] y', undefined, [['[[inner  words]]', 'inner words']]],
    ['x [[]] y', undefined, [['[[]]', '[[ ]]']]],
    ['x {a} [[b]] y', { open: '{', close: '}' }, [['{a}', 'a']]],
    ['x %a% %b% y', { open: '%', close: '%' }, [['%a%', 'a'], ['%b%', 'b']]],
    // One mark alone: both marks fall back to the usual ones, as in the count.
    ['x {a} [[b]] y', { open: '{' }, [['[[b]]', 'b']]],
  ];
  for (const [text, marks, want] of rows) assert.deepEqual(keys(text, marks), want, text);
  assert.deepEqual(keys('x [[b]] y', { noteMarks: { open: '[[', close: ']]' } }), [['[[b]]', 'b']]);
  const text = 'one [[a]] two [[b]] three';
  const counted = page.get('countManuscriptWords')(page.get('withoutNotes')(text, page.get('cleanNoteMarks')({})));
  assert.equal(counted, 3);
});

test('comments: found through near, the first occurrence, none, regex characters', () => {
  const text = 'The cat sat. The cat ran (fast) away.\nThe  cat slept.';
  const place = (quotes) => plain(fn('commentFindings')(text, quotes)).map((f) => [f.start, f.keys[0]]);
  assert.deepEqual(place([
    { key: 'k1', quote: 'cat', near: 'cat ran' },
    { key: 'k2', quote: 'cat' },
    { key: 'k3', quote: 'dog' },
    { key: 'k4', quote: '(fast)' },
    { key: 'k5', quote: 'The cat slept' },
    { key: 'k6', quote: 'cat', near: 'cat flew' },
  ]), [[4, 'k2'], [4, 'k6'], [17, 'k1'], [25, 'k4'], [38, 'k5']]);
  assert.deepEqual(place({ quotes: [{ key: 'k', quote: 'ran' }] }), [[21, 'k']]);
});

test('threads found: terms and things with word positions; a kind of people is checked as a term', () => {
  const early = 'They feared the Glimmer. The Glimmer sang. Then the Glimmer slept. The Glimmer woke. The Glimmer went.';
  const text = `${early} ${filler(60)}`;
  const found = plain(fn('threadsFound')(text, { candidates: ['Glimmer'], others: [] }));
  assert.deepEqual(found.terms.map((t) => [t.name, t.w]), [['Glimmer', fn('manuscriptWordCount')(text.slice(0, text.indexOf('Glimmer went')))]]);
  assert.equal(fn('afterTheShare')(text, 'Glimmer'), 1);
  const withPerson = plain(fn('threadsFound')(text, { candidates: [], others: ['Glimmer'] }));
  assert.deepEqual(withPerson.terms, []);
});
