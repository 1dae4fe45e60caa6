'use strict';
// Threads a book may drop: tracked things that fall away or turn up late,
// planned setups and payoffs, world terms that drop away by themselves,
// things the story keeps handling and where they seem to pay off; where a
// character offset is in words; and where the writer's notes and the
// document's comments are in the text.

// Last seen before this share of the book: dropped.
let THREAD_DROPPED_BY = 0.5;
// First seen after this share, named at least THREAD_LATE_MIN times: late.
let THREAD_LATE_FROM = 0.75;
let THREAD_LATE_MIN = 3;
// A term's uses, and the uses that must fall within THREAD_TERM_WITHIN of the text.
let THREAD_TERM_MIN = 3;
let THREAD_TERM_WITHIN = 0.1;
// Absent from at least this last share of the text.
let THREAD_TERM_GONE = 0.3;
// A handled thing's uses.
let THING_MIN = 5;

const THREAD_WORDS = (s) => new Set(s.split(/\s+/).filter(Boolean));

// Never threads: people called by their title, and peoples (also any word
// ending in -ish, -ese, -ian, -ean).
let THREAD_TERM_NOT = THREAD_WORDS(`Duke Duchess Comte Comtesse Count Countess Vicomte Vicomtesse Marquis Marquise
  Marchioness Baron Baroness Baronet Earl Viscount Lord Lady King Queen Prince Princess Emperor Empress Tsar Sultan Pope
  Bishop Archbishop Cardinal Vicar Rector Reverend Coroner Doctor Professor Colonel Major Captain General Admiral Sergeant
  Inspector Constable Judge Magistrate Governor Mayor Senator President Premier Minister Chancellor Abbot Prior Squire
  Master Mistress Madame Monsieur Mademoiselle Signora Signor Senor Senora Herr Frau Dutch French Swiss Greek Scotch`);
const THREAD_PEOPLES = /(?:ish|ese|ian|ean)$/;

// Never a handled thing: the body, people, rooms, time, feelings and talk;
// and what one takes or gives only in a turn of phrase (took pains, gave a
// hint, returned the visit) and the setting (windows, the sea), which
// Austen's novels and Moby-Dick showed as false things.
let THING_NOT = THREAD_WORDS(`hand hands eyes eye face head heads voice mind heart life breath hair arm arms shoulder
  shoulders finger fingers back feet foot lips lip mouth body legs leg neck chest skin brow brows jaw knees knee teeth throat
  cheeks cheek forehead nose ears ear chin fist fists palm palms wrist wrists stomach limbs nostrils skull bones belly thoughts
  thought gaze attention name mother father sister brother wife husband son daughter friend friends family parents uncle aunt
  cousin people own way words word place room home side tone smile expression feelings power anger fear grip steps step mood
  memory self pace temper door window floor wall walls table chair bed house street road garden sky sun moon ground air water
  fire light night day morning evening dark darkness world city town village moment time lot few bit deal countenance turn
  turns account opportunity liberty notion notions resolution discussion offence satisfaction chance chances lessons lesson
  thrill engagement opinion opinions advice manner manners conduct behaviour behavior character spirits feeling sense nature
  subject matter matters question questions answer reason reasons cause idea ideas truth fact facts news business affair
  affairs situation circumstances interest pleasure pain trouble difficulty danger hope hopes wish wishes doubt doubts fancy
  secret secrets plan plans plot purpose intention promise duty honour honor credit regard respect leave permission excuse
  mistake fault blame praise favour favor share part view views glance look looks sight sound noise silence sentence story
  tale speech conversation talk remark remarks laugh cry shout whisper sigh nod pause hour hours minute minutes week weeks
  month months year years age past future present distance length height depth size shape colour color form kind sort method
  means fashion style taste habit habits custom health illness death birth youth relief comfort peace rest sleep dream dreams
  vision balance control order effect influence strength weakness courage love hatred joy grief sorrow surprise astonishment
  shame pride vanity attitude presence absence existence experience knowledge soul spirit identity suspicions exclamation
  narrative device signal dose sample hint hints pains visit visits acquaintance excuses notice care compliments
  invitation offer advantage windows sea seas`);

// Handling verbs before a thing.
let THING_HANDLE = THREAD_WORDS(`took take takes taking taken gave give gives giving given handed hand hands held hold holds
  holding found find finds finding hid hide hidden hiding lost lose losing put puts putting picked pick dropped drop opened
  open opening stole steal stolen kept keep keeps pocketed showed show shown wore wear wearing worn broke break breaking broken
  buried bury unlocked locked fetched fetch brought bring sent send carried carry carrying seized snatched grabbed clutched
  touched touching fiddled fiddling fingered fingering returned restored slipped thrust threw throw burnt burned burn tore torn
  sealed signed read wrote examined produced drew pulled lifted laid placed set turned missing`);
// The small words allowed between a handling verb and its thing (up to three).
const THING_SMALL = THREAD_WORDS(`the a an his her my your our their this that its him me them us it out up back away down over
  into from on in with`);
const THING_SMALL_MAX = 3;
const THING_OTHER_MAX = 2;

// A thing used as a thing: punctuation or one of these words right after it.
let THING_AFTER = THREAD_WORDS(`was were is are had has have of and or but in on at to with from for that which he she it they
  i we you him her them into out up down off away back again as by now then there here would could should might must will can
  did do does lay stood hung fell seemed looked still too so be been being once a the his my lying`);
const THING_AFTER_MARKS = '.,;:!?—”"\')';
const THING_DETERMINERS = THREAD_WORDS('the a an his her my your our their this that');
const THING_DETERMINER_REACH = 22;
const THING_HANDLE_REACH = 40;
const THING_MAX = 10;
const THING_RANK_COMMON = 2000;
const THING_RANK_RARE = 30000;

// Decisive acts near a thing: where it may pay off.
let PAYOFF_ACT = THREAD_WORDS(`took gave given handed found hid hidden lost dropped opened unlocked stole stolen broke breaking
  broken smashed shattered buried burnt burned threw thrown tore returned restored destroyed discovered produced revealed
  recovered missing used put placed pulled snapped cut`);
const PAYOFF_REACH = 60;
const PAYOFF_SAID = 160;
const PAYOFF_SAID_BEFORE = 70;
const PAYOFF_KEPT = 20;
const THREAD_KIND_SHARE = 0.4;
const THREAD_KIND_MIN_USES = 5;
// Marks every 400 characters: a look-up counts at most that far.
const WORD_AT_STEP = 400;

function threadAfterThe(text, at) {
  return at >= 4 && text.slice(at - 4, at - 1).toLowerCase() === 'the' && /\s/u.test(text[at - 1])
    && !wordCharAt(text[at - 5]);
}

// ---- dropped and late ----

function threadRange(r) {
  if (Array.isArray(r)) return { start: r[0], end: r[1] };
  return r && typeof r === 'object' ? { start: r.start, end: r.end } : { start: NaN, end: NaN };
}

function threadCountsOf(countsByName, name) {
  if (countsByName instanceof Map) return countsByName.get(name);
  return countsByName && Object.hasOwn(countsByName, name) ? countsByName[name] : undefined;
}

// Tracked names that drop away (last seen by half the book) or turn up late
// (first seen from three quarters on): [{name, kind, col, share, count}].
function threadFindings(names, countsByName, ranges, skip) {
  const cols = (Array.isArray(ranges) ? ranges : []).map(threadRange);
  if (cols.length < 3) return [];
  const from = cols[0].start;
  const span = cols[cols.length - 1].end - from;
  if (!(span > 0)) return [];
  const skipped = skip instanceof Set ? skip : new Set(Array.isArray(skip) ? skip : []);
  const out = [];
  for (const name of Array.isArray(names) ? names : []) {
    if (skipped.has(name)) continue;
    const counts = threadCountsOf(countsByName, name);
    if (!Array.isArray(counts) || counts.length !== cols.length) continue;
    const count = counts.reduce((n, c) => n + (c > 0 ? c : 0), 0);
    if (count < 2) continue;
    const first = counts.findIndex((c) => c > 0);
    let last = counts.length - 1;
    while (!(counts[last] > 0)) last--;
    const endShare = (cols[last].end - from) / span;
    const startShare = (cols[first].start - from) / span;
    if (endShare <= THREAD_DROPPED_BY) out.push({ name, kind: 'dropped', col: last, share: endShare, count });
    else if (startShare >= THREAD_LATE_FROM && count >= THREAD_LATE_MIN) {
      out.push({ name, kind: 'late', col: first, share: startShare, count });
    }
  }
  return out;
}

// ---- uses per column ----

const THREAD_TOKEN = /[\p{L}\p{M}\p{N}_]+/gu;
const THREAD_ONE_TOKEN = /^[\p{L}\p{M}\p{N}_]+$/u;
const THREAD_TOKEN_NOT = '[\\p{L}\\p{M}\\p{N}_]';

// Each column's character start and end in the text, from its word range
// (words of the counting rule).
function threadColumnChars(text, cols) {
  const starts = manuscriptWordStarts(text);
  const at = (w) => (w >= starts.length ? text.length : starts[Math.max(0, w)]);
  return cols.map((c) => ({ start: at(c.start), end: at(c.end) }));
}

// The column holding character i (columns in book order), or -1.
function threadColumnOfChar(chars, i) {
  let lo = 0;
  let hi = chars.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (chars[mid].start <= i) lo = mid + 1;
    else hi = mid;
  }
  return lo > 0 && i < chars[lo - 1].end ? lo - 1 : -1;
}

// The text's words, each with the columns of its uses, made in one pass.
function threadWordTable(text, chars) {
  const table = new Map();
  let col = 0;
  THREAD_TOKEN.lastIndex = 0;
  for (let m = THREAD_TOKEN.exec(text); m !== null; m = THREAD_TOKEN.exec(text)) {
    while (col < chars.length && chars[col].end <= m.index) col++;
    if (col >= chars.length) break;
    if (m.index < chars[col].start) continue;
    const uses = table.get(m[0]);
    if (uses) uses.push(col);
    else table.set(m[0], [col]);
  }
  return table;
}

function threadLowerTable(table) {
  const lower = new Map();
  for (const [word, cols] of table) {
    const key = word.toLowerCase();
    const uses = lower.get(key);
    if (uses) for (const c of cols) uses.push(c);
    else lower.set(key, cols.slice());
  }
  return lower;
}

// Each entry's uses per column: columns are word ranges, entries
// {forms, anyCase} (whole words by letter, mark, digit and underscore edges)
// or {track} (a tracked entry's own pattern). The text's words are counted
// once and one-word forms looked up; only forms of several words, or with
// other marks, are searched for. [[count per column]]
function threadColumnCounts(text, ranges, entries) {
  const t = typeof text === 'string' ? text : '';
  const cols = (Array.isArray(ranges) ? ranges : []).map(threadRange);
  const chars = threadColumnChars(t, cols);
  let table = null;
  let lower = null;
  const out = [];
  for (const entry of Array.isArray(entries) ? entries : []) {
    const counts = new Array(cols.length).fill(0);
    out.push(counts);
    const add = (i) => {
      const c = threadColumnOfChar(chars, i);
      if (c >= 0) counts[c]++;
    };
    try {
      if (entry && typeof entry.track === 'string') {
        const re = trackPatternFor(entry.track, [], true);
        if (!re) continue;
        re.lastIndex = 0;
        for (let m = re.exec(t); m !== null; m = re.exec(t)) {
          add(m.index);
          if (m[0] === '') re.lastIndex++;
        }
        continue;
      }
      const anyCase = Boolean(entry && entry.anyCase);
      const forms = [...new Set((entry && Array.isArray(entry.forms) ? entry.forms : [])
        .filter((f) => typeof f === 'string' && f.trim() !== '').map((f) => (anyCase ? f.trim().toLowerCase() : f.trim())))];
      for (const form of forms) {
        if (THREAD_ONE_TOKEN.test(form)) {
          if (!table) table = threadWordTable(t, chars);
          if (anyCase && !lower) lower = threadLowerTable(table);
          for (const c of (anyCase ? lower : table).get(form) || []) counts[c]++;
          continue;
        }
        const re = new RegExp(`(?<!${THREAD_TOKEN_NOT})${glossaryLiteral(form)}(?!${THREAD_TOKEN_NOT})`, anyCase ? 'giu' : 'gu');
        for (let m = re.exec(t); m !== null; m = re.exec(t)) add(m.index);
      }
    } catch (err) {
      // A bad entry never stops the others.
    }
  }
  return out;
}

// ---- planned setups and payoffs ----

function threadChapterKey(c) {
  if (c && typeof c === 'object') return c.id !== undefined ? c.id : c.key !== undefined ? c.key : c.title;
  return c;
}

// Each plan {word, setup, payoff} against the chapters and the word's uses
// per chapter: [{word, setup, payoff, ok, says}].
function threadPlanFindings(plans, chapters, countsOf) {
  const keys = (Array.isArray(chapters) ? chapters : []).map(threadChapterKey);
  const given = (c) => c !== undefined && c !== null && c !== '';
  const out = [];
  for (const plan of Array.isArray(plans) ? plans : []) {
    if (!plan || typeof plan.word !== 'string') continue;
    const { word, setup, payoff } = plan;
    const setupAt = given(setup) ? keys.indexOf(setup) : -1;
    const payoffAt = given(payoff) ? keys.indexOf(payoff) : -1;
    let says = 'ok';
    if ((given(setup) && setupAt < 0) || (given(payoff) && payoffAt < 0)) says = 'gone';
    else {
      const counts = typeof countsOf === 'function' ? countsOf(word) : null;
      if (!Array.isArray(counts)) says = 'unknown';
      else if (setupAt >= 0 && !(counts[setupAt] > 0)) {
        const first = counts.findIndex((c) => c > 0);
        says = first > setupAt ? 'late-setup' : 'no-setup';
      } else if (payoffAt >= 0 && !(counts[payoffAt] > 0)) says = 'no-payoff';
    }
    out.push({ word, setup, payoff, ok: says === 'ok', says });
  }
  return out;
}

// ---- world terms that drop away ----

function threadTermNot(name) {
  return THREAD_TERM_NOT.has(name) || THREAD_PEOPLES.test(name.toLowerCase());
}

// Whether a term's parts are all set in one place (known for at least half
// of them) that the story never returns to once it has gone elsewhere.
function threadPlaceBound(parts, where) {
  const list = [...new Set(parts)].filter((p) => Number.isInteger(p) && p >= 0).sort((a, b) => a - b);
  if (list.length === 0 || !Array.isArray(where)) return false;
  const places = list.map((p) => where[p]).filter((w) => w !== null && w !== undefined && w !== '');
  if (places.length * 2 < list.length || places.length === 0 || places.some((w) => w !== places[0])) return false;
  const place = places[0];
  let away = false;
  for (let p = list[list.length - 1] + 1; p < where.length; p++) {
    const w = where[p];
    if (w === null || w === undefined || w === '') continue;
    if (w === place) {
      if (away) return false;
    } else away = true;
  }
  return away;
}

// World terms used close together and then never again in the last 30% of
// the text: [{name, count, at, share}]. `opts.partOf(index)` and `opts.where`
// leave out terms bound to a place the story has left.
function threadTerms(text, exclude, opts) {
  if (typeof text !== 'string' || text === '') return [];
  const o = opts || {};
  const length = text.length;
  const out = [];
  for (const cand of glossaryCandidates(text, exclude)) {
    const name = cand.word;
    if (threadTermNot(name)) continue;
    const uses = wholeWordUses(text, name, true, false).map((u) => u[0]);
    const the = uses.filter((u) => threadAfterThe(text, u)).length;
    if (uses.length < THREAD_TERM_MIN || the * 2 < uses.length) continue;
    let close = false;
    for (let i = 0; i + THREAD_TERM_MIN - 1 < uses.length && !close; i++) {
      close = uses[i + THREAD_TERM_MIN - 1] - uses[i] <= THREAD_TERM_WITHIN * length;
    }
    const at = uses[uses.length - 1];
    if (!close || at >= (1 - THREAD_TERM_GONE) * length) continue;
    if (typeof o.partOf === 'function' && Array.isArray(o.where) && threadPlaceBound(uses.map((u) => o.partOf(u)), o.where)) {
      continue;
    }
    out.push({ name, count: uses.length, at, share: at / length });
  }
  return out;
}

// How often a name follows "the", 0 to 1 (0 for fewer than 5 uses).
function afterTheShare(text, name) {
  if (typeof text !== 'string' || typeof name !== 'string' || name === '') return 0;
  const found = wholeWordUses(text, name.trim(), false, false);
  const uses = found.length;
  const the = found.filter((u) => threadAfterThe(text, u[0])).length;
  return uses < THREAD_KIND_MIN_USES ? 0 : the / uses;
}

// ---- things handled ----

// Whether a handling verb comes before token i within 40 characters, with
// only white space, up to three small words and two other lower-case words between.
function thingHandledBefore(text, tokens, i) {
  const reachStart = tokens[i].start - THING_HANDLE_REACH;
  let small = 0;
  let other = 0;
  for (let j = i - 1; j >= 0 && tokens[j].start >= reachStart; j--) {
    if (!/^\s+$/u.test(text.slice(tokens[j].end, tokens[j + 1].start))) return false;
    const w = tokens[j].lower;
    if (THING_HANDLE.has(w)) return true;
    if (THING_SMALL.has(w)) small++;
    else if (tokens[j].word === w) other++;
    else return false;
    if (small > THING_SMALL_MAX || other > THING_OTHER_MAX) return false;
  }
  return false;
}

// Whether a determiner comes before the word, with at most one word between,
// within the 22 characters before.
function thingDetermined(text, tokens, i) {
  const reachStart = tokens[i].start - THING_DETERMINER_REACH;
  for (let j = i - 1; j >= Math.max(0, i - 2) && tokens[j].start >= reachStart; j--) {
    if (!/^\s+$/u.test(text.slice(tokens[j].end, tokens[j + 1].start))) return false;
    if (THING_DETERMINERS.has(tokens[j].lower)) return true;
  }
  return false;
}

function thingUsedAsThing(text, tokens, i) {
  if (THING_AFTER_MARKS.includes(text[tokens[i].end])) return true;
  const next = tokens[i + 1];
  return next !== undefined && /^\s+$/u.test(text.slice(tokens[i].end, next.start)) && THING_AFTER.has(next.lower);
}

// Things the story keeps handling (taken, hidden, found…): [{word, count,
// handled}], the `max` best. The score weighs a word's uses against how often
// it is expected in fiction, by its rank among the common words (the shipped
// subtitle counts), else 2,000 for another common word, else 30,000.
function handledThings(text, exclude, max = THING_MAX) {
  if (typeof text !== 'string' || text === '') return [];
  const left = new Set((Array.isArray(exclude) ? exclude : []).filter((s) => typeof s === 'string').map((s) => s.toLowerCase()));
  const tokens = [];
  const re = /[\p{L}][\p{L}’'-]*/gu;
  for (let m = re.exec(text); m !== null; m = re.exec(text)) {
    tokens.push({ word: m[0], lower: m[0].toLowerCase(), start: m.index, end: m.index + m[0].length });
  }
  const stats = new Map();
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    if (t.word !== t.lower || t.word.length < 3 || !/^[\p{Ll}-]+$/u.test(t.word)) continue;
    if (THING_NOT.has(t.word) || left.has(t.word)) continue;
    let s = stats.get(t.word);
    if (!s) stats.set(t.word, (s = { uses: [] }));
    s.uses.push(i);
  }
  const whiteWords = text.split(/\s+/u).filter(Boolean).length;
  const scored = [];
  for (const [word, s] of stats) {
    const uses = s.uses.length;
    if (uses < THING_MIN) continue;
    const first = tokens[s.uses[0]].start;
    const last = tokens[s.uses[uses - 1]].start;
    if (last - first < THREAD_TERM_WITHIN * text.length) continue;
    let determined = 0;
    let thing = 0;
    let handled = 0;
    for (const i of s.uses) {
      if (thingDetermined(text, tokens, i)) determined++;
      if (thingUsedAsThing(text, tokens, i)) thing++;
      if (thingHandledBefore(text, tokens, i)) handled++;
    }
    if (handled < 2 || determined * 2 < uses || thing * 2 < uses) continue;
    const rank = commonWordRank(word) || (isCommonWord(word) ? THING_RANK_COMMON : THING_RANK_RARE);
    const expected = (whiteWords * 0.1) / rank;
    const score = (handled / uses) * Math.log(uses / expected + 1) * Math.sqrt(uses);
    scored.push({ word, count: uses, handled, score });
  }
  scored.sort((a, b) => b.score - a.score || (a.word < b.word ? -1 : a.word > b.word ? 1 : 0));
  return scored.slice(0, max).map(({ word, count, handled }) => ({ word, count, handled }));
}

// ---- payoff moments ----

function payoffSentenceAround(text, at) {
  const before = Math.max(0, at - 1);
  const start = at === 0 ? 0 : Math.max(text.lastIndexOf('.', before), text.lastIndexOf('!', before), text.lastIndexOf('?', before),
    text.lastIndexOf('\n', before)) + 1;
  const next = text.slice(at).search(/[.!?\n]/);
  const end = next < 0 ? text.length : at + next + 1;
  return { start, end };
}

// The sentences where a thing seems to pay off (a decisive act within 60
// characters of it): [{start, end, said}], latest first.
function payoffMoments(text, word) {
  if (typeof text !== 'string' || typeof word !== 'string' || word.trim() === '') return [];
  const out = [];
  let lastSentence = -1;
  for (const [start, end] of wholeWordUses(text, word.trim(), true, true)) {
    const sentence = payoffSentenceAround(text, start);
    if (sentence.start === lastSentence) continue;
    const from = Math.max(sentence.start, start - PAYOFF_REACH);
    const to = Math.min(sentence.end, end + PAYOFF_REACH);
    const near = text.slice(from, to).toLowerCase().match(/\p{L}+/gu) || [];
    if (!near.some((w) => PAYOFF_ACT.has(w))) continue;
    lastSentence = sentence.start;
    out.push({ start, end, said: payoffSaid(text, sentence, start) });
  }
  return out.reverse();
}

// The sentence, white space collapsed, cut to 160 characters around the word.
function payoffSaid(text, sentence, at) {
  const before = text.slice(sentence.start, at).replace(/\s+/gu, ' ').replace(/^ /, '');
  const whole = (before + text.slice(at, sentence.end).replace(/\s+/gu, ' ')).trim();
  if (whole.length <= PAYOFF_SAID) return whole;
  const from = Math.max(0, before.length - PAYOFF_SAID_BEFORE);
  const to = Math.min(whole.length, from + PAYOFF_SAID);
  return `${from > 0 ? '…' : ''}${whole.slice(from, to).trim()}${to < whole.length ? '…' : ''}`;
}

// ---- word positions ----

// The word rule's count (each Han, Hiragana or Katakana character a word;
// pieces split on white space and dashes count when they hold a letter or digit).
function manuscriptWordCount(text) {
  return countManuscriptWords(text);
}

// A function from a character index to the words before it: marks every
// 400 characters (moved on to white space, so no word is split) hold the
// count so far, and a look-up counts on from the nearest mark.
function wordAtOf(text, count) {
  const t = typeof text === 'string' ? text : '';
  const counter = typeof count === 'function' ? count : manuscriptWordCount;
  const marks = [0];
  const counts = [0];
  let at = WORD_AT_STEP;
  while (at < t.length) {
    const rest = t.slice(at).search(/\s/u);
    if (rest < 0) break;
    const mark = at + rest;
    counts.push(counts[counts.length - 1] + counter(t.slice(marks[marks.length - 1], mark)));
    marks.push(mark);
    at = mark + WORD_AT_STEP;
  }
  return (p) => {
    const pos = Math.max(0, Math.min(t.length, p | 0));
    let lo = 0;
    let hi = marks.length - 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (marks[mid] <= pos) lo = mid;
      else hi = mid - 1;
    }
    return counts[lo] + counter(t.slice(marks[lo], pos));
  };
}

// ---- threads found by themselves ----

// The book's dropped world terms and handled things, with word positions:
// {terms: [{name, count, share, w}], things: [{word, count, moments: [{said, w}]}]}.
function threadsFound(text, input) {
  if (typeof text !== 'string') return { terms: [], things: [] };
  const i = input || {};
  const strings = (v) => (Array.isArray(v) ? v.filter((s) => typeof s === 'string') : []);
  const candidates = strings(i.candidates);
  // A name mostly written after "the" is a kind of people or creature: checked as a term.
  const people = candidates.filter((name) => afterTheShare(text, name) < THREAD_KIND_SHARE);
  const excluded = [...people, ...strings(i.others)];
  const wordAt = wordAtOf(text, manuscriptWordCount);
  const parts = (Array.isArray(i.parts) ? i.parts : []).map(threadRange);
  const partOf = (index) => {
    const w = wordAt(index);
    return parts.findIndex((p) => w >= p.start && w < p.end);
  };
  const opts = Array.isArray(i.where) && parts.length > 0 ? { where: i.where, partOf } : {};
  const terms = threadTerms(text, excluded, opts).map((t) => ({ name: t.name, count: t.count, share: t.share, w: wordAt(t.at) }));
  const things = handledThings(text, [...excluded.map((n) => n.toLowerCase()), ...strings(i.shown)], THING_MAX)
    .map((t) => ({
      word: t.word,
      count: t.count,
      moments: payoffMoments(text, t.word).slice(0, PAYOFF_KEPT).map((m) => ({ said: m.said, w: wordAt(m.start) })),
    }));
  return { terms, things };
}

// ---- notes and comments ----

// Every note to self (the same notes the word count leaves out), keyed by
// its words collapsed, or by the two marks when it is empty. Also the Notes
// card's locator: then the second argument is the options (`noteMarks`).
function noteFindings(text, marks) {
  if (typeof text !== 'string') return [];
  const given = marks && typeof marks === 'object' && Object.hasOwn(marks, 'noteMarks') ? marks.noteMarks : marks;
  const m = cleanNoteMarks(given);
  return noteRanges(text, m).map((r) => {
    const inner = text.slice(r.start + m.open.length, r.end - m.close.length).replace(/\s+/gu, ' ').trim();
    return { start: r.start, end: r.end, kind: 'word', keys: [inner || `${m.open} ${m.close}`] };
  });
}

// Every placed comment, keyed by its key: inside its `near` text when that is
// found (a comment on a common word is found where it was made), else at the
// quote's first occurrence. Also the comments' locator (`opts.quotes`).
function commentFindings(text, quotes) {
  if (typeof text !== 'string') return [];
  const list = Array.isArray(quotes) ? quotes : quotes && Array.isArray(quotes.quotes) ? quotes.quotes : [];
  const found = [];
  for (const q of list) {
    try {
      if (!q || typeof q.quote !== 'string' || q.quote.trim() === '') continue;
      const quote = new RegExp(glossaryLiteral(q.quote), 'u');
      let place = null;
      if (typeof q.near === 'string' && q.near.trim() !== '') {
        const near = new RegExp(glossaryLiteral(q.near), 'u').exec(text);
        const inside = near && quote.exec(near[0]);
        if (inside) place = { start: near.index + inside.index, end: near.index + inside.index + inside[0].length };
      }
      if (!place) {
        const first = quote.exec(text);
        if (first) place = { start: first.index, end: first.index + first[0].length };
      }
      if (place) found.push({ ...place, kind: 'word', keys: [q.key] });
    } catch (err) {
      // A bad quote never stops the others.
    }
  }
  return found.sort((a, b) => a.start - b.start || a.end - b.end);
}
