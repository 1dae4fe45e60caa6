'use strict';
// Consistency of punctuation: the way a book mostly sets its dialogue quotes,
// quotation marks, dashes and ellipses is taken as right and the other way is
// flagged; spacing slips and the Chicago style's punctuation and numbers are
// flagged as slips. Each check is a locator and a summary made from the same
// findings, so what is counted, marked and fixed is always the same. The
// per-line work is kept per paragraph; the book's way is kept per text.

// ---- shared ----
// Each check's per-line work is a named function kept per line by its text.

const CONSISTENCY_QUOTE_CHARS = '"\'\u201C\u201D\u2018\u2019';
const CONSISTENCY_LETTER = /[A-Za-z\u00C0-\u024F]/;
const CONSISTENCY_DIGIT = /[0-9]/;

// A scene break: a line with no letter or digit in it (* * *, ---, # # #).
function consistencySceneBreak(line) {
  return !/[\p{L}\p{N}]/u.test(line);
}

// Line findings (offsets in the line) shifted to the text, through a line memo.
function consistencyLineFindings(text, memo) {
  const found = [];
  byLine(text, memo, (list, at) => {
    for (const f of list) found.push({ ...f, start: f.start + at, end: f.end + at });
  });
  return found;
}

// The most used key of a count map: the key, 'tie' when the top two are equal,
// '' when nothing was counted.
function consistencyMajority(counts) {
  const pairs = Object.entries(counts).filter(([, n]) => n > 0).sort((a, b) => b[1] - a[1]);
  if (pairs.length === 0) return '';
  if (pairs.length > 1 && pairs[0][1] === pairs[1][1]) return 'tie';
  return pairs[0][0];
}

function consistencyCapital(s) {
  return s === '' ? s : s[0].toUpperCase() + s.slice(1);
}

// others and labels for each key found, from `fixOf(key)` → [with, label].
function consistencyFixes(entry, fixOf) {
  entry.others = {};
  entry.labels = {};
  for (const key of Object.keys(entry.items)) {
    const [other, label] = fixOf(key);
    if (typeof other === 'string') entry.others[key] = other;
    entry.labels[key] = label;
  }
  entry.exact = true;
  return entry;
}

// ---- dialogue quotes ----

const DIALOGUE_QUOTE_FORMS = Object.freeze({
  double: { curly: '\u201C\u201D', straight: '""' },
  single: { curly: '\u2018\u2019', straight: "''" },
});
const DIALOGUE_QUOTE_MAX_WORDS = 6;
const DIALOGUE_QUOTE_AFTER = /(?:^|[^\p{L}])(?:of|and|or|like|as|than)[ \t]+$/iu;

// A few words quoted inside a sentence of narration ("the sound of 'hello' in
// the hall"): a use of quotes, no line of dialogue.
function dialogueQuoteInNarration(text, r) {
  const lineStart = text.lastIndexOf('\n', r.start - 1) + 1;
  if (!DIALOGUE_QUOTE_AFTER.test(text.slice(Math.max(lineStart, r.start - 20), r.start))) return false;
  if (!/^ \p{Ll}/u.test(text.slice(r.end, r.end + 2))) return false;
  return countManuscriptWords(text.slice(r.start + 1, r.end - 1)) <= DIALOGUE_QUOTE_MAX_WORDS;
}

const dialogueQuotesKept = keptAnswers((text) => {
  const q = dialogueQuotes(text);
  const found = [];
  if (q.style) {
    const form = DIALOGUE_QUOTE_FORMS[q.style][q.curly ? 'curly' : 'straight'];
    let before = null;
    for (const r of q.ranges) {
      // A speech carried on from a paragraph left open reopens its quote there.
      const carried = before !== null && before.open && /^\s*$/.test(text.slice(before.end, r.start));
      before = r;
      if (r.kind === q.style || r.open || r.cont || carried || r.end - r.start < 2) continue;
      if (r.kind === 'single' && dialogueQuoteInNarration(text, r)) continue;
      const marks = text[r.start] + '\u2026' + text[r.end - 1];
      found.push({ start: r.start, end: r.end, kind: 'word', keys: [r.kind], marks, with: form });
    }
  }
  return { found, style: q.style || '', doubles: q.doubles, singles: q.singles };
});

function dialogueQuoteFindings(text) {
  return proseHooked('dialogueQuotes', text, dialogueQuotesKept(text).found);
}

function findDialogueQuotes(text, opts, ctx) {
  const kept = dialogueQuotesKept(text);
  const found = ctx ? ctx.found('dialogueQuotes') : dialogueQuoteFindings(text);
  const entry = summariseFindings(found);
  entry.others = {};
  entry.labels = {};
  for (const f of found) {
    const key = f.keys[0];
    if (Object.hasOwn(entry.others, key)) continue;
    entry.others[key] = f.with;
    entry.labels[key] = `${f.marks} \u2192 ${f.with[0]}\u2026${f.with[1]}`;
  }
  entry.exact = true;
  entry.pair = true;
  entry.style = kept.style;
  entry.doubles = kept.doubles;
  entry.singles = kept.singles;
  return entry;
}

// ---- dashes ----

const DASH_FORMS = Object.freeze({
  'closed-em': '\u2014',
  'spaced-em': ' \u2014 ',
  'spaced-en': ' \u2013 ',
  'double-hyphen': '--',
  'spaced-double-hyphen': ' -- ',
  'spaced-hyphen': ' - ',
});
const DASH_NAMES = Object.freeze({
  'closed-em': 'closed em dash',
  'spaced-em': 'spaced em dash',
  'spaced-en': 'spaced en dash',
  'double-hyphen': 'double hyphen',
  'spaced-double-hyphen': 'spaced double hyphen',
  'spaced-hyphen': 'spaced hyphen',
  uneven: 'a space on one side only',
  range: 'a range of numbers',
});
const DASH_RANGE_LABEL = 'Dash in a range of numbers \u2192 closed en dash (10\u201320)';
const DASH_MARK_RE = /--+|\u2014+|\u2013| - /g;

function dashIsSpace(c) {
  return c === ' ' || c === '\t';
}

// One dash found at [i, j) of the line (its mark only): its key and span, or null.
function dashAt(line, i, j) {
  let s = i;
  while (s > 0 && dashIsSpace(line[s - 1])) s--;
  let e = j;
  while (e < line.length && dashIsSpace(line[e])) e++;
  // Touching a line's start or end, or a quote mark: an interrupted line.
  if (s === 0 || e === line.length) return null;
  if (CONSISTENCY_QUOTE_CHARS.includes(line[s - 1]) || CONSISTENCY_QUOTE_CHARS.includes(line[e])) return null;
  const mark = line.slice(i, j).trim();
  const spacedBefore = s < i || line[i] === ' ';
  const spacedAfter = e > j || line[j - 1] === ' ';
  if (CONSISTENCY_DIGIT.test(line[s - 1]) && CONSISTENCY_DIGIT.test(line[e])) {
    if (mark[0] === '-' || spacedBefore || spacedAfter) return { start: s, end: e, key: 'range' };
    return null;
  }
  let key = null;
  if (mark[0] === '-') key = mark.length === 1 ? 'spaced-hyphen' : spacedBefore && spacedAfter ? 'spaced-double-hyphen' : 'double-hyphen';
  else if (mark[0] === '\u2014') key = spacedBefore && spacedAfter ? 'spaced-em' : spacedBefore || spacedAfter ? 'uneven' : 'closed-em';
  else if (spacedBefore && spacedAfter) key = 'spaced-en';
  return key === null ? null : { start: s, end: e, key };
}

function dashLineFindings(line) {
  if (consistencySceneBreak(line)) return [];
  const found = [];
  DASH_MARK_RE.lastIndex = 0;
  for (let m = DASH_MARK_RE.exec(line); m !== null; m = DASH_MARK_RE.exec(line)) {
    const dash = dashAt(line, m.index, m.index + m[0].length);
    if (dash) found.push({ start: dash.start, end: dash.end, kind: 'word', keys: [dash.key] });
    // " - " ends on a space that may start the next spaced dash.
    if (m[0] === ' - ') DASH_MARK_RE.lastIndex = m.index + 2;
  }
  return found;
}

const dashLineMemo = paragraphMemo((line) => dashLineFindings(line));

const dashesKept = keptAnswers((text) => {
  const all = consistencyLineFindings(text, dashLineMemo);
  const counts = {};
  for (const f of all) if (f.keys[0] !== 'uneven' && f.keys[0] !== 'range') bump(counts, f.keys[0]);
  const style = consistencyMajority(counts);
  const found = all.filter((f) => {
    const key = f.keys[0];
    if (key === 'range') return true;
    if (key === 'uneven') return style !== '';
    return style !== '' && style !== 'tie' && key !== style;
  });
  return { found, style, used: all.length };
});

function dashFindings(text) {
  return proseHooked('dashes', text, dashesKept(text).found);
}

function findDashes(text, opts, ctx) {
  const { style, used } = dashesKept(text);
  const entry = summariseFindings(ctx ? ctx.found('dashes') : dashFindings(text));
  const to = Object.hasOwn(DASH_FORMS, style) ? style : 'closed-em';
  consistencyFixes(entry, (key) => (key === 'range'
    ? ['\u2013', DASH_RANGE_LABEL]
    : [DASH_FORMS[to], `${consistencyCapital(DASH_NAMES[key] || key)} \u2192 ${DASH_NAMES[to]}`]));
  entry.style = style;
  entry.used = used;
  return entry;
}

// ---- curly or straight quotes ----

let QUOTE_MARK_FIX = Object.freeze({
  'straight-double-open': ['\u201C', '" \u2192 \u201C (opening)'],
  'straight-double-close': ['\u201D', '" \u2192 \u201D (closing)'],
  'straight-single-open': ['\u2018', "' \u2192 \u2018 (opening)"],
  'straight-apostrophe': ['\u2019', 'don\'t \u2192 don\u2019t (apostrophe or closing)'],
  'curly-double': ['"', '\u201C \u201D \u2192 "'],
  'curly-single': ["'", '\u2018 \u2019 \u2192 \''],
});
// The one fix for all, by the book's way.
const QUOTE_MARK_ALL = Object.freeze({ curly: 'curly instead of straight', straight: 'straight instead of curly' });
const QUOTE_MARK_RE = /["'\u201C\u201D\u2018\u2019]/g;
const QUOTE_OPENS_AFTER = /[\s([{\u201C\u2018"']/;
const QUOTE_DASH = /[-\u2013\u2014]/;
const QUOTE_CLOSING_AFTER = /[\s,.;:!?)\]}\u2026]/;

// Whether a straight mark at i stands where a quote opens.
function quoteOpeningPlace(line, i) {
  if (i === 0) return true;
  const before = line[i - 1];
  if (QUOTE_OPENS_AFTER.test(before)) return true;
  if (!QUOTE_DASH.test(before)) return false;
  const after = line[i + 1];
  return after !== undefined && !QUOTE_CLOSING_AFTER.test(after);
}

function quoteStraightSingleOpens(line, i) {
  if (!quoteOpeningPlace(line, i)) return false;
  const letters = /^[A-Za-z\u00C0-\u024F]+/.exec(line.slice(i + 1, i + 10));
  return !(letters && QUOTE_ELISIONS.has(letters[0].toLowerCase()));
}

function quoteMarkLineFindings(line) {
  const found = [];
  QUOTE_MARK_RE.lastIndex = 0;
  for (let m = QUOTE_MARK_RE.exec(line); m !== null; m = QUOTE_MARK_RE.exec(line)) {
    const i = m.index;
    // After a digit: feet and inches (5'10"), no quotation mark.
    if (i > 0 && CONSISTENCY_DIGIT.test(line[i - 1])) continue;
    let key;
    if (m[0] === '"') key = quoteOpeningPlace(line, i) ? 'straight-double-open' : 'straight-double-close';
    else if (m[0] === "'") key = quoteStraightSingleOpens(line, i) ? 'straight-single-open' : 'straight-apostrophe';
    else key = m[0] === '\u201C' || m[0] === '\u201D' ? 'curly-double' : 'curly-single';
    found.push({ start: i, end: i + 1, kind: 'word', keys: [key, 'all'] });
  }
  return found;
}

const quoteMarkLineMemo = paragraphMemo((line) => quoteMarkLineFindings(line));

const quoteMarksKept = keptAnswers((text) => {
  const all = consistencyLineFindings(text, quoteMarkLineMemo);
  let straight = 0;
  for (const f of all) if (f.keys[0].startsWith('straight')) straight++;
  const curly = all.length - straight;
  let style = '';
  if (all.length > 0) style = straight > curly ? 'straight' : curly > straight ? 'curly' : 'tie';
  const flagged = style === 'straight' ? 'curly' : style === 'curly' ? 'straight' : null;
  const found = flagged && straight > 0 && curly > 0 ? all.filter((f) => f.keys[0].startsWith(flagged)) : [];
  return { found, style, used: all.length };
});

function quoteMarkFindings(text) {
  return proseHooked('quoteMarks', text, quoteMarksKept(text).found);
}

function findQuoteMarks(text, opts, ctx) {
  const { style, used } = quoteMarksKept(text);
  const entry = summariseFindings(ctx ? ctx.found('quoteMarks') : quoteMarkFindings(text));
  consistencyFixes(entry, (key) => (Object.hasOwn(QUOTE_MARK_FIX, key) ? QUOTE_MARK_FIX[key] : [undefined, key]));
  entry.replaceMap = Object.fromEntries(Object.entries(QUOTE_MARK_FIX).map(([key, [mark]]) => [key, mark]));
  if (entry.total > 0 && Object.hasOwn(QUOTE_MARK_ALL, style)) {
    entry.others.all = 'each';
    entry.labels.all = QUOTE_MARK_ALL[style];
  }
  entry.style = style;
  entry.used = used;
  return entry;
}

// ---- ellipses ----

const ELLIPSIS_RE = /\. \. \. \.|\.\.\.\.|\u2026|\. \. \.|\.\.\./g;
// Each form as the kind it is counted as (a four-dot form is a full stop and an ellipsis).
const ELLIPSIS_KIND = Object.freeze({ '. . . .': '. . .', '....': '...', '\u2026': '\u2026', '. . .': '. . .', '...': '...' });
const ELLIPSIS_SPACED = '. . .';
const ELLIPSIS_TIGHT_BEFORE = /[A-Za-z\u00C0-\u024F0-9,;]/;

function ellipsisLineFindings(line) {
  const found = [];
  ELLIPSIS_RE.lastIndex = 0;
  for (let m = ELLIPSIS_RE.exec(line); m !== null; m = ELLIPSIS_RE.exec(line)) {
    found.push({ start: m.index, end: m.index + m[0].length, form: m[0] });
  }
  return found;
}

const ellipsisLineMemo = paragraphMemo((line) => ellipsisLineFindings(line));

// An ellipsis of another kind made the book's kind: its span, key and replacement.
function ellipsisFix(text, f, kind) {
  const four = f.form.length > 3 && f.form !== ELLIPSIS_SPACED;
  if (kind !== ELLIPSIS_SPACED) {
    return { start: f.start, end: f.end, key: f.form, with: four ? `.${kind}` : kind, label: `${f.form} \u2192 ${kind}` };
  }
  if (four) return { start: f.start, end: f.end, key: f.form, with: '. . . .', label: `${f.form} \u2192 . . . .` };
  const before = text[f.start - 1];
  if (before !== undefined && ELLIPSIS_TIGHT_BEFORE.test(before)) {
    return { start: f.start, end: f.end, key: f.form, with: ` ${kind}`, label: `${f.form} \u2192 ${kind}` };
  }
  if (before === ' ' && f.start > 1 && !/\s/.test(text[f.start - 2])) {
    return { start: f.start - 1, end: f.end, key: f.form, with: ` ${kind}`, label: `${f.form} \u2192 ${kind}` };
  }
  return { start: f.start, end: f.end, key: `^${f.form}`, with: kind, label: `${f.form} \u2192 ${kind} (at the start)` };
}

const ellipsesKept = keptAnswers((text) => {
  const all = [];
  byLine(text, ellipsisLineMemo, (list, at) => {
    for (const f of list) all.push({ start: f.start + at, end: f.end + at, form: f.form });
  });
  const counts = {};
  for (const f of all) bump(counts, ELLIPSIS_KIND[f.form]);
  const style = consistencyMajority(counts);
  const found = [];
  if (style !== '' && style !== 'tie') {
    for (const f of all) {
      if (ELLIPSIS_KIND[f.form] === style) continue;
      const fix = ellipsisFix(text, f, style);
      found.push({ start: fix.start, end: fix.end, kind: 'word', keys: [fix.key], with: fix.with, label: fix.label });
    }
  }
  return { found, style, used: all.length };
});

function ellipsisFindings(text) {
  return proseHooked('ellipses', text, ellipsesKept(text).found);
}

// Findings' own replacement and label per key (the first of each key).
function consistencyFindingFixes(entry, found) {
  entry.others = {};
  entry.labels = {};
  for (const f of found) {
    const key = f.keys[0];
    if (Object.hasOwn(entry.labels, key)) continue;
    if (typeof f.with === 'string') entry.others[key] = f.with;
    entry.labels[key] = f.label;
  }
  entry.exact = true;
  return entry;
}

function findEllipses(text, opts, ctx) {
  const { style, used } = ellipsesKept(text);
  const found = ctx ? ctx.found('ellipses') : ellipsisFindings(text);
  const entry = consistencyFindingFixes(summariseFindings(found), found);
  entry.style = style;
  entry.used = used;
  return entry;
}

// ---- spacing slips ----

const SPACING_MARK_NAMES = Object.freeze({
  ',': 'comma', '.': 'full stop', ';': 'semicolon', ':': 'colon', '!': 'exclamation mark', '?': 'question mark',
});
const SPACING_DOUBLE_RE = /[^ \t][ \t]{2,}(?=[^ \t])/g;
const SPACING_BEFORE_RE = /([A-Za-z\u00C0-\u024F"\u201D\u2019')\]])[ \t]+([,.;:!?])/g;
// A word of two letters or more, a mark, and a letter straight after it.
const SPACING_AFTER_RE = /([A-Za-z\u00C0-\u024F]{2,})([,;:!?]|\.(?=[A-Z\u00C0-\u00DE][a-z\u00DF-\u00FF]))(?=[A-Za-z\u00C0-\u024F])/g;
const SPACING_WEB = /(?:www\.|https?:|:\/\/|@|\.(?:com|org|net)\b)/i;
// A chain of short abbreviations (Lt.Col.Smith, e.g.,i.e.).
const SPACING_ABBREVIATIONS = /^(?:[A-Za-z]{1,3}\.){2,}/;
const SPACING_FACE = /^[DPpOoSsXx3](?![A-Za-z])/;

// The run of non-space characters around i.
function spacingToken(line, i) {
  let s = i;
  while (s > 0 && !/\s/.test(line[s - 1])) s--;
  let e = i;
  while (e < line.length && !/\s/.test(line[e])) e++;
  return line.slice(s, e);
}

function spacingSlip(start, end, key) {
  return { start, end, kind: 'word', keys: [key] };
}

function spacingLineFindings(line) {
  const found = [];
  SPACING_DOUBLE_RE.lastIndex = 0;
  for (let m = SPACING_DOUBLE_RE.exec(line); m !== null; m = SPACING_DOUBLE_RE.exec(line)) {
    found.push(spacingSlip(m.index + 1, m.index + m[0].length, 'double-space'));
    SPACING_DOUBLE_RE.lastIndex = m.index + m[0].length;
  }
  SPACING_BEFORE_RE.lastIndex = 0;
  for (let m = SPACING_BEFORE_RE.exec(line); m !== null; m = SPACING_BEFORE_RE.exec(line)) {
    const markAt = m.index + m[0].length - 1;
    const mark = m[2];
    const next = line[markAt + 1];
    SPACING_BEFORE_RE.lastIndex = markAt;
    if (next === '.' || (next !== undefined && CONSISTENCY_DIGIT.test(next))) continue;
    // A spaced ellipsis (". . .") is no full stop.
    if (mark === '.' && (line.startsWith(' .', markAt + 1) || line.slice(Math.max(0, markAt - 2), markAt) === '. ')) continue;
    const start = m.index + m[1].length;
    const key = `space-before${mark}`;
    const f = spacingSlip(start, markAt + 1, key);
    // A letter straight after the mark: the space moves after it.
    if (next !== undefined && CONSISTENCY_LETTER.test(next)) f.fix = { start, end: markAt + 1, with: `${mark} ` };
    found.push(f);
  }
  SPACING_AFTER_RE.lastIndex = 0;
  for (let m = SPACING_AFTER_RE.exec(line); m !== null; m = SPACING_AFTER_RE.exec(line)) {
    const markAt = m.index + m[1].length;
    const mark = m[2];
    const token = spacingToken(line, markAt);
    if (SPACING_WEB.test(token)) continue;
    if (mark === ':' && /^[A-Z][a-z]$/.test(m[1]) && m.index + 2 === markAt && (m.index === 0 || !CONSISTENCY_LETTER.test(line[m.index - 1]))) continue;
    if (mark === ':' && SPACING_FACE.test(line.slice(markAt + 1))) continue;
    if (SPACING_ABBREVIATIONS.test(token.replace(/^[^A-Za-z]+|[^A-Za-z.]+$/g, ''))) continue;
    found.push(spacingSlip(markAt, markAt + 1, `no-space-after${mark}`));
  }
  found.sort((a, b) => a.start - b.start);
  return found;
}

const spacingLineMemo = paragraphMemo((line) => spacingLineFindings(line));

function spacingFindings(text) {
  return proseHooked('spacing', text, consistencyLineFindings(text, spacingLineMemo));
}

function spacingMarkName(mark) {
  const name = SPACING_MARK_NAMES[mark];
  return /^[aeiou]/.test(name) ? `an ${name}` : `a ${name}`;
}

function spacingFixOf(key) {
  if (key === 'double-space') return [' ', 'Two spaces between words'];
  let m = /^space-before(.)$/.exec(key);
  if (m && Object.hasOwn(SPACING_MARK_NAMES, m[1])) return [m[1], `Space before ${spacingMarkName(m[1])}`];
  m = /^no-space-after(.)$/.exec(key);
  if (m && Object.hasOwn(SPACING_MARK_NAMES, m[1])) return [`${m[1]} `, `No space after ${spacingMarkName(m[1])}`];
  return [undefined, key];
}

function findSpacing(text, opts, ctx) {
  return consistencyFixes(summariseFindings(ctx ? ctx.found('spacing') : spacingFindings(text)), spacingFixOf);
}

// ---- Chicago: punctuation inside the quotes, numbers in words ----

let CHICAGO_NUMBER_WORDS = Object.freeze([
  'zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten', 'eleven', 'twelve',
  'thirteen', 'fourteen', 'fifteen', 'sixteen', 'seventeen', 'eighteen', 'nineteen',
]);
let TENS_WORDS = Object.freeze(['', '', 'twenty', 'thirty', 'forty', 'fifty', 'sixty', 'seventy', 'eighty', 'ninety']);
let NUMBER_MONTH = 'January|February|March|April|May|June|July|August|September|October|November|December'
  + '|Jan|Feb|Mar|Apr|Jun|Jul|Aug|Sep|Sept|Oct|Nov|Dec';
let NUMBER_CONTEXT = 'chapter|part|page|p|pp|room|number|no|flight|route|platform|act|scene|verse|book|volume|vol'
  + '|level|floor|apartment|flat|suite|gate|bus|line|track|year|highway|interstate|exit|channel|size|war|psalm|figure'
  + '|fig|table|item|step|grade|class|form|edition|issue|mach|cabin|section|mig|footnote|note';
const NUMBER_CONTEXT_JOINS = 'and|or|to|through';

// The second of two context numbers ("chapters 3 and 4", "pages 10 to 12"):
// made from the context words in use, again after a rules swap.
function numberContextMoreMade() {
  return new RegExp(`\\b(?:${NUMBER_CONTEXT})s?\\.?[ \\t]+[0-9][0-9, \\t]*(?:,|[ \\t](?:${NUMBER_CONTEXT_JOINS}))[ \\t]*$`, 'i');
}

let NUMBER_CONTEXT_MORE = numberContextMoreMade();
let NUMBER_UNIT = 'km|kg|cm|mm|mg|ml|lb|lbs|oz|ft|mph|kph|percent|per cent';
const NUMBER_STREET = 'Street|St|Road|Rd|Place|Square|Avenue|Ave|Lane|Gardens|Terrace|Crescent|Drive|Way|Court|Row|Hill|Mansions';
const NUMBER_MAX = 100;
const NUMBER_SHORT_LINE = 5;

// A run of digits; joined by , . or : to more digits it is one number (1,000, 3.5, 3:15).
const NUMBER_RUN_RE = /[0-9]+(?:[.,:][0-9]+)*/g;
// The figures' patterns, made from the word lists in use (again after the rules change).
const numberPatterns = keptForRules(() => ({
  after: new RegExp(
    `^(?:[%\u00B0\\p{L}]|['\u2019][0-9]|[ \\t]*(?:-+|[\u2013\u2014])[ \\t]*[0-9]|[ \\t]*(?:[ap]\\.m\\.|[ap]m\\b)|-d\\b`
    + `|[ \\t]*(?:${NUMBER_UNIT})\\b|,[ \\t]*[0-9]{4}\\b|[ \\t]+of[ \\t]+(?:${NUMBER_MONTH})\\b`
    + `|\\/[0-9]|[ \\t]+[0-9]+\\/[0-9]+|[\u00BC-\u00BE\u2150-\u215E])`, 'iu'),
  before: new RegExp(
    `(?:[:#$\u00A3\u20AC/.'\u2019-]|[0-9](?:[ \\t]*(?:-+|[\u2013\u2014])[ \\t]*)|\\b(?:${NUMBER_CONTEXT})s?\\.?[ \\t]+`
    + `|\\b(?:${NUMBER_MONTH})\\.?[ \\t]+)$`, 'i'),
  street: new RegExp(`^[ \\t]+\\p{Lu}\\p{L}*[ \\t]+(?:${NUMBER_STREET})\\b`, 'u'),
  month: new RegExp(`^(?:[ \\t]+|[ \\t]*,[ \\t]*)(?:${NUMBER_MONTH})\\b`),
}));
const NUMBER_LIST_ITEM = /^[ \t]*$/;
// A citation's short abbreviation before a figure ("BRACTON, L. 3, C. 3").
const NUMBER_CITED_AFTER = /(?:^|[^A-Za-z])[A-Z][a-z]?\.[ \t]+$/;
const NUMBER_SENTENCE_NOT_AFTER = /(?:\u2014|(?:^|[^\p{L}])\p{L}{1,2}\.)[ \t]*$/u;

// A number up to a hundred in words: "seven", "forty-two", "a hundred".
function numberInWords(n) {
  if (n >= NUMBER_MAX) return 'a hundred';
  if (n < CHICAGO_NUMBER_WORDS.length) return CHICAGO_NUMBER_WORDS[n];
  const tens = TENS_WORDS[Math.floor(n / 10)];
  return n % 10 === 0 ? tens : `${tens}-${CHICAGO_NUMBER_WORDS[n % 10]}`;
}

// After a comma a figure is kept (a list, a date) unless the sentence reads on
// in words: "the girls, 3 of them, ran" is a number to spell out.
function commaThenFigure(line, start, end) {
  if (!/\p{Ll},[ \t]+$/u.test(line.slice(Math.max(0, start - 4), start))) return false;
  const after = line.slice(end, end + 40);
  if (!/^(?:-\p{Ll}|[ \t]+\p{Ll})/u.test(after)) return false;
  if (numberPatterns().month.test(after)) return false;
  const sentence = sentenceAround(line, start);
  return !/[0-9]/.test(line.slice(sentence.start, start)) && !/[0-9]/.test(line.slice(end, sentence.end));
}

function sentenceAround(line, at) {
  const { bounds } = proseLineSentenceMemo(line);
  for (let i = 0; i < bounds.length; i += 2) if (bounds[i] <= at && at < bounds[i + 1]) return { start: bounds[i], end: bounds[i + 1] };
  return { start: 0, end: line.length };
}

// Whether the number at [start, end) of the line is one Chicago leaves as figures.
function numberLeftAsFigure(line, start, end) {
  const digits = line.slice(start, end);
  if (!/^[0-9]{1,3}$/.test(digits) || Number(digits) > NUMBER_MAX) return true;
  if (digits.length > 1 && digits[0] === '0') return true;
  const patterns = numberPatterns();
  const after = line.slice(end, end + 40);
  if (patterns.after.test(after) || patterns.street.test(after)) return true;
  const before = line.slice(Math.max(0, start - 40), start);
  if (patterns.before.test(before) || NUMBER_CONTEXT_MORE.test(before) || NUMBER_CITED_AFTER.test(before)) return true;
  if (/,[ \t]*$/.test(before) && !commaThenFigure(line, start, end)) return true;
  if (line[start - 1] === '(' && line[end] === ')') return true;
  if (NUMBER_LIST_ITEM.test(before) && /^(?:\.[ \t]|\))/.test(after)) return true;
  if (/^[ \t]*(?:&|\+|x|\u00D7|=)/.test(after)) return true;
  return false;
}

const CHICAGO_QUOTE_RE = /(["\u201D])([.,])/g;
const CHICAGO_QUOTE_NOT_AFTER = /[\s0-9?!]/;

function chicagoLineFindings(line) {
  const found = [];
  CHICAGO_QUOTE_RE.lastIndex = 0;
  for (let m = CHICAGO_QUOTE_RE.exec(line); m !== null; m = CHICAGO_QUOTE_RE.exec(line)) {
    const i = m.index;
    if (i === 0 || CHICAGO_QUOTE_NOT_AFTER.test(line[i - 1])) continue;
    if (line.startsWith('...', i + 1)) continue;
    found.push({ start: i, end: i + 2, kind: 'word', keys: [m[0]] });
  }
  const short = countManuscriptWords(line) <= NUMBER_SHORT_LINE;
  if (!short) {
    NUMBER_RUN_RE.lastIndex = 0;
    for (let m = NUMBER_RUN_RE.exec(line); m !== null; m = NUMBER_RUN_RE.exec(line)) {
      const start = m.index;
      const end = start + m[0].length;
      if (start > 0 && CONSISTENCY_LETTER.test(line[start - 1])) continue;
      if (numberLeftAsFigure(line, start, end)) continue;
      const opens = atSentenceStart(line, start) && !NUMBER_SENTENCE_NOT_AFTER.test(line.slice(Math.max(0, start - 6), start));
      found.push({ start, end, kind: 'word', keys: [opens ? `^${m[0]}` : m[0]] });
    }
  }
  found.sort((a, b) => a.start - b.start);
  return found;
}

const chicagoLineMemo = paragraphMemo((line) => chicagoLineFindings(line));

// Places a dialogue punctuation finding already covers: counted there, not twice.
function chicagoWithoutDialoguePunct(text, found) {
  const punct = proseFunction('dialoguePunctFindings');
  if (!punct || found.length === 0) return found;
  const taken = punct(text);
  if (!Array.isArray(taken) || taken.length === 0) return found;
  return found.filter((f) => !taken.some((t) => t.start < f.end && t.end > f.start));
}

const chicagoKept = keptAnswers((text) => consistencyLineFindings(text, chicagoLineMemo));

function chicagoFindings(text) {
  return proseHooked('chicago', text, chicagoWithoutDialoguePunct(text, chicagoKept(text)));
}

function chicagoFixOf(key) {
  if (key.length === 2 && (key[1] === '.' || key[1] === ',')) {
    return [key[1] + key[0], key[1] === ',' ? 'Comma outside the closing quote' : 'Full stop outside the closing quote'];
  }
  const opens = key[0] === '^';
  const digits = opens ? key.slice(1) : key;
  if (!/^[0-9]+$/.test(digits)) return [undefined, key];
  const words = numberInWords(Number(digits));
  return opens ? [consistencyCapital(words), `${digits} \u2192 ${consistencyCapital(words)} (starting a sentence)`] : [words, `${digits} \u2192 ${words}`];
}

function findChicago(text, opts, ctx) {
  return consistencyFixes(summariseFindings(ctx ? ctx.found('chicago') : chicagoFindings(text)), chicagoFixOf);
}
