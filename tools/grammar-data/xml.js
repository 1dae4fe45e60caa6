'use strict';
// A small XML reader for the grammar checker's rule files: elements,
// attributes, text, comments, CDATA and processing instructions, with the
// general entities the file's own <!DOCTYPE> declares expanded (the rule
// files keep word lists and character classes there, "&apostrophe;" and the
// like). Anything else a DTD may hold is skipped. The rule files are
// well-formed; what this reader cannot read stops the build with its line.
//
// An element is {name, attrs: {name: value}, children: [element or text], line}.

const PREDEFINED = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
const NAME = /[A-Za-z_:][\w.:-]*/y;
const SPACE = /\s*/y;

// The line of `at` in the file as written: `spliced` lists the entity
// values read in place of their references, in the order read.
function lineAt(text, at, spliced = []) {
  let line = 1;
  for (let i = text.indexOf('\n'); i >= 0 && i < at; i = text.indexOf('\n', i + 1)) line++;
  for (const s of spliced) {
    if (s.from >= at) break;
    const inside = Math.min(at, s.to);
    line -= text.slice(s.from, inside).split('\n').length - 1;
  }
  return line;
}

function fail(where, text, at, reason, spliced) {
  throw new Error(`${where} line ${lineAt(text, at, spliced)}: ${reason}`);
}

// The replacement text of "&…;" references in `raw`, entities expanded as
// they are met (an entity naming itself, directly or not, is refused).
function expand(raw, entities, where, text, at, spliced, open = new Set()) {
  return raw.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[A-Za-z_][\w.-]*);|&/g, (whole, ref) => {
    if (!ref) fail(where, text, at, 'a bare "&"', spliced);
    if (ref.startsWith('#x')) return String.fromCodePoint(parseInt(ref.slice(2), 16));
    if (ref.startsWith('#')) return String.fromCodePoint(parseInt(ref.slice(1), 10));
    if (ref in PREDEFINED) return PREDEFINED[ref];
    if (!entities.has(ref)) fail(where, text, at, `undeclared entity &${ref};`, spliced);
    if (open.has(ref)) fail(where, text, at, `entity &${ref}; refers to itself`, spliced);
    const value = expand(entities.get(ref), entities, where, text, at, spliced, new Set([...open, ref]));
    if (value.includes('<')) fail(where, text, at, `entity &${ref}; holds elements where only text may stand`, spliced);
    return value;
  });
}

// The internal subset of a DOCTYPE from `at` (just after its "["): the
// <!ENTITY name "value"> declarations are kept, other declarations, comments
// and processing instructions skipped (quoted values may hold "]" or ">").
// Answers where the subset ends (just after its "]").
function readSubset(text, at, entities, where) {
  for (;;) {
    while (/\s/.test(text[at] || '')) at++;
    if (at >= text.length) fail(where, text, at, 'unclosed DOCTYPE');
    if (text[at] === ']') return at + 1;
    if (text.startsWith('<!--', at)) {
      const end = text.indexOf('-->', at + 4);
      if (end < 0) fail(where, text, at, 'unclosed comment');
      at = end + 3;
      continue;
    }
    if (text[at] !== '<') fail(where, text, at, 'not a declaration');
    const start = at;
    let quote = '';
    for (at++; at < text.length && (quote || text[at] !== '>'); at++) {
      if (quote) { if (text[at] === quote) quote = ''; } else if (text[at] === '"' || text[at] === "'") quote = text[at];
    }
    if (at >= text.length) fail(where, text, start, 'unclosed declaration');
    at++;
    const m = /^<!ENTITY\s+([A-Za-z_][\w.-]*)\s+(?:"([^"]*)"|'([^']*)')\s*>$/.exec(text.slice(start, at));
    if (m && !entities.has(m[1])) entities.set(m[1], m[2] ?? m[3]);
    else if (!m && text.startsWith('<!ENTITY', start) && !/^<!ENTITY\s+%/.test(text.slice(start, at))) {
      fail(where, text, start, 'an entity declaration this reader cannot read');
    }
  }
}

function readXml(text, where) {
  const entities = new Map();
  const spliced = [];
  const failHere = (at, reason) => fail(where, text, at, reason, spliced);
  // Lines of element starts, counted as the reader moves on.
  let counted = 0;
  let line = 1;
  function lineOf(pos) {
    for (let i = text.indexOf('\n', counted); i >= 0 && i < pos; i = text.indexOf('\n', i + 1)) {
      if (!spliced.some((s) => i >= s.from && i < s.to)) line++;
    }
    counted = Math.max(counted, pos);
    return line;
  }
  const root = { name: '', attrs: {}, children: [], line: 1 };
  const open = [root];
  let at = 0;

  function skip(pattern) {
    pattern.lastIndex = at;
    const m = pattern.exec(text);
    at = pattern.lastIndex;
    return m;
  }
  function name() {
    NAME.lastIndex = at;
    const m = NAME.exec(text);
    if (!m) failHere( at, 'a name was expected');
    at = NAME.lastIndex;
    return m[0];
  }
  function until(end, what) {
    const stop = text.indexOf(end, at);
    if (stop < 0) failHere( at, `unclosed ${what}`);
    const body = text.slice(at, stop);
    at = stop + end.length;
    return body;
  }
  function addText(raw, start) {
    if (raw !== '') open[open.length - 1].children.push(expand(raw, entities, where, text, start, spliced));
  }

  // An entity whose value holds elements (a shared list of antipatterns) is
  // read in place of its reference; the lines of messages stay those of the
  // file as written.
  function spliceEntity(raw, start) {
    for (const m of raw.matchAll(/&([A-Za-z_][\w.-]*);/g)) {
      const value = entities.get(m[1]);
      if (value === undefined || !value.includes('<')) continue;
      const ref = start + m.index;
      text = text.slice(0, ref) + value + text.slice(ref + m[0].length);
      spliced.push({ from: ref, to: ref + value.length, lines: value.split('\n').length - 1 });
      return ref;
    }
    return -1;
  }

  while (at < text.length) {
    const lt = text.indexOf('<', at);
    const stop = lt < 0 ? text.length : lt;
    if (stop > at) {
      if (open.length === 1 && text.slice(at, stop).trim() !== '') failHere( at, 'text outside the root element');
      const ref = open.length > 1 ? spliceEntity(text.slice(at, stop), at) : -1;
      if (ref >= 0) {
        addText(text.slice(at, ref), at);
        at = ref;
        continue;
      }
      if (open.length > 1) addText(text.slice(at, stop), at);
      at = stop;
      continue;
    }
    const start = at;
    if (text.startsWith('<!--', at)) { at += 4; until('-->', 'comment'); continue; }
    if (text.startsWith('<?', at)) { at += 2; until('?>', 'processing instruction'); continue; }
    if (text.startsWith('<![CDATA[', at)) {
      at += 9;
      const body = until(']]>', 'CDATA section');
      open[open.length - 1].children.push(body);
      continue;
    }
    if (text.startsWith('<!DOCTYPE', at)) {
      const bracket = text.indexOf('[', at);
      const close = text.indexOf('>', at);
      if (bracket >= 0 && bracket < close) at = readSubset(text, bracket + 1, entities, where);
      at = text.indexOf('>', at) + 1;
      if (at === 0) failHere( start, 'unclosed DOCTYPE');
      continue;
    }
    if (text.startsWith('</', at)) {
      at += 2;
      const closing = name();
      skip(SPACE);
      if (text[at] !== '>') failHere( at, `"${closing}" end tag not closed`);
      at++;
      const element = open.pop();
      if (open.length === 0 || element.name !== closing) failHere( start, `</${closing}> closes <${element.name}>`);
      continue;
    }
    at++;
    const element = { name: name(), attrs: {}, children: [], line: lineOf(start) };
    for (;;) {
      skip(SPACE);
      if (text.startsWith('/>', at)) { at += 2; open[open.length - 1].children.push(element); break; }
      if (text[at] === '>') { at++; open[open.length - 1].children.push(element); open.push(element); break; }
      const attr = name();
      skip(SPACE);
      if (text[at] !== '=') failHere( at, `attribute ${attr} has no value`);
      at++;
      skip(SPACE);
      const quote = text[at];
      if (quote !== '"' && quote !== "'") failHere( at, `attribute ${attr} is not quoted`);
      at++;
      const valueAt = at;
      element.attrs[attr] = expand(until(quote, 'attribute'), entities, where, text, valueAt, spliced);
    }
    if (open.length === 1 && root.children.length > 1) failHere( start, 'a second root element');
  }
  if (open.length > 1) failHere( text.length, `<${open[open.length - 1].name}> is never closed`);
  const top = root.children.filter((c) => typeof c !== 'string');
  if (top.length !== 1) failHere( 0, 'no root element');
  return top[0];
}

// The element children of an element, by name when one is given.
function elements(element, name) {
  return element.children.filter((c) => typeof c !== 'string' && (name === undefined || c.name === name));
}

// An element's own text, its child elements left out.
function ownText(element) {
  return element.children.filter((c) => typeof c === 'string').join('');
}

module.exports = { readXml, elements, ownText };
