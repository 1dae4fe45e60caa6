'use strict';
// The paragraph model: turns any document's Files record into one list of
// paragraphs and answers the panel's questions about the document from it.
// Every function is pure; the readers of each kind are called at run time.

(function () {
  const PARAGRAPH_BREAK = /\r\n|[\n\r\u2028\u2029]/;
  const BLOCK_MAX_WORDS = 12;
  const BLOCK_MAX_CHARS = 120;
  const HEADING_LEVELS = { level1: 1, level2: 2, level3: 3 };

  function plainParagraphs(text) {
    return text.split(PARAGRAPH_BREAK).map((piece) => ({
      text: piece, level: null, bold: false, center: false, size: 0, counted: true,
    }));
  }

  function markCounted(paragraphs) {
    for (const paragraph of paragraphs) paragraph.counted = true;
    return paragraphs;
  }

  function hasKey(object, key) {
    return object != null && Object.prototype.hasOwnProperty.call(object, key);
  }

  // A binder item's text as paragraphs, or null for an item without text.
  function scrivenerItemParagraphs(files, item, keepAnnotations) {
    const key = textKey(item);
    if (!hasKey(files.rtf, key)) return null;
    const text = rtfToText(files.rtf[key]);
    return plainParagraphs(keepAnnotations ? text : withoutScrivenerAnnotations(text));
  }

  function scrivenerParagraphs(files, keepAnnotations) {
    const out = [];
    for (const item of parseScrivx(files.scrivx).docs) {
      if (item.depth > 0) {
        out.push({ text: item.title, level: item.depth, bold: false, center: false, size: 0, counted: false });
      }
      const own = scrivenerItemParagraphs(files, item, keepAnnotations);
      if (own) out.push(...own);
    }
    return out;
  }

  function outlineParagraphs(files, options) {
    const keepAnnotations = Boolean(options && options.keepAnnotations);
    switch (files.kind) {
      case 'docx': return markCounted(docxParagraphs(files.document, files.styles));
      case 'odt': return markCounted(odtParagraphs(files.content, files.styles));
      case 'vellum': return vellumParagraphs(files.content);
      case 'scrivener': return scrivenerParagraphs(files, keepAnnotations);
      default: return plainParagraphs(typeof files.text === 'string' ? files.text : '');
    }
  }

  function isCounted(paragraph) {
    return paragraph.counted !== false;
  }

  // The texts of the paragraphs that count, in order.
  function outlineLines(paragraphs) {
    const texts = [];
    for (const paragraph of paragraphs) if (isCounted(paragraph)) texts.push(paragraph.text);
    return texts;
  }

  function outlineText(paragraphs) {
    return outlineLines(paragraphs).join('\n');
  }

  // The size that holds the most of a tally (a Map of size -> amount, in the
  // order sizes first appeared). On equal amounts whole-number sizes win,
  // smallest first, then other sizes in the order they appeared; null for an
  // empty tally.
  function outlineMostSize(tally) {
    let best = null;
    let bestAmount = -Infinity;
    const better = (size, amount) => {
      if (amount !== bestAmount) return amount > bestAmount;
      const whole = Number.isInteger(size);
      const bestWhole = Number.isInteger(best);
      if (whole !== bestWhole) return whole;
      return whole && size < best;
    };
    for (const [size, amount] of tally) {
      if (better(size, amount)) {
        best = size;
        bestAmount = amount;
      }
    }
    return best;
  }

  function cutText(text, max) {
    if (text.length <= max) return text;
    const cut = text.slice(0, max);
    const last = cut.charCodeAt(max - 1);
    return last >= 0xd800 && last <= 0xdbff ? cut.slice(0, max - 1) : cut;
  }

  function levelOf(paragraph) {
    return typeof paragraph.level === 'number' ? paragraph.level : null;
  }

  function outlineBlocks(paragraphs) {
    const blocks = [];
    const tally = new Map();
    let words = 0;
    let bodyWords = 0;
    for (const paragraph of paragraphs) {
      const w = countManuscriptWords(paragraph.text);
      const level = levelOf(paragraph);
      const counted = isCounted(paragraph);
      if (level === null && w > 0 && counted) tally.set(paragraph.size, (tally.get(paragraph.size) || 0) + w);
      const label = paragraph.text.trim();
      if (label !== '' && (level !== null || w <= BLOCK_MAX_WORDS)) {
        blocks.push({
          text: cutText(label, BLOCK_MAX_CHARS), level, size: paragraph.size, bold: paragraph.bold,
          center: paragraph.center, pos: words, bodyBefore: bodyWords, words: w,
        });
      }
      if (counted) {
        words += w;
        if (level === null) bodyWords += w;
      }
    }
    const bodySize = outlineMostSize(tally);
    return { blocks, bodySize: bodySize === null ? 0 : bodySize, totalWords: words };
  }

  function outlineHeadings(paragraphs, mapping) {
    const chapterLevel = HEADING_LEVELS[mapping && mapping.chapter] || null;
    const sceneLevel = HEADING_LEVELS[mapping && mapping.scene] || null;
    const marker = mapping && mapping.scene === 'custom' && typeof mapping.sceneCustomMarker === 'string'
      ? mapping.sceneCustomMarker.trim() : '';
    const headings = [];
    let words = 0;
    for (const paragraph of paragraphs) {
      const label = paragraph.text.trim();
      if (label !== '') {
        const level = levelOf(paragraph);
        if (chapterLevel !== null && level === chapterLevel) {
          headings.push({ type: 'chapter', label, wordCount: words });
        } else if (sceneLevel !== null && level === sceneLevel) {
          headings.push({ type: 'scene', label, wordCount: words });
        } else if (marker !== '' && label === marker) {
          headings.push({ type: 'scene', label: marker, wordCount: words });
        }
      }
      if (isCounted(paragraph)) words += countManuscriptWords(paragraph.text);
    }
    // The walk already yields the headings in word order; a scene break right
    // before a chapter only separates chapters, so it is not a scene of its own.
    const chapterAt = new Set(headings.filter((h) => h.type === 'chapter').map((h) => h.wordCount));
    return { headings: headings.filter((h) => h.type === 'chapter' || !chapterAt.has(h.wordCount)) };
  }

  function outlineComments(files) {
    switch (files.kind) {
      case 'docx': return docxComments(files.document, files.comments, files.commentsExtended);
      case 'odt': return odtComments(files.content);
      case 'scrivener': return scrivenerComments(files);
      default: return [];
    }
  }

  function scrivenerItemAt(files, offset) {
    const seen = new Map();
    let titles = [];
    let at = 0;
    for (const item of parseScrivx(files.scrivx).docs) {
      titles = titles.slice(0, item.depth);
      titles.push(item.title);
      const key = titles.join('\u0000');
      const nth = seen.get(key) || 0;
      seen.set(key, nth + 1);
      const own = scrivenerItemParagraphs(files, item, false);
      if (!own) continue;
      const length = outlineText(own).length;
      if (at <= offset && offset <= at + length) return { titles: titles.slice(), nth };
      at += length + 1;
    }
    return null;
  }

  function vellumItemAt(files, offset) {
    const seen = new Map();
    let current = null;
    let at = 0;
    for (const paragraph of outlineParagraphs(files)) {
      if (!isCounted(paragraph)) {
        const nth = seen.get(paragraph.text) || 0;
        seen.set(paragraph.text, nth + 1);
        current = { titles: [paragraph.text], nth };
        continue;
      }
      const length = paragraph.text.length;
      if (at <= offset && offset <= at + length) return current && { titles: current.titles.slice(), nth: current.nth };
      at += length + 1;
    }
    return null;
  }

  Object.assign(window, {
    outlineParagraphs, outlineLines, outlineText, outlineBlocks, outlineHeadings, outlineComments,
    scrivenerItemAt, vellumItemAt, outlineMostSize,
  });
})();
