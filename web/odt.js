'use strict';
// Reads a LibreOffice or OpenOffice Writer document (content.xml and styles.xml of an
// .odt, or a whole flat .fodt) into the panel's paragraphs and its open comments.

// Elements whose whole content is never part of the document as it reads.
const ODT_SKIP = new Set([
  'office:binary-data', 'draw:object', 'text:note', 'text:number', 'text:ruby-text',
  'office:annotation', 'office:annotation-end', 'text:tracked-changes',
  'text:table-of-content', 'text:alphabetical-index', 'text:bibliography',
  'text:illustration-index', 'text:table-index', 'text:object-index', 'text:user-index',
  'text:sequence-decls', 'text:variable-decls', 'text:user-field-decls', 'office:forms',
  'svg:title', 'svg:desc', 'office:automatic-styles', 'office:styles',
  'office:master-styles', 'office:font-face-decls', 'office:meta', 'office:settings',
  'office:scripts',
]);

// A file asking for billions of spaces would otherwise stop the read.
const ODT_MAX_SPACES = 1000;
// How far past a comment the words that help find it are looked for.
const ODT_NEAR_WINDOW = 4000;
const ODT_NAMED_ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function decodeOdtEntities(text) {
  if (text.indexOf('&') < 0) return text;
  return text.replace(/&(#[xX][0-9a-fA-F]+|#[0-9]+|[A-Za-z]+);/g, (whole, ref) => {
    if (ref[0] !== '#') return ODT_NAMED_ENTITIES[ref.toLowerCase()] ?? whole;
    const hex = ref[1] === 'x' || ref[1] === 'X';
    const code = hex ? parseInt(ref.slice(2), 16) : parseInt(ref.slice(1), 10);
    return code > 0x10ffff ? '' : String.fromCodePoint(code);
  });
}

function odtIsSpace(code) {
  return code === 32 || code === 9 || code === 10 || code === 13;
}

// The decoded value of one attribute in a tag's attribute text, or null. A forward
// scan, so a tag of any length costs its length once.
function odtAttr(attrs, name) {
  const n = attrs.length;
  let i = 0;
  while (i < n) {
    const eq = attrs.indexOf('=', i);
    if (eq < 0) return null;
    let keyEnd = eq;
    while (keyEnd > i && odtIsSpace(attrs.charCodeAt(keyEnd - 1))) keyEnd--;
    let keyStart = keyEnd;
    while (keyStart > i && !odtIsSpace(attrs.charCodeAt(keyStart - 1))) keyStart--;
    let q = eq + 1;
    while (q < n && odtIsSpace(attrs.charCodeAt(q))) q++;
    const quote = attrs[q];
    if (quote !== '"' && quote !== "'") { i = eq + 1; continue; }
    const close = attrs.indexOf(quote, q + 1);
    if (close < 0) return null;
    if (attrs.slice(keyStart, keyEnd) === name) return decodeOdtEntities(attrs.slice(q + 1, close));
    i = close + 1;
  }
  return null;
}

// A size in points ("12pt"); anything else (a percentage of the parent) is unset.
function odtSize(value) {
  const m = /^\s*(\d+(?:\.\d*)?|\.\d+)pt\s*$/.exec(value ?? '');
  return m ? Number(m[1]) : undefined;
}

// Walks the XML from `from` to `to` as tokens. onTag(name, closing, selfClosing, attrs,
// start, end) and onText(raw text) may answer a position to go on from. Comments and
// processing instructions are skipped, and reading stops at one that never ends; a tag
// never runs past a "<", and a "<" that starts no tag is passed over.
function odtTokens(xml, from, to, onTag, onText) {
  let i = from;
  while (i < to) {
    if (xml.charCodeAt(i) !== 60) {
      let lt = xml.indexOf('<', i);
      if (lt < 0 || lt > to) lt = to;
      const next = onText ? onText(xml.slice(i, lt)) : undefined;
      i = typeof next === 'number' && next > lt ? next : lt;
      continue;
    }
    const comment = xml.startsWith('<!--', i);
    if (comment || xml.startsWith('<?', i)) {
      const close = comment ? '-->' : '?>';
      const end = xml.indexOf(close, comment ? i + 4 : i + 2);
      if (end < 0 || end + close.length > to) return;
      i = end + close.length;
      continue;
    }
    let j = i + 1;
    const closing = xml.charCodeAt(j) === 47;
    if (closing) j++;
    const nameStart = j;
    while (j < to) {
      const c = xml.charCodeAt(j);
      if (odtIsSpace(c) || c === 47 || c === 60 || c === 62) break;
      j++;
    }
    const nameEnd = j;
    while (j < to) {
      const c = xml.charCodeAt(j);
      if (c === 60 || c === 62) break;
      j++;
    }
    if (nameEnd === nameStart || j >= to || xml.charCodeAt(j) !== 62) {
      i++;
      continue;
    }
    let attrs = xml.slice(nameEnd, j);
    const selfClosing = attrs.endsWith('/');
    if (selfClosing) attrs = attrs.slice(0, -1);
    const next = onTag(xml.slice(nameStart, nameEnd), closing, selfClosing, attrs, i, j + 1);
    i = typeof next === 'number' && next > j ? next : j + 1;
  }
}

// Own values of a style element: unset ones stay undefined.
function odtOwnStyle(attrs, textProps, paraProps) {
  const rec = { parent: odtAttr(attrs, 'style:parent-style-name') };
  const outline = odtAttr(attrs, 'style:default-outline-level');
  const shownName = odtAttr(attrs, 'style:display-name') ?? odtAttr(attrs, 'style:name') ?? '';
  if (outline !== null && /^\s*\d+\s*$/.test(outline) && Number(outline) > 0) rec.level = Number(outline);
  else if (shownName.toLowerCase() === 'title') rec.level = 0;
  const weight = textProps === null ? null : odtAttr(textProps, 'fo:font-weight');
  if (weight !== null) {
    const w = weight.trim();
    rec.bold = w === 'bold' || (/^\d+$/.test(w) && Number(w) >= 600);
  }
  const align = paraProps === null ? null : odtAttr(paraProps, 'fo:text-align');
  if (align !== null) rec.center = align.trim() === 'center';
  if (textProps !== null) rec.size = odtSize(odtAttr(textProps, 'fo:font-size'));
  return rec;
}

// The paragraph and text styles of the given parts, later parts replacing same-named
// styles of earlier ones; `partial` keeps only values some style in the chain sets.
function odtStyleTable(xmls) {
  const own = new Map();
  let base = { level: null, bold: false, center: false, size: 0 };
  for (const xml of xmls) {
    if (!xml) continue;
    let open = null;
    const finish = () => {
      const family = odtAttr(open.attrs, 'style:family');
      if (family === 'paragraph' || family === 'text') {
        const rec = odtOwnStyle(open.attrs, open.textProps, open.paraProps);
        const name = odtAttr(open.attrs, 'style:name');
        if (open.isDefault) {
          if (family === 'paragraph') {
            base = { level: null, bold: rec.bold ?? false, center: rec.center ?? false, size: rec.size ?? 0 };
          }
        } else if (name !== null) {
          own.set(name, rec);
        }
      }
      open = null;
    };
    odtTokens(xml, 0, xml.length, (name, closing, selfClosing, attrs) => {
      if (name === 'style:style' || name === 'style:default-style') {
        if (open) finish();
        if (closing) return;
        open = { attrs, isDefault: name === 'style:default-style', textProps: null, paraProps: null };
        if (selfClosing) finish();
      } else if (open && !closing) {
        if (name === 'style:text-properties' && open.textProps === null) open.textProps = attrs;
        if (name === 'style:paragraph-properties' && open.paraProps === null) open.paraProps = attrs;
      }
    });
  }
  const partial = odtResolveChains(own);
  const full = new Map();
  for (const [name, rec] of partial) full.set(name, odtOver(rec, base));
  return { partial, full, base };
}

const ODT_STYLE_FIELDS = ['level', 'bold', 'center', 'size'];

function odtOver(rec, base) {
  const out = {};
  for (const field of ODT_STYLE_FIELDS) out[field] = rec[field] ?? base[field];
  return out;
}

// Each member of a cycle of parents resolves round the loop back to itself, then to
// the default: per field, the first value set from that member on, wrapping once.
function odtResolveLoop(own, loop) {
  const values = loop.map(() => ({}));
  for (const field of ODT_STYLE_FIELDS) {
    let next;
    for (let t = 2 * loop.length - 1; t >= 0; t--) {
      const value = own.get(loop[t % loop.length])[field];
      if (value !== undefined) next = value;
      if (t < loop.length) values[t][field] = next;
    }
  }
  return values;
}

// Resolves each style through its parents; a missing parent or a cycle ends the chain,
// so the document default fills what is left. Every style is resolved once.
function odtResolveChains(own) {
  const done = new Map();
  for (const start of own.keys()) {
    const chain = [];
    const place = new Map();
    let inherited = {};
    let name = start;
    while (name !== null) {
      if (done.has(name)) { inherited = done.get(name); break; }
      const rec = own.get(name);
      if (!rec) break;
      if (place.has(name)) {
        const loop = chain.splice(place.get(name));
        const values = odtResolveLoop(own, loop);
        loop.forEach((member, t) => done.set(member, values[t]));
        inherited = values[0];
        break;
      }
      place.set(name, chain.length);
      chain.push(name);
      name = rec.parent;
    }
    for (let k = chain.length - 1; k >= 0; k--) {
      inherited = odtOver(own.get(chain[k]), inherited);
      done.set(chain[k], inherited);
    }
  }
  return done;
}

function odtStyles(...xmls) {
  const table = odtStyleTable(xmls);
  const styles = Object.create(null);
  for (const [name, rec] of table.full) styles[name] = rec;
  styles.default = table.base;
  return styles;
}

// The stretch to read: the body alone when it can be found, else the whole text.
function odtBodyRange(xml) {
  let start = xml.indexOf('<office:body');
  while (start >= 0) {
    const c = xml.charCodeAt(start + 12);
    if (odtIsSpace(c) || c === 62) break;
    start = xml.indexOf('<office:body', start + 1);
  }
  const close = xml.lastIndexOf('</office:body>');
  if (start < 0 || close < 0 || close < start) return [0, xml.length];
  return [start, close + '</office:body>'.length];
}

// Ids of the tracked changes that are deletions.
function odtDeletionIds(xml, from, to) {
  const ids = new Set();
  let pending = null;
  odtTokens(xml, from, to, (name, closing, selfClosing, attrs) => {
    if (pending !== null && name === 'text:deletion' && !closing) ids.add(pending);
    pending = null;
    if (name === 'text:changed-region' && !closing && !selfClosing) {
      pending = odtAttr(attrs, 'text:id') ?? odtAttr(attrs, 'xml:id');
    }
  }, (text) => {
    if (/\S/.test(text)) pending = null;
  });
  return ids;
}

// The size holding the most characters; on a tie whole numbers first, ascending, then
// other sizes in the order they first appeared.
function odtMostUsedSize(tally) {
  const whole = [...tally.keys()].filter((s) => Number.isInteger(s) && s >= 0).sort((a, b) => a - b);
  const others = [...tally.keys()].filter((s) => !(Number.isInteger(s) && s >= 0));
  let best = null;
  for (const size of [...whole, ...others]) {
    if (best === null || tally.get(size) > tally.get(best)) best = size;
  }
  return best;
}

function odtFinishParagraph(p) {
  const textSpans = p.spans.filter((s) => /\S/.test(s.text));
  const tally = new Map();
  for (const s of textSpans) tally.set(s.size, (tally.get(s.size) ?? 0) + s.text.length);
  const size = odtMostUsedSize(tally) || p.style.size || 0;
  return {
    text: p.text,
    level: p.level ?? p.style.level,
    bold: textSpans.length > 0 && textSpans.every((s) => s.bold),
    center: p.style.center,
    size,
  };
}

function odtHeadingLevel(attrs) {
  const value = odtAttr(attrs, 'text:outline-level');
  return value !== null && /^\s*\d+\s*$/.test(value) && Number(value) > 0 ? Number(value) : 1;
}

// The document's paragraphs as it reads: body, lists, tables, sections and text boxes;
// never notes, comments, ruby text, deleted text or generated indexes.
function odtParagraphs(content, styles) {
  const xml = content ?? '';
  const table = odtStyleTable([styles, xml]);
  const [from, to] = odtBodyRange(xml);
  const deletions = odtDeletionIds(xml, from, to);
  const out = [];
  const open = [];
  let skip = 0;
  let deleting = null;

  const current = () => open[open.length - 1];
  const add = (text) => {
    const p = current();
    if (!p) return;
    const spanName = p.spanStyles[p.spanStyles.length - 1];
    const spanStyle = spanName === undefined ? undefined : table.partial.get(spanName);
    p.text += text;
    p.spans.push({
      text,
      bold: spanStyle?.bold ?? p.style.bold,
      size: spanStyle?.size ?? p.style.size,
    });
  };
  const start = (name, attrs) => {
    const outer = current();
    if (outer && outer.text !== '') {
      out.push(odtFinishParagraph(outer));
      outer.text = '';
      outer.spans = [];
    }
    const styleName = odtAttr(attrs, 'text:style-name');
    open.push({
      style: (styleName !== null && table.full.get(styleName)) || table.base,
      level: name === 'text:h' ? odtHeadingLevel(attrs) : null,
      text: '',
      spans: [],
      spanStyles: [],
    });
  };

  odtTokens(xml, from, to, (name, closing, selfClosing, attrs) => {
    if (ODT_SKIP.has(name)) {
      if (closing) skip = Math.max(0, skip - 1);
      else if (!selfClosing) skip++;
      return;
    }
    if (skip > 0) return;
    if (name === 'text:change-start' && deleting === null) {
      const id = odtAttr(attrs, 'text:change-id');
      if (id !== null && deletions.has(id)) deleting = id;
      return;
    }
    if (name === 'text:change-end') {
      if (deleting !== null && odtAttr(attrs, 'text:change-id') === deleting) deleting = null;
      return;
    }
    if (name === 'text:p' || name === 'text:h') {
      if (closing) {
        if (open.length) out.push(odtFinishParagraph(open.pop()));
        return;
      }
      start(name, attrs);
      if (selfClosing) out.push(odtFinishParagraph(open.pop()));
      return;
    }
    if (deleting !== null) return;
    const p = current();
    if (name === 'text:span') {
      if (!p || selfClosing) return;
      if (closing) p.spanStyles.pop();
      else p.spanStyles.push(odtAttr(attrs, 'text:style-name') ?? '');
      return;
    }
    if (closing) return;
    if (name === 'text:s') {
      const count = odtAttr(attrs, 'text:c');
      const n = count !== null && /^\s*\d+\s*$/.test(count) ? Number(count) : 0;
      add(' '.repeat(n > 0 ? Math.min(n, ODT_MAX_SPACES) : 1));
    } else if (name === 'text:tab') {
      add('\t');
    } else if (name === 'text:line-break') {
      add('\n');
    }
  }, (text) => {
    if (skip > 0 || deleting !== null || !current()) return;
    add(decodeOdtEntities(text).replace(/[\r\n\t]/g, ' '));
  });
  // A document cut short still gives what it holds, innermost paragraph first.
  while (open.length) out.push(odtFinishParagraph(open.pop()));
  return out;
}

function odtText(content, styles) {
  return odtParagraphs(content, styles).map((p) => p.text + '\n').join('');
}

const ODT_PLAIN_DROP = new Set(['text:note', 'office:annotation', 'text:ruby-text', 'text:tracked-changes']);
const ODT_PLAIN_SPACE = new Set(['text:s', 'text:tab', 'text:line-break']);

// The plain text of a stretch of document XML, piece by piece: notes, comments, ruby
// text and change records left out, a space at each paragraph or heading end and at
// each space, tab or line-break element. onPiece may answer true to stop.
function odtPlainPieces(xml, onPiece) {
  const noCloseAfter = new Map();
  odtTokens(xml, 0, xml.length, (name, closing, selfClosing, attrs, start, end) => {
    if (ODT_PLAIN_DROP.has(name) && !closing && !selfClosing) {
      // Once an element is known not to close after some point, it is not searched again.
      if ((noCloseAfter.get(name) ?? Infinity) <= end) return undefined;
      const close = xml.indexOf('</' + name + '>', end);
      if (close < 0) { noCloseAfter.set(name, end); return undefined; }
      return close + name.length + 3;
    }
    const paragraphEnd = (name === 'text:p' || name === 'text:h') && (closing || selfClosing);
    if (paragraphEnd || (selfClosing && ODT_PLAIN_SPACE.has(name))) return onPiece(' ') ? xml.length : undefined;
    return undefined;
  }, (text) => (onPiece(decodeOdtEntities(text)) ? xml.length : undefined));
}

function odtPlain(xml) {
  const parts = [];
  odtPlainPieces(xml, (piece) => { parts.push(piece); return false; });
  return parts.join('').replace(/\s+/g, ' ').trim();
}

// The first six words of a stretch's plain text; reading stops once they are known.
function odtFirstWords(xml) {
  const words = [];
  let word = '';
  odtPlainPieces(xml, (piece) => {
    for (const ch of piece) {
      if (!/\s/.test(ch)) { word += ch; continue; }
      if (word === '') continue;
      words.push(word);
      word = '';
      if (words.length === 6) return true;
    }
    return false;
  });
  if (word !== '' && words.length < 6) words.push(word);
  return words.join(' ');
}

// Where each comment's range ends, by name, in document order.
function odtAnnotationEnds(xml) {
  const ends = new Map();
  odtTokens(xml, 0, xml.length, (name, closing, selfClosing, attrs, start, end) => {
    if (name !== 'office:annotation-end' || !selfClosing) return;
    const key = odtAttr(attrs, 'office:name');
    if (key === null) return;
    if (!ends.has(key)) ends.set(key, { at: 0, places: [] });
    ends.get(key).places.push([start, end]);
  });
  return ends;
}

// What a comment says: the plain text of its own paragraphs and lists.
function odtCommentText(body) {
  const pieces = [];
  let depth = 0;
  let pieceStart = 0;
  odtTokens(body, 0, body.length, (name, closing, selfClosing, attrs, start, end) => {
    if (name !== 'text:p' && name !== 'text:h' && name !== 'text:list') return;
    if (selfClosing) return;
    if (!closing) {
      if (depth === 0) pieceStart = start;
      depth++;
    } else if (depth > 0 && --depth === 0) {
      pieces.push(body.slice(pieceStart, end));
    }
  });
  return odtPlain(pieces.join(' '));
}

function odtCommentAuthor(body) {
  let by = null;
  let from = -1;
  odtTokens(body, 0, body.length, (name, closing, selfClosing, attrs, start, end) => {
    if (name !== 'dc:creator') return undefined;
    if (selfClosing) by = '';
    else if (!closing) from = end;
    else if (from >= 0) by = odtPlain(body.slice(from, start));
    return by === null ? undefined : body.length;
  });
  return by ?? '';
}

// The open comments in reading order, each with the text it covers (or the words after
// it) so it can be found again.
function odtComments(content) {
  const xml = content ?? '';
  const comments = [];
  let ends = null;
  let from = 0;
  for (;;) {
    const at = xml.indexOf('<office:annotation', from);
    if (at < 0) break;
    const c = xml.charCodeAt(at + 18);
    if (!(odtIsSpace(c) || c === 62)) { from = at + 1; continue; }
    let tagEnd = at + 18;
    while (tagEnd < xml.length && xml[tagEnd] !== '>' && xml[tagEnd] !== '<') tagEnd++;
    if (xml[tagEnd] !== '>' || xml[tagEnd - 1] === '/') { from = at + 1; continue; }
    const close = xml.indexOf('</office:annotation>', tagEnd);
    // No later comment can close either.
    if (close < 0) break;
    const after = close + '</office:annotation>'.length;
    from = after;
    const attrs = xml.slice(at + 18, tagEnd);
    if (odtAttr(attrs, 'loext:resolved') === 'true') continue;
    const body = xml.slice(tagEnd + 1, close);
    const comment = { text: odtCommentText(body), quote: '', by: odtCommentAuthor(body) };
    const name = odtAttr(attrs, 'office:name');
    if (name !== null) {
      ends ??= odtAnnotationEnds(xml);
      const entry = ends.get(name);
      if (entry) {
        while (entry.at < entry.places.length && entry.places[entry.at][0] < after) entry.at++;
      }
      const place = entry?.places[entry.at];
      if (place) {
        comment.quote = odtPlain(xml.slice(after, place[0]));
        const words = odtFirstWords(xml.slice(place[1], place[1] + ODT_NEAR_WINDOW));
        if (comment.quote !== '' && words !== '') comment.near = comment.quote + ' ' + words;
      }
    }
    if (comment.quote === '') {
      comment.quote = odtFirstWords(xml.slice(after, after + ODT_NEAR_WINDOW));
    }
    comments.push(comment);
  }
  return comments;
}
