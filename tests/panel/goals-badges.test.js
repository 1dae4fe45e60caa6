'use strict';
// Badges: every threshold, words by day across documents and manuscripts,
// lifetime words through roll-overs and folds, the counters each device adds
// to, the one-time streak rebuild, and what the banner and panel show.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/dates.js', 'ext/progress.js', 'ext/badges.js']);
const call = (name, ...args) => plain(page.get(name)(...args));
const ALL = plain(page.get('ALL_BADGES'));
const msOf = (list) => page.get('achManuscriptOf')(list);
const NONE = msOf([]);
const stats = (extra = {}) => ({ ...call('achDefaults'), ...extra });

test('59 badges, the last 18 of them the feature badges', () => {
  assert.equal(ALL.length, 59);
  assert.equal(new Set(ALL.map((b) => b.id)).size, 59);
  assert.deepEqual(ALL.filter((b) => b.feature).map((b) => b.id)[0], 'focus5');
  assert.equal(ALL.filter((b) => b.feature).length, 18);
});

test('each badge is earned at its target and not one below it', () => {
  for (const badge of ALL) {
    for (const [value, earned] of [[badge.target - 1, false], [badge.target, true]]) {
      const s = stats();
      if (badge.counter.startsWith('flags.')) s.flags = { ...s.flags, [badge.counter.slice(6)]: value >= 1 };
      else s[badge.counter] = value;
      const got = page.get('earnBadges')(s, {}, '2026-03-05', NONE);
      assert.equal(Object.hasOwn(got.earned, badge.id), earned, `${badge.id} at ${value}`);
      if (earned) assert.deepEqual(plain(got.earned[badge.id]), { date: '2026-03-05', seen: false });
    }
  }
});

test('words by day: a manuscript\u2019s words moved between its chapters are no new writing', () => {
  const moved = { docs: { A: 0, B: 500 }, net: { A: { v: -500, at: 1 }, B: { v: 500, at: 2 } } };
  const book = msOf([{ id: 'ms1', docKeys: ['A', 'B'] }, { id: 'ms2', docKeys: ['C'] }, { id: 'bad' }]);
  assert.equal(call('dayWords', moved, book), 0);
  assert.equal(call('dayWords', moved, NONE), 500, 'two documents on their own');
  // A cut in one book never takes from another.
  const other = { docs: { A: 0, C: 500 }, net: { A: { v: -500, at: 1 }, C: { v: 500, at: 2 } } };
  assert.equal(call('dayWords', other, book), 500);
  // New writing besides the move counts.
  const more = { docs: { A: 200, B: 700 }, net: { A: { v: -300, at: 1 }, B: { v: 700, at: 2 } } };
  assert.equal(call('dayWords', more, book), 900 - 300);
  assert.equal(call('dayWords', undefined, NONE), 0);
});

test('a manuscript of two documents whose words move between them earns nothing', () => {
  const book = msOf([{ id: 'ms1', docKeys: ['A', 'B'] }]);
  let s = stats({ streakFix: 1 });
  const day = '2026-03-05';
  const note = (docKey, wordsToday, net, now) => page.get('noteWritingStatsIn')(s, {
    docKey, wordsToday, dayPct: 0, overallPct: 10, streak: 0, net, today: day, now,
  }, book);
  s = note('A', 0, -500, 1);
  s = note('B', 500, 500, 2);
  s = note('B', 500, 500, 3); // the same numbers again raise nothing
  assert.equal(s.bestDayWords, 0);
  assert.equal(call('lifetimeWords', s, book), 0);
  const got = call('earnBadges', s, {}, day, book);
  assert.deepEqual(got.newly, []);
});

test('feeding the same day twice never raises a counter', () => {
  let s = stats({ streakFix: 1 });
  const day = '2026-03-05';
  const feed = () => {
    s = page.get('noteWritingStatsIn')(s, {
      docKey: 'A', wordsToday: 1200, dayPct: 120, overallPct: 60, streak: 2, net: 1200, today: day, now: 5,
    }, NONE);
  };
  feed();
  const once = JSON.stringify(s);
  feed();
  assert.equal(JSON.stringify(s), once);
  assert.deepEqual([s.goalDays, s.lastGoalDate, s.bestDayWords, s.maxStreak, s.flags.halfway, s.flags.finish],
    [1, day, 1200, 2, true, false]);
  assert.deepEqual(Object.keys(s.writeDays), [day]);
});

test('lifetime words crossing 1,000 earn both badges in one banner', () => {
  const s = stats({ streakFix: 1, days: { '2026-03-01': 400, '2026-03-02': 300, '2026-03-03': 300 }, lifetimeBase: 0, bestDayWords: 400 });
  const got = call('earnBadges', s, {}, '2026-03-04', NONE);
  assert.deepEqual(got.newly, ['firstWords', 'words1k']);
  const unseen = page.get('unseenBadges')(got.earned);
  assert.deepEqual(call('badgeBannerText', unseen), {
    title: '\u{1F3C5} 2 new badges!', line: '\u270D\uFE0F First Words \u00B7 \u{1F4D6} 1,000 Club', one: null,
  });
  const one = call('badgeBannerText', page.get('unseenBadges')({ words1k: { date: '2026-03-04', seen: false }, firstWords: { seen: true } }));
  assert.deepEqual([one.title, one.line], ['\u{1F4D6} New badge: 1,000 Club', 'Write 1,000 words in total.']);
  const five = Object.fromEntries(['firstWords', 'words1k', 'goalGetter', 'day500', 'streak3'].map((id) => [id, { seen: false }]));
  assert.match(call('badgeBannerText', page.get('unseenBadges')(five)).line, /^✍️ First Words · 📖 1,000 Club · 🎯 Goal Getter \+2 more$/);
});

test('lifetime words: kept days, the day held as today, roll-overs and folds', () => {
  const manuscripts = NONE;
  // Stored before there was a base: the kept days are inside lifetimeWords already.
  const old = stats({ lifetimeWords: 5000, days: { '2026-03-01': 1000, '2026-03-02': 500 } });
  assert.equal(call('lifetimeWords', old, manuscripts), 5000);
  assert.equal(call('lifetimeWords', { ...old, today: { date: '2026-03-03', docs: { A: 250 }, net: {} } }, manuscripts), 5250);

  // The day held as today rolls into the kept days when the next begins.
  const held = stats({ lifetimeBase: 0, today: { date: '2026-03-03', docs: { A: 250, B: 100 }, net: { A: { v: 250, at: 1 } } } });
  const rolled = call('rollOverDay', held, '2026-03-04', manuscripts);
  assert.equal(rolled.today, null);
  assert.deepEqual(rolled.days, { '2026-03-03': 350 });
  assert.deepEqual(rolled.dayDocs['2026-03-03'].docs, { A: 250, B: 100 });
  assert.deepEqual([rolled.lifetimeBase, rolled.lifetimeWords], [0, 350]);
  assert.equal(call('lifetimeWords', rolled, manuscripts), 350);
  assert.equal(call('rollOverDay', held, '2026-03-03', manuscripts).today.date, '2026-03-03', 'the same day holds');

  // Days more than 60 days before today fold into the base.
  const long = stats({
    lifetimeBase: 100, days: { '2026-01-01': 40, '2026-01-02': 60, '2026-02-20': 10 },
    today: { date: '2026-03-03', docs: { A: 5 }, net: {} },
  });
  const folded = call('rollOverDay', long, '2026-03-04', manuscripts);
  assert.deepEqual(folded.days, { '2026-02-20': 10, '2026-03-03': 5 });
  assert.deepEqual([folded.lifetimeBase, folded.foldedUntil, folded.lifetimeWords], [200, '2026-01-02', 215]);
  assert.equal(call('lifetimeWords', folded, manuscripts), 215);
});

test('noteCount adds whole numbers, 1 for 0, fractions below a half and negatives, per device', () => {
  const cases = [[1, 1], [3, 3], [2.6, 3], [0, 1], [0.4, 1], [-5, 1], [NaN, 1], ['7', 1]];
  for (const [n, added] of cases) {
    const s = call('addCountIn', stats({ fixes: 10 }), 'fixes', n, '');
    assert.equal(s.fixes, 10 + added, `noteCount(${n})`);
  }
  let s = stats({ sprintsCompleted: 4, shares: 2 });
  s = call('addCountIn', s, 'fixes', 2, 'dev12345');
  assert.deepEqual(s.countBase, { sprintsCompleted: 4, focusSessions: 0, proAnalyses: 0, shares: 2, fixes: 0, msChecks: 0, fieldGuides: 0 });
  s = call('addCountIn', s, 'shares', 1, 'dev12345');
  assert.deepEqual([s.fixes, s.shares, s.byDevice], [2, 3, { dev12345: { fixes: 2, shares: 1 } }]);
  assert.equal(s.countBase.shares, 2, 'the base is taken once');
});

test('largest-ever values and a scene ticked once a day', () => {
  const s = stats({ maxCast: 6 });
  assert.equal(call('noteMaxStatIn', s, 'maxCast', 5).maxCast, 6);
  assert.equal(call('noteMaxStatIn', s, 'maxCast', 9).maxCast, 9);
  assert.equal(call('noteMaxStatIn', s, 'maxPlaces', 0).maxPlaces, undefined);
  let e = call('noteEditSavedIn', stats({ editDays: { '2026-03-03': true } }), '2026-03-04');
  e = call('noteEditSavedIn', e, '2026-03-04');
  assert.deepEqual([e.editSaves, e.maxEditStreak, Object.keys(e.editDays).length], [1, 2, 2]);
});

test('the one-time rebuild of the best streaks takes back a streak badge no longer reached', () => {
  const docs = [
    { writeActivityHistory: { '2026-03-01': true, '2026-03-02': true, '2026-03-04': true }, records: { longestWriteStreak: 3 } },
    { writeActivityHistory: { '2026-03-05': true }, editHistory: { '2026-02-10': 50, '2026-02-11': 20 } },
    'not a record',
  ];
  const before = stats({ maxStreak: 10, maxEditStreak: 0, streakCount: 10, lastWriteDate: '2026-01-01', editStreakCount: 2 });
  const earned = { streak3: { date: 'x', seen: true }, streak7: { date: 'x', seen: true }, firstWords: { date: 'x', seen: true } };
  const out = call('rebuildStreaksIn', before, earned, docs, '2026-03-06');
  assert.equal(out.stats.maxStreak, 4); // the 1st, 2nd, 4th and 5th, the 3rd forgiven
  assert.equal(out.stats.maxEditStreak, 2);
  assert.equal(out.stats.streakFix, 1);
  assert.deepEqual(Object.keys(out.earned).sort(), ['firstWords', 'streak3']);
  for (const field of ['streakCount', 'lastWriteDate', 'editStreakCount']) assert.equal(Object.hasOwn(out.stats, field), false);
});

test('the shown document\u2019s records raise the best streaks and days', () => {
  const s = call('foldRecordsIn', stats({ maxStreak: 4 }), { longestWriteStreak: 9, bestWriteDayWords: 2100, bestEditDayWords: 'x' });
  assert.deepEqual([s.maxStreak, s.bestDayWords, s.bestEditDay], [9, 2100, 0]);
  assert.deepEqual(call('earnBadges', s, {}, '2026-03-05', NONE).newly, ['day500', 'day2000', 'streak3', 'streak7']);
});

test('the panel\u2019s sections: earned newest first, the rest closest to their target first', () => {
  const s = stats({ lifetimeBase: 9000, goalDays: 6, maxCast: 4 });
  const earned = { firstWords: { date: '2026-03-01' }, words1k: { date: '2026-03-04' }, goalGetter: { date: '2026-03-02' } };
  const sections = call('badgeSections', s, earned, NONE);
  assert.deepEqual(sections.earned.map((b) => b.id), ['words1k', 'goalGetter', 'firstWords']);
  assert.deepEqual(sections.writing.slice(0, 3).map((b) => b.id), ['words10k', 'goalHabit', 'goal30']);
  assert.equal(sections.writing.length + sections.earned.length + sections.feature.length, 59);
  assert.equal(sections.feature[0].id, 'fullCast');
  assert.deepEqual(call('badgeProgress', s, ALL.find((b) => b.id === 'goalHabit'), NONE), { value: 6, target: 7, share: 6 / 7 });
  assert.deepEqual(call('badgeProgress', stats({ lifetimeBase: 2e6 }), ALL.find((b) => b.id === 'words1m'), NONE).value, 1e6);
});
