'use strict';
// Paragraphs of the checks' text, each with its place in that text, and the
// editor's paragraph found again by its text: nothing is ever addressed by a
// character position in the whole saved document.

const WW_LINE_BREAK = '\u000b';

// Gives each paragraph its place in the text the paragraphs make when joined
// by "\n": `end` is the place of the "\n" after it.
function wwPlaced(paragraphs) {
  let at = 0;
  return paragraphs.map(({ n, text, why }) => {
    const placed = { n, text, why, start: at, end: at + text.length };
    at += text.length + 1;
    return placed;
  });
}

// A Word document's paragraphs with Word's own numbers and the reason to
// leave each alone; null for an answer that is not a Word document.
function wordParagraphs(files) {
  if (!files || files.kind !== 'docx') return null;
  const read = docxParagraphs(files.document, files.styles, { word: true });
  return wwPlaced(read.map((p) => ({
    n: typeof p.n === 'number' ? p.n : null,
    text: p.text,
    why: typeof p.why === 'string' && p.why !== '' ? p.why : null,
  })));
}

function wordText(paragraphs) {
  return paragraphs.map((p) => p.text).join('\n');
}

// One paragraph per line of the checks' text.
function editorParagraphs(text) {
  return wwPlaced(String(text).split('\n').map((line, i) => ({ n: i + 1, text: line, why: null })));
}

// The paragraph a place lies in; the "\n" after a paragraph is its own.
function wordParaAt(paragraphs, place) {
  if (!paragraphs || paragraphs.length === 0) return null;
  let low = 0;
  let high = paragraphs.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (paragraphs[middle].start <= place) low = middle;
    else high = middle - 1;
  }
  const paragraph = paragraphs[low];
  return paragraph.start <= place && place <= paragraph.end ? paragraph : null;
}

// The paragraph a span of the checks' text lies in, when it can be
// addressed there as one of Word's paragraphs; otherwise why not, in words.
function wwSpanParagraph(paragraphs, start, end) {
  const paragraph = wordParaAt(paragraphs, start);
  if (!paragraph) return 'outside the text';
  if (end > paragraph.end) return 'more than one paragraph';
  if (paragraph.why) return paragraph.why;
  if (paragraph.n == null) return 'not one of Word’s paragraphs';
  return paragraph;
}

// A span of the checks' text as a span inside one of Word's paragraphs, or
// why it cannot be addressed there.
function wordLocate(paragraphs, start, end) {
  const paragraph = wwSpanParagraph(paragraphs, start, end);
  if (typeof paragraph === 'string') return { why: paragraph };
  return { n: paragraph.n, expected: paragraph.text, at: start - paragraph.start, len: end - start };
}

// Whether a UTF-16 unit ends a paragraph in the editor's text: in Word only
// "\n"; elsewhere a line break ends a stretch as a paragraph end does.
function wwEndsParagraph(code, word) {
  if (code === 10) return true;
  return !word && (code === 0x2028 || code === 0x2029 || code === 0x0b);
}

// A function (n, expected) -> where that paragraph begins in the editor's
// text, or -1. It looks first where the paragraph should be and then
// outwards, nearer places first and the earlier of two equally near.
function editorFinder(paragraphs, editorText, options) {
  const word = Boolean(options && options.word);
  const unique = Boolean(options && options.unique);
  const text = String(editorText);
  const starts = [0];
  const ends = word ? /\n/g : /[\n\v\u2028\u2029]/g;
  for (let end = ends.exec(text); end !== null; end = ends.exec(text)) starts.push(end.index + 1);
  const count = paragraphs ? paragraphs.length : 0;
  const remembered = new Map();

  const readsAt = (k, wanted) => {
    const from = starts[k];
    if (!text.startsWith(wanted, from)) return false;
    const after = from + wanted.length;
    return after === text.length || wwEndsParagraph(text.charCodeAt(after), word);
  };

  const firstLook = (n) => {
    const guess = word
      ? n - 1
      : Math.floor(((n - 1) * (starts.length - 1)) / Math.max(1, count - 1) + 0.5);
    return Math.min(Math.max(Number.isFinite(guess) ? guess : 0, 0), starts.length - 1);
  };

  const search = (n, wanted) => {
    const first = firstLook(n);
    if (readsAt(first, wanted)) return first;
    for (let d = 1; first - d >= 0 || first + d < starts.length; d++) {
      if (first - d >= 0 && readsAt(first - d, wanted)) return first - d;
      if (first + d < starts.length && readsAt(first + d, wanted)) return first + d;
    }
    return -1;
  };

  const standsTwice = (found, wanted) => {
    for (let k = 0; k < starts.length; k++) if (k !== found && readsAt(k, wanted)) return true;
    return false;
  };

  return (n, expected) => {
    if (remembered.has(n)) return remembered.get(n);
    const wanted = word ? String(expected).replaceAll('\n', WW_LINE_BREAK) : String(expected);
    const found = search(n, wanted);
    const answer = found < 0 || (unique && standsTwice(found, wanted)) ? -1 : starts[found];
    remembered.set(n, answer);
    return answer;
  };
}
