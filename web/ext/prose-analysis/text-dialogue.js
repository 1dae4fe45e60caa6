'use strict';
// Dialogue: where quoted speech runs, in double quotes (a paragraph at a
// time) and in single quotes (British style, told apart from apostrophes),
// the spoken words, the narration with the dialogue blanked, the share of the
// text that is spoken, and speech tags after a closing quote.

let SPEECH_VERBS = new Set([
  'said', 'says', 'asked', 'asks', 'replied', 'replies', 'answered', 'answers', 'whispered', 'whispers', 'shouted',
  'shouts', 'called', 'told', 'added', 'adds', 'continued', 'murmured', 'murmurs', 'muttered', 'mutters', 'yelled',
  'yells', 'cried', 'repeated', 'agreed', 'explained', 'hissed', 'snapped', 'growled', 'barked', 'retorted',
  'exclaimed', 'snarled', 'declared', 'announced', 'interjected', 'stated', 'bellowed', 'roared', 'shrieked',
  'screamed', 'whimpered', 'mused', 'quipped', 'blurted', 'insisted', 'admitted', 'protested', 'demanded', 'begged',
  'pleaded', 'warned', 'promised', 'suggested', 'offered', 'corrected', 'conceded', 'lied', 'teased',
]);
// Words an opening single quote may elide ('em, 'tis, 'twas): no dialogue.
let QUOTE_ELISIONS = new Set([
  'em', 'til', 'tis', 'twas', 'twere', 'cause', 'cos', 'round', 'n', 'bout', 'nuff', 'kay', 'neath', 'ere', 'un', 'uns',
]);
// After a closing quote: the "said she" order (group 1 the verb) and the
// "she said" order (group 2 the verb), each tried in a look-ahead of its own.
let TAG_AFTER_QUOTE = new RegExp('^[ \\t\\u00A0]+'
  + '(?=(?:(\\p{Ll}+)[ \\t\\u00A0]+(?:he|she|they|we|you|I|\\p{Lu}\\p{Ll}*'
  + '|(?:the|his|her|their|my|our|a|an)[ \\t\\u00A0]+\\p{Ll}+)(?!\\p{L}))?)'
  + '(?=(?:\\p{L}+[ \\t\\u00A0]+(\\p{Ll}+)(?!\\p{L}))?)', 'u');
// "the old woman asked": a speaker of two to four words after a determiner.
let TAG_NOUN_SPEAKER = /^[ \t\u00A0]+(?:the|his|her|their|my|our|a|an|your)((?:[ \t\u00A0]+\p{Ll}+){2,4})(?!\p{L})/u;
const TAG_REACH = 40;
const QUOTE_LETTER = /[A-Za-z\u00C0-\u024F]/;
const QUOTE_LETTER_OR_DIGIT = /[\p{L}\p{N}]/u;
// Before a closing mark that closes a line: its last punctuation.
const QUOTE_CLOSING_PUNCT = new Set(['.', ',', '!', '?', '\u2026', '\u2014', '\u2013', '-']);
// Before a double quote that ends a speech carried over from the paragraph before.
const QUOTE_CONT_BEFORE = new Set(['.', ',', '!', '?', '\u2026', '\u2014', "'", '\u2019', '-']);
// After a straight quote that closes a curly one.
const QUOTE_STRAIGHT_CLOSES = /[\s,.;:!?)\u2014\u2013-]/;
// After an opening mark still open at the paragraph's end: a speech that runs on.
const QUOTE_RUNS_ON = /[A-Za-z\u00C0-\u024F0-9'\u2018\u2026\u2014\u2013-]/;
const QUOTE_SPEECH_BEFORE = /(?:^|[.,:;!?\u2014\u2013-])[ \t]*$/;
const DOUBLE_QUOTES_RE = /["\u201C\u201D]/g;
const SINGLE_OPENERS_RE = /['\u2018]/g;

// ---- speech tags ----

function isTagAfter(text, pos) {
  const m = TAG_AFTER_QUOTE.exec(text.slice(pos, pos + TAG_REACH));
  return m !== null && ((m[1] !== undefined && SPEECH_VERBS.has(m[1])) || (m[2] !== undefined && SPEECH_VERBS.has(m[2])));
}

function isTagAfterWide(text, pos) {
  if (isTagAfter(text, pos)) return true;
  const m = TAG_NOUN_SPEAKER.exec(text.slice(pos, pos + TAG_REACH));
  if (!m) return false;
  const words = m[1].trim().split(/[ \t\u00A0]+/);
  return words.slice(1).some((w) => SPEECH_VERBS.has(w));
}

// ---- double quotes, one paragraph at a time ----

function proseQuoteRange(start, end, kind, curly, extra) {
  return { start, end, kind, curly, ...extra };
}

// A line's double-quoted ranges, offsets within the line.
function proseLineDoubleRanges(line) {
  const ranges = [];
  let from = 0;
  DOUBLE_QUOTES_RE.lastIndex = 0;
  const first = DOUBLE_QUOTES_RE.exec(line);
  // The end of a speech carried over from the paragraph before, with no opening mark.
  if (first && first.index > 0 && first[0] !== '\u201C' && QUOTE_CONT_BEFORE.has(line[first.index - 1])
    && (first.index + 1 === line.length || /\s/.test(line[first.index + 1]))) {
    ranges.push(proseQuoteRange(0, first.index + 1, 'double', first[0] === '\u201D', { cont: true }));
    from = first.index + 1;
  }
  let straight = -1;
  let curly = -1;
  DOUBLE_QUOTES_RE.lastIndex = from;
  for (let m = DOUBLE_QUOTES_RE.exec(line); m !== null; m = DOUBLE_QUOTES_RE.exec(line)) {
    const i = m.index;
    if (m[0] === '"') {
      const after = line[i + 1];
      if (curly >= 0 && straight < 0 && i > 0 && !/\s/.test(line[i - 1])
        && (after === undefined || QUOTE_STRAIGHT_CLOSES.test(after))) {
        // A line opened curly and closed straight is one line.
        ranges.push(proseQuoteRange(curly, i + 1, 'double', true));
        curly = -1;
      } else if (straight < 0) {
        straight = i;
      } else {
        ranges.push(proseQuoteRange(straight, i + 1, 'double', false));
        straight = -1;
      }
    } else if (m[0] === '\u201C') {
      if (straight < 0 && curly < 0) curly = i;
    } else if (curly >= 0) {
      ranges.push(proseQuoteRange(curly, i + 1, 'double', true));
      curly = -1;
    } else if (straight >= 0) {
      ranges.push(proseQuoteRange(straight, i + 1, 'double', false));
      straight = -1;
    }
  }
  for (const [open, isCurly] of [[straight, false], [curly, true]]) {
    if (open >= 0 && open + 1 < line.length && QUOTE_RUNS_ON.test(line[open + 1])) {
      ranges.push(proseQuoteRange(open, line.length, 'double', isCurly, { open: true }));
    }
  }
  return ranges;
}

const proseLineDoubleMemo = paragraphMemo(proseLineDoubleRanges);

// ---- single quotes ----

function proseSingleOpensAt(line, i) {
  const before = line[i - 1];
  const beforeOk = i === 0 || /[\s([\u2014\u2013"\u201C]/.test(before) || (i >= 2 && before === '-' && line[i - 2] === '-');
  if (!beforeOk) return false;
  const after = line[i + 1];
  if (after === undefined) return false;
  if (!(QUOTE_LETTER.test(after) || after === '\u2026' || after === '\u2014' || after === '"' || after === '\u201C'
    || line.startsWith('--', i + 1))) return false;
  const letters = /^[A-Za-z\u00C0-\u024F]{1,8}/.exec(line.slice(i + 1, i + 9));
  return !(letters && letters[0].length <= 7 && QUOTE_ELISIONS.has(letters[0].toLowerCase()));
}

function proseSingleClosesAt(line, c) {
  const after = line[c + 1];
  if (after !== undefined && QUOTE_LETTER_OR_DIGIT.test(after)) return false;
  const b1 = line[c - 1];
  if (QUOTE_CLOSING_PUNCT.has(b1)) return true;
  if ((b1 === '"' || b1 === '\u201D') && QUOTE_CLOSING_PUNCT.has(line[c - 2])) return true;
  if (isTagAfter(line, c + 1)) return true;
  return (after === ',' || after === '?' || after === '!') && isTagAfter(line, c + 2);
}

// What one paragraph's single quotes need, worked out once for all its
// opening quotes: where its double quotes stand, and for each closing mark the
// positions that close a line with, for an even and an odd number of double
// quotes before them, the next such position at or after each.
function proseSingleLineFacts(line) {
  const doubles = [];
  DOUBLE_QUOTES_RE.lastIndex = 0;
  for (let m = DOUBLE_QUOTES_RE.exec(line); m !== null; m = DOUBLE_QUOTES_RE.exec(line)) doubles.push(m.index);
  const closers = new Map();
  const closerList = (mark) => {
    if (closers.has(mark)) return closers.get(mark);
    const at = [];
    for (let c = line.indexOf(mark); c >= 0; c = line.indexOf(mark, c + 1)) {
      if (proseSingleClosesAt(line, c)) at.push(c);
    }
    // next[p][k]: the first closing position from index k on with
    // double-quote parity p before it (-1: none).
    const next = [new Array(at.length + 1).fill(-1), new Array(at.length + 1).fill(-1)];
    for (let k = at.length - 1; k >= 0; k--) {
      const parity = proseCountBefore(doubles, at[k]) & 1;
      next[parity][k] = at[k];
      next[1 - parity][k] = next[1 - parity][k + 1];
    }
    const list = { at, next };
    closers.set(mark, list);
    return list;
  };
  return { doubles, closerList };
}

// How many sorted positions lie before `pos`.
function proseCountBefore(sorted, pos) {
  let lo = 0;
  let hi = sorted.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (sorted[mid] < pos) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// The closing mark of the single quote opened at i, or -1.
function proseSingleCloseFor(line, i, facts) {
  const mark = line[i] === '\u2018' ? '\u2019' : "'";
  const dqBefore = proseCountBefore(facts.doubles, i);
  let limit = line.length;
  // A double quote left unpaired after the opening quote ends the search.
  if ((facts.doubles.length - dqBefore) % 2 === 1) limit = facts.doubles[facts.doubles.length - 1];
  if (mark === '\u2019') {
    const nextOpen = line.indexOf('\u2018', i + 1);
    if (nextOpen >= 0) limit = Math.min(limit, nextOpen);
  }
  const list = facts.closerList(mark);
  const k = proseCountBefore(list.at, i + 1);
  const c = list.next[dqBefore & 1][k];
  // A candidate inside a pair of double quotes opened after i has the other parity.
  return c >= 0 && c < limit ? c : -1;
}

// Whether a quote left open at a paragraph's end is a speech running on into the next.
function proseSingleRunsOn(line, i, nextLine) {
  if (!QUOTE_SPEECH_BEFORE.test(line.slice(0, i))) return false;
  const next = (nextLine || '').replace(/^\s+/, '');
  if (next[0] !== line[i] || !(QUOTE_LETTER.test(next[1] || '') || next[1] === '\u2026' || next[1] === '\u2014')) return false;
  for (let j = i + 1; j < line.length; j++) {
    if ((line[j] === "'" || line[j] === '\u2018') && proseSingleOpensAt(line, j)) return false;
  }
  return true;
}

// A line's single-quoted ranges, offsets within the line; nextLine is the next non-blank line.
function proseLineSingleRanges(line, nextLine) {
  const ranges = [];
  let facts = null;
  SINGLE_OPENERS_RE.lastIndex = 0;
  for (let m = SINGLE_OPENERS_RE.exec(line); m !== null; m = SINGLE_OPENERS_RE.exec(line)) {
    const i = m.index;
    if (!proseSingleOpensAt(line, i)) continue;
    if (facts === null) facts = proseSingleLineFacts(line);
    const c = proseSingleCloseFor(line, i, facts);
    const curly = line[i] === '\u2018';
    if (c >= 0) {
      ranges.push(proseQuoteRange(i, c + 1, 'single', curly));
      SINGLE_OPENERS_RE.lastIndex = c + 1;
      continue;
    }
    const toEnd = line.length;
    const searchedToEnd = (facts.doubles.length - proseCountBefore(facts.doubles, i)) % 2 === 0
      && !(curly && line.indexOf('\u2018', i + 1) >= 0);
    if (searchedToEnd && proseSingleRunsOn(line, i, nextLine)) {
      ranges.push(proseQuoteRange(i, toEnd, 'single', curly, { open: true }));
      break;
    }
  }
  return ranges;
}

// ---- all ranges ----

// Sorted by start (the longer first on a tie); a range starting inside the
// last kept one is dropped: quotes inside quotes belong to the outer line.
function proseOutermostRanges(ranges) {
  ranges.sort((a, b) => a.start - b.start || (b.end - b.start) - (a.end - a.start));
  const kept = [];
  let end = -1;
  for (const r of ranges) {
    if (r.start < end) continue;
    kept.push(r);
    end = r.end;
  }
  return kept;
}

function proseDialogueRanges(text) {
  const lines = text.split('\n');
  const all = [];
  let start = 0;
  for (let n = 0; n < lines.length; n++) {
    const line = lines[n];
    const shift = (r) => all.push({ ...r, start: r.start + start, end: r.end + start });
    for (const r of proseLineDoubleMemo(line)) shift(r);
    if (line.includes("'") || line.includes('\u2018')) {
      let next = '';
      for (let k = n + 1; k < lines.length; k++) {
        if (/\S/.test(lines[k])) {
          next = lines[k];
          break;
        }
      }
      for (const r of proseLineSingleRanges(line, next)) shift(r);
    }
    start += line.length + 1;
  }
  return proseOutermostRanges(all);
}

// Kept for the latest text: {ranges, style, doubles, singles, curly}.
const dialogueQuotes = latestAnswer((text) => {
  const ranges = proseDialogueRanges(text);
  const doubles = ranges.filter((r) => r.kind === 'double').length;
  const singles = ranges.length - doubles;
  const style = ranges.length === 0 ? null : singles > doubles ? 'single' : 'double';
  const main = ranges.filter((r) => r.kind === style);
  const curly = main.length > 0 && main.filter((r) => r.curly).length * 2 >= main.length;
  return { ranges, style, doubles, singles, curly };
});

// A range's words without its quotation marks.
function spokenText(text, range) {
  return text.slice(range.cont ? range.start : range.start + 1, range.open ? range.end : range.end - 1);
}

// The text with the ranges blanked: every character but a line break made a
// space, so positions stay. Ranges are clipped, sorted and merged, and the
// result is built once.
function blankRanges(text, ranges) {
  const clipped = [];
  for (const r of ranges || []) {
    const start = Math.max(0, r.start);
    const end = Math.min(text.length, r.end);
    if (end > start) clipped.push({ start, end });
  }
  if (clipped.length === 0) return text;
  clipped.sort((a, b) => a.start - b.start);
  const pieces = [];
  let from = 0;
  let open = null;
  const blank = (r) => {
    pieces.push(text.slice(from, r.start));
    const stretch = text.slice(r.start, r.end);
    pieces.push(stretch.includes('\n') ? stretch.replace(/[^\n]/g, ' ') : ' '.repeat(stretch.length));
    from = r.end;
  };
  for (const r of clipped) {
    if (open && r.start <= open.end) open.end = Math.max(open.end, r.end);
    else {
      if (open) blank(open);
      open = { ...r };
    }
  }
  blank(open);
  pieces.push(text.slice(from));
  return pieces.join('');
}

// The narration: the text with its dialogue blanked; kept for the latest text.
const withoutDialogue = latestAnswer((text) => blankRanges(text, dialogueQuotes(text).ranges));

function computeDialogueRatio(text, totalWords) {
  const { ranges } = dialogueQuotes(text);
  const total = Math.max(0, Number(totalWords) || 0);
  let spoken = 0;
  for (const r of ranges) spoken += countManuscriptWords(spokenText(text, r));
  spoken = Math.min(spoken, total);
  const narrative = Math.max(0, total - spoken);
  const pct = (n) => (total === 0 ? 0 : n / total * 100);
  return {
    dialogueWordCount: spoken,
    narrativeWordCount: narrative,
    dialoguePct: pct(spoken),
    narrativePct: pct(narrative),
    quoteSpanCount: ranges.length,
  };
}

// ---- speaking and action words ----

// Irregular speaking forms, and the bases whose regular forms speak.
let SPEECH_IRREGULAR = new Set(['said', 'says', 'told', 'tells', 'went', 'goes', 'wrote', 'thought', 'spat', 'swore',
  'sang', 'read', 'began', 'lied', 'cried', 'replied', 'queried', 'denied']);
let SPEECH_VERBS_MORE = ['say', 'ask', 'reply', 'answer', 'whisper', 'shout', 'call', 'tell', 'add', 'continue', 'murmur',
  'mutter', 'yell', 'cry', 'repeat', 'agree', 'explain', 'hiss', 'snap', 'growl', 'bark', 'retort', 'exclaim', 'snarl',
  'declare', 'announce', 'state', 'bellow', 'roar', 'shriek', 'scream', 'whimper', 'muse', 'quip', 'blurt', 'insist',
  'admit', 'protest', 'demand', 'beg', 'plead', 'warn', 'promise', 'suggest', 'offer', 'correct', 'concede', 'lie',
  'tease', 'mumble', 'stammer', 'stutter', 'croak', 'rasp', 'drawl', 'grumble', 'moan', 'groan', 'sob', 'breathe',
  'gasp', 'sigh', 'laugh', 'chuckle', 'respond', 'remark', 'observe', 'note', 'confess', 'joke', 'wonder', 'inquire',
  'enquire', 'query', 'interrupt', 'object', 'counter', 'argue', 'order', 'command', 'urge', 'coax', 'prompt', 'point',
  'chime', 'go', 'trail', 'sing', 'chant', 'recite', 'read', 'write', 'type', 'text', 'mouth', 'squeak', 'squeal',
  'purr', 'grunt', 'scoff', 'sneer', 'spit', 'huff', 'wail', 'howl', 'thunder', 'boom', 'shrill', 'pant', 'splutter',
  'sputter', 'reassure', 'assure', 'remind', 'inform', 'confirm', 'deny', 'swear', 'vow', 'guess', 'think', 'accuse',
  'challenge', 'greet', 'begin', 'conclude', 'return', 'rejoin', 'echo', 'comment', 'persist', 'falter', 'complain',
  'interpose', 'assent', 'resume', 'assert', 'implore', 'pursue', 'venture', 'quaver', 'remonstrate', 'proclaim',
  'affirm', 'ejaculate', 'expostulate', 'snort', 'proceed', 'question', 'exhort', 'propose'];
// Bodily actions a line of dialogue may be followed by, and their irregular pasts.
let ACTION_BASES = ['smile', 'grin', 'nod', 'shrug', 'frown', 'wince', 'smirk', 'blink', 'wink', 'yawn', 'shake',
  'wave', 'turn', 'look', 'glance', 'stare', 'gaze', 'watch', 'put', 'run', 'jerk', 'fling', 'throw', 'toss', 'lean',
  'draw', 'hold', 'lay', 'press', 'rush', 'hurry', 'get', 'catch', 'bite', 'nudge', 'walk', 'stand', 'sit', 'rise',
  'point', 'pick', 'pull', 'push', 'reach', 'open', 'close', 'shut', 'step', 'move', 'take', 'set', 'hand', 'pat',
  'touch', 'kiss', 'hug', 'cross', 'fold', 'raise', 'lift', 'drop', 'grab', 'slam', 'shiver', 'shudder', 'tap', 'rub',
  'scratch', 'stretch', 'kneel', 'bend', 'climb', 'jump', 'leap', 'dance', 'spin', 'swing', 'stroke', 'squeeze', 'clap',
  'stamp', 'kick', 'blush', 'flush', 'pace', 'enter', 'leave', 'dart', 'pause', 'listen', 'bring', 'ring', 'snatch',
  'tear', 'light', 'rip', 'shove', 'yank', 'wipe', 'sip', 'stride', 'pour', 'drink', 'strike', 'tie', 'flip', 'slide',
  'slip', 'straighten', 'roll', 'glare', 'peer', 'whirl', 'pivot', 'spread', 'clasp', 'grip', 'clench', 'poke'];
let ACTION_IRREGULAR = new Set(['ran', 'flung', 'threw', 'drew', 'held', 'laid', 'got', 'caught', 'bit', 'stood', 'sat',
  'rose', 'shook', 'took', 'leapt', 'swung', 'knelt', 'bent', 'left', 'stepped', 'nodded', 'grinned', 'patted', 'tapped',
  'dropped', 'grabbed', 'slammed', 'winked', 'clapped', 'stamped', 'hugged', 'jerked', 'hurried', 'brought', 'rang',
  'tore', 'strode', 'drank', 'struck', 'slid', 'lit']);

// A base's regular forms: -s or -es, -ed or -d, -ied and -ies for a final y
// after a consonant, and, with `ing`, -ing (a final e dropped too); a final
// consonant doubled before -ed and -ing (nodded, stepping).
function regularVerbForms(base, ing) {
  const forms = [base + 's', base + 'es', base + 'ed'];
  if (base.endsWith('e')) forms.push(base + 'd');
  if (/[^aeiou]y$/.test(base)) forms.push(base.slice(0, -1) + 'ied', base.slice(0, -1) + 'ies');
  if (/[^aeiou][aeiou][bdgklmnprt]$/.test(base)) {
    forms.push(base + base[base.length - 1] + 'ed');
    if (ing) forms.push(base + base[base.length - 1] + 'ing');
  }
  if (ing) {
    forms.push(base + 'ing');
    if (base.endsWith('e') && !base.endsWith('ee')) forms.push(base.slice(0, -1) + 'ing');
  }
  return forms;
}

const speechWordSet = keptForRules(() => {
  const set = new Set([...SPEECH_VERBS, ...SPEECH_IRREGULAR]);
  for (const base of SPEECH_VERBS_MORE) for (const form of regularVerbForms(base, true)) set.add(form);
  return set;
});

// Bases whose past is the base itself.
const ACTION_SAME_PAST = new Set(['put', 'set', 'shut']);

const actionWordSet = keptForRules(() => {
  const set = new Set(ACTION_IRREGULAR);
  for (const base of ACTION_BASES) if (ACTION_SAME_PAST.has(base)) set.add(base);
  for (const base of ACTION_BASES) for (const form of regularVerbForms(base, false)) set.add(form);
  return set;
});

// Whether a word (any case) is a speaking word: a speech verb, an irregular
// speaking form, or a regular form of a speaking base (sighed, laughed and
// gasped among them).
function isSpeechWord(word) {
  return speechWordSet().has(String(word).toLowerCase());
}

// Whether a word (any case) is a form of a bodily action (turned, shook, nods).
function isActionWord(word) {
  return actionWordSet().has(String(word).toLowerCase());
}

// ---- chapters as character spans ----

// The chapters given as word positions ({label, end}, the last chapter of a
// scan ending at Number.MAX_SAFE_INTEGER) as character spans {label, start,
// end}: sorted by end, each from the previous end (the first from 0); empty
// spans dropped.
function chapterSpans(text, chapters) {
  const list = (Array.isArray(chapters) ? chapters : [])
    .filter((c) => c && typeof c.end === 'number' && !Number.isNaN(c.end))
    .slice().sort((a, b) => a.end - b.end);
  if (list.length === 0) return [];
  const starts = bookWordStarts(text);
  const offset = (n) => (n <= 0 ? 0 : n >= starts.length ? text.length : starts[Math.floor(n)]);
  const spans = [];
  let from = 0;
  for (const c of list) {
    const end = offset(c.end);
    if (end > from) spans.push({ label: typeof c.label === 'string' ? c.label : '', start: from, end });
    from = Math.max(from, end);
  }
  return spans;
}

// Where each chapter starts: [{start, label}] in character offsets.
function chapterStarts(text, chapters) {
  return chapterSpans(text, chapters).map((s) => ({ start: s.start, label: s.label }));
}
