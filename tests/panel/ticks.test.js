'use strict';
// The Edit tab's ticks as plain rules: the grid's rows and keys, what is done, progress and its pace,
// next up, a tick on and off, the lists kept short, the changed-scene words,
// a pass's progress against its baseline, the badge counts and the short
// names and day names the grid writes.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain, withTimeZone } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/dates.js', 'ext/doc-state.js', 'ext/ticks.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

const tick = (d, w, extra = {}) => ({ d, w, at: 1, ...extra });

// A book of two chapters: "One" with scenes a and b, "Two" with scene c.
const book = [
  { key: 'c:one', label: 'One', scenes: [{ key: 'h:a', label: 'Opening', words: 100 }, { key: 'w:b', label: 'Scene 2', words: 300 }] },
  { key: 'c:two', label: 'Two', scenes: [{ key: 'h:c', label: 'Two', words: 600 }] },
];

test('done: pass 1 by the chapter or all its scenes, passes 2 to 5 by scene', () => {
  const cases = [
    // [ticks, chapter, pass, chapter done, scene 0 done]
    [{ 'c:one': { 1: tick('2026-12-01', 400) } }, 0, 1, true, true],
    [{ 'h:a': { 1: tick('2026-12-01', 100) }, 'w:b': { 1: tick('2026-12-01', 300) } }, 0, 1, true, true],
    [{ 'h:a': { 1: tick('2026-12-01', 100) } }, 0, 1, false, false],
    [{ 'h:a': { 3: tick('2026-12-01', 100) } }, 0, 3, false, true],
    [{ 'h:a': { 3: tick('2026-12-01', 100) }, 'w:b': { 3: tick('2026-12-01', 300) } }, 0, 3, true, true],
    [{ 'c:one': { 3: tick('2026-12-01', 400) } }, 0, 3, false, false],
    [{}, 0, 2, false, false],
  ];
  for (const [ticks, c, pass, chDone, scDone] of cases) {
    const ch = book[c];
    assert.equal(page.get('chapterDone')(ticks, ch, pass), chDone, JSON.stringify([ticks, pass]));
    assert.equal(page.get('sceneDone')(ticks, ch, ch.scenes[0], pass), scDone, JSON.stringify([ticks, pass]));
  }
  assert.equal(page.get('chapterDone')({}, { key: 'c:x', scenes: [] }, 2), false, 'a chapter without scenes is never done by scene');
});

test('progress: five passes over every word, today only by hand, the pace by day', () => {
  const ticks = {
    'c:one': { 1: tick('2026-12-10', 400) },
    'h:a': { 2: tick('2026-12-10', 100), 3: tick('2026-12-09', 100) },
    'h:c': { 2: tick('2026-12-10', 600, { a: 1 }), 4: tick('2026-12-08', 600) },
  };
  assert.deepEqual(call('tickProgress', book, ticks, '2026-12-10'), {
    all: 5000, ticked: 400 + 100 + 600 + 100 + 600, perPass: { 1: 400, 2: 700, 3: 100, 4: 600, 5: 0 }, today: 500,
  });
  assert.deepEqual(call('tickProgressByDay', ticks), [
    { d: '2026-12-08', words: 600 }, { d: '2026-12-09', words: 700 }, { d: '2026-12-10', words: 1200 },
  ]);
  const many = {};
  for (let i = 1; i <= 16; i++) many[`h:${i}`] = { 2: tick(`2026-11-${String(i).padStart(2, '0')}`, 10) };
  const pace = call('tickProgressByDay', many);
  assert.equal(pace.length, 14);
  assert.deepEqual(pace[0], { d: '2026-11-03', words: 10 });
  assert.deepEqual(pace[13], { d: '2026-11-16', words: 140 });
});

test('the pass line: none, some, and the whole book', () => {
  const line = (t) => page.get('tickPassLine')(page.get('tickProgress')(book, t, '2026-12-10'));
  assert.equal(line({}), 'Tick a scene in Bird\u2019s Eye below when a pass is done on it.');
  assert.equal(line({ 'c:one': { 1: tick('2026-12-10', 400) }, 'h:a': { 2: tick('2026-12-10', 100) } }),
    'Pass 1: 40% \u00b7 Pass 2: 10% \u00b7 Pass 3: 0% \u00b7 Pass 4: 0% \u00b7 Pass 5: 0% of the book. '
    + 'Edited counts all five passes, so each pass is a fifth of it.');
  const all = {};
  for (const k of ['c:one', 'c:two', 'h:a', 'w:b', 'h:c']) all[k] = { 1: tick('x', 1), 2: tick('x', 1), 3: tick('x', 1), 4: tick('x', 1), 5: tick('x', 1) };
  assert.equal(line(all), 'Every pass is ticked on the whole book.');
});

test('the last full pass line, with how the checks moved since the one before', () => {
  const change = (b, n) => ({ better: Object.keys(n).filter((k) => b[k] === 'red' && n[k] === 'green'), worse: [], same: 0 });
  const day = (d) => `<${d}>`;
  const cases = [
    [[], 'No full pass yet.'],
    [[{ d: '2026-12-01', w: 10 }], 'Last full pass: <2026-12-01>'],
    [[{ d: '2026-12-01', l: { x: 'red' } }, { d: '2026-12-05', l: { x: 'green' } }],
      'Last full pass: <2026-12-05> (since the one before: 1 check better, 0 worse)'],
    [[{ d: '2026-12-01' }, { d: '2026-12-05', l: { x: 'green' } }], 'Last full pass: <2026-12-05>'],
  ];
  for (const [list, want] of cases) assert.equal(page.get('fullPassLine')(list, day, change), want);
});

test('next up: the document, a chapter, a scene in a chapter of several, then nothing', () => {
  const doc = [{ key: 'doc', label: 'Document', doc: true, scenes: [{ key: 'doc', label: 'Document', words: 50 }] }];
  const full = { 1: tick('x', 1), 2: tick('x', 1), 3: tick('x', 1), 4: tick('x', 1), 5: tick('x', 1) };
  const cases = [
    [doc, {}, { pass: 1, c: 0, s: 0, label: 'the document' }],
    [doc, { doc: { 1: tick('x', 1), 2: tick('x', 1) } }, { pass: 3, c: 0, s: 0, label: 'the document' }],
    [book, {}, { pass: 1, c: 0, s: 0, label: 'One' }],
    [book, { 'c:one': { 1: tick('x', 1) }, 'c:two': { 1: tick('x', 1) }, 'h:a': { 2: tick('x', 1) } },
      { pass: 2, c: 0, s: 1, label: 'One, scene 2' }],
    [book, { 'c:one': { 1: tick('x', 1) }, 'c:two': { 1: tick('x', 1) }, 'h:a': { 2: tick('x', 1) }, 'w:b': { 2: tick('x', 1) } },
      { pass: 2, c: 1, s: 0, label: 'Two' }],
    [doc, { doc: full }, null],
  ];
  for (const [chapters, ticks, want] of cases) assert.deepEqual(call('findNextUp', chapters, ticks), want);
  // A scene without a key yet is never next up.
  const unread = [{ key: 'c:one', label: 'One', scenes: [{ key: null, words: 5 }, { key: 'h:z', words: 5 }] }];
  assert.deepEqual(call('findNextUp', unread, { 'c:one': { 1: tick('x', 1) } }), { pass: 2, c: 0, s: 1, label: 'One, scene 2' });
});

test('a tick on keeps its day, rounded words, maker and fingerprint; off is noted gone and empties the scene', () => {
  const snap = { h: 'abc', n: 3, p: ['p1', 'p2', 'p3'] };
  let st = call('setTick', { sceneTicks: {}, ticksGone: {} }, 'h:a', 2, 99.6, true, false, snap, '2026-12-10', 500);
  assert.deepEqual(st.sceneTicks, { 'h:a': { 2: { d: '2026-12-10', w: 100, at: 500, h: 'abc', n: 3, p: ['p1', 'p2', 'p3'] } } });
  st = call('setTick', st, 'h:a', 3, 100, true, true, null, '2026-12-10', 600);
  assert.deepEqual(st.sceneTicks['h:a'][3], { d: '2026-12-10', w: 100, at: 600, a: 1 });
  st = call('setTick', st, 'h:a', 2, 0, false, false, null, '2026-12-11', 700);
  assert.deepEqual(Object.keys(st.sceneTicks['h:a']), ['3']);
  assert.deepEqual(st.ticksGone, { 'h:a|2': 700 });
  st = call('setTick', st, 'h:a', 3, 0, false, false, null, '2026-12-11', 800);
  assert.deepEqual(st.sceneTicks, {});
  assert.deepEqual(st.ticksGone, { 'h:a|2': 700, 'h:a|3': 800 });
  // Unticking a box that isn't ticked notes nothing.
  assert.deepEqual(call('setTick', st, 'h:q', 4, 0, false, false, null, '2026-12-11', 900).ticksGone, st.ticksGone);
});

test('ticks gone keep the latest 2,000', () => {
  const gone = {};
  for (let i = 0; i < 2000; i++) gone[`h:${i}|2`] = 1000 + i;
  const out = call('noteTickGone', gone, 'h:new', 3, 5000);
  assert.equal(Object.keys(out).length, 2000);
  assert.equal(out['h:new|3'], 5000);
  assert.equal(out['h:0|2'], undefined, 'the oldest went');
  assert.equal(out['h:1|2'], 1001);
});

test('unticked by hand: in on untick, out on tick, at most 500 with the ones not in the grid going first', () => {
  assert.deepEqual(call('noteHandTick', ['h:a|2'], 'h:b', 3, false), ['h:a|2', 'h:b|3']);
  assert.deepEqual(call('noteHandTick', ['h:a|2', 'h:b|3'], 'h:a', 2, true), ['h:b|3']);
  assert.deepEqual(call('noteHandTick', ['h:a|2'], 'h:a', 2, false), ['h:a|2']);
  const list = [];
  for (let i = 0; i < 502; i++) list.push(`h:${i}|2`);
  const grid = new Set(list.map((s) => s.slice(0, -2)));
  grid.delete('h:300');
  grid.delete('h:400');
  grid.delete('h:450');
  const fits = page.get('keepUnticked')(list, grid);
  assert.equal(fits.length, 500);
  assert.ok(!fits.includes('h:300|2') && !fits.includes('h:400|2') && fits.includes('h:450|2') && fits.includes('h:0|2'));
  const unfit = call('keepUnticked', list, null);
  assert.deepEqual([unfit.length, unfit[0], unfit[499]], [500, 'h:2|2', 'h:501|2']);
  assert.deepEqual(call('keepUnticked', ['h:a|2'], new Set()), ['h:a|2'], 'under the limit nothing goes');
});

test('a changed ticked box: when and what changed', () => {
  const ch = { n: 12, was: 10, changed: 3, added: 2, cut: 0, about: false };
  const cases = [
    ['scene', 2, '2026-12-10', ch, 'You changed this scene after ticking pass 2 today: 3 of 10 paragraphs changed, 2 added.'],
    ['chapter', 1, '2026-12-09', { n: 4, was: 12, changed: 5, added: 0, cut: 8, about: true },
      'You changed this chapter after ticking pass 1 yesterday: about 5 of 12 paragraphs changed, 8 cut.'],
    ['document', 4, '2026-12-03', { n: 3, was: 1, changed: 0, added: 2, cut: 0, about: false },
      'You changed this document after ticking pass 4 on Thursday 3 December: 2 added.'],
    ['scene', 3, '2026-12-01', { n: 1, was: 1, changed: 1, added: 0, cut: 0, about: false },
      'You changed this scene after ticking pass 3 on Tuesday 1 December: 1 of 1 paragraph changed.'],
  ];
  for (const [kind, pass, day, change, want] of cases) {
    assert.equal(page.get('tickChangeText')(kind, pass, day, '2026-12-10', change, 'en-GB'), want);
  }
});

test('day names and days ago hold across clock changes', () => {
  const cases = [
    // [zone, today, day, name, days ago 1]
    ['Europe/London', '2026-03-30', '2026-03-29', 'yesterday', '2026-03-29'],
    ['Europe/London', '2026-03-30', '2026-03-28', 'Saturday 28 March', '2026-03-29'],
    ['Europe/London', '2026-10-26', '2026-10-24', 'Saturday 24 October', '2026-10-25'],
    ['America/New_York', '2026-03-09', '2026-03-08', 'yesterday', '2026-03-08'],
    ['America/New_York', '2026-11-02', '2026-10-31', 'Saturday 31 October', '2026-11-01'],
  ];
  for (const [tz, today, day, name, ago] of cases) {
    withTimeZone(tz, () => {
      assert.equal(page.get('workedDayName')(day, today, 'en-GB'), name, `${tz} ${day}`);
      assert.equal(page.get('daysAgo')(1, today), ago, `${tz} ${today}`);
      assert.equal(page.get('daysAgo')(7, today), page.get('statsShiftDay')(today, -7));
    });
  }
});

test('pass progress: the baseline is kept and only raised', () => {
  const ids = ['a', 'b', 'c', 'd'];
  const cases = [
    // [stored, lights, want]
    [undefined, { a: 'red', b: 'orange', c: 'green', d: 'none' }, { fill: 0, changed: true, base: 2, left: 2 }],
    [2, { a: 'red', b: 'green', c: 'green', d: 'none' }, { fill: 0.5, changed: false, base: 2, left: 1 }],
    [2, { a: 'red', b: 'red', c: 'red', d: 'none' }, { fill: 0, changed: true, base: 3, left: 3 }],
    [3, { a: 'green', b: 'green', c: 'none', d: 'green' }, { fill: 1, changed: false, base: 3, left: 0 }],
    [undefined, { a: 'green', b: 'green', c: 'green', d: 'green' }, { fill: 0, changed: true, base: 0, left: 0 }],
    [0, {}, { fill: 0, changed: true, base: 4, left: 4 }],
  ];
  for (const [stored, lights, want] of cases) assert.deepEqual(call('passProgress', stored, ids, lights), want, JSON.stringify([stored, lights]));
});

test('badge counts: polished scenes, clean chapters, and a final draft from three chapters', () => {
  const full = { 2: tick('x', 1), 3: tick('x', 1), 4: tick('x', 1), 5: tick('x', 1) };
  const chapters = (n) => Array.from({ length: n }, (_, i) => ({ key: `c:${i}`, scenes: [{ key: `h:${i}a` }, { key: `h:${i}b` }] }));
  const allTicked = (n) => {
    const t = {};
    for (let i = 0; i < n; i++) {
      t[`c:${i}`] = { 1: tick('x', 1) };
      t[`h:${i}a`] = full;
      t[`h:${i}b`] = full;
    }
    return t;
  };
  assert.deepEqual(call('editBadgeCounts', chapters(3), allTicked(3)), { polishedScenes: 6, cleanChapters: 3, finalDrafts: 1 });
  assert.deepEqual(call('editBadgeCounts', chapters(2), allTicked(2)), { polishedScenes: 4, cleanChapters: 2, finalDrafts: 0 });
  const oneShort = allTicked(3);
  oneShort['h:2b'] = { 2: tick('x', 1) };
  assert.deepEqual(call('editBadgeCounts', chapters(3), oneShort), { polishedScenes: 5, cleanChapters: 2, finalDrafts: 0 });
  const noStructure = allTicked(3);
  delete noStructure['c:0'];
  assert.deepEqual(call('editBadgeCounts', chapters(3), noStructure), { polishedScenes: 4, cleanChapters: 2, finalDrafts: 0 });
});

test('chapter short names and the share texts', () => {
  const cases = [
    ['Chapter Two: Salt', 'Ch. 2: Salt'],
    ['Chapter twenty-one: Home', 'Ch. 21: Home'],
    ['chapter Thirty Four', 'Ch. 34'],
    ['CHAPTER 12 - Storm', 'Ch. 12 - Storm'],
    ['Chapter XIV', 'Ch. 14'],
    ['Chapter MCMXCIX', 'Ch. 1999'],
    ['Chapter IIII', 'Ch. IIII'],
    ['Chapter xiv', 'Ch. xiv'],
    ['Chapter Hundred', 'Ch. 100'],
    ['Chapter twenty', 'Ch. 20'],
    ['Chapter twenty ten', 'Ch. 20 ten'],
    ['Chapter one two', 'Ch. 1 two'],
    ['Chapter mix', 'Ch. mix'],
    ['Chapter Ivy', 'Ch. Ivy'],
    ['Prologue', 'Prologue'],
    ['Chapters of old', 'Chapters of old'],
  ];
  for (const [label, want] of cases) assert.equal(page.get('chapterShort')(label), want, label);
  const pct = [[0, '0%'], [-3, '0%'], [0.05, 'under 0.1%'], [0.1, '0.1%'], [9.94, '9.9%'], [10, '10%'], [55.5, '56%'], [100, '100%']];
  for (const [n, want] of pct) assert.equal(page.get('pctText')(n), want, String(n));
});

// A text of chapters and the parts the checks make of it: each chapter is
// [label, [scene lines...]] where a scene line "***" starts a scene after a
// break line; positions are counted with the page's word rule.
function bookOf(chapters) {
  const count = page.get('countManuscriptWords');
  const lines = [];
  const parts = [];
  let words = 0;
  const add = (line) => {
    lines.push(line);
    words += count(line);
  };
  for (const [label, body] of chapters) {
    const ch = { label, start: words, end: 0, scenes: [] };
    add(label);
    ch.scenes.push({ kind: 'opening', heading: null, label, start: ch.start, end: 0 });
    for (const line of body) {
      if (line === '***') {
        ch.scenes.push({ kind: 'break', heading: null, label: `${label} - Scene ${ch.scenes.length + 1}`, start: words, end: 0 });
        lines.push(line);
      } else add(line);
    }
    parts.push(ch);
  }
  parts.forEach((ch, i) => {
    const next = parts[i + 1];
    ch.end = next ? next.start : null;
    ch.scenes.forEach((sc, k) => {
      const after = ch.scenes[k + 1];
      sc.end = after ? after.start : ch.end;
    });
  });
  return { text: lines.join('\n'), parts, total: words };
}

const ada1 = ['Ada', ['It was a cold morning in the harbour town of Brill.', '***', 'The boat left at noon with seven people on deck.']];
const ben = ['Ben', ['Ben walked home slowly under the grey sky alone.']];
const ada2 = ['Ada', ['Another morning came, warmer than any before it now.']];

test('grid rows: the single row, words per scene, keys for opening, heading and break scenes', () => {
  assert.deepEqual(call('gridChapters', [], 120, null), [{ key: 'doc', label: 'Document', doc: true, words: 120,
    scenes: [{ key: 'doc', label: 'Document', words: 120, start: 0, end: null }] }]);
  const b = bookOf([ada1, ben]);
  const unread = call('gridChapters', b.parts, b.total, null);
  const read = call('gridChapters', b.parts, b.total, b.text);
  assert.deepEqual(read.map((c) => c.scenes.map((s) => s.words)), [[12, 10], [10]]);
  assert.deepEqual(read.map((c) => c.words), [22, 10]);
  assert.equal(unread[0].scenes[1].key, null, 'a scene after a break line waits for the text');
  assert.match(read[0].scenes[1].key, /^w:[0-9a-z]+$/);
  assert.match(read[0].scenes[0].key, /^h:[0-9a-z]+$/);
  assert.match(read[0].key, /^c:[0-9a-z]+$/);
  assert.equal(read[0].scenes[0].key, unread[0].scenes[0].key, 'an opening scene has its key before the text is read');
  // A heading scene is known by its heading: another heading, another key.
  const withHeading = (h) => {
    const parts = structuredClone(b.parts);
    Object.assign(parts[1].scenes[0], { kind: 'heading', heading: h });
    return page.get('gridChapters')(parts, b.total, b.text)[1].scenes[0].key;
  };
  assert.equal(withHeading('The Walk'), withHeading('the  walk!'));
  assert.notEqual(withHeading('The Walk'), withHeading('The Run'));
  // No key holds the writing's words.
  assert.ok(!JSON.stringify(read.map((c) => [c.key, c.scenes.map((s) => s.key)])).includes('boat'));
});

test('grid keys follow a scene, not its number or place', () => {
  const key = (chapters) => {
    const b = bookOf(chapters);
    return page.get('gridChapters')(b.parts, b.total, b.text)[0].scenes[1].key;
  };
  const longer = ['Ada', ['It was a very cold and windy morning in the old harbour town of Brill.', '***', ada1[1][2]]];
  const reworded = ['Ada', [ada1[1][0], '***', 'A boat left at noon with seven people on deck.']];
  assert.equal(key([ada1, ben]), key([longer, ben]), 'writing more before the break keeps the key');
  assert.notEqual(key([ada1, ben]), key([reworded, ben]), 'rewording its first words loses it');
});

test('two chapters of one name: one key and "#2" until the text is read, then told apart by their first words', () => {
  const b = bookOf([ada1, ben, ada2]);
  const unread = call('gridChapters', b.parts, b.total, null);
  assert.equal(unread[2].key, `${unread[0].key}#2`);
  assert.equal(unread[2].scenes[0].key, `${unread[0].scenes[0].key}#2`);
  const read = call('gridChapters', b.parts, b.total, b.text);
  assert.notEqual(read[0].key, read[2].key);
  assert.ok(!read[2].key.includes('#'));
  // Cutting the first Ada leaves the second with its own key, not the first's.
  const cut = bookOf([ben, ada2]);
  const after = call('gridChapters', cut.parts, cut.total, cut.text);
  assert.notEqual(after[1].key, read[0].key);
  assert.equal(after[1].key, 'c:' + page.get('textHash')('ada'), 'alone again, its name is enough');
});

// Ticks that follow their scene: paragraph codes stand in for a scene's text.
const codes = (tag, n = 8) => Array.from({ length: n }, (_, i) => `${tag}${i}`);
const snapOf = (list) => call('sceneSnapshot', list);
const grid = (scenes) => [{ key: 'c:1', label: 'Chapter One', codes: scenes.flatMap((s) => s[1]),
  scenes: scenes.map(([key, list], i) => ({ key, label: `Scene ${i + 1}`, codes: list })) }];
const codesOf = (item) => item.codes;
const follow = (chapters, sceneTicks, unticked = []) => call('followLostTicks', chapters, { sceneTicks, ticksGone: {} }, unticked, codesOf, 900);
const fp = (tag, extra = {}) => ({ d: '2026-12-01', w: 50, at: 1, ...snapOf(codes(tag)), ...extra });

test('a lost tick follows the one scene that clearly has its paragraphs', () => {
  const chapters = grid([['h:new', codes('a')], ['w:x', codes('b')]]);
  const out = follow(chapters, { 'h:old': { 2: fp('a') } });
  assert.deepEqual(Object.keys(out.state.sceneTicks), ['h:new']);
  assert.equal(out.state.sceneTicks['h:new'][2].at, 900);
  assert.equal(out.state.sceneTicks['h:new'][2].d, '2026-12-01', 'the tick keeps its day');
  assert.deepEqual(out.state.ticksGone, { 'h:old|2': 900 });
  assert.deepEqual(out.moves, [{ label: 'Ch. 1 \u00b7 Scene 1', heading: true, misplaced: false, auto: false }]);
  assert.equal(call('followedTicksLine', out.moves), 'Kept 1 tick: Ch. 1 \u00b7 Scene 1 (its heading, or a chapter of the same name, changed).');
  const byWords = follow(chapters, { 'w:gone': { 3: fp('b') } });
  assert.equal(call('followedTicksLine', byWords.moves), 'Kept 1 tick: Ch. 1 \u00b7 Scene 2\u2019s first words changed.');
});

test('ticks that stay: an unclear match, two ticks to one box, a box unticked by hand, a changed target', () => {
  const half = [...codes('a').slice(0, 4), ...codes('z', 4)];
  const other = [...codes('a').slice(4), ...codes('y', 4)];
  const cases = [
    ['split between two scenes', grid([['h:1', half], ['h:2', other]]), { 'h:old': { 2: fp('a') } }, []],
    ['two ticks to one box', grid([['h:1', codes('a')]]), { 'h:old': { 2: fp('a') }, 'w:old': { 2: fp('a') } }, []],
    ['unticked by hand', grid([['h:1', codes('a')]]), { 'h:old': { 2: fp('a') } }, ['h:1|2']],
    ['a hand tick is not replaced by a green one', grid([['h:1', codes('a')]]),
      { 'h:old': { 2: fp('a', { a: 1 }) }, 'h:1': { 2: { d: '2026-12-02', w: 5, at: 2 } } }, []],
    ['a tick without a fingerprint', grid([['h:1', codes('a')]]), { 'h:old': { 2: { d: '2026-12-02', w: 5, at: 2 } } }, []],
  ];
  for (const [name, chapters, ticks, unticked] of cases) {
    const out = follow(chapters, ticks, unticked);
    assert.deepEqual(out.moves, [], name);
    assert.deepEqual(out.state.sceneTicks, plain(ticks), name);
  }
  // The writer's tick does replace the green checks' one.
  const out = follow(grid([['h:1', codes('a')]]), { 'h:old': { 2: fp('a') }, 'h:1': { 2: { d: '2026-12-02', w: 5, at: 2, a: 1 } } });
  assert.deepEqual(out.moves, [{ label: 'Ch. 1', heading: true, misplaced: false, auto: false }]);
  assert.equal(out.state.sceneTicks['h:1'][2].a, undefined);
});

test('a run of three ticked boxes moves down one together', () => {
  // A scene was put in first: every ticked scene's paragraphs are now one box further on.
  const chapters = grid([['h:1', codes('n')], ['h:2', codes('a')], ['h:3', codes('b')], ['h:4', codes('c')]]);
  const out = follow(chapters, { 'h:1': { 4: fp('a') }, 'h:2': { 4: fp('b') }, 'h:3': { 4: fp('c') } });
  assert.deepEqual(Object.keys(out.state.sceneTicks).sort(), ['h:2', 'h:3', 'h:4']);
  assert.deepEqual(['h:2', 'h:3', 'h:4'].map((k) => out.state.sceneTicks[k][4].h), ['a', 'b', 'c'].map((t) => snapOf(codes(t)).h));
  assert.deepEqual(out.state.ticksGone, { 'h:1|4': 900 });
  assert.equal(call('followedTicksLine', out.moves),
    'Moved 3 ticks to where their paragraphs are now: Ch. 1 \u00b7 Scene 2, Ch. 1 \u00b7 Scene 3, Ch. 1 \u00b7 Scene 4.');
  // With the last box held by a tick that stays, nothing in the run moves.
  const held = follow(chapters, { 'h:1': { 4: fp('a') }, 'h:2': { 4: fp('b') }, 'h:3': { 4: fp('c') }, 'h:4': { 4: fp('c') } });
  assert.deepEqual(held.moves, []);
});

test('the followed-ticks line for several ticks and for the green checks\' alone', () => {
  const cases = [
    [[{ label: 'Ch. 1', heading: true, misplaced: true, auto: false }], 'Moved 1 tick to Ch. 1, where its paragraphs are now.'],
    [[{ label: 'Ch. 1', heading: true, misplaced: false, auto: false }, { label: 'Ch. 1', heading: false, misplaced: true, auto: false }],
      'Kept 2 ticks on scenes whose first words, heading or place changed: Ch. 1.'],
    [[{ label: 'Ch. 1', heading: true, misplaced: false, auto: true }], ''],
  ];
  for (const [moves, want] of cases) assert.equal(call('followedTicksLine', moves), want);
});

test('the places fit: no text, the last scan, the places asked and the answer kept', () => {
  const b = bookOf([ada1, ben]);
  const chapters = call('gridChapters', b.parts, b.total, b.text);
  const now = { doc: 'd1', text: b.text, sig: 's1', total: b.total, chapters };
  const fits = page.get('gridFitsText');
  assert.equal(fits({ ...now, text: null }, null, null).fits, true);
  // Writing earlier in the book moves the text but not the places.
  const added = Array.from({ length: 6 }, (_, i) => `New paragraph ${i} of many words pushes every later heading well along.`);
  const moved = `Ada\n${added.join('\n')}\n${b.text.slice(4)}`;
  const later = { ...now, text: moved };
  assert.equal(fits(later, { doc: 'd1', text: moved, sig: 's1' }, null).fits, true, 'the last scan made these places from this text');
  assert.equal(fits(later, { doc: 'd2', text: moved, sig: 's1' }, null).fits, false);
  assert.equal(fits(now, null, null).fits, true);
  const asked = fits(later, null, null);
  assert.equal(asked.fits, false);
  // The kept answer is used while nothing it hangs on changes.
  const kept = { ...asked.kept, fits: true };
  assert.equal(fits(later, null, kept).fits, true);
  assert.equal(fits({ ...later, total: later.total + 1 }, null, kept).fits, false);
});

test('a changed ticked box, keeping the tick, and its fingerprint only while the grid fits', () => {
  const tick = { d: '2026-12-01', w: 5, at: 1, ...snapOf(codes('a', 4)) };
  const changedCodes = [...codes('a', 2), ...codes('q', 4)];
  assert.equal(call('tickChange', tick, codes('a', 4), true), null);
  assert.deepEqual(call('tickChange', tick, changedCodes, true), { n: 6, was: 4, changed: 2, added: 2, cut: 0, about: false });
  assert.equal(call('tickChange', tick, changedCodes, false), null, 'no mark while the places do not fit');
  assert.equal(call('tickChange', { d: '2026-12-01', w: 5 }, changedCodes, true), null);
  assert.equal(call('sceneSnapFor', changedCodes, false), null);
  assert.equal(call('sceneSnapFor', [], true), null);
  const kept = call('keepTick', { 'h:1': { 2: tick } }, 'h:1', 2, call('sceneSnapFor', changedCodes, true));
  assert.equal(call('tickChange', kept['h:1'][2], changedCodes, true), null);
  assert.equal(kept['h:1'][2].d, '2026-12-01');
});

test('the green checks tick only where every check of the pass is green, never a box unticked by hand', () => {
  const when = { on: true, editTab: true, read: true, checked: true, fits: true };
  const scenes = [{ key: 'h:1' }, { key: 'h:2' }, { key: null }, { key: 'h:3' }];
  const ticks = { 'h:2': { 3: { d: '2026-12-01', w: 1 } } };
  const green = { x: 'green', y: 'none', z: 'red' };
  const cases = [
    ['all green but the ignored one', when, 3, green, ['z'], ['h:1', 'h:3']],
    ['one red', when, 3, green, [], []],
    ['pass 1 goes by hand', when, 1, green, ['z'], []],
    ['the setting off', { ...when, on: false }, 3, green, ['z'], []],
    ['the places off', { ...when, fits: false }, 3, green, ['z'], []],
    ['no range checked', { ...when, checked: false }, 3, green, ['z'], []],
  ];
  for (const [name, w, pass, lights, ignored, want] of cases) {
    assert.deepEqual(call('greenTickKeys', w, pass, scenes, ['x', 'y', 'z'], lights, ignored, ticks, ['h:3|2']), want, name);
  }
  assert.deepEqual(call('greenTickKeys', when, 2, scenes, ['x'], green, [], ticks, ['h:3|2']), ['h:1', 'h:2']);
});

test('the Edit tab numbers', () => {
  const ticks = { 'c:one': { 1: tick('2026-12-10', 400) }, 'h:c': { 2: tick('2026-12-10', 600, { a: 1 }) } };
  assert.deepEqual(call('editNumbers', book, ticks, [], '2026-12-10', (d) => d, () => null), {
    editedToday: 400, bookPct: 20, bookPctText: '20%',
    passLine: 'Pass 1: 40% \u00b7 Pass 2: 60% \u00b7 Pass 3: 0% \u00b7 Pass 4: 0% \u00b7 Pass 5: 0% of the book. '
      + 'Edited counts all five passes, so each pass is a fifth of it.',
    fullPassLine: 'No full pass yet.',
  });
});

test('lost ticks: only the writer\'s, only for scenes not in the grid', () => {
  const ticks = {
    'h:1': { 2: tick('x', 1) },
    'h:gone': { 2: tick('x', 1) },
    'w:gone': { 3: tick('x', 1, { a: 1 }) },
    'c:gone': { 1: tick('x', 1), 2: tick('x', 1, { a: 1 }) },
  };
  assert.deepEqual(call('lostTickKeys', new Set(['h:1', 'c:1']), ticks), ['h:gone', 'c:gone']);
});
