'use strict';
// The Notes to self list (which occurrence each note is, the cuts, chapters
// and scenes, comments on text that changed), its heading and the offer of
// other marks; the Structure card's scenes, heading, reminder, turning points
// and beat rows, worked out by hand from each structure's pages.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/doc-state.js',
  'ext/notes-to-self.js', 'ext/structure-card.js']);
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));

// Two chapters of 8 words each; the second has two scenes of 4 words.
const PARTS = [
  { label: 'Chapter One', start: 0, end: 8, scenes: [{ label: 'Chapter One', start: 0, end: 8 }] },
  { label: 'Chapter Two', start: 8, end: null, scenes: [{ label: 'Arrival', start: 8, end: 12 }, { label: 'Night', start: 12, end: null }] },
];

function listOf(text, comments, parts = PARTS) {
  const quotes = comments.map((c, i) => ({ key: String(i), quote: c.quote }));
  return call('notesListModel', {
    notes: fn('noteFindings')(text, {}), comments, placed: fn('commentFindings')(text, quotes), parts,
    starts: fn('bookWordStarts')(text), countWords: fn('countManuscriptWords'),
  });
}

test('notes with the same words each remember their own occurrence, grouped by chapter and scene', () => {
  const text = 'Chapter One\nAnna walked. [[fix this]] She ran.\nChapter Two\nBen sat. Then he slept. [[fix this]] Later.';
  const model = listOf(text, [{ text: 'Too quick?', quote: 'Ben sat', by: 'Ed' }]);
  assert.deepEqual(model.groups.map((g) => [g.label, g.items.map((i) => [i.kind, i.shown, i.occurrence, i.scene, i.by])]), [
    ['Chapter One', [['note', 'fix this', 0, undefined, undefined]]],
    ['Chapter Two', [['comment', 'Too quick?', undefined, undefined, 'Ed'], ['note', 'fix this', 1, 'Night', undefined]]],
  ]);
  assert.deepEqual([model.notes, model.noteWords, model.comments, model.changed], [2, 4, 1, []]);
});

test('without chapters everything is under "Document"; a comment whose words are gone is listed apart', () => {
  const text = 'Anna walked. [[check the date]] She ran home.';
  const model = listOf(text, [{ text: 'Nice', quote: 'ran home', by: '' }, { text: '', quote: 'words edited away', by: 'Mo' }], []);
  assert.deepEqual(model.groups.map((g) => [g.label, g.items.map((i) => i.shown)]), [['Document', ['check the date', 'Nice']]]);
  assert.deepEqual(model.changed, [{ kind: 'comment', key: '1', shown: '(no words)', by: 'Mo' }]);
});

test('note buttons cut past 50 characters, comment buttons past 90', () => {
  const x = (n) => 'x'.repeat(n);
  const rows = [
    [x(50), 50, x(50)],
    [x(51), 50, `${x(48)}\u2026`],
    [x(90), 90, x(90)],
    [x(91), 90, `${x(88)}\u2026`],
  ];
  for (const [text, max, shown] of rows) assert.equal(fn('notesCut')(text, max), shown, `${text.length} at ${max}`);
  const model = listOf(`Start. [[${x(51)}]] end.`, [{ text: x(91), quote: 'Start', by: '' }], []);
  assert.deepEqual(model.groups[0].items.map((i) => i.shown), [`${x(88)}\u2026`, `${x(48)}\u2026`]);
});

test('the heading counts notes and their words, says whether they count, and the open comments', () => {
  const rows = [
    [{ notes: 2, noteWords: 4, comments: 0 }, true, '2 notes to self (4 words, left out of your total).'],
    [{ notes: 1, noteWords: 1, comments: 1 }, false, '1 note to self (1 word, counted in your total) and 1 open comment.'],
    [{ notes: 0, noteWords: 0, comments: 3 }, true, '3 open comments.'],
    [{ notes: 0, noteWords: 0, comments: 0 }, false, null],
  ];
  for (const [model, on, heading] of rows) assert.equal(fn('notesHeading')(model, on), heading, JSON.stringify(model));
  assert.equal(fn('notesEmptyText')({ open: '<<', close: '>>' }),
    'No notes to self. Type one in your text <<like this>> and keep writing: it\u2019s listed here, with your document\u2019s comments.');
  assert.deepEqual(call('noteGuessLines', { open: '{', close: '}', n: 3, words: 1 }),
    { sample: '{like this} 3\u00d7', ask: 'Notes to self? 1 word, in your total now.' });
});

test('marks << and >> find the notes between them', () => {
  const text = 'Anna walked. <<fix the date>> She ran. [[not a note now]]';
  const model = call('notesListModel', {
    notes: fn('noteFindings')(text, { open: '<<', close: '>>' }), comments: [], placed: [], parts: [],
    starts: fn('bookWordStarts')(text), countWords: fn('countManuscriptWords'),
  });
  assert.deepEqual(model.groups[0].items.map((i) => i.shown), ['fix the date']);
  assert.equal(model.noteWords, 3);
});

// ---- Structure ----

test('the scenes with keys, labelled by chapter, and the chapter of several scenes by both', () => {
  const chapters = [
    { key: 'c:1', label: 'One', words: 300, scenes: [{ key: 'h:1', label: 'One', start: 0 }] },
    { key: 'c:2', label: 'Two', words: 700, scenes: [{ key: 'h:2', label: 'Dawn', start: 300 }, { key: null, label: 'Lost', start: 500 }, { key: 'w:3', label: 'Dusk', start: 600 }] },
  ];
  assert.deepEqual(call('structureScenes', chapters), [
    { key: 'h:1', start: 0, label: 'One' }, { key: 'h:2', start: 300, label: 'Two: Dawn' }, { key: 'w:3', start: 600, label: 'Two: Dusk' },
  ]);
  assert.deepEqual(call('structureScenes', [{ key: 'doc', label: 'Document', doc: true, words: 10, scenes: [{ key: 'doc', label: 'Document', start: 0 }] }]), []);
});

test('the heading measures against the goal only while the book is shorter than it', () => {
  assert.equal(fn('structureHeading')(500, 1000), 'Measured against your goal of 1,000 words: you\u2019re 50% in.');
  assert.equal(fn('structureHeading')(1200, 1000), 'Measured against your book\u2019s 1,200 words.');
  assert.equal(fn('structureHeading')(1200, 0), 'Measured against your book\u2019s 1,200 words.');
});

test('the reminder names only the last beat passed by more than 5 points, never an older one once it is marked', () => {
  const scenes = [{ key: 'a', label: 'One', start: 0 }];
  const rows = [
    ['saveTheCat', 500, 1000, {}, 'No scene marked as B Story yet. Save the Cat puts it at about 27% of the book, and you\u2019re 50% in.'],
    ['saveTheCat', 500, 1000, { bstory: 'none' }, null],
    ['saveTheCat', 500, 1000, { bstory: 'a' }, null],
    ['saveTheCat', 1000, 1000, {}, null],
    ['threeActs', 400, 1000, {}, 'No scene marked as End of Act 1 (Plot Point 1) yet. Three acts puts it at about 25% of the book, and you\u2019re 40% in.'],
    ['threeActs', 290, 1000, {}, null],
    ['heroJourney', 600, 1000, {}, 'No scene marked as The Ordeal yet. The Hero\u2019s Journey puts it at about 50% of the book, and you\u2019re 60% in.'],
    ['storyCircle', 400, 1000, {}, 'No scene marked as Go (somewhere unfamiliar) yet. Story Circle puts it at about 25% of the book, and you\u2019re 40% in.'],
  ];
  for (const [id, total, goal, marks, text] of rows) {
    const report = fn('structureReport')(id, scenes, total, goal, marks);
    assert.equal(fn('structureReminder')(report, total, goal), text, `${id} at ${total}/${goal} ${JSON.stringify(marks)}`);
  }
});

test('turning points: each structure\u2019s one-page beats strictly inside the book, titled with their mark', () => {
  const scenes = [{ key: 'a', label: 'One', start: 0 }, { key: 'b', label: 'Two', start: 480 }];
  const rows = [
    ['threeActs', ['pp1', 'mid', 'pp2']],
    ['saveTheCat', ['opening', 'theme', 'catalyst', 'two', 'bstory', 'mid', 'lost', 'three']],
    ['heroJourney', ['hjOrdinary', 'hjThreshold', 'hjOrdeal', 'hjRoadBack']],
    ['storyCircle', ['scGo', 'scFind', 'scReturn']],
  ];
  for (const [id, points] of rows) {
    const report = fn('structureReport')(id, scenes, 1000, 0, {});
    assert.deepEqual(call('structureTurningPoints', report).map((t) => t.id), points, id);
  }
  const marked = call('structureTurningPoints', fn('structureReport')('threeActs', scenes, 1000, 0, { mid: 'b' }));
  assert.deepEqual(marked.map((t) => [t.title, t.marked]), [
    ['End of Act 1 (Plot Point 1) ~25%', false], ['Midpoint ~50%: marked at 48%', true], ['End of Act 2 (Plot Point 2) ~75%', false],
  ]);
});

test('each beat row: its mark folded and the line when opened', () => {
  const scenes = [
    { key: 'a', label: 'One', start: 0 }, { key: 'b', label: 'Two', start: 300 },
    { key: 'c', label: 'Three: Night', start: 520 }, { key: 'e', label: 'Four', start: 900 },
  ];
  const rows = [
    // Marked within 5 points of its place.
    ['threeActs', 1000, { mid: 'c' }, 'mid', 'Three: Night \u00b7 52%', 'At 52%: where Three acts puts it.'],
    // A one-page beat marked far before its place.
    ['threeActs', 1000, { pp2: 'b' }, 'pp2', 'Two \u00b7 30%', 'At 30%; Three acts has it near 75% (45 points earlier)'],
    // A beat over pages, marked after it.
    ['saveTheCat', 1000, { fun: 'e' }, 'fun', 'Four \u00b7 90%', 'At 90%; Save the Cat has it at 27\u201350% (40 points later)'],
    ['threeActs', 1000, { mid: 'gone' }, 'mid', 'Mark again', 'The scene you marked isn\u2019t there now: mark it again.'],
    ['threeActs', 1000, { mid: 'none' }, 'mid', 'Not in my book', ''],
    ['threeActs', 1000, {}, 'pp1', 'Not marked', 'There now: One.'],
    ['threeActs', 400, {}, 'pp2', 'Not marked', 'Not written yet.'],
  ];
  for (const [id, total, marks, beatId, folded, line] of rows) {
    const report = fn('structureReport')(id, scenes, total, 1000, marks);
    const beat = report.beats.find((b) => b.id === beatId);
    assert.equal(fn('beatMarkText')(beat), folded, `${id} ${beatId} ${JSON.stringify(marks)}`);
    assert.equal(fn('beatLine')(beat, report.structure.name), line, `${id} ${beatId} ${JSON.stringify(marks)}`);
  }
});

test('every beat marked or set aside is all marked; a lost mark is not', () => {
  const scenes = [{ key: 'a', label: 'One', start: 0 }];
  const rows = [
    [{ pp1: 'a', mid: 'none', pp2: 'a' }, true],
    [{ pp1: 'a', mid: 'none' }, false],
    [{ pp1: 'a', mid: 'gone', pp2: 'a' }, false],
  ];
  for (const [marks, all] of rows) {
    assert.equal(fn('structureAllMarked')(fn('structureReport')('threeActs', scenes, 100, 0, marks)), all, JSON.stringify(marks));
  }
});
