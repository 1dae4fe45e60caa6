'use strict';
// Family roles and their inverse, where a family link names someone (in and
// out of the lines they say), the other-name pattern, every place a character
// is named (with entries holding pattern characters), and where the book says
// a character dies, with each way a place is dropped. Names are invented; the
// texts are small fixtures.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);

const NAMES = ['Tom Hale', 'Anna Vire', 'Bess Hale'];
const OPTS = { genders: { Tom: 'm', Anna: 'f', Bess: 'f' }, names: NAMES };
const MOTHER = [{ who: 'Bess Hale', role: 'mother', of: 'Tom Hale' }];

test('the inverse role by the other person\'s gender, every row', () => {
  const rows = [
    [['mother', 'father'], ['son', 'daughter', 'child']],
    [['stepmother', 'stepfather'], ['stepson', 'stepdaughter', 'stepchild']],
    [['son', 'daughter'], ['father', 'mother', 'parent']],
    [['stepson', 'stepdaughter'], ['stepfather', 'stepmother', 'step-parent']],
    [['wife', 'husband'], ['husband', 'wife', 'spouse']],
    [['sister', 'brother'], ['brother', 'sister', 'sibling']],
    [['aunt', 'uncle'], ['nephew', 'niece', 'nibling']],
    [['niece', 'nephew'], ['uncle', 'aunt', 'pibling']],
    [['grandmother', 'grandfather'], ['grandson', 'granddaughter', 'grandchild']],
    [['grandson', 'granddaughter'], ['grandfather', 'grandmother', 'grandparent']],
    [['cousin'], ['cousin', 'cousin', 'cousin']],
  ];
  for (const [roles, want] of rows) {
    for (const role of roles) assert.deepEqual(['m', 'f', null].map((g) => fn('familyInverse')(role, g)), want, role);
  }
  assert.equal(fn('familyInverse')('friend', 'm'), null);
  // A role's words, longest first, either first letter.
  assert.equal(fn('familyRoleWords')('grandmother'), '[Gg]randmother|[Gg]randma|[Gg]ranny|[Gg]ran');
  const phrase = new RegExp(fn('familyPhrase')('father'), 'gu');
  assert.deepEqual('Tom\u2019s dad, my Papa, his father, a father'.match(phrase), ['Tom\u2019s dad', 'my Papa', 'his father']);
});

test('where a family link names who: by of\'s name, by his or her, in of\'s lines and in lines to of', () => {
  const rows = [
    ['Tom\u2019s mother came.', ['Tom\u2019s mother']],
    ['Tom Hale\u2019s mum came. Hale\u2019s mother too.', ['Tom Hale\u2019s mum', 'Hale\u2019s mother']],
    ['Tom walked in. He sat. His mother came.', ['His mother']],
    // Her is Anna, not Tom.
    ['Anna walked in. She sat. Her mother came.', []],
    // In a line Tom says.
    ['"My mother is here," said Tom.', ['My mother']],
    ['"Mother, sit," said Tom.', ['Mother']],
    ['"The Mother is here," said Tom.', []],
    // Not Tom's line: "my mother" is Anna's.
    ['"My mother is here," said Anna.', []],
    // "your mother" said to Tom: the line names him, or he speaks next to it.
    ['"Is your mother well, Tom?" said Anna.', ['your mother']],
    ['"Is your mother well?" said Anna.', []],
    ['"Is your mother well?" said Anna.\n"Yes," said Tom.', ['your mother']],
  ];
  for (const [text, want] of rows) {
    const found = plain(fn('familyMentions')(text, MOTHER, OPTS));
    assert.deepEqual((found['Bess Hale'] || []).map((p) => text.slice(p.start, p.end)), want, text);
  }
  // Links that cannot be used are left out.
  const bad = [{ who: 'Bess Hale', role: 'friend', of: 'Tom Hale' }, { who: 'Tom Hale', role: 'son', of: 'Tom Hale' }, { who: '', role: 'son', of: 'Tom Hale' }];
  assert.deepEqual(plain(fn('familyMentions')('Tom\u2019s friend and Tom\u2019s son.', bad, OPTS)), {});
});

test('the other-name pattern: whole words, an optional article, never after "new", small letters with a possessive', () => {
  const rows = [
    // [aliases, opts, text, found]
    [['Captain'], {}, 'The Captain came; the Captain sat; Captains left.', ['The Captain', 'the Captain']],
    [['Captain'], { the: false }, 'The Captain came.', ['Captain']],
    [['the Captain'], { the: false }, 'The Captain came.', ['The Captain']],
    [['Captain'], {}, 'The new Captain came, then the acting Captain. Next Captain!', []],
    [['the boss'], {}, 'Her boss came. The Boss left. Tom\u2019s boss stayed. bosses', ['Her boss', 'The Boss', 'Tom\u2019s boss']],
    [['old  man'], {}, 'The old\nman came.', ['The old\nman']],
    [['Red Fox', 'Foxy'], {}, 'Red Fox and Foxy and Foxyish.', ['Red Fox', 'Foxy']],
  ];
  for (const [aliases, opts, text, want] of rows) {
    const re = new RegExp(fn('aliasPattern')(aliases, opts), 'gu');
    assert.deepEqual(text.match(re) || [], want, `${aliases} ${text}`);
  }
  assert.equal(fn('aliasPattern')([], {}), null);
});

test('every place a character is named: name, other names, family links, pattern characters taken literally', () => {
  const text = 'Tom Hale met the Captain. (Who? said C++ to a.b and axb. aaaa! Tom Hale\u2019s mother came. tom hale';
  const aliases = { 'Anna Vire': ['Captain', '(Who', 'C++', 'a.b', '(a+)+$'] };
  const found = plain(fn('mentionFindings')(text, NAMES, aliases, { ...OPTS, family: MOTHER }));
  assert.deepEqual(found.map((f) => [text.slice(f.start, f.end), f.keys[0]]), [
    ['Tom Hale', 'Tom Hale'], ['the Captain', 'Anna Vire'], ['(Who', 'Anna Vire'], ['C++', 'Anna Vire'], ['a.b', 'Anna Vire'],
    ['Tom Hale', 'Tom Hale'], ['Tom Hale\u2019s mother', 'Bess Hale']]);
  // A name in small letters matches either case; a family mention where a
  // name already starts is not added twice.
  const lower = plain(fn('mentionFindings')('Bess came. bess left.', ['bess'], {}, {}));
  assert.deepEqual(lower.map((f) => f.start), [0, 11]);
  const twice = plain(fn('mentionFindings')('Tom Hale\u2019s mother came.', NAMES, { 'Bess Hale': ['Tom Hale\u2019s mother'] }, { ...OPTS, family: MOTHER }));
  assert.equal(twice.filter((f) => f.keys[0] === 'Bess Hale').length, 1);
  // As the report's locator it reads its options.
  assert.equal(fn('proseLocatorOf')('mentions'), fn('mentionFindings'));
  const located = plain(fn('mentionFindings')(text, { names: NAMES, aliases, family: MOTHER, genders: OPTS.genders }));
  assert.deepEqual(located, found);
});

test('where the book says a character dies, and every way a place is dropped', () => {
  const NAMES_ALIASES = { Anna: ['the Captain'], Tom: [] };
  const rows = [
    // [text, name, the place found, or null]
    ['Anna was dead.', 'Anna', 'Anna was dead'],
    ['Anna was \u2026 dead, now.', 'Anna', 'Anna was \u2026 dead'],
    ['Anna lay lifeless.', 'Anna', 'Anna lay lifeless'],
    ['Anna had died.', 'Anna', 'Anna had died'],
    ['Anna breathed her last.', 'Anna', 'Anna breathed her last'],
    ['Anna was no more.', 'Anna', 'Anna was no more'],
    ['Tom was gone. He had breathed his last.', 'Tom', 'Tom was gone'],
    ['The Captain was killed.', 'Anna', 'The Captain was killed'],
    ['They killed Tom.', 'Tom', 'killed Tom'],
    ['She stabbed Tom right through the heart.', 'Tom', 'stabbed Tom right through the heart'],
    ['Anna\u2019s corpse lay there.', 'Anna', 'Anna\u2019s corpse'],
    ['All that remained of Anna was a shoe.', 'Anna', 'All that remained of Anna'],
    ['Poor Anna died.', 'Anna', 'Anna died'],
    // Not said: negated, tired, no more than, gone somewhere, "the" before.
    ['Anna was not dead.', 'Anna', null],
    ['Anna was dead tired.', 'Anna', null],
    ['Anna is no more than a child.', 'Anna', null],
    ['Anna was gone home.', 'Anna', null],
    ['They killed Tom\u2019s dog.', 'Tom', null],
    ['The new Captain was killed.', 'Anna', null],
    // Dropped: seen alive in the scene, but not past a break.
    ['They killed Tom. Tom rose to his feet.', 'Tom', null],
    ['They killed Tom. Tom slowly turned.', 'Tom', null],
    ['They killed Tom. Tom fell.', 'Tom', 'killed Tom'],
    ['They killed Tom.\n\n* * *\n\nTom rose to his feet.', 'Tom', 'killed Tom'],
    // "was gone" without dying near, or with someone asking where.
    ['Tom was gone.', 'Tom', null],
    ['Tom was gone. He had died, they said. Where had he gone?', 'Tom', null],
    // What-ifs, since, had died after when, another of the family.
    ['If Anna died, we would weep.', 'Anna', null],
    ['I feared Anna was dead.', 'Anna', null],
    ['Ever since Anna died, we wept.', 'Anna', null],
    ['When Anna had died, we left.', 'Anna', null],
    ['Mary Anna died.', 'Anna', null],
    ['It was as soon as Mr. Anna were dead.', 'Anna', null],
  ];
  for (const [text, name, want] of rows) {
    const found = plain(fn('deathSuggestions')(text, NAMES_ALIASES, {}));
    const place = found[name] ? text.slice(found[name][0].start, found[name][0].end) : null;
    assert.equal(place, want, text);
  }
  // At most five places, each with its sentence cut to twenty words.
  const many = Array.from({ length: 7 }, (_, i) => `Chapter ${i + 1}\nAnna was dead. ${'word '.repeat(25)}end.`).join('\n');
  const kept = plain(fn('deathSuggestions')(many, { Anna: [] }, {})).Anna;
  assert.equal(kept.length, 5);
  assert.equal(kept[0].said, 'Anna was dead.');
  const long = plain(fn('deathSuggestions')(`Anna was dead, and ${'then '.repeat(30)}more.`, { Anna: [] }, {})).Anna[0].said;
  assert.equal(long.split(' ').length, 20);
  assert.ok(long.endsWith('\u2026'));
  // A family phrase counts only where it is this character's.
  const mum = [{ who: 'Bess Hale', role: 'mother', of: 'Tom Hale' }];
  const family = (text) => plain(fn('deathSuggestions')(text, { 'Bess Hale': [] }, { ...OPTS, family: mum }));
  assert.deepEqual(Object.keys(family('Tom\u2019s mother was dead.')), ['Bess Hale']);
  assert.deepEqual(Object.keys(family('Anna\u2019s mother was dead.')), []);
  assert.deepEqual(plain(fn('deathSuggestions')('', { Anna: [] }, {})), {});
});

test('other names the book gives: each rule, family words skipped, refused words, and which name a word goes to', () => {
  const NAMES_TRACKED = ['Tom Hale', 'Anna Vire', 'Ardo Venn', 'Bess Hale'];
  const links = [{ who: 'Bess Hale', role: 'mother', of: 'Tom Hale' }];
  const opts = { genders: { Tom: 'm', Anna: 'f', Ardo: 'm', Bess: 'f' }, family: links };
  const words = (text) => {
    const found = plain(fn('aliasSuggestions')(text, NAMES_TRACKED, opts));
    return Object.entries(found).flatMap(([name, list]) => list.map((a) => `${name}: ${a.word} @${text.slice(a.start, a.end)}`));
  };
  const rows = [
    // Sure at once.
    ['Her captain was Ardo.', ['Ardo Venn: captain @captain']],
    ['Their Captain is called Ardo.', ['Ardo Venn: captain @Captain']],
    // Beside a name: twice, in either shape.
    ['Her captain, Ardo, came.', []],
    ['Her captain, Ardo, came. Ardo, her captain, left.', ['Ardo Venn: captain @captain']],
    ['Tom\u2019s boss \u2014 Ardo \u2014 came. His boss, Ardo, left.', ['Ardo Venn: boss @boss']],
    // A family word is a link, not another name.
    ['His mother was Bess. His mother was Bess.', []],
    // Known as another name: a name, or a he or she placed from the paragraph's start.
    ['Anna was known as Red.', ['Anna Vire: Red @Red']],
    ['Anna sat. She was once known to sailors as Wren.', ['Anna Vire: Wren @Wren']],
    ['Tom sat down. She was known as Wren.', []],
    ['Anna walked.\nShe was called Wren.', []],
    ['"My mother? She was nicknamed Birdie," said Tom.', ['Bess Hale: Birdie @Birdie']],
    // The nearest candidate decides even when it cannot be placed.
    ['Anna met Tom. She was known as Wren.', []],
    // Refused words and tracked names are never another name.
    ['Anna was known as The Hawk. Tom was called Anna.', []],
  ];
  for (const [text, want] of rows) assert.deepEqual(words(text), want, text);
  // One word goes to one name: the sure one, then the most seen.
  assert.deepEqual(words('His boss, Tom, sat. His boss, Tom, ate. Her boss, Ardo, ran. Her boss is Ardo.'),
    ['Ardo Venn: boss @boss']);
  assert.deepEqual(words('His boss, Tom, sat. His boss, Tom, ate. His boss, Tom, ran. Her boss, Ardo, ran. Her boss, Ardo, hid.'),
    ['Tom Hale: boss @boss']);
});

test('family links the book states: in a speaker\'s line, by a name\'s possessive, and his or her in the narration', () => {
  const tracked = ['Tom Hale', 'Anna Vire', 'Bess Hale'];
  const links = (text) => plain(fn('familySuggestions')(text, tracked, OPTS)).map((l) => `${l.who} ${l.role} of ${l.of}`);
  const rows = [
    ['"My mum is called Bess," said Tom.', ['Bess Hale mother of Tom Hale']],
    ['"Bess was my mother," said Tom.', ['Bess Hale mother of Tom Hale']],
    // Not in a line, or in a line with no speaker: no one's "my".
    ['My mum is called Bess.', []],
    ['Tom\u2019s sister, Anna, waved.', ['Anna Vire sister of Tom Hale']],
    ['Tom\u2019s sister was Anna.', ['Anna Vire sister of Tom Hale']],
    ['Anna, Tom\u2019s sister, waved.', ['Anna Vire sister of Tom Hale']],
    ['Tom walked in. His sister, Anna, waved.', ['Anna Vire sister of Tom Hale']],
    // Set off by a comma, the name closes its phrase: not a list, not a new clause.
    ['Tom walked in with his sister, Anna, and Bess.', []],
    ['Tom heard it from his sister, Anna was sure.', []],
    // The first per pair; never someone of themselves.
    ['Tom\u2019s sister, Anna, waved. Anna, Tom\u2019s cousin, sat.', ['Anna Vire sister of Tom Hale']],
    ['Tom\u2019s brother, Tom, waved.', []],
  ];
  for (const [text, want] of rows) assert.deepEqual(links(text), want, text);
  // Sorted by place, with the stated words' span.
  const text = 'Anna, Tom\u2019s sister, waved. "Bess is my mother," said Tom.';
  const found = plain(fn('familySuggestions')(text, tracked, OPTS));
  assert.deepEqual(found.map((l) => text.slice(l.start, l.end)), ['Anna, Tom\u2019s sister', 'Bess is my mother']);
});
