'use strict';
// Fix on the panel's side: the smallest change per paragraph, the edits
// refused, the runs against a fake editor (made from the last place to the
// first, read back, put back when one paragraph came out wrong), the check of
// typed changes against the saved file, and the note the writer reads. The
// expected values are worked out by hand from the rules.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { loadReaders } = require('./fixtures/readers.js');
const { laid } = require('./fixtures/laid-paragraphs.js');

const page = loadReaders(['outline.js', 'paragraph-sync.js', 'word-writer.js', 'ext/docx.js']);
const call = (name, ...args) => plain(page.get(name)(...args));
const run = async (name, ...args) => plain(await page.get(name)(...args));
const lines = (text) => page.get('editorParagraphs')(text);

// An edit replacing the first `word` found at or after `from` in `text`.
function edit(text, word, by, target, from = 0) {
  const start = text.indexOf(word, from);
  assert.ok(start >= 0, word);
  return { start, end: start + word.length, with: by, target };
}

// An editor holding a text. It replaces only where the old text stands and
// the text has the length the caller counted, as the editor side does,
// answering "changed" otherwise. `typo(call)` may give what it types instead
// of the new text; `word(call)` may answer a word without changing anything;
// `scenes` are the texts show() moves through.
function fakeEditor(text, { typo = () => null, word = () => null, scenes = [], shows = () => true } = {}) {
  const editor = {
    now: text, replaced: [], shown: [],
    text: () => editor.now,
    replace(start, len, old, by, chars) {
      const asked = { start, len, old, with: by, chars };
      editor.replaced.push(asked);
      const answer = word(asked);
      if (answer) return answer;
      if (editor.now.slice(start, start + len) !== old || editor.now.length !== chars) return 'changed';
      const typed = typo(asked);
      editor.now = editor.now.slice(0, start) + (typed === null ? by : typed) + editor.now.slice(start + len);
      return 'done';
    },
    show(change) {
      editor.shown.push(change.n);
      if (!shows(change)) return false;
      if (scenes.length > 0) editor.now = scenes.shift();
      return true;
    },
  };
  return editor;
}

test('the smallest change keeps the common start and end and never splits a surrogate pair', () => {
  for (const [before, after, expected] of [
    ['The cat sat', 'The dog sat', { prefix: 4, suffix: 4, oldMid: 3, newMid: 'dog' }],
    ['cat', 'bat', { prefix: 0, suffix: 2, oldMid: 1, newMid: 'b' }],
    ['cats', 'cat', { prefix: 3, suffix: 0, oldMid: 1, newMid: '' }],
    ['aa', 'aaa', { prefix: 2, suffix: 0, oldMid: 0, newMid: 'a' }],
    ['same', 'same', { prefix: 4, suffix: 0, oldMid: 0, newMid: '' }],
    // Light and medium skin tones share their high surrogate: the whole modifier is replaced.
    ['\u{1F44D}\u{1F3FB}', '\u{1F44D}\u{1F3FD}', { prefix: 2, suffix: 0, oldMid: 2, newMid: '\u{1F3FD}' }],
    ['ok \u{1F44D}\u{1F3FD}!', 'ok \u{1F44D}\u{1F3FB}!', { prefix: 5, suffix: 1, oldMid: 2, newMid: '\u{1F3FB}' }],
    // U+1F600 and U+1F200 share their low surrogate: the common end stops after it.
    ['\u{1F600}!', '\u{1F200}!', { prefix: 0, suffix: 1, oldMid: 2, newMid: '\u{1F200}' }],
  ]) assert.deepEqual(call('paraChange', before, after), expected, `${before} -> ${after}`);
});

test('edits become one change per paragraph; refused edits drop out with the first reason that applies', () => {
  const paragraphs = laid([[1, 'Plain one.'], [2, 'Has a field.', 'a field'], [null, 'A cell.'], [3, 'Two edits here.']]);
  const text = paragraphs.map((p) => p.text).join('\n');
  const edits = [
    edit(text, 'one', 'one', 'same'), // the same text again: no change
    { start: 8, end: 13, with: 'x', target: 'across' },
    edit(text, 'field', 'fold', 'field'),
    { start: 14, end: 16, with: 'x\n', target: 'field and break' },
    edit(text, 'cell', 'box', 'cell'),
    edit(text, 'Two', 'Three', 'three'),
    edit(text, 'edits', 'a\nb', 'newline'),
    edit(text, 'edits', 'a\rb', 'return'),
    edit(text, 'edits', 'a\u000bb', 'line break'),
    edit(text, 'here', 'there', 'there'),
    { start: 90, end: 91, with: 'x', target: 'outside' },
  ];
  assert.deepEqual(call('wordFixChanges', paragraphs, edits), {
    changes: [{
      n: 3, expected: 'Two edits here.', prefix: 1, suffix: 5, mid: 'hree edits t', want: 'Three edits there.', targets: ['three', 'there'],
    }],
    refused: [
      { target: 'across', why: 'more than one paragraph' },
      { target: 'field', why: 'a field' },
      { target: 'field and break', why: 'a field' },
      { target: 'cell', why: 'not one of Word’s paragraphs' },
      { target: 'newline', why: 'a line break' },
      { target: 'return', why: 'a line break' },
      { target: 'line break', why: 'a line break' },
      { target: 'outside', why: 'outside the text' },
    ],
  });
});

test('changes in one scene are made from the last place to the first, counting the text, and read back with shifts', async () => {
  const checks = 'Alpha beta.\nGamma delta.\nEpsilon zeta.';
  const editor = fakeEditor('Heading\nAlpha beta.\nGamma delta.\nEpsilon zeta.\nTail');
  const answer = await run('editorFixRun', lines(checks), [
    edit(checks, 'beta', 'bravo', 'b'), edit(checks, 'Gamma', 'G', 'g'), edit(checks, 'zeta', 'z', 'z'),
  ], editor);
  assert.deepEqual(answer, { done: ['z', 'g', 'b'], refused: [], stopped: null, undone: false });
  assert.deepEqual(plain(editor.replaced), [
    { start: 42, len: 3, old: 'eta', with: '', chars: 51 },
    { start: 21, len: 4, old: 'amma', with: '', chars: 48 },
    { start: 15, len: 3, old: 'eta', with: 'ravo', chars: 44 },
  ]);
  assert.equal(editor.now, 'Heading\nAlpha bravo.\nG delta.\nEpsilon z.\nTail');
});

test('a paragraph that stands twice, in the checks\' text, in the new texts or in the editor, is left alone', async () => {
  for (const [label, checks, editorText, edits, refusedTargets, after] of [
    ['two paragraphs with the same text', 'Same.\nOther.\nSame.', 'Same.\nOther.\nSame.',
      (t) => [edit(t, 'Same', 'Once', 's1'), edit(t, 'Same', 'Twice', 's2', 8)], ['s1', 's2'], 'Same.\nOther.\nSame.'],
    ['a new text equal to another paragraph\'s', 'Cat sat.\nDog sat.', 'Cat sat.\nDog sat.',
      (t) => [edit(t, 'Cat', 'Dog', 'cat'), edit(t, 'sat', 'ran', 'dog', 9)], ['dog'], 'Dog sat.\nDog sat.'],
    ['a paragraph the editor shows twice', 'Alpha.\nBeta.', 'Alpha.\nBeta.\nAlpha.',
      (t) => [edit(t, 'Alpha', 'A', 'a'), edit(t, 'Beta', 'B', 'b')], ['a'], 'Alpha.\nB.\nAlpha.'],
  ]) {
    const editor = fakeEditor(editorText);
    const answer = await run('editorFixRun', lines(checks), edits(checks), editor);
    assert.deepEqual(answer.refused, refusedTargets.map((target) => ({ target, why: 'the same paragraph twice' })), label);
    assert.equal(answer.stopped, null, label);
    assert.equal(editor.now, after, label);
  }
});

test('a scene not shown is shown first; a showing refused, or one too many, stops the run as "changed"', async () => {
  const checks = 'One.\nTwo.\nThree.\nFour.';
  const edits = [edit(checks, 'Three', '3', 't')];
  const shown = fakeEditor('One.\nTwo.', { scenes: ['Three.\nFour.'] });
  assert.deepEqual(await run('editorFixRun', lines(checks), edits, shown),
    { done: ['t'], refused: [], stopped: null, undone: false });
  assert.deepEqual([shown.shown, shown.now], [[3], '3.\nFour.']);

  for (const [label, options, showings] of [
    ['a showing refused', { shows: () => false }, [3]],
    ['the scene never shows', {}, [3]],
  ]) {
    const editor = fakeEditor('One.\nTwo.', options);
    assert.deepEqual(await run('editorFixRun', lines(checks), edits, editor),
      { done: [], refused: [], stopped: 'changed', undone: false }, label);
    assert.deepEqual(editor.shown, showings, label);
  }
  assert.deepEqual(await run('editorFixRun', lines(checks), edits, fakeEditor(null)),
    { done: [], refused: [], stopped: 'not-open', undone: false });
});

test('an editor\'s word halts the run after the changes already made are read back', async () => {
  const checks = 'Alpha beta.\nGamma delta.';
  for (const [word, halt] of [
    ['undone', { stopped: 'mismatch', undone: true }],
    ['mismatch', { stopped: 'mismatch', undone: false, restored: false }],
    ['asleep', { stopped: 'asleep', undone: false }],
    ['changed', { stopped: 'changed', undone: false }],
  ]) {
    const editor = fakeEditor(checks, { word: (asked) => (asked.old === 'eta' ? word : null) });
    const answer = await run('editorFixRun', lines(checks), [edit(checks, 'beta', 'bravo', 'b'), edit(checks, 'Gamma', 'G', 'g')], editor);
    assert.deepEqual(answer, { done: ['g'], refused: [], ...halt }, word);
    assert.equal(editor.now, 'Alpha beta.\nG delta.', word);
  }
});

test('a read-back wrong in one paragraph is put back by its smallest difference; wrong in two, nothing is typed', async () => {
  const checks = 'Alpha beta.\nGamma delta.';
  const edits = [edit(checks, 'beta', 'bravo', 'b'), edit(checks, 'Gamma', 'G', 'g')];

  const one = fakeEditor(checks, { typo: (asked) => (asked.with === 'ravo' ? 'ravoX' : null) });
  assert.deepEqual(await run('editorFixRun', lines(checks), edits, one),
    { done: ['g'], refused: [], stopped: 'mismatch', undone: false, restored: true });
  assert.deepEqual(plain(one.replaced.at(-1)), { start: 7, len: 5, old: 'ravoX', with: 'eta', chars: 22 });
  assert.equal(one.now, 'Alpha beta.\nG delta.');

  // Both paragraphs typed wrong at their right lengths: no one paragraph holds the difference.
  const both = [edit(checks, 'beta', 'bravo', 'b'), edit(checks, 'Gamma', 'Gimme', 'g')];
  const two = fakeEditor(checks, { typo: (asked) => asked.with.toUpperCase() });
  assert.deepEqual(await run('editorFixRun', lines(checks), both, two),
    { done: ['g', 'b'], refused: [], stopped: 'mismatch', undone: false, restored: false });
  assert.equal(two.replaced.length, 2);
  assert.equal(two.now, 'Alpha bRAVO.\nGIMME delta.');
});

test('putting back fails safely: unreadable text, a refused replace, a second reading still wrong, an editor that throws', async () => {
  const before = 'Alpha beta.\nGamma delta.';
  const change = { n: 1, expected: 'Alpha beta.', prefix: 7, suffix: 1, mid: 'ravo', want: 'Alpha bravo.', targets: ['b'] };
  const made = [{ change, place: 0 }];
  const shifts = [{ at: 0, by: 1 }];
  const back = 'Alpha bravoX.\nGamma delta.';
  for (const [label, editor, readBack] of [
    ['no text read back', fakeEditor(back), null],
    ['the replace refused', fakeEditor(back, { word: () => 'asleep' }), back],
    ['still wrong after', { replace: () => 'done', text: () => back }, back],
    ['the editor throws', { replace: () => { throw new Error('gone'); }, text: () => back }, back],
  ]) {
    const done = ['b'];
    assert.equal(await page.get('editorPutBack')(editor, before, readBack, made, shifts, done), false, label);
    assert.deepEqual(done, ['b'], label);
  }
});

test('paragraph by paragraph: in order of number, a page break refused and the run going on, typed changes kept', async () => {
  const checks = 'One.\nTwo.\nThree.\nFour.';
  const edits = [edit(checks, 'One', '1', 'a'), edit(checks, 'Two', '2', 'b'), edit(checks, 'Three', '3', 'c'), edit(checks, 'Four', '4', 'd')];
  for (const [label, words, expected] of [
    ['all made', ['done', 'split', 'typed', 'done'], {
      done: ['a', 'c', 'd'], refused: [{ target: 'b', why: 'a page break' }], typed: ['Three.'], stopped: null, undone: false,
    }],
    ['taken back', ['done', 'undone'], { done: ['a'], refused: [], typed: [], stopped: 'mismatch', undone: true }],
    ['not as meant and not put back', ['done', 'mismatch'],
      { done: ['a'], refused: [], typed: [], stopped: 'mismatch', undone: false, restored: false }],
    ['stopped on a word', ['typed', 'asleep'], { done: ['a'], refused: [], typed: ['One.'], stopped: 'asleep', undone: false }],
  ]) {
    const asked = [];
    const answer = await run('paraFixRun', lines(checks), edits, (...args) => {
      asked.push(args);
      return words[asked.length - 1];
    });
    assert.deepEqual({ ...answer, typed: answer.typed.map((c) => c.expected) }, expected, label);
    assert.deepEqual(asked[0], [0, 'One.', 0, 3, '1'], label);
  }
});

test('typed changes are as meant only when the saved paragraphs differ exactly by them', () => {
  const typed = [{ n: 2, expected: 'B', want: 'B2' }];
  for (const [before, after, changes, right] of [
    [['A', 'B', 'C'], ['A', 'B2', 'C'], typed, true],
    [['A', 'B', 'C'], ['A', 'B2', 'C!'], typed, false], // an unchanged paragraph differs
    [['A', 'B', 'C'], ['A', 'B', 'C'], typed, false],
    [['A', 'B', 'C'], ['A', 'B2'], typed, false],
    [['A', 'X', 'C'], ['A', 'B2', 'C'], typed, false],
    [['A'], null, [], false], // nothing read after a failed save
  ]) assert.equal(call('seenFixCheck', before, after, changes), right, JSON.stringify([before, after]));
});

test('the note after a Fix: each stop, the refusals, what was fixed, and whether to save', () => {
  const note = (answer, name, platform) => call('wordFixNote', { done: [], refused: [], stopped: null, undone: false, ...answer }, name, platform);
  const S = 'Scrivener';
  const stops = [
    ['not-running', 'Open it in Scrivener to use Fix: Scrivener has to have your document open.'],
    ['not-open', 'Open it in Scrivener to use Fix: Scrivener has to have your document open.'],
    ['automation', 'Allow Quillbrook to control Microsoft Word under Privacy & Security → Automation, then Fix again.'],
    ['changed', 'This one changed in Scrivener since Quillbrook read your document: save in Scrivener, then Check again.'],
    ['file', 'Your document changed since the checks read it: Check again.'],
    ['tracking', 'Track Changes is on in Word, and Quillbrook can’t read past its markup here: turn it off, or fix it by hand.'],
    ['split', 'It runs over a page break in Scrivener: fix it by hand.'],
    ['openoffice-many', 'Fix works in OpenOffice with only this document open: close the others, or fix it by hand.'],
    ['asleep', 'Click in your document in Scrivener, then Fix again.'],
    ['accessibility', 'Allow Quillbrook under System Settings → Privacy & Security → Accessibility, then Fix again.'],
    ['not-placed', 'Fix couldn’t put the cursor on it in Scrivener, so nothing changed: fix it there by hand.'],
  ];
  for (const [word, sentence] of stops) {
    assert.deepEqual(note({ stopped: word }, S), { text: sentence, ok: false }, word);
    assert.deepEqual(note({ stopped: null, error: word }, S), { text: sentence, ok: false }, `${word} as an error`);
  }
  const mismatch = [
    [{ undone: true }, 'Scrivener didn’t make the change as meant, so it was taken back: fix it by hand.'],
    [{ restored: true }, 'Scrivener didn’t make the change as meant, so that paragraph was put back and nothing saved: fix it by hand.'],
    [{ restored: false }, 'Scrivener didn’t make the change as meant, and nothing was saved: look at the paragraph in Scrivener, and use Scrivener’s Undo if it changed.'],
    [{}, 'Scrivener didn’t make the change as meant: look at the paragraph in Scrivener, and use Scrivener’s Undo if it changed.'],
  ];
  for (const [more, sentence] of mismatch) assert.equal(note({ stopped: 'mismatch', ...more }, S).text, sentence, JSON.stringify(more));
  assert.equal(note({ stopped: 'accessibility' }, 'LibreOffice', 'linux').text,
    'Turn on your desktop’s accessibility support, then close and reopen LibreOffice and Fix again.');
  assert.equal(note({ stopped: 'changed' }, 'LibreOffice', 'linux').text,
    'This one changed in LibreOffice since Quillbrook read your document: save in LibreOffice, then Check again.');

  const why = (...reasons) => reasons.map((r, i) => ({ target: `r${i}`, why: r }));
  for (const [label, answer, name, text, ok] of [
    ['an error outside the words', { error: 'timed out' }, undefined, 'Couldn’t reach Word: timed out', false],
    ['nothing to do', {}, undefined, 'Nothing to fix here now: Check again.', false],
    ['one refusal', { refused: why('a table') }, undefined, 'Nothing fixed here: 1 is in a paragraph with a table: fix it in Word.', false],
    ['two refusals for one reason', { refused: why('a table', 'a table') }, 'Word',
      'Nothing fixed here: 2 are in a paragraph with a table: fix them in Word.', false],
    ['four reasons, three named', { refused: why('a table', 'a link', 'a table', 'a field', 'a line break') }, 'Word',
      'Nothing fixed here: 5 are in a paragraph with a table, a link, a field: fix them in Word.', false],
    ['a stop before anything was fixed, with refusals', { stopped: 'asleep', refused: why('a table') }, S,
      'Click in your document in Scrivener, then Fix again.', false],
    ['one fixed, not saved', { done: ['a'] }, undefined, 'Fixed in Word. Save in Word to see it here.', false],
    ['one fixed and saved', { done: ['a'], saved: true }, undefined, 'Fixed in Word.', true],
    ['two targets alike in their first two fields count once', { done: ['grammar\u0000here\u0000x', 'grammar\u0000here\u0000y'], saved: true },
      undefined, 'Fixed in Word.', true],
    ['targets differing in their second field count twice', { done: ['grammar\u0000here', 'grammar\u0000there'], saved: true },
      undefined, 'Fixed 2 in Word.', true],
    ['fixed, stopped, refused', { done: ['a', 'b'], stopped: 'changed', refused: why('a line break') }, S,
      'Fixed 2 in Scrivener. Then stopped: This one changed in Scrivener since Quillbrook read your document: save in Scrivener, '
      + 'then Check again. 1 is in a paragraph with a line break: fix it in Scrivener. Save in Scrivener to see it here.', false],
    ['fixed, then a mismatch neither undone nor put back', { done: ['a'], stopped: 'mismatch', restored: false }, S,
      'Fixed in Scrivener. Then stopped: Scrivener didn’t make the change as meant, and nothing was saved: look at the paragraph in '
      + 'Scrivener, and use Scrivener’s Undo if it changed.', false],
    ['fixed, then a mismatch put back', { done: ['a'], stopped: 'mismatch', restored: true }, S,
      'Fixed in Scrivener. Then stopped: Scrivener didn’t make the change as meant, so that paragraph was put back and nothing '
      + 'saved: fix it by hand. Save in Scrivener to see it here.', false],
  ]) assert.deepEqual(note(answer, name), { text, ok }, label);
});
