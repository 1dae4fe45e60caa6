'use strict';
// The sound-alike engine over rules and tables made here (never the shipped
// ones): each no-finding condition, the fix's capital and apostrophe, the
// first rule winning, required words, rules never run when their words are
// absent, windows that find exactly what the whole text finds, and the
// generated rules by the words around the wrong one.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { seeded } = require('./seeded.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);

// Rules are made inside the page, as the rules files make them.
const rules = (code) => page.run(`(${code})`);

const RULES = rules(String.raw`[
  saRule('\\bW\\b(?=\\s+(?:going|coming|been)\\b)', { whose: "who's" }),
  saRule('\\bW\\b(?=\\s+(?:name|turn|car|house)\\b)', { "who's": 'whose' }),
  { ...saRule('\\bW\\b(?=\\s+(?:been|not)\\b)', { its: "it's" }), notAfter: /\bof\s+$/i },
  { re: /\b(?:could|would|should)\s+(of)\b/gi, to: 'have', narrationOnly: true },
  saRule('\\bW\\b(?=\\s+of\\s+\\w)', { isle: 'aisle' }),
  { re: /\btrees\s+(bare)\s+fruit\b/gi, to: 'bear' },
  { ...saRule('\\bW\\b(?=\\s+(?:sausage|vodka)\\b)', { polish: 'Polish' }, 'g'), caps: true },
  { ...saRule('\\bW\\b(?=\\s+the\\s+throne\\b)', { rain: 'reign' }), lowerOnly: true },
  saRule('\\bW(?=-year-old)', { too: 'two' }),
  saRule('\\bW\\b(?=\\s+of\\s+the\\s+storm)', { i: 'eye' }),
]`);

// How many times the page's searches whose pattern holds `marker` ran during fn().
function searchesRun(marker, fn) {
  page.run(`globalThis.__runs = 0;
    globalThis.__exec = RegExp.prototype.exec;
    RegExp.prototype.exec = function (s) { if (this.source.includes(${JSON.stringify(marker)})) __runs++; return __exec.call(this, s); };`);
  try {
    fn();
    return page.get('__runs');
  } finally {
    page.run('RegExp.prototype.exec = __exec;');
  }
}

const found = (text, list = RULES) => plain(fn('soundAlikeFindingsWith')(list, text))
  .map((f) => [text.slice(f.start, f.end), f.keys[0], f.fix.with]);

test('sound-alikes: each rule finds its word only where the other was meant', () => {
  const rows = [
    ['Whose going to tell her?', [['Whose', 'whose \u2192 who\'s', 'Who\u2019s']]], // no apostrophes: curly
    ['It was whose turn next?', []],
    ['Tell me who\'s name it is.', [['who\'s', 'who\'s \u2192 whose', 'whose']]],
    ['Its been a long day.', [['Its', 'its \u2192 it\'s', 'It\u2019s']]],
    ['He spoke of its not being ready.', []],
    ['He could of gone.', [['of', 'of \u2192 have', 'have']]],
    ['\u201cHe could of gone,\u201d she said.', []],
    ['We sailed to the Isle of Skye.', []],
    ['She walked down the isle of the church.', [['isle', 'isle \u2192 aisle', 'aisle']]],
    ['Isle of Man ferries left.', [['Isle', 'isle \u2192 aisle', 'Aisle']]],
    ['The trees bare fruit.', [['bare', 'bare \u2192 bear', 'bear']]],
    ['The fruit-trees bare fruit.', []],
    ['I ate polish sausage.', [['polish', 'polish \u2192 Polish', 'Polish']]],
    ['I ate Polish sausage.', []],
    ['The rain the throne saw.', [['rain', 'rain \u2192 reign', 'reign']]],
    ['Rain the throne saw.', []],
    ['Whose-going is odd.', []],
    ['A too-year-old boy.', [['too', 'too \u2192 two', 'two']]], // the rule itself looks for the hyphen
    ['In the I of the storm.', [['I', 'i \u2192 eye', 'eye']]], // I is no name, and its capital is its own
    ['I of the storm, it was.', [['I', 'i \u2192 eye', 'Eye']]],
  ];
  for (const [text, expected] of rows) assert.deepEqual(found(text), expected, text);
});

test('sound-alikes: the fix has the book\u2019s apostrophe', () => {
  assert.deepEqual(found('Whose going? Don\u2019t ask. It\u2019s late.'), [['Whose', 'whose \u2192 who\'s', 'Who\u2019s']]);
  assert.deepEqual(found('Whose going? Don\'t ask. It\u2019s late.'), [['Whose', 'whose \u2192 who\'s', 'Who\u2019s']]);
  assert.deepEqual(found('Whose going? Don\'t ask. It\'s late.'), [['Whose', 'whose \u2192 who\'s', 'Who\'s']]);
  assert.deepEqual(found('Tell me who\u2019s name it is.'), [['who\u2019s', 'who\'s \u2192 whose', 'whose']]);
});

test('sound-alikes: the first rule that finds a word wins, even when its fix is the word itself', () => {
  const list = rules(String.raw`[
    saRule('\\bW\\b(?=\\s+turn\\b)', { whose: 'Whose' }),
    saRule('\\bW\\b(?=\\s+going\\b)', { whose: "who's" }),
    saRule('\\bW\\b', { whose: 'whoze' }),
  ]`);
  assert.deepEqual(found('whose turn', list), []);
  assert.deepEqual(found('whose going', list), [['whose', 'whose \u2192 who\'s', 'who\u2019s']]);
  assert.deepEqual(found('whose car', list), [['whose', 'whose \u2192 whoze', 'whoze']]);
});

test('sound-alikes: a word template matches either apostrophe and takes the longest key first', () => {
  const list = rules(String.raw`[saRule('\\bW\\b', { "they're": 'their', they: 'thay' })]`);
  assert.deepEqual(found('they\u2019re and they\'re and they', list), [
    ['they\u2019re', 'they\'re \u2192 their', 'their'], ['they\'re', 'they\'re \u2192 their', 'their'], ['they', 'they \u2192 thay', 'thay'],
  ]);
  const rule = plain(rules(String.raw`saRule('\\bW\\W+\\bWho', { a: 'b' })`));
  assert.equal(rule.src, '\\bW\\W+\\bWho');
  assert.equal(fn('saRule')('\\bW\\W+\\bWho', { a: 'b' }).re.source, '\\b(a)\\W+\\bWho');
  const nt = rules(String.raw`[{ re: /\b(don't) knows?\b/gi, to: 'doesn\'t' }]`);
  assert.deepEqual(found('He don\u2019t know.', nt), [['don\u2019t', 'don\'t \u2192 doesn\'t', 'doesn\u2019t']]);
});

test('required words: the first plain group of each top-level alternative', () => {
  const rows = [
    ['\\b(their|there)\\b', ['their', 'there']],
    ['\\b(whose)\\b|(?:very )?(?:Who[\'\u2019]s) (name)', ['whose', 'who\'s']],
    ['\\bwho[\'\u2019]s\\b|(whose)', null], // an alternative without a group
    ['\\b(who[\'\u2019]s)\\s+(?:name)', ['who\'s']],
    ['(?:very )?(loose)\\b', ['loose']], // an optional group is passed over
    ['(?<=\\bin\\s+)(tact)', ['tact']], // so is a look-behind
    ['\\b(a\\.m\\.|in-law)', ['a.m.', 'in-law']],
    ['\\b(\\w+)ly\\b', null], // no plain group: the whole text
    ['\\b(their)\\b|\\s(\\w+)', null],
    ['\\b(Polish)\\b', ['polish']],
  ];
  for (const [source, expected] of rows) assert.deepEqual(plain(fn('saRequiredWords')(source)), expected, source);
});

test('a rule whose required words are absent is never run', () => {
  const list = rules(String.raw`[saRule('\\bW\\b(?=\\s+stripes)', { zebra: 'zebu' }), saRule('\\bW\\b', { lion: 'loin' })]`);
  const text = 'The lion slept.\n'.repeat(50);
  assert.equal(searchesRun('zebra', () => assert.equal(found(text, list).length, 50)), 0);
  assert.ok(searchesRun('zebra', () => found(`${text}A zebra stripes.`, list)) > 0, 'with its word in the text it runs');
});

// Words and phrases the rules look for, their look-alikes, and filler.
const VOCABULARY = ['whose going', 'whose turn', 'who\'s name', 'who\u2019s', 'Its been', 'its not', 'of its not being',
  'could of gone', 'would of', 'the isle of the church', 'the Isle of Skye', 'Isle', 'trees bare fruit',
  'fruit-trees bare fruit', 'polish sausage', 'Polish vodka', 'rain the throne', 'Rain the throne', 'I walk everyday',
  'an everyday occurrence', 'every day', 'an every day thing', 'alot of', 'to alot', 'May be we', 'maybe', 'may be',
  'gave into', 'went in to the', 'a part', 'fell a part', 'apart of', 'a sleep', 'fell a sleep', 'with out', 'noone',
  'could\nof gone', 'whose\ngoing', 'trees\nbare fruit', 'the\nisle of'];
const FILLER = 'the and she said he walked down to it was of a her them slowly over hill'.split(' ');
const MARKS = [' ', ' ', ' ', ' ', ', ', '. ', ' \u201c', '\u201d ', ' "', '" ', '-'];

// Paragraphs of filler with the rules' words and phrases here and there, and
// now and then a long one, so each rule's words lie in a few paragraphs only.
function randomText(random) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  const paragraphs = [];
  for (let p = 5 + Math.floor(random() * 80); p > 0; p--) {
    let line = '';
    for (let n = 3 + Math.floor(random() * (random() < 0.1 ? 150 : 25)); n > 0; n--) {
      line += (random() < 0.06 ? pick(VOCABULARY) : pick(FILLER)) + pick(MARKS);
    }
    paragraphs.push(line.trim());
  }
  return paragraphs.join(random() < 0.5 ? '\n' : '\n\n');
}

test('windows never change a result: 200 seeded texts give what every rule on the whole text gives', () => {
  const random = seeded(20261217);
  const withRules = fn('soundAlikeFindingsWith');
  const oneOrTwo = fn('oneOrTwoFindingsWith');
  const o2 = fn('ONE_OR_TWO_RULES');
  let findings = 0;
  for (let i = 0; i < 200; i++) {
    const text = randomText(random);
    const windowed = plain(withRules(RULES, text));
    assert.deepEqual(windowed, plain(withRules(RULES, text, { whole: true })), `text ${i}: ${text.slice(0, 80)}`);
    assert.deepEqual(plain(oneOrTwo(o2, text)), plain(oneOrTwo(o2, text, { whole: true })), `text ${i} (one word or two)`);
    findings += windowed.length;
  }
  assert.ok(findings > 200, 'the texts give the rules something to find');
});

test('windows: around each paragraph with a word, widened to whole paragraphs, joined, or the whole text', () => {
  const windows = (paragraphs, lengths) => {
    const starts = [];
    let at = 0;
    for (const n of lengths) {
      starts.push(at);
      at += n + 1;
    }
    return plain(fn('saWindows')(paragraphs, starts, at - 1));
  };
  const twenty = Array(20).fill(100); // paragraph p starts at 101 * p
  // The paragraph before and after, then 240 characters each side, then whole paragraphs.
  assert.deepEqual(windows([5], twenty), [{ start: 202, end: 908 }]);
  assert.deepEqual(windows([0], twenty), [{ start: 0, end: 403 }]);
  assert.deepEqual(windows([1, 19], twenty), [{ start: 0, end: 504 }, { start: 1616, end: 2019 }]);
  assert.deepEqual(windows([1, 8], twenty), [{ start: 0, end: 1211 }]); // touching windows are joined
  assert.deepEqual(windows([2, 12], twenty), [{ start: 0, end: 605 }, { start: 909, end: 1615 }]);
  assert.deepEqual(windows([2, 12, 17], twenty), [{ start: 0, end: 2019 }]); // more than four fifths: the whole text
  assert.deepEqual(windows([0], [5000]), [{ start: 0, end: 5000 }]);
});

test('one long paragraph runs each rule once over it, not once per place of its word', () => {
  const text = 'The lion slept and the cat woke. '.repeat(2000);
  const rows = [
    // Starts at its word: tried at each place of it, never searching onward.
    [String.raw`saRule('\\bW\\b', { lion: 'loin' })`, 2000],
    // Starts before its word: one search per match, and the last one, which finds none.
    [String.raw`saRule('\\bthe\\s+W\\b', { lion: 'loin' })`, 2001],
  ];
  for (const [rule, searches] of rows) {
    const list = rules(`[${rule}]`);
    assert.equal(searchesRun('lion', () => assert.equal(found(text, list).length, 2000)), searches, rule);
  }
});

test('a rule tried where its words start finds what a search over the whole text finds', () => {
  // Words inside other words, a match that swallows the next place, both apostrophes.
  const list = rules(String.raw`[saRule('\\bW\\b(?:\\s+W\\b)?', { its: "it's", "it's": 'its' }), saRule('W', { lion: 'loin' })]`);
  const text = 'Its bits; its its. It\u2019s sits. Lions, lion.\nDandelion its';
  const run = (whole) => plain(fn('soundAlikeFindingsWith')(list, text, whole ? { whole: true } : undefined));
  assert.ok(run(false).length > 0);
  assert.deepEqual(run(false), run(true));
});

test('the report entry: every finding fixed on its own', () => {
  page.run(String.raw`SOUND_ALIKE_RULES = [saRule('\\bW\\b(?=\\s+going)', { whose: "who's" })]; proseResetMemos();`);
  try {
    const entry = plain(fn('soundAlikeSummary')('Whose going? And whose going now?'));
    assert.deepEqual(entry, { total: 2, items: { 'whose \u2192 who\'s': 2 }, others: { 'whose \u2192 who\'s': 'each' }, single: { 'whose \u2192 who\'s': true } });
  } finally {
    page.run('SOUND_ALIKE_RULES = [...SOUND_ALIKE_RULES_A_F, ...SOUND_ALIKE_RULES_G_P, ...SOUND_ALIKE_RULES_Q_Z]; proseResetMemos();');
  }
});

test('generated rules: the word after, the word before, and the phrases around the wrong one', () => {
  fn('fillProseTables')({
    SA_DATA_NEXT: 'loose>lose:weight sleep',
    SA_DATA_PREV: 'piece>peace:in at',
    SA_DATA_THREE: 'there>their/Lwith.all/Mof.own/Rown.way',
    SA_DATA_FOUR: 'bored>board/Aof.the.ship/Dwent.on.the',
  });
  page.run('proseResetMemos()');
  try {
    const rows = [
      ['Do not loose weight.', [['loose', 'loose \u2192 lose', 'lose']]],
      ['Do not loose  weight.', [['loose', 'loose \u2192 lose', 'lose']]], // spaces only
      ['Do not loose, weight.', []], // a comma breaks the pair
      ['A loose-weight rule.', []], // next to a hyphen: no phrase
      ['They lived in piece.', [['piece', 'piece \u2192 peace', 'peace']]],
      ['with all there things', [['there', 'there \u2192 their', 'their']]],
      ['a mind of there own', [['there', 'there \u2192 their', 'their']]],
      ['There own way was best.', [['There', 'there \u2192 their', 'Their']]],
      ['He met There own way.', []], // a capital mid-sentence is a name
      ['They went on the bored at noon.', [['bored', 'bored \u2192 board', 'board']]],
      ['The bored of the ship met.', [['bored', 'bored \u2192 board', 'board']]],
      ['with all there\u2019s things', []], // a contraction is no word here
      ['Loose weight, they said: \u201cI can\u2019t loose weight.\u201d', [
        ['Loose', 'loose \u2192 lose', 'Lose'], ['loose', 'loose \u2192 lose', 'lose']]],
    ];
    for (const [text, expected] of rows) assert.deepEqual(found(text, []), expected, text);
    // A hand-written rule's place is kept; the generated one adds only where none starts.
    const list = rules(String.raw`[saRule('\\bW\\b', { loose: 'loosen' })]`);
    assert.deepEqual(found('Do not loose weight in piece.', list),
      [['loose', 'loose \u2192 loosen', 'loosen'], ['piece', 'piece \u2192 peace', 'peace']]);
  } finally {
    fn('fillProseTables')({});
    page.run('proseResetMemos()');
  }
});

test('the misspellings a rule fixes wherever they stand, for the spell check', () => {
  page.run(String.raw`SOUND_ALIKE_RULES = [
    saRule('\\bW\\b', { irregardless: 'regardless' }),
    { ...saRule('\\bW\\b', { supposably: 'supposedly' }), narrationOnly: true },
    saRule('\\bW\\b(?=\\s+going)', { whose: "who's" }),
    { ...saRule('\\bW\\b', { thier: 'their' }), notAfter: /x$/ },
  ]; proseResetMemos();`);
  try {
    const words = plain([...fn('soundAlikeWholeWords')()]);
    assert.deepEqual(words.slice(0, 2), [['irregardless', 'regardless'], ['supposably', 'supposedly']]);
    assert.ok(words.some(([w, fix]) => w === 'alot' && fix === 'a lot'), 'one word or two\u2019s whole words too');
    assert.ok(!words.some(([w]) => w === 'whose' || w === 'thier' || w === 'every day' && false));
    assert.ok(!words.some(([w]) => w === 'everyday'), 'a word fixed only in some places is not one');
  } finally {
    page.run('SOUND_ALIKE_RULES = [...SOUND_ALIKE_RULES_A_F, ...SOUND_ALIKE_RULES_G_P, ...SOUND_ALIKE_RULES_Q_Z]; proseResetMemos();');
  }
});
