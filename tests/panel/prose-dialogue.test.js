'use strict';
// Dialogue checks: the three tag shapes and their adverbs, punctuation around
// closing and opening quotes with each fix applied, actions punctuated as
// tags, long speeches across paragraphs, where scenes start, and the shared
// speaking and action words.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
// Curly quotes for a line written with straight ones.
const q = (s) => s.replace(/"(?=\S)(?<![\p{L},.!?]")/gu, '\u201C').replace(/"/g, '\u201D');
const tags = (text) => plain(fn('dialogueTagFindings')(text)).map((f) => [text.slice(f.start, f.end), ...f.keys]);
const punct = (text) => plain(fn('dialoguePunctFindings')(text)).map((f) => [f.keys[0], text.slice(f.start, f.end)]);
// Each finding's own fix applied through the Fix edits, one at a time.
const fixed = (text) => plain(fn('dialoguePunctFindings')(text)).map((f) => {
  const [edit] = plain(fn('replacementEdits')(text, [f], {}));
  return text.slice(0, edit.start) + edit.with + text.slice(edit.end);
});

test('dialogue tags: each shape with a hit and a miss, the adverb rules and the new-sentence rule', () => {
  const rows = [
    ['"Stop," she hissed.', [['she hissed', 'hissed']]],
    ['"Stop," she said.', []],
    ['"Stop." She turned.', []],
    ['"Really?" She smiled.', []], // a capital subject after ?
    ['"Really?" she smiled.', []], // a gesture after ?
    ['"Really," she smiled.', [['she smiled', 'smiled']]],
    ['"Yes," he nodded.', [['he nodded', 'nodded']]],
    ['"Stop!" He barked.', []],
    ['"Go," Mr. Darcy snapped angrily.', [['Mr. Darcy snapped angrily', 'snapped', 'snapped angrily']]], // a bookism with an adverb
    ['"Go," Mary said softly.', [['Mary said softly', 'said softly']]],
    ['"Go," she said only.', []], // "only" is not an adverb
    ['"Go," the old woman snapped.', [['the old woman snapped', 'snapped']]], // two-word noun speaker
    ['"Go!" the old woman nodded.', []],
    ['"Quite," said Miss Pym rather sharply.', [['said Miss Pym rather sharply', 'said sharply']]],
    ['"Quite," said Lucy craftily.', [['said Lucy craftily', 'said craftily']]],
    ['"Quite," exclaimed the captain.', [['exclaimed the captain', 'exclaimed']]],
    ['"Quite," said Lucy slowly turning.', []], // an -ly word before an -ing word is no manner of the tag
    ['"Quite!" nodded Lucy.', []],
    ['"Come," she said.\n"Now," she hissed.', [['she hissed', 'hissed']]],
  ];
  for (const [text, expected] of rows) assert.deepEqual(tags(text), expected, text);
});

test('dialogue tags: the entry counts lines and tags, a bookism with an adverb once in flagged and under both keys', () => {
  const text = q('"Go," she snapped angrily. "Now," he said. "Soon," she hissed. "Here," he said sadly.');
  const entry = plain(fn('dialogueTagsSummary')(text, {}));
  assert.deepEqual(entry, {
    lines: 4, tags: 4, flagged: 3,
    bookisms: { snapped: 1, hissed: 1 },
    adverbTags: { 'snapped angrily': 1, 'said sadly': 1 },
  });
});

test('dialogue tags: the find-more entries find the tags the shapes miss', () => {
  const rows = [
    ['"Go," she quietly said.', [['she quietly said', 'said quietly']]],
    ['"Go," he said, coldly.', [['he said, coldly', 'said coldly']]],
    ['"Go," he said, only.', []],
    ['"Go," he only said.', []], // "only" is no adverb
    ['"Go," said he directly.', []], // a word of time: the never-flag entry
    ['"Go," exclaimed he directly.', [['exclaimed he directly', 'exclaimed', 'exclaimed directly']]], // a bookism stays
    ['"Go," said he gravely.', [['said he gravely', 'said gravely']]],
    ['"Go," she said with a smile.', [['said with a smile', 'said with a smile']]],
  ];
  for (const [text, expected] of rows) assert.deepEqual(tags(text), expected, text);
});

test('dialogue punctuation: each closing-quote rule with a line that reaches it, and one a rule before it takes', () => {
  const rows = [
    ['"Why?," she asked.', [['comma-after-mark', ',']]],
    ['"Why"? she asked.', [['mark-outside?', '"?']]],
    ['"Stop"! she cried.', [['mark-outside!', '"!']]],
    ['"Who sent you," she asked.', [['question-comma', ',']]],
    ['"Who sent you," she said.', []], // not an asking verb
    ['"Who sent," she asked.', []], // under three words
    ['"Do you mean," she asked, "that it is over?"', []], // asks for what follows
    ['"Who sent you," she asked, "and why?"', []], // the speech goes on after the tag
    ['"Over here," Called Wren.', [['capital-Called', 'Called']]],
    ['"Hello", she said.', [['",', '",']]],
    ['"Hello". she said', [['".', '".']]],
    ['"Good evening to you". Then he left.', [['".', '".']]],
    ['"We the People".', []], // a title
    ['"Why?", she asked.', [['mark-comma?', '",']]],
    ['"Thank you." she said.', [['full-stop', '.']]],
    ['"Thank you." Mary said.', [['full-stop', '.']]], // a capital speaker, the tag ends there
    ['"Thank you." She said nothing more.', []], // a new sentence
    ['"Thank you." She cried bitterly over it.', []],
    ['"Wait. . ." she said.', []], // a spaced ellipsis
    ['"Hello" she said.', [['no-comma"', '"']]],
    ['"Yes," He said.', [['capital-He', 'He']]],
    ['"Yes!" He said nothing.', []],
    ['"Yes!" He said.', [['capital-He', 'He']]],
    ['"Yes!" She asked him.', [['capital-She', 'She']]],
    // Where two rules could hold, the earlier one takes the line.
    ['"Why?," She asked.', [['comma-after-mark', ',']]],
    ['"Who sent you," She asked.', [['question-comma', ',']]],
    ['"Why?", She asked.', [['mark-comma?', '",']]],
    ['"Hello". he said', [['".', '".']]],
  ];
  for (const [text, expected] of rows) assert.deepEqual(punct(text), expected, text);
  // Curly quotes: the closing quote is part of the key.
  assert.deepEqual(punct(q('"Hello", she said. "Hello" she said.')), [['\u201D,', '\u201D,'], ['no-comma\u201D', '\u201D']]);
});

test('dialogue punctuation: around opening quotes, no comma before and a small letter after a tag', () => {
  const rows = [
    ['She said "Come here now."', [['no-comma-before', 'said']]],
    ['She said "Come here."', []], // under three words
    ['she said "no" to him', []],
    ['She called "Come here now."', []], // called, told and repeated are skipped
    ['"Come here," she said. "you fool."', [['lower-after-tag', 'you']]],
    ['"Come here," she said. "You fool."', []],
    ['"Come here," she said; "you fool."', []],
  ];
  for (const [text, expected] of rows) assert.deepEqual(punct(text), expected, text);
});

test('dialogue punctuation: an action after a line, and every exclusion', () => {
  const rows = [
    ['"Stop," she turned away.', [['action,', 'she']]],
    ['"Stop!" she turned away.', [['action!', 'she']]],
    ['"Stop?" he shook his head.', [['action?', 'he']]],
    ['"Stop," I turned away.', [['action,', 'I']]],
    ['"Stop!" I turned away.', []], // after ! "I" is skipped
    ['"Stop," she said softly.', []],
    ['"Here," turning to the patch, he went on.', []],
    ['"Stop," and she turned away.', []],
    ['"Stop," slowly.', []],
    ['"Stop," gently turning away.', []],
    ['"Stop," was all she turned to say.', []],
    ['"Sit," persisted Mrs. Munt, who turned.', []],
    ['"Stop," she broke out, turning.', []],
    ['"Why," she wanted to know, turning.', []],
    ['"Stop," she put in Lucy.', []],
    ['"Stop," he jerked out.', []],
    ['"Stop," she put it down.', [['action,', 'she']]],
    ['"Stop," she pulled out of the room.', [['action,', 'she']]],
    ['"Stop," she put the cup down.', [['action,', 'she']]],
    ['"Stop," it ran on.', []],
    ['"Stop," she thought.', []],
    ['He read, "Chapter One," she turned the page.', []], // the line starts no sentence
    ['"Stop," she wondered.', []],
  ];
  for (const [text, expected] of rows) assert.deepEqual(punct(text), expected, text);
});

test('dialogue punctuation: each fix applied through the Fix edits reads back right', () => {
  const rows = [
    ['"Stop," she turned away.', '"Stop." She turned away.'],
    ['"Stop?" he shook his head.', '"Stop?" He shook his head.'],
    ['"Why?," she asked.', '"Why?" she asked.'],
    ['"Why"? she asked.', '"Why?" she asked.'],
    ['"Who sent you," she asked.', '"Who sent you?" she asked.'],
    ['"Over here," Called Wren.', '"Over here," called Wren.'],
    ['"Hello", she said.', '"Hello," she said.'],
    ['"Why?", she asked.', '"Why?" she asked.'],
    ['"Thank you." she said.', '"Thank you," she said.'],
    ['"Hello" she said.', '"Hello," she said.'],
    ['"Who sent you" she asked.', '"Who sent you?" she asked.'],
    ['"Yes," He said.', '"Yes," he said.'],
    ['She said "Come here now."', 'She said, "Come here now."'],
    ['"Come here," she said. "you fool."', '"Come here," she said. "You fool."'],
  ];
  for (const [text, expected] of rows) {
    assert.deepEqual(fixed(text), [expected], text);
    assert.deepEqual(fixed(q(text)), [q(expected)], q(text));
  }
});

test('dialogue punctuation: the entry names each key, what goes instead, and which are fixed one at a time', () => {
  const text = q('"Thank you." she said. "Hello", he said. "Stop," she turned away. "Yes," He said.');
  const entry = plain(fn('dialoguePunctSummary')(text, {}));
  assert.equal(entry.exact, true);
  assert.deepEqual(entry.items, { 'full-stop': 1, '\u201D,': 1, 'action,': 1, 'capital-He': 1 });
  assert.deepEqual(entry.others, { 'full-stop': ',', '\u201D,': ',\u201D', 'action,': 'each', 'capital-He': 'he' });
  assert.deepEqual(entry.single, { 'action,': true });
  assert.deepEqual(entry.labels, {
    'full-stop': 'Full stop before a speech tag', '\u201D,': 'Comma outside the closing quote',
    'action,': 'Comma before an action', 'capital-He': 'Capital \u201cHe\u201d in a speech tag',
  });
});

test('dialogue punctuation: the never-flag entries spare a quoted term and a phrase said to someone', () => {
  const rows = [
    ['He wrote the word "home" below.', []],
    ['She said "Thank you kindly" to him.', []],
    ['She said "Thank you kindly."', [['no-comma-before', 'said']]],
  ];
  for (const [text, expected] of rows) assert.deepEqual(punct(text), expected, text);
});

// A speech of `n` words ("word1 word2 ...").
const words = (n, from = 0) => Array.from({ length: n }, (_, i) => `w${from + i}`).join(' ');

test('monologues: one speech over one, two and three paragraphs, broken by a tag with "and", a scene marker and a break line', () => {
  const mono = (text, opts = {}) => plain(fn('monologueFindings')(text, opts)).map((f) => [f.start, f.end, f.words]);
  const one = `"${words(260)}."`;
  assert.deepEqual(mono(one), [[0, one.length, 260]]);
  assert.deepEqual(mono(`"${words(200)}."`), []);
  // Three paragraphs, each but the last left open: one speech.
  const three = `"${words(90)}.\n"${words(90)}.\n"${words(90)}."`;
  assert.deepEqual(mono(three), [[0, three.length, 270]]);
  const two = `"${words(130)}.\n"${words(130)}."`;
  assert.deepEqual(mono(two), [[0, two.length, 260]]);
  // The commonest shape: a comma after the tag, then the speech goes on.
  const tagged = `"${words(130)}," she said, "${words(130)}."`;
  assert.deepEqual(mono(tagged), [[0, tagged.length, 260]]);
  assert.deepEqual(mono(`"${words(130)}," she said, turning to the window, "${words(130)}."`), []);
  assert.deepEqual(mono(`"${words(130)}," she said, and turned to the window, "${words(130)}."`), []);
  assert.deepEqual(mono(`"${words(130)}," she said, softly, "${words(130)}."`).length, 1);
  // A scene marker (a word position) or a break line between two halves.
  const halves = `"${words(130)}.\n"${words(130)}."`;
  assert.deepEqual(mono(halves, { scenes: [130] }), []);
  assert.deepEqual(mono(`"${words(130)}.\n* * *\n"${words(130)}."`), []);
  // The entry keys the speech by its first ten words, with its words.
  const entry = plain(fn('monologuesSummary')(one, {}));
  assert.deepEqual(entry.items, { [`${words(10)}\u2026`]: 1 });
  assert.deepEqual(entry.words, { [`${words(10)}\u2026`]: 260 });
});

test('sceneBreaksIn: the given breaks, scene markers with chapters, and the text\'s own break lines', () => {
  const text = 'One two three.\nFour five six.\n* * *\nSeven eight.';
  const breaks = (opts) => plain(fn('sceneBreaksIn')(text, opts));
  assert.deepEqual(breaks({ breaksAt: [9, 3] }), [3, 9]);
  assert.deepEqual(breaks({ scenes: [0, 3, 99], chapters: [{ label: 'A', end: 2 }, { label: 'B', end: Number.MAX_SAFE_INTEGER }] }),
    [text.indexOf('three'), text.indexOf('Four')]);
  assert.deepEqual(breaks({}), [text.indexOf('*')]);
});

test('chapter spans and starts: sorted by end, empty spans dropped, the last to the end', () => {
  const text = 'One two. Three four. Five six.';
  const chapters = [{ label: 'B', end: Number.MAX_SAFE_INTEGER }, { label: 'A', end: 2 }, { label: 'Z', end: 2 }];
  assert.deepEqual(plain(fn('chapterSpans')(text, chapters)), [
    { label: 'A', start: 0, end: text.indexOf('Three') },
    { label: 'B', start: text.indexOf('Three'), end: text.length },
  ]);
  assert.deepEqual(plain(fn('chapterStarts')(text, chapters)), [{ start: 0, label: 'A' }, { start: text.indexOf('Three'), label: 'B' }]);
});

test('speaking and action words: irregular forms, regular forms of the bases, and look-alikes', () => {
  const speech = fn('isSpeechWord');
  for (const w of ['said', 'Told', 'sighed', 'laughed', 'gasped', 'muttering', 'replies', 'begged', 'whispers', 'teasing', 'denied']) {
    assert.equal(speech(w), true, w);
  }
  for (const w of ['turned', 'nodded', 'walked', 'say']) assert.equal(speech(w), false, w);
  const action = fn('isActionWord');
  for (const w of ['turned', 'nodded', 'shook', 'hurried', 'steps', 'stepped', 'lit', 'catches']) assert.equal(action(w), true, w);
  for (const w of ['said', 'turning', 'turn']) assert.equal(action(w), false, w);
  assert.equal(action('put'), true, 'a past that is its base');
});

test('the written lists are whole', () => {
  const lists = [
    ['PLAIN_TAGS', 43, ['said', 'reads']],
    ['SAID_BOOKISMS', 97, ['exclaimed', 'blabbed', 'ejaculated']],
    ['TAG_GESTURES', 7, ['nodded', 'beamed']],
    ['CAP_SUBJECTS', 6, ['He', 'It']],
    ['SPEECH_VERBS_MORE', 151, ['say', 'propose', 'remonstrate']],
    ['ACTION_BASES', 119, ['smile', 'poke', 'straighten']],
  ];
  for (const [name, size, members] of lists) {
    const list = [...page.get(name)];
    assert.equal(new Set(list).size, size, name);
    for (const m of members) assert.ok(list.includes(m), `${name} holds ${m}`);
  }
});
