'use strict';
// The Spell check over small word lists the tests write: verdicts that know
// the book, the context that excuses a word, dialogue left alone, the words
// left to Grammar and to the sound-alike check, the kept runs, the verdicts a
// worker hands to the panel, and a list that cannot load.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

// Words every fixture text below needs, with how common each is.
const BASE = {
  a: 45, an: 42, and: 45, at: 42, came: 32, day: 34, fell: 30, he: 45, her: 44, house: 34, I: 45, in: 45, it: 45,
  me: 40, of: 45, on: 42, one: 42, rained: 20, red: 32, said: 42, saw: 36, she: 45, the: 46, to: 45, was: 45, we: 44,
  met: 30, today: 33, weighed: 20, shone: 20, broke: 25, my: 43, name: 36, softly: 20, shouted: 24, blue: 32,
  green: 32, cried: 30, long: 38, con: 20, et: 10, vice: 25, bag: 28, stone: 28, moon: 30, watcher: 15, chose: 28, receive: 30, don: 10, 'don\u2019t': 40, vote: 28,
  too: 42, ok: 30, his: 44, him: 44, they: 44, there: 44, word: 34, bird: 30, convocation: 12, that: 45,
};

const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/grammar-engine.js'];

// A page whose engine holds the list {word: commonness}, read from the list's
// own text form; with ready false, a page that has no list.
function pageWith(list, { ready = true } = {}) {
  const page = loadPage(SCRIPTS);
  if (ready) {
    const engine = page.get('QuillbrookGrammar');
    engine.useSpell(engine.spellText(Object.entries(list)));
  }
  return page;
}

function finder(page) {
  return (text, options = {}) => plain(page.get('spellCheckFindings')(text, { leaveDialogue: true, ...options }))
    .map((f) => ({ at: text.slice(f.start, f.end), keys: f.keys, fix: f.fix ? f.fix.with : null }));
}

test('verdicts know the book: names, its own words, near misses, capitals and sentence starts', () => {
  const cases = [
    ['"Thier" mid-sentence, one change from "their" at 40', { their: 40 }, 'I saw Thier house.', [['Thier', 'Their']]],
    ['... and at 39 it is a name', { their: 39 }, 'I saw Thier house.', []],
    ['"Becuase" opening a sentence, "because" at 24', { because: 24 }, 'Becuase it rained.', [['Becuase', 'Because']]],
    ['... and at 23 it is left', { because: 23 }, 'Becuase it rained.', []],
    ['... mid-sentence a capital is a name', { because: 24 }, 'I saw Becuase today.', []],
    ['a made-up name used once mid-sentence', {}, 'We met Zorvath today.', []],
    ['an unlisted word used 3 times is the book\u2019s own', {}, 'The zindle shone. A zindle fell. My zindle broke.', []],
    ['... used twice it is not', {}, 'The zindle shone. A zindle fell.', [['zindle', null], ['zindle', null]]],
    ['a near miss used 5 times is flagged each time', {}, 'teh day, teh house, teh bag, teh stone, teh moon',
      Array(5).fill(['teh', 'the'])],
    ['all capitals: an acronym or a shout', {}, 'He shouted ZRRGH at me and NASA-X too.', []],
    ['two listed words joined with no fix', {}, 'a moonwatcher', []],
    ['a nonsense word with no fix', {}, 'a zqxvbn', [['zqxvbn', null]]],
    ['a hyphenated word: the unknown part fixed', {}, 'a blue-grene bag', [['blue-grene', 'blue-green']]],
    ['... a part with no fix leaves it', {}, 'a blue-zqxv bag', []],
    ['a straight "don\'t" when the list has "don\u2019t"', {}, 'I don\'t vote.', []],
    ['a word of one letter', {}, 'x y z', []],
    ['the plural of a listed -ing word, common or not', { brooding: 20, dining: 35 }, 'the broodings and dinings', []],
    ['... but not of an unlisted one', { broodinks: 20 }, 'the broodings of the day', [['broodings', 'broodinks']]],
    ['a past with its e left out', { destined: 20, loved: 30 }, 'I was destin\'d to it and lov\u2019d it', []],
    ['... only when the -ed form is a word', {}, 'I was destin\'d to it', [['destin\'d', null]]],
  ];
  for (const [name, more, text, want] of cases) {
    const find = finder(pageWith({ ...BASE, ...more }));
    assert.deepEqual(find(text).map((f) => [f.at, f.fix]), want, name);
  }
});

test('a finding keys the word and its fix, and writes the fix with the book\u2019s apostrophe', () => {
  const find = finder(pageWith(BASE));
  assert.deepEqual(find('I saw teh house.'), [{ at: 'teh', keys: ['teh \u2192 the'], fix: 'the' }]);
  assert.deepEqual(find('a zqxvbn'), [{ at: 'zqxvbn', keys: ['zqxvbn'], fix: null }]);
  assert.deepEqual(find('It\'s ok, I dont vote.').map((f) => [f.keys[0], f.fix]), [['dont \u2192 don\u2019t', 'don\'t']]);
  assert.deepEqual(find('It\u2019s ok, I dont vote.').map((f) => f.fix), ['don\u2019t']);
});

test('the panel\u2019s own words, whole and in parts, are never flagged', () => {
  const find = finder(pageWith(BASE));
  const text = 'the queth and varn and the queth-varn';
  assert.deepEqual(find(text).map((f) => f.at), ['queth', 'varn']);
  assert.deepEqual(find(text, { ownWords: ['Queth Varn'] }), []);
  assert.deepEqual(find('the tavish\'s bag', { ownWords: ['Tavish'] }), []);
});

test('the context excuses a word: after a number, broken at a line\u2019s end, letters left out, beside a foreign word', () => {
  const cases = [
    ['5kg and 11th', 'It weighed 5kg on the 11th day.', []],
    ['a unit with no number before it', 'It weighed kg on the day.', [['kg', null]]],
    ['letters left out at the end and the front', 'Me frien\u2019 came to the \u2019ouse. Me frien\' came to the \'ouse.', []],
    ['... but not inside a word', 'Me frien\u2019x came.', [['frien\u2019x', null]]],
    ['a word broken at a line\u2019s end whose halves make a word', 'a convoca- tion of the', []],
    ['... and halves that make none', 'a convoca- zzz of the', [['convoca', null], ['zzz', null]]],
    ['a foreign word beside another', 'It was a fait accompli.', []],
    ['... and alone', 'It was accompli.', [['accompli', null]]],
    ['... beside an accented word', 'It was accompli \u00e0 la.', []],
    ['... beside a word always left alone, though English too', 'She cried con amore, and a long et cetera.', []],
    ['... beside a borrowed word the English list has', 'She cried amore vice.', [['amore', null]]],
  ];
  for (const [name, text, want] of cases) {
    const find = finder(pageWith({ ...BASE, their: 40 }));
    assert.deepEqual(find(text).map((f) => [f.at, f.fix]), want, name);
  }
});

test('a typo in quoted speech is left alone while the panel leaves dialogue', () => {
  const find = finder(pageWith(BASE));
  const text = '\u201CI recieve it,\u201D she said. I recieve it.';
  assert.deepEqual(find(text).map((f) => f.at), ['recieve']);
  assert.equal(find(text)[0].keys[0], 'recieve \u2192 receive');
  assert.equal(find(text, { leaveDialogue: false }).length, 2);
});

test('misspellings the sound-alike check fixes, and those Grammar found, are left to them', () => {
  const cases = [
    ['Grammar on, and it found "choosed"', {}, [[3, 10]], []],
    ['Grammar on, with nothing on "choosed"', {}, [[11, 14]], ['choosed']],
    ['Grammar on, but not loaded', {}, null, ['choosed']],
    ['Grammar off', { grammarOff: true }, [[3, 10]], ['choosed']],
  ];
  for (const [name, options, grammar, want] of cases) {
    const page = pageWith(BASE);
    page.context.grammarFindings = grammar
      ? () => grammar.map(([start, end]) => ({ start, end, kind: 'word', keys: ['x'] }))
      : () => { throw new Error('the grammar data is not loaded'); };
    assert.deepEqual(finder(page)('He choosed the red one.', options).map((f) => f.at), want, name);
  }
  // "alot" is fixed wherever it stands by a sound-alike rule of its own.
  assert.deepEqual(finder(pageWith(BASE))('I saw alot of it.'), []);
});

test('a repeated ask answers equal copies; other own words make another run', () => {
  const find = pageWith(BASE).get('spellCheckFindings');
  const text = 'I saw teh zarn.';
  const options = { leaveDialogue: true };
  const before = plain(find(text, options));
  assert.deepEqual(before.map((f) => f.keys[0]), ['teh \u2192 the', 'zarn']);
  const first = find(text, options);
  first[0].keys.push('changed');
  first[0].fix.with = 'changed';
  assert.deepEqual(plain(find(text, options)), before);
  assert.deepEqual(plain(find(text, { ...options, ownWords: ['Zarn'] })).map((f) => f.keys[0]), ['teh \u2192 the']);
});

test('verdicts handed from a worker find the same words in another text, under the same settings only', () => {
  const worker = pageWith(BASE);
  const bookText = 'I saw teh house and a zqxvbn. He choosed one.';
  const options = { leaveDialogue: true };
  // The worker's "book" job for the Spell check alone hands its verdicts with its answer (as posted: a copy).
  const job = (opts) => plain(worker.get('proseRunJob')({ type: 'book', text: bookText, options: { ...opts, only: ['spellCheck'] } }, {}));
  const handed = job(options).spellWords;
  assert.deepEqual(handed.words, { teh: 'the', zqxvbn: '', choosed: 'chose' });

  const panel = pageWith(BASE, { ready: false });
  panel.get('spellWordsTake')(handed, bookText);
  const find = finder(panel);
  const other = 'Teh end. \u201Cteh,\u201D she said. teh bird and the zqxvbn; zarn.';
  assert.deepEqual(find(other).map((f) => [f.at, f.keys[0], f.fix]), [
    ['teh', 'teh \u2192 the', 'the'], ['zqxvbn', 'zqxvbn', null],
  ]);
  assert.deepEqual(find('teh and zqxvbn', { ownWords: ['Zqxvbn'] }).map((f) => f.at), ['teh']);
  // Made while dialogue was checked: nothing for a panel that leaves it.
  const otherSettings = job({ leaveDialogue: false }).spellWords;
  panel.get('spellWordsTake')(otherSettings, bookText);
  assert.deepEqual(find('teh bird'), []);
  // Handed on as "*": good under any settings.
  worker.get('spellWordsTake')(handed);
  const onward = plain(worker.get('spellHandedOut')());
  assert.equal(onward.key, '*');
  panel.get('spellWordsTake')(onward);
  assert.deepEqual(find('teh bird', { grammarOff: true }).map((f) => f.at), ['teh']);
});

test('with no list and nothing handed the check cannot run, and the report says why, never "none found"', () => {
  // A checks worker whose read of the list answers 404.
  const asked = [];
  class NotThere {
    open(method, url) { asked.push(url); }
    send() { this.status = 404; this.responseText = ''; }
  }
  const page = loadPage(SCRIPTS, {
    globals: { importScripts: () => {}, location: { href: 'quillbrook://app/ext/prose-worker.js?v=7', search: '?v=7' }, XMLHttpRequest: NotThere },
  });
  const report = plain(page.get('analyzeProseText')('I saw teh house.', { only: ['spellCheck'], leaveDialogue: true }));
  assert.deepEqual(report.spellCheck, { unavailable: 'spell/words-en.txt: status 404' });
  assert.deepEqual(asked, ['spell/words-en.txt?v=7']);
  // The panel's page makes such a job itself only where its list or handed verdicts serve.
  const serves = (p) => p.get('proseMayServeHere')(['spellCheck'], 'I saw teh house.');
  assert.equal(serves(page), false);
  assert.equal(serves(pageWith(BASE)), true);
  // Verdicts handed meanwhile serve instead.
  page.get('spellWordsTake')({ key: '*', words: { teh: 'the' }, known: [] });
  assert.equal(serves(page), true);
  assert.deepEqual(plain(page.get('analyzeProseText')('I saw teh house.', { only: ['spellCheck'] })).spellCheck.items, { 'teh \u2192 the': 1 });
});
