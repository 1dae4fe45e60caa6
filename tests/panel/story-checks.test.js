'use strict';
// The story checks over small word tables the tests supply: each paragraph
// state of tense and point of view and the rule of runs, the book's own way
// from a scope's book context and from the counts at their minimums, a play's
// speakers; pacing at its edges; worn chapter openings; white-room windows and
// stretches; chapter statistics and shapes worked out by hand; what happens
// in each chapter; the book's mood arc; and the report's lights and bodies
// reading the entries.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const TABLES = {
  COMMON_WORDS: ['the a she he it was and to of in opened grabbed kissed hurried stopped'],
  WORD_FACTS: {
    kind: 'thing:lamp table rose cup;animal:dog;place:hall;weather:rain',
    mood: '8:happy glad;2:sad grim',
    move: '1:ran jumped',
    think: '1:pondered',
    event: 'a fight:fight punch;death:grave coffin;food:bread',
  },
  SENSES_LANCASTER: 'sound:clatter;body:throbbed',
  GIVEN_NAMES: 'rose',
};

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/prose-scopes.js',
  'ext/site.js', 'ext/doc-state.js', 'ext/prose-report.js']);
page.context.__tables = TABLES;
page.run('fillProseTables(__tables); proseResetMemos();');
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));

// ---- tense and point of view ----

// Paragraphs of a past-tense, third-person book.
const OWN = [
  'She walked to the door, looked out at the wet street and said nothing to the man who stood by the gate.',
  'He sat by the fire, turned the pages of his book and kept his thoughts to himself while the clock went on.',
  'They went home early, took the long road back and came to the farm as the light began to fade.',
  'The boy came in, turned round, saw the empty room and left again before anyone heard him at the door.',
  'Her aunt stood up, smiled at the girl, gave her a coin and held the door open while she ran out.',
];
const PRESENT = 'She runs to the car. He turns and grabs the bag. She takes the keys and she opens the door.';
const book = (...paragraphs) => paragraphs.join('\n');
const slips = (text, bookContext = null) => call('findTensePovDrift', text, [], bookContext).drift.map((d) => [d.kind, d.sample]);
const snippet10 = (p) => fn('snippet')(p, 10);

test('each paragraph state: slips, paragraphs not judged and the narrator\'s truths', () => {
  const rows = [
    ['present actions in a past book', PRESENT, [['present tense', snippet10(PRESENT)]]],
    ['what is true now: is, has and seems alone', 'Main Street is the heart of town. It is old, it is loud and it has a bank.', []],
    ['first person in a third-person book', 'I walked in and my hands were cold. I sat down.',
      [['first person', snippet10('I walked in and my hands were cold. I sat down.')]]],
    ['a thought tag', 'I must not hate him, he thought. I was kind to my sister once.', []],
    ['a thought said to oneself', 'I was a fool, she told herself, and my mother knew it.', []],
    ['a letter addressing someone', 'You must come to us at once; we went to the inn and waited for you there.', []],
    ['a speech line opening with a dash', '\u2014 I went there and my father said nothing.', []],
    ['a speech line: a name in capitals and a colon', 'ANNA: I runs and I turns and I takes it.', []],
    ['a numbered line', '3. I went there and my father said nothing.', []],
    ['verse', 'the night was dark And I was cold and my heart was sad, The stars were out.', []],
    ['dialogue is not narration', '\u201cI run, I turn, I take it,\u201d she said.', []],
  ];
  // Enough narration around it that three first-person words leave the book in the third person.
  for (const [name, paragraph, expected] of rows) {
    assert.deepEqual(slips(book(...OWN, OWN[0], paragraph, ...OWN, ...OWN)), expected, name);
  }
});

test('runs: one or two slipping paragraphs are slips once the own way began; three in a row are a section', () => {
  const P2 = 'He goes out. She comes back and she hurries in. He takes the cup.';
  const P3 = 'She walks off. He runs after her and he stops at the gate.';
  const around = (...paragraphs) => [...OWN, ...paragraphs, ...OWN];
  const rows = [
    ['one between own paragraphs', [OWN[0], PRESENT, OWN[1]], 1],
    ['two in a row', [OWN[0], PRESENT, P2, OWN[1]], 2],
    ['three in a row: a frame or a letter', [OWN[0], PRESENT, P2, P3, OWN[1]], 0],
    ['a paragraph with nothing to go on does not break the run', [OWN[0], PRESENT, 'Silence.', P2, 'Nothing.', P3, OWN[1]], 0],
    ['a paragraph not judged does not break the run', [OWN[0], PRESENT, '\u2014 Go on.', P2, P3, OWN[1]], 0],

  ];
  for (const [name, paragraphs, n] of rows) assert.equal(slips(book(...around(...paragraphs))).length, n, name);
  assert.equal(slips(book(PRESENT, ...OWN, ...OWN)).length, 0, 'before the own way began: an opening frame');
  assert.equal(slips(book(...OWN, ...OWN, PRESENT)).length, 1, 'a slip at the end counts');
  const found = call('tensePovFindings', book(...around(OWN[0], PRESENT, OWN[1])), {});
  const start = book(...OWN, OWN[0]).length + 1;
  assert.deepEqual(found, [{ start, end: start + PRESENT.length, kind: 'paragraph', keys: [snippet10(PRESENT)] }]);
});

test('the book\'s tense: a scope takes the book context\'s; alone, the counts decide', () => {
  const present = 'She turns and runs. He takes it and goes.';
  const past = 'She was there and had seen it; he said it was late, they went and came back and looked and knew.';
  const text = book(present, past, present);
  assert.deepEqual(call('findTensePovDrift', text, [], null).tense, 'past');
  assert.deepEqual(slips(text), [['present tense', present]]);
  const scoped = call('findTensePovDrift', text, [], { tense: 'present', pov: 'third' });
  assert.equal(scoped.tense, 'present');
  assert.deepEqual(scoped.drift.map((d) => d.kind), ['past tense']);
  assert.deepEqual(call('tensePovFindings', text, { book: { tense: 'present', pov: 'third' } }).map((f) => f.start), [present.length + 1]);
  // A book context that could not tell leaves the scope without a tense.
  assert.equal(call('findTensePovDrift', text, [], { tense: null, pov: null }).tense, null);
});

test('the minimums: 10 verbs for a tense, 100 narration words for a point of view, 10 first-person words in 1,000', () => {
  const words = (n, w) => Array(n).fill(w).join(' ');
  const told = (text) => {
    const r = call('findTensePovDrift', text, [], null);
    return [r.tense, r.pov];
  };
  const rows = [
    ['9 verbs, 99 words', `${words(9, 'was')} ${words(90, 'tree')}`, [null, null]],
    ['10 verbs, 100 words', `${words(10, 'was')} ${words(90, 'tree')}`, ['past', 'third']],
    ['equal counts are past', `${words(5, 'was')} ${words(5, 'is')} ${words(90, 'tree')}`, ['past', 'third']],
    ['more present', `${words(4, 'was')} ${words(6, 'is')} ${words(90, 'tree')}`, ['present', 'third']],
    ['1 first-person word in 100', `${words(10, 'was')} I ${words(89, 'tree')}`, ['past', 'first']],
    ['1 first-person word in 101', `${words(10, 'was')} I ${words(90, 'tree')}`, ['past', 'third']],
  ];
  for (const [name, text, expected] of rows) assert.deepEqual(told(text), expected, name);
});

test('a play: a speaker opening three paragraphs is never judged', () => {
  const lines = ['Louisa. No; I runs and I takes the cup.', 'Mr. Price (aside). He goes and comes back and takes it.',
    'Louisa. I opens it.', 'Louisa (rising). I turns and I takes it.'];
  const text = book(...OWN, lines[0], OWN[1], lines[2], OWN[2], lines[3], OWN[3], lines[1], ...OWN);
  // Louisa opens three paragraphs; Mr. Price only one: his line is judged.
  assert.deepEqual(slips(text).map((s) => s[1]), [snippet10(lines[1])]);
});

test('present actions after he or she: a listed state, -ss, -us, -is and a past not in the common words count for nothing', () => {
  const rows = [
    ['she hurries (hurried)', 'She hurries. He kissed her and she opens it and he stops.', 1],
    ['states', 'He likes it. She needs it and she means it and he owes it.', 0],
    ['-ss, -us and -is', 'He kiss. She thus said it and she this.', 0],
    ['a past no common word', 'She zorbs. He glarps and she fnurks.', 0],
    ['an adverb between', 'She always opens it. He suddenly stops. She quietly grabs it.', 1],
  ];
  for (const [name, paragraph, n] of rows) assert.equal(slips(book(...OWN, paragraph, ...OWN)).length, n, name);
});

// ---- chapters ----

// A book of chapter texts and its `chapters` option (word positions).
function chaptered(chapters) {
  const text = chapters.map((c) => c.text).join('\n');
  let at = 0;
  const option = chapters.map((c, i) => {
    at += fn('countWords')(c.text) + (i === 0 ? 0 : 0);
    return { label: c.label, end: i === chapters.length - 1 ? Number.MAX_SAFE_INTEGER : at };
  });
  return { text, chapters: option };
}

// n sentences of len words each.
const sentences = (n, len, word = 'word') => Array.from({ length: n }, () => `It ${Array(len - 2).fill(word).join(' ')} end.`).join(' ');

test('pacing: a chapter stands out only past 1.5 times the book\'s sentence; a chapter under 50 words is left out', () => {
  const outliers = (...chapters) => {
    const { text, chapters: option } = chaptered(chapters.map((t, i) => ({ label: `C${i + 1}`, text: t })));
    return call('computePacing', text, option);
  };
  // Three chapters of 10-word sentences and one of 18: the book's average is 12, 18 is exactly 1.5 times it.
  const even = sentences(6, 10);
  assert.deepEqual(outliers(even, even, even, sentences(4, 18)).outliers, []);
  assert.deepEqual(outliers(even, even, even, sentences(4, 19)).outliers, [{ label: 'C4', reasons: ['long sentences'] }]);
  // Short sentences: under 0.6 times the book's.
  assert.deepEqual(outliers(sentences(4, 20), sentences(4, 20), sentences(4, 20), sentences(20, 5)).outliers.map((o) => o.reasons),
    [['short sentences']]);
  const fortyNine = sentences(1, 49);
  const fifty = sentences(1, 50);
  assert.deepEqual(outliers(even, fortyNine, even).chapters.map((c) => c.label), ['C1', 'C3']);
  assert.deepEqual(outliers(even, fifty, even).chapters.map((c) => c.label), ['C1', 'C2', 'C3']);
  assert.deepEqual(outliers(even), { chapters: [], outliers: [] });
  const row = outliers(even, sentences(2, 30)).chapters[0];
  assert.deepEqual(row, { label: 'C1', words: 60, avgSentence: 10, dialoguePct: 0, avgParagraph: 60 });
});

test('pacing: much more and much less dialogue than the book by more than 35 points; labels cut to 60 without splitting a pair', () => {
  const talk = `\u201c${sentences(8, 10)}\u201d she said. ${sentences(2, 10)}`;
  const tell = sentences(10, 10);
  const { text, chapters } = chaptered([
    { label: 'Talk', text: talk }, { label: 'One', text: tell }, { label: 'Two', text: tell }, { label: 'Three', text: tell },
  ]);
  const r = call('computePacing', text, chapters);
  assert.deepEqual(r.outliers, [{ label: 'Talk', reasons: ['much more dialogue'] }]);
  assert.ok(r.bookDialogue > 15 && r.bookDialogue < 25, r.bookDialogue);
  const long = `${'x'.repeat(59)}\u{1F600}tail`;
  const cut = chaptered([{ label: long, text: tell }, { label: 'Two', text: tell }]);
  assert.equal(call('computePacing', cut.text, cut.chapters).chapters[0].label, 'x'.repeat(59));
});

test('chapter openings: the first worn kind in the first two sentences after the headings', () => {
  const rest = 'Then the day went on as days do.';
  const rows = [
    ['waking up', 'She woke to rain. It was late.', 'C2: waking up', 'woke'],
    ['eyes opened', 'His eyes opened slowly. The room was dark.', 'C2: waking up', 'eyes opened'],
    ['the weather', 'The rain fell on the roofs. She sat.', 'C2: the weather', 'rain'],
    ['a mirror', 'She looked in the mirror. Nothing.', 'C2: a mirror', 'mirror'],
    ['a reflection in a mirror', 'Her reflection stared back. Nothing.', 'C2: a mirror', 'Her reflection'],
    ['a reflection that is a thought', 'On reflection, she stayed. Nothing.', null, null],
    ['the alarm clock', 'The alarm went off at six. She rose.', 'C2: waking up', 'alarm'],
    ['alarm that is fear', 'With some alarm she rose. She ran.', null, null],
    ['a heading line first', 'Chapter Two\n\nThe wind blew. She sat.', 'C2: the weather', 'wind'],
    ['the waking beast, then woke', 'The waking beast stirred. Then it woke.', 'C2: waking up', 'woke'],
    ['her waking hours', 'In her waking hours she worked. She ate.', null, null],
    ['the third sentence is out of the zone', 'He sat. He ate. It rained.', null, null],
    ['a whole word only', 'The rainbow shone. Mirrors are nothing to her.', null, null],
  ];
  for (const [name, opening, key, word] of rows) {
    const { text, chapters } = chaptered([{ label: 'C1', text: `He sat. ${rest}` }, { label: 'C2', text: `${opening} ${rest}` }]);
    const found = call('chapterOpeningFindings', text, { chapters });
    assert.deepEqual(found.map((f) => f.keys[0]), key ? [key] : [], name);
    if (word) assert.equal(text.slice(found[0].start, found[0].end), word, name);
  }
  const unnamed = chaptered([{ label: '', text: 'She woke. Then.' }, { label: '', text: 'It rained. Then.' }]);
  const summary = call('chapterOpeningsSummary', unnamed.text, { chapters: unnamed.chapters });
  assert.deepEqual(summary, { total: 2, items: { 'Chapter 1: waking up': 1, 'Chapter 2: the weather': 1 }, chapters: 2 });
  assert.deepEqual(call('chapterOpeningsSummary', 'She woke.', { chapters: [] }), { total: 0, items: {}, chapters: 0 });
});

// ---- the white room ----

// n words of talk in sentences of ten, with anchors at the given word places.
function talk(n, anchors = {}) {
  const words = Array.from({ length: n }, (_, i) => anchors[i] || (i % 10 === 0 ? 'Talk' : 'talk'));
  const out = [];
  for (let i = 0; i < n; i += 10) out.push(`${words.slice(i, i + 10).join(' ')}.`);
  return out.join(' ');
}

test('white room: windows of 300 words; fewer than 0.5 anchors per 100 words are bare; scenes under 300 words are not measured', () => {
  const rows = [
    ['299 words, no anchor', talk(299), 0],
    ['300 words, no anchor', talk(300), 1],
    ['300 words, one anchor', talk(300, { 155: 'lamp' }), 1],
    ['300 words, two anchors', talk(300, { 105: 'lamp', 205: 'dog' }), 0],
    ['a sound is an anchor, the body is not', talk(300, { 105: 'clatter', 205: 'throbbed' }), 1],
    ['a sound and a place', talk(300, { 105: 'clatter', 205: 'hall' }), 0],
    ['a given name is a person, the word in small letters a thing', talk(300, { 105: 'Rose', 205: 'rose' }), 1],
    ['in small letters twice', talk(300, { 105: 'rose', 205: 'rose' }), 0],
  ];
  for (const [name, text, n] of rows) assert.equal(call('whiteRoomFindings', text, {}).length, n, name);
});

test('white room: bare windows join into one stretch; a scene break makes two; the stretch is whole sentences', () => {
  const long = talk(600);
  const one = call('whiteRoomSummary', long, {});
  const key = snippet10(long);
  assert.deepEqual(one, { total: 1, items: { [key]: 1 }, sizes: { [key]: 600 }, pct: 100, words: 600 });
  const scenes = `${talk(300)}\n${talk(300)}`;
  assert.equal(call('whiteRoomFindings', scenes, { breaksAt: [scenes.indexOf('\n') + 1] }).length, 2);
  // Anchors in the middle leave the two ends bare; each stretch is cut to its sentences.
  const anchored = talk(1000, { 405: 'lamp', 425: 'dog', 455: 'hall', 485: 'cup', 525: 'rain', 565: 'table' });
  const found = call('whiteRoomFindings', anchored, {});
  assert.equal(found.length, 2);
  for (const f of found) {
    assert.ok(f.start === 0 || anchored[f.start - 2] === '.', `starts a sentence at ${f.start}`);
    assert.ok(anchored[f.end - 1] === '.', `ends a sentence at ${f.end}`);
  }
  const summary = call('whiteRoomSummary', anchored, {});
  assert.equal(Math.round(summary.pct), Math.round(Object.values(summary.sizes).reduce((a, b) => a + b, 0) / 10));
});

// ---- chapter statistics, shapes, events and the arc ----

test('a chapter\'s shape and statistics, worked by hand', () => {
  // 20 mood words (10 happy at 8, 10 sad at 2); movement: ran, jumped; thinking: pondered.
  const text = [
    'She ran and jumped over the lamp.', // 7 words: action 2 beats description 1
    'He pondered it.', // 3 words: thought
    '\u201cHappy happy happy happy happy,\u201d she said.', // 5 in dialogue, 2 in narration (other)
    'Happy happy happy happy happy glad sad sad sad sad.', // 10: other
    'Sad sad sad sad sad sad bread bread bread.', // 9: other
  ].join(' ');
  const shape = call('chapterShape', text);
  assert.equal(shape.words, 36);
  assert.equal(shape.mood, (11 * 8 + 10 * 2) / 21);
  assert.equal(shape.move, 2 * 1000 / 36);
  assert.equal(shape.avgSentence, 36 / 5);
  const pct = (n) => n * 100 / 36;
  assert.deepEqual(shape.modes, { action: pct(7), dialogue: pct(5), description: 0, thought: pct(3), other: pct(21) });
  assert.deepEqual(shape.events, { food: 3 });
  assert.equal(call('chapterShape', 'Happy day.').mood, null);
  // A name is no event: Grave here is someone.
  assert.deepEqual(call('chapterShape', 'Then Grave said the grave was deep.').events, { death: 1 });
  const stats = call('chapterStyleStats', [{ label: 'One', text: '\u201cGo,\u201d she said. The door was opened quietly.', wc: 500 }]);
  assert.deepEqual(Object.keys(stats), ['dialogue', 'style']);
  assert.equal(stats.dialogue.One.dialogueWordCount, 1);
  assert.equal(stats.dialogue.One.dialoguePct, 1 * 100 / 500);
  assert.deepEqual([stats.style.One.adverbPer1000, stats.style.One.passivePer1000], [2, 2]);
  assert.equal(stats.style.One.shape.words, 8);
});

test('what happens in each chapter: kinds of 3+ words at twice the book\'s rate, strongest first, at most 3', () => {
  const shapes = [
    { words: 1000, events: { 'a fight': 10, death: 3, food: 5, love: 4, money: 6 } },
    { words: 1000, events: { 'a fight': 1, food: 5 } },
    { words: 1000, events: { food: 5, love: 2 } },
  ];
  // Book rates per 1,000: fight 11/3, death 1, food 5, love 2, money 2.
  // Chapter 1: fight 10 × ln(30/11) = 10.0, death 3 × ln 3 = 3.3, money 6 × ln 3 = 6.6, love 4 × ln 2 = 2.8; food is at the book's rate.
  assert.deepEqual(call('chapterEvents', shapes), [['a fight', 'money', 'death'], [], []]);
  // Fewer than 3 words never stand out; exactly twice the book's rate does.
  assert.deepEqual(call('chapterEvents', [{ words: 100, events: { death: 2 } }, { words: 900, events: {} }]), [[], []]);
  assert.deepEqual(call('chapterEvents', [{ words: 1000, events: { death: 4 } }, { words: 1000, events: {} }]), [['death'], []]);
  assert.deepEqual(call('chapterEvents', []), []);
});

test('the book\'s arc: each of the six from its own moods; fewer than 6, equal moods and nulls', () => {
  const arcs = plain(page.get('SHAPE_ARCS'));
  const at = (points, n) => plain(fn('shapeArcPoints')(points, n));
  for (const [name, points] of Object.entries(arcs)) {
    assert.equal(fn('bookArc')(at(points, 12).map((v) => 5 + v)), name, name);
  }
  assert.equal(fn('bookArc')([1, 2, 3, 4, 5]), null);
  assert.equal(fn('bookArc')([5, 5, 5, 5, 5, 5, 5]), null);
  assert.equal(fn('bookArc')([1, null, 2, 3, null, 4, 5, 6]), 'ragsToRiches');
  assert.equal(fn('bookArc')([1, null, 2, 3, null, 4, 5]), null, 'five moods once the nulls are dropped');
  // Moods that go nowhere in particular.
  assert.equal(fn('bookArc')([5, 1, 5, 1, 5, 1, 5, 1]), null);
  assert.deepEqual(at([0, 1, 0], 5), [0, 0.5, 1, 0.5, 0]);
});

// ---- the report ----

test('the report\'s lights and bodies read the story entries', () => {
  const chapterText = (opening) => `${opening} ${sentences(30, 10, 'talk')}`;
  const { text: chapters, chapters: option } = chaptered([
    { label: 'One', text: chapterText('She woke late.') }, { label: 'Two', text: chapterText('It rained.') },
    { label: 'Three', text: chapterText('He sat.') },
  ]);
  // A scene marker at the second chapter: each chapter's start is then a scene's.
  const report = fn('analyzeProseText')(chapters, { chapters: option, scenes: [option[0].end] });
  const lights = plain(fn('rateProse')(report));
  assert.deepEqual(lights.chapterOpenings, { light: 'orange', verdict: '2 chapters' });
  assert.deepEqual(lights.pacing, { light: 'green', verdict: 'Even' });
  // Each chapter a scene of its own, bare throughout.
  assert.deepEqual(lights.whiteRoom, { light: 'red', verdict: '3 bare stretches, 100% of the text' });
  const story = book(...OWN, PRESENT, ...OWN, ...OWN);
  const told = fn('analyzeProseText')(story, {});
  assert.deepEqual(plain(fn('rateProse')(told)).tensePov, { light: 'orange', verdict: '1 paragraph slip' });
  const body = fn('paBody')('tensePov', told.tensePov, { stops: () => null, birdsEye: true });
  assert.deepEqual(Array.from(fn('paFind')(body, (n) => n.tag === 'p'), (n) => fn('paText')(n)).slice(0, 1),
    ['Written in past tense, third person.']);
});
