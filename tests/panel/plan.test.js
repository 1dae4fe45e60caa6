'use strict';
// The plan as plain rules: the outline read line by line and written back,
// a planned scene's limits, the keys and the match with the book's scenes,
// what the book says against each planned field, the tick rows' window and
// words, and the outline's file name.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { seeded } = require('./seeded.js');

const page = loadPage(['ext/plan.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

const scene = (fields) => call('cleanPlanScene', { id: 'p1', title: 'T', ...fields });

test('parseOutline: each kind of line', () => {
  const cases = [
    // [outline, the first scene's fields (or null for none), unknown lines]
    ['# One\nScene: A', { chapter: 'One', title: 'A' }, []],
    ['## Two words\n### A', { chapter: 'Two words', title: 'A' }, []],
    ['Chapter 3: Fire\nscene :  A', { chapter: 'Chapter 3: Fire', title: 'A' }, []],
    ['PART ONE\nScene:A', { chapter: 'PART ONE', title: 'A' }, []],
    ['Prologue\nScene: A', { chapter: 'Prologue', title: 'A' }, []],
    ['epilogue\n#### A', { chapter: 'epilogue', title: 'A' }, []],
    ['#One\nScene: A', { chapter: '', title: 'A' }, [{ line: '#One', n: 1 }]],
    ['Scene: A\nPOV: Ada', { pov: 'Ada' }, []],
    ['Scene: A\npoint of view: Ada', { pov: 'Ada' }, []],
    ['Scene: A\nPlace: the mill', { place: 'the mill' }, []],
    ['Scene: A\nSetting: the mill', { place: 'the mill' }, []],
    ['Scene: A\nDay: 3', { day: 3 }, []],
    ['Scene: A\nDay: two', { day: null }, []],
    ['Scene: A\nBeat: Midpoint', { beat: 'Midpoint' }, []],
    ['Scene: A\nCharacters: Ada, Bram; Cy and Dee', { chars: ['Ada', 'Bram', 'Cy', 'Dee'] }, []],
    ['Scene: A\nCharacter: Ada\nCast: Bram, ada', { chars: ['Ada', 'Bram'] }, []],
    ['Scene: A\nWords: 2,000', { words: 2000 }, []],
    ['Scene: A\nLength: 2.000', { words: 2000 }, []],
    ['Scene: A\nwords: 2 000', { words: 2000 }, []],
    ['Scene: A\nWords: 1,234,567', { words: 1234567 }, []],
    ['Scene: A\nWords: 0', { words: null }, []],
    ['Scene: A\nPOV: Ada · Place: the harbour', { pov: 'Ada', place: 'the harbour' }, []],
    ['Scene: A\nPOV: Ada | Day: 4 | Beat: Catalyst', { pov: 'Ada', day: 4, beat: 'Catalyst' }, []],
    ['Scene: A\nPVO: Ada', { pov: '', notes: '' }, [{ line: 'PVO: Ada', n: 2 }]],
    ['Scene: A\nMood now: grim', { notes: '' }, [{ line: 'Mood now: grim', n: 2 }]],
    ['Scene: A\nThe old mill: burns down', { notes: 'The old mill: burns down' }, []],
    ['Scene: A\nPOV: Ada · Mood: grim', { pov: '', notes: 'POV: Ada · Mood: grim' }, []],
    ['Scene: A\nShe runs.\n\nHe follows.', { notes: 'She runs.\nHe follows.' }, []],
    ['She runs.\n# One\nHe follows.', null, [{ line: 'She runs.', n: 1 }, { line: 'He follows.', n: 3 }]],
    ['POV: Ada', { title: 'Untitled scene', pov: 'Ada' }, []],
    ['Scene: A\r\nPlace: ' + 'x'.repeat(70), { place: 'x'.repeat(60) }, []],
  ];
  for (const [text, want, unknown] of cases) {
    const got = call('parseOutline', text);
    assert.deepEqual(got.unknown, unknown, text);
    if (want === null) {
      assert.equal(got.scenes.length, 0, text);
      continue;
    }
    for (const [field, value] of Object.entries(want)) assert.deepEqual(got.scenes[0][field], value, `${text} → ${field}`);
  }
});

test('parseOutline: a chapter line ends the scene, and each scene takes its chapter', () => {
  const got = call('parseOutline', '# One\nScene: A\nScene: B\n## Two\nScene: C\nloose line');
  assert.deepEqual(got.scenes.map((s) => [s.chapter, s.title, s.notes]), [['One', 'A', ''], ['One', 'B', ''], ['Two', 'C', 'loose line']]);
  const ended = call('parseOutline', 'Scene: A\n# One\nloose line');
  assert.deepEqual(ended.unknown, [{ line: 'loose line', n: 3 }]);
});

test('planOutlineText writes the layout, and parseOutline reads back every field it writes (seeded plans)', () => {
  const plan = { scenes: [
    { id: 'a', title: 'The fire', chapter: 'Chapter 1', pov: 'Ada', place: 'the mill', day: 2, beat: 'Catalyst', words: 2500, chars: ['Ada', 'Bram'], notes: 'Smoke first.\nThen the bell.', done: true },
    { id: 'b', title: 'After', chapter: 'Chapter 1' },
    { id: 'c', title: 'Road', chapter: 'The road' },
  ], match: {} };
  assert.equal(call('planOutlineText', plan), [
    'Chapter 1', '',
    'Scene: The fire', 'POV: Ada · Place: the mill · Day: 2 · Beat: Catalyst · Words: 2500', 'Characters: Ada, Bram',
    'Smoke first.', 'Then the bell.', '',
    'Scene: After', '',
    '## The road', '',
    'Scene: Road',
  ].join('\n') + '\n');

  const random = seeded(17);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const words = ['mill', 'Ada', 'harbour', 'fire', 'Bram', 'road', 'night', 'éclair', 'Zoë', 'bell'];
  const phrase = (n) => Array.from({ length: 1 + Math.floor(random() * n) }, () => pick(words)).join(' ');
  const maybe = (make) => (random() < 0.5 ? make() : undefined);
  for (let round = 0; round < 60; round++) {
    const chapters = Array.from({ length: 1 + Math.floor(random() * 3) }, (_, i) => pick([`Chapter ${i + 1}`, `The ${phrase(2)} ${i}`, `Part ${i + 1}`]));
    const scenes = Array.from({ length: 1 + Math.floor(random() * 6) }, (_, i) => ({
      id: `p${i}`,
      title: `${phrase(3)} ${i}`,
      chapter: chapters[Math.min(chapters.length - 1, Math.floor(i / 2))],
      pov: maybe(() => phrase(2)),
      place: maybe(() => phrase(3)),
      day: maybe(() => 1 + Math.floor(random() * 40)),
      beat: maybe(() => phrase(2)),
      words: maybe(() => 1 + Math.floor(random() * 9000)),
      chars: maybe(() => Array.from({ length: 1 + Math.floor(random() * 4) }, (_, k) => `${pick(words)}${k}`)),
      notes: maybe(() => `${phrase(5)}.\n${phrase(4)}!`),
    }));
    const clean = call('cleanPlan', { scenes }).scenes;
    const back = call('parseOutline', call('planOutlineText', { scenes }));
    assert.deepEqual(back.unknown, [], JSON.stringify(scenes));
    const fields = (s) => ({ ...s, id: undefined, done: undefined });
    assert.deepEqual(back.scenes.map(fields), clean.map(fields), JSON.stringify(scenes));
  }
});

test('cleanPlanScene keeps each field within its limit', () => {
  const long = (n) => 'x'.repeat(n);
  const cases = [
    [{ title: `  a \n  b  ` }, 'title', 'a b'],
    [{ title: long(201) }, 'title', long(200)],
    [{ chapter: long(250) }, 'chapter', long(200)],
    [{ pov: long(61) }, 'pov', long(60)],
    [{ place: long(61) }, 'place', long(60)],
    [{ beat: long(41) }, 'beat', long(40)],
    [{ day: 2.6 }, 'day', 3],
    [{ day: 0.4 }, 'day', null],
    [{ day: -3 }, 'day', null],
    [{ day: '3' }, 'day', null],
    [{ words: 1e300 }, 'words', null],
    [{ words: 499.5 }, 'words', 500],
    [{ chars: ['Ada', ' ada ', long(61), '', 7] }, 'chars', ['Ada', long(60)]],
    [{ chars: Array.from({ length: 40 }, (_, i) => `N${i}`) }, 'chars', Array.from({ length: 30 }, (_, i) => `N${i}`)],
    [{ notes: ` keep\n  as typed ` }, 'notes', ` keep\n  as typed `],
    [{ notes: long(2100) }, 'notes', long(2000)],
    [{ done: 'yes' }, 'done', undefined],
    [{ done: true }, 'done', true],
    [{ id: long(50) }, 'id', long(40)],
  ];
  for (const [fields, field, want] of cases) assert.deepEqual(scene(fields)[field], want, JSON.stringify(fields));
  const made = call('cleanPlanScene', { title: 'x' }).id;
  assert.match(made, /^p[0-9a-z]+[0-9a-z]{5}$/);
  assert.notEqual(call('cleanPlanScene', { title: 'x' }).id, made);
});

test('cleanPlan drops untitled and non-object scenes and keeps hand matches within their limits', () => {
  assert.deepEqual(call('cleanPlan', 'x'), { scenes: [], match: {} });
  const got = call('cleanPlan', {
    scenes: [{ id: 'a', title: 'A' }, { id: 'b', title: '  ' }, 'c', null, [1]],
    match: { a: 'h:1', b: 'none', c: '', d: 5, e: 'k'.repeat(200) },
  });
  assert.deepEqual(got.scenes.map((s) => s.id), ['a']);
  assert.deepEqual(got.match, { a: 'h:1', b: 'none' });
  const many = call('cleanPlan', { scenes: Array.from({ length: 1005 }, (_, i) => ({ id: `p${i}`, title: 'T' })) });
  assert.equal(many.scenes.at(-1).id, 'p999');
});

test('planKey: accents, a leading chapter or scene number, punctuation', () => {
  const cases = [
    ['Chapter 3: The Fire', 'the fire'],
    ['chapter three — The fire', 'the fire'],
    ['Scene 2. Café Noir!', 'cafe noir'],
    ['Part II – Zoë’s  road', 'zoe s road'],
    ['The Fire', 'the fire'],
    ['Chapter 3', 'chapter 3'],
    ['  ', ''],
  ];
  for (const [text, key] of cases) assert.equal(call('planKey', text), key, text);
});

const w = (key, title, chapter, extra = {}) => ({ key, title, chapter, label: title === chapter ? chapter : `${chapter}: ${title}`, start: 0, end: 100, words: 100, ...extra });

test('matchPlan: by hand, none, a gone key, titles in order, a chapter of one scene', () => {
  const written = [w('h:1', 'The Fire', 'One'), w('h:2', 'Dawn', 'One'), w('h:3', 'Two', 'Two'), w('h:4', 'Dawn', 'Three')];
  const p = (id, title, chapter = '') => ({ id, title, chapter });
  const cases = [
    ['a title with a chapter number', [p('a', 'Chapter 3: The fire')], {}, { a: 'h:1' }],
    ['by hand first', [p('a', 'The fire')], { a: 'h:2' }, { a: 'h:2' }],
    ['set to none', [p('a', 'The fire')], { a: 'none' }, { a: null }],
    ['a hand key gone: matched by title again', [p('a', 'The fire')], { a: 'h:9' }, { a: 'h:1' }],
    ['two of one title take two scenes in order', [p('a', 'Dawn'), p('b', 'dawn')], {}, { a: 'h:2', b: 'h:4' }],
    ['by the label', [p('a', 'One: Dawn')], {}, { a: 'h:2' }],
    ['a chapter of one planned and one written scene', [p('a', 'Something else', 'Two')], {}, { a: 'h:3' }],
    ['not when the written chapter holds two', [p('a', 'Something else', 'One')], {}, { a: null }],
    ['not when the plan holds two in it', [p('a', 'X', 'Two'), p('b', 'Y', 'Two')], {}, { a: null, b: null }],
    ['a hand key taken by an earlier scene', [p('a', 'X'), p('b', 'Y')], { a: 'h:1', b: 'h:1' }, { a: 'h:1', b: null }],
  ];
  for (const [name, planned, match, want] of cases) {
    const got = call('matchPlan', planned, written, match);
    assert.deepEqual(got.byPlan, want, name);
    const taken = Object.values(want).filter(Boolean);
    assert.deepEqual(got.unplanned.map((s) => s.key), written.map((s) => s.key).filter((k) => !taken.includes(k)), name);
  }
});

test('planWrittenFrom: the grid\'s scenes with keys, labelled by chapter', () => {
  const chapters = [
    { key: 'doc', doc: true, label: 'Document', scenes: [{ key: 'doc', label: 'Document', start: 0, end: null, words: 5 }] },
    { key: 'c:1', label: 'One', scenes: [{ key: 'h:a', label: 'Opening', start: 0, end: 40, words: 40 }, { key: null, label: 'Scene 2', start: 40, end: 90, words: 50 }, { key: 'w:b', label: 'Scene 3', start: 90, end: 100, words: 10 }] },
    { key: 'c:2', label: 'Two', scenes: [{ key: 'h:c', label: 'Two', start: 100, end: null, words: 30 }] },
  ];
  assert.deepEqual(call('planWrittenFrom', chapters), [
    { key: 'h:a', label: 'One: Opening', title: 'Opening', chapter: 'One', start: 0, end: 40, words: 40 },
    { key: 'w:b', label: 'One: Scene 3', title: 'Scene 3', chapter: 'One', start: 90, end: 100, words: 10 },
    { key: 'h:c', label: 'Two', title: 'Two', chapter: 'Two', start: 100, end: 130, words: 30 },
  ]);
});

test('planSceneSays: each field at and past its edge', () => {
  const structure = { name: 'Three acts', beats: [{ id: 'mid', name: 'Midpoint', from: 0.5, to: 0.5, placeText: '50%' }] };
  const facts = (more) => ({
    head: () => 'Bram',
    places: (_w, planned) => ({ [planned]: 0, 'the mill': 3, 'the road': 1 }),
    clock: { day: () => ({ day: 4, exact: true }) },
    named: (name) => name !== 'Cy',
    structure,
    bookWords: 1000,
    goal: 0,
    ...more,
  });
  const at = (words, start = 0) => ({ key: 'h:1', words, start });
  const p = (fields) => scene(fields);
  const cases = [
    ['pov the same, by case', p({ pov: 'bram' }), at(10), facts(), []],
    ['pov another head', p({ pov: 'Ada' }), at(10), facts(), [{ field: 'pov', text: 'Planned in Ada’s head, but it reads as Bram’s.', fix: 'Bram' }]],
    ['pov with no head found', p({ pov: 'Ada' }), at(10), facts({ head: () => null }), []],
    ['place mentioned', p({ place: 'The Mill' }), at(10), facts({ places: () => ({ 'the mill': 1 }) }), []],
    ['place not, another is', p({ place: 'the harbour' }), at(10), facts(), [{ field: 'place', text: 'Planned at the harbour, but only the mill is mentioned.', fix: 'the mill' }]],
    ['place not, nothing else', p({ place: 'the harbour' }), at(10), facts({ places: () => ({}) }), [{ field: 'place', text: 'Planned at the harbour, not mentioned in it.' }]],
    ['day the same', p({ day: 4 }), at(10), facts(), []],
    ['day another', p({ day: 3 }), at(10), facts(), [{ field: 'day', text: 'Planned on day 3; the story clock has it on day 4.', fix: 4 }]],
    ['day not exact', p({ day: 3 }), at(10), facts({ clock: { day: () => ({ day: 4, exact: false }) } }), []],
    ['day when the book never says when', p({ day: 3 }), at(10), facts({ clock: null }), []],
    ['characters all named', p({ chars: ['Ada', 'Bram'] }), at(10), facts(), []],
    ['a character never named', p({ chars: ['Ada', 'Cy', 'Bram'] }), at(10), facts(), [{ field: 'chars', text: 'Cy is planned in it but never named.', fix: ['Ada', 'Bram'] }]],
    ['words at 1.5 times', p({ words: 1000 }), at(1500), facts(), []],
    ['words past 1.5 times', p({ words: 1000 }), at(1501), facts(), [{ field: 'words', text: 'Planned 1,000 words, written 1,501.', fix: 1501 }]],
    ['beat within the margin', p({ beat: 'midpoint' }), at(10, 550), facts(), []],
    ['beat past the margin', p({ beat: 'Midpoint' }), at(10, 551), facts(), [{ field: 'beat', text: 'Planned as the Midpoint: it lands at 55%; Three acts has it at 50%.' }]],
    ['beat by id, against the goal', p({ beat: 'mid' }), at(10, 551), facts({ goal: 2000 }), [{ field: 'beat', text: 'Planned as the Midpoint: it lands at 28%; Three acts has it at 50%.' }]],
    ['beat not in the structure', p({ beat: 'Finale' }), at(10, 900), facts(), []],
    ['beat with no structure picked', p({ beat: 'Midpoint' }), at(10, 900), facts({ structure: null }), []],
    ['beat with no words', p({ beat: 'Midpoint' }), at(10, 900), facts({ bookWords: 0 }), []],
  ];
  for (const [name, planned, written, f, want] of cases) assert.deepEqual(call('planSceneSays', planned, written, f), want, name);
});

test('planReportFrom: rows, unplanned scenes and counts', () => {
  const written = [w('h:1', 'A', 'One'), w('h:2', 'B', 'One', { words: 900 })];
  const report = call('planReportFrom', { scenes: [{ id: 'a', title: 'B', words: 100 }, { id: 'b', title: 'Later' }] }, written, {});
  assert.equal(report.matched, 1);
  assert.equal(report.total, 2);
  assert.deepEqual(report.rows.map((r) => [r.plan.id, r.written && r.written.key, r.says.map((s) => s.field)]), [['a', 'h:2', ['words']], ['b', null, []]]);
  assert.deepEqual(report.unplanned.map((s) => s.key), ['h:1']);
});

test('tick rows: done by hand or by the book, the window of four, the words', () => {
  const plan = { scenes: [{ id: 'a', title: 'A', words: 500 }, { id: 'b', title: 'B', done: true }, { id: 'c', title: 'C' }], match: {} };
  assert.deepEqual(call('planSceneRowsFrom', plan, [w('h:1', 'A', 'One', { words: 320.4 })]), [
    { id: 'a', title: 'A', matched: true, written: 320, planned: 500, ticked: false, done: true },
    { id: 'b', title: 'B', matched: false, written: null, planned: null, ticked: true, done: true },
    { id: 'c', title: 'C', matched: false, written: null, planned: null, ticked: false, done: false },
  ]);
  const rows = (done) => done.map((d, i) => ({ id: String(i), done: d }));
  const ids = (list) => list.map((r) => r.id).join('');
  const cases = [
    ['none done: from the start', [false, false, false, false, false, false], '0123'],
    ['the first not done at 0 stays at 0', [false, true, true, true, true], '0123'],
    ['one before the first not done', [true, true, true, false, false, false, false, false], '2345'],
    ['kept within the list near its end', [true, true, true, true, true, true, false], '3456'],
    ['all done: the last four', [true, true, true, true, true, true], '2345'],
    ['fewer than four', [true, false], '01'],
    ['empty', [], ''],
  ];
  for (const [name, done, want] of cases) assert.equal(ids(call('sceneTickWindow', rows(done))), want, name);
  const words = [
    [{ written: 1200, planned: 2000 }, '1,200 / 2,000 words'],
    [{ written: 1200, planned: null }, '1,200 words'],
    [{ written: null, planned: 2000 }, 'about 2,000 words'],
    [{ written: 0, planned: null }, '0 words'],
    [{ written: null, planned: null }, ''],
  ];
  for (const [row, want] of words) assert.equal(call('sceneWordsText', row), want, JSON.stringify(row));
});

test('the outline\'s file name from hostile titles', () => {
  const cases = [
    ['My Novel', 'My Novel - plan.txt'],
    ['a/b\\c:d*e?f"g<h>i|j', 'a b c d e f g h i j - plan.txt'],
    ['../../etc/passwd', 'etc passwd - plan.txt'],
    ['..', 'My book - plan.txt'],
    ['line\nbreak\u0000nul', 'line break nul - plan.txt'],
    ['  . dotted .  ', 'dotted - plan.txt'],
    ['', 'My book - plan.txt'],
    [null, 'My book - plan.txt'],
    ['x'.repeat(59) + ' .y', 'x'.repeat(59) + ' - plan.txt'],
    ['Zoë’s book', 'Zoë’s book - plan.txt'],
  ];
  for (const [title, name] of cases) assert.equal(call('planOutlineFileName', title), name, JSON.stringify(title));
});
