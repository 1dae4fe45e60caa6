'use strict';
// Sentence and flow checks: passive voice, readability (with the syllable
// rules), repetitive sentence openers, sentence rhythm, paragraph length,
// punctuation habits and "-ing" openers. Each gives its findings (a locator)
// and, where the report needs more than the findings counted, its entry.

// ---- passive voice ----

let PASSIVE_IRREGULAR = new Set(('built sunk done made told caught thrown led hit set shut bought sold found held left '
  + 'brought taught struck spun bound hung fed kept sent spent lent bent put cut let shot paid laid said heard read '
  + 'fought sought thought won shown known grown blown drawn sworn torn worn borne sewn sown mown flown overthrown '
  + 'withdrawn dug strung swung flung wrung stung slung slain wound ground bred fled sprung sung rung begun shrunk '
  + 'dealt felt knelt dreamt burnt learnt spelt spilt spoilt swept wept crept leapt met lit split spread thrust cast '
  + 'broadcast forecast slit got understood overheard misled mislaid beset upheld withheld undone redone remade '
  + 'retold rebuilt resold outdone overdone overrun outrun run come become overcome shod shorn slid hewn rent dwelt').split(' '));
let PASSIVE_NOT = new Set(('even often open then when ten seven eleven thirteen fourteen fifteen sixteen seventeen '
  + 'eighteen nineteen men women children heaven haven garden kitchen chicken golden wooden woollen woolen silken '
  + 'sudden green keen queen between screen oxen citizen linen alien siren omen token oaken earthen leaden sullen '
  + 'ashen barren brazen rotten molten sodden laden red bed need indeed speed seed deed creed greed hundred naked '
  + 'wicked crooked rugged ragged sacred wretched beloved aged jagged dogged kindred hatred ahead instead sled wed').split(' '));
let PASSIVE_STATE = new Set(('tired bored scared frightened terrified worried interested excited exhausted surprised '
  + 'pleased annoyed ashamed confused embarrassed amazed delighted disappointed unmarried divorced engaged dressed '
  + 'determined convinced unconvinced relieved satisfied dissatisfied used supposed born retired crowded depressed '
  + 'disgusted horrified astonished astounded puzzled shocked stunned thrilled overwhelmed alarmed concerned involved '
  + 'related entitled inclined prepared unprepared obliged accustomed acquainted absorbed agitated amused appalled '
  + 'baffled bewildered contented deranged devoted discouraged distracted distressed enchanted enraged exasperated '
  + 'fascinated flattered frustrated gifted infuriated intrigued irritated mortified mystified offended outraged '
  + 'overjoyed panicked perplexed petrified preoccupied qualified reassured relaxed resigned scandalized scandalised '
  + 'startled stressed stupefied suited tempted touched troubled unimpressed vexed wearied occupied situated mistaken '
  + 'drunk lost gone stuck shaken stricken smitten forsaken beholden swollen hunched puffed faded dumbfounded glazed '
  + 'abed indebted nonplussed discontented crouched frayed abashed slumped freaked unbroken disinclined disquieted '
  + 'enamoured dilated bearded hunkered encamped attired skilled stoned seasoned clustered closeted conceited crusted '
  + 'nauseated inured constituted camped prejudiced incensed parched becalmed detached disinterested flabbergasted '
  + 'deuced piqued nestled flawed headquartered perturbed infatuated paralysed sunburned uneven puckered withered '
  + 'cluttered outspoken hidebound talented experienced educated sophisticated complicated dedicated detailed '
  + 'advanced varied mixed limited assorted reserved dazed impressed flushed destined disposed attached obsessed '
  + 'dismayed wooded').split(' '));
let PASSIVE_STATE_UNLESS_BY = new Set(('gratified concentrated wrinkled seated married addicted animated come curled '
  + 'damned descended dignified displeased elated engrossed exhilarated flustered headed opposed perched perturbed '
  + 'pissed poised possessed rooted sprawled sunken thronged').split(' '));
let PASSIVE_STATE_FINITE = new Set(('deserted covered tangled frozen haunted accented panelled paneled closed locked '
  + 'stuffed parked coated decorated impaired immersed bewitched armed strung outlined infected').split(' '));
let PASSIVE_GET_IDIOM = new Set(['started', 'focused', 'positioned', 'hooked']);
let PASSIVE_STATE_WITH = new Set(('packed crowded stuffed laden lined dotted studded littered strewn jammed crammed '
  + 'furnished dressed clad shrouded veiled soaked drenched steeped flecked streaked spattered smeared scarred etched '
  + 'carved thronged decked draped').split(' '));
let PASSIVE_STATE_STILL = new Set(['closed', 'locked', 'shut', 'sealed', 'finished', 'open', 'empty', 'ready', 'cancelled',
  'canceled', 'dead']);

const PASSIVE_BE = 'am|is|are|was|were|be|been|being|get|gets|got|gotten|getting';
const PASSIVE_BETWEEN = 'not|never|already|still|just|also|always|soon|then|once|later|finally|being|all|both|each|ever|'
  + 'first|now|yet|only|thus|so|too|very|much|[A-Za-z]+ly';
// A form of be or get, up to two of the words that may stand between, the participle.
let PASSIVE_RE = new RegExp(`\\b(${PASSIVE_BE})((?:\\s+(?:${PASSIVE_BETWEEN})){0,2})\\s+([A-Za-z]+)\\b`, 'gi');
const PASSIVE_FINITE = new Set(['am', 'is', 'are', 'was', 'were']);
const PASSIVE_GET = new Set(['get', 'gets', 'got', 'gotten', 'getting']);
const PASSIVE_WITH_NEXT = new Set(['with', 'in', 'along', 'across', 'on', 'over', 'beneath', 'under']);
const PASSIVE_STILL_BEFORE = /(?:^|\s)(?:already|still|now|always|forever|firmly|tightly)(?:\s+[a-z]+ly)?$/i;
let PASSIVE_DEGREE = new Set(['very', 'too', 'quite', 'rather', 'extremely']);
const PASSIVE_SET_ON = /^[\s\S]{0,30}?\bon\s+(?:[A-Za-z]+ing|revenge|it|that|this|marriage|marrying|destruction|mischief)\b/i;

function passiveNextWord(text, at) {
  const m = /^\s+([A-Za-z]+)/.exec(text.slice(at, at + 40));
  return m ? m[1].toLowerCase() : '';
}

// Whether one match of the pattern is a passive (the rules in their order).
function passiveHere(text, be, between, participle, end) {
  if (/^[A-Z]/.test(participle)) return false; // a name: was Karen
  const p = participle.toLowerCase();
  if (PASSIVE_NOT.has(p) || PASSIVE_STATE.has(p)) return false;
  if (!PASSIVE_IRREGULAR.has(p) && !(p.length >= 4 && /(?:ed|en)$/.test(p))) return false;
  const byOff = /^\s+(?:by|off)\b/i.test(text.slice(end, end + 8));
  const form = be.toLowerCase();
  const finite = PASSIVE_FINITE.has(form);
  if (PASSIVE_STATE_UNLESS_BY.has(p) && !byOff) return false;
  if (PASSIVE_STATE_FINITE.has(p) && finite && !byOff) return false;
  const next = passiveNextWord(text, end);
  if (finite && !byOff) {
    if (PASSIVE_STATE_WITH.has(p) && PASSIVE_WITH_NEXT.has(next)) return false;
    if (PASSIVE_STATE_STILL.has(p) && PASSIVE_STILL_BEFORE.test(between.trim())) return false;
  }
  if (PASSIVE_GET.has(form) && PASSIVE_GET_IDIOM.has(p)) return false;
  if ((p === 'done' || p === 'finished') && next === 'with') return false;
  if (p === 'bound' && next === 'to') return false;
  if ((p === 'bent' || p === 'set') && PASSIVE_SET_ON.test(text.slice(end, end + 60))) return false;
  if (p === 'grown' && next === 'up') return false;
  const words = between.trim() ? between.trim().split(/\s+/) : [];
  if (!byOff && words.length > 0 && PASSIVE_DEGREE.has(words[words.length - 1].toLowerCase())) return false;
  if (/^un[a-z]*ed$/.test(p)) return false; // was unharmed
  return true;
}

function passiveSpans(text) {
  const found = [];
  PASSIVE_RE.lastIndex = 0;
  for (let m = PASSIVE_RE.exec(text); m !== null; m = PASSIVE_RE.exec(text)) {
    const between = m[2];
    const end = m.index + m[0].length;
    if (passiveHere(text, m[1], between, m[3], end)) {
      found.push({ start: m.index, end, kind: 'word', keys: [m[0].toLowerCase().replace(/\s+/g, ' ')] });
    } else {
      // The participle may itself be the form of be of the next match (was being built).
      PASSIVE_RE.lastIndex = m.index + m[1].length;
    }
  }
  return found;
}

function passiveFindings(text) {
  return proseHooked('passive', text, passiveSpans(text));
}

// ---- readability ----

let SYLLABLES_OF = new Map([['mr', 2], ['mrs', 2], ['dr', 2], ['ms', 1], ['st', 1], ['any', 2]]);
const SYLLABLE_PREFIXES = /^(some|where|there|here|home|house|fire|time|life|love|whole|care|side|wise|like|eye|base|grave)([a-z]{3,})$/;
const SYLLABLE_MEMO_LIMIT = 50000;

function syllablesCounted(raw) {
  let word = raw.toLowerCase().replace(/\u2019/g, "'");
  let extra = 0;
  const nt = /([a-z])n't$/.exec(word);
  if (nt) {
    word = word.slice(0, -3);
    extra = !/[aeiouy]/.test(nt[1]) || word.endsWith('ve') ? 1 : 0;
  }
  word = word.replace(/'(?:s|re|ll|ve|m|d)$/, '').replace(/[^a-z]/g, '');
  if (!word) return extra;
  return syllablesOfLetters(word) + extra;
}

function syllablesOfLetters(word) {
  if (SYLLABLES_OF.has(word)) return SYLLABLES_OF.get(word);
  if (word.length <= 3) return 1;
  const parts = SYLLABLE_PREFIXES.exec(word);
  if (parts) return syllablesOfLetters(parts[1]) + syllablesOfLetters(parts[2]);
  let w = word;
  if (w.endsWith('es') && !/[sxzcg]es$/.test(w) && !/(?:ch|sh)es$/.test(w)) w = w.slice(0, -1);
  else if (/[^aeioutd]ed$/.test(w)) w = w.slice(0, -2);
  let add = 0;
  if (/[^aeiouyl]le$/.test(w)) add++; // table, little
  if (/[aeiouy]ing$/.test(w)) add++; // going, being
  if (w.endsWith('e') && w.length > 1) w = w.slice(0, -1);
  const groups = (w.match(/[aeiouy]+/g) || []).length;
  return Math.max(1, groups + add);
}

const syllableMemo = paragraphMemo(syllablesCounted, SYLLABLE_MEMO_LIMIT);

function syllablesInWord(word) {
  return syllableMemo(String(word));
}

const READABILITY_LABELS = [[90, 'Very easy to read'], [80, 'Easy to read'], [70, 'Fairly easy to read'],
  [60, 'Plain English / standard'], [50, 'Fairly difficult to read'], [30, 'Difficult to read']];

function computeReadability(text, words, sentences) {
  if (!words || !sentences) return { fleschReadingEase: 0, fleschKincaidGrade: 0, label: 'Not enough text to analyse yet.' };
  let syllables = 0;
  for (const w of proseWords(text)) syllables += syllablesInWord(w);
  const perSentence = words / sentences;
  const perWord = syllables / words;
  const ease = Math.min(100, Math.max(0, 206.835 - 1.015 * perSentence - 84.6 * perWord));
  const grade = Math.max(0, 0.39 * perSentence + 11.8 * perWord - 15.59);
  const label = (READABILITY_LABELS.find(([from]) => ease >= from) || [0, 'Very difficult to read'])[1];
  return { fleschReadingEase: ease, fleschKincaidGrade: grade, label };
}

// ---- repetitive openers ----

let SAME_START_RUN = 3;
const START_EXAMPLES = 8;
const OPENING_WORD = /^[^A-Za-z\u00C0-\u024F]*([A-Za-z\u00C0-\u024F][A-Za-z\u00C0-\u024F']*)/;
// A title opens with the name after it: "Mr. Weston ... Mr. Elton" are two openers.
const OPENING_TITLE = new RegExp(`^(?:${PROSE_TITLES}|Miss|Lady|Sir|Lord|Captain|Colonel)$`);
const OPENING_NAME_AFTER_TITLE = /^\.?\s+([A-Z][A-Za-z\u00C0-\u024F']*)/;
// A run of questions or exclamations ("Why did ...? Why ...? Why ...?") is rhetoric, on purpose.
const RHETORICAL_END = /[?!]["\u201D\u2019')\]]*\u2014?$/;

// Whether `pos` lies inside one of the sorted dialogue ranges, walking a cursor forward.
function proseInRanges(ranges, cursor, pos) {
  while (cursor.i < ranges.length && ranges[cursor.i].end <= pos) cursor.i++;
  return cursor.i < ranges.length && ranges[cursor.i].start <= pos;
}

const sentenceStartRuns = latestAnswer((text) => {
  const ranges = dialogueQuotes(text).ranges;
  const cursor = { i: 0 };
  const runs = [];
  let counted = 0;
  let run = null;
  const close = () => {
    if (run && run.members.length >= SAME_START_RUN && !run.members.every((m) => RHETORICAL_END.test(m.sentence))) runs.push(run);
    run = null;
  };
  for (const s of sentenceSpans(text)) {
    if (/^["\u201C\u2018']/.test(s.text) || proseInRanges(ranges, cursor, s.start)) {
      close();
      continue;
    }
    const m = OPENING_WORD.exec(s.text);
    if (!m) {
      close();
      continue;
    }
    counted++;
    const named = OPENING_TITLE.test(m[1]) ? OPENING_NAME_AFTER_TITLE.exec(s.text.slice(m[0].length)) : null;
    const word = named ? `${m[1]} ${named[1]}`.toLowerCase() : m[1].toLowerCase();
    const at = s.start + m[0].length - m[1].length;
    if (!run || run.word !== word) {
      close();
      run = { word, members: [] };
    }
    run.members.push({ start: at, end: at + m[1].length, sentence: s.text });
  }
  close();
  return { runs, counted };
});

function sentenceStartFindings(text) {
  const found = [];
  for (const run of sentenceStartRuns(text).runs) {
    run.members.forEach((m, i) => {
      const f = { start: m.start, end: m.end, kind: 'word', keys: [run.word] };
      if (i === 0) f.runStart = true;
      found.push(f);
    });
  }
  return found;
}

function sentenceStartsSummary(text) {
  const { runs, counted } = sentenceStartRuns(text);
  const items = countMap();
  for (const run of runs) bump(items, run.word);
  return {
    runs: runs.length,
    sentences: counted,
    items: { ...items },
    examples: runs.slice(0, START_EXAMPLES).map((r) => ({ word: r.word, length: r.members.length, sample: snippet(r.members[0].sentence) })),
  };
}

// ---- sentence rhythm ----

let RHYTHM_RUN = 4;
let RHYTHM_SPREAD = 4;
let LONG_SENTENCE = 35;
let VERY_LONG_SENTENCE = 50;
const LONGEST_SHOWN = 5;
const LONGEST_KEPT = 50;
const RHYTHM_HEADING_WORDS = 12;
const RHYTHM_ENDS_SENTENCE = /[.!?\u2026:;,"'\u201D\u2019)\]]$/;

// The sentences rhythm counts: every one with a word, but not a heading line.
function rhythmSpans(text) {
  const spans = [];
  for (const s of sentenceSpans(text)) {
    const words = countManuscriptWords(s.text);
    if (words === 0) continue;
    if (words <= RHYTHM_HEADING_WORDS && !RHYTHM_ENDS_SENTENCE.test(s.text)) {
      const lineEnd = text.indexOf('\n', s.paragraph);
      if (text.slice(s.paragraph, lineEnd < 0 ? text.length : lineEnd).trim() === s.text) continue;
    }
    spans.push({ ...s, words });
  }
  return spans;
}

// Flat stretches: [first, end) index pairs into the counted sentences.
function rhythmFlatStretches(lengths) {
  const stretches = [];
  let i = 0;
  while (i + RHYTHM_RUN <= lengths.length) {
    let lo = Math.min(...lengths.slice(i, i + RHYTHM_RUN));
    let hi = Math.max(...lengths.slice(i, i + RHYTHM_RUN));
    if (hi - lo > RHYTHM_SPREAD) {
      i++;
      continue;
    }
    let j = i + RHYTHM_RUN;
    while (j < lengths.length && Math.max(hi, lengths[j]) - Math.min(lo, lengths[j]) <= RHYTHM_SPREAD) {
      lo = Math.min(lo, lengths[j]);
      hi = Math.max(hi, lengths[j]);
      j++;
    }
    stretches.push([i, j]);
    i = j;
  }
  return stretches;
}

const rhythmOf = latestAnswer((text) => {
  const spans = rhythmSpans(text);
  return { spans, stretches: rhythmFlatStretches(spans.map((s) => s.words)) };
});

function rhythmFindings(text) {
  const { spans, stretches } = rhythmOf(text);
  const inStretch = new Map(); // sentence index -> {opens, length}
  for (const [a, b] of stretches) for (let k = a; k < b; k++) inStretch.set(k, { opens: k === a, length: b - a });
  const found = [];
  spans.forEach((s, k) => {
    const flat = inStretch.get(k);
    const long = s.words > LONG_SENTENCE;
    if (!flat && !long) return;
    const f = { start: s.start, end: s.end, kind: 'sentence', keys: [] };
    if (long) {
      f.kind = s.words > VERY_LONG_SENTENCE ? 'verylong' : 'long';
      f.keys.push(snippet(s.text), '#long');
      f.note = `${s.words} words`;
    }
    if (flat) {
      f.keys.push('#flat');
      if (flat.opens) {
        f.runStart = true;
        if (!long) f.note = `${flat.length} sentences of about the same length`;
      }
    }
    found.push(f);
  });
  return found;
}

function rhythmSummary(text) {
  const { spans, stretches } = rhythmOf(text);
  const n = spans.length;
  const mean = n ? spans.reduce((sum, s) => sum + s.words, 0) / n : 0;
  const spread = n ? Math.sqrt(spans.reduce((sum, s) => sum + (s.words - mean) ** 2, 0) / n) : 0;
  const longSentences = spans.filter((s) => s.words > LONG_SENTENCE).length;
  const longest = sentenceSpans(text)
    .map((s) => ({ words: countManuscriptWords(s.text), sample: snippet(s.text) }))
    .filter((s) => s.words > LONG_SENTENCE)
    .sort((a, b) => b.words - a.words)
    .slice(0, LONGEST_KEPT);
  return {
    sentences: n,
    mean,
    spread,
    flatRuns: stretches.length,
    longSentences,
    longPct: n ? (longSentences / n) * 100 : 0,
    examples: stretches.slice(0, LONGEST_SHOWN).map(([a, b]) => ({ length: b - a, sample: snippet(spans[a].text) })),
    longest,
  };
}

// ---- paragraph length ----

let LONG_PARAGRAPH = 250;
const PARAGRAPH_EXAMPLES = 5;

function paragraphFindings(text) {
  return paragraphSpans(text)
    .filter((p) => countManuscriptWords(p.text) > LONG_PARAGRAPH)
    .map((p) => ({ start: p.start, end: p.end, kind: 'paragraph', keys: [] }));
}

function paragraphsSummary(text) {
  const paragraphs = splitParagraphs(text).map((p) => ({ text: p, words: countManuscriptWords(p) }));
  const long = paragraphs.filter((p) => p.words > LONG_PARAGRAPH);
  const count = paragraphs.length;
  return {
    count,
    avgWords: count ? paragraphs.reduce((sum, p) => sum + p.words, 0) / count : 0,
    long: long.length,
    longPct: count ? (long.length / count) * 100 : 0,
    examples: long.slice(0, PARAGRAPH_EXAMPLES).map((p) => ({ words: p.words, sample: snippet(p.text) })),
  };
}

// ---- punctuation habits ----

const SCENE_BREAK_RE = /^[ \t]*[-\u2013\u2014\u2015*][-\u2013\u2014\u2015* \t\r]*$/gm;
const PUNCTUATION_RE = /!+|\u2026|\.(?: ?\.){2}|\u2014|--|(?<= )\u2013(?= )/g;

// Lines that are scene breaks (---, - - -, * * *).
function sceneBreakSpans(text) {
  const spans = [];
  SCENE_BREAK_RE.lastIndex = 0;
  for (let m = SCENE_BREAK_RE.exec(text); m !== null; m = SCENE_BREAK_RE.exec(text)) {
    if (m[0] === '') {
      SCENE_BREAK_RE.lastIndex++;
      continue;
    }
    spans.push({ start: m.index, end: m.index + m[0].length });
  }
  return spans;
}

// In the narration; scene breaks are found in the whole text (opts.full).
function punctuationFindings(text, opts) {
  const full = opts && typeof opts.full === 'string' && opts.full.length === text.length ? opts.full : text;
  const breaks = sceneBreakSpans(full);
  const cursor = { i: 0 };
  const found = [];
  PUNCTUATION_RE.lastIndex = 0;
  for (let m = PUNCTUATION_RE.exec(text); m !== null; m = PUNCTUATION_RE.exec(text)) {
    if (proseInRanges(breaks, cursor, m.index)) continue;
    const key = m[0][0] === '!' ? '!' : m[0][0] === '.' || m[0] === '\u2026' ? '\u2026' : '\u2014';
    found.push({ start: m.index, end: m.index + m[0].length, kind: 'word', keys: [key] });
  }
  return found;
}

// ---- "-ing" openers ----

let ING_NOT = new Set(('nothing something anything everything morning evening during according king spring thing '
  + 'string ceiling building wedding feeling being darling notwithstanding regarding concerning including following '
  + 'considering sibling pudding clothing supposing lightning').split(' '));
let ING_NAME_MIN = 2;
const ING_OPENER = /^([A-Z][a-z]{2,}ing)\b/;
const ING_COMMA_REACH = 60;
const ING_COMMA = /^[^.!?,;"\u201C\u201D]*,/;

// The text's words: which are written in small letters, and how often each
// capitalised word stands after a small letter, comma or semicolon and a space.
const ingNameFacts = latestAnswer((text) => {
  const small = new Set();
  const inside = new Map();
  for (const m of text.matchAll(/[A-Za-z]+/g)) {
    const w = m[0];
    if (/^[a-z]/.test(w)) small.add(w);
    else if (m.index >= 2 && text[m.index - 1] === ' ' && /[a-z,;]/.test(text[m.index - 2])) inside.set(w, (inside.get(w) || 0) + 1);
  }
  return { small, inside };
});

function ingIsName(text, word) {
  const facts = ingNameFacts(text);
  return (facts.inside.get(word) || 0) >= ING_NAME_MIN && !facts.small.has(word.toLowerCase());
}

function ingOpenerFindings(text) {
  const found = [];
  for (const s of sentenceSpans(text)) {
    const m = ING_OPENER.exec(s.text);
    if (!m) continue;
    const word = m[1];
    if (ING_NOT.has(word.toLowerCase()) || ingIsName(text, word)) continue;
    const after = s.start + word.length;
    if (!ING_COMMA.test(text.slice(after, after + ING_COMMA_REACH))) continue;
    found.push({ start: s.start, end: after, kind: 'word', keys: [word.toLowerCase()] });
  }
  return proseHooked('ingOpeners', text, found);
}

function ingOpenersSummary(text, opts, ctx) {
  return summariseFindings(ctx ? ctx.found('ingOpeners') : ingOpenerFindings(text), { sentences: countSentences(text) });
}
