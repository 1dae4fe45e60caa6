'use strict';
// Moments: which one shows when several are due, the goal moment once a day,
// the reminder offer's time and its limit of three, the rating moment's first
// line, a chapter finished, and the closed moments remembered.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/dates.js', 'ext/progress.js', 'ext/badges.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

const TODAY = '2026-03-05';
const DOC = 'url:doc';
const GOAL = `goal:${DOC}:${TODAY}`;

function ctx(extra = {}) {
  return {
    tab: 'write', docKey: DOC, today: TODAY, seen: {}, goalMet: false, wordsToday: 300, goal: 1000, minutes: 0, streak: 1,
    slips: null, share: false, remindSet: null, reminders: 0, reminderTime: '10:15', reminderShown: '10:15',
    earned: {}, writeDays: 0, goalShownToday: false, chapter: null, structure: false,
    siteName: 'quillbrook.invalid', reviewAddress: 'https://quillbrook.invalid/review/?from=app-rate&app=desktop', locale: 'en-GB',
    ...extra,
  };
}

const CHAPTER = { id: 'chapter:url:doc:abc', title: 'Chapter 11 is done: 3,000 words.', body: '', link: null, actions: [] };

test('which moment shows when several are due', () => {
  const met = { goalMet: true, wordsToday: 1200 };
  const cases = [
    ['nothing due', {}, null],
    ['Edit shows only its introduction', { tab: 'edit', ...met, chapter: CHAPTER }, 'editIntro'],
    ['Edit after its introduction shows nothing', { tab: 'edit', ...met, seen: { editIntro: TODAY }, chapter: CHAPTER }, null],
    ['the goal comes before everything on Write', { ...met, remindSet: '9:00', streak: 9, chapter: CHAPTER }, GOAL],
    ['then a reminder just set', { ...met, seen: { [GOAL]: TODAY }, remindSet: '9:00', chapter: CHAPTER }, 'remindSet'],
    ['then the reminder offer, once the goal moment is closed', { ...met, seen: { [GOAL]: TODAY }, chapter: CHAPTER }, 'remindAsk'],
    ['no offer with reminders set', { ...met, seen: { [GOAL]: TODAY }, reminders: 1, streak: 9 }, 'rateAsk'],
    ['no rating on a day the goal moment showed', { ...met, seen: { [GOAL]: TODAY, remindAsk: TODAY }, streak: 9, goalShownToday: true, chapter: CHAPTER }, CHAPTER.id],
    ['the rating once the offer was answered', { ...met, seen: { [GOAL]: TODAY, remindAsk: TODAY }, streak: 9, chapter: CHAPTER }, 'rateAsk'],
    ['a chapter last', { seen: { rateAsk: TODAY }, streak: 9, chapter: CHAPTER }, CHAPTER.id],
    ['the rating only once', { seen: { rateAsk: '2026-01-01' }, streak: 9 }, null],
  ];
  for (const [name, extra, id] of cases) {
    const moment = call('chooseMoment', ctx(extra));
    assert.equal(moment ? moment.id : null, id, name);
  }
});

test('the goal moment: once per day per document, in words or in minutes, with its streak and slips', () => {
  const goal = (extra) => call('chooseMoment', ctx({ goalMet: true, ...extra }));
  assert.deepEqual(goal({ wordsToday: 1250, streak: 4 }), {
    id: GOAL, title: '1,250 words today. That\u2019s 4 days in a row.', body: '', link: null, actions: [],
  });
  assert.equal(goal({ wordsToday: 120, minutes: 30, streak: 1 }).title, '30 minutes of writing today.');
  assert.equal(goal({ wordsToday: 120, minutes: 1, streak: 2 }).title, '1 minute of writing today. That\u2019s 2 days in a row.');
  const slips = goal({ wordsToday: 1000, slips: [{ text: '\u201Cthe the\u201D' }], share: true });
  assert.equal(slips.body, 'A quick look at today\u2019s words: \u201Cthe the\u201D.');
  assert.deepEqual(slips.actions, [['Share', 'share'], ['Show the slip', 'slips']]);
  assert.deepEqual(goal({ wordsToday: 1000, slips: [{ text: 'a' }, { text: 'b' }] }).actions, [['Show the slips', 'slips']]);
  assert.equal(goal({ wordsToday: 1000, slips: [] }).body, 'A quick look at today\u2019s words: no slips.');
  assert.equal(goal({ wordsToday: 1000, seen: { [GOAL]: TODAY }, reminders: 3 }), null, 'closed today');
  assert.equal(goal({ wordsToday: 1000, seen: { [`goal:${DOC}:2026-03-04`]: '2026-03-04' } }).id, GOAL, 'closed yesterday');
  assert.equal(goal({ wordsToday: 1000, docKey: 'url:other', seen: { [GOAL]: TODAY } }).id, `goal:url:other:${TODAY}`);
});

test('the reminder offer: now rounded to the quarter hour, wrapping at midnight, and at most three', () => {
  const at = (h, m) => call('quarterHourOf', new Date(2026, 2, 5, h, m));
  assert.deepEqual([at(10, 7), at(10, 8), at(10, 53), at(23, 53), at(0, 0), at(23, 37)],
    ['10:00', '10:15', '11:00', '00:00', '00:00', '23:30']);
  const offer = call('chooseMoment', ctx({ goalMet: true, seen: { [GOAL]: TODAY }, reminderTime: '00:00', reminderShown: '12:00 am' }));
  assert.deepEqual(offer.actions, [['Remind me at 12:00 am', 'remind', '00:00'], ['Not now', 'close']]);
  let list = [];
  for (let i = 0; i < 3; i++) list = call('reminderAdded', list, '09:00', `r${i}`);
  assert.equal(list.length, 3);
  assert.equal(call('reminderAdded', list, '10:00', 'r3'), null);
});

test('the rating moment\u2019s first line', () => {
  const line = (extra) => {
    const m = call('chooseMoment', ctx(extra));
    return m ? m.title : null;
  };
  assert.equal(line({ earned: { halfway: { date: '2026-03-03' } }, streak: 9 }), 'You earned Halfway There. Is Quillbrook helping?');
  assert.equal(line({ earned: { halfway: { date: '2026-03-02' } }, streak: 7 }), '7 days in a row. Is Quillbrook helping?');
  assert.equal(line({ earned: { words1k: { date: TODAY } }, streak: 6, writeDays: 7 }), '7 days of writing. Is Quillbrook helping?');
  assert.equal(line({ streak: 6, writeDays: 6 }), null);
  const m = call('chooseMoment', ctx({ streak: 7 }));
  assert.equal(m.body, 'A review on quillbrook.invalid helps other writers find it. It takes a minute.');
  assert.deepEqual(m.link, ['Write a review', 'https://quillbrook.invalid/review/?from=app-rate&app=desktop']);
});

test('a chapter finished: exactly one chapter more than remembered', () => {
  const chapters = (n, words = () => 3000) => Array.from({ length: n }, (_, i) => ({ label: `Chapter ${i + 1}`, words: words(i) }));
  const cases = [
    ['12 found where 11 were remembered: the 11th is done', chapters(12), 11, 'Chapter 11 is done: 3,000 words.'],
    ['15 found where 11 were remembered', chapters(15), 11, null],
    ['a first count', chapters(12), undefined, null],
    ['fewer than 2 chapters', chapters(1), 0, null],
    ['the same count', chapters(11), 11, null],
  ];
  for (const [name, list, remembered, title] of cases) {
    const found = call('chapterMoment', list, remembered, DOC, 'en-GB');
    assert.equal(found.moment ? found.moment.title : null, title, name);
    assert.equal(found.count, list.length, `${name}: the count to remember`);
  }
  const body = (words) => call('chapterMoment', chapters(4, (i) => (i === 2 ? words : 1000)), 3, DOC, 'en-GB').moment.body;
  assert.equal(body(1200), 'That\u2019s longer than your average chapter. Bird\u2019s Eye has it with the others.');
  assert.equal(body(800), 'That\u2019s shorter than your average chapter. Bird\u2019s Eye has it with the others.');
  assert.equal(body(1100), 'About as long as your average chapter. Bird\u2019s Eye has it with the others.');
  assert.equal(call('chapterMoment', chapters(2), 1, DOC, 'en-GB').moment.body, 'Bird\u2019s Eye has it with the others.');
  const long = call('chapterMoment', [{ label: 'A chapter whose heading runs on for far too many words', words: 10 }, { label: 'Next' }], 1, DOC, 'en-GB');
  assert.equal(long.moment.title, 'A chapter whose heading runs on for far\u2026 is done: 10 words.');
  assert.match(long.moment.id, /^chapter:url:doc:[0-9a-z]+$/);
  assert.deepEqual(long.moment.actions, [['Open in Edit', 'chapter', 'A chapter whose heading runs on for far too many words']]);
});

test('closed moments are remembered, the oldest dropped past 300', () => {
  let seen = {};
  for (let i = 0; i < 305; i++) seen = call('momentsSeenWith', seen, `m${i}`, TODAY);
  const keys = Object.keys(seen);
  assert.deepEqual([keys.length, keys[0], keys[299]], [300, 'm5', 'm304']);
  seen = call('momentsSeenWith', seen, 'm5', '2026-03-06');
  assert.deepEqual([Object.keys(seen)[0], Object.keys(seen)[299], seen.m5], ['m6', 'm5', '2026-03-06']);
});
