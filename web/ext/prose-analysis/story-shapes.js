'use strict';
// What each chapter is like and the book's mood arc, for the chapter table and
// graph of the panel's book view: a chapter's dialogue, adverbs and passives
// (`chapterStyleStats`), its shape (mood, movement, what its sentences hold,
// events), what happens in each chapter more than in the rest, and which of
// six story shapes the chapters' moods follow.

let SHAPE_MOOD_MIN = 20;
let EVENT_MIN = 3;
let EVENT_MORE = 2;
const EVENTS_SHOWN = 3;
let SHAPE_ARC_MIN = 0.6;
let SHAPE_ARC_CHAPTERS = 6;
// The mood arcs' turning points, read as evenly spaced points from start to end.
let SHAPE_ARCS = {
  ragsToRiches: [0, 1],
  tragedy: [0, -1],
  manInAHole: [0, -1, 0],
  icarus: [0, 1, 0],
  cinderella: [0, 1, 0.2, 1.2],
  oedipus: [0, -1, -0.2, -1.2],
};
const SHAPE_MODES = Object.freeze(['action', 'description', 'thought']);

const CHAPTER_STATS_KEPT = 400;
// A chapter text's adverbs, passives and shape, kept by the text: after an
// edit only the chapter that changed is read again.
let chapterStatsMemo = new Map();
PROSE_MEMO_RESETS.push(() => {
  chapterStatsMemo = new Map();
});

function chapterTextStats(text) {
  let stats = chapterStatsMemo.get(text);
  if (!stats) {
    stats = { adverbs: adverbFindings(text, {}).length, passives: passiveFindings(text).length, shape: chapterShape(text) };
    if (chapterStatsMemo.size >= CHAPTER_STATS_KEPT) chapterStatsMemo = new Map();
    chapterStatsMemo.set(ownString(text), stats);
  }
  return stats;
}

// Per chapter {label, text, wc}: its dialogue share over its word count, and
// its adverbs and passives per 1,000 of those words, with its shape.
function chapterStyleStats(segments) {
  const dialogue = {};
  const style = {};
  for (const seg of Array.isArray(segments) ? segments : []) {
    if (!seg || typeof seg.label !== 'string' || typeof seg.text !== 'string') continue;
    const wc = Math.max(0, Number(seg.wc) || 0);
    const per1000 = (n) => (wc > 0 ? n * 1000 / wc : 0);
    const stats = chapterTextStats(seg.text);
    const shape = { ...stats.shape, modes: { ...stats.shape.modes }, events: { ...stats.shape.events } };
    dialogue[seg.label] = computeDialogueRatio(seg.text, wc);
    style[seg.label] = {
      adverbPer1000: per1000(stats.adverbs), passivePer1000: per1000(stats.passives), shape,
    };
  }
  return { dialogue, style };
}

// What a chapter's shape reads of one word, kept by the word as written.
let shapeWordMemo = new Map();
PROSE_MEMO_RESETS.push(() => {
  shapeWordMemo = new Map();
});

function shapeWordFacts(word) {
  let facts = shapeWordMemo.get(word);
  if (facts === undefined) {
    const mood = wordFactOf('mood', word);
    const event = wordFactOf('event', word);
    facts = {
      mood: typeof mood === 'number' ? mood : null,
      move: wordFactOf('move', word) === true,
      think: wordFactOf('think', word) === true,
      event: typeof event === 'string' ? event : null,
      anchor: whiteRoomAnchor(word),
    };
    if (shapeWordMemo.size >= WORD_FACT_MEMO_LIMIT) shapeWordMemo = new Map();
    shapeWordMemo.set(ownString(word), facts);
  }
  return facts;
}

// A chapter's shape: its mood, movement, average sentence, what its words are
// given to (dialogue, or the narration's sentences of action, description,
// thought or other) and its events (names left out).
function chapterShape(text) {
  const source = String(text);
  const narration = withoutDialogue(source);
  const sentences = sentenceSpans(narration);
  const small = proseSmallWords(source);
  const modes = { action: 0, dialogue: 0, description: 0, thought: 0, other: 0 };
  const events = countMap();
  let words = 0;
  let moodSum = 0;
  let moodWords = 0;
  let move = 0;
  let s = -1;
  let sentenceEnd = -1;
  let tally = null;
  const close = () => {
    if (tally === null || tally.words === 0) return;
    let best = 'other';
    for (const mode of SHAPE_MODES) if (tally[mode] > 0 && (best === 'other' || tally[mode] > tally[best])) best = mode;
    modes[best] += tally.words;
  };
  const re = new RegExp(PROSE_WORD_RE.source, 'g');
  for (let m = re.exec(source); m !== null; m = re.exec(source)) {
    const word = m[0];
    const at = m.index;
    const facts = shapeWordFacts(word);
    words++;
    if (facts.mood !== null) {
      moodSum += facts.mood;
      moodWords++;
    }
    if (facts.move) move++;
    if (facts.event !== null && !(/^[A-Z\u00C0-\u00DE]/.test(word) && capitalIsName(source, word, at, small))) bump(events, facts.event);
    if (narration.charCodeAt(at) !== source.charCodeAt(at)) continue;
    // A narration word: into the sentence it stands in.
    if (at >= sentenceEnd) {
      close();
      while (s + 1 < sentences.length && sentences[s + 1].end <= at) s++;
      s++;
      sentenceEnd = s < sentences.length ? sentences[s].end : Infinity;
      tally = { words: 0, action: 0, description: 0, thought: 0 };
    }
    tally.words++;
    if (facts.move) tally.action++;
    if (facts.anchor) tally.description++;
    if (facts.think) tally.thought++;
  }
  close();
  const narrated = modes.action + modes.description + modes.thought + modes.other;
  modes.dialogue = Math.max(0, words - narrated);
  const pct = {};
  for (const [mode, n] of Object.entries(modes)) pct[mode] = words > 0 ? n * 100 / words : 0;
  return {
    words,
    mood: moodWords >= SHAPE_MOOD_MIN ? moodSum / moodWords : null,
    move: words > 0 ? move * 1000 / words : 0,
    avgSentence: words > 0 ? countWords(source) / Math.max(1, countSentences(source)) : 0,
    modes: pct,
    events: { ...events },
  };
}

// What happens in each chapter more than in the rest of the book: per shape,
// up to three event kinds, strongest first.
function chapterEvents(shapes) {
  const list = (Array.isArray(shapes) ? shapes : []).map((s) => (s && typeof s === 'object' ? s : {}));
  const totals = new Map();
  let bookWords = 0;
  for (const s of list) {
    bookWords += Number(s.words) || 0;
    for (const [kind, n] of Object.entries(s.events || {})) totals.set(kind, (totals.get(kind) || 0) + n);
  }
  return list.map((s) => {
    const words = Number(s.words) || 0;
    if (words <= 0 || bookWords <= 0) return [];
    const strong = [];
    for (const [kind, n] of Object.entries(s.events || {})) {
      if (n < EVENT_MIN) continue;
      const ratio = (n / words) / (totals.get(kind) / bookWords);
      if (ratio >= EVENT_MORE) strong.push({ kind, strength: n * Math.log(ratio) });
    }
    return strong.sort((a, b) => b.strength - a.strength).slice(0, EVENTS_SHOWN).map((e) => e.kind);
  });
}

// The values of a list of turning points read at n evenly spaced points.
function shapeArcPoints(points, n) {
  const out = [];
  for (let i = 0; i < n; i++) {
    const x = n === 1 ? 0 : i * (points.length - 1) / (n - 1);
    const k = Math.min(points.length - 2, Math.floor(x));
    out.push(points[k] + (points[k + 1] - points[k]) * (x - k));
  }
  return out;
}

// Pearson's correlation, or NaN when either side does not vary.
function shapeCorrelation(a, b) {
  const n = a.length;
  const ma = a.reduce((s, v) => s + v, 0) / n;
  const mb = b.reduce((s, v) => s + v, 0) / n;
  let ab = 0;
  let aa = 0;
  let bb = 0;
  for (let i = 0; i < n; i++) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) ** 2;
    bb += (b[i] - mb) ** 2;
  }
  return aa > 0 && bb > 0 ? ab / Math.sqrt(aa * bb) : NaN;
}

// The book's mood arc: the name of the arc the chapters' smoothed moods follow
// best, when they follow it closely enough; null otherwise (and always when
// the moods never change).
function bookArc(moods) {
  const given = (Array.isArray(moods) ? moods : []).filter((m) => typeof m === 'number' && Number.isFinite(m));
  if (given.length < SHAPE_ARC_CHAPTERS) return null;
  const smooth = given.map((_, i) => {
    const near = given.slice(Math.max(0, i - 1), i + 2);
    return near.reduce((s, v) => s + v, 0) / near.length;
  });
  let best = null;
  let bestR = -Infinity;
  for (const [name, points] of Object.entries(SHAPE_ARCS)) {
    const r = shapeCorrelation(smooth, shapeArcPoints(points, smooth.length));
    if (Number.isFinite(r) && r > bestR) {
      best = name;
      bestR = r;
    }
  }
  return best !== null && bestR >= SHAPE_ARC_MIN ? best : null;
}
