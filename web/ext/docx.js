'use strict';
// Reads a Word document from its raw XML parts as it reads now: its paragraphs
// (with headings, bold, centring and sizes from the styles part) and its open
// comments. A streaming scanner, linear in the input even when the XML is
// crafted or broken: every search for an end only ever moves forward.

(function () {
  // Elements whose whole content is not part of the document as it reads now.
  const DOCX_SKIP = ['w:del', 'w:moveFrom', 'w:instrText', 'w:delInstrText', 'mc:Fallback', 'w:pPrChange', 'w:rPrChange', 'w:rt'];
  const SKIPPED = new Set(DOCX_SKIP);
  // The same for a stretch read as plain text (comments and their quotes);
  // the change records there hold no text anyway.
  const PLAIN_SKIPPED = new Set(['w:del', 'w:moveFrom', 'w:instrText', 'w:delInstrText', 'mc:Fallback', 'w:rt']);

  // Why Fix leaves a paragraph alone in Word: Word counts positions inside it
  // differently from its text. The first reason found wins.
  const WORD_REASONS = new Map([
    ['w:drawing', 'a picture'], ['w:pict', 'a picture'],
    ['w:object', 'an object'],
    ['w:footnoteReference', 'a footnote'],
    ['w:endnoteReference', 'an endnote'],
    ['w:fldChar', 'a field'], ['w:fldSimple', 'a field'],
    ['w:commentRangeStart', 'a comment'], ['w:commentRangeEnd', 'a comment'], ['w:commentReference', 'a comment'],
    ['w:ins', 'a tracked change'], ['w:del', 'a tracked change'], ['w:moveFrom', 'a tracked change'],
    ['w:moveTo', 'a tracked change'], ['w:rPrChange', 'a tracked change'], ['w:pPrChange', 'a tracked change'],
    ['w:hyperlink', 'a link'],
    ['w:softHyphen', 'an optional hyphen'],
    ['w:sym', 'a symbol'],
    ['w:ptab', 'a tab stop'],
    ['w:smartTag', 'a smart tag'],
    ['w:customXml', 'custom XML'],
    ['w:txbxContent', 'a text box'],
  ]);

  const NAMED_ENTITIES = new Map([['amp', '&'], ['lt', '<'], ['gt', '>'], ['quot', '"'], ['apos', "'"]]);
  const ENTITY = /&(?:#[xX]([0-9a-fA-F]+)|#([0-9]+)|([A-Za-z]+));/g;
  const NOT_SPACE = /\S/;
  const OFF = /^(?:0|false|off)$/i;
  const HEADING_NAME = /^heading ([1-9])$/i;
  const TITLE_NAME = /^title$/i;
  const SYMBOL_CHAR = /^[0-9a-fA-F]{1,6}$/;
  const SAFE_HREF = /^(?:https?:\/\/|mailto:)[^\s<>"]+$/i;
  const QUOTE_CONTEXT = 4000;
  const QUOTE_WORDS = 6;

  function decodeDocxEntities(text) {
    if (text.indexOf('&') < 0) return text;
    return text.replace(ENTITY, (whole, hex, decimal, name) => {
      if (name !== undefined) {
        const named = NAMED_ENTITIES.get(name.toLowerCase());
        return named === undefined ? whole : named;
      }
      const code = hex !== undefined ? parseInt(hex, 16) : parseInt(decimal, 10);
      return code > 0x10ffff ? '' : String.fromCodePoint(code);
    });
  }

  const attributePatterns = new Map();

  function docxAttr(attrs, name) {
    if (attrs == null) return null;
    let pattern = attributePatterns.get(name);
    if (!pattern) {
      const escaped = name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
      pattern = new RegExp(`(?:^|\\s)${escaped}\\s*=\\s*(?:"([^"]*)"|'([^']*)')`);
      attributePatterns.set(name, pattern);
    }
    const match = pattern.exec(attrs);
    return match ? decodeDocxEntities(match[1] !== undefined ? match[1] : match[2]) : null;
  }

  function docxVal(attrs) {
    return docxAttr(attrs, 'w:val');
  }

  function docxOn(attrs) {
    const value = docxVal(attrs);
    return value === null || !OFF.test(value);
  }

  // Word's outline levels 0 to 8 are heading levels 1 to 9; 9 is body text.
  function docxOutline(value) {
    return typeof value === 'string' && /^[0-8]$/.test(value) ? Number(value) + 1 : null;
  }

  // Sizes are kept in half-points; null when the value is not a number.
  function halfPoints(attrs) {
    const value = docxVal(attrs);
    if (value === null || value.trim() === '') return null;
    const number = Number(value);
    return Number.isFinite(number) ? number / 2 : null;
  }

  function isSpaceCode(code) {
    return code === 32 || code === 9 || code === 10 || code === 13;
  }

  function isWordCode(code) {
    return (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || (code >= 97 && code <= 122) || code === 95;
  }

  // Boundary tests for docxEach: what may follow an element's name.
  const AFTER_NAME = {
    notWord: (code) => !isWordCode(code),
    space: (code) => isSpaceCode(code),
    gt: (code) => code === 62,
    spaceOrGt: (code) => isSpaceCode(code) || code === 62,
  };

  // Calls back with each element of a name, in order: its attributes and its
  // body up to the first closing tag of that name. An element without ">" or
  // without a closing tag ends the search, since no later one could close.
  function docxEach(xml, name, boundary, callback) {
    if (typeof xml !== 'string') return;
    const open = `<${name}`;
    const close = `</${name}>`;
    let from = 0;
    for (;;) {
      let at = xml.indexOf(open, from);
      while (at >= 0 && !boundary(xml.charCodeAt(at + open.length))) at = xml.indexOf(open, at + 1);
      if (at < 0) return;
      const gt = xml.indexOf('>', at + open.length);
      if (gt < 0) return;
      const end = xml.indexOf(close, gt + 1);
      if (end < 0) return;
      callback(xml.slice(at + open.length, gt), xml.slice(gt + 1, end));
      from = end + close.length;
    }
  }

  // The attributes of the first tag with exactly this name, or null.
  function firstTag(xml, name) {
    const open = `<${name}`;
    let at = xml.indexOf(open);
    while (at >= 0 && isWordCode(xml.charCodeAt(at + open.length))) at = xml.indexOf(open, at + 1);
    if (at < 0) return null;
    const gt = xml.indexOf('>', at + open.length);
    return xml.slice(at + open.length, gt < 0 ? xml.length : gt);
  }

  // Tokenises XML, calling onText(start, end) for each run of text and
  // onTag(name, closing, selfClosing, attrsStart, attrsEnd, tagStart, tagEnd)
  // for each tag; onTag may answer a position to go on from. Comments and
  // processing instructions are passed over; one that never ends ends the
  // reading. A tag never runs past a "<"; a "<" that starts no tag is skipped.
  function docxScan(xml, onText, onTag) {
    const length = xml.length;
    let i = 0;
    while (i < length) {
      const lt = xml.indexOf('<', i);
      const textEnd = lt < 0 ? length : lt;
      if (textEnd > i) onText(i, textEnd);
      if (lt < 0) return;
      if (xml.startsWith('<!--', lt)) {
        const end = xml.indexOf('-->', lt + 4);
        if (end < 0) return;
        i = end + 3;
        continue;
      }
      if (xml.startsWith('<?', lt)) {
        const end = xml.indexOf('?>', lt + 2);
        if (end < 0) return;
        i = end + 2;
        continue;
      }
      let j = lt + 1;
      const closing = xml.charCodeAt(j) === 47;
      if (closing) j++;
      const nameStart = j;
      for (; j < length; j++) {
        const code = xml.charCodeAt(j);
        if (code <= 32 || code === 47 || code === 60 || code === 62) break;
      }
      const nameEnd = j;
      for (; j < length; j++) {
        const code = xml.charCodeAt(j);
        if (code === 60 || code === 62) break;
      }
      if (nameEnd === nameStart || j >= length || xml.charCodeAt(j) === 60) {
        i = lt + 1;
        continue;
      }
      const selfClosing = j > nameEnd && xml.charCodeAt(j - 1) === 47;
      const next = onTag(xml.slice(nameStart, nameEnd), closing, selfClosing, nameEnd, selfClosing ? j - 1 : j, lt, j + 1);
      i = typeof next === 'number' ? next : j + 1;
    }
  }

  function ignoreText() {}

  function docxStyles(xml) {
    let defaultSize = null;
    docxEach(xml, 'w:docDefaults', AFTER_NAME.gt, (attrs, body) => {
      if (defaultSize !== null) return;
      const size = firstTag(body, 'w:sz');
      defaultSize = (size !== null && halfPoints(size)) || 0;
    });
    const fallback = { level: null, bold: false, italic: false, center: false, size: defaultSize || 0 };

    const own = new Map();
    docxEach(xml, 'w:style', AFTER_NAME.spaceOrGt, (attrs, body) => {
      const id = docxAttr(attrs, 'w:styleId');
      const type = docxAttr(attrs, 'w:type');
      if (id === null || type === 'table' || type === 'numbering') return;
      const tag = (name) => firstTag(body, name);
      const name = docxVal(tag('w:name')) || '';
      const outline = tag('w:outlineLvl');
      const heading = HEADING_NAME.exec(name);
      const values = { basedOn: docxVal(tag('w:basedOn')) };
      if (outline !== null) values.level = docxOutline(docxVal(outline));
      else if (heading) values.level = Number(heading[1]);
      else if (TITLE_NAME.test(name)) values.level = 0;
      const bold = tag('w:b');
      if (bold !== null) values.bold = docxOn(bold);
      const italic = tag('w:i');
      if (italic !== null) values.italic = docxOn(italic);
      const jc = tag('w:jc');
      if (jc !== null) values.center = docxVal(jc) === 'center';
      const size = tag('w:sz');
      if (size !== null && halfPoints(size) !== null) values.size = halfPoints(size);
      own.set(id, values);
    });

    // Each style takes what it does not set from its base, all the way down;
    // a missing base or a cycle ends the chain at the document's defaults.
    const resolved = new Map();
    for (const id of own.keys()) {
      const chain = [];
      const onChain = new Set();
      let at = id;
      while (at !== null && own.has(at) && !resolved.has(at) && !onChain.has(at)) {
        chain.push(at);
        onChain.add(at);
        at = own.get(at).basedOn;
      }
      let base = resolved.has(at) ? resolved.get(at) : fallback;
      for (let k = chain.length - 1; k >= 0; k--) {
        const values = own.get(chain[k]);
        const style = {};
        for (const field of ['level', 'bold', 'italic', 'center', 'size']) {
          style[field] = values[field] !== undefined ? values[field] : base[field];
        }
        resolved.set(chain[k], style);
        base = style;
      }
    }
    const styles = Object.create(null);
    for (const [id, style] of resolved) styles[id] = style;
    styles.default = fallback;
    return styles;
  }

  // The value all visible runs set themselves, else null; for a paragraph
  // without visible text, the paragraph mark's own value.
  function sameOwn(textSpans, field, markValue) {
    if (textSpans.length === 0) return markValue;
    const first = textSpans[0][field];
    return first !== null && textSpans.every((span) => span[field] === first) ? first : null;
  }

  function docxParagraphs(xml, stylesXml, options) {
    const word = Boolean(options && options.word);
    const withRuns = Boolean(options && options.runs);
    const links = (options && options.links) || null;
    const lists = (options && options.lists) || null;
    const styles = docxStyles(stylesXml);
    const out = [];
    const open = [];
    const runs = [];
    let run = null;
    let skip = 0;
    let inText = false;
    let inParagraphProperties = false;
    let inRunProperties = false;
    let tables = 0;
    let boxes = 0;
    let controls = 0;
    let number = 0;
    let href = null;

    const current = () => (open.length > 0 ? open[open.length - 1] : null);

    function styleOf(id) {
      return id !== null && Object.prototype.hasOwnProperty.call(styles, id) ? styles[id] : styles.default;
    }

    function giveReason(why) {
      const paragraph = current();
      if (word && paragraph && paragraph.why === null) paragraph.why = why;
    }

    function newParagraph() {
      const paragraph = {
        text: '', spans: [], style: null, level: undefined, align: null, line: null,
        numId: null, ilvl: null, markSize: null, markFont: null, n: null, why: null,
      };
      if (word) {
        if (tables === 0 && boxes === 0) paragraph.n = ++number;
        if (tables > 0) paragraph.why = 'a table';
        else if (boxes > 0) paragraph.why = 'a text box';
        else if (controls > 0) paragraph.why = 'a content control';
      }
      return paragraph;
    }

    function newRun() {
      return { bold: null, italic: null, size: null, font: null, hidden: false, characterStyle: null };
    }

    function finish(paragraph) {
      const style = styleOf(paragraph.style);
      const textSpans = paragraph.spans.filter((span) => NOT_SPACE.test(span.text));
      const tally = new Map();
      for (const span of textSpans) {
        const size = span.size !== null ? span.size : style.size;
        tally.set(size, (tally.get(size) || 0) + span.text.length);
      }
      const most = outlineMostSize(tally);
      const record = {
        text: paragraph.text,
        style: paragraph.style,
        level: paragraph.level !== undefined ? paragraph.level : style.level,
        bold: textSpans.length > 0 && textSpans.every((span) => (span.bold !== null ? span.bold : style.bold)),
        center: paragraph.align !== null ? paragraph.align === 'center' : style.center,
        size: most !== null ? most : style.size || 0,
      };
      if (paragraph.align !== null) record.align = paragraph.align;
      if (paragraph.line !== null) record.line = paragraph.line;
      const font = sameOwn(textSpans, 'font', paragraph.markFont);
      if (font !== null) record.font = font;
      const ownSize = sameOwn(textSpans, 'size', paragraph.markSize);
      if (ownSize !== null) record.ownSize = ownSize;
      if (word) {
        record.n = paragraph.n;
        record.why = paragraph.why;
      }
      if (withRuns) {
        record.runs = paragraph.spans.map((span) => {
          const one = {
            text: span.text,
            bold: span.bold !== null ? span.bold : style.bold,
            italic: span.italic !== null ? span.italic : style.italic,
          };
          if (span.href) one.href = span.href;
          return one;
        });
      }
      if (lists && paragraph.numId !== null && paragraph.numId !== '0'
        && Object.prototype.hasOwnProperty.call(lists, paragraph.numId)) {
        record.listKind = lists[paragraph.numId];
        record.listLevel = Number(paragraph.ilvl) || 0;
      }
      out.push(record);
    }

    function addText(text) {
      const paragraph = current();
      if (!paragraph) return;
      const from = run || newRun();
      if (from.hidden) {
        giveReason('hidden text');
        return;
      }
      const characterStyle = from.characterStyle;
      paragraph.text += text;
      paragraph.spans.push({
        text,
        bold: from.bold !== null ? from.bold : characterStyle && characterStyle.bold ? true : null,
        italic: from.italic !== null ? from.italic : characterStyle && characterStyle.italic ? true : null,
        size: from.size,
        font: from.font,
        href,
      });
    }

    function openParagraph(selfClosing) {
      const outer = current();
      // A paragraph opening inside another one sits in a text box: the outer
      // text read so far comes first, so everything stays in reading order.
      if (outer && outer.text !== '') {
        finish(outer);
        outer.text = '';
        outer.spans = [];
      }
      const paragraph = newParagraph();
      if (selfClosing) {
        finish(paragraph);
        return;
      }
      open.push(paragraph);
      runs.push(run);
      run = null;
    }

    function closeParagraph() {
      const paragraph = open.pop();
      if (!paragraph) return;
      finish(paragraph);
      run = runs.length > 0 ? runs.pop() : null;
    }

    function countDepths(name, closing, selfClosing) {
      if (selfClosing) return;
      const step = closing ? -1 : 1;
      if (name === 'w:tbl') tables = Math.max(0, tables + step);
      else if (name === 'w:txbxContent') boxes = Math.max(0, boxes + step);
      else if (name === 'w:sdt') controls = Math.max(0, controls + step);
    }

    function paragraphProperty(name, attrs, paragraph) {
      switch (name) {
        case 'w:pStyle': paragraph.style = docxVal(attrs()); break;
        case 'w:outlineLvl': paragraph.level = docxOutline(docxVal(attrs())); break;
        case 'w:jc': paragraph.align = docxVal(attrs()); break;
        case 'w:spacing': {
          const a = attrs();
          const line = Number(docxAttr(a, 'w:line'));
          const rule = docxAttr(a, 'w:lineRule');
          if (line > 0 && (rule === null || rule === 'auto')) paragraph.line = line;
          break;
        }
        case 'w:numId': paragraph.numId = docxVal(attrs()); break;
        case 'w:ilvl': paragraph.ilvl = docxVal(attrs()); break;
        default: break;
      }
    }

    function markProperty(name, attrs, paragraph) {
      if (name === 'w:sz') paragraph.markSize = halfPoints(attrs());
      else if (name === 'w:rFonts') paragraph.markFont = fontOf(attrs());
    }

    function runProperty(name, attrs) {
      switch (name) {
        case 'w:b': run.bold = docxOn(attrs()); break;
        case 'w:i': run.italic = docxOn(attrs()); break;
        case 'w:sz': run.size = halfPoints(attrs()); break;
        case 'w:rFonts': run.font = fontOf(attrs()); break;
        case 'w:vanish': run.hidden = docxOn(attrs()); break;
        case 'w:rStyle': {
          const id = docxVal(attrs());
          run.characterStyle = id !== null && Object.prototype.hasOwnProperty.call(styles, id) ? styles[id] : null;
          break;
        }
        default: break;
      }
    }

    function runContent(name, attrs) {
      switch (name) {
        case 'w:tab':
        case 'w:ptab':
          addText('\t');
          break;
        case 'w:br':
        case 'w:cr':
          if (docxAttr(attrs(), 'w:type') !== 'page') addText('\n');
          break;
        case 'w:noBreakHyphen':
          addText('\u2011');
          break;
        case 'w:sym':
          addText(symbolOf(docxAttr(attrs(), 'w:char')));
          break;
        default: break;
      }
    }

    function onTag(name, closing, selfClosing, attrsStart, attrsEnd) {
      const attrs = () => xml.slice(attrsStart, attrsEnd);
      if (!closing) {
        const why = WORD_REASONS.get(name);
        if (why) giveReason(why);
      }
      countDepths(name, closing, selfClosing);
      if (SKIPPED.has(name)) {
        if (closing) skip = Math.max(0, skip - 1);
        else if (!selfClosing) skip++;
        return;
      }
      if (skip > 0) return;
      switch (name) {
        case 'w:p':
          if (closing) closeParagraph();
          else openParagraph(selfClosing);
          return;
        case 'w:pPr':
          inParagraphProperties = !closing && !selfClosing;
          inRunProperties = false;
          return;
        case 'w:rPr':
          inRunProperties = !closing && !selfClosing;
          return;
        case 'w:r':
          if (closing) run = runs.length > 0 ? runs.pop() : null;
          else if (!selfClosing) {
            runs.push(run);
            run = newRun();
          }
          return;
        case 'w:t':
          inText = !closing && !selfClosing;
          return;
        case 'w:hyperlink':
          if (closing) href = null;
          else if (!selfClosing) href = linkOf(links, docxAttr(attrs(), 'r:id'));
          return;
        default: break;
      }
      if (closing) return;
      const paragraph = current();
      if (inRunProperties) {
        if (run !== null) runProperty(name, attrs);
        else if (paragraph) markProperty(name, attrs, paragraph);
      } else if (inParagraphProperties) {
        if (paragraph) paragraphProperty(name, attrs, paragraph);
      } else if (run !== null) {
        runContent(name, attrs);
      }
    }

    if (typeof xml === 'string') {
      docxScan(xml, (start, end) => {
        if (inText && skip === 0) addText(decodeDocxEntities(xml.slice(start, end)));
      }, onTag);
    }
    // A document cut short still gives the text it had.
    while (open.length > 0) closeParagraph();
    return out;
  }

  function fontOf(attrs) {
    const ascii = docxAttr(attrs, 'w:ascii');
    return ascii !== null ? ascii : docxAttr(attrs, 'w:hAnsi');
  }

  function linkOf(links, id) {
    return links && id !== null && Object.prototype.hasOwnProperty.call(links, id) ? links[id] : null;
  }

  // A symbol's character; the private codes of symbol fonts (and anything
  // else unprintable) read as a space, so the words around stay apart.
  function symbolOf(value) {
    if (value === null || !SYMBOL_CHAR.test(value)) return ' ';
    const code = parseInt(value, 16);
    const printable = code >= 0x20 && code <= 0x10ffff
      && !(code >= 0xd800 && code <= 0xdfff) && !(code >= 0xe000 && code <= 0xf8ff);
    return printable ? String.fromCodePoint(code) : ' ';
  }

  function docxText(xml) {
    return docxParagraphs(xml).map((paragraph) => `${paragraph.text}\n`).join('');
  }

  // Where the next closing tag of a name is at or after a position; each name
  // is searched forward only once, whatever the number of questions.
  function closingFinder(xml) {
    const found = new Map();
    return (name, from) => {
      const close = `</${name}>`;
      const last = found.get(name);
      if (last !== undefined && (last < 0 || last >= from)) return last < 0 ? -1 : last + close.length;
      const at = xml.indexOf(close, from);
      found.set(name, at);
      return at < 0 ? -1 : at + close.length;
    };
  }

  // Plain text of a stretch of document XML, white space collapsed.
  function docxPlain(xml) {
    const closingAfter = closingFinder(xml);
    let out = '';
    let inText = false;
    docxScan(xml, (start, end) => {
      if (inText) out += decodeDocxEntities(xml.slice(start, end));
    }, (name, closing, selfClosing, attrsStart, attrsEnd, tagStart, tagEnd) => {
      if (!closing && PLAIN_SKIPPED.has(name)) {
        if (selfClosing) return undefined;
        const after = closingAfter(name, tagEnd);
        return after < 0 ? undefined : after;
      }
      if (name === 'w:t') inText = !closing && !selfClosing;
      else if (selfClosing && (name === 'w:tab' || name === 'w:br' || name === 'w:cr')) out += ' ';
      else if (closing && name === 'w:p') out += ' ';
      return undefined;
    });
    return out.replace(/\s+/g, ' ').trim();
  }

  function firstWords(text) {
    return text === '' ? '' : text.split(' ').slice(0, QUOTE_WORDS).join(' ');
  }

  // The first place in a list (in document order) that starts at or after a position.
  function firstPlaceFrom(places, position) {
    if (!places) return null;
    let low = 0;
    let high = places.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (places[middle].start < position) low = middle + 1;
      else high = middle;
    }
    return low < places.length ? places[low] : null;
  }

  // Where each comment is anchored, found in one pass over the document.
  function commentPlaces(xml) {
    const starts = new Map();
    const ends = new Map();
    const references = new Map();
    const byName = {
      'w:commentRangeStart': starts, 'w:commentRangeEnd': ends, 'w:commentReference': references,
    };
    docxScan(xml, ignoreText, (name, closing, selfClosing, attrsStart, attrsEnd, tagStart, tagEnd) => {
      if (closing || !selfClosing || !Object.prototype.hasOwnProperty.call(byName, name)) return;
      const id = docxAttr(xml.slice(attrsStart, attrsEnd), 'w:id');
      if (id === null) return;
      const map = byName[name];
      const place = { start: tagStart, end: tagEnd };
      if (map === ends) {
        if (!ends.has(id)) ends.set(id, []);
        ends.get(id).push(place);
      } else if (!map.has(id)) {
        map.set(id, place);
      }
    });
    return { starts, ends, references };
  }

  function doneParagraphs(extendedXml) {
    const done = new Set();
    if (typeof extendedXml !== 'string') return done;
    docxScan(extendedXml, ignoreText, (name, closing, selfClosing, attrsStart, attrsEnd) => {
      if (closing || name !== 'w15:commentEx') return;
      const attrs = extendedXml.slice(attrsStart, attrsEnd);
      const flag = docxAttr(attrs, 'w15:done');
      const id = docxAttr(attrs, 'w15:paraId');
      if ((flag === '1' || flag === 'true') && id !== null) done.add(id);
    });
    return done;
  }

  // The w14:paraId of a comment's last paragraph, which marks it done.
  function lastParagraphId(body) {
    let at = body.lastIndexOf('<w:p');
    while (at >= 0 && isWordCode(body.charCodeAt(at + 4))) at = at > 0 ? body.lastIndexOf('<w:p', at - 1) : -1;
    if (at < 0) return null;
    const gt = body.indexOf('>', at);
    return docxAttr(body.slice(at + 4, gt < 0 ? body.length : gt), 'w14:paraId');
  }

  function docxComments(documentXml, commentsXml, extendedXml) {
    const comments = [];
    if (typeof commentsXml !== 'string') return comments;
    const xml = typeof documentXml === 'string' ? documentXml : '';
    const done = doneParagraphs(extendedXml);
    const places = commentPlaces(xml);
    docxEach(commentsXml, 'w:comment', AFTER_NAME.spaceOrGt, (attrs, body) => {
      const paraId = lastParagraphId(body);
      if (paraId !== null && done.has(paraId)) return;
      const id = docxAttr(attrs, 'w:id');
      const start = places.starts.get(id);
      let quote = '';
      let afterFrom = null;
      if (start) {
        const end = firstPlaceFrom(places.ends.get(id), start.end);
        if (end) quote = docxPlain(xml.slice(start.end, end.start));
        afterFrom = end ? end.start : start.end;
      } else if (places.references.has(id)) {
        afterFrom = places.references.get(id).end;
      }
      const after = afterFrom === null ? '' : firstWords(docxPlain(xml.slice(afterFrom, afterFrom + QUOTE_CONTEXT)));
      const comment = { text: docxPlain(body), quote: quote !== '' ? quote : after, by: docxAttr(attrs, 'w:author') || '' };
      // A quote can occur more than once; the words after it tell them apart.
      if (quote !== '' && after !== '') comment.near = `${quote} ${after}`;
      comments.push(comment);
    });
    return comments;
  }

  // List kinds by list id: "bullet" when the list's first level is bulleted.
  function docxNumbering(xml) {
    const abstractKinds = new Map();
    docxEach(xml, 'w:abstractNum', AFTER_NAME.spaceOrGt, (attrs, body) => {
      const format = docxVal(firstTag(body, 'w:numFmt'));
      abstractKinds.set(docxAttr(attrs, 'w:abstractNumId'), format === 'bullet' ? 'bullet' : 'number');
    });
    const kinds = Object.create(null);
    docxEach(xml, 'w:num', AFTER_NAME.spaceOrGt, (attrs, body) => {
      const id = docxAttr(attrs, 'w:numId');
      if (id === null) return;
      kinds[id] = abstractKinds.get(docxVal(firstTag(body, 'w:abstractNumId'))) || 'number';
    });
    return kinds;
  }

  function docxSafeHref(address) {
    return typeof address === 'string' && SAFE_HREF.test(address) ? address : null;
  }

  // Link addresses by relationship id, only those safe to open.
  function docxLinks(xml) {
    const links = Object.create(null);
    if (typeof xml !== 'string') return links;
    docxScan(xml, ignoreText, (name, closing, selfClosing, attrsStart, attrsEnd) => {
      if (closing || name !== 'Relationship') return;
      const attrs = xml.slice(attrsStart, attrsEnd);
      const type = docxAttr(attrs, 'Type') || '';
      const id = docxAttr(attrs, 'Id');
      const href = docxSafeHref(docxAttr(attrs, 'Target'));
      if (id !== null && href !== null && type.endsWith('/hyperlink')) links[id] = href;
    });
    return links;
  }

  Object.assign(window, {
    DOCX_SKIP, decodeDocxEntities, docxAttr, docxVal, docxOn, docxOutline, docxEach,
    docxStyles, docxParagraphs, docxComments, docxText, docxPlain, docxNumbering, docxLinks, docxSafeHref,
  });
})();
