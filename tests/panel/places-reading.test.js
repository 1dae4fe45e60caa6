'use strict';
// Reading the book's places: the candidate names and their sightings, whole
// mentions of a name, the places' findings, the writer's nesting cleaned,
// where each part is set (points, heading, winners, guesses) and the scenery
// of a text. Place names are invented; the texts are small fixtures.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
const candidates = (text, people = []) => plain(fn('placeCandidates')(text, people));
const names = (text, people) => candidates(text, people).map((c) => c.name);

test('place candidates: own places, where-words, weak and strong sightings, the share, left-out names, order', () => {
  const rows = [
    // Someone's own place is always strong, after any of its where-words.
    ['They sat in Ada\u2019s flat. Later, to Ada\u2019s flat again.', ['Ada\u2019s flat']],
    ["They sat in Ada's flat. Later, to Ada's flat again.", ["Ada's flat"]],
    // Someone's eyes or back is nobody's place.
    ['He looked into Ada\u2019s eyes. She looked into Ada\u2019s eyes again.', []],
    // Only "to" and "from": weak, never a candidate.
    ['She went to Varlow. She came from Varlow. She went to Varlow.', []],
    // One strong sighting is enough once there are two.
    ['She lived in Varlow. She went to Varlow.', ['Varlow']],
    // A capital where-word (a sentence start) and "at" without "the" are weak.
    ['In Varlow it rained. At Varlow it snowed.', []],
    ['She waited at the Grey Gate. She went to the Grey Gate.', ['Grey Gate']],
    // Runs of capitalised words, with "of" and "of the" inside.
    ['They rode into the Vale of the Nine Wells. They camped in the Vale of the Nine Wells.', ['Vale of the Nine Wells']],
    // Weekdays, months, titles and the like are never places.
    ['He came in May. He left in May. In Chapter Two.', []],
    ['She prayed in Lord Harrow. She knelt in Lord Harrow.', []],
    // A tracked person is no place (where-word form), nor is a name of two
    // letters or all in capitals.
    ['She walked into Maren. She ran into Maren.', ['Maren']],
    ['She lived in Ob. She lived in Ob.', []],
    ['She worked in NATO. She worked in NATO.', []],
  ];
  for (const [text, expected] of rows) assert.deepEqual(names(text), expected, text);
  assert.deepEqual(names('She walked into Maren. She ran into Maren.', ['Maren']), []);
});

test('place candidates: the quarter of all mentions, at its edge', () => {
  const seen = 'She lived in Varlow. She slept in Varlow. ';
  // Two sightings and eight mentions: exactly a quarter, kept.
  assert.deepEqual(names(seen + 'Varlow smiled. '.repeat(6)), ['Varlow']);
  // Two sightings and nine mentions: a person named far more often.
  assert.deepEqual(names(seen + 'Varlow smiled. '.repeat(7)), []);
});

test('place candidates: sorted by count then name; the memo hands out copies', () => {
  const text = 'in Orlen. in Orlen. in Brask. in Brask. in Aldby. in Aldby. in Aldby.';
  const first = candidates(text);
  assert.deepEqual(first, [{ name: 'Aldby', count: 3 }, { name: 'Brask', count: 2 }, { name: 'Orlen', count: 2 }]);
  const live = fn('placeCandidates')(text, []);
  live[0].name = 'changed';
  live.pop();
  assert.deepEqual(candidates(text), first);
});

test('mentionsOf: whole words as written, the words joined by any white space', () => {
  const text = 'New Harrow, New  Harrow and New\nHarrow; NewHarrow, new harrow, New Harrowgate.';
  const found = plain(fn('mentionsOf')(text, 'New Harrow')).map((m) => text.slice(m.start, m.end));
  assert.deepEqual(found, ['New Harrow', 'New  Harrow', 'New\nHarrow']);
  const odd = 'They met at St. Mary\u2019s (Old) and St. Mary\'s (Old) but not St. Marys (Old).';
  assert.equal(fn('mentionsOf')(odd, "St. Mary's (Old)").length, 2);
  assert.deepEqual(plain(fn('mentionsOf')('a.b', '.')), []);
});

test('placeFindings: keyed by the place, other names too, the longer name first, nested mentions dropped', () => {
  const text = 'The Old Town of Sel and the Town. The Warren lay by Sel.';
  const found = plain(fn('placeFindings')(text, ['Old Town', 'Town', 'Sel'], { Sel: ['Warren'] }))
    .map((f) => [text.slice(f.start, f.end), f.keys[0]]);
  assert.deepEqual(found, [['Old Town', 'Old Town'], ['Sel', 'Sel'], ['Town', 'Town'], ['Warren', 'Sel'], ['Sel', 'Sel']]);
  // As the Places card's locator: (text, opts).
  const asLocator = plain(fn('placeFindings')(text, { places: ['Sel'], placeAlso: { Sel: ['Warren'] } }));
  assert.deepEqual(asLocator.map((f) => [text.slice(f.start, f.end), f.keys[0]]), [['Sel', 'Sel'], ['Warren', 'Sel'], ['Sel', 'Sel']]);
  // Regular-expression characters in a name are taken literally.
  const odd = 'At St. Mary\u2019s (Old) they prayed. StX Mary';
  assert.deepEqual(plain(fn('placeFindings')(odd, ["St. Mary's (Old)", 'St.'])).map((f) => odd.slice(f.start, f.end)), ['St. Mary\u2019s (Old)']);
});

test('placeInside: only tracked places, never itself, never a circle', () => {
  const places = ['Moor', 'Keep', 'Hall', 'Shire'];
  const given = { Keep: 'Shire', Hall: 'Keep', Moor: 'Moor', Gone: 'Shire', Shire: 'Hall', Hall2: 'Nowhere' };
  assert.deepEqual(plain(fn('placeInside')(places, given)), { Keep: 'Shire', Hall: 'Keep' });
  assert.deepEqual(plain(fn('placeInside')(places, null)), {});
});

// One part per paragraph of the text.
function parts(text) {
  const out = [];
  const re = /[^\n]+(?:\n(?!\n)[^\n]*)*/g;
  for (let m = re.exec(text); m !== null; m = re.exec(text)) out.push({ start: m.index, end: m.index + m[0].length });
  return out;
}

function setIn(text, places, opts) {
  return plain(fn('placesByPart')(text, places, parts(text), opts)).map((r) => {
    const out = { main: r.main };
    if (r.guess) out.guess = r.guess;
    if (r.set) out.set = true;
    if (r.landscape) out.landscape = r.landscape;
    return out;
  });
}

test('placesByPart: one scoring rule per row', () => {
  const places = ['Harrow', 'Brask'];
  const rows = [
    // Two points after a being-there phrase: one mention is enough.
    ['They lived in Harrow.', 'Harrow'],
    ['They arrived at the Harrow gate.', 'Harrow'],
    // One point otherwise: one plain mention is not enough, two are.
    ['Harrow was grey.', null],
    ['Harrow was grey. Harrow was cold.', 'Harrow'],
    // Nothing after going away, even twice.
    ['They rode towards the Harrow road. They left Harrow.', null],
    ['The journey across Harrow was long. They fled Harrow.', null],
    // Seen from afar, before or after: at most half a point.
    ['They saw in Harrow a light. They glimpsed in Harrow a fire.', null],
    ['They stood in Harrow, looming. In Harrow far away.', null],
    // A sentence that looks back: at most half a point.
    ['They had lived in Harrow. They had been in Harrow.', null],
    // Inside dialogue: a quarter.
    ['\u201cWe live in Harrow,\u201d she said. \u201cIn Harrow!\u201d', null],
    // The flat winner needs one and a half times the next.
    ['They lived in Harrow. They slept in Harrow. They stayed in Brask. Brask was near.', null],
    ['They lived in Harrow. They slept in Harrow. They stayed in Brask.', 'Harrow'],
  ];
  for (const [text, main] of rows) assert.deepEqual(setIn(text, places).map((r) => r.main), [main], text);
});

test('placesByPart: the heading names the place outright; a hand setting and none win over points', () => {
  const text = 'Brask\nThey lived in Harrow. They slept in Harrow.\n\nThey lived in Harrow.\n\nThey lived in Harrow.';
  assert.deepEqual(setIn(text, ['Harrow', 'Brask'], { set: { 1: 'Brask', 2: 'none' } }), [
    { main: 'Brask' }, { main: 'Brask', set: true }, { main: null, set: true },
  ]);
  // A setting naming a place no longer tracked is left out.
  assert.deepEqual(setIn('They lived in Harrow.', ['Harrow'], { set: { 0: 'Gone' } }), [{ main: 'Harrow' }]);
  // A first line longer than twelve words is no heading.
  const long = 'Brask is a word in this first line that runs on to thirteen words or so\nThey lived in Harrow.';
  assert.deepEqual(setIn(long, ['Harrow', 'Brask']), [{ main: 'Harrow' }]);
  // The counts hold every mention, the heading's too.
  const [counts] = plain(fn('placesByPart')(text, ['Harrow', 'Brask'], [{ start: 0, end: text.indexOf('\n\n') }], {})).map((r) => r.counts);
  assert.deepEqual(counts, { Brask: 1, Harrow: 2 });
});

test('placesByPart: the nested winner goes down to the most specific place; the world never adds up', () => {
  const places = ['World', 'Shire', 'Keep', 'Hall', 'Mill', 'Fen'];
  const inside = { Shire: 'World', Keep: 'Shire', Hall: 'Keep', Mill: 'Shire', Fen: 'World' };
  const rows = [
    // Hall 2 and Keep 2, no flat winner: Shire's line holds 4, and Keep
    // (4 with Hall) still leads inside it; Hall alone has under 3.
    ['Hall was old. Keep was cold. Hall was warm. Keep was near.', 'Keep'],
    // Keep 2 and Mill 2 under Shire: neither leads, so the line's top.
    ['Keep was old. Keep was cold. Mill stood. Mill turned.', 'Shire'],
    // Fen (another line) holds more than half of Shire's 3: nobody.
    ['Fen lay. Fen slept. Keep was old. Keep was cold. Hall was warm.', null],
    // The world alone can still win flat.
    ['They lived in World. They slept in World.', 'World'],
  ];
  for (const [text, main] of rows) assert.deepEqual(setIn(text, places, { inside }).map((r) => r.main), [main], text);
});

test('placesByPart: the place before is guessed once, never carried on, and only with guess', () => {
  const text = 'They lived in Harrow.\n\nHarrow was quiet.\n\nHarrow was quiet.\n\nThey lived in Brask.\n\nNothing.\n\nHarrow was quiet.';
  assert.deepEqual(setIn(text, ['Harrow', 'Brask'], { guess: true }), [
    { main: 'Harrow' },
    { main: 'Harrow', guess: 'before' },
    // The guessed part left no place behind it.
    { main: null },
    { main: 'Brask' },
    { main: null },
    { main: null },
  ]);
  assert.deepEqual(setIn(text, ['Harrow', 'Brask']).map((r) => r.main), ['Harrow', null, null, 'Brask', null, null]);
  // Where the part ends: where the characters are at its end, else its own
  // place; leaving a place clears where they are.
  const walk = 'They lived in Brask. They stayed in Brask. They walked in Harrow.';
  const next = '\n\nHarrow was quiet. Brask was quiet.';
  assert.deepEqual(setIn(walk + next, ['Harrow', 'Brask'], { guess: true }).map((r) => r.main), ['Brask', 'Harrow']);
  assert.deepEqual(setIn(`${walk} They left Harrow.${next}`, ['Harrow', 'Brask'], { guess: true }).map((r) => r.main), ['Brask', 'Brask']);
  // Another place scoring more here: no guess.
  const more = 'They lived in Harrow.\n\nHarrow was quiet. Brask was quiet. In the distance, Brask.';
  assert.deepEqual(setIn(more, ['Harrow', 'Brask'], { guess: true }).map((r) => r.main), ['Harrow', null]);
});

test('placesByPart: the scenery guess, by a place\'s name or the parts set there, never a town', () => {
  const forest = 'The trees and the branches bent. Leaves fell on the moss under the canopy of the forest.';
  const places = ['Greywood', 'Elder Forest', 'Brask'];
  // Elder Forest is a forest by its name; the part mentions it once, with a
  // clear forest scenery.
  assert.deepEqual(setIn(`${forest} Elder Forest was still.`, places, { guess: true }),
    [{ main: 'Elder Forest', guess: 'landscape', landscape: 'forest' }]);
  // Greywood takes the forest from the part set there.
  const learnt = `They lived in Greywood. They slept in Greywood. ${forest}\n\nThey lived in Brask.\n\n${forest} Greywood was still.`;
  assert.deepEqual(setIn(learnt, places, { guess: true }),
    [{ main: 'Greywood' }, { main: 'Brask' }, { main: 'Greywood', guess: 'landscape', landscape: 'forest' }]);
  // A town-rich part is never guessed by its scenery.
  const town = 'The streets and the houses and the roofs of the city. The market square and the lanes. Brask Town was loud.';
  assert.deepEqual(setIn(town, ['Brask Town'], { guess: true }), [{ main: null }]);
  // Two places of the landscape, neither inside the other: no guess.
  assert.deepEqual(setIn(`${forest} Elder Forest and Ash Wood were still.`, ['Elder Forest', 'Ash Wood'], { guess: true }), [{ main: null }]);
  // Nested ones reduce to the widest.
  assert.deepEqual(setIn(`${forest} Elder Forest and Ash Wood were still.`, ['Elder Forest', 'Ash Wood'],
    { guess: true, inside: { 'Ash Wood': 'Elder Forest' } }), [{ main: 'Elder Forest', guess: 'landscape', landscape: 'forest' }]);
});

test('landscapeOf: each landscape per 1,000 of the counted words, highest first', () => {
  // Counted: trees leaves forest moved river sea boat's (apostrophe: left
  // out), "the", "and", "over" (plain), "of" (short): six words.
  assert.deepEqual(plain(fn('landscapeOf')('The trees and the leaves of the Forest moved over the river and the sea, the boat\u2019s.')),
    [['forest', 500], ['water', (2 * 1000) / 6]]);
  assert.deepEqual(plain(fn('landscapeOf')('and the of')), []);
});

test('values a rules file sets are used once the kept answers are emptied', () => {
  const text = 'They walked past Varlow. They rode past Varlow. The pines and the moss of Varlow.';
  assert.deepEqual(names(text), []);
  const entry = (name) => page.run(`PROSE_RULE_VALUES.${name}`);
  const where = entry('PLACE_WHERE').get();
  const lands = entry('PLACE_LANDS').get();
  try {
    entry('PLACE_WHERE').set(`${where}|past`);
    entry('PLACE_LANDS').set({ ...lands, forest: `${lands.forest} pines` });
    page.run('proseResetMemos()');
    assert.deepEqual(names(text), ['Varlow']);
    assert.equal(plain(fn('landscapeOf')(text))[0][0], 'forest');
  } finally {
    entry('PLACE_WHERE').set(where);
    entry('PLACE_LANDS').set(lands);
    page.run('proseResetMemos()');
  }
});
