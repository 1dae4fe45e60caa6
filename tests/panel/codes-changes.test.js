'use strict';
// Knowing the text again without keeping it: paragraph and word codes, a
// scene's paragraphs with its edges snapped, whether Bird's Eye's places still
// fit, scene fingerprints, the shortest edit script, word changes and where
// the new words are, and places followed after writing earlier in the book.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { seeded } = require('./seeded.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));

test('paragraph codes hash UTF-16 code units, white space collapsed', () => {
  // FNV-1a over the code units; over UTF-8 bytes "Café au lait" would be 93282x and "漢字の本" 3ppmnu.
  const text = '  The   cat\tsat.  \n***\nCaf\u00E9 au lait\n\n\u6F22\u5B57\u306E\u672C\nna\u00EFve';
  assert.deepEqual(call('paragraphCodes', text).map((p) => [p.code, p.line, p.brk, p.start]), [
    ['vic2k6', 'The cat sat.', false, 0],
    ['10n5n6k', 'Caf\u00E9 au lait', true, 3],
    ['1n20rw', '\u6F22\u5B57\u306E\u672C', false, 6],
    ['f8i7nw', 'na\u00EFve', false, 10],
  ]);
});

test('word codes: the word as written, two characters of 92', () => {
  const cases = [['Home', '^]'], ['home', 'D('], ['home,', '|]'], ['Caf\u00E9', '&.'], ['\u6F22\u5B57', 'Wm']];
  for (const [word, code] of cases) assert.equal(fn('wordCode')(word), code, word);
  const w = fn('wordCode');
  const cases2 = [
    ['', ''],
    ['Home at last', `${w('Home')}${w('at')}${w('last')}`],
    ['Home\n\n***\n  \nhome, -- at', `${w('Home')} ${w('home,')}${w('at')}`],
    ['\u2014\n', ''],
  ];
  for (const [text, codes] of cases2) assert.equal(fn('wordCodeString')(text), codes, JSON.stringify(text));
});

// Twelve paragraphs of 5 words; a break line before paragraph 4, paragraph 8 a heading.
const PARAS = Array.from({ length: 12 }, (_, i) => (i === 8 ? 'The Farm at dusk again' : `Para${i} a b c d`));
const SNAP_TEXT = PARAS.map((p, i) => (i === 4 ? `* * *\n${p}` : p)).join('\n');
const codeOf = (i) => fn('paragraphCodes')(SNAP_TEXT)[i].code;
const codesFrom = (from, to) => Array.from({ length: to - from }, (_, k) => codeOf(from + k));

test('a scene\'s paragraphs: each edge snapped to a break or heading within 3 paragraphs', () => {
  const headings = ['the  farm at DUSK again'];
  const cases = [
    ['edges already at edges', 20, 40, [4, 8]],
    ['start one after the break: back to it', 25, 40, [4, 8]],
    ['start two after: back two', 30, 40, [4, 8]],
    ['start two before a break: forward two', 10, 40, [4, 8]],
    ['a tie between before and after: before wins', 30, 50, [4, 8]],
    ['start four from any edge: unchanged', 0, 40, [0, 8]],
    ['end one after the heading: back to it', 20, 45, [4, 8]],
    ['end three after the heading: back three', 20, 55, [4, 8]],
    ['end at the text\'s end', 20, null, [4, 12]],
    ['end snapping onto the start keeps the unsnapped end', 20, 25, [4, 5]],
  ];
  for (const [name, start, end, [from, to]] of cases) {
    assert.deepEqual(call('sceneParagraphCodes', SNAP_TEXT, start, end, headings), codesFrom(from, to), name);
  }
  // Without the heading known, paragraph 8 is no edge: the end past it stays.
  assert.deepEqual(call('sceneParagraphCodes', SNAP_TEXT, 20, 55, []), codesFrom(4, 11));
});

test('where a heading, a break\'s scene and a scene\'s range are now', () => {
  assert.equal(fn('headingStart')(SNAP_TEXT, 45, 'The Farm at dusk again'), 40);
  assert.equal(fn('headingStart')(SNAP_TEXT, 0, 'The Farm at dusk again'), 0);
  assert.equal(fn('headingStart')(SNAP_TEXT, 45, 'Nowhere'), 45);
  assert.equal(fn('breakSceneStart')(SNAP_TEXT, 30), 20);
  assert.equal(fn('breakSceneStart')(SNAP_TEXT, 50), 50);
  // No break lines written: the nearest paragraph start within 8 words.
  const drawn = PARAS.join('\n');
  const cases = [[22, 20], [18, 20], [7, 5], [200, 200]];
  for (const [pos, want] of cases) assert.equal(fn('breakSceneStart')(drawn, pos), want, String(pos));
  assert.deepEqual(call('snapSceneRange', SNAP_TEXT, { start: 25, end: 45 }, ['The Farm at dusk again']), { start: 20, end: 40 });
  assert.deepEqual(call('snapSceneRange', SNAP_TEXT, { start: 0, end: 45 }, ['The Farm at dusk again']), { start: 0, end: 40 });
  assert.deepEqual(call('snapSceneRange', SNAP_TEXT, { start: 20, end: 25 }, []), { start: 20, end: 25 });
});

test('whether Bird\'s Eye\'s places still fit the text', () => {
  const drawn = PARAS.join('\n');
  const cases = [
    ['no paragraphs', '', [{ start: 20, brk: true }], true],
    ['a break where the break line is', SNAP_TEXT, [{ start: 20, brk: true }], true],
    ['a break three paragraphs from it', SNAP_TEXT, [{ start: 35, brk: true }], true],
    ['a break four paragraphs from any', SNAP_TEXT, [{ start: 40, brk: true }], false],
    ['a heading where its line is', SNAP_TEXT, [{ start: 45, heading: 'The Farm at dusk again' }], true],
    ['a heading far from its line', SNAP_TEXT, [{ start: 5, heading: 'The Farm at dusk again' }], false],
    ['a heading that is no line is not checked', SNAP_TEXT, [{ start: 5, heading: 'Chapter 9' }], true],
    ['drawn breaks: a paragraph start within 8 words', drawn, [{ start: 28, brk: true }], true],
    ['drawn breaks: more than 8 words from a start (mid-paragraph start by 2)', drawn, [{ start: 23, brk: true }], true],
    ['more breaks held than written: the extra one fits as drawn', SNAP_TEXT, [{ start: 20, brk: true }, { start: 50, brk: true }], true],
    ['a place at 0 always fits', SNAP_TEXT, [{ start: 0, brk: true }], true],
  ];
  for (const [name, text, places, want] of cases) assert.equal(fn('placesFitText')(text, places), want, name);
  // A text of long paragraphs: a drawn break mid-paragraph is more than 8 words from any start.
  const long = Array.from({ length: 3 }, (_, i) => `P${i} ${'w '.repeat(29)}`).join('\n');
  assert.equal(fn('placesFitText')(long, [{ start: 45, brk: true }]), false);
});

test('a scene changed: the sample\'s share gone, paragraphs added or cut', () => {
  const codes = Array.from({ length: 20 }, (_, i) => `c${i}`);
  const saved = call('sceneSnapshot', codes);
  assert.deepEqual(saved.p, ['c0', 'c2', 'c5', 'c7', 'c10', 'c12', 'c15', 'c17']);
  assert.equal(saved.n, 20);
  const swap = (list, map) => list.map((c) => map[c] || c);
  const cases = [
    ['the same scene', codes, null],
    ['a comma in a paragraph outside the sample', swap(codes, { c1: 'c1,' }), null],
    ['one sampled paragraph changed (1/8)', swap(codes, { c0: 'x' }), null],
    ['two sampled changed (0.25)', swap(codes, { c0: 'x', c2: 'y' }), null],
    ['three sampled changed', swap(codes, { c0: 'x', c2: 'y', c5: 'z' }),
      { n: 20, was: 20, changed: 8, added: 0, cut: 0, about: true }],
    ['a paragraph added', [...codes, 'new'], { n: 21, was: 20, changed: 0, added: 1, cut: 0, about: true }],
    ['a sampled paragraph cut', codes.filter((c) => c !== 'c7'), { n: 19, was: 20, changed: 2, added: 0, cut: 1, about: true }],
  ];
  for (const [name, now, want] of cases) assert.deepEqual(call('sceneChange', saved, now), want, name);
  assert.equal(call('sceneChange', null, codes), null);
  assert.deepEqual(call('sceneChange', call('sceneSnapshot', []), ['a']), { n: 1, was: 0, changed: 0, added: 1, cut: 0, about: false });
});

test('a lost tick\'s scene: more than half its sample, no rival with half as many', () => {
  const saved = call('sceneSnapshot', ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h']);
  const scene = (key, codes) => ({ key, codes });
  const cases = [
    ['five of eight', [scene('s1', ['a', 'b', 'c', 'd', 'e']), scene('s2', ['x'])], 's1'],
    ['four of eight is only half', [scene('s1', ['a', 'b', 'c', 'd'])], null],
    ['a rival with half as many', [scene('s1', ['a', 'b', 'c', 'd', 'e', 'f']), scene('s2', ['g', 'h', 'a'])], null],
    ['a rival with fewer than half', [scene('s1', ['a', 'b', 'c', 'd', 'e', 'f']), scene('s2', ['g', 'h'])], 's1'],
    ['no candidates', [], null],
  ];
  for (const [name, candidates, want] of cases) assert.equal(fn('matchLostTick')(saved, candidates), want, name);
});

// Insertions and deletions needed, from the longest common subsequence.
function editDistance(a, b) {
  const lcs = Array.from({ length: a.length + 1 }, () => new Array(b.length + 1).fill(0));
  for (let i = 1; i <= a.length; i++) {
    for (let j = 1; j <= b.length; j++) {
      lcs[i][j] = a[i - 1] === b[j - 1] ? lcs[i - 1][j - 1] + 1 : Math.max(lcs[i - 1][j], lcs[i][j - 1]);
    }
  }
  return a.length + b.length - 2 * lcs[a.length][b.length];
}

function applyOps(a, b, ops) {
  const out = [];
  let x = 0;
  let y = 0;
  for (const op of ops) {
    if (op === 'e') {
      assert.equal(a[x], b[y], 'a kept item is the same on both sides');
      out.push(a[x++]);
      y++;
    } else if (op === 'd') x++;
    else out.push(b[y++]);
  }
  assert.equal(x, a.length, 'the whole of a is walked');
  return out;
}

test('the shortest edit script: applied to a it gives b, with the fewest differences', () => {
  const random = seeded(20240501);
  const editOps = fn('editOps');
  for (let round = 0; round < 400; round++) {
    const make = () => Array.from({ length: Math.floor(random() * 13) }, () => 'abc'[Math.floor(random() * 3)]);
    const a = make();
    const b = make();
    const distance = editDistance(a, b);
    const ops = plain(editOps(a, b, distance));
    const seed = `${a.join('')} -> ${b.join('')}`;
    assert.deepEqual(applyOps(a, b, ops), b, seed);
    assert.equal(ops.filter((op) => op !== 'e').length, distance, seed);
    if (distance > 0) assert.equal(editOps(a, b, distance - 1), null, seed);
    assert.notEqual(editOps(a, b, distance + 3), null, seed);
  }
  assert.deepEqual(call('editOps', [], [], 0), []);
  assert.deepEqual(call('editOps', 'abc', 'abd', 5), ['e', 'e', 'd', 'i']);
});

const codes = (text) => fn('wordCodeString')(text);

test('word changes: revised, removed and added words, moved paragraphs left out', () => {
  const paras = ['Anna left the farm at dawn.', 'Ben slept on.', 'The rain came in the night.', 'Nobody woke.', 'Morning was grey.'];
  const cases = [
    ['nothing changed', paras, paras, { revised: 0, removed: 0, added: 0 }],
    ['a comma added', paras, [paras[0].replace('farm', 'farm,'), ...paras.slice(1)], { revised: 1, removed: 0, added: 0 }],
    ['one word replaced by two', paras, [paras[0], 'Ben slept soundly on.'.replace('slept', 'dozed'), ...paras.slice(2)],
      { revised: 1, removed: 0, added: 1 }],
    ['a paragraph moved elsewhere', paras, [paras[0], paras[2], paras[3], paras[4], paras[1]], { revised: 0, removed: 0, added: 0 }],
    ['a paragraph cut', paras, [paras[0], paras[1], paras[3], paras[4]], { revised: 0, removed: 6, added: 0 }],
    ['a paragraph written', paras, [...paras, 'Then it snowed.'], { revised: 0, removed: 0, added: 3 }],
    ['words removed', paras, [paras[0], paras[1], 'The rain came in the night.'.replace(' in the', ''), paras[3], paras[4]],
      { revised: 0, removed: 2, added: 0 }],
    ['words removed and the full stop moved: "came." revises "came"', paras,
      [paras[0], paras[1], 'The rain came.', paras[3], paras[4]], { revised: 1, removed: 3, added: 0 }],
  ];
  for (const [name, before, after, want] of cases) {
    assert.deepEqual(call('revisionCounts', codes(before.join('\n')), codes(after.join('\n'))), want, name);
  }
  // The new words' places: the paragraph in the text now and the word in it.
  const changes = call('wordChanges', codes(paras.join('\n')), codes([paras[0], 'Ben dozed soundly on.', ...paras.slice(2)].join('\n')));
  assert.deepEqual(changes, [{ gone: 1, come: [{ para: 1, w: 1 }, { para: 1, w: 2 }] }]);
});

// Words whose codes all differ from each other, made from a seed.
function distinctWords(prefix, n, taken) {
  const out = [];
  for (let i = 0; out.length < n; i++) {
    const word = `${prefix}${i}`;
    const code = fn('wordCode')(word);
    if (taken.has(code)) continue;
    taken.add(code);
    out.push(word);
  }
  return out;
}

test('past 1,500 paragraph differences the common start and end are kept', () => {
  const taken = new Set();
  const before = distinctWords('w', 2000, taken);
  const middle = distinctWords('x', 1980, taken);
  const after = [...before.slice(0, 10), ...middle, ...before.slice(1990)];
  const changes = call('wordChanges', codes(before.join('\n')), codes(after.join('\n')));
  const paragraphs = changes.flatMap((s) => s.come.map((c) => c.para));
  assert.equal(Math.min(...paragraphs), 10);
  assert.equal(Math.max(...paragraphs), 1989);
  assert.deepEqual(call('revisionCounts', codes(before.join('\n')), codes(after.join('\n'))), { revised: 1980, removed: 0, added: 0 });
});

test('a changed stretch of more than 3,000 words is compared paragraph by paragraph', () => {
  const taken = new Set();
  const words = distinctWords('v', 4002, taken);
  const one = words.slice(0, 2000);
  const two = words.slice(2000, 4000);
  const after1 = one.map((w, i) => (i === 5 ? words[4000] : w));
  const after2 = two.map((w, i) => (i === 7 ? words[4001] : w));
  const changes = call('wordChanges', codes(`${one.join(' ')}\n${two.join(' ')}`), codes(`${after1.join(' ')}\n${after2.join(' ')}`));
  assert.deepEqual(changes, [{ gone: 1, come: [{ para: 0, w: 5 }] }, { gone: 1, come: [{ para: 1, w: 7 }] }]);
});

test('the spans of new words: a run in one paragraph is one span; removed words leave none', () => {
  const before = codes('The dog ran home.\nShe sat down quietly.\nIt was late.');
  const cases = [
    ['two new words together, one removed', 'The old grey dog ran home.\nShe sat quietly.\nIt was late.', [[4, 12]]],
    ['only removed', 'The dog ran home.\nShe sat quietly.\nIt was late.', []],
    ['a revised word and a new paragraph', 'The dog ran home!\nShe sat down quietly.\nNew words.\nIt was late.', [[12, 17], [40, 50]]],
  ];
  for (const [name, text, want] of cases) {
    assert.deepEqual(call('changedWordSpans', before, text).map((s) => [s.start, s.end]), want, name);
  }
});

test('places followed after writing elsewhere', () => {
  const taken = new Set();
  const words = distinctWords('p', 200, taken);
  const added = distinctWords('n', 300, taken);
  const rewritten = distinctWords('z', 6, taken);
  const inLines = (list) => list.map((w, i) => ((i + 1) % 20 === 0 ? `${w}\n` : `${w} `)).join('');
  const text = inLines(words);
  const anchor = call('placeAnchor', text, 100);
  const place = { at: 100, ...anchor };
  const repeated = [...words.slice(94, 106)];
  const cases = [
    ['nothing changed', text, [place], [100]],
    ['100 words written at the start', inLines([...added.slice(0, 100), ...words]), [place], [200]],
    ['300 words at the start, two places', inLines([...added, ...words]), [{ at: 20, ...call('placeAnchor', text, 20) }, place], [320, 400]],
    ['the 6 words after rewritten: found by the 6 before', inLines([...added.slice(0, 50), ...words.slice(0, 100), ...rewritten, ...words.slice(106)]),
      [place], [150]],
    ['both sides rewritten: lost', inLines([...words.slice(0, 94), ...added.slice(0, 12), ...words.slice(106)]), [place], [null]],
    ['two equally near matches: stays where it was', inLines([...added.slice(0, 44), ...repeated, ...added.slice(100, 188), ...repeated,
      ...added.slice(200, 250)]), [place], [null]],
    ['no codes: stays', inLines([...added.slice(0, 10), ...words]), [{ at: 100 }], [100]],
  ];
  for (const [name, now, places, want] of cases) assert.deepEqual(call('followPlaces', now, places), want, name);

  // A place with fewer than 6 words before (or after) it has one code only.
  const early = call('placeAnchor', text, 3);
  assert.equal(early.fb, null);
  assert.equal(call('placeAnchor', text, 197).fa, null);
  assert.equal(call('placeAnchor', 'one two', 1), null);
  assert.deepEqual(call('followPlaces', inLines([...added.slice(0, 10), ...words]), [{ at: 3, ...early }]), [13]);
  // The same anchor whether or not the whole text's codes are at hand.
  fn('manuscriptWordCodes')('another text');
  const cold = call('placeAnchor', text, 100);
  fn('manuscriptWordCodes')(text);
  assert.deepEqual(call('placeAnchor', text, 100), cold);
  assert.deepEqual(cold, anchor);
});
