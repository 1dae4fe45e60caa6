'use strict';
// The story clock (each time pattern, the look-back drop, counts and
// exactness, weekdays and seasons against the clock, scene openings and day
// labels), the four structures' beats and the structure report, and scene
// growth and changes between two scene lists.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));
const events = (text) => call('storyClockEvents', text).map((e) => {
  const out = { kind: e.kind, phrase: e.phrase };
  for (const k of ['days', 'exact', 'part', 'weekday', 'next', 'season']) if (e[k] !== undefined) out[k] = e[k];
  return out;
});

test('each time pattern gives its event', () => {
  const rows = [
    ['The next morning she left.', { kind: 'next', phrase: 'The next morning', days: 1, exact: true, part: 'morning' }],
    ['On the following evening they met.', { kind: 'next', phrase: 'the following evening', days: 1, exact: true, part: 'evening' }],
    ['Next day the rain stopped.', { kind: 'next', phrase: 'Next day', days: 1, exact: true, part: null }],
    ['Three days later he came.', { kind: 'later', phrase: 'Three days later', days: 3, exact: true }],
    ['Two weeks passed.', { kind: 'later', phrase: 'Two weeks passed', days: 14, exact: true }],
    ['A fortnight went by.', { kind: 'later', phrase: 'A fortnight went by', days: 14, exact: true }],
    ['Six months had gone by when she wrote.', { kind: 'later', phrase: 'Six months had gone by', days: 180, exact: false }],
    ['12 days had passed.', { kind: 'later', phrase: '12 days had passed', days: 12, exact: true }],
    ['They rode for another two days.', { kind: 'later', phrase: 'rode for another two days', days: 2, exact: true }],
    ['She travelled the next three weeks.', { kind: 'later', phrase: 'travelled the next three weeks', days: 21, exact: true }],
    ['They camped a week by the lake.', { kind: 'later', phrase: 'camped a week', days: 7, exact: true }],
    ['The weeks dragged on.', { kind: 'later', phrase: 'The weeks dragged on', days: 21, exact: false }],
    ['Years slipped by.', { kind: 'later', phrase: 'Years slipped by', days: 1095, exact: false }],
    ['After a couple of days she wrote.', { kind: 'later', phrase: 'After a couple of days', days: 2, exact: false }],
    ['After many years he came back.', { kind: 'later', phrase: 'After many years', days: 3650, exact: false }],
    ['Later that night she woke.', { kind: 'part', phrase: 'Later that night', part: 'night' }],
    ['They were gone by dawn.', { kind: 'part', phrase: 'by dawn', part: 'morning' }],
    ['She waited until noon.', { kind: 'part', phrase: 'until noon', part: 'afternoon' }],
    ['At nightfall the gates shut.', { kind: 'part', phrase: 'At nightfall', part: 'evening' }],
    ['On Monday it rained.', { kind: 'weekday', phrase: 'On Monday', weekday: 1 }],
    ['Next Friday came.', { kind: 'weekday', phrase: 'Next Friday', weekday: 5, next: true }],
    ['Saturday was cold.', { kind: 'weekday', phrase: 'Saturday', weekday: 6 }],
    ['That summer the river dried.', { kind: 'season', phrase: 'That summer', season: 'summer' }],
    ['They left in the fall.', { kind: 'season', phrase: 'in the fall', season: 'autumn' }],
    ['By the spring of that year all was well.', { kind: 'season', phrase: 'By the spring', season: 'spring' }],
    ['Winter came early.', { kind: 'season', phrase: 'Winter came', season: 'winter' }],
    ['It was already autumn.', { kind: 'season', phrase: 'It was already autumn', season: 'autumn' }],
  ];
  for (const [text, expected] of rows) assert.deepEqual(events(text), [expected], text);
});

test('what is dropped: looking back or ahead in the sentence, dialogue, weekdays gone by, seasons mid-sentence', () => {
  const dropped = [
    'She had left the next morning.', 'He would come the next day.', 'They will go the next day.',
    'She could leave the next day.', 'He should go the next day.', 'She might go the next day.', 'He must go the next day.',
    'We shall go the next day.', 'She planned to go the next day.', 'He was going to go the next day.',
    'She hoped to go the next day.', 'He wanted to go the next day.', 'She meant to go the next day.',
    'He waited until the next morning.', 'She ate before the next morning.', 'It had not rained since three days later.',
    'She\'d gone the next day.', 'He\u2019d gone the next day.', 'She\'ll go the next day.', 'He\u2019ll go the next day.',
    '\u201cThe next morning we go,\u201d she said.', 'Last Monday was cold.', 'They stayed until Monday.', 'Wait till Monday.',
    'He left the following Saturday.', 'She went every Monday.', 'He came on a Monday.', 'She saw him Mondays.',
    'For all that summer offered, she stayed.', 'He liked the summer heat.',
  ];
  for (const text of dropped) assert.deepEqual(events(text), [], text);
  // The drop looks only at the sentence the time words are in.
  assert.deepEqual(events('She had gone. The next day he came.').map((e) => e.phrase), ['The next day']);
  // Overlapping matches: the longer at the same start wins.
  assert.deepEqual(events('After two days passed she came.').map((e) => e.phrase), ['After two days']);
});

test('counts: digits and number words are exact, vague counts are not; a later event is exact only in days, weeks or fortnights', () => {
  const rows = [
    ['7 years later', 2555, false], ['ten days later', 10, true], ['a few weeks later', 21, false], ['several days later', 5, false],
    ['some days later', 3, false], ['a couple of fortnights later', 28, false], ['two fortnights later', 28, true],
    ['a month later', 30, false], ['an hour later', null, null],
  ];
  for (const [phrase, days, exact] of rows) {
    const found = events(`${phrase[0].toUpperCase()}${phrase.slice(1)}, she came.`);
    if (days === null) assert.deepEqual(found, [], phrase);
    else assert.deepEqual([found[0].days, found[0].exact], [days, exact], phrase);
  }
  assert.deepEqual(plain(fn('clockCount')('twelve')), { n: 12, exact: true });
  assert.deepEqual(plain(fn('clockCount')('several')), { n: 5, exact: false });
  assert.deepEqual(plain(fn('clockCount')('042')), { n: 42, exact: true });
});

const clock = (text, scenes) => call('storyClock', text, scenes || []);

test('weekdays: known, expected, a clash only right after a next or later in the same paragraph', () => {
  const rows = [
    ['the first weekday is known', 'On Monday she came.', [], 1],
    ['as expected', 'On Monday she came. The next morning was cold. On Tuesday it rained.', [], 2],
    ['a clash in one paragraph', 'On Monday she came. The next morning she left. On Wednesday it rained.',
      ['Day 2 is a Tuesday (Monday on Day 1), but this says Wednesday.'], 2],
    ['a paragraph break: the clock moves on', 'On Monday she came. The next morning she left.\nOn Wednesday it rained.', [], 3],
    ['"next" with no difference: a full week', 'On Monday she came. Next Monday she left.', [], 8],
    ['another weekday moves on', 'On Monday she came. On Thursday she left.', [], 4],
    ['a weekday before the clock is not exact only moves on nothing', 'Some days later she came. On Monday it rained. On Friday too.', [], 4],
  ];
  for (const [name, text, notes, days] of rows) {
    const c = clock(text);
    assert.deepEqual(c.clashes.map((x) => x.note), notes, name);
    assert.equal(c.days, days, name);
  }
  const clash = clock('On Monday she came. The next morning she left. On Wednesday it rained.').clashes[0];
  assert.deepEqual([clash.kind, clash.phrase], ['weekday', 'On Wednesday']);
});

test('seasons: a different season within 29 days is a clash; after 30 it is not', () => {
  const rows = [
    ['the same day', 'It was summer. It was winter.', ['It was summer on Day 1; the same day it\u2019s winter.']],
    ['one day', 'It was summer. The next day it rained. It was winter.', ['It was summer on Day 1; 1 day later it\u2019s winter.']],
    ['29 days', 'It was summer. 29 days later it snowed. It was winter.', ['It was summer on Day 1; 29 days later it\u2019s winter.']],
    ['30 days', 'It was summer. 30 days later it snowed. It was winter.', []],
    ['the same season', 'It was summer. The next day it rained. It was summer.', []],
    ['not exact', 'It was summer. Some days later it snowed. It was winter.', []],
  ];
  for (const [name, text, notes] of rows) assert.deepEqual(clock(text).clashes.map((x) => x.note), notes, name);
});

test('the clock: later and next add days, exactness is lost for good, a scene opening sets its day', () => {
  const c = clock('She came. Three months later she left. The next morning she rode on. That evening she slept.');
  assert.deepEqual([c.days, c.exact], [92, false]);
  const exactly = clock('She came. Three weeks later she left. The next morning she rode on.');
  assert.deepEqual([exactly.days, exactly.exact], [23, true]);
  // Scenes: a heading line skipped; the event in the opening sentence sets the scene's day.
  const text = 'It was Monday. She came.\nTwo\nThe next morning she woke. She ate.\nThen she slept. Later that night she rose.';
  const at = (s) => text.indexOf(s);
  const scenes = [{ start: 0, end: at('Two') }, { start: at('Two'), end: at('Then') }, { start: at('Then'), end: text.length }];
  const r = clock(text, scenes);
  assert.deepEqual(r.scenes.map((s) => [s.day, s.exact, s.part]), [[1, true, null], [2, true, 'morning'], [2, true, 'morning']]);
  assert.deepEqual(r.scenes.map((s) => s.phrases.map((p) => p.phrase)), [['Monday'], ['The next morning'], ['Later that night']]);
  assert.equal(r.scenes[1].opening, at('She ate.') - 1);
  // The event after the opening sentence leaves the scene's day as it started.
  const late = 'She came.\nShe ate. The next morning she woke.';
  const lr = clock(late, [{ start: 0, end: 10 }, { start: 10, end: late.length }]);
  assert.deepEqual(lr.scenes.map((s) => s.day), [1, 1]);
  assert.equal(lr.days, 2);
  // A weekday sets the scene's day but never its part.
  const w = 'It was Monday. That night she slept.\nOn Friday she woke.';
  const ws = clock(w, [{ start: 0, end: w.indexOf('\n') }, { start: w.indexOf('\n') + 1, end: w.length }]).scenes;
  assert.deepEqual(ws.map((s) => [s.day, s.part]), [[1, null], [5, 'night']]);
  assert.deepEqual(clock('She came and went.').scenes[0].phrases, []);
});

test('day labels', () => {
  const rows = [
    [{ day: 3, exact: true, part: 'evening' }, 'Day 3, evening'], [{ day: 9, exact: false, part: null }, 'Day ~9'],
    [{ day: 1, exact: true, part: null }, 'Day 1'], [{ day: 12, exact: false, part: 'night' }, 'Day ~12, night'],
    [null, ''], [{}, ''],
  ];
  for (const [scene, label] of rows) assert.equal(fn('clockDayLabel')(scene), label, JSON.stringify(scene));
});

// ---- structures ----

test('every beat\'s place and its text, worked from the pages', () => {
  // [structure, beat, from, to, text]
  const rows = [
    ['threeActs', 'pp1', 0.25, 0.25, '25%'], ['threeActs', 'mid', 0.5, 0.5, '50%'], ['threeActs', 'pp2', 0.75, 0.75, '75%'],
    ['saveTheCat', 'opening', 1 / 110, 1 / 110, '1%'], ['saveTheCat', 'theme', 5 / 110, 5 / 110, '5%'],
    ['saveTheCat', 'setup', 1 / 110, 10 / 110, '1\u20139%'], ['saveTheCat', 'catalyst', 12 / 110, 12 / 110, '11%'],
    ['saveTheCat', 'debate', 12 / 110, 25 / 110, '11\u201323%'], ['saveTheCat', 'two', 25 / 110, 25 / 110, '23%'],
    ['saveTheCat', 'bstory', 30 / 110, 30 / 110, '27%'], ['saveTheCat', 'fun', 30 / 110, 55 / 110, '27\u201350%'],
    ['saveTheCat', 'mid', 0.5, 0.5, '50%'], ['saveTheCat', 'badguys', 55 / 110, 75 / 110, '50\u201368%'],
    ['saveTheCat', 'lost', 75 / 110, 75 / 110, '68%'], ['saveTheCat', 'dark', 75 / 110, 85 / 110, '68\u201377%'],
    ['saveTheCat', 'three', 85 / 110, 85 / 110, '77%'], ['saveTheCat', 'finale', 85 / 110, 1, '77\u2013100%'],
    ['saveTheCat', 'final', 1, 1, '100%'],
    ['heroJourney', 'hjOrdinary', 1 / 120, 1 / 120, '1%'], ['heroJourney', 'hjCall', 1 / 120, 0.25, '1\u201325%'],
    ['heroJourney', 'hjRefusal', 1 / 120, 0.25, '1\u201325%'], ['heroJourney', 'hjMentor', 1 / 120, 0.25, '1\u201325%'],
    ['heroJourney', 'hjThreshold', 0.25, 0.25, '25%'], ['heroJourney', 'hjTests', 0.25, 0.5, '25\u201350%'],
    ['heroJourney', 'hjApproach', 0.25, 0.5, '25\u201350%'], ['heroJourney', 'hjOrdeal', 0.5, 0.5, '50%'],
    ['heroJourney', 'hjReward', 0.5, 0.75, '50\u201375%'], ['heroJourney', 'hjRoadBack', 0.75, 0.75, '75%'],
    ['heroJourney', 'hjResurrection', 0.75, 1, '75\u2013100%'], ['heroJourney', 'hjReturn', 1, 1, '100%'],
    ['storyCircle', 'scYou', 0, 0, '0%'], ['storyCircle', 'scNeed', 0, 0.25, '0\u201325%'], ['storyCircle', 'scGo', 0.25, 0.25, '25%'],
    ['storyCircle', 'scSearch', 0.25, 0.5, '25\u201350%'], ['storyCircle', 'scFind', 0.5, 0.5, '50%'],
    ['storyCircle', 'scTake', 0.5, 0.75, '50\u201375%'], ['storyCircle', 'scReturn', 0.75, 0.75, '75%'],
    ['storyCircle', 'scChange', 0.75, 1, '75\u2013100%'],
  ];
  const structures = plain(page.get('STRUCTURES'));
  const all = structures.flatMap((s) => s.beats.map((b) => `${s.id} ${b.id}`));
  assert.deepEqual(rows.map((r) => `${r[0]} ${r[1]}`), all, 'every beat of the four, in order');
  for (const [sid, bid, from, to, textOf] of rows) {
    const s = structures.find((x) => x.id === sid);
    const place = call('beatPlace', s, s.beats.find((b) => b.id === bid));
    assert.deepEqual(place, { from, to, at: (from + to) / 2 }, `${sid} ${bid}`);
    assert.equal(fn('sharePercent')(place.from, place.to), textOf, `${sid} ${bid}`);
  }
  assert.equal(fn('sharePercent')(0.5), '50%');
  assert.equal(fn('sharePercent')(0.499, 0.501), '50%');
  for (const s of structures) assert.ok(s.source.length > 20 && /\.$/.test(s.source), s.id);
});

test('the structure report: length, progress, the scene at a beat, marks, drift and late', () => {
  const scenes = [{ key: 'a', label: 'A', start: 0 }, { key: 'b', label: 'B', start: 30000 }, { key: 'c', label: 'C', start: 60000 }];
  const beat = (r, id) => r.beats.find((b) => b.id === id);
  const short = call('structureReport', 'threeActs', scenes, 80000, 120000, { pp1: 'b', mid: 'none', pp2: 'gone' });
  assert.deepEqual([short.length, short.progress], [120000, 80000 / 120000]);
  assert.deepEqual(short.structure.id, 'threeActs');
  assert.deepEqual([beat(short, 'pp1').here.key, beat(short, 'mid').here.key, beat(short, 'pp2').here], ['b', 'c', null]);
  assert.deepEqual(beat(short, 'pp1').marked, { key: 'b', label: 'B', start: 30000, share: 0.25 });
  assert.equal(beat(short, 'pp1').drift, 0);
  assert.deepEqual([beat(short, 'mid').none, beat(short, 'mid').marked, beat(short, 'mid').drift], [true, null, null]);
  assert.deepEqual([beat(short, 'pp2').lost, beat(short, 'pp2').marked], [true, null]);
  const long = call('structureReport', 'threeActs', scenes, 100000, 50000, {});
  assert.deepEqual([long.length, long.progress], [100000, 1]);
  assert.equal(beat(long, 'pp1').here.key, 'a', 'the last scene at or before 25,000 words');
  const noGoal = call('structureReport', 'threeActs', [], 0, 0, {});
  assert.deepEqual([noGoal.length, noGoal.progress, beat(noGoal, 'mid').here], [1, 0, null]);
  // Drift: a marked scene before the beat's span, inside it, after it.
  const cat = (key) => beat(call('structureReport', 'saveTheCat', scenes, 110000, 0, { fun: key }), 'fun').drift;
  assert.ok(Math.abs(cat('a') - (0 - 30 / 110)) < 1e-12);
  assert.equal(cat('b'), 0);
  assert.ok(Math.abs(cat('c') - (60000 / 110000 - 0.5)) < 1e-12);
  // Late: not marked and progress past its end by more than the margin.
  const late = (total) => beat(call('structureReport', 'threeActs', scenes, total, 100000, {}), 'pp1').late;
  assert.equal(late(30000), false);
  assert.equal(late(30001), true);
  assert.equal(beat(call('structureReport', 'threeActs', scenes, 50000, 100000, { pp1: 'a' }), 'pp1').late, false);
  assert.equal(fn('structureReport')('fiveActs', scenes, 1, 1, {}), null);
});

// ---- scene growth ----

test('scene growth by day: days without growth left out, a new scene counted whole', () => {
  const log = {
    '2024-05-03': [['a', 'A', 100], ['c', 'C', 50]],
    '2024-05-01': [['a', 'A', 10]],
    '2024-05-02': [['a', 'A', 100], ['b', 'B', 40]],
    '2024-05-04': [['a', 'A', 100]],
  };
  assert.deepEqual(call('sceneGrowthByDay', log), {
    '2024-05-02': [{ key: 'a', label: 'A', by: 90 }, { key: 'b', label: 'B', by: 40 }],
    '2024-05-03': [{ key: 'c', label: 'C', by: 50 }],
  });
  assert.deepEqual(call('sceneGrowthByDay', {}), {});
});

test('scene changes: one scene moved names only that one; added, cut, grew and shrank', () => {
  const scenes = 'abcdefgh'.split('').map((k, i) => [k, k.toUpperCase(), 100 + i]);
  const moved = scenes.slice();
  moved.splice(6, 0, ...moved.splice(1, 1)); // b moved after f
  assert.deepEqual(call('sceneChanges', scenes, moved), { added: [], cut: [], moved: [{ key: 'b', label: 'B' }], grew: [], shrank: [] });
  const toFront = scenes.slice();
  toFront.unshift(toFront.pop()); // h moved to the front
  assert.deepEqual(call('sceneChanges', scenes, toFront).moved, [{ key: 'h', label: 'H' }]);
  const after = [['a', 'A', 150], ['x', 'X', 20], ['c', 'C', 90], ['d', 'D', 103]];
  assert.deepEqual(call('sceneChanges', scenes.slice(0, 4), after), {
    added: [{ key: 'x', label: 'X' }], cut: [{ key: 'b', label: 'B' }], moved: [],
    grew: [{ key: 'a', label: 'A', by: 50 }], shrank: [{ key: 'c', label: 'C', by: 12 }],
  });
  assert.deepEqual(call('sceneChanges', [], []), { added: [], cut: [], moved: [], grew: [], shrank: [] });
});
