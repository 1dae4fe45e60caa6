'use strict';
// Reads a Scrivener project as the native side sends it: the project file for the
// Draft's binder, each item's RTF as plain text, and the project's comments.

// Bytes 0x80-0x9F as Windows-1252 has them; every other byte is taken as Latin-1.
const CP1252 = {
  0x80: '\u20ac', 0x82: '\u201a', 0x83: '\u0192', 0x84: '\u201e', 0x85: '\u2026', 0x86: '\u2020',
  0x87: '\u2021', 0x88: '\u02c6', 0x89: '\u2030', 0x8a: '\u0160', 0x8b: '\u2039', 0x8c: '\u0152',
  0x8e: '\u017d', 0x91: '\u2018', 0x92: '\u2019', 0x93: '\u201c', 0x94: '\u201d', 0x95: '\u2022',
  0x96: '\u2013', 0x97: '\u2014', 0x98: '\u02dc', 0x99: '\u2122', 0x9a: '\u0161', 0x9b: '\u203a',
  0x9c: '\u0153', 0x9e: '\u017e', 0x9f: '\u0178',
};

// Groups whose content is never document text when their control word opens them.
const RTF_SKIP = new Set([
  'fonttbl', 'colortbl', 'expandedcolortbl', 'stylesheet', 'info', 'pict', 'fldinst', 'footnote',
  'header', 'headerl', 'headerr', 'headerf', 'footer', 'footerl', 'footerr', 'footerf',
  'listtable', 'listoverridetable', 'generator', 'NeXTGraphic', 'object', 'themedata',
]);

// Control words that stand for text.
const RTF_SYMBOLS = {
  par: '\n', line: '\n', sect: '\n', page: '\n', row: '\n', cell: '\t', tab: '\t',
  emdash: '\u2014', endash: '\u2013', emspace: ' ', enspace: ' ', qmspace: ' ',
  lquote: '\u2018', rquote: '\u2019', ldblquote: '\u201c', rdblquote: '\u201d', bullet: '\u2022',
};

// How far past a comment the words that help find it are looked for.
const SCRIVENER_NEAR_WINDOW = 4000;

const SCRIVENER_ANNOT_OPEN = '{\\Scrv_annot';
const SCRIVENER_ANNOT_TEXT = '\\text=';
const SCRIVENER_ANNOT_CLOSE = '\\end_Scrv_annot}';
const SCRIVENER_XML_ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function decodeXmlEntities(text) {
  if (text.indexOf('&') < 0) return text;
  return text.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[A-Za-z]+);/g, (whole, ref) => {
    if (ref[0] !== '#') return SCRIVENER_XML_ENTITIES[ref] ?? whole;
    const code = ref[1] === 'x' ? parseInt(ref.slice(2), 16) : parseInt(ref.slice(1), 10);
    return code > 0x10ffff ? '' : String.fromCodePoint(code);
  });
}

function scrivenerIsSpace(code) {
  return code === 32 || code === 9 || code === 10 || code === 13;
}

// Attributes written name="value" or name='value'; one forward pass over the tag.
function scrivenerAttrs(text) {
  const attrs = Object.create(null);
  const n = text.length;
  let i = 0;
  while (i < n) {
    while (i < n && scrivenerIsSpace(text.charCodeAt(i))) i++;
    const nameStart = i;
    while (i < n && text[i] !== '=' && !scrivenerIsSpace(text.charCodeAt(i))) i++;
    const name = text.slice(nameStart, i);
    while (i < n && scrivenerIsSpace(text.charCodeAt(i))) i++;
    if (text[i] !== '=') { if (i === nameStart) i++; continue; }
    i++;
    while (i < n && scrivenerIsSpace(text.charCodeAt(i))) i++;
    const quote = text[i];
    if (quote !== '"' && quote !== "'") continue;
    const close = text.indexOf(quote, i + 1);
    if (close < 0) break;
    if (name !== '') attrs[name] = decodeXmlEntities(text.slice(i + 1, close));
    i = close + 1;
  }
  return attrs;
}

// Just enough XML for the project and comments files. Every end is found by a plain
// forward search and a tag never runs past a "<", so no file can make it slow.
function parseXml(text) {
  const root = { name: '#root', attrs: Object.create(null), children: [], text: '' };
  const stack = [root];
  const n = text.length;
  let i = 0;
  while (i < n) {
    const current = stack[stack.length - 1];
    if (text.charCodeAt(i) !== 60) {
      let lt = text.indexOf('<', i + 1);
      if (lt < 0) lt = n;
      current.text += decodeXmlEntities(text.slice(i, lt));
      i = lt;
      continue;
    }
    if (text.startsWith('<!--', i)) {
      const end = text.indexOf('-->', i + 4);
      if (end < 0) break;
      i = end + 3;
      continue;
    }
    if (text.startsWith('<![CDATA[', i)) {
      const end = text.indexOf(']]>', i + 9);
      if (end < 0) break;
      current.text += text.slice(i + 9, end);
      i = end + 3;
      continue;
    }
    let end = i + 1;
    while (end < n && text.charCodeAt(end) !== 62 && text.charCodeAt(end) !== 60) end++;
    if (end >= n || text.charCodeAt(end) !== 62) {
      // Not a tag: the "<" is text.
      let lt = text.indexOf('<', i + 1);
      if (lt < 0) lt = n;
      current.text += decodeXmlEntities(text.slice(i, lt));
      i = lt;
      continue;
    }
    const inner = text.slice(i + 1, end);
    i = end + 1;
    if (inner[0] === '?' || inner[0] === '!') continue;
    if (inner[0] === '/') {
      if (stack.length > 1) stack.pop();
      continue;
    }
    const selfClosing = inner.endsWith('/');
    const body = selfClosing ? inner.slice(0, -1) : inner;
    let nameEnd = 0;
    while (nameEnd < body.length && !scrivenerIsSpace(body.charCodeAt(nameEnd))) nameEnd++;
    const node = {
      name: body.slice(0, nameEnd),
      attrs: scrivenerAttrs(body.slice(nameEnd)),
      children: [],
      text: '',
    };
    current.children.push(node);
    if (!selfClosing) stack.push(node);
  }
  return root;
}

function scrivenerChild(node, name) {
  return node.children.find((c) => c.name === name) ?? null;
}

function scrivenerTitle(item) {
  const title = scrivenerChild(item, 'Title');
  if (!title) return '';
  for (const line of title.text.split(/\r\n|\r|\n/)) {
    if (line.trim() !== '') return line.trim();
  }
  return '';
}

function scrivenerBinderItem(node, depth) {
  const item = {};
  if (node.attrs.UUID) item.uuid = node.attrs.UUID;
  if (node.attrs.ID) item.id = node.attrs.ID;
  item.type = node.attrs.Type ?? '';
  item.title = scrivenerTitle(node);
  item.depth = depth;
  const meta = scrivenerChild(node, 'MetaData');
  const compile = meta && scrivenerChild(meta, 'IncludeInCompile');
  item.includeInCompile = compile !== null && compile.text.trim() === 'Yes';
  return item;
}

function parseScrivx(text) {
  const project = scrivenerChild(parseXml(text), 'ScrivenerProject');
  if (!project) throw new Error('Not a Scrivener project file');
  const projectId = project.attrs.Identifier ?? null;
  const binder = scrivenerChild(project, 'Binder');
  const draft = binder && binder.children.find((c) => c.name === 'BinderItem' && c.attrs.Type === 'DraftFolder');
  const docs = [];
  // Depth first in binder order, without recursion: a binder can nest deeper than the stack.
  const pending = draft ? [[draft, 0]] : [];
  while (pending.length) {
    const [node, depth] = pending.pop();
    docs.push(scrivenerBinderItem(node, depth));
    const children = scrivenerChild(node, 'Children');
    const items = children ? children.children.filter((c) => c.name === 'BinderItem') : [];
    for (let k = items.length - 1; k >= 0; k--) pending.push([items[k], depth + 1]);
  }
  return { projectId, docs };
}

function textKey(item) {
  if (item.uuid) return item.uuid;
  return item.id ? 'Docs/' + item.id : null;
}

function textPath(item) {
  if (item.uuid) return 'Files/Data/' + item.uuid + '/content.rtf';
  return item.id ? 'Files/Docs/' + item.id + '.rtf' : null;
}

function scrivenerIsLetter(code) {
  return (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
}

function scrivenerIsDigit(code) {
  return code >= 48 && code <= 57;
}

function scrivenerHex(code) {
  if (scrivenerIsDigit(code)) return code - 48;
  if (code >= 65 && code <= 70) return code - 55;
  if (code >= 97 && code <= 102) return code - 87;
  return -1;
}

// One pass over RTF. `marks` (ascending RTF positions) asks where the output stood when
// the reader reached each of them: the length so far, or -1 where the text there would
// not show (a skipped group or hidden text).
function scrivenerRtfScan(rtf, marks = []) {
  const out = [];
  const at = [];
  let state = { skip: false, uc: 1, hidden: false };
  const saved = [];
  let drop = 0;
  let opened = false;
  let length = 0;
  let nextMark = 0;
  const n = rtf.length;
  const add = (text) => {
    if (state.skip || state.hidden) return;
    out.push(text);
    length += text.length;
  };
  const emit = (text) => {
    if (drop > 0) { drop--; return; }
    add(text);
  };
  let i = 0;
  for (;;) {
    while (nextMark < marks.length && marks[nextMark] <= i) {
      at.push(state.skip || state.hidden ? -1 : length);
      nextMark++;
    }
    if (i >= n) break;
    const c = rtf.charCodeAt(i);
    if (c === 123) {
      saved.push(state);
      state = { ...state };
      opened = true;
      drop = 0;
      i++;
      continue;
    }
    if (c === 125) {
      if (saved.length) state = saved.pop();
      opened = false;
      drop = 0;
      i++;
      continue;
    }
    if (c === 10 || c === 13) { i++; continue; }
    if (c !== 92) {
      // A run of plain characters up to the next mark or special character.
      let j = i + 1;
      const limit = nextMark < marks.length ? Math.min(n, marks[nextMark]) : n;
      while (j < limit) {
        const d = rtf.charCodeAt(j);
        if (d === 123 || d === 125 || d === 92 || d === 10 || d === 13) break;
        j++;
      }
      let from = i;
      const dropped = Math.min(drop, j - i);
      drop -= dropped;
      from += dropped;
      if (from < j) add(rtf.slice(from, j));
      opened = false;
      i = j;
      continue;
    }
    const d = i + 1 < n ? rtf.charCodeAt(i + 1) : -1;
    if (scrivenerIsLetter(d)) {
      // A control word is read from at most the next 39 characters.
      const windowEnd = Math.min(n, i + 40);
      let j = i + 1;
      while (j < windowEnd && scrivenerIsLetter(rtf.charCodeAt(j))) j++;
      const word = rtf.slice(i + 1, j);
      let number = null;
      let k = j;
      if (k < windowEnd && rtf.charCodeAt(k) === 45) k++;
      const digitsStart = k;
      while (k < windowEnd && scrivenerIsDigit(rtf.charCodeAt(k))) k++;
      if (k > digitsStart) {
        number = Number(rtf.slice(j, k));
        j = k;
      }
      if (j < windowEnd && rtf.charCodeAt(j) === 32) j++;
      i = j;
      if (opened && RTF_SKIP.has(word)) state.skip = true;
      opened = false;
      if (word === 'u' && number !== null) {
        const code = number < 0 ? number + 65536 : number;
        if (code >= 0 && code <= 0x10ffff) add(String.fromCodePoint(code));
        drop = state.uc;
      } else if (word === 'uc' && number !== null) {
        state.uc = Math.max(0, number);
      } else if (word === 'v') {
        state.hidden = number !== 0;
      } else if (word === 'plain') {
        state.hidden = false;
      } else if (Object.prototype.hasOwnProperty.call(RTF_SYMBOLS, word)) {
        drop = 0;
        add(RTF_SYMBOLS[word]);
      }
      continue;
    }
    i += 2;
    const wasOpened = opened;
    opened = false;
    if (d === 42) {
      // An optional destination this reader does not know.
      if (wasOpened) state.skip = true;
    } else if (d === 39) {
      const hi = scrivenerHex(i < n ? rtf.charCodeAt(i) : -1);
      const lo = scrivenerHex(i + 1 < n ? rtf.charCodeAt(i + 1) : -1);
      if (hi >= 0 && lo >= 0) {
        const byte = hi * 16 + lo;
        emit(CP1252[byte] ?? String.fromCharCode(byte));
        i += 2;
      }
    } else if (d === 10 || d === 13) {
      emit('\n');
    } else if (d === 126) {
      emit('\u00a0');
    } else if (d === 95) {
      emit('\u2011');
    } else if (d === 92 || d === 123 || d === 125) {
      emit(String.fromCharCode(d));
    } else if (d === 9) {
      emit('\t');
    } else if (d < 0) {
      i = n;
    }
  }
  return { text: out.join(''), at };
}

// Scrivener 3's style codes, written into the text but never shown.
function scrivenerWithoutStyleCodes(text) {
  return text.indexOf('$Scr') < 0 ? text : text.replace(/<!?\$Scr[A-Za-z0-9_:]*>/g, '');
}

function rtfToText(rtf) {
  return scrivenerWithoutStyleCodes(scrivenerRtfScan(rtf ?? '').text);
}

function scrivenerIsWordChar(ch) {
  return ch !== undefined && /[A-Za-z0-9_]/.test(ch);
}

// The next "{\Scrv_annot" at or after `from` that is followed by a word boundary, or -1.
function scrivenerAnnotationStart(text, from) {
  let at = text.indexOf(SCRIVENER_ANNOT_OPEN, from);
  while (at >= 0 && scrivenerIsWordChar(text[at + SCRIVENER_ANNOT_OPEN.length])) {
    at = text.indexOf(SCRIVENER_ANNOT_OPEN, at + 1);
  }
  return at;
}

function withoutScrivenerAnnotations(text) {
  const kept = [];
  let from = 0;
  for (;;) {
    const open = scrivenerAnnotationStart(text, from);
    if (open < 0) break;
    const close = text.indexOf(SCRIVENER_ANNOT_CLOSE, open + SCRIVENER_ANNOT_OPEN.length);
    // With no end after this opening, no later opening can end either.
    if (close < 0) break;
    kept.push(text.slice(from, open));
    from = close + SCRIVENER_ANNOT_CLOSE.length;
  }
  kept.push(text.slice(from));
  return kept.join('');
}

function scrivenerCollapse(text) {
  return text.replace(/\s+/g, ' ').trim();
}

function scrivenerFirstWords(text) {
  const trimmed = text.trim();
  return trimmed === '' ? '' : trimmed.split(/\s+/).slice(0, 6).join(' ');
}

const SCRIVENER_LINE_BREAK = /\r\n|[\n\r\u2028\u2029]/;

// The first six words after a point of a text, on its line and before any inline
// annotation; only a window after the point is read, so many comments stay cheap.
function scrivenerWordsAfter(text, from) {
  let rest = scrivenerWithoutStyleCodes(text.slice(from, from + SCRIVENER_NEAR_WINDOW));
  rest = rest.split(SCRIVENER_LINE_BREAK, 1)[0];
  const cut = scrivenerAnnotationStart(rest, 0);
  return scrivenerFirstWords(cut < 0 ? rest : rest.slice(0, cut));
}

// Inline annotations of one item's plain text, each with the words after it.
function scrivenerInlineComments(text) {
  const comments = [];
  for (const line of text.split(SCRIVENER_LINE_BREAK)) {
    let from = 0;
    for (;;) {
      const open = scrivenerAnnotationStart(line, from);
      if (open < 0) break;
      const marker = line.indexOf(SCRIVENER_ANNOT_TEXT, open + SCRIVENER_ANNOT_OPEN.length);
      if (marker < 0) break;
      const noteStart = marker + SCRIVENER_ANNOT_TEXT.length;
      const close = line.indexOf(SCRIVENER_ANNOT_CLOSE, noteStart);
      if (close < 0) break;
      from = close + SCRIVENER_ANNOT_CLOSE.length;
      comments.push({
        text: scrivenerCollapse(line.slice(noteStart, close)),
        quote: scrivenerWordsAfter(line, from),
        by: '',
      });
    }
  }
  return comments;
}

// The group that starts at the brace at `pos`, through its matching brace; a group
// that never closes runs to the end.
function rtfGroupAt(rtf, pos) {
  let depth = 0;
  for (let i = pos; i < rtf.length; i++) {
    const c = rtf.charCodeAt(i);
    if (c === 92) i++;
    else if (c === 123) depth++;
    else if (c === 125 && --depth === 0) return rtf.slice(pos, i + 1);
  }
  return rtf.slice(pos);
}

// Where each comment link starts, by comment id (the first link wins).
function scrivenerLinks(rtf) {
  const links = new Map();
  const prefix = 'scrivcmt://';
  let quoteAt = -1;
  let at = rtf.indexOf(prefix);
  while (at >= 0) {
    const idStart = at + prefix.length;
    if (quoteAt < idStart) quoteAt = rtf.indexOf('"', idStart);
    if (quoteAt < 0) break;
    const id = rtf.slice(idStart, quoteAt);
    if (!links.has(id)) links.set(id, quoteAt + 1);
    at = rtf.indexOf(prefix, at + 1);
  }
  return links;
}

function scrivenerPlacesOf(text, needle) {
  const places = [];
  for (let at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) places.push(at);
  return places;
}

function scrivenerFirstAtOrAfter(sorted, pos) {
  let lo = 0;
  let hi = sorted.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (sorted[mid] < pos) lo = mid + 1;
    else hi = mid;
  }
  return lo < sorted.length ? sorted[lo] : -1;
}

function scrivenerCommentElements(tree) {
  const found = [];
  const pending = [tree];
  while (pending.length) {
    const node = pending.pop();
    if (node.name === 'Comment') { found.push(node); continue; }
    for (let k = node.children.length - 1; k >= 0; k--) pending.push(node.children[k]);
  }
  return found;
}

// Comments linked to an item's text, with the text each link covers as the quote. The
// item's RTF is read once for all of them, however many there are.
function scrivenerLinkedComments(xml, rtf) {
  const comments = [];
  const groupEnds = [];
  const links = rtf === null ? new Map() : scrivenerLinks(rtf);
  const results = rtf === null ? [] : scrivenerPlacesOf(rtf, '{\\fldrslt');
  const groups = new Map();
  for (const node of scrivenerCommentElements(parseXml(xml))) {
    const own = node.children.map((c) => c.text).join('');
    const raw = own.trim() !== '' ? own : node.text;
    const comment = { text: scrivenerCollapse(rtfToText(raw)), quote: '', by: node.attrs.Author ?? '' };
    const link = node.attrs.ID ? links.get(node.attrs.ID) : undefined;
    const result = link === undefined ? -1 : scrivenerFirstAtOrAfter(results, link);
    let groupEnd = -1;
    if (result >= 0) {
      if (!groups.has(result)) {
        const group = rtfGroupAt(rtf, result);
        groups.set(result, { end: result + group.length, quote: scrivenerCollapse(rtfToText('{\\rtf1 ' + group + '}')) });
      }
      comment.quote = groups.get(result).quote;
      groupEnd = groups.get(result).end;
    }
    comments.push(comment);
    groupEnds.push(groupEnd);
  }
  // Where the text stands right after each link, found in one read of the item.
  const marks = [...new Set(groupEnds.filter((e) => e >= 0))].sort((a, b) => a - b);
  if (marks.length === 0) return comments;
  const scan = scrivenerRtfScan(rtf, marks);
  const wordsAfter = new Map(marks.map((mark, k) => [mark, scan.at[k] < 0 ? '' : scrivenerWordsAfter(scan.text, scan.at[k])]));
  comments.forEach((comment, k) => {
    const words = groupEnds[k] < 0 ? '' : wordsAfter.get(groupEnds[k]);
    if (comment.quote !== '' && words !== '') comment.near = comment.quote + ' ' + words;
  });
  return comments;
}

function scrivenerOwn(map, key) {
  return map && Object.prototype.hasOwnProperty.call(map, key) ? map[key] : null;
}

// Every comment of the Draft, item by item in binder order.
function scrivenerComments(files) {
  const comments = [];
  for (const doc of parseScrivx(files.scrivx ?? '').docs) {
    const key = textKey(doc);
    if (key === null) continue;
    const rtf = scrivenerOwn(files.rtf, key);
    const xml = scrivenerOwn(files.comments, key);
    if (xml !== null) comments.push(...scrivenerLinkedComments(xml, rtf));
    if (rtf !== null) comments.push(...scrivenerInlineComments(rtfToText(rtf)));
  }
  return comments;
}

// Counts the whole Draft for a caller that reads the package itself.
function countDraft(scrivx, readFile, count) {
  const { projectId, docs } = parseScrivx(scrivx);
  let total = 0;
  const counted = docs.map((doc) => {
    const path = textPath(doc);
    const rtf = path === null ? null : readFile(path);
    const words = rtf == null ? 0 : count(withoutScrivenerAnnotations(rtfToText(rtf)));
    total += words;
    return { ...doc, words };
  });
  return { projectId, total, docs: counted };
}
