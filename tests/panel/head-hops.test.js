'use strict';
// Head hopping: inner moments and what is none, a scene's head, hops, the
// all-knowing narrator, one person under two names, and whose thoughts each
// part holds. Anna and Mark are made a she and a he by the cast fixture.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
const page = loadPage(SCRIPTS);
const fn = (name) => page.get(name);
const CAST = 'Anna walked in. She sat. Anna looked up. She smiled. Mark came. He sat. Mark looked. He nodded.\n\n* * *\n\n';
const BREAK = '\n\n* * *\n\n';
const hops = (scene, opts) => plain(fn('headHopFindings')(CAST + scene, opts || {})).map((f) => f.keys[0]);
const summary = (text, opts) => plain(fn('headHopsSummary')(text, opts || {}));

test('a scene\u2019s head and its hops: what is a moment and what is none', () => {
  const ANNA = 'Anna knew the road. Anna wondered where it went.';
  const rows = [
    [`${ANNA} Mark realised he was lost.`, ['hop:Anna:Mark']],
    // A second moment of the same person adds none.
    [`${ANNA} Mark realised he was lost. Mark knew the way back.`, ['hop:Anna:Mark']],
    // Up to two words between the person and the verb; the body told from inside.
    [`${ANNA} Mark had suddenly remembered the key.`, ['hop:Anna:Mark']],
    [`${ANNA} Mark\u2019s heart pounded.`, ['hop:Anna:Mark']],
    // Embedded in another's thought.
    [`${ANNA} She knew that Mark feared the dark.`, []],
    // Outward: an opinion, a fact known, a feeling towards someone.
    [`${ANNA} Mark thought it was over.`, []],
    [`${ANNA} Mark knew Paris well.`, []],
    [`${ANNA} Mark felt safe to her.`, []],
    // Done to someone, no one, or after a word that makes it a place.
    [`${ANNA} Mark decided me.`, []],
    [`${ANNA} God knew.`, []],
    [`${ANNA} Everybody in Mark knew.`, []],
  ];
  for (const [scene, keys] of rows) assert.deepEqual(hops(scene), keys, scene);
  const [f] = plain(fn('headHopFindings')(`${CAST}${ANNA} Mark realised he was lost.`, {}));
  assert.equal(f.note, 'This scene is in Anna\u2019s head; here it goes into Mark\u2019s (\u201cMark realised\u201d). One head per scene, or a scene break?');
  assert.deepEqual([f.head, f.who, f.scene], ['Anna', 'Mark', 1]);
});

test('headOf: the most clear moments with two in all, then the most in all with a clear one; guesses alone are no head', () => {
  const counts = (o) => new Map(Object.entries(o));
  const rows = [
    [{ Anna: 2, Mark: 1 }, { Anna: 2, Mark: 1 }, 'Anna'],
    // A tie on clear moments goes to more in all, then to the first seen.
    [{ Anna: 1, Mark: 1 }, { Anna: 2, Mark: 3 }, 'Mark'],
    [{ Anna: 1, Mark: 1 }, { Anna: 2, Mark: 2 }, 'Anna'],
    // The clear leader has one moment in all: the most in all with a clear one.
    [{ Anna: 1, Mark: 1 }, { Anna: 1, Mark: 2 }, 'Mark'],
    // Guesses alone give no head.
    [{}, { Anna: 3 }, null],
    [{ Anna: 1 }, { Anna: 1 }, null],
  ];
  for (const [clear, all, head] of rows) assert.equal(fn('headOf')(counts(clear), counts(all), 2), head, JSON.stringify([clear, all]));
});

test('one person under two names: the longer name and the writer\u2019s aliases', () => {
  const cath = 'Catherine walked in. She sat. Catherine looked. She smiled. Mark came. He sat. Mark looked. He nodded.\n\n* * *\n\n';
  const scene = 'Catherine knew the road. Then Cath wondered where it went. Mark feared it.';
  assert.deepEqual(plain(fn('headHopFindings')(cath + scene, {})).map((f) => f.keys[0]), ['hop:Catherine:Mark']);
  const aliased = `${CAST}Anna knew the road. Anna wondered where it went. Mark feared it.`;
  assert.deepEqual(plain(fn('headHopFindings')(aliased, { aliases: { Anna: ['Mark'] } })), []);
  // "Mary Lennox knew" is Mary's.
  const mary = 'Mary walked in. She sat. Mary looked. She smiled. Lennox came. Lennox went.\n\n* * *\n\n';
  assert.deepEqual(plain(fn('headHopsSummary')(`${mary}Mary Lennox knew it. Mary wondered.`, {})).scenes, 1);
});

test('first person by the narration or the option, at and below its limit', () => {
  const i = 'I knew the road. I wondered where it went. Mark feared the dark.';
  const filler = (n) => Array.from({ length: n / 5 }, () => 'The rain fell on roofs.').join(' ');
  // Two I's in 31 + n words: at 10 per 1,000 the book is in the first person.
  assert.deepEqual(hops(`${i} ${filler(165)}`), ['hop:I:Mark']);
  assert.deepEqual(hops(`${i} ${filler(170)}`), []);
  assert.deepEqual(hops(`${i} ${filler(170)}`, { pov: 'first' }), ['hop:I:Mark']);
  assert.equal(plain(fn('headHopsSummary')(`${CAST}${i}`, {})).labels['hop:I:Mark'], 'the narrator \u2192 Mark');
  // An I on a speech line (a dash opens it) is someone talking, not the narrator's moment.
  const spoken = 'Mark knew the road. Mark wondered where it went.\n\u2014 I knew it all along, said Anna.\nI feared the dark.';
  assert.deepEqual(hops(spoken, { pov: 'first' }), ['hop:Mark:I']);
  assert.deepEqual(plain(fn('headHopFindings')(CAST + spoken, { pov: 'first' })).map((f) => f.start - CAST.length), [spoken.indexOf('I feared')]);
});

test('after one scene of 40 changes, only its changed sentence is read again, with the answers of a fresh page', () => {
  const scenes = Array.from({ length: 40 }, (_, i) => `Anna knew the road at ${i}. Anna wondered where it went. Mark feared it.`);
  const before = CAST + scenes.join(BREAK);
  scenes[17] = scenes[17].replace('Mark feared it.', 'Mark feared the long dark.');
  const after = CAST + scenes.join(BREAK);
  page.run('globalThis.__read = 0; const __hopRead = hopReadSentence; hopReadSentence = (...a) => { globalThis.__read++; return __hopRead(...a); };');
  try {
    fn('headHopFindings')(before, {});
    page.run('globalThis.__read = 0');
    const kept = plain(fn('headHopFindings')(after, {}));
    assert.equal(page.run('globalThis.__read'), 1);
    assert.equal(kept.length, 40);
    assert.deepEqual(kept, plain(loadPage(SCRIPTS).get('headHopFindings')(after, {})));
  } finally {
    page.run('hopReadSentence = __hopRead');
  }
});

test('omniscient: at least three hopping scenes and a third of the scenes with a head', () => {
  const hop = 'Anna knew the road. Anna wondered where it went. Mark feared it.';
  const still = 'Anna knew the road. Anna wondered where it went.';
  const book = (h, s) => CAST + [...Array(h).fill(hop), ...Array(s).fill(still)].join(BREAK);
  const rows = [[3, 6, true], [3, 7, false], [2, 0, false], [3, 0, true]];
  for (const [h, s, omniscient] of rows) {
    const e = summary(book(h, s));
    assert.deepEqual([e.hopScenes, e.scenes, e.omniscient], [h, h + s, omniscient], `${h} of ${h + s}`);
  }
});

test('whose thoughts each segment holds, the narrator left out', () => {
  const segments = [{ text: `${CAST}Anna knew it. Anna hoped. Mark feared it.` }, { text: 'I knew it. Mark hoped.' }];
  assert.deepEqual(plain(fn('thoughtsBySegment')(segments, null, {})), [
    { Anna: { clear: 2, all: 2 }, Mark: { clear: 1, all: 1 } },
    { Mark: { clear: 1, all: 1 } },
  ]);
});
