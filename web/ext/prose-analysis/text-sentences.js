'use strict';
// Paragraphs and sentences. A paragraph is a line of the checks' text; a
// sentence ends at a run of . ! ? with any closing quotes or brackets, before
// white space or the line's end, or before an em dash and a capital ("gone.—
// Miss Taylor married."), the dash ending the sentence with its stop; unless
// the stop belongs to a title ("Mr."), an initial ("J.") or the sentence goes
// on in small letters ("Stop!" she said).

const PROSE_TITLES = 'Mr|Mrs|Ms|Messrs|Mme|Mlle|Dr|St|Rev|Prof|Capt|Col|Gen|Lt|Sgt|Hon|Jr|Sr';
// A title as a whole word, its full stop and optional spaces, at the end.
let TITLE_BEFORE = new RegExp(`(?:^|[^A-Za-z])(?:${PROSE_TITLES})\\.\\s*$`);
const SENTENCE_END_RE = /[.!?]+["\u201D\u2019')\]]*(?:\u2014(?=["\u201C'\u2018]?[A-Z\u00C0-\u00D6\u00D8-\u00DE])|(?=\s|$))/g;
const SENTENCE_TITLE_REACH = 12;
const SENTENCE_START_REACH = 3;
const SENTENCE_START_TITLE_REACH = 10;
// Before a capital that opens a sentence: a stop, a quotation mark, a dash, a colon or an ellipsis.
const SENTENCE_OPENS_AFTER = /[.!?"'\u201C\u201D\u2018\u2019\u2014:\u2026]$/;
const INITIAL_BEFORE = /[\s("\u201C'\u2018]/;
const GOES_ON_SMALL = /^\s+\p{Ll}/u;

function paragraphSpans(text) {
  const spans = [];
  let start = 0;
  for (const line of text.split('\n')) {
    if (/\S/.test(line)) spans.push({ start, end: start + line.length, text: line });
    start += line.length + 1;
  }
  return spans;
}

// For counting only: the paragraphs' trimmed texts, no positions.
function splitParagraphs(text) {
  return text.split(/\n+/).map((p) => p.trim()).filter((p) => p !== '');
}

// Whether the stop run `m` in a line leaves its sentence going on.
function proseSentenceGoesOn(line, m) {
  const stop = m.index;
  if (line[stop] === '.' && !/[.!?]/.test(line[stop + 1] || '') && proseTitleOrInitialAt(line, stop)) return true;
  const after = m.index + m[0].length;
  // Cheap first: the next character must be white space.
  if (after >= line.length || !proseIsSpace(line.charCodeAt(after))) return false;
  return GOES_ON_SMALL.test(line.slice(after, after + SENTENCE_START_REACH));
}

// Whether the full stop at `stop` follows a title (Mr.) or an initial (J.).
function proseTitleOrInitialAt(line, stop) {
  // Both are a capital and at most five small letters before the stop.
  let first = stop;
  while (first > 0 && stop - first < 7 && /[A-Za-z]/.test(line[first - 1])) first--;
  if (first === stop || stop - first > 6 || !/[A-Z]/.test(line[first])) return false;
  if (stop - first === 1) {
    return line[first] !== 'I' && (first === 0 || INITIAL_BEFORE.test(line[first - 1]));
  }
  return TITLE_BEFORE.test(line.slice(Math.max(0, stop + 1 - SENTENCE_TITLE_REACH), stop + 1));
}

function proseIsSpace(code) {
  if (code === 32 || (code >= 9 && code <= 13)) return true;
  return code >= 0xa0 && /\s/.test(String.fromCharCode(code));
}

// Adds the trimmed stretch [from, to) of a line to `bounds` (start, end pairs).
function proseAddTrimmed(bounds, line, from, to) {
  let start = from;
  let end = to;
  while (start < end && proseIsSpace(line.charCodeAt(start))) start++;
  while (end > start && proseIsSpace(line.charCodeAt(end - 1))) end--;
  if (start < end) bounds.push(start, end);
}

// One line's sentences as start, end pairs within the line (with the line itself).
function proseLineSentences(line) {
  const bounds = [];
  let from = 0;
  SENTENCE_END_RE.lastIndex = 0;
  for (let m = SENTENCE_END_RE.exec(line); m !== null; m = SENTENCE_END_RE.exec(line)) {
    if (proseSentenceGoesOn(line, m)) continue;
    const to = m.index + m[0].length;
    proseAddTrimmed(bounds, line, from, to);
    from = to;
  }
  proseAddTrimmed(bounds, line, from, line.length);
  return { line, bounds };
}

const proseLineSentenceMemo = paragraphMemo(proseLineSentences);

function sentenceSpans(text) {
  const sentences = [];
  byLine(text, proseLineSentenceMemo, ({ line, bounds }, paragraph) => {
    for (let i = 0; i < bounds.length; i += 2) {
      sentences.push({
        start: bounds[i] + paragraph, end: bounds[i + 1] + paragraph, text: line.slice(bounds[i], bounds[i + 1]), paragraph,
      });
    }
  });
  return sentences;
}

function countSentences(text) {
  let n = 0;
  byLine(text, proseLineSentenceMemo, ({ bounds }) => {
    n += bounds.length / 2;
  });
  return n;
}

// Whether a capital at `pos` opens a sentence (else it may be a name).
function atSentenceStart(text, pos) {
  const before = text.slice(Math.max(0, pos - SENTENCE_START_REACH), pos);
  if (/\n\s*$/.test(before)) return true;
  const trimmed = before.replace(/\s+$/, '');
  if (trimmed !== '' && !SENTENCE_OPENS_AFTER.test(trimmed)) return false;
  return !TITLE_BEFORE.test(text.slice(Math.max(0, pos - SENTENCE_START_TITLE_REACH), pos));
}
