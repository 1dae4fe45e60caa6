'use strict';
// Who says each line (each tag shape in both word orders, the tag's side, a
// line calling someone, speech announced or only told, the back-and-forth,
// the writer's answers, someone unnamed, the depth cap and the voice that
// rules a guess out), the "I" of a first-person book, one speaker's lines and
// how each character talks. Names are invented; the texts are small fixtures.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);

const NAMES = ['Tom Hale', 'Anna Vire', 'Bess Hale'];
// The cast's keys are single words: the writer's genders for them.
const GENDERS = { Tom: 'm', Anna: 'f', Bess: 'f' };
const MOTHER = [{ who: 'Bess Hale', role: 'mother', of: 'Tom Hale' }];

function speakers(text, opts, names = NAMES) {
  const found = fn('dialogueSpeakers')(text, fn('speakerWho')(names), { genders: GENDERS, ...(opts || {}) });
  return plain(found.quotes.map((q, i) => [text.slice(q.start, q.end), found.speaker(i), found.howOf(i), found.levelOf(i)]));
}

// Tom named often enough for who's who to be sure of "he".
const TOM_HERE = 'Tom walked in. He sat down.\n';

test('a tag names the speaker, the verb first or later, before or after the line', () => {
  const rows = [
    // [text, speaker of the first line, how]
    ['"Hello," said Tom.', 'Tom Hale', 'tag'],
    ['"Hello," Tom said quietly.', 'Tom Hale', 'tag'],
    ['Tom said quietly, "Hello."', 'Tom Hale', 'tag'],
    ['Said Anna, "Hello."', 'Anna Vire', 'tag'],
    ['"Hello," said Anna Vire.', 'Anna Vire', 'tag'],
    // A first name, then a surname two names share: the run's last known word.
    ['"Hello," said Tom Hale.', 'Tom Hale', 'tag'],
    // A surname two names share names no one.
    ['"Hello," said Mr Hale.', null, null],
    // he or she: the one who's who is sure of, as a guess.
    [`${TOM_HERE}"Hello," he said.`, 'Tom Hale', 'tag-he'],
    [`${TOM_HERE}"Hello," said he.`, 'Tom Hale', 'tag-he'],
    // Someone's voice, and the one heard.
    ['"Go," Anna\u2019s voice boomed.', 'Anna Vire', 'tag'],
    ['Anna\u2019s voice boomed, "Go."', 'Anna Vire', 'tag'],
    ['"Go," she heard Tom\u2019s voice.', 'Tom Hale', 'tag'],
    // A family link's person, by the name or by the pronoun.
    [`${TOM_HERE}"Go," said Tom\u2019s mum.`, 'Bess Hale', 'tag-he'],
    [`${TOM_HERE}"Go," said his mother.`, 'Bess Hale', 'tag-he'],
    // Unnamed people: no one, and nothing further is tried.
    [`${TOM_HERE}"Go," said someone.`, null, null],
    ['Anna looked up. "Get out," the old Yama said.', null, null],
    [`Anna looked up. "Go," said a voice.`, null, null],
    [`${TOM_HERE}"Go," said his servant.`, null, null],
    [`${TOM_HERE}"Go," his servant said.`, null, null],
    // "I" with no narrator is someone unnamed; the writer's narrator is sure.
    ['Anna looked up. "Hello," said I.', null, null],
    // A speech word after and/then is no tag: the narration answers.
    ['"Go." Then Tom said nothing more.', 'Tom Hale', 'narration'],
  ];
  for (const [text, who, how] of rows) {
    const [, speaker, found] = speakers(text, { family: MOTHER })[0];
    assert.deepEqual([speaker, found], [who, how], text);
  }
  assert.deepEqual(speakers('"Hello," said I.', { narrator: 'Anna Vire' })[0].slice(1), ['Anna Vire', 'tag', 'sure']);
});

test('the tag before comes first after a comma or colon; a line cut off by a comma shares its tag', () => {
  const rows = [
    // Before the quote ends in a colon: the tag before wins over the one after.
    ['Anna said: "Go," said Tom.', [['Anna Vire', 'tag']]],
    // Otherwise the tag after wins.
    ['Anna nodded. "Go," said Tom.', [['Tom Hale', 'tag']]],
    // "…," she said, "…": the tag of both lines.
    ['"Yes," said Anna, "I will."', [['Anna Vire', 'tag'], ['Anna Vire', 'tag']]],
    // After a finished line the clause leads into the next one only.
    ['"Yes." Anna said: "I will."', [['Anna Vire', 'paragraph'], ['Anna Vire', 'tag']]],
    ['"Yes." Tom said, "I will."', [['Tom Hale', 'paragraph'], ['Tom Hale', 'tag']]],
  ];
  for (const [text, want] of rows) assert.deepEqual(speakers(text).map((r) => r.slice(1, 3)), want, text);
});

test('a line calling someone by name is never theirs but by their own tag', () => {
  const rows = [
    ['"Sit down, Anna," said Anna.', 'Anna Vire', 'tag'],
    ['"Sit down, Anna," said Tom.', 'Tom Hale', 'tag'],
    // The narration names Anna, but the line calls her: no one.
    ['Anna turned. "Sit down, Anna."', null, null],
    // A he the line calls is refused too.
    [`${TOM_HERE}"Sit down, Tom," he said.`, null, null],
  ];
  for (const [text, who, how] of rows) assert.deepEqual(speakers(text).at(-1).slice(1, 3), [who, how], text);
  // The line after one that ends by calling someone is theirs.
  assert.deepEqual(speakers('"Hi, Anna," said Tom.\n"Hi, Tom."').map((r) => r.slice(1, 3)),
    [['Tom Hale', 'tag'], ['Anna Vire', 'called']]);
});

test('speech the paragraph before announces, but never speech only told', () => {
  const rows = [
    ['Anna put down her cup and Anna whispered.\n"Right."', 'Anna Vire', 'announced'],
    ['The fire was low. At last Tom answered.\n"Right."', 'Tom Hale', 'announced'],
    ['Tom said that he was off.\n"Right."', null, null],
    ['Tom asked whether they could go.\n"Right."', null, null],
    ['Tom heard the bell.\n"Right."', null, null],
  ];
  for (const [text, who, how] of rows) assert.deepEqual(speakers(text).at(-1).slice(1, 3), [who, how], text);
});

test('untagged lines take turns; a long run ends and answers every line', () => {
  assert.deepEqual(speakers('"Come," said Tom.\n"No," said Anna.\n"Yes."\n"No."').map((r) => r.slice(1, 4)), [
    ['Tom Hale', 'tag', 'sure'], ['Anna Vire', 'tag', 'sure'], ['Tom Hale', 'turns', 'likely'], ['Anna Vire', 'turns', 'likely']]);
  const run = ['"Come," said Tom.', '"No," said Anna.'];
  for (let i = 0; i < 20; i++) run.push(i % 2 ? '"No."' : '"Yes."');
  const found = speakers(run.join('\n'));
  assert.equal(found.length, 22);
  found.slice(2).forEach((r, i) => assert.deepEqual(r.slice(1, 3), [i % 2 ? 'Anna Vire' : 'Tom Hale', 'turns'], `line ${i + 3}`));
  // A line in a paragraph with two untagged lines is no turn.
  assert.deepEqual(speakers('"Come," said Tom.\n"No," said Anna.\n"Yes." "Yes."').slice(2).map((r) => r[1]), [null, null]);
});

test('the writer\'s answers win: theirs, and not theirs', () => {
  const text = '"Come," said Tom.\n"No," said Anna.\n"Yes."';
  const quotes = fn('dialogueQuotes')(text).ranges;
  const code = (i) => fn('speakerLineCode')(text, quotes[i]);
  const rows = [
    [{ said: { [code(0)]: 'Anna Vire' } }, 0, ['Anna Vire', 'yours', 'sure']],
    [{ said: { [code(2)]: 'Bess Hale' } }, 2, ['Bess Hale', 'yours', 'sure']],
    // Not Tom's: a named tag refused gives no one.
    [{ notSaid: { [code(0)]: ['Tom Hale'] } }, 0, [null, null, null]],
    // A turn refused gives no one.
    [{ notSaid: { [code(2)]: ['Tom Hale'] } }, 2, [null, null, null]],
  ];
  for (const [opts, at, want] of rows) assert.deepEqual(speakers(text, opts)[at].slice(1), want, JSON.stringify(opts));
});

// Tom's sure lines never say "ahoy"; Anna's do. A guessed line of Tom's with
// "ahoy" in it is dropped once Tom has enough sure lines.
function voiceText(tomLines, annaAhoy, annaPlain, word = 'ahoy') {
  const out = [];
  for (let i = 0; i < tomLines; i++) out.push('"Fine," said Tom.');
  for (let i = 0; i < annaAhoy; i++) out.push(`"${word[0].toUpperCase()}${word.slice(1)} there," said Anna.`);
  for (let i = 0; i < annaPlain; i++) out.push('"Well," said Anna.');
  out.push(`Tom waved. "${word[0].toUpperCase()}${word.slice(1)}."`);
  return out.join('\n');
}

test('a guess is dropped when the speaker never says a word another often says', () => {
  const rows = [
    // [Tom's sure lines, Anna's lines with the word, Anna's lines without, word, Tom kept]
    [30, 5, 0, 'ahoy', false],
    [29, 5, 0, 'ahoy', true],
    [30, 4, 0, 'ahoy', true],
    // 5 of 40 lines is under 15% of Anna's.
    [30, 5, 35, 'ahoy', true],
    // 5 of 30 lines: 16.7%, but (1 − 0.167)^30 is over 0.001.
    [30, 5, 25, 'ahoy', true],
    // A common word never rules out.
    [30, 5, 0, 'think', true],
  ];
  for (const [tom, ahoy, plainLines, word, kept] of rows) {
    const last = speakers(voiceText(tom, ahoy, plainLines, word)).at(-1);
    assert.deepEqual(last.slice(1, 3), kept ? ['Tom Hale', 'narration'] : [null, null], `${tom} ${ahoy} ${plainLines} ${word}`);
  }
});

test('who each word is: first and last words, titles dropped, shared words no one\'s', () => {
  const who = plain(Object.fromEntries(fn('speakerWho')(['Tom Hale', 'Tom Vire', 'Mr. Darcy', 'Anna Vire', 'lily', 'Dr Ann Mary Blake'])));
  assert.deepEqual(who, { Hale: 'Tom Hale', Darcy: 'Mr. Darcy', Anna: 'Anna Vire', Ann: 'Dr Ann Mary Blake', Blake: 'Dr Ann Mary Blake' });
});

test('the "I" of the book: called in the lines next to "said I", twice and twice as often as the next', () => {
  const pair = (name) => `"Hello, ${name}," said Anna.\n"Hi," said I.`;
  const rows = [
    [[pair('Tom')], null],
    [[pair('Tom'), pair('Tom')], 'Tom Hale'],
    [[pair('Tom'), pair('Tom'), pair('Bess')], 'Tom Hale'],
    [[pair('Tom'), pair('Tom'), pair('Bess'), pair('Bess')], null],
    [[pair('Tom'), pair('Tom'), pair('Tom'), pair('Bess'), pair('Bess')], null],
    // "I replied" and "dear Tom" count; "began I" never does.
    [['"Oh, my dear Tom!"\n"Yes," I replied.', '"Tom!"\n"Yes," I said.'], 'Tom Hale'],
  ];
  const who = fn('speakerWho')(NAMES);
  for (const [pieces, want] of rows) assert.equal(fn('bookNarrator')(pieces.join('\n'), who), want, pieces.join(' / '));
  assert.deepEqual([...fn('bookNarratorLines')('"A," said I. "B," I quietly began. "C," I quietly answered. "D," asked I.')], [0, 2, 3]);
});

test('one speaker\'s lines: their codes and how sure each is', () => {
  const text = '"Come," said Tom.\n"No," said Anna.\n"Yes."\nAnna smiled. "Maybe."';
  const quotes = fn('dialogueQuotes')(text).ranges;
  const code = fn('speakerLineCode')(text, quotes[3]);
  const found = fn('speakerLineFindings')(text, { speaker: 'Tom Hale', names: NAMES, genders: GENDERS, said: { [code]: 'Tom Hale' } });
  assert.deepEqual(plain(found.map((f) => [text.slice(f.start, f.end), f.kind, f.note, f.line === fn('speakerLineCode')(text, f)])), [
    ['"Come,"', 'words', 'Sure', true], ['"Yes."', 'words', 'A best guess', true], ['"Maybe."', 'words', 'You said so', true]]);
  assert.deepEqual(plain(fn('speakerLineFindings')(text, { names: NAMES })), []);
  assert.deepEqual(plain(fn('speakerLineFindings')('', { speaker: 'Tom Hale' })), []);
  // The report finds the lines by the locator's name.
  assert.equal(fn('proseLocatorOf')('lines'), fn('speakerLineFindings'));
});

test('own words by Dunning\'s G², worked by hand', () => {
  const rows = [
    // [a, b, speaker words, other words, G² to two places, kept]
    [10, 0, 100, 900, 46.05, true],
    [3, 27, 100, 900, 0, false],
    [5, 5, 200, 800, 4.46, false],
    [6, 1, 100, 900, 22.10, true],
  ];
  for (const [a, b, sw, ow, g2, kept] of rows) {
    const got = fn('voiceG2')(a, b, sw, ow);
    assert.equal(Number(got.toFixed(2)), g2, `${a} ${b}`);
    const e1 = (sw * (a + b)) / (sw + ow);
    assert.equal(a / e1 > 1 && got >= 10.83, kept, `${a} ${b} kept`);
  }
});

test('how each character talks: rates against the others, and own words', () => {
  const lines = [];
  for (let i = 0; i < 10; i++) lines.push('"Blimey, it\'s the lighthouse! Isn\'t it?" said Tom.');
  for (let i = 0; i < 10; i++) lines.push('"The evening is calm. The sea is grey," said Anna.');
  const voices = plain(fn('characterVoices')(lines.join('\n'), NAMES, { genders: GENDERS }));
  assert.deepEqual(Object.keys(voices).sort(), ['Anna Vire', 'Tom Hale']);
  const tom = voices['Tom Hale'];
  assert.deepEqual([tom.lines, tom.words, tom.sentences, tom.counts.questions, tom.counts.contractions], [10, 60, 20, 10, 20]);
  assert.equal(tom.questions, 50);
  assert.equal(tom.perSentence, 3);
  assert.equal(tom.others.perSentence, 4);
  assert.equal(tom.others.questions, 0);
  assert.equal(tom.own.some((o) => o.word === 'lighthouse' && o.count === 10), true);
  assert.deepEqual(voices['Anna Vire'].own.map((o) => o.word).includes('lighthouse'), false);
  // A capitalised word counts as an own word only at a sentence start.
  const named = plain(fn('characterVoices')(['"Ask Lighthouse Mary," said Tom.', '"Ask Lighthouse Mary," said Tom.',
    '"Ask Lighthouse Mary," said Tom.', '"Well," said Anna.'].join('\n'), NAMES, {}));
  assert.equal(named['Tom Hale'].own.some((o) => o.word === 'lighthouse' || o.word === 'mary'), false);
  assert.deepEqual(plain(fn('characterVoices')('', NAMES, {})), {});
});
