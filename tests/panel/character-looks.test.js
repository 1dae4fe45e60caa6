'use strict';
// Characters' looks for their sheets: his or her looks given to the name
// opening the sentence before, the wide reading (who's who, other names,
// family links), whose sheet a look goes on, the sheet's lines and order,
// slips marked, the looks most of a cast shares, and the places of one look.
// Names are invented; the texts are small fixtures.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
// Each look as "<name> <feature> <value> @<the words it was read from>".
const GENDERS = { Mara: 'f', Ann: 'f', Ben: 'm' };
const looks = (text, opts) => plain(fn('looksMentions')(text, { genders: GENDERS, ...opts }))
  .map((l) => `${l.name} ${l.feature} ${l.value} @${text.slice(l.start, l.end)}`);

// Mara and Ben are names by being written twice with a capital first.
const CAST = 'Mara walked in. Mara sat. Ben walked in. Ben sat.\n';

test('a sentence His or Her opens gives its looks to the name opening the sentence before', () => {
  const rows = [
    ['Mara turned. Her green eyes flashed.', ['Mara eyes green @Her green eyes']],
    ['Ben turned. His long red hair blew.', ['Ben hair red @His long red hair', 'Ben length long @His long red hair']],
    // The pronoun does not fit the name.
    ['Mara turned. His green eyes flashed.', []],
    // Someone else who could be meant is named in either sentence, or an unnamed woman is there.
    ['Mara turned to Ann. Her green eyes flashed.', []],
    ['Mara turned. Her green eyes found Ann.', []],
    ['Mara saw a woman. Her green eyes flashed.', []],
    // Not in the same paragraph; not opening the sentence.
    ['Mara turned.\nHer green eyes flashed.', []],
  ];
  const ann = 'Ann walked in. Ann sat. She ate.\n';
  for (const [tail, want] of rows) assert.deepEqual(looks(CAST + ann + tail).filter((l) => !l.startsWith('Ann')), want, tail);
});

test('the wide reading: "dark", who\'s who when sure, his or her hair "was", other names and family links', () => {
  const wide = (text, opts) => looks(CAST + text, { wide: true, ...opts });
  // "dark" is a colour only in the wide reading.
  assert.deepEqual(looks(`${CAST}Mara had dark eyes.`), []);
  assert.deepEqual(wide('Mara had dark eyes.'), ['Mara eyes dark @Mara had dark eyes']);
  // His or her where who's who is sure: a pronoun far from a name opening a sentence.
  assert.deepEqual(wide('Mara stood by the window for a long time. The rain fell, and she pressed her pale grey eyes shut.'),
    ['Mara eyes pale grey @her pale grey eyes']);
  assert.deepEqual(wide('Mara turned. Her hair was red.'), ['Mara hair red @Her hair was red']);
  const opts = {
    names: ['Oren Vast', 'Tom Hale', 'Old Hale'],
    genders: { 'Tom Hale': 'm', 'Old Hale': 'm', 'Oren Vast': 'm' },
    aliases: { 'Oren Vast': ['the captain'] },
    family: [{ who: 'Old Hale', role: 'father', of: 'Tom Hale' }],
  };
  const tom = 'Tom Hale came home. Tom sat.\n';
  const rows = [
    ['The captain had a scar on his cheek.', ['Oren Vast marks scar (cheek) @The captain had a scar']],
    ['The captain was tall.', ['Oren Vast build tall @The captain was tall', 'Oren Vast height tall @The captain was tall']],
    [`${tom}Tom looked up. His father\u2019s dark eyes watched.`, ['Old Hale eyes dark @His father\u2019s dark eyes']],
    // A his later in a sentence the other name opens: after a comma when the opening is a his.
    [`${tom}Tom looked up. His father leaned in, his dark eyes shining.`, ['Old Hale eyes dark @his dark eyes']],
    ['The captain leaned in and his dark eyes shone.', ['Oren Vast eyes dark @his dark eyes']],
    // Someone else who could be meant is named there.
    ['The captain leaned in to Tom and his dark eyes shone.', []],
  ];
  for (const [text, want] of rows) {
    const found = wide(text, opts).filter((l) => /^(?:Oren|Old)/.test(l));
    assert.deepEqual(found, want, text);
  }
});

test('whose sheet a look goes on', () => {
  const rows = [
    ['Tom', 'Tom', false, true],
    ['Mr. Tom', 'Tom', false, true],
    ['Mister  Tom', 'Mr Tom', true, true],
    ['Mr Morel', 'Morel', false, true],
    ['Mrs Morel', 'Mr Morel', true, false],
    ['Tom Hale', 'Hale', true, false],
    ['Tom Hale', 'Ann', false, false],
  ];
  for (const [tracked, name, exact, want] of rows) assert.equal(fn('looksNameIs')(tracked, name, exact), want, `${tracked} / ${name}`);
});

test('a sheet: lines in order, colours first then the most said, chapters, and slips marked', () => {
  const text = 'Chapter One\nMara had green eyes and a scar. Mara had a scar. Mara had long red hair. Mara had a tattoo. Mara had a tattoo.\n'
    + 'Chapter Two\nMara had brown eyes. Mara was tall. Mara\u2019s green eyes shone. Mara had long red hair.\n'
    + 'Ben had blue eyes. Ben had blue eyes.';
  const sheets = plain(fn('characterLooks')(text, { names: ['Mara Lind'] }));
  assert.deepEqual(Object.keys(sheets), ['Mara Lind'], 'only tracked names have sheets');
  const lines = sheets['Mara Lind'].lines;
  assert.deepEqual(lines.map((l) => l.title), ['Eyes', 'Hair', 'Build', 'Marks']);
  const eyes = lines[0].values;
  assert.deepEqual(eyes.map((v) => [v.value, v.count, v.chapters, v.slip]),
    [['green', 2, ['ch. One', 'ch. Two'], true], ['brown', 1, ['ch. Two'], true]]);
  assert.equal(eyes[0].key, 'Mara Lind|eyes|green');
  assert.deepEqual(lines[1].values.map((v) => v.value), ['red', 'long']);
  assert.deepEqual(lines[3].values.map((v) => [v.value, v.count]), [['tattoo', 2], ['scar', 1]]);
  // Without names, every named character has a sheet.
  assert.deepEqual(Object.keys(plain(fn('characterLooks')(text, {}))).sort(), ['Ben', 'Mara']);
  // The places of one look, keyed as the sheet's chips are.
  const green = plain(fn('looksLocator')(text, { names: ['Mara Lind'] })).filter((f) => f.keys[0] === 'Mara Lind|eyes|green');
  assert.deepEqual(green.map((f) => text.slice(f.start, f.end)), ['Mara had green eyes', 'Mara\u2019s green eyes']);
});

test('looks most of a cast, its women or its men share', () => {
  const sheet = (eyes, hair, build) => ({
    lines: [
      { id: 'eyes', values: eyes ? [{ value: eyes, feature: 'eyes', base: [] }] : [] },
      { id: 'hair', values: hair ? [{ value: hair, feature: 'hair', base: [] }] : [] },
      { id: 'build', values: build ? [{ value: build, feature: 'build', base: build === 'lanky' ? ['tall', 'thin'] : [build] }] : [] },
    ],
  });
  const genders = { Ann: 'f', Bea: 'f', Cat: 'f', Dan: 'm', Eli: 'm', Fay: 'f' };
  const find = (sheets) => plain(fn('castLookalikes')(sheets, (n) => genders[n])).map((f) => `${f.feature} ${f.value} ${f.who} ${f.names.join(',')}/${f.of}`);
  // Every woman's hair is blond by its last word ("honey-blond", "golden"), and the men's is not.
  assert.deepEqual(find({ Ann: sheet(null, 'honey-blond'), Bea: sheet(null, 'golden'), Cat: sheet(null, 'blond'),
    Dan: sheet(null, 'black'), Eli: sheet(null, 'red') }), ['hair blond f Ann,Bea,Cat/3']);
  // The whole cast shares it: one line for the cast, none for the women alone.
  assert.deepEqual(find({ Ann: sheet('grey'), Bea: sheet('gray'), Cat: sheet('steel-grey'), Dan: sheet('grey') }),
    ['eyes grey all Ann,Bea,Cat,Dan/4']);
  // Under 75 %, or fewer than 3 described: nothing.
  assert.deepEqual(find({ Ann: sheet('blue'), Bea: sheet('blue'), Cat: sheet('green'), Fay: sheet('brown') }), []);
  assert.deepEqual(find({ Ann: sheet('blue'), Bea: sheet('blue') }), []);
  // Build takes every base of every build word: lanky is tall.
  assert.deepEqual(find({ Dan: sheet(null, null, 'tall'), Eli: sheet(null, null, 'lanky'), Ann: sheet(null, null, 'tall') }),
    ['build tall all Dan,Eli,Ann/3']);
});
