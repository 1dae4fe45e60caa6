'use strict';
// A book of chapters and scenes for the grid's page tests: each chapter a
// heading line and numbered words, some with a "***" break line, and the
// markers Bird's Eye's scan leaves for it in the document's record.

const { pagesDoc, recordKeyOf, dayKey } = require('./rig.js');

const GRID_BOOK = pagesDoc('/books/quay.pages', 'The Quay');

// Plain sentences, different from chapter to chapter, so every paragraph differs.
function paragraph(tag, n) {
  const sentences = [];
  let words = 0;
  let k = 0;
  while (words < n) {
    const s = `The ${tag} boat ${k} came home over the grey water and the lamps were lit along the wall.`;
    sentences.push(s);
    words += s.split(/\s+/).length;
    k += 1;
  }
  return sentences.join(' ');
}

// chapters: [{title, scenes: [words per scene]}], each scene one paragraph
// or paragraphs of about `perParagraph` words. Returns the text and its
// markers: a chapter's marker holds where it ends, a break's where its scene
// starts.
function gridBook(chapters, perParagraph = Infinity) {
  const lines = [];
  const markers = [];
  let at = 0;
  const count = (line) => line.split(/\s+/).filter((w) => /[\p{L}\p{N}]/u.test(w)).length;
  chapters.forEach((ch, c) => {
    lines.push(ch.title);
    at += count(ch.title);
    ch.scenes.forEach((n, s) => {
      if (s > 0) {
        lines.push('***');
        markers.push({ id: `sc${c}-${s}`, type: 'scene', label: '***', symbol: true, wordCount: at, source: 'heading', date: dayKey(-2) });
      }
      for (let done = 0, k = 0; done < n; k++) {
        const p = paragraph(`${c}x${s}p${k}`, Math.min(perParagraph, n - done));
        lines.push(p);
        at += count(p);
        done += count(p);
      }
    });
    const last = c === chapters.length - 1;
    markers.push({ id: `ch${c}`, type: 'chapter', label: ch.title, wordCount: at, source: 'heading', date: dayKey(-2), ...(last ? { toEnd: true } : {}) });
  });
  return { text: lines.join('\n'), markers, words: at };
}

function gridShell(book, record = {}, local = {}) {
  return {
    documents: [GRID_BOOK], active: GRID_BOOK.path,
    files: { [GRID_BOOK.path]: { kind: 'pages', path: GRID_BOOK.path, name: GRID_BOOK.name, text: book.text } },
    local: {
      walkthroughSeen: true,
      [recordKeyOf(GRID_BOOK)]: { mode: 'edit', history: { [dayKey(-1)]: book.words }, chapterMarkers: book.markers, ...record },
      ...local,
    },
  };
}

module.exports = { GRID_BOOK, gridBook, gridShell };
