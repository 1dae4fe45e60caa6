'use strict';
// The continuity check: getting up or sitting down twice (each event row and
// its exceptions, time phrases, "again", the 600-word window, the notes), and
// looks that change (each shape, change words, the usual by most said and by
// story order). Names are invented; the texts are small fixtures.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
const page = loadPage(SCRIPTS);
const fn = (name) => page.get(name);
const slips = (text, opts) => plain(fn('continuityFindings')(text, opts || {})).filter((f) => !f.first);
const slipKeys = (text) => slips(text).map((f) => f.keys[0]);

// Ben is a name by being written twice with a capital before the tested lines.
const BEN = 'Ben walked in. Ben looked round.';

test('getting up: each way of standing up after standing up is a slip, and each exception is none', () => {
  const makes = [
    'Ben stood up.', 'Ben got up.', 'Ben rose.', 'Ben got to his feet.', 'Ben pulled himself up.', 'Ben jumped up.',
    'Ben stood up to leave.', 'Ben slowly rose.',
    'Getting up from the bench, Ben chuckled.', 'Rising, Ben smiled.',
  ];
  for (const second of makes) assert.deepEqual(slipKeys(`${BEN} Ben stood up. ${second}`), ['up:Ben'], second);
  const exceptions = [
    'Ben stood up for his rights.', 'Ben stood up to the king.', 'Ben stood up straight.', 'Ben stood up with effort.',
    'Ben stood up in court.', 'Ben got up the courage.', 'Ben got up early.', 'Ben got up at six.', 'Ben got up out of bed.',
    'Ben rose to the occasion.', 'Ben rose to power.', 'Ben rose in rank.', 'Ben rose from the dead.', 'Ben rose again.',
    'Ben rose early.', 'Ben pulled himself up onto the wall.', 'Ben jumped up onto the table.', 'Ben jumped up and down.',
    'Ben nearly stood up.', 'Ben hardly rose.',
  ];
  for (const second of exceptions) assert.deepEqual(slipKeys(`${BEN} Ben stood up. ${second}`), [], second);
});

test('sitting down: each way of sitting after sitting is a slip, and each exception is none', () => {
  const makes = ['Ben sat down.', 'Ben sat back down.', 'Ben took a seat.', 'Ben seated himself.', 'Ben sank into a chair.',
    'Ben threw himself down onto the sofa.', 'Ben dropped into his old armchair.', 'Sitting down, Ben sighed.'];
  for (const second of makes) assert.deepEqual(slipKeys(`${BEN} Ben sat down. ${second}`), ['sit:Ben'], second);
  const exceptions = ['Ben sat down on the floor.', 'Ben sat down on the bed.', 'Ben sat down beside the bed.',
    'Ben sank into despair.', 'Ben fell into a trap.'];
  for (const second of exceptions) assert.deepEqual(slipKeys(`${BEN} Ben sat down. ${second}`), [], second);
});

test('states: standing and sitting lead to a slip; other states and unknown moves clear the position', () => {
  const rows = [
    [`${BEN} Ben was standing by the door. Ben stood up.`, ['up:Ben']],
    [`${BEN} Ben stood by the door. Ben got up.`, ['up:Ben']],
    [`${BEN} Ben was sitting at the table. Ben sat down.`, ['sit:Ben']],
    [`${BEN} Ben sat at the table. Ben took a seat.`, ['sit:Ben']],
    // "stood" that is no standing.
    [`${BEN} Ben stood no chance. Ben stood up.`, []],
    [`${BEN} Ben stood for the council. Ben stood up.`, []],
    [`${BEN} Ben stood in awe. Ben stood up.`, []],
    // "sat" that is no sitting.
    [`${BEN} Ben sat on the committee. Ben sat down.`, []],
    [`${BEN} Ben sat an exam. Ben sat down.`, []],
    // Lying, kneeling and unknown moves in between.
    [`${BEN} Ben stood up. Ben lay down. Ben stood up.`, []],
    [`${BEN} Ben stood up. Ben knelt. Ben stood up.`, []],
    [`${BEN} Ben stood up. Ben fell to his knees. Ben got up.`, []],
    [`${BEN} Ben sat down. Ben leaned forward. Ben sat down.`, []],
    [`${BEN} Ben sat down. Ben climbed the stairs. Ben sat down.`, []],
    [`${BEN} Ben sat down. Ben lost his balance. Ben sat down.`, []],
    // An unknown move without a subject forgets everyone; with another event it does not.
    [`${BEN} Ben sat down. The car stopped. Ben sat down.`, []],
    // Sitting then getting up, standing then sitting: no slip.
    [`${BEN} Ben sat down. Ben stood up. Ben sat down.`, []],
  ];
  for (const [text, keys] of rows) assert.deepEqual(slipKeys(text), keys, text);
});

test('time phrases, "again" and the 600-word window clear what is known', () => {
  const rows = [
    ['Later, Ben stood up.', []],
    ['After a while Ben got up.', []],
    ['The next morning Ben rose.', []],
    ['When he returned, Ben stood up.', []],
    ['Ben stood up again.', []],
    ['Ben rose once more.', []],
    ['Ben stood up.', ['up:Ben']],
  ];
  for (const [second, keys] of rows) assert.deepEqual(slipKeys(`${BEN} Ben stood up. ${second}`), keys, second);
  const filler = (n) => Array.from({ length: n / 5 }, () => 'The rain fell on roofs.').join(' ');
  assert.deepEqual(slipKeys(`${BEN} Ben stood up. ${filler(580)} Ben stood up.`), ['up:Ben']);
  assert.deepEqual(slipKeys(`${BEN} Ben stood up. ${filler(620)} Ben stood up.`), []);
  // A scene break forgets too.
  assert.deepEqual(slipKeys(`${BEN} Ben stood up.\n\n* * *\n\nBen stood up.`), []);
});

test('subjects: a titled name, I, he or she only when who\u2019s who is sure, and "<Name> ... and"', () => {
  const rows = [
    ['Mr Oakes came. Mr Oakes looked. Mr Oakes stood up. Mr. Oakes rose.', ['up:Oakes']],
    ['I came in. I stood up. I got up.', ['up:I']],
    // One man in the scene: his he is sure.
    [`${BEN} Ben stood up. He stood up.`, ['up:Ben']],
    // Two men: the he is not sure, so no one.
    [`${BEN} Tom came. Tom looked. Ben stood up. Tom nodded. He stood up.`, []],
    [`${BEN} Ben stood up. Ben crossed the room and then stood up.`, ['up:Ben']],
    // A pronoun or another name between: no subject.
    [`${BEN} Tom came. Tom looked. Ben stood up. Ben saw Tom and stood up.`, []],
    // Two people: each has a position of their own.
    [`${BEN} Tom came. Tom looked. Ben stood up. Tom stood up.`, []],
  ];
  for (const [text, keys] of rows) assert.deepEqual(slipKeys(text), keys, text);
  // Mr and Mrs Morel, each titled twice, are two people; "Morel" alone is no one.
  const morels = 'Mr Morel came. Mrs Morel came. Mr Morel sat. Mrs Morel sat.';
  assert.deepEqual(slipKeys(`${morels} Morel stood up. Morel stood up.`), []);
  assert.deepEqual(slipKeys(`${morels} Mrs Morel stood up. Mr Morel stood up.`), []);
  assert.deepEqual(slipKeys(`${morels} Mrs Morel stood up. Mrs Morel stood up.`), ['up:Mrs Morel']);
});

test('notes: where the first place was, I forms, states, and the first place marked once but not counted', () => {
  const notes = (text) => plain(fn('continuityFindings')(text, {})).map((f) => [f.first === true, f.note]);
  assert.deepEqual(notes(`${BEN} Ben stood up. Ben stood up.`), [
    [true, 'Ben stood up here first.'], [false, 'Ben already stood up earlier in this paragraph.']]);
  assert.deepEqual(notes(`${BEN} Ben got to his feet.\nBen rose.`), [
    [true, 'Ben got to his feet here first.'], [false, 'Ben already got to his feet in the paragraph before.']]);
  assert.deepEqual(notes(`${BEN} Ben sat down.\nThe rain fell.\nThe wind blew.\nBen sat down.`), [
    [true, 'Ben sat down here first.'], [false, 'Ben already sat down 3 paragraphs earlier.']]);
  assert.deepEqual(notes(`${BEN} Ben was standing there. Ben stood up.`), [
    [true, 'Ben is standing here first.'], [false, 'Ben is already standing (earlier in this paragraph).']]);
  // In reading order; a first place at a slip's own place comes before it.
  assert.deepEqual(notes('I came in. I was sitting. I sat down. I sat down.'), [
    [true, 'I am sitting here first.'], [true, 'I sat down here first.'],
    [false, 'I was already sitting (earlier in this paragraph).'], [false, 'I already sat down earlier in this paragraph.']]);
  // Two slips after one first place: it is marked once; the summary counts the slips only.
  const text = `${BEN} Ben stood up. Ben stood up. Ben stood up.`;
  assert.equal(plain(fn('continuityFindings')(text, {})).filter((f) => f.first).length, 2);
  assert.deepEqual(plain(fn('continuitySummary')(text, {})), { total: 2, items: { 'up:Ben': 2 }, labels: { 'up:Ben': 'Ben gets up twice' } });
  assert.equal(fn('continuityLabel')('sit:I'), 'I sit down twice');
  assert.equal(fn('continuityLabel')('up:I'), 'I get up twice');
  assert.equal(fn('continuityLabel')('looks:Sarah:length'), 'Sarah\u2019s hair length');
  // A click steps to the slips, never to the first places.
  const targets = plain(fn('locateProseJumpTargets')(text, 'continuity', { key: 'up:Ben' }, {}, {}));
  assert.deepEqual(targets.map((t) => text.slice(t.start, t.end)), ['stood up', 'stood up']);
  assert.ok(targets.every((t) => t.start > text.indexOf('stood up')));
});

// Sarah is a name by being written twice with a capital first.
const SARAH = 'Sarah came in. Sarah looked round.';
const looks = (text, wide) => plain(fn('looksMentions')(text, { wide })).map((m) => `${m.name}|${m.feature}|${m.value}`);

test('looks: each shape with a hit and a miss', () => {
  const rows = [
    ['Sarah\u2019s green eyes shone.', ['Sarah|eyes|green']],
    ["Sarah's long, curly red hair fell.", ['Sarah|hair|red', 'Sarah|length|long', 'Sarah|texture|curly']],
    ['Sarah had dark brown eyes.', ['Sarah|eyes|dark brown']],
    ['Sarah wore a pair of spectacles.', ['Sarah|other|glasses']],
    ['Sarah, with her grey-blue eyes, smiled.', ['Sarah|eyes|grey-blue']],
    ['Sarah had a scar across her left cheek.', ['Sarah|marks|scar (cheek)']],
    ['Sarah\u2019s eyes were a pale green.', ['Sarah|eyes|pale green']],
    ['Sarah\u2019s eyes were blue with cold.', []],
    ['Sarah\u2019s eyes were red from crying.', []],
    ['The green-eyed Sarah laughed.', ['Sarah|eyes|green']],
    ['Sarah was very tall.', ['Sarah|build|tall', 'Sarah|height|tall']],
    ['Sarah was left-handed.', ['Sarah|hand|left']],
    ['Sarah was tall enough to reach.', []],
    ['Sarah was short of breath.', []],
    ['Sarah limped away.', ['Sarah|other|limp']],
    // A sentence a name opens: her looks are hers, unless her gaze goes into another's eyes.
    ['Sarah turned, her blue eyes wide.', ['Sarah|eyes|blue']],
    ['Sarah looked into her blue eyes.', []],
    ['Sarah\u2019s eyes, sad and tired, closed.', []],
    // Words that are not adjectives break the run.
    ['Sarah\u2019s the eyes.', []],
  ];
  for (const [sentence, want] of rows) {
    assert.deepEqual(looks(`${SARAH} She sat. She sat. ${sentence}`).filter((l) => l.startsWith('Sarah')), want, sentence);
  }
  // The wide reading takes "dark" as a colour.
  assert.deepEqual(looks(`${SARAH} Sarah\u2019s dark hair shone.`, true), ['Sarah|hair|dark']);
  assert.deepEqual(looks(`${SARAH} Sarah\u2019s dark hair shone.`, false), []);
});

test('looks slips: agreement by shared base, the usual by most said or by story order, change words, chapters', () => {
  const rows = [
    // Green then blue in two chapters: a slip on the blue, with both chapters.
    [`Chapter 2\n\n${SARAH} Sarah's eyes were green.\n\nChapter 19\n\nSarah's blue eyes shone.`,
      ['Sarah\u2019s eyes: green in ch. 2, blue in ch. 19. Was this meant to change?']],
    // Grey-blue and blue agree.
    [`${SARAH} Sarah's grey-blue eyes shone. Sarah's blue eyes shone.`, []],
    // Hazel agrees with brown and green, but brown and green do not agree with each other.
    [`${SARAH} Sarah's hazel eyes shone. Sarah's brown eyes shone.`, []],
    // The most said is the usual: the odd one out is the slip.
    [`${SARAH} Sarah's blue eyes shone. Sarah's brown eyes shone. Sarah's blue eyes shone.`,
      ['Sarah\u2019s eyes: blue earlier, brown here. Was this meant to change?']],
    // Dyed hair is the usual from then on.
    [`${SARAH} Sarah's black hair shone. Sarah stood. She had dyed her hair red. Sarah's red hair shone.`, []],
    // With a change in the book, an unchanged different mention is still a slip.
    [`${SARAH} Sarah's black hair shone. She had dyed her hair. Sarah's red hair shone. Sarah rested.\nSarah's black hair shone.`,
      ['Sarah\u2019s hair: red earlier, black here. Was this meant to change?']],
    // Years later: the time word earlier in the paragraph makes it a change.
    [`${SARAH} Sarah's black hair shone.\nTwenty years had passed. Sarah came back. Sarah's white hair shone.`, []],
    // Texture is no slip.
    [`${SARAH} Sarah's curly hair shone. Sarah's straight hair shone.`, []],
    // Height and hand.
    [`${SARAH} Sarah was tall. Sarah slept. Sarah was short.`, ['Sarah\u2019s height: tall earlier, short here. Was this meant to change?']],
  ];
  for (const [text, want] of rows) assert.deepEqual(slips(text).map((f) => f.note), want, text);
  const [f] = slips(`${SARAH} Sarah's blue eyes shone. Sarah's brown eyes shone. Sarah's blue eyes shone.`);
  assert.deepEqual([f.keys, f.name, f.what, f.value], [['looks:Sarah:eyes'], 'Sarah', 'eyes', 'brown']);
});

test('the story clock\u2019s clashes only with the timeline asked for', () => {
  const text = 'It was Monday. Ben came. Ben sat.\nThe next day was Friday.';
  const withClock = plain(fn('continuityFindings')(text, { timeline: true })).map((f) => f.keys[0]);
  const clock = plain(fn('storyClock')(text, [{ start: 0, end: text.length }])).clashes;
  assert.deepEqual(withClock, clock.map((c) => `time:${c.kind}`));
  assert.deepEqual(plain(fn('continuityFindings')(text, {})), []);
  assert.equal(fn('continuityLabel')('time:weekday'), 'A weekday that doesn\u2019t fit');
});

test('after one scene of 40 changes, only its changed sentence is read again, and the findings equal a fresh page\'s', () => {
  const scene = (i) => `${BEN} Ben stood up. The rain fell on scene ${i}. Ben stood up.\n\n* * *\n\n`;
  const text = Array.from({ length: 40 }, (_, i) => scene(i)).join('');
  page.run('globalThis.__read = 0; const __contRead = contReadEvents; contReadEvents = (...a) => { globalThis.__read++; return __contRead(...a); };');
  try {
    fn('continuityFindings')(text, {});
    page.run('globalThis.__read = 0');
    const edited = text.replace('scene 20.', 'scene twenty.');
    const kept = plain(fn('continuityFindings')(edited, {}));
    assert.equal(page.run('globalThis.__read'), 1);
    const fresh = plain(loadPage(SCRIPTS).get('continuityFindings')(edited, {}));
    assert.deepEqual(kept, fresh);
    assert.equal(kept.filter((f) => !f.first).length, 40);
  } finally {
    page.run('contReadEvents = __contRead');
  }
});
