'use strict';
// Words as the checks see them: the word rule of the counting core (its word
// starts, counts a line at a time, the whole book's starts), prose words for
// looking words up, report snippets, count maps and the reading time.

const PROSE_WORD_RE = /[A-Za-z\u00C0-\u024F]+(?:['\u2019][A-Za-z\u00C0-\u024F]+)*/g;
let READING_WPM = 260; // silent reading of fiction, words a minute
const SNIPPET_WORDS = 8;

const proseLineWordCount = paragraphMemo(countManuscriptWords);
const proseLineWordStarts = paragraphMemo(manuscriptWordStarts);

// Words of a text by the word rule, counted a line at a time (no word crosses a line).
function countWords(text) {
  let n = 0;
  byLine(text, proseLineWordCount, (count) => {
    n += count;
  });
  return n;
}

// Every word's start offset in a whole text; kept for the latest text.
const bookWordStarts = latestAnswer((text) => {
  const starts = [];
  byLine(text, proseLineWordStarts, (lineStarts, lineStart) => {
    for (const at of lineStarts) starts.push(at + lineStart);
  });
  return starts;
});

// The index of the word a character offset falls in or before: the number of
// word starts at or before `offset`, minus one (-1 before the first word).
function proseWordIndexAt(starts, offset) {
  let lo = 0;
  let hi = starts.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (starts[mid] <= offset) lo = mid + 1;
    else hi = mid;
  }
  return lo - 1;
}

// The number of word starts before `offset`.
function proseWordsBefore(starts, offset) {
  return proseWordIndexAt(starts, offset - 1) + 1;
}

// Letter words ("that's" and "that’s" one word), for looking words up.
function proseWords(text) {
  return String(text).match(PROSE_WORD_RE) || [];
}

// The first n words of the trimmed text, "…" when words were cut.
function snippet(text, n = SNIPPET_WORDS) {
  const re = /\S+/g;
  const words = [];
  const source = String(text);
  for (let m = re.exec(source); m !== null && words.length <= n; m = re.exec(source)) words.push(m[0]);
  return words.length > n ? words.slice(0, n).join(' ') + '\u2026' : words.join(' ');
}

// A count map: no key is inherited, whatever word it spells ("constructor", "__proto__").
function countMap() {
  return Object.create(null);
}

function bump(map, key, by = 1) {
  map[key] = (map[key] || 0) + by;
  return map;
}

function readingTimeText(words) {
  const minutes = Math.max(1, Math.round((Number(words) || 0) / READING_WPM));
  if (minutes < 60) return `${minutes} min`;
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest === 0 ? `${hours} h` : `${hours} h ${rest} min`;
}
