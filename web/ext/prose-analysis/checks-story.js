'use strict';
// Story checks: paragraphs that slip out of the book's tense or point of view,
// chapters that stand out in pace, chapters that open in a worn way, and long
// stretches with nothing to see, hear, smell or touch (the white room).
// Chapters come from the `chapters` option (word positions, `chapterSpans`),
// scenes from `sceneBreaksIn`.

// ---- tense and point of view ----

let PAST_VERBS = new Set(('was were had did said went came looked turned knew thought saw took made got gave told asked '
  + 'felt stood sat walked ran heard seemed found left began kept held brought wanted tried smiled nodded').split(' '));
let PRESENT_VERBS = new Set(('is are am has does says goes comes looks turns knows thinks sees takes makes gets gives tells '
  + 'asks feels stands sits walks runs hears seems finds leaves begins keeps holds brings wants tries smiles nods').split(' '));
// Present verbs that tell how things are rather than what someone does.
let PRESENT_STATES = new Set('is are am has does seems knows thinks wants feels'.split(' '));
// More -s words after he or she that are states, never actions.
let PRESENT_STATE_MORE = new Set(('means belongs likes loves hates needs remains lies appears contains consists depends '
  + 'deserves exists matters owes owns prefers resembles supposes believes hopes wishes understands remembers forgets '
  + 'enjoys fears lacks suits possesses includes involves requires').split(' '));
let FIRST_PERSON = new Set('i me my mine myself'.split(' '));
let ADDRESS_WORDS = new Set('you your yours yourself yourselves we us our ours ourselves'.split(' '));
// He or she, an optional adverb, then a word ending in s (its first group).
let PRESENT_AFTER_SUBJECT = new RegExp('\\b(?:he|she)\\s+(?:(?:always|never|often|then|now|still|just|only|also|slowly|'
  + 'quickly|suddenly|quietly|softly|again|almost|even|simply|once)\\s+)?([a-z]+s)\\b', 'gi');
// A thought tag: the first-person words around it are the character's thought.
let THOUGHT_TAG = /\b(?:(?:he|she|they|He|She|They|[A-Z][a-z]+)\s+(?:thought|wondered)|(?:said|told|asked)\s+(?:himself|herself|themselves))\b/;
// A line of speech set out without quotation marks: a dash, two hyphens, a
// name in capitals and a colon, an opening bracket, a capitalised word with a
// full stop and a dash, or a number with a full stop.
let TENSE_SPEECH_LINE = /^\s*(?:[\u2010-\u2015-]|--|[A-Z][A-Z'\u2019. -]*:|\(|[A-Z][A-Za-z'\u2019]*\.\s*[\u2013\u2014-]|\d+\.)/;
// Where a verse line starts inside a paragraph: a small letter, an optional
// mark, one space and a capitalised word lines of verse open with.
let VERSE_LINE_START = new RegExp('[a-z][,;:.!?]? (?:And|The|Not|Whilst|While|With|To|My|Of|That|But|Or|Nor|In|When|Where|'
  + 'For|Thy|His|Her|Their|Our|Your|What|How|Then|Yet|O)\\b', 'g');
let TENSE_MIN = 3;
let TENSE_SECTION = 3;
const TENSE_MIN_VERBS = 10;
const POV_MIN_WORDS = 100;
const POV_FIRST_PER_1000 = 10;
const TENSE_SNIPPET = 10;
// A play's speaker line: an optional title, a capitalised name (more words in capitals may follow), then a full stop and a capital or "(", or spaces and "(".
const PLAY_SPEAKER = /^\s*(?:(Mr\.|Mrs\.|Miss|Dr\.|Sir|Lady)\s+)?([A-Z][A-Za-z'\u2019-]*(?: [A-Z][A-Z'\u2019-]+)*)(?:\.\s*[A-Z(]|\s+\()/;
const PLAY_SPEAKER_MIN = 3;
const PRESENT_ACTION_MIN_LETTERS = 4;

// Whether an -s word after he or she is a present action: no listed verb or
// state, and its past (-ed, -d, -ies to -ied, a doubled consonant and -ed) a common word.
function tensePresentAction(word) {
  const w = word.toLowerCase();
  if (w.length < PRESENT_ACTION_MIN_LETTERS || !/[a-z]s$/.test(w) || /(?:ss|us|is)$/.test(w)) return false;
  if (PRESENT_VERBS.has(w) || PAST_VERBS.has(w) || PRESENT_STATES.has(w) || PRESENT_STATE_MORE.has(w)) return false;
  const stem = w.slice(0, -1);
  const pasts = [stem + 'ed', stem + 'd', stem + stem[stem.length - 1] + 'ed'];
  if (w.endsWith('ies')) pasts.push(w.slice(0, -3) + 'ied');
  return pasts.some((p) => commonWordRank(p) > 0);
}

// One paragraph's counts over its narration's words, with `more`: the present
// actions after he or she (they count only in a third-person book).
function tenseCountsOf(narration) {
  const c = { words: 0, past: 0, present: 0, acts: false, first: 0, address: 0 };
  for (const word of proseWords(narration)) {
    const w = baseWordForm(word);
    c.words++;
    if (PAST_VERBS.has(w)) c.past++;
    else if (PRESENT_VERBS.has(w)) {
      c.present++;
      if (!PRESENT_STATES.has(w)) c.acts = true;
    }
    if (FIRST_PERSON.has(w)) c.first++;
    else if (ADDRESS_WORDS.has(w)) c.address++;
  }
  PRESENT_AFTER_SUBJECT.lastIndex = 0;
  c.more = 0;
  for (let m = PRESENT_AFTER_SUBJECT.exec(narration); m !== null; m = PRESENT_AFTER_SUBJECT.exec(narration)) {
    if (tensePresentAction(m[1])) c.more++;
  }
  return c;
}

const tenseCounts = paragraphMemo(tenseCountsOf);

// The speakers of a play: a speaker opening three or more paragraphs.
function playSpeakerOf(paragraph) {
  const m = PLAY_SPEAKER.exec(paragraph);
  return m ? `${m[1] || ''} ${m[2].slice(0, 4)}` : null;
}

// The book's tense and point of view from the counts, when there is enough to tell.
function tenseOfCounts(past, present) {
  if (past + present < TENSE_MIN_VERBS) return null;
  return past >= present ? 'past' : 'present';
}

function povOfCounts(words, first) {
  if (words < POV_MIN_WORDS) return null;
  return first * 1000 / words >= POV_FIRST_PER_1000 ? 'first' : 'third';
}

// A paragraph's state: null (not judged or nothing to go on), 'own', or the
// way it slips ("present tense", "past tense", "first person").
function tenseState(p, tense, pov) {
  if (TENSE_SPEECH_LINE.test(p.text) || p.playSpeaker) return null;
  VERSE_LINE_START.lastIndex = 0;
  let verse = 0;
  while (verse < 2 && VERSE_LINE_START.exec(p.text) !== null) verse++;
  if (verse >= 2) return null;
  const c = p.counts;
  if (c.address > 0 && pov !== 'first') return null;
  if (tense) {
    const own = tense === 'past' ? c.past : c.present;
    const other = tense === 'past' ? c.present : c.past;
    if (other >= TENSE_MIN && other > 2 * own && (tense === 'present' || c.acts)) {
      return tense === 'past' ? 'present tense' : 'past tense';
    }
  }
  if (pov === 'third' && c.first >= 2 && !THOUGHT_TAG.test(p.narration)) return 'first person';
  const own = tense === 'present' ? c.present : c.past;
  // In a first-person book "I" is the book's own way, so only a third-person book asks for none.
  if (tense && own >= TENSE_MIN && (pov === 'first' || c.first === 0)) return 'own';
  return null;
}

// Slipping paragraphs: runs of one slipping state shorter than a section,
// after the book's own way has begun.
function tenseSlips(paragraphs) {
  const slips = [];
  let begun = false;
  let run = [];
  let runBegun = false;
  const close = () => {
    if (run.length > 0 && runBegun && run.length < TENSE_SECTION) slips.push(...run);
    run = [];
  };
  for (const p of paragraphs) {
    if (p.state === null) continue;
    if (p.state === 'own') {
      close();
      begun = true;
      continue;
    }
    if (run.length > 0 && run[0].state !== p.state) close();
    if (run.length === 0) runBegun = begun;
    run.push(p);
  }
  close();
  return slips;
}

const tensePovKept = keptAnswers((text, italic, bookTense, bookPov, fromBook) => {
  const narration = blankRanges(withoutDialogue(text), italic);
  const paragraphs = paragraphSpans(text).map((span) => {
    const own = narration.slice(span.start, span.end);
    return { ...span, narration: own, counts: { ...tenseCounts(own) }, speaker: playSpeakerOf(span.text) };
  });
  const speakers = countMap();
  for (const p of paragraphs) if (p.speaker) bump(speakers, p.speaker);
  let past = 0;
  let present = 0;
  let words = 0;
  let first = 0;
  for (const p of paragraphs) {
    p.playSpeaker = p.speaker !== null && speakers[p.speaker] >= PLAY_SPEAKER_MIN;
    past += p.counts.past;
    present += p.counts.present;
    words += p.counts.words;
    first += p.counts.first;
  }
  const tense = fromBook ? bookTense : tenseOfCounts(past, present);
  const pov = fromBook ? bookPov : povOfCounts(words, first);
  if (pov === 'third') {
    for (const p of paragraphs) {
      if (p.counts.more === 0) continue;
      p.counts.present += p.counts.more;
      p.counts.acts = true;
    }
  }
  for (const p of paragraphs) p.state = tenseState(p, tense, pov);
  const drift = tenseSlips(paragraphs).map((p) => ({
    kind: p.state, sample: snippet(p.text, TENSE_SNIPPET), start: p.start, end: p.end,
  }));
  return { tense, pov, drift };
}, (italic, bookTense, bookPov, fromBook) => JSON.stringify([italic, bookTense, bookPov, fromBook]));

// The book's tense and point of view and the paragraphs that slip from them.
// `book` (a scope's book context) gives the whole book's tense and point of view.
function findTensePovDrift(text, italic, book) {
  const fromBook = !!(book && typeof book === 'object');
  const found = tensePovKept(String(text), Array.isArray(italic) ? italic : [],
    fromBook ? book.tense || null : null, fromBook ? book.pov || null : null, fromBook);
  return { tense: found.tense, pov: found.pov, drift: found.drift.map(({ kind, sample, start }) => ({ kind, sample, start })) };
}

function tensePovFindings(text, opts) {
  const o = opts || {};
  const found = tensePovKept(String(text), Array.isArray(o.italic) ? o.italic : [],
    o.book ? o.book.tense || null : null, o.book ? o.book.pov || null : null, !!o.book);
  return found.drift.map((d) => ({ start: d.start, end: d.end, kind: 'paragraph', keys: [d.sample] }));
}

function tensePovSummary(text, opts) {
  const o = opts || {};
  return findTensePovDrift(text, o.italic, o.book || null);
}

// ---- chapters ----

const CHAPTER_LABEL_MAX = 60;

// A label cut to 60 characters, never inside a surrogate pair.
function storyLabel(label, n) {
  const text = typeof label === 'string' && label.trim() !== '' ? label.trim() : `Chapter ${n}`;
  if (text.length <= CHAPTER_LABEL_MAX) return text;
  let end = CHAPTER_LABEL_MAX;
  const code = text.charCodeAt(end - 1);
  if (code >= 0xd800 && code <= 0xdbff) end--;
  return text.slice(0, end);
}

// The chapters of the `chapters` option as character spans with their labels (cut to 60).
function storyChapters(text, chapters) {
  if (!Array.isArray(chapters) || chapters.length === 0) return [];
  return chapterSpans(text, chapters).map((c, i) => ({ start: c.start, end: c.end, label: storyLabel(c.label, i + 1) }));
}

// ---- pacing ----

let PACING_MIN_WORDS = 50;
const PACING_LONG = 1.5;
const PACING_SHORT = 0.6;
const PACING_DIALOGUE_POINTS = 35;

// The spoken words of each chapter span, from the whole text's dialogue
// ranges (each counted in the chapter it starts in).
function storySpokenWords(text, spans) {
  const spoken = spans.map(() => 0);
  let c = 0;
  for (const r of dialogueQuotes(text).ranges) {
    while (c < spans.length && r.start >= spans[c].end) c++;
    if (c >= spans.length) break;
    if (r.start >= spans[c].start) spoken[c] += countManuscriptWords(spokenText(text, r));
  }
  return spoken;
}

function computePacing(text, chapters) {
  const rows = [];
  const spans = storyChapters(text, chapters);
  const spoken = storySpokenWords(text, spans);
  spans.forEach((span, i) => {
    const slice = text.slice(span.start, span.end);
    const words = countWords(slice);
    if (words < PACING_MIN_WORDS) return;
    const sentences = Math.max(1, countSentences(slice));
    const paragraphs = Math.max(1, splitParagraphs(slice).length);
    rows.push({
      label: span.label, words, avgSentence: words / sentences,
      dialoguePct: Math.min(spoken[i], words) * 100 / words, avgParagraph: words / paragraphs,
    });
  });
  if (rows.length < 2) return { chapters: [], outliers: [] };
  const mean = (f) => rows.reduce((sum, r) => sum + r[f], 0) / rows.length;
  const bookSentence = mean('avgSentence');
  const bookDialogue = mean('dialoguePct');
  const outliers = [];
  for (const r of rows) {
    const reasons = [];
    if (r.avgSentence > PACING_LONG * bookSentence) reasons.push('long sentences');
    if (r.avgSentence < PACING_SHORT * bookSentence) reasons.push('short sentences');
    if (r.dialoguePct - bookDialogue > PACING_DIALOGUE_POINTS) reasons.push('much more dialogue');
    if (bookDialogue - r.dialoguePct > PACING_DIALOGUE_POINTS) reasons.push('much less dialogue');
    if (reasons.length > 0) outliers.push({ label: r.label, reasons });
  }
  return { chapters: rows, outliers, bookSentence, bookDialogue };
}

function pacingSummary(text, opts) {
  return computePacing(text, (opts || {}).chapters);
}

// ---- chapter openings ----

// The worn openings, first found first: [kind, whole-word pattern]. An alarm
// is the clock's (not "with some alarm") and a reflection the mirror's (not
// "on reflection").
let OPENING_KINDS = [
  ['waking up', new RegExp('\\b(?:woke|wakes|waking|awoke|awoken|alarm(?=\\s+(?:clock|went\\s+off|rang|sounded|buzzed|blared|'
    + 'beeped|shrilled))|opened\\s+(?:her|his|my|their)\\s+eyes|eyes\\s+opened|eyes\\s+fluttered\\s+open)\\b', 'gi')],
  ['the weather', /\b(?:rain|raining|rained|sunshine|sunlight|wind|snow|snowing|snowed|cloud|clouds|storm|fog|mist|drizzle|weather)\b/gi],
  ['a mirror', /\b(?:mirror|(?:her|his|my|their|your|its|own)\s+reflection|reflection(?=\s+(?:in|stared|looked|gazed)\b))\b/gi],
];
// "waking" that is no waking up: after a determiner, or before what a waking life holds.
const WAKING_DETERMINER = /\b(?:the|a|an|this|that|these|those|his|her|its|my|our|your|their|every|each)\s+$/i;
const WAKING_BEFORE = /^\s+(?:hours|moments|life|lives|days|world|dreams|nightmares|thoughts|mind|state)\b/i;
const OPENING_ZONE_CHARS = 600;
const OPENING_SENTENCES = 2;
const OPENING_HEADING_WORDS = 8;
const OPENING_HEADING_END = /[.!?]["\u201D\u2019']?\s*$/;

// Where a chapter's opening zone is: after blank and heading lines, its first
// two sentences within 600 characters.
function openingZone(text, span) {
  let at = span.start;
  while (at < span.end) {
    const nl = text.indexOf('\n', at);
    const lineEnd = nl < 0 || nl > span.end ? span.end : nl;
    const line = text.slice(at, lineEnd);
    const heading = line.trim() !== '' && countManuscriptWords(line) <= OPENING_HEADING_WORDS && !OPENING_HEADING_END.test(line);
    if (line.trim() !== '' && !heading) break;
    at = lineEnd + 1;
  }
  if (at >= span.end) return null;
  const zone = text.slice(at, Math.min(span.end, at + OPENING_ZONE_CHARS));
  const sentences = sentenceSpans(zone).slice(0, OPENING_SENTENCES);
  if (sentences.length === 0) return null;
  return { start: at, end: at + sentences[sentences.length - 1].end };
}

// The first worn opening in a zone: {kind, start, end} or null.
function openingKindIn(text, zone) {
  const part = text.slice(zone.start, zone.end);
  for (const [kind, pattern] of OPENING_KINDS) {
    const re = new RegExp(pattern.source, pattern.flags.includes('g') ? pattern.flags : pattern.flags + 'g');
    for (let m = re.exec(part); m !== null; m = re.exec(part)) {
      if (/^waking$/i.test(m[0])
        && (WAKING_DETERMINER.test(part.slice(0, m.index)) || WAKING_BEFORE.test(part.slice(m.index + m[0].length)))) continue;
      return { kind, start: zone.start + m.index, end: zone.start + m.index + m[0].length };
    }
  }
  return null;
}

const chapterOpeningsKept = keptAnswers((text, chapters) => {
  const spans = storyChapters(text, chapters).filter((s) => s.end > s.start);
  const found = [];
  if (spans.length >= 2) {
    for (const span of spans) {
      const zone = openingZone(text, span);
      const hit = zone ? openingKindIn(text, zone) : null;
      if (hit) found.push({ start: hit.start, end: hit.end, kind: 'word', keys: [`${span.label}: ${hit.kind}`] });
    }
  }
  return { found, chapters: spans.length };
}, (chapters) => JSON.stringify(chapters || null));

function chapterOpeningFindings(text, opts) {
  return chapterOpeningsKept(text, (opts || {}).chapters).found.map((f) => ({ ...f, keys: f.keys.slice() }));
}

function chapterOpeningsSummary(text, opts) {
  const { found, chapters } = chapterOpeningsKept(text, (opts || {}).chapters);
  return summariseFindings(found, { chapters });
}

// ---- the white room ----

let WHITE_ROOM_WINDOW = 300;
let WHITE_ROOM_BELOW = 0.5;
let WHITE_ROOM_STEP = 50;
const WHITE_ROOM_KINDS = new Set(['thing', 'animal', 'place', 'weather']);
const WHITE_ROOM_LEAD_WORDS = 60;
const WHITE_ROOM_SNIPPET = 10;
const WHITE_ROOM_OPEN_QUOTE = /["\u201C\u2018']/;

// Common words the kind table names for a rare noun sense (me: Maine, or:
// Oregon, well: a well): never a thing, a place or an animal here.
const WHITE_ROOM_NOT_NOUNS = new Set(('me us or oh ok here there well see down still must nice left can haven watch open '
  + 'end die mine drink young stand shoot safe glad beat felt handle works cover simple short fly entire grab holy round '
  + 'reach cross treat ways match empty dig common main local settle top front side state position spot stick il de may '
  + 'will might march hope mean saw bit kind things thing way place part lot case point sort set').split(' '));

// Whether a word gives the reader something to see, hear, smell or touch: a
// thing, an animal, a place or weather (by its own entry or its plural, never
// through another form: "settled" is no "settle"), or a sense other than the body's. A
// capitalised common given name is a person.
function whiteRoomAnchorOf(w) {
  const lower = w.toLowerCase();
  if (lower !== w && proseTables().givenNames.has(lower)) return false;
  if (!WHITE_ROOM_NOT_NOUNS.has(lower) && WHITE_ROOM_KINDS.has(whiteRoomKindOf(lower))) return true;
  const sense = senseOf(w);
  return sense !== null && sense !== 'body';
}

// A noun's kind by its own entry or its plural's singular.
function whiteRoomKindOf(lower) {
  const own = factOwn('kind', lower);
  if (own !== null) return own;
  for (const single of factPlurals(lower)) {
    const kind = factOwn('kind', single);
    if (kind !== null) return kind;
  }
  return null;
}

let whiteRoomAnchorMemo = new Map();
PROSE_MEMO_RESETS.push(() => {
  whiteRoomAnchorMemo = new Map();
});

function whiteRoomAnchor(word) {
  const w = String(word);
  let anchor = whiteRoomAnchorMemo.get(w);
  if (anchor === undefined) {
    anchor = whiteRoomAnchorOf(w);
    if (whiteRoomAnchorMemo.size >= WORD_FACT_MEMO_LIMIT) whiteRoomAnchorMemo = new Map();
    whiteRoomAnchorMemo.set(ownString(w), anchor);
  }
  return anchor;
}

// The bare windows of one scene's words joined into stretches [first, last] (word indexes).
function whiteRoomStretches(anchorsBefore, from, to) {
  const n = to - from;
  const size = WHITE_ROOM_WINDOW;
  if (n < size) return [];
  const starts = [];
  for (let s = 0; s + size <= n; s += WHITE_ROOM_STEP) starts.push(s);
  if (starts[starts.length - 1] !== n - size) starts.push(n - size);
  const stretches = [];
  for (const s of starts) {
    const a = from + s;
    const anchors = anchorsBefore[a + size] - anchorsBefore[a];
    if (anchors * 100 / size >= WHITE_ROOM_BELOW) continue;
    const last = stretches[stretches.length - 1];
    if (last && a <= last[1] + 1) last[1] = a + size - 1;
    else stretches.push([a, a + size - 1]);
  }
  return stretches;
}

// A stretch marked as whole sentences within its paragraph.
function whiteRoomMarked(text, sentences, words, first, last) {
  const from = words[first].start;
  const lineStart = text.lastIndexOf('\n', from - 1) + 1;
  let start;
  if (text.slice(lineStart, from).trim() === '') start = from;
  else if (from > 0 && WHITE_ROOM_OPEN_QUOTE.test(text[from - 1])) start = from - 1;
  else {
    const reach = words[Math.min(last, first + WHITE_ROOM_LEAD_WORDS)].start;
    const i = proseFirstAtOrAfter(sentences, from);
    start = i < sentences.length && sentences[i].start <= reach ? sentences[i].start : from;
  }
  const to = words[last].end;
  // The sentence the stretch's last word is in, which never crosses its paragraph.
  const j = proseFirstAtOrAfter(sentences, to) - 1;
  let end = j >= 0 && sentences[j].end > to ? sentences[j].end : to;
  const lineEnd = text.indexOf('\n', to);
  if (lineEnd >= 0) end = Math.min(end, lineEnd);
  return { start, end };
}

// The index of the first span starting at or after `offset`.
function proseFirstAtOrAfter(spans, offset) {
  let lo = 0;
  let hi = spans.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (spans[mid].start < offset) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// One line's prose words: their offsets in the line and whether each is an anchor.
const whiteRoomLineWords = paragraphMemo((line) => {
  const at = [];
  const anchor = [];
  for (const m of line.matchAll(PROSE_WORD_RE)) {
    at.push(m.index, m.index + m[0].length);
    anchor.push(whiteRoomAnchor(m[0]) ? 1 : 0);
  }
  return { at, anchor };
});

const whiteRoomKept = keptAnswers((text, breaks) => {
  const words = [];
  const anchorsBefore = [0];
  byLine(text, whiteRoomLineWords, ({ at, anchor }, lineStart) => {
    for (let i = 0; i < anchor.length; i++) {
      words.push({ start: lineStart + at[2 * i], end: lineStart + at[2 * i + 1] });
      anchorsBefore.push(anchorsBefore[anchorsBefore.length - 1] + anchor[i]);
    }
  });
  const bounds = [0];
  for (const at of breaks) bounds.push(proseWordsBeforeSpans(words, at));
  bounds.push(words.length);
  const sentences = sentenceSpans(text);
  const found = [];
  const sizes = countMap();
  let bare = 0;
  for (let i = 0; i + 1 < bounds.length; i++) {
    for (const [first, last] of whiteRoomStretches(anchorsBefore, bounds[i], bounds[i + 1])) {
      const marked = whiteRoomMarked(text, sentences, words, first, last);
      const key = snippet(text.slice(marked.start, marked.end), WHITE_ROOM_SNIPPET);
      found.push({ start: marked.start, end: marked.end, kind: 'paragraph', keys: [key] });
      sizes[key] = (sizes[key] || 0) + last - first + 1;
      bare += last - first + 1;
    }
  }
  return { found, sizes: { ...sizes }, pct: words.length > 0 ? bare * 100 / words.length : 0, words: words.length };
}, (breaks) => JSON.stringify(breaks));

// The number of words starting before a character offset.
function proseWordsBeforeSpans(words, offset) {
  return proseFirstAtOrAfter(words, offset);
}

function whiteRoomBreaks(text, opts) {
  const found = sceneBreaksIn(text, opts || {});
  return (Array.isArray(found) ? found : []).filter((at) => at > 0 && at < text.length).sort((a, b) => a - b);
}

function whiteRoomFindings(text, opts) {
  return whiteRoomKept(text, whiteRoomBreaks(text, opts)).found.map((f) => ({ ...f, keys: f.keys.slice() }));
}

function whiteRoomSummary(text, opts) {
  const { found, sizes, pct, words } = whiteRoomKept(text, whiteRoomBreaks(text, opts));
  return summariseFindings(found, { sizes: { ...sizes }, pct, words });
}
