'use strict';
// The presence matrix's rules over plain values: where a character is
// mentioned in a column, how long they are off the page and whether that is
// too long, whose point of view each column is, where they die, and the
// texts the card writes about it.

const CHAR_GAP_LINES = Object.freeze({ orange: { words: 15000, share: 0.2 }, red: { words: 30000, share: 1 / 3 } });
const CHAR_GAP_RANGE = Object.freeze({ min: 5000, max: 45000, step: 500 });
const CHAR_GAP_DEFAULT = 15000;
const CHAR_GAP_MIN_BOOK = 30000;
const CHAR_GAP_OLD = Object.freeze({ stricter: 10000, looser: 22500 });

// [first, last, start of the longest stretch between two mentions, its
// length] of a column's mention positions, or null for none.
function mentionSpots(words) {
  if (!Array.isArray(words) || words.length === 0) return null;
  let gapAt = words[0];
  let gapLen = 0;
  for (let i = 1; i < words.length; i++) {
    if (words[i] - words[i - 1] > gapLen) {
      gapLen = words[i] - words[i - 1];
      gapAt = words[i - 1];
    }
  }
  return [words[0], words[words.length - 1], gapAt, gapLen];
}

// The stretches off the page, as {words, from, to} columns: from the last
// mention before a column where the entry is present to its first mention
// there, and each column's own longest inner stretch.
function characterGaps(segmentWords, spots) {
  const gaps = [];
  let at = 0;
  let last = null;
  let lastCol = -1;
  (Array.isArray(spots) ? spots : []).forEach((s, i) => {
    if (Array.isArray(s)) {
      if (last !== null) gaps.push({ words: at + s[0] - last, from: lastCol, to: i });
      if (s[3] > 0) gaps.push({ words: s[3], from: i, to: i });
      last = at + s[1];
      lastCol = i;
    }
    at += typeof segmentWords[i] === 'number' ? segmentWords[i] : 0;
  });
  return gaps;
}

function gapScale(gapWords) {
  return (typeof gapWords === 'number' && gapWords > 0 ? gapWords : CHAR_GAP_DEFAULT) / CHAR_GAP_DEFAULT;
}

// green, orange or red for a stretch of `words` in a book of `total` words
// with the "Gone too long after" setting (a short book counts as 30,000).
function gapLight(words, total, gapWords) {
  const k = gapScale(gapWords);
  const book = Math.max(typeof total === 'number' ? total : 0, CHAR_GAP_MIN_BOOK);
  const past = (line) => words > line.words * k || words > book * line.share * k;
  if (past(CHAR_GAP_LINES.red)) return 'red';
  if (past(CHAR_GAP_LINES.orange)) return 'orange';
  return 'green';
}

function gapLineWords(line, k) {
  return fmtNum(Math.round((line.words * k) / 500) * 500);
}

function gapLineShare(line, k) {
  const share = gapShareName(line.share * k);
  return share === '' ? '' : ` or ${share}`;
}

// "more than 15,000 words or a fifth of the book" and, in full, the red line too.
function gapLineText(orangeOnly, gapWords) {
  const k = gapScale(gapWords);
  const { orange, red } = CHAR_GAP_LINES;
  const share = gapLineShare(orange, k);
  const text = `more than ${gapLineWords(orange, k)} words${share}${share ? ' of the book' : ''}`;
  if (orangeOnly) return text;
  return `${text} (red: ${gapLineWords(red, k)} words${gapLineShare(red, k)})`;
}

// The slider's label at `at` words for a book of `bookWords` (null: unknown).
function gapSliderText(at, bookWords) {
  const share = CHAR_GAP_LINES.orange.share * gapScale(at);
  const known = typeof bookWords === 'number' && bookWords > 0;
  if (known && share < 1) {
    const words = Math.round((Math.max(bookWords, CHAR_GAP_MIN_BOOK) * share) / 100) * 100;
    if (words < at) {
      const of = bookWords < CHAR_GAP_MIN_BOOK
        ? `of ${fmtNum(CHAR_GAP_MIN_BOOK)}, the least a book counts as`
        : `of your ${fmtNum(bookWords)} words`;
      return `${fmtNum(words)} words (${gapShareName(share)} ${of}; ${fmtNum(at)} for a longer book)`;
    }
  }
  return `${fmtNum(at)} words${at === CHAR_GAP_DEFAULT ? ' (as in published novels)' : ''}`;
}

// The slider's setting from the stored value, or the older stricter/looser choice.
function gapWordsFrom(saved, old) {
  if (typeof saved === 'number' && Number.isFinite(saved)) {
    const { min, max, step } = CHAR_GAP_RANGE;
    return Math.min(max, Math.max(min, Math.round(saved / step) * step));
  }
  return Object.hasOwn(CHAR_GAP_OLD, old) ? CHAR_GAP_OLD[old] : CHAR_GAP_DEFAULT;
}

// ---- point of view ----

function povCount(byName, name, i) {
  const list = byName && Array.isArray(byName[name]) ? byName[name] : null;
  return list && typeof list[i] === 'number' ? list[i] : 0;
}

// Whose point of view each column is, over the tracked names: by their
// thoughts when the book tells any, else the most mentioned in narration.
// Per column {name, how: 'thoughts'|'mentions', count} or null.
function povByColumn(data, names) {
  const columns = Array.isArray(data.segmentLabels) ? data.segmentLabels.length : 0;
  const thoughts = data.thoughtsByName && Object.keys(data.thoughtsByName).length > 0;
  const narr = data.narrCountsByName && Object.keys(data.narrCountsByName).length > 0 ? data.narrCountsByName : data.countsByName;
  const out = [];
  for (let i = 0; i < columns; i++) {
    let pov = null;
    if (thoughts) {
      const clear = new Map(names.map((n) => [n, povCount(data.clearThoughtsByName, n, i)]));
      const all = new Map(names.map((n) => [n, povCount(data.thoughtsByName, n, i)]));
      const head = headOf(clear, all, 1);
      if (head !== null && (clear.get(head) > 0 || all.get(head) >= 2)) pov = { name: head, how: 'thoughts', count: all.get(head) };
    }
    if (pov === null) {
      for (const name of names) {
        const n = povCount(narr, name, i);
        if (n > 0 && (pov === null || n > pov.count)) pov = { name, how: 'mentions', count: n };
      }
    }
    out.push(pov);
  }
  return out;
}

// ---- deaths ----

// The shown column a death falls in: the death chapter's column labelled
// with its scene, else its last column where the character is present, else
// its first column; -1 when the chapter is not among the columns.
function deathColumnFor(name, columns, counts, characterDeaths) {
  const death = getDeath(name, characterDeaths);
  if (!death) return -1;
  const labels = columns.segmentLabels || [];
  const chapters = columns.segmentChapters || labels;
  const inChapter = labels.map((_, i) => i).filter((i) => chapters[i] === death.chapter);
  if (inChapter.length === 0) return -1;
  const scene = death.scene === null ? undefined : inChapter.find((i) => labels[i] === death.scene);
  if (scene !== undefined) return scene;
  const present = inChapter.filter((i) => Array.isArray(counts) && counts[i] > 0);
  return present.length > 0 ? present[present.length - 1] : inChapter[0];
}

// "Chapter 7", or "Chapter 7, scene 2" by the scene's place among the chapter's scenes.
function describeDeath(name, data, characterDeaths) {
  const death = getDeath(name, characterDeaths);
  if (!death) return '';
  if (death.scene === null || !data) return death.chapter;
  const at = scenesInChapter(data, death.chapter).indexOf(death.scene);
  return at < 0 ? death.chapter : `${death.chapter}, scene ${at + 1}`;
}

// The last scene-level column where the entry is still alive: the death
// chapter's column of the death's scene (its last when the scene is gone),
// or its last column; Infinity without a death among the columns.
function lastAliveColumn(death, labels, chapters) {
  if (!death) return Infinity;
  const inChapter = labels.map((_, i) => i).filter((i) => chapters[i] === death.chapter);
  if (inChapter.length === 0) return Infinity;
  const scene = death.scene === null ? [] : inChapter.filter((i) => labels[i] === death.scene);
  return scene.length > 0 ? scene[scene.length - 1] : inChapter[inChapter.length - 1];
}

// ---- texts ----

// Pairs of names in list order by the columns they share, most first (ties
// keep their order): [{a, b, n}].
function sharedColumns(names, countsByName) {
  const pairs = [];
  names.forEach((a, i) => names.slice(i + 1).forEach((b) => {
    const ca = countsByName[a] || [];
    const cb = countsByName[b] || [];
    let n = 0;
    for (let c = 0; c < ca.length; c++) if (ca[c] > 0 && cb[c] > 0) n++;
    pairs.push({ a, b, n });
  }));
  return pairs.map((p, i) => ({ p, i })).sort((x, y) => y.p.n - x.p.n || x.i - y.i).map((x) => x.p);
}

function sharedColumnsText(pair) {
  if (pair.n === 0) return `${pair.a} & ${pair.b}: never appear together`;
  return `${pair.a} & ${pair.b}: share ${pair.n} segment${pair.n === 1 ? '' : 's'}`;
}

// One "not seen again" line.
function notSeenAgainText(finding, label, columns) {
  return `${finding.name}: named ${finding.count}\u00d7, last seen in ${label} of ${columns} (${Math.round(finding.share * 100)}% in), never after the first half.`;
}
