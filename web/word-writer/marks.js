'use strict';
// The checks' findings as marks over the editor, as paragraph marks for the
// editors read paragraph by paragraph, and as findings lit in Word; and a
// finding's CSS colour as Word numbers it and as "#rrggbb".

const WORD_LIGHT_MAX = 500;
const EDITOR_MARKS_MAX = 20000;
const WW_YELLOW = 65535;

// A finding's span in its paragraph, or null when it is missed: it cannot be
// addressed there, or it holds nothing to mark.
function wwSpan(paragraphs, item) {
  const span = wordLocate(paragraphs, item.start, item.end);
  return span.why || !(span.len > 0) ? null : span;
}

// Whether a mark at start with length len was made already; notes it if not.
function wwMadeBefore(made, start, len) {
  const lens = made.get(start);
  if (lens === undefined) {
    made.set(start, [len]);
    return false;
  }
  if (lens.includes(len)) return true;
  lens.push(len);
  return false;
}

function editorMarks(paragraphs, items, editorText, options) {
  const find = editorFinder(paragraphs, editorText, { word: Boolean(options && options.word) });
  const css = wwCssOnce();
  const marks = [];
  const made = new Map();
  let missed = 0;
  for (const item of items) {
    const paragraph = wwSpanParagraph(paragraphs, item.start, item.end);
    const len = item.end - item.start;
    const at = typeof paragraph === 'string' || !(len > 0) ? -1 : find(paragraph.n, paragraph.text);
    if (at < 0) {
      missed++;
      continue;
    }
    const start = at + item.start - paragraph.start;
    if (!wwMadeBefore(made, start, len)) marks.push({ start, len, color: css(item.color) });
  }
  marks.sort((a, b) => a.start - b.start);
  if (marks.length > EDITOR_MARKS_MAX) {
    missed += marks.length - EDITOR_MARKS_MAX;
    marks.length = EDITOR_MARKS_MAX;
  }
  return { marks, missed };
}

// Marks grouped by their paragraph's text, for editors that find each
// paragraph again by its text; `order` is every paragraph's text in order.
function paraMarks(paragraphs, items) {
  const byText = new Map();
  const css = wwCssOnce();
  let missed = 0;
  for (const item of items) {
    const span = wwSpan(paragraphs, item);
    if (!span) {
      missed++;
      continue;
    }
    let para = byText.get(span.expected);
    if (!para) {
      para = { text: span.expected, marks: [], made: new Set() };
      byText.set(span.expected, para);
    }
    const key = `${span.at}:${span.len}`;
    if (para.made.has(key)) continue;
    para.made.add(key);
    para.marks.push({ at: span.at, len: span.len, color: css(item.color) });
  }
  const paras = [...byText.values()].map(({ text, marks }) => ({ text, marks }));
  return { paras, order: paragraphs.map((p) => p.text), missed };
}

// Findings to light in Word with its own colours, one per span, the first
// WORD_LIGHT_MAX in the findings' order.
function wordLights(paragraphs, items) {
  const lights = [];
  const made = new Set();
  for (const item of items) {
    if (lights.length >= WORD_LIGHT_MAX) break;
    const span = wwSpan(paragraphs, item);
    if (!span) continue;
    const key = `${span.n}:${span.at}:${span.len}`;
    if (made.has(key)) continue;
    made.add(key);
    lights.push({ n: span.n, expected: span.expected, at: span.at, len: span.len, color: wordColor(item.color) });
  }
  return lights;
}

// "#rgb" or "#rrggbb" (either case, spaces around allowed) as red + green x
// 256 + blue x 65536; anything else is Word's yellow.
function wordColor(css) {
  const hex = String(css == null ? '' : css).trim();
  if (hex[0] !== '#' || (hex.length !== 4 && hex.length !== 7)) return WW_YELLOW;
  const digits = [];
  for (let i = 1; i < hex.length; i++) {
    const digit = Number.parseInt(hex[i], 16);
    if (Number.isNaN(digit)) return WW_YELLOW;
    digits.push(digit);
  }
  const [red, green, blue] = hex.length === 4
    ? digits.map((d) => d * 17)
    : [0, 2, 4].map((i) => digits[i] * 16 + digits[i + 1]);
  return red + green * 256 + blue * 65536;
}

function wordCss(css) {
  const number = wordColor(css);
  return `#${[number & 255, (number >> 8) & 255, (number >> 16) & 255].map((c) => c.toString(16).padStart(2, '0')).join('')}`;
}

// wordCss remembered per colour for one set of findings, which use few.
function wwCssOnce() {
  const made = new Map();
  return (css) => {
    let hex = made.get(css);
    if (hex === undefined) {
      hex = wordCss(css);
      made.set(css, hex);
    }
    return hex;
  };
}
