'use strict';
// Reads a Word document from its raw XML parts as it reads now: its paragraphs
// (with headings, bold, centring and sizes from the styles part) and its open
// comments. A streaming scanner, linear in the input even when the XML is
// crafted or broken: every search for an end only ever moves forward.

(function () {
  // Elements whose whole content is not part of the document as it reads now.
  const DOCX_SKIP = ['w:del', 'w:moveFrom', 'w:instrText', 'w:delInstrText', 'mc:Fallback', 'w:pPrChange', 'w:rPrChange', 'w:rt'];
  // The same for a stretch read as plain text (comments and their quotes);
  // the change records there hold no text anyway.
  const PLAIN_SKIP = ['w:del', 'w:moveFrom', 'w:instrText', 'w:delInstrText', 'mc:Fallback', 'w:rt'];

  // Why Fix leaves a paragraph alone in Word: Word counts positions inside it
  // differently from its text. The first reason found wins.
  const WORD_REASONS = [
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
  ];

  // What each element the readers act on is to them. Any other element is
  // passed over without a look at its name.
  const KIND = {
    OTHER: 0, P: 1, P_PR: 2, R_PR: 3, R: 4, T: 5, HYPERLINK: 6, TABLE: 7, TEXT_BOX: 8, CONTROL: 9,
    P_STYLE: 10, OUTLINE_LEVEL: 11, JC: 12, SPACING: 13, NUM_ID: 14, ILVL: 15,
    BOLD: 16, ITALIC: 17, SIZE: 18, FONTS: 19, VANISH: 20, R_STYLE: 21,
    TAB: 22, PTAB: 23, BREAK: 24, NO_BREAK_HYPHEN: 25, SYMBOL: 26,
    COMMENT_START: 27, COMMENT_END: 28, COMMENT_REFERENCE: 29, COMMENT_EX: 30, RELATIONSHIP: 31,
  };
  const KIND_BY_NAME = [
    ['w:p', KIND.P], ['w:pPr', KIND.P_PR], ['w:rPr', KIND.R_PR], ['w:r', KIND.R], ['w:t', KIND.T],
    ['w:hyperlink', KIND.HYPERLINK], ['w:tbl', KIND.TABLE], ['w:txbxContent', KIND.TEXT_BOX], ['w:sdt', KIND.CONTROL],
    ['w:pStyle', KIND.P_STYLE], ['w:outlineLvl', KIND.OUTLINE_LEVEL], ['w:jc', KIND.JC], ['w:spacing', KIND.SPACING],
    ['w:numId', KIND.NUM_ID], ['w:ilvl', KIND.ILVL],
    ['w:b', KIND.BOLD], ['w:i', KIND.ITALIC], ['w:sz', KIND.SIZE], ['w:rFonts', KIND.FONTS], ['w:vanish', KIND.VANISH],
    ['w:rStyle', KIND.R_STYLE],
    ['w:tab', KIND.TAB], ['w:ptab', KIND.PTAB], ['w:br', KIND.BREAK], ['w:cr', KIND.BREAK],
    ['w:noBreakHyphen', KIND.NO_BREAK_HYPHEN], ['w:sym', KIND.SYMBOL],
    ['w:commentRangeStart', KIND.COMMENT_START], ['w:commentRangeEnd', KIND.COMMENT_END],
    ['w:commentReference', KIND.COMMENT_REFERENCE], ['w15:commentEx', KIND.COMMENT_EX], ['Relationship', KIND.RELATIONSHIP],
  ];

  // The known elements by a hash of their names, each slot a chain, so the
  // scanner tells a tag from its characters without cutting its name out.
  // The hash stays a small integer all along, which engines keep unboxed.
  const TAG_MASK = 255;
  const tagSlots = new Array(TAG_MASK + 1).fill(null);

  function nameSlot(code, slot) {
    return (slot * 31 + code) & TAG_MASK;
  }

  function knownTag(name) {
    let slot = 0;
    for (let i = 0; i < name.length; i++) slot = nameSlot(name.charCodeAt(i), slot);
    for (let tag = tagSlots[slot]; tag !== null; tag = tag.next) if (tag.name === name) return tag;
    const tag = { name, kind: KIND.OTHER, reason: null, skipped: false, plainSkipped: false, next: tagSlots[slot] };
    tagSlots[slot] = tag;
    return tag;
  }

  for (const [name, kind] of KIND_BY_NAME) knownTag(name).kind = kind;
  for (const [name, reason] of WORD_REASONS) knownTag(name).reason = reason;
  for (const name of DOCX_SKIP) knownTag(name).skipped = true;
  for (const name of PLAIN_SKIP) knownTag(name).plainSkipped = true;

  // Whether part stands in text at start.
  function standsAt(text, start, part) {
    for (let k = 0; k < part.length; k++) if (text.charCodeAt(start + k) !== part.charCodeAt(k)) return false;
    return true;
  }

  // The known element named by xml[start, end), whose name hashes to slot, or null.
  function tagAt(xml, start, end, slot) {
    for (let tag = tagSlots[slot]; tag !== null; tag = tag.next) {
      if (tag.name.length === end - start && standsAt(xml, start, tag.name)) return tag;
    }
    return null;
  }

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

  // White space as /\s/ tells it.
  function isWhiteSpace(code) {
    return (code >= 9 && code <= 13) || code === 32 || code === 0xa0 || code === 0x1680
      || (code >= 0x2000 && code <= 0x200a) || code === 0x2028 || code === 0x2029 || code === 0x202f
      || code === 0x205f || code === 0x3000 || code === 0xfeff;
  }

  // Where name first stands wholly within text[from, to), or -1; the search
  // never looks past the end, however far the next one is.
  function findIn(text, name, from, to) {
    const first = name.charCodeAt(0);
    for (let i = from, last = to - name.length; i <= last; i++) {
      if (text.charCodeAt(i) === first && standsAt(text, i, name)) return i;
    }
    return -1;
  }

  // The value of an attribute among the attributes in text[from, to),
  // entities decoded, or null. It is the first place the name stands at the
  // start or after white space, followed by "=" (white space around it
  // allowed) and a value in double or single quotes. Read in place, in one
  // pass: once a quote is seen to have no closing one, no later value in
  // that quote is looked for. A value with the characters of `known` (a
  // string without entities) is answered with known itself, made no anew.
  function attrIn(text, from, to, name, known = null) {
    let doubleUnclosed = false;
    let singleUnclosed = false;
    for (let at = findIn(text, name, from, to); at >= 0; at = findIn(text, name, at + 1, to)) {
      if (at > from && !isWhiteSpace(text.charCodeAt(at - 1))) continue;
      let k = at + name.length;
      while (k < to && isWhiteSpace(text.charCodeAt(k))) k++;
      if (k >= to || text.charCodeAt(k) !== 61) continue;
      k++;
      while (k < to && isWhiteSpace(text.charCodeAt(k))) k++;
      const quote = k < to ? text.charCodeAt(k) : 0;
      if (quote === 34 ? doubleUnclosed : quote === 39 ? singleUnclosed : true) continue;
      let end = k + 1;
      while (end < to && text.charCodeAt(end) !== quote) end++;
      if (end < to) {
        if (known !== null && known.length === end - k - 1 && standsAt(text, k + 1, known)) return known;
        return decodeDocxEntities(text.substring(k + 1, end));
      }
      if (quote === 34) doubleUnclosed = true;
      else singleUnclosed = true;
    }
    return null;
  }

  function docxAttr(attrs, name) {
    return attrs == null ? null : attrIn(attrs, 0, attrs.length, name);
  }

  function docxVal(attrs) {
    return docxAttr(attrs, 'w:val');
  }

  // A switch's value: on unless it says otherwise.
  function isOn(value) {
    return value === null || !OFF.test(value);
  }

  function docxOn(attrs) {
    return isOn(docxVal(attrs));
  }

  // Word's outline levels 0 to 8 are heading levels 1 to 9; 9 is body text.
  function docxOutline(value) {
    return typeof value === 'string' && /^[0-8]$/.test(value) ? Number(value) + 1 : null;
  }

  // Sizes are kept in half-points; null when the value is not a number.
  function halfPointsOf(value) {
    if (value === null || value.trim() === '') return null;
    const number = Number(value);
    return Number.isFinite(number) ? number / 2 : null;
  }

  function halfPoints(attrs) {
    return halfPointsOf(docxVal(attrs));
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
  // onTag(tag, closing, selfClosing, attrsStart, attrsEnd, tagStart, tagEnd)
  // for each tag of a known element (tag is its entry in the table above);
  // onTag may answer a position to go on from. Comments and processing
  // instructions are passed over; one that never ends ends the reading. A tag
  // never runs past a "<"; a "<" that starts no tag is skipped.
  function docxScan(xml, onText, onTag) {
    const length = xml.length;
    let i = 0;
    while (i < length) {
      const lt = xml.indexOf('<', i);
      const textEnd = lt < 0 ? length : lt;
      if (textEnd > i) onText(i, textEnd);
      if (lt < 0) return;
      let j = lt + 1;
      const first = xml.charCodeAt(j);
      if (first === 33 && xml.startsWith('!--', j)) {
        const end = xml.indexOf('-->', lt + 4);
        if (end < 0) return;
        i = end + 3;
        continue;
      }
      if (first === 63) {
        const end = xml.indexOf('?>', lt + 2);
        if (end < 0) return;
        i = end + 2;
        continue;
      }
      const closing = first === 47;
      if (closing) j++;
      const nameStart = j;
      let slot = 0;
      for (; j < length; j++) {
        const code = xml.charCodeAt(j);
        if (code <= 32 || code === 47 || code === 60 || code === 62) break;
        slot = nameSlot(code, slot);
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
      i = j + 1;
      const tag = tagAt(xml, nameStart, nameEnd, slot);
      if (tag === null) continue;
      const selfClosing = j > nameEnd && xml.charCodeAt(j - 1) === 47;
      const next = onTag(tag, closing, selfClosing, nameEnd, selfClosing ? j - 1 : j, lt, j + 1);
      if (typeof next === 'number') i = next;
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

  // Whether text shows anything (holds more than white space as /\S/ tells
  // it); the first character alone answers for most text.
  function isVisible(text) {
    const code = text.charCodeAt(0);
    return (code > 32 && code < 127) || NOT_SPACE.test(text);
  }

  // A run's settings when text stands outside any run.
  const NO_RUN = Object.freeze({ bold: null, italic: null, size: null, font: null, hidden: false, characterStyle: null });

  // A paragraph's runs as its record gives them: bold and italic from the
  // paragraph's style where a run sets neither itself.
  function runsOf(spans, style) {
    return spans.map((span) => {
      const one = {
        text: span.text,
        bold: span.bold !== null ? span.bold : style.bold,
        italic: span.italic !== null ? span.italic : style.italic,
      };
      if (span.href) one.href = span.href;
      return one;
    });
  }

  // Reads the paragraphs in one pass over the XML. Each paragraph keeps, as
  // its text comes, what its record needs of the visible runs (whether all
  // are bold, the font and size they share, the characters at each size), so
  // no run is kept unless the caller asks for the runs.
  function docxParagraphs(xml, stylesXml, options) {
    const word = Boolean(options && options.word);
    const withRuns = Boolean(options && options.runs);
    const links = (options && options.links) || null;
    const lists = (options && options.lists) || null;
    const styles = docxStyles(stylesXml);
    const out = [];
    // The open paragraphs, innermost last, and the runs their openers and
    // open runs interrupted. Both hold state objects used again once a
    // paragraph or run has closed, so reading makes no garbage of them.
    const open = [];
    let depth = 0;
    const runs = [];
    const runPool = [];
    let paragraph = null;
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
    let attrsFrom = 0;
    let attrsTo = 0;

    // An attribute of the tag being read, read in place.
    const attr = (name) => attrIn(xml, attrsFrom, attrsTo, name);
    // Paragraphs mostly name the style the one before named: its name is
    // kept and given again rather than made anew.
    let styleName = null;

    // The style last looked up, looked up again only when another is named.
    let lastId = null;
    let lastStyle = styles.default;
    function styleOf(id) {
      if (id !== lastId) {
        lastId = id;
        lastStyle = id !== null && Object.prototype.hasOwnProperty.call(styles, id) ? styles[id] : styles.default;
      }
      return lastStyle;
    }

    function giveReason(why) {
      if (word && paragraph && paragraph.why === null) paragraph.why = why;
    }

    // What a paragraph's record needs of its visible runs: how many there
    // are, whether one is not bold or takes bold from the style, the first
    // one's font (and whether all agree), its size (null: the style's) and
    // the characters at that size, then those at any other size in order.
    function clearText(p) {
      p.text = '';
      p.visible = 0;
      p.boldOff = false;
      p.boldFromStyle = false;
      p.font = null;
      p.fontsAgree = true;
      p.size = null;
      p.sizeChars = 0;
      p.otherSizes = null;
      p.spans = withRuns ? [] : null;
    }

    // A paragraph state at this depth, made ready for a new paragraph.
    function newParagraph(at) {
      const p = open[at] || (open[at] = {
        text: '', visible: 0, boldOff: false, boldFromStyle: false, font: null, fontsAgree: true,
        size: null, sizeChars: 0, otherSizes: null, spans: null,
        style: null, level: undefined, align: null, line: null,
        numId: null, ilvl: null, markSize: null, markFont: null, n: null, why: null,
      });
      clearText(p);
      p.style = null;
      p.level = undefined;
      p.align = null;
      p.line = null;
      p.numId = null;
      p.ilvl = null;
      p.markSize = null;
      p.markFont = null;
      p.n = null;
      p.why = null;
      if (word) {
        if (tables === 0 && boxes === 0) p.n = ++number;
        if (tables > 0) p.why = 'a table';
        else if (boxes > 0) p.why = 'a text box';
        else if (controls > 0) p.why = 'a content control';
      }
      return p;
    }

    // A run state for a run opening now, with nothing set.
    function newRun() {
      const at = runs.length;
      const r = runPool[at] || (runPool[at] = { bold: null, italic: null, size: null, font: null, hidden: false, characterStyle: null });
      r.bold = null;
      r.italic = null;
      r.size = null;
      r.font = null;
      r.hidden = false;
      r.characterStyle = null;
      return r;
    }

    // The size that holds the most visible characters, a run without a size
    // of its own counting at the style's; null without visible text.
    function mostSize(p, styleSize) {
      if (p.visible === 0) return null;
      const first = p.size !== null ? p.size : styleSize;
      // As a key of a Map, -0 reads as 0.
      if (p.otherSizes === null) return first + 0;
      const tally = new Map([[first, p.sizeChars]]);
      for (const [key, amount] of p.otherSizes) {
        const size = key !== null ? key : styleSize;
        tally.set(size, (tally.get(size) || 0) + amount);
      }
      return outlineMostSize(tally);
    }

    function finish(p) {
      const style = styleOf(p.style);
      const most = mostSize(p, style.size);
      const record = {
        text: p.text,
        style: p.style,
        level: p.level !== undefined ? p.level : style.level,
        bold: p.visible > 0 && !p.boldOff && (!p.boldFromStyle || style.bold),
        center: p.align !== null ? p.align === 'center' : style.center,
        size: most !== null ? most : style.size || 0,
      };
      if (p.align !== null) record.align = p.align;
      if (p.line !== null) record.line = p.line;
      // The font and size every visible run sets itself, else null; for a
      // paragraph without visible text, the paragraph mark's own.
      const font = p.visible === 0 ? p.markFont : p.fontsAgree ? p.font : null;
      if (font !== null) record.font = font;
      const ownSize = p.visible === 0 ? p.markSize : p.otherSizes === null ? p.size : null;
      if (ownSize !== null) record.ownSize = ownSize;
      if (word) {
        record.n = p.n;
        record.why = p.why;
      }
      if (withRuns) record.runs = runsOf(p.spans, style);
      if (lists && p.numId !== null && p.numId !== '0'
        && Object.prototype.hasOwnProperty.call(lists, p.numId)) {
        record.listKind = lists[p.numId];
        record.listLevel = Number(p.ilvl) || 0;
      }
      out.push(record);
    }

    function addText(text) {
      if (!paragraph) return;
      const from = run || NO_RUN;
      if (from.hidden) {
        giveReason('hidden text');
        return;
      }
      const characterStyle = from.characterStyle;
      const bold = from.bold !== null ? from.bold : characterStyle && characterStyle.bold ? true : null;
      paragraph.text += text;
      if (withRuns) {
        const italic = from.italic !== null ? from.italic : characterStyle && characterStyle.italic ? true : null;
        paragraph.spans.push({ text, bold, italic, href });
      }
      if (!isVisible(text)) return;
      const p = paragraph;
      if (bold === false) p.boldOff = true;
      else if (bold === null) p.boldFromStyle = true;
      if (p.visible === 0) {
        p.font = from.font;
        p.size = from.size;
        p.sizeChars = text.length;
      } else {
        if (from.font !== p.font) p.fontsAgree = false;
        if (from.size === p.size) p.sizeChars += text.length;
        else {
          if (p.otherSizes === null) p.otherSizes = new Map();
          p.otherSizes.set(from.size, (p.otherSizes.get(from.size) || 0) + text.length);
        }
      }
      p.visible++;
    }

    function openParagraph(selfClosing) {
      // A paragraph opening inside another one sits in a text box: the outer
      // text read so far comes first, so everything stays in reading order.
      if (paragraph && paragraph.text !== '') {
        finish(paragraph);
        clearText(paragraph);
      }
      const p = newParagraph(depth);
      if (selfClosing) {
        finish(p);
        return;
      }
      depth++;
      paragraph = p;
      runs.push(run);
      run = null;
    }

    function closeParagraph() {
      if (depth === 0) return;
      depth--;
      paragraph = depth > 0 ? open[depth - 1] : null;
      finish(open[depth]);
      run = runs.length > 0 ? runs.pop() : null;
    }

    function paragraphProperty(kind) {
      switch (kind) {
        case KIND.P_STYLE: {
          const id = attrIn(xml, attrsFrom, attrsTo, 'w:val', styleName);
          if (id !== null && id.indexOf('&') < 0) styleName = id;
          paragraph.style = id;
          break;
        }
        case KIND.OUTLINE_LEVEL: paragraph.level = docxOutline(attr('w:val')); break;
        case KIND.JC: paragraph.align = attr('w:val'); break;
        case KIND.SPACING: {
          const line = Number(attr('w:line'));
          const rule = attr('w:lineRule');
          if (line > 0 && (rule === null || rule === 'auto')) paragraph.line = line;
          break;
        }
        case KIND.NUM_ID: paragraph.numId = attr('w:val'); break;
        case KIND.ILVL: paragraph.ilvl = attr('w:val'); break;
        default: break;
      }
    }

    function markProperty(kind) {
      if (kind === KIND.SIZE) paragraph.markSize = halfPointsOf(attr('w:val'));
      else if (kind === KIND.FONTS) paragraph.markFont = fontOf(attr);
    }

    function runProperty(kind) {
      switch (kind) {
        case KIND.BOLD: run.bold = isOn(attr('w:val')); break;
        case KIND.ITALIC: run.italic = isOn(attr('w:val')); break;
        case KIND.SIZE: run.size = halfPointsOf(attr('w:val')); break;
        case KIND.FONTS: run.font = fontOf(attr); break;
        case KIND.VANISH: run.hidden = isOn(attr('w:val')); break;
        case KIND.R_STYLE: {
          const id = attr('w:val');
          run.characterStyle = id !== null && Object.prototype.hasOwnProperty.call(styles, id) ? styles[id] : null;
          break;
        }
        default: break;
      }
    }

    function runContent(kind) {
      switch (kind) {
        case KIND.TAB:
        case KIND.PTAB:
          addText('\t');
          break;
        case KIND.BREAK:
          if (attr('w:type') !== 'page') addText('\n');
          break;
        case KIND.NO_BREAK_HYPHEN:
          addText('\u2011');
          break;
        case KIND.SYMBOL:
          addText(symbolOf(attr('w:char')));
          break;
        default: break;
      }
    }

    function onTag(tag, closing, selfClosing, attrsStart, attrsEnd) {
      if (!closing && tag.reason !== null) giveReason(tag.reason);
      const kind = tag.kind;
      if (!selfClosing) {
        const step = closing ? -1 : 1;
        if (kind === KIND.TABLE) tables = Math.max(0, tables + step);
        else if (kind === KIND.TEXT_BOX) boxes = Math.max(0, boxes + step);
        else if (kind === KIND.CONTROL) controls = Math.max(0, controls + step);
      }
      if (tag.skipped) {
        if (closing) skip = Math.max(0, skip - 1);
        else if (!selfClosing) skip++;
        return;
      }
      if (skip > 0) return;
      switch (kind) {
        case KIND.P:
          if (closing) closeParagraph();
          else openParagraph(selfClosing);
          return;
        case KIND.P_PR:
          inParagraphProperties = !closing && !selfClosing;
          inRunProperties = false;
          return;
        case KIND.R_PR:
          inRunProperties = !closing && !selfClosing;
          return;
        case KIND.R:
          if (closing) run = runs.length > 0 ? runs.pop() : null;
          else if (!selfClosing) {
            runs.push(run);
            run = newRun();
          }
          return;
        case KIND.T:
          inText = !closing && !selfClosing;
          return;
        case KIND.HYPERLINK:
          attrsFrom = attrsStart;
          attrsTo = attrsEnd;
          if (closing) href = null;
          else if (!selfClosing) href = linkOf(links, attr('r:id'));
          return;
        default: break;
      }
      if (closing) return;
      attrsFrom = attrsStart;
      attrsTo = attrsEnd;
      if (inRunProperties) {
        if (run !== null) runProperty(kind);
        else if (paragraph) markProperty(kind);
      } else if (inParagraphProperties) {
        if (paragraph) paragraphProperty(kind);
      } else if (run !== null) {
        runContent(kind);
      }
    }

    if (typeof xml === 'string') {
      docxScan(xml, (start, end) => {
        if (inText && skip === 0) addText(decodeDocxEntities(xml.substring(start, end)));
      }, onTag);
    }
    // A document cut short still gives the text it had.
    while (depth > 0) closeParagraph();
    return out;
  }

  // A run's font, given how to read an attribute of its w:rFonts.
  function fontOf(attr) {
    const ascii = attr('w:ascii');
    return ascii !== null ? ascii : attr('w:hAnsi');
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
    }, (tag, closing, selfClosing, attrsStart, attrsEnd, tagStart, tagEnd) => {
      if (!closing && tag.plainSkipped) {
        if (selfClosing) return undefined;
        const after = closingAfter(tag.name, tagEnd);
        return after < 0 ? undefined : after;
      }
      const kind = tag.kind;
      if (kind === KIND.T) inText = !closing && !selfClosing;
      else if (selfClosing && (kind === KIND.TAB || kind === KIND.BREAK)) out += ' ';
      else if (closing && kind === KIND.P) out += ' ';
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
    const byKind = new Map([[KIND.COMMENT_START, starts], [KIND.COMMENT_END, ends], [KIND.COMMENT_REFERENCE, references]]);
    docxScan(xml, ignoreText, (tag, closing, selfClosing, attrsStart, attrsEnd, tagStart, tagEnd) => {
      const map = byKind.get(tag.kind);
      if (closing || !selfClosing || map === undefined) return;
      const id = docxAttr(xml.slice(attrsStart, attrsEnd), 'w:id');
      if (id === null) return;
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
    docxScan(extendedXml, ignoreText, (tag, closing, selfClosing, attrsStart, attrsEnd) => {
      if (closing || tag.kind !== KIND.COMMENT_EX) return;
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
    docxScan(xml, ignoreText, (tag, closing, selfClosing, attrsStart, attrsEnd) => {
      if (closing || tag.kind !== KIND.RELATIONSHIP) return;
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
