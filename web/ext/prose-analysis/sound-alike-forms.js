'use strict';
// The forms of the sound-alike and one-word-or-two rules, and how a rule's
// pattern is made ready to run. A rule is {re, to} (a pattern and its fix),
// a word template saRule(source, map) or a pattern with a map
// saMapped(re, map); guards it may carry: notAfter (tested on the 20
// characters before the word), narrationOnly, lowerOnly, caps and, for one
// word or two, atStart. Each top-level alternative of a pattern holds exactly
// one capture group: the word the finding is on.

const SA_DEFAULT_FLAGS = 'gi';
const SA_NOT_AFTER_REACH = 20;
const SA_APOSTROPHES = '[\'\u2019]';
const SA_HYPHENS = '-\u2010\u2011';

function saEscapeText(text) {
  return text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&').replace(/'/g, SA_APOSTROPHES);
}

// The capture group of a map's keys, longest first, each straight apostrophe
// matching either apostrophe.
function saKeysGroup(map) {
  const keys = Object.keys(map).sort((a, b) => b.length - a.length || (a < b ? -1 : a > b ? 1 : 0));
  return `(${keys.map(saEscapeText).join('|')})`;
}

// A word template's pattern source: each letter W that is neither escaped nor
// followed by a small letter becomes the group of the map's keys.
function saTemplateSource(source, map) {
  const group = saKeysGroup(map);
  return source.replace(/(\\?)W(?![a-z])/g, (whole, slash) => (slash ? whole : group));
}

function saRule(source, map, flags = SA_DEFAULT_FLAGS) {
  const rule = { re: new RegExp(saTemplateSource(source, map), flags), src: source, map };
  if (flags !== SA_DEFAULT_FLAGS) rule.flags = flags;
  return rule;
}

function saMapped(re, map) {
  return { re, map };
}

// A notAfter that leaves the word alone unless one of `words` (a pattern's
// alternatives) stands right before it, within the 20 characters notAfter
// reads. The rule's own pattern then starts at its word, which every engine
// searches for quickly; a look-behind in its place would make the web view's
// engine run the whole pattern without its compiler.
function saOnlyAfter(words) {
  return new RegExp(String.raw`^(?![\s\S]*\b(?:${words})\s+$)`, 'i');
}

// Small letters with every U+2019 made a straight apostrophe, the same length
// as the text so positions carry over.
function saSmallStraight(text) {
  const lower = text.toLowerCase();
  if (lower.length === text.length) return lower.replace(/\u2019/g, '\'');
  let out = '';
  for (const c of text) {
    const l = c.toLowerCase();
    out += l.length === c.length ? l : c;
  }
  return out.replace(/\u2019/g, '\'');
}

// The book's apostrophe: curly when it has at least as many curly ones as straight.
function saBookApostrophe(text) {
  let curly = 0;
  let straight = 0;
  for (let at = text.indexOf('\u2019'); at >= 0; at = text.indexOf('\u2019', at + 1)) curly++;
  for (let at = text.indexOf('\''); at >= 0; at = text.indexOf('\'', at + 1)) straight++;
  return curly >= straight ? '\u2019' : '\'';
}

function saStartsWithCapital(word) {
  return /^\p{Lu}/u.test(word);
}

function saFirstCapital(text) {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

function saIsHyphen(c) {
  return c !== undefined && c !== '' && SA_HYPHENS.includes(c);
}

// Whether a pattern holds a capture group inside a look-around, whose text
// then lies outside the match: the word's start is read from the match's
// group positions for such a rule.
function saCapturesInLookAround(source) {
  const stack = [];
  let around = 0;
  for (let i = 0; i < source.length; i++) {
    const c = source[i];
    if (c === '\\') {
      i++;
    } else if (c === '[') {
      while (i < source.length && source[i] !== ']') i += source[i] === '\\' ? 2 : 1;
    } else if (c === '(') {
      const look = /^\(\?<?[=!]/.test(source.slice(i, i + 4));
      const capturing = source[i + 1] !== '?' || (source[i + 2] === '<' && !'=!'.includes(source[i + 3]));
      if (capturing && around > 0) return true;
      stack.push(look);
      if (look) around++;
    } else if (c === ')') {
      if (stack.pop()) around--;
    }
  }
  return false;
}

// A rule made ready to run, once per set of rules: its pattern global, with
// "n't" matching either apostrophe; the same pattern sticky and recording
// where groups start, made only when a match needs it; its notAfter pattern
// without state; whether it looks ahead for a hyphen itself; its required
// words and, when every match starts at one of them, the pattern sticky to
// try it at each place they occur.
function saCompileRule(rule) {
  const source = rule.re.source.replace(/n't/g, `n${SA_APOSTROPHES}t`);
  const flags = rule.re.flags.replace(/[gyd]/g, '');
  let sticky = null;
  const required = saRequiredParts(source);
  const notAfter = rule.notAfter ? new RegExp(rule.notAfter.source, rule.notAfter.flags.replace(/[gy]/g, '')) : null;
  return {
    rule,
    re: new RegExp(source, flags + 'g'),
    sticky() {
      if (!sticky) sticky = new RegExp(source, flags + 'dy');
      return sticky;
    },
    groupsOutside: saCapturesInLookAround(source),
    notAfter,
    hyphenAhead: /\(\?[=!][^()]*-/.test(source),
    required: required && required.words,
    atWord: required !== null && required.atWord,
    atPlace: new RegExp(source, flags + 'y'),
  };
}

// The word of a match: the first capture group that took part, and where it starts.
function saMatchWord(compiled, text, m) {
  let k = 1;
  while (k < m.length && m[k] === undefined) k++;
  if (k >= m.length || m[k] === '') return null;
  const word = m[k];
  if (!compiled.groupsOutside) {
    const at = m[0].indexOf(word);
    if (at >= 0 && m[0].indexOf(word, at + 1) < 0) return { word, start: m.index + at };
  }
  const sticky = compiled.sticky();
  sticky.lastIndex = m.index;
  const again = sticky.exec(text);
  return again && again.indices[k] ? { word, start: again.indices[k][0] } : null;
}

// Whether the hyphen rule leaves the word out: a hyphen right before or after
// the word outside the match, right after the match or right before it.
function saHyphenated(text, m, start, end) {
  const matchEnd = m.index + m[0].length;
  const outside = (at) => at < m.index || at >= matchEnd;
  return (saIsHyphen(text[start - 1]) && outside(start - 1)) || (saIsHyphen(text[end]) && outside(end))
    || saIsHyphen(text[matchEnd]) || saIsHyphen(text[m.index - 1]);
}

// A rule's fix for a word: its `to`, else the word's map entry, else the word.
function saFixOf(rule, word) {
  if (typeof rule.to === 'string') return rule.to;
  const key = saSmallStraight(word);
  return rule.map && Object.hasOwn(rule.map, key) ? rule.map[key] : word;
}
