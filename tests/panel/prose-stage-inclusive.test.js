'use strict';
// Stage directions (each step of the gesture rule with a hit and a miss, the
// several-word gestures and their overlap) and dated or hurtful words (the
// term patterns, longer terms first, each exclusion, the any-case terms),
// both reading the narration only; the written lists and the generated
// gesture table are whole.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
const found = (id, text, opts = {}) => plain(fn(id)(text, { full: text, ...opts })).map((f) => [f.keys[0], text.slice(f.start, f.end)]);
const stage = (text) => found('stageFindings', text);
const inclusive = (text, opts) => found('inclusiveFindings', text, opts);

test('stage directions: each step of the rule with a hit and a miss', () => {
  const rows = [
    ['She nodded.', [['nod', 'nodded']]],
    ['He smiled at her.', [['smile', 'smiled']]],
    ['She gave a sad smile.', [['smile', 'smile']]], // the figure rule spares the exact word
    ['She looked at her smiles.', []], // an -s form with no doer
    ['He smiles.', [['smile', 'smiles']]],
    // The capital rule.
    ['We went to Shrug Creek.', []],
    ['Detective Grin arrived.', []],
    ['Smiling, she left.', [['smile', 'Smiling']]],
    ['She left (Smiling all the way).', [['smile', 'Smiling']]],
    // The figure rule.
    ['The wheat stalks nodded.', []],
    ['Fortune smiled on them.', []],
    ['The sun smiled down brightly.', []],
    ['The old man nodded.', [['nod', 'nodded']]],
    // Shrug off, and a glance of a light.
    ['The ship shrugged off the wave.', []],
    ['He shrugged and left.', [['shrug', 'shrugged']]],
    ['A glance of moonlight fell on the floor.', []],
    ['A glance of the moon.', []],
    ['A glance of the pale moon.', [['glance', 'glance']]], // one word before the light at most
    // Doers for the verbs that need one: a pronoun, a name, a noun, had/has, a clause with "and".
    ['She beckoned.', [['beckon', 'beckoned']]],
    ['Anna beckoned.', [['beckon', 'beckoned']]],
    ['The nurse flinched.', [['flinch', 'flinched']]],
    ["Anna's old dog yawned lazily.", [['yawn', 'yawned']]],
    ['The door flinched.', []],
    ['and beckoned.', []],
    ['He had fidgeted all day.', [['fidget', 'fidgeted']]],
    ['He caught his eye and winked.', [['wink', 'winked']]],
    ['She saw the joke but grimaced.', [['grimace', 'grimaced']]],
    ['She has fidgeted.', [['fidget', 'fidgeted']]],
    ['The Ship and winked.', []],
    ['These points formed her chief care.', []], // a determiner is no doer
    // Also adjectives: a named or noun doer only.
    ['She had a wrinkled face.', []],
    ['She had wrinkled.', []],
    ['Her cheeks flushed.', [['flush', 'flushed']]],
    ['He trembled.', [['tremble', 'trembled']]],
    ['The trembling leaves.', []],
  ];
  for (const [text, expected] of rows) assert.deepEqual(stage(text), expected, text);
});

test('stage directions: several-word gestures, left out where a gesture word already stands', () => {
  const rows = [
    ['He shook his head.', [['shake head', 'shook his head']]],
    ["She shook Anna's head.", [['shake head', "shook Anna's head"]]],
    ['He cocked his head.', [['body gesture', 'cocked his head']]],
    ['She raised one thin eyebrow.', [['body gesture', 'raised one thin eyebrow']]],
    ['He raised the price.', []],
    ['She looked away.', [['gesture', 'looked away']]],
    ['She held her breath.', [['gesture', 'held her breath']]],
    ['She held her breath away.', []],
    ['He gave a low chuckle.', [['gesture', 'gave a low chuckle']]],
    ['He gave a thumbs-up.', [['gesture', 'gave a thumbs-up']]],
    ['She stood with her head on one side.', [['gesture', 'head on one side']]],
    ['Her eyebrows rose.', [['body gesture', 'eyebrows rose']]],
    ['His jaw tightened.', [['body gesture', 'jaw tightened']]],
    // The body gesture overlaps the gesture word purse: one finding.
    ['He pursed his lips.', [['purse', 'pursed']]],
    ['He let out a long sigh.', [['sigh', 'sigh']]],
  ];
  for (const [text, expected] of rows) assert.deepEqual(stage(text), expected, text);
});

test('stage directions: the find-more and never-flag entries', () => {
  const rows = [
    ['He ran a hand through his hair.', [['gesture', 'ran a hand through his hair']]],
    ['She tucked a strand of hair behind her ear.', [['gesture', 'tucked a strand of hair behind her ear']]],
    ['She crossed her arms.', [['body gesture', 'crossed her arms']]],
    ['He pinched the bridge of his nose.', [['body gesture', 'pinched the bridge of his nose']]],
    ['He rubbed the back of his neck.', [['body gesture', 'rubbed the back of his neck']]],
    ['She threw up her hands.', [['body gesture', 'threw up her hands']]],
    ['He squeezed his eyes shut.', [['body gesture', 'squeezed his eyes shut']]],
    ['She swallowed hard.', [['gesture', 'swallowed hard']]],
    ['They fought to the last gasp.', []],
    ['At first glance it was fine.', []],
    ['You must grin and bear it.', []],
    ['All looked up to them.', []],
    ['She looked up at them.', [['gesture', 'looked up']]],
    ['When lovely woman stoops to folly.', []],
    ['Ahab stooped to clear it.', [['stoop', 'stooped']]],
    ['She trembled for Harriet.', []],
    ['She trembled at the sound.', [['tremble', 'trembled']]],
  ];
  for (const [text, expected] of rows) assert.deepEqual(stage(text), expected, text);
});

test('dated or hurtful words: plurals, joins, apostrophes, longer terms first, each finding with what is used now', () => {
  const rows = [
    ['Two spinsters came.', [['spinster', 'spinsters']]],
    ['He met a dotard.', [['dotard', 'dotard']]],
    ['She was wheelchair-bound.', [['wheelchair bound', 'wheelchair-bound']]],
    ['She was wheelchair\n bound.', []], // a term never crosses a paragraph
    ['He was confined to a wheelchair.', [['confined to a wheelchair', 'confined to a wheelchair']]],
    ['He was confined to  a\twheelchair.', [['confined to a wheelchair', 'confined to  a\twheelchair']]],
    ['It was an Indian-giver trick.', []], // a capital mid-sentence: a name
    ['It was an indian-giver trick.', [['indian giver', 'indian-giver']]],
    ['A deaf-and-dumb boy.', [['deaf and dumb', 'deaf-and-dumb']]],
    ['Two half-castes.', [['half-caste', 'half-castes']]],
    ['He met an old maid.', [['old maid', 'old maid']]],
    ['No handicapped parking here.', [['handicapped parking', 'handicapped parking']]],
    ['A handicapped man.', [['handicapped', 'handicapped']]],
    ['The spinsterhood ended.', []],
  ];
  for (const [text, expected] of rows) assert.deepEqual(inclusive(text), expected, text);
  const [f] = plain(fn('inclusiveFindings')('She was wheelchair-bound.', {}));
  assert.deepEqual(f.instead, ['uses a wheelchair']);
  // Curly and straight apostrophes in a term are one term.
  const own = fn('inclusiveTermSource');
  assert.ok(new RegExp(own("one's"), 'i').test('one\u2019s'));
  assert.ok(new RegExp(own('negro'), 'i').test('negroes'), 'a final o takes "es"');
});

test('dated or hurtful words: each exclusion, and the any-case terms', () => {
  const rows = [
    ['It retarded its pace.', []],
    ['It retarded by degrees.', []],
    ['The back water retarded him.', []],
    ['It was retarded in 3 ways.', [['retarded', 'retarded']]], // "in" before a number is no verb use
    ['A retarded boy.', [['retarded', 'retarded']]],
    ['A gypsy moth landed.', []],
    ['The lunatic fringe shouted.', []],
    ['The lunatic shouted.', [['lunatic', 'lunatic']]],
    ['He smoked a fag end.', []],
    ['He smoked a fag-end.', []],
    ['All spic and span.', []],
    // Capitals: at a sentence start and written in small letters elsewhere, a term.
    ['Gypsy ran. The gypsy sang.', [['gypsy', 'Gypsy'], ['gypsy', 'gypsy']]],
    ['Gypsy ran away.', []], // never written small: a name
    ['They met the Gypsy there.', []],
    // Any case: mid-sentence capitals count, unless after a hyphen or a title.
    ['They met an Eskimo there.', [['eskimo', 'Eskimo']]],
    ['Mr. Eskimo came.', []],
    ['Mr Eskimo came.', []],
    ['An anti-Eskimo tract.', []],
    ['He said Downs syndrome.', [['downs syndrome', 'Downs syndrome']]],
  ];
  for (const [text, expected] of rows) assert.deepEqual(inclusive(text), expected, text);
  // The book's names (from the book context) are left out.
  assert.deepEqual(inclusive('Spinster ran. The spinster sang.', { book: { names: ['Spinster'] } }), [['spinster', 'spinster']]);
});

test('dated or hurtful words: the find-more entries', () => {
  const rows = [
    ['He was confined to his wheelchair.', [['confined to a wheelchair', 'confined to his wheelchair']]],
    ['She suffered from polio.', [['suffers from polio', 'suffered from polio']]],
    ['He commits suicide.', [['commit suicide', 'commits suicide']]],
    ['A victim of a stroke.', [['stroke victim', 'victim of a stroke']]],
  ];
  for (const [text, expected] of rows) assert.deepEqual(inclusive(text), expected, text);
  const [f] = plain(fn('inclusiveFindings')('He was confined to his wheelchair.', {}));
  assert.deepEqual(f.instead, ['uses a wheelchair']);
});

test('dated or hurtful words: slur forms that are everyday words are spared by the never-flag entries', () => {
  // Never spelled out here: each entry's own word (the first of its pattern) is
  // checked in the everyday sentences around it, then in a bare mention.
  const entries = fn('PROSE_NEVER_FLAG').filter((e) => e.check === 'inclusive');
  const wordOf = (e) => e.word.source.split('|')[0].replace(/s\?$/, '');
  const spares = (e, before, after) => e.word.test(wordOf(e)) && e.before.test(before) && e.after.test(after);
  const rows = [
    [0, 'stop up the ', ' and the crannies', true],
    [1, 'light came through a narrow ', '.', true],
    [2, 'dropped the intercepted ', ' of steel', true],
    [0, 'he called him a ', '.', false],
    [1, 'he called him ', '.', false],
    [2, 'he called him a ', '.', false],
  ];
  for (const [i, before, after, expected] of rows) assert.equal(spares(entries[i], before, after), expected, `${i}: ${before}\u2026${after}`);
});

test('dated or hurtful words: the entry labels each term with what is used now', () => {
  const entry = plain(fn('inclusiveSummary')('A spinster met a moron and an authoress.', {}));
  assert.deepEqual(entry.items, { spinster: 1, moron: 1, authoress: 1 });
  assert.deepEqual(entry.labels, {
    spinster: 'spinster \u2192 unmarried woman, single woman', moron: 'moron', authoress: 'authoress \u2192 author, writer',
  });
});

test('the slur table loads whole, every form counted in any case', () => {
  const slurs = fn('proseTables')().inclusiveSlurs;
  assert.ok(slurs.length >= 30, 'the generated groups are read');
  const { byTerm } = fn('inclusiveIndex')();
  for (const group of slurs) {
    assert.ok(group.length > 0 && group.every((w) => typeof w === 'string' && /^[a-z][a-z' -]*$/.test(w)));
    for (const form of group) assert.equal(byTerm.get(form).anyCase, true);
  }
});

test('both checks read the narration: dialogue is never counted', () => {
  const text = '\u201cShe nodded, the spinster,\u201d he said. She nodded. A spinster came.';
  const stageHere = plain(fn('locateProseFindings')(text, 'stage', null, {})).map((f) => text.slice(f.start, f.end));
  assert.deepEqual(stageHere, ['nodded']);
  assert.equal(text.lastIndexOf('nodded'), plain(fn('locateProseFindings')(text, 'stage', null, {}))[0].start);
  const inclusiveHere = plain(fn('locateProseFindings')(text, 'inclusive', null, {}));
  assert.deepEqual(inclusiveHere.map((f) => f.start), [text.lastIndexOf('spinster')]);
});

test('the written lists are whole, and the generated gestures hold their 25 roots', () => {
  const lists = [
    ['STAGE_VERBS', 11, 'nod', 'gasp'],
    ['STAGE_VERBS_ROUND9', 23, 'stare', 'sob'],
    ['STAGE_VERBS_ROUND21', 24, 'flinch', 'whimper'],
    ['STAGE_THING_DOERS', 80, 'sun', 'neon'],
    ['STAGE_BODY_VERBS', 56, 'cocked', 'puckered'],
    ['STAGE_BODY_PARTS', 53, 'head', 'muscle'],
    ['INCLUSIVE_WORDS', 66, null, null],
  ];
  for (const [name, size, first, last] of lists) {
    const list = [...page.get(name)].map((e) => (Array.isArray(e) ? e[0] : e));
    assert.equal(list.length, size, name);
    if (first) assert.equal(list[0], first, name);
    if (last) assert.equal(String(list[list.length - 1]).split(':')[0], last, name);
  }
  const doers = [...page.get('STAGE_DOER_NOUNS')];
  assert.ok(doers.length >= 240, 'about 250 doers');
  assert.deepEqual(doers.slice(0, 3), ['nurse', 'doctor', 'boy']);
  assert.equal(doers[45], 'rider');
  const words = page.get('INCLUSIVE_WORDS');
  assert.deepEqual(plain(words[0]), [['idiot', 'imbecile', 'feebleminded', 'feeble minded'], ['foolish', 'ludicrous', 'silly']]);
  assert.deepEqual(plain(words[59]), [['differently abled', 'handicapable', 'specially abled', 'diffability'], ['has a disability', 'person with a disability']]);
  const more = fn('proseTables')().stageVerbsMore;
  assert.deepEqual([...more.keys()], ['arch', 'beckon', 'clap', 'crane', 'crinkle', 'curtsy', 'fidget', 'gesticulate',
    'gesture', 'gnash', 'grimace', 'motion', 'pout', 'pucker', 'purse', 'scowl', 'signal', 'twiddle', 'twitch', 'wag',
    'waggle', 'wiggle', 'wink', 'wrinkle', 'yawn']);
  assert.deepEqual(plain(more.get('wag')), ['wagged', 'wagging', 'wags']);
});
