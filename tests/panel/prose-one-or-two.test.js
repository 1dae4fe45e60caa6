'use strict';
// One word or two: every fix the rules make, each with a sentence where it is
// meant (the fix applied gives the right sentence) and one where the word is
// right as it stands; the words never flagged; capitals, hyphens, the book's
// apostrophe and the report entry.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
const found = (text) => plain(fn('oneOrTwoFindings')(text));

// The text with every finding's fix applied.
function fixed(text) {
  let out = text;
  for (const f of found(text).reverse()) out = out.slice(0, f.fix.start) + f.fix.with + out.slice(f.fix.end);
  return out;
}

// [key, a sentence that is flagged, the sentence fixed, a sentence left alone]
const DIRECTIONS = [
  ['everyday \u2192 every day', 'I walk everyday.', 'I walk every day.', 'It was an everyday occurrence.'],
  ['every day \u2192 everyday', 'It was an every day occurrence.', 'It was an everyday occurrence.', 'I walk every day to the shop.'],
  ['every where \u2192 everywhere', 'She looked every where.', 'She looked everywhere.', 'Every one of them was there.'],
  ['with out \u2192 without', 'He left with out a word.', 'He left without a word.', 'She read with out loud delight.'],
  ['set up \u2192 setup', 'The set up was perfect.', 'The setup was perfect.', 'They set up the tent.'],
  ['everytime \u2192 every time', 'Everytime he came, it rained.', 'Every time he came, it rained.', 'Every time he came, it rained.'],
  ['alot \u2192 allot', 'They will alot the seats.', 'They will allot the seats.', 'They allot the seats.'],
  ['alot \u2192 a lot', 'We had alot of fun.', 'We had a lot of fun.', 'We had a lot of fun.'],
  ['noone \u2192 no one', 'Noone came.', 'No one came.', 'We heard Noone the singer.'],
  ['eachother \u2192 each other', 'They loved eachother.', 'They loved each other.', 'They loved each other.'],
  ['infact \u2192 in fact', 'It was, infact, true.', 'It was, in fact, true.', 'It was, in fact, true.'],
  ['atleast \u2192 at least', 'Take atleast two.', 'Take at least two.', 'Take at least two.'],
  ['aswell \u2192 as well', 'Bring him aswell.', 'Bring him as well.', 'Bring him as well.'],
  ['incase \u2192 in case', 'Take a coat incase it rains.', 'Take a coat in case it rains.', 'Take a coat in case it rains.'],
  ['inspite \u2192 in spite', 'She went inspite of the rain.', 'She went in spite of the rain.', 'She went in spite of it.'],
  ['alittle \u2192 a little', 'Wait alittle longer.', 'Wait a little longer.', 'Wait a little longer.'],
  ['nevermind \u2192 never mind', 'Oh, nevermind.', 'Oh, never mind.', 'Pay it no nevermind.'],
  ['thankyou \u2192 thank you', 'She said thankyou.', 'She said thank you.', 'She said thank you.'],
  ['infront \u2192 in front', 'He stood infront of us.', 'He stood in front of us.', 'He stood in front of us.'],
  ['ofcourse \u2192 of course', 'Well, ofcourse.', 'Well, of course.', 'Well, of course.'],
  ['everyother \u2192 every other', 'We met everyother week.', 'We met every other week.', 'We met every other week.'],
  ['maybe \u2192 may be', 'It maybe true.', 'It may be true.', 'Maybe it is true.'],
  ['may be \u2192 maybe', 'May be we should go.', 'Maybe we should go.', 'It may be we who go.'],
  ['all ready \u2192 already', 'They had all ready left.', 'They had already left.', 'We were all ready for the trip.'],
  ['already \u2192 all ready', 'We were already to go.', 'We were all ready to go.', 'We were already there.'],
  ['all together \u2192 altogether', 'It was all together different.', 'It was altogether different.', 'We sang all together.'],
  ['altogether \u2192 all together', 'Put it altogether now.', 'Put it all together now.', 'It came altogether too soon.'],
  ['apart \u2192 a part', 'She was apart of the team.', 'She was a part of the team.', 'They stood miles apart of an evening.'],
  ['a part \u2192 apart', 'The old house fell a part.', 'The old house fell apart.', 'She played a part in it.'],
  ['any way \u2192 anyway', 'He went any way.', 'He went anyway.', 'Help in any way.'],
  ['anyway \u2192 any way', 'Is there anyway to help?', 'Is there any way to help?', 'He let her in anyway.'],
  ['sometime \u2192 some time', 'It took sometime to see.', 'It took some time to see.', 'Come and see us sometime.'],
  ['some times \u2192 sometimes', 'Some times we laugh.', 'Sometimes we laugh.', 'At some times we laugh.'],
  ['awhile \u2192 a while', 'Wait for awhile.', 'Wait for a while.', 'Stay awhile.'],
  ['everyone \u2192 every one', 'Everyone of them came.', 'Every one of them came.', 'Everyone came.'],
  ['in to \u2192 into', 'She walked in to the room.', 'She walked into the room.', 'She handed it in to the teacher.'],
  ['into \u2192 in to', 'He gave into temptation.', 'He gave in to temptation.', 'He turned into a frog.'],
  ['workout \u2192 work out', 'It will workout fine.', 'It will work out fine.', 'A good workout helps.'],
  ['work out \u2192 workout', 'The work out was hard.', 'The workout was hard.', 'It will work out fine.'],
  ['knockout \u2192 knock out', 'He tried to knockout the guard.', 'He tried to knock out the guard.', 'It was a knockout.'],
  ['knock out \u2192 knockout', 'It was a knock out.', 'It was a knockout.', 'There was a knock out in the hall.'],
  ['in tact \u2192 intact', 'The vase was in tact.', 'The vase was intact.', 'The vase was intact.'],
  ['a sleep \u2192 asleep', 'She fell a sleep.', 'She fell asleep.', 'It was a sleep without dreams.'],
];

test('one word or two: each fix only in the context its rule names', () => {
  for (const [key, flagged, right, left] of DIRECTIONS) {
    assert.deepEqual(found(flagged).map((f) => f.keys[0]), [key], flagged);
    assert.equal(fixed(flagged), right, flagged);
    assert.deepEqual(found(left), [], left);
  }
});

test('one word or two: any more, on to and onto are never flagged', () => {
  for (const text of ['I don\u2019t go there any more.', 'He moved on to the next.', 'She climbed onto the roof.', 'Any more tea?']) {
    assert.deepEqual(found(text), [], text);
  }
});

test('one word or two: a capital mid-sentence is a name, a hyphen joins, atStart wants a sentence start', () => {
  const rows = [
    ['I played Nevermind the album.', []],
    ['Nevermind, it is fine.', ['Never mind']],
    ['An every-day thing.', []],
    ['A noone-knows place.', []],
    ['She said, may be we should go.', []], // atStart: not at a sentence's start
    ['\u201cMay be we should,\u201d she said.', ['Maybe']],
    ['He said. May be we should go.', ['Maybe']],
    ['\u201cI\u2019m going.\u201d Some times we laugh; everyother day.', ['Sometimes', 'every other']],
    ['I saw her sometime ago, and she will come sometime.', ['some time']],
  ];
  for (const [text, fixes] of rows) assert.deepEqual(found(text).map((f) => f.fix.with), fixes, text);
});

test('one word or two: the report entry has a Fix for each finding on its own', () => {
  const entry = plain(fn('oneOrTwoSummary')('I walk everyday. We had alot of fun. Alot, I said.'));
  assert.deepEqual(entry, {
    total: 3,
    items: { 'everyday \u2192 every day': 1, 'alot \u2192 a lot': 2 },
    others: { 'everyday \u2192 every day': 'each', 'alot \u2192 a lot': 'each' },
    single: { 'everyday \u2192 every day': true, 'alot \u2192 a lot': true },
  });
});

// Each top-level alternative of a rule must hold exactly one capture group,
// or the finding lands on the wrong word.
function groupsPerAlternative(source) {
  const counts = [0];
  let depth = 0;
  for (let i = 0; i < source.length; i++) {
    const c = source[i];
    if (c === '\\') i++;
    else if (c === '[') while (i < source.length && source[i] !== ']') i += source[i] === '\\' ? 2 : 1;
    else if (c === '(') {
      depth++;
      const named = source[i + 2] === '<' && !'=!'.includes(source[i + 3]);
      if (source[i + 1] !== '?' || named) counts[counts.length - 1]++;
    } else if (c === ')') depth--;
    else if (c === '|' && depth === 0) counts.push(0);
  }
  return counts;
}

test('every built-in rule holds exactly one capture group in each top-level alternative', () => {
  for (const list of ['SOUND_ALIKE_RULES', 'ONE_OR_TWO_RULES']) {
    fn(list).forEach((rule, i) => {
      const counts = groupsPerAlternative(rule.re.source);
      assert.ok(counts.every((n) => n === 1), `${list}[${i}] ${rule.re.source.slice(0, 80)}: ${counts}`);
    });
  }
  assert.deepEqual(groupsPerAlternative('\\b(a)\\b|(?:x)(b)(?=c)|[(|]d'), [1, 1, 0]);
});
