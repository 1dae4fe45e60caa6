'use strict';
// Punctuation consistency: per check, a table of texts with the findings
// expected (key, the replaced stretch, what goes instead, the label) and the
// book's way. For every row the summary counts what the locator finds, and the
// text with every fix typed in is checked again and found clean.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
const CODE = {
  dialogueQuotes: ['dialogueQuoteFindings', 'findDialogueQuotes'],
  dashes: ['dashFindings', 'findDashes'],
  quoteMarks: ['quoteMarkFindings', 'findQuoteMarks'],
  ellipses: ['ellipsisFindings', 'findEllipses'],
  spacing: ['spacingFindings', 'findSpacing'],
  chicago: ['chicagoFindings', 'findChicago'],
};

function run(check, text) {
  const found = plain(fn(CODE[check][0])(text));
  const entry = plain(fn(CODE[check][1])(text, {}, null));
  return { found, entry };
}

// The edits of a finding's fix, as the panel's Fix makes them.
function fixEdits(text, entry, f) {
  const key = f.keys[0];
  const fix = { with: entry.others[key], exact: entry.exact, pair: entry.pair };
  if (entry.replaceMap) fix.map = entry.replaceMap;
  return plain(fn('replacementEdits')(text, [f], fix));
}

function applyEdits(text, edits) {
  let out = text;
  for (const e of edits.slice().sort((a, b) => b.start - a.start)) out = out.slice(0, e.start) + e.with + out.slice(e.end);
  return out;
}

// Each finding as [key, replaced text, replacement, label].
function described(text, entry, found) {
  return found.map((f) => {
    const edits = fixEdits(text, entry, f);
    const from = edits.map((e) => text.slice(e.start, e.end)).join('|');
    return [f.keys[0], from, edits.map((e) => e.with).join('|'), entry.labels[f.keys[0]]];
  });
}

function checkRows(check, rows) {
  for (const [text, expected, summary = {}, afterFix = []] of rows) {
    const { found, entry } = run(check, text);
    assert.deepEqual(described(text, entry, found), expected, `${check}: ${text}`);
    assert.equal(entry.total, found.length, `${check} total: ${text}`);
    const items = {};
    for (const f of found) items[f.keys[0]] = (items[f.keys[0]] || 0) + 1;
    assert.deepEqual(entry.items, items, `${check} items: ${text}`);
    for (const [field, value] of Object.entries(summary)) assert.deepEqual(entry[field], value, `${check} ${field}: ${text}`);
    const edits = found.flatMap((f) => fixEdits(text, entry, f));
    const fixed = applyEdits(text, edits);
    assert.deepEqual(run(check, fixed).found.map((f) => f.keys[0]), afterFix, `${check} after the fixes: ${fixed}`);
  }
}

const CURLY_DIALOGUE = '\u201cHello,\u201d she said.\n\u201cYes,\u201d he said.\n\u201cGood.\u201d\n';

test('dialogue quotes: lines in the other kind, fixed as a pair in the book\'s marks', () => {
  checkRows('dialogueQuotes', [
    [CURLY_DIALOGUE + '\u2018Come here,\u2019 she said.', [['single', '\u2018|\u2019', '\u201c|\u201d', '\u2018\u2026\u2019 \u2192 \u201c\u2026\u201d']],
      { style: 'double', pair: true, doubles: 3, singles: 1 }],
    ['"Hello," she said.\n"Yes," he said.\n\'Come here,\' she said.', [['single', "'|'", '"|"', "'\u2026' \u2192 \"\u2026\""]]],
    ["'Hello,' she said.\n'Yes,' he said.\n'No,' he said.\n\"Come here,\" she said.",
      [['double', '"|"', "'|'", '"\u2026" \u2192 \'\u2026\'']], { style: 'single' }],
    // A few words quoted inside narration after "of", "like", ...: no line of dialogue.
    [CURLY_DIALOGUE + 'He spoke of \u2018the old days,\u2019 and smiled.', []],
    [CURLY_DIALOGUE + 'She sang it like \u2018a queen!\u2019 she said.', []],
    // Quoted words after another word, or more than six of them, are a line.
    [CURLY_DIALOGUE + 'He spoke of \u2018the old days when we were all so very young and free,\u2019 and smiled.',
      [['single', '\u2018|\u2019', '\u201c|\u201d', '\u2018\u2026\u2019 \u2192 \u201c\u2026\u201d']]],
    // A line left open into the next paragraph, and its close there.
    [CURLY_DIALOGUE + '\u2018And so I went on,\n\u2018and on.\u2019', []],
    ['No dialogue at all.', [], { style: '' }],
  ]);
});

test('dashes: the book\'s way, uneven dashes and ranges', () => {
  const closed = 'She stopped\u2014then went on. He came\u2014and left. It rained\u2014hard.\n';
  checkRows('dashes', [
    [closed + 'She ran - fast.', [['spaced-hyphen', ' - ', '\u2014', 'Spaced hyphen \u2192 closed em dash']], { style: 'closed-em', used: 4 }],
    [closed + 'Read pages 10 - 20 again.', [['range', ' - ', '\u2013', 'Dash in a range of numbers \u2192 closed en dash (10\u201320)']]],
    [closed + 'Read pages 10--20 and 30 \u2013 40.', [
      ['range', '--', '\u2013', 'Dash in a range of numbers \u2192 closed en dash (10\u201320)'],
      ['range', ' \u2013 ', '\u2013', 'Dash in a range of numbers \u2192 closed en dash (10\u201320)']]],
    [closed + 'She ran \u2014fast.', [['uneven', ' \u2014', '\u2014', 'A space on one side only \u2192 closed em dash']]],
    [closed + 'She ran -- fast and ran--far.', [
      ['spaced-double-hyphen', ' -- ', '\u2014', 'Spaced double hyphen \u2192 closed em dash'],
      ['double-hyphen', '--', '\u2014', 'Double hyphen \u2192 closed em dash']]],
    ['She ran \u2013 fast. He ran \u2013 slow. It ran\u2014far.', [['closed-em', '\u2014', ' \u2013 ', 'Closed em dash \u2192 spaced en dash']],
      { style: 'spaced-en' }],
    // Interrupted lines (touching a quote, a line's start or end) and dashes between digits are never counted.
    ['\u201cWait\u2014\u201d she said.\n\u2014and then.\nShe went\u2014\nHe was 5\u20146 then. A well-known man.', [], { used: 0, style: '' }],
    // Scene breaks are no dashes.
    ['She ran - fast.\n- - -\nHe ran - slow.\n---', [], { style: 'spaced-hyphen', used: 2 }],
    // A tie flags only uneven dashes and ranges, fixed to a closed em dash.
    ['She ran - fast. It ran\u2014far. He ran \u2014slow. Pages 3 - 4.', [
      ['uneven', ' \u2014', '\u2014', 'A space on one side only \u2192 closed em dash'],
      ['range', ' - ', '\u2013', 'Dash in a range of numbers \u2192 closed en dash (10\u201320)']], { style: 'tie' },
      // Fixed, the uneven dash makes closed em dashes the book's way.
      ['spaced-hyphen']],
  ]);
});

test('curly or straight quotes: the minority kind, with apostrophes, elisions and feet and inches', () => {
  checkRows('quoteMarks', [
    ['\u201cHello,\u201d she said. \u201cYes.\u201d He didn\'t.', [['straight-apostrophe', "'", '\u2019', "don't \u2192 don\u2019t (apostrophe or closing)"]],
      { style: 'curly', used: 5 }],
    ['\u201cHi,\u201d she said. \u201cNo.\u201d \u201cYes.\u201d He said "go" and \'wait\'.', [
      ['straight-double-open', '"', '\u201c', '" \u2192 \u201c (opening)'],
      ['straight-double-close', '"', '\u201d', '" \u2192 \u201d (closing)'],
      ['straight-single-open', "'", '\u2018', "' \u2192 \u2018 (opening)"],
      ['straight-apostrophe', "'", '\u2019', "don't \u2192 don\u2019t (apostrophe or closing)"]]],
    // An elision after a space is an apostrophe; after a dash a mark opens unless white space follows.
    ['\u201cA,\u201d \u201cB,\u201d \u201cC.\u201d \'Tis late\u2014"now" it is\u2014" he said.', [
      ['straight-apostrophe', "'", '\u2019', "don't \u2192 don\u2019t (apostrophe or closing)"],
      ['straight-double-open', '"', '\u201c', '" \u2192 \u201c (opening)'],
      ['straight-double-close', '"', '\u201d', '" \u2192 \u201d (closing)'],
      ['straight-double-close', '"', '\u201d', '" \u2192 \u201d (closing)']]],
    ['"Hello," she said. "Yes." He didn\u2019t.', [['curly-single', '\u2019', "'", '\u2018 \u2019 \u2192 \'']], { style: 'straight' }],
    // After a digit: feet and inches.
    ['\u201cHe is 5\'10" tall,\u201d she said.', [], { style: 'curly', used: 2 }],
    ['"One," and \u201ctwo.\u201d', [], { style: 'tie' }],
    ['No marks.', [], { style: '', used: 0 }],
  ]);
  const { entry } = run('quoteMarks', '\u201cHello,\u201d she said. He didn\'t.');
  assert.equal(entry.others.all, 'each');
  assert.equal(entry.labels.all, 'curly instead of straight');
  assert.ok(fn('quoteMarkFindings')('\u201cHello,\u201d she said. He didn\'t.')[0].keys.includes('all'));
});

test('ellipses: the book\'s kind, four dots as their three-dot kind, the spaced kind\'s spacing', () => {
  checkRows('ellipses', [
    ['Wait... Go... Now\u2026', [['\u2026', '\u2026', '...', '\u2026 \u2192 ...']], { style: '...', used: 3 }],
    ['Stop.... Go... Now\u2026 Then\u2026 So\u2026', [['....', '....', '.\u2026', '.... \u2192 \u2026'], ['...', '...', '\u2026', '... \u2192 \u2026']],
      { style: '\u2026' }],
    ['Wait . . . go . . . now . . . then . . . so . . . and . . . yes . . . no.\nShe said... no. He said ... yes. ...and then. "...well." It ended....\n...and so on.', [
      ['...', '...', ' . . .', '... \u2192 . . .'],
      ['...', ' ...', ' . . .', '... \u2192 . . .'],
      ['...', ' ...', ' . . .', '... \u2192 . . .'],
      ['^...', '...', '. . .', '... \u2192 . . . (at the start)'],
      ['....', '....', '. . . .', '.... \u2192 . . . .'],
      ['^...', '...', '. . .', '... \u2192 . . . (at the start)']], { style: '. . .' }],
    ['Wait... Go\u2026', [], { style: 'tie', used: 2 }],
    ['Nothing here.', [], { style: '', used: 0 }],
  ]);
});

test('spacing slips: each rule with its exceptions', () => {
  checkRows('spacing', [
    ['She left.  Then he came.', [['double-space', '  ', ' ', 'Two spaces between words']]],
    ['She said , no.', [['space-before,', ' ,', ',', 'Space before a comma']]],
    ['She said ,no more.', [['space-before,', ' ,', ', ', 'Space before a comma']]],
    ['\u201cYes\u201d . She left (slowly) ; then ran !', [
      ['space-before.', ' .', '.', 'Space before a full stop'],
      ['space-before;', ' ;', ';', 'Space before a semicolon'],
      ['space-before!', ' !', '!', 'Space before an exclamation mark']]],
    ['It was version .5 then. She waited . . . and left. Wait . . . . no.', []],
    ['She came,then left;soon after:home. Why?Because!Now. She left.Then he came.', [
      ['no-space-after,', ',', ', ', 'No space after a comma'],
      ['no-space-after;', ';', '; ', 'No space after a semicolon'],
      ['no-space-after:', ':', ': ', 'No space after a colon'],
      ['no-space-after?', '?', '? ', 'No space after a question mark'],
      ['no-space-after!', '!', '! ', 'No space after an exclamation mark'],
      ['no-space-after.', '.', '. ', 'No space after a full stop']]],
    ['See www.example.com,then mail anna@mail.org,or example.net,now. Re:Your letter. He smiled:D and went:p away.', []],
    ['Lt.Col.Smith came at 3:15 to dinner. It cost 3,000.', []],
    ['She was a.b.', []],
  ]);
});

test('Chicago: punctuation inside the closing quote', () => {
  checkRows('chicago', [
    ['She said "Hello".', [['".', '".', '."', 'Full stop outside the closing quote']]],
    ['He called it "the barn", which was odd.', [['",', '",', ',"', 'Comma outside the closing quote']]],
    // A comma before a speech tag is the dialogue punctuation check's: counted there, not twice.
    ['Then "yes", he said.', []],
    ['She said \u201cHello\u201d.', [['\u201d.', '\u201d.', '.\u201d', 'Full stop outside the closing quote']]],
    ['\u201cDo you?\u201d, he asked. \u201cNo!\u201d. The year "1886". He said " , and "so"... then.', []],
  ]);
});

test('Chicago: numbers up to a hundred in words, with every figure the style keeps', () => {
  const row = (text, expected) => [text, expected];
  checkRows('chicago', [
    row('He had 3 sisters and a brother at home.', [['3', '3', 'three', '3 \u2192 three']]),
    row('She was 42 and he was 100 that long year.', [['42', '42', 'forty-two', '42 \u2192 forty-two'], ['100', '100', 'a hundred', '100 \u2192 a hundred']]),
    row('They waited all day. 12 men came at last.', [['^12', '12', 'Twelve', '12 \u2192 Twelve (starting a sentence)']]),
    row('He read it again in Chapter 3 of the book that night.', []),
    row('She slept in room 12 at the back of the inn.', []),
    row('The train left at 3:15 and she missed it again.', []),
    row('About 25 percent of the men stayed behind in town.', []),
    row('She was born on March 4, 1886 in a small town.', []),
    row('They lived at 2 Wickham Place for many long years.', []),
    row('There were 1,000 men and 3.5 miles to go that day.', []),
    row('It cost $5 or \u00a36 and 7% more at 8 p.m. today, he said.', []),
    row('Read pages 10 to 12 and chapters 3 and 4 in the book.', []),
    row('The 4th of them came on the 2nd at 9am with 20mph winds.', []),
    row('She was 5\'10 and he was 6-foot with a 1/2 inch to spare.', [['6', '6', 'six', '6 \u2192 six']]),
    row('The room held 3 1/2 tons of grain for the long winter.', []),
    // After a comma a figure stays while another figure is in the sentence (spelled out, it no longer is).
    ['She counted twice, 5 and then 6 again in the hall.', [['6', '6', 'six', '6 \u2192 six']], {}, ['5']],
    row('She sang, 3 of them following her, down the lane.', [['3', '3', 'three', '3 \u2192 three']]),
    row('It was Catch-22 and an F-16 in the (2) list here.', []),
    row('Number 07 was called at the desk by the clerk.', []),
    row('On the 4 of July they came home to the farm.', []),
    row('BRACTON, L. 3, C. 3. Latin from the books of the laws.', []),
    row('Chapter 3', []),
    row('1. The first thing we did that morning was eat.', []),
    row('He waited\u20143 days passed\u2014and then left for good.', [['3', '3', 'three', '3 \u2192 three']]),
  ]);
  assert.deepEqual([0, 19, 20, 21, 99, 100].map((n) => fn('numberInWords')(n)),
    ['zero', 'nineteen', 'twenty', 'twenty-one', 'ninety-nine', 'a hundred']);
});

test('the rule hooks: a never-flag entry drops a finding, a find-more entry for spacing adds one', () => {
  const hooked = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
  const text = 'He had 3 sisters and 4 brothers.\nShe went away ,then back.';
  const before = plain(hooked.get('chicagoFindings')(text)).map((f) => f.keys[0]);
  assert.deepEqual(before, ['3', '4']);
  hooked.run('PROSE_NEVER_FLAG.push({ check: \'chicago\', word: /3/u, before: /\\bhad\\s+$/u, after: /(?:)/u });'
    + 'PROSE_FIND_MORE.push({ check: \'spacing\', re: / \'s\\b/g, key: \'space-before-apostrophe\' }); proseResetMemos();');
  assert.deepEqual(plain(hooked.get('chicagoFindings')(text)).map((f) => f.keys[0]), ['4']);
  const spacing = plain(hooked.get('spacingFindings')('She went away ,then back.'));
  assert.deepEqual(spacing.map((f) => f.keys[0]), ['space-before,']);
  const added = plain(hooked.get('spacingFindings')('It was John \'s hat , then.'));
  assert.deepEqual(added.map((f) => [f.keys[0], f.start, f.end]), [['space-before-apostrophe', 11, 14], ['space-before,', 18, 20]]);
});

test('editing one paragraph of a long text reads that paragraph again and no other', () => {
  const counted = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
  const lineFns = ['dashLineFindings', 'quoteMarkLineFindings', 'ellipsisLineFindings', 'spacingLineFindings', 'chicagoLineFindings'];
  counted.run(`globalThis.__calls = {};
    for (const name of ${JSON.stringify(lineFns)}) {
      const real = globalThis[name];
      __calls[name] = 0;
      globalThis[name] = (line) => { __calls[name]++; return real(line); };
    }`);
  const paragraphs = Array.from({ length: 2000 }, (_, i) => `Paragraph ${i} went on\u2014and on, "she said"... with ${i % 90} things.`);
  const locators = Object.values(CODE).map(([locator]) => counted.get(locator));
  const first = paragraphs.join('\n');
  for (const locate of locators) locate(first);
  paragraphs[700] = 'A new paragraph - typed here , with 7 things...';
  const second = paragraphs.join('\n');
  counted.run('for (const k of Object.keys(__calls)) __calls[k] = 0;');
  for (const locate of locators) locate(second);
  assert.deepEqual(plain(counted.get('__calls')), Object.fromEntries(lineFns.map((n) => [n, 1])));
});
