'use strict';
// Which words changed between two texts held as word codes (the start of the
// day or of a sprint, and now): the shortest edit script, paragraphs first
// and then words within each changed stretch, with moved paragraphs left out;
// how many words were revised, removed and added; and where the new words
// are in the text now.

const REVISION_MAX_D = 1500;
const HUNK_MAX_WORDS = 3000;
const WORD_CODE_WIDTH = 2;

// The shortest edit script between sequences a and b (anything indexable,
// items compared with ===): a list of "e" (kept), "d" (gone from a) and "i"
// (new in b), in order; null when more than maxD differences are needed.
// Myers' greedy algorithm: each round's frontier is kept in one growing
// Int32Array (round d at offset d * d) and walked back from the end.
function editOps(a, b, maxD) {
  const n = a.length;
  const m = b.length;
  const limit = Math.max(0, Math.min(maxD, n + m));
  const mid = limit + 1;
  const v = new Int32Array(2 * limit + 3);
  let trace = new Int32Array(Math.min(1024, (limit + 1) * (limit + 1)));
  for (let d = 0; d <= limit; d++) {
    for (let k = -d; k <= d; k += 2) {
      let x = k === -d || (k !== d && v[mid + k - 1] < v[mid + k + 1]) ? v[mid + k + 1] : v[mid + k - 1] + 1;
      let y = x - k;
      while (x < n && y < m && a[x] === b[y]) {
        x++;
        y++;
      }
      v[mid + k] = x;
    }
    const need = (d + 1) * (d + 1);
    if (need > trace.length) {
      const grown = new Int32Array(Math.min((limit + 1) * (limit + 1), Math.max(need, trace.length * 2)));
      grown.set(trace);
      trace = grown;
    }
    trace.set(v.subarray(mid - d, mid + d + 1), d * d);
    // Done when the diagonal that ends at (n, m) reached it this round.
    if (Math.abs(n - m) <= d && (n - m + d) % 2 === 0 && v[mid + n - m] >= n) return editOpsBack(trace, d, n, m);
  }
  return null;
}

// Walks the kept frontiers back from (n, m) after round `last`.
function editOpsBack(trace, last, n, m) {
  const at = (d, k) => trace[d * d + k + d];
  const ops = [];
  let x = n;
  let y = m;
  for (let d = last; d > 0; d--) {
    const k = x - y;
    const down = k === -d || (k !== d && at(d - 1, k - 1) < at(d - 1, k + 1));
    const prevK = down ? k + 1 : k - 1;
    const prevX = at(d - 1, prevK);
    const prevY = prevX - prevK;
    const startX = down ? prevX : prevX + 1;
    while (x > startX) {
      ops.push('e');
      x--;
      y--;
    }
    ops.push(down ? 'i' : 'd');
    x = prevX;
    y = prevY;
  }
  while (x > 0) {
    ops.push('e');
    x--;
  }
  return ops.reverse();
}

// The script with the common start and end kept and all between gone and new.
function editOpsEnds(a, b) {
  let start = 0;
  while (start < a.length && start < b.length && a[start] === b[start]) start++;
  let end = 0;
  while (end < a.length - start && end < b.length - start && a[a.length - 1 - end] === b[b.length - 1 - end]) end++;
  const ops = [];
  for (let i = 0; i < start; i++) ops.push('e');
  for (let i = start; i < a.length - end; i++) ops.push('d');
  for (let i = start; i < b.length - end; i++) ops.push('i');
  for (let i = 0; i < end; i++) ops.push('e');
  return ops;
}

// The runs of differences of a script: [{gone: [indexes in a], come: [indexes in b]}].
function editHunks(ops) {
  const hunks = [];
  let x = 0;
  let y = 0;
  let open = null;
  for (const op of ops) {
    if (op === 'e') {
      open = null;
      x++;
      y++;
      continue;
    }
    if (!open) {
      open = { gone: [], come: [] };
      hunks.push(open);
    }
    if (op === 'd') open.gone.push(x++);
    else open.come.push(y++);
  }
  return hunks;
}

function codeParagraphs(codes) {
  return typeof codes === 'string' && codes !== '' ? codes.split(' ') : [];
}

// Each paragraph's word codes as numbers, for comparing word by word.
function paragraphWordValues(para) {
  const out = new Int32Array(para.length / WORD_CODE_WIDTH);
  for (let i = 0; i < out.length; i++) out[i] = para.charCodeAt(2 * i) * 128 + para.charCodeAt(2 * i + 1);
  return out;
}

// Paragraphs gone in one place and new in another (the same codes): moved, so taken out of both.
function withoutMoved(hunks, before, after) {
  const gone = new Map();
  for (const h of hunks) for (const i of h.gone) gone.set(before[i], (gone.get(before[i]) || 0) + 1);
  const moved = new Map();
  for (const h of hunks) {
    for (const j of h.come) {
      const left = gone.get(after[j]) || 0;
      if (left > 0) {
        gone.set(after[j], left - 1);
        moved.set(after[j], (moved.get(after[j]) || 0) + 1);
      }
    }
  }
  const take = (list, paras, counts) => list.filter((i) => {
    const n = counts.get(paras[i]) || 0;
    if (n === 0) return true;
    counts.set(paras[i], n - 1);
    return false;
  });
  const goneMoved = new Map(moved);
  return hunks.map((h) => ({ gone: take(h.gone, before, goneMoved), come: take(h.come, after, moved) }))
    .filter((h) => h.gone.length > 0 || h.come.length > 0);
}

// The stretches of difference between the words of some gone and some new
// paragraphs; a script too long makes the whole stretch one entry.
function wordStretches(gone, come, before, after, out) {
  const goneWords = [];
  const comeWords = [];
  const comePlaces = [];
  for (const i of gone) for (const value of paragraphWordValues(before[i])) goneWords.push(value);
  for (const j of come) {
    const words = paragraphWordValues(after[j]);
    for (let w = 0; w < words.length; w++) {
      comeWords.push(words[w]);
      comePlaces.push({ para: j, w });
    }
  }
  const ops = editOps(goneWords, comeWords, REVISION_MAX_D);
  if (ops === null) {
    out.push({ gone: goneWords.length, come: comePlaces });
    return;
  }
  let y = 0;
  let open = null;
  for (const op of ops) {
    if (op === 'e') {
      open = null;
      y++;
      continue;
    }
    if (!open) {
      open = { gone: 0, come: [] };
      out.push(open);
    }
    if (op === 'd') open.gone += 1;
    else open.come.push(comePlaces[y++]);
  }
}

function paragraphsWords(list, paras) {
  let n = 0;
  for (const i of list) n += paras[i].length / WORD_CODE_WIDTH;
  return n;
}

// The word changes from `before` to `after` (both word-code strings):
// stretches {gone: how many words, come: [{para, w}]} (the new words'
// paragraph index in `after` and word index in it).
function wordChanges(before, after) {
  const a = codeParagraphs(before);
  const b = codeParagraphs(after);
  const ids = new Map();
  const id = (p) => {
    let n = ids.get(p);
    if (n === undefined) {
      n = ids.size;
      ids.set(p, n);
    }
    return n;
  };
  const aIds = Int32Array.from(a, id);
  const bIds = Int32Array.from(b, id);
  const ops = editOps(aIds, bIds, REVISION_MAX_D) || editOpsEnds(aIds, bIds);
  const stretches = [];
  for (const hunk of withoutMoved(editHunks(ops), a, b)) {
    if (paragraphsWords(hunk.gone, a) + paragraphsWords(hunk.come, b) <= HUNK_MAX_WORDS) {
      wordStretches(hunk.gone, hunk.come, a, b, stretches);
      continue;
    }
    // A long stretch: paragraph by paragraph, side by side.
    for (let k = 0; k < Math.max(hunk.gone.length, hunk.come.length); k++) {
      wordStretches(k < hunk.gone.length ? [hunk.gone[k]] : [], k < hunk.come.length ? [hunk.come[k]] : [], a, b, stretches);
    }
  }
  return stretches;
}

// How many words were revised (one gone and one new in the same stretch),
// removed and added.
function revisionCounts(before, after) {
  let revised = 0;
  let removed = 0;
  let added = 0;
  for (const s of wordChanges(before, after)) {
    const r = Math.min(s.gone, s.come.length);
    revised += r;
    removed += s.gone - r;
    added += s.come.length - r;
  }
  return { revised, removed, added };
}

// The character spans {start, end} in `text` of the words new or revised
// since `before` (word codes); a run of new words in one paragraph is one span.
function changedWordSpans(before, text) {
  const stretches = wordChanges(before, wordCodeString(text));
  const come = [];
  for (const s of stretches) for (const place of s.come) come.push(place);
  if (come.length === 0) return [];
  come.sort((p, q) => p.para - q.para || p.w - q.w);
  // Where each paragraph with words starts in the text.
  const lineAt = [];
  let at = 0;
  for (const line of text.split('\n')) {
    if (lineWordPieces(line).length > 0) lineAt.push(at);
    at += line.length + 1;
  }
  const spans = [];
  let last = null;
  for (const { para, w } of come) {
    const start = lineAt[para];
    const lineEnd = text.indexOf('\n', start);
    const pieces = lineWordPieces(text.slice(start, lineEnd < 0 ? text.length : lineEnd));
    const span = { start: start + pieces[2 * w], end: start + pieces[2 * w + 1] };
    if (last && last.para === para && last.w === w - 1) spans[spans.length - 1].end = span.end;
    else spans.push(span);
    last = { para, w };
  }
  return spans;
}
