'use strict';
// Word-choice checks on the narration: clichés, repeated words nearby,
// feelings told outright, crutch words and weak constructions.

// ---- clichés ----

let CLICHES = ['dark and stormy night', 'heart skipped a beat', 'time stood still', 'in the blink of an eye',
  'only time will tell', 'against all odds', 'thick as thieves', 'cold as ice', 'quiet as a mouse', 'avoid it like the plague',
  'read between the lines', 'when push comes to shove', 'the calm before the storm', 'butterflies in my stomach',
  'butterflies in her stomach', 'butterflies in his stomach', 'raining cats and dogs', 'the elephant in the room',
  'add insult to injury', 'bite the bullet', 'burning the midnight oil', 'cutting corners', 'easier said than done',
  'every cloud has a silver lining', 'face the music', 'get out of hand', 'hit the nail on the head', 'in the nick of time',
  'jump on the bandwagon', 'last but not least', 'let the cat out of the bag', 'make a long story short', 'on the same page',
  'piece of cake', 'sink or swim', 'speak of the devil', 'the ball is in your court', 'the tip of the iceberg',
  'think outside the box', 'under the weather', 'when it rains it pours', 'needle in a haystack', 'blood ran cold',
  'stopped dead in his tracks', 'stopped dead in her tracks', 'let out a breath she didn\'t know she was holding',
  'let out a breath he didn\'t know he was holding', 'eyes widened in shock', 'a chill ran down her spine',
  'a chill ran down his spine', 'time seemed to slow down', 'her heart pounded in her chest', 'his heart pounded in his chest',
  'pit of her stomach', 'pit of his stomach'];

const CLICHE_POSSESSIVE = new Set(['your', 'my', 'his', 'her', 'their']);

// A phrase as a pattern: any white space between words, any possessive for a
// possessive, either apostrophe, an optional comma, a hyphen or a space.
function clicheSource(phrase) {
  const words = phrase.toLowerCase().trim().split(/\s+/);
  const parts = words.map((w) => {
    if (CLICHE_POSSESSIVE.has(w)) return '(?:my|your|his|her|their|our|its)';
    let out = '';
    for (const ch of w) {
      if (ch === '\'' || ch === '\u2019') out += '[\'\u2019]';
      else if (ch === ',') out += ',?';
      else if (ch === '-') out += '[-\\s]';
      else out += ch.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    }
    return out;
  });
  let source = parts.join('\\s+');
  if (/^[a-z0-9]/i.test(phrase.trim())) source = '\\b' + source;
  if (/[a-z0-9]$/i.test(phrase.trim())) source += '\\b';
  return source;
}

// The phrases by the small-letter first word they can start with, each with
// its sticky test, in list order; a phrase already listed (or listed without
// a leading a, an or the) is left out.
let clicheIndexKept = null;
PROSE_MEMO_RESETS.push(() => {
  clicheIndexKept = null;
});
function clicheIndex() {
  if (clicheIndexKept) return clicheIndexKept;
  const seen = new Set();
  const byFirst = new Map();
  const loose = [];
  for (const phrase of CLICHES.concat(proseTables().clichesMore)) {
    const source = clicheSource(phrase);
    const bare = clicheSource(phrase.replace(/^(?:a|an|the)\s+/i, ''));
    if (seen.has(source) || seen.has(bare)) continue;
    seen.add(source);
    seen.add(bare);
    const entry = { phrase, test: new RegExp(source, 'iy') };
    const first = /^[a-z0-9]+/i.exec(phrase.trim());
    if (!first) {
      loose.push(entry);
      continue;
    }
    const heads = CLICHE_POSSESSIVE.has(first[0].toLowerCase())
      ? ['my', 'your', 'his', 'her', 'their', 'our', 'its'] : [first[0].toLowerCase()];
    for (const head of heads) {
      if (!byFirst.has(head)) byFirst.set(head, []);
      byFirst.get(head).push(entry);
    }
  }
  clicheIndexKept = { byFirst, loose };
  return clicheIndexKept;
}

function clicheSpans(text) {
  const { byFirst } = clicheIndex();
  const found = [];
  let after = 0;
  for (const m of text.matchAll(/[A-Za-z0-9]+/g)) {
    if (m.index < after) continue;
    const candidates = byFirst.get(m[0].toLowerCase());
    if (!candidates) continue;
    for (const { phrase, test } of candidates) {
      test.lastIndex = m.index;
      const hit = test.exec(text);
      if (!hit || hit[0].includes('\n')) continue;
      found.push({ start: m.index, end: m.index + hit[0].length, kind: 'word', keys: [phrase] });
      after = m.index + hit[0].length;
      break;
    }
  }
  return found;
}

function clicheFindings(text) {
  return proseHooked('cliches', text, clicheSpans(text));
}

// ---- repeated words nearby ----

let MIN_WORD_LEN_FOR_REPETITION = 4;
let NEARBY_SENTENCE_SPAN = 1;
let REPEAT_COMMON_RANK = 500;
let REPEAT_SUBJECT_MIN = 20;
let REPEAT_SUBJECT_RATE = 1.5;
const MAX_REPEATED_WORD_ENTRIES = 8;
const MAX_EXAMPLES_PER_WORD = 3;
const REPEAT_WORD = /[A-Za-z]+(?:['\u2019][A-Za-z]+)*/g;

const repeatsOf = keptAnswers((text, namesKey, names) => {
  // A name is never a repeat: one of the book's, a capital that opens no
  // sentence, or a word the text writes with a capital mid-sentence and never
  // in small letters ("Emma" opening a sentence too).
  const small = new Set();
  let wordCount = 0;
  const sentences = sentenceSpans(text).map((s) => {
    const words = [];
    for (const m of s.text.matchAll(REPEAT_WORD)) {
      wordCount++;
      let w = m[0].toLowerCase().replace(/\u2019/g, "'");
      if (w.endsWith("'s")) w = w.slice(0, -2);
      if (w.includes("'")) continue;
      if (w.length < MIN_WORD_LEN_FOR_REPETITION || REPETITION_STOPWORDS.has(w)) continue;
      const start = s.start + m.index;
      const capital = m[0].charCodeAt(0) < 97;
      if (!capital) small.add(w);
      words.push({ w, start, end: start + m[0].length, capital });
    }
    return { s, words };
  });
  const namedHere = new Set();
  const isName = (x) => {
    if (!x.capital) return false;
    if (!names.has(x.w) && !capitalIsName(text, text.slice(x.start, x.end), x.start, small)) return false;
    if (!small.has(x.w)) namedHere.add(x.w);
    return true;
  };
  for (const sentence of sentences) sentence.words = sentence.words.filter((x) => !isName(x));
  const counts = new Map(); // word -> uses
  for (const sentence of sentences) {
    sentence.words = sentence.words.filter((x) => !(x.capital && namedHere.has(x.w)));
    for (const { w } of sentence.words) counts.set(w, (counts.get(w) || 0) + 1);
  }
  const groups = wordForms(new Set(counts.keys()));
  // The text's subject ("whale", "ship" in a whaling book) is named again and
  // again on purpose: a group used at least REPEAT_SUBJECT_MIN times and
  // REPEAT_SUBJECT_RATE times per 1,000 words is no echo.
  const uses = new Map(); // group -> uses
  for (const [w, n] of counts) uses.set(groups.get(w), (uses.get(groups.get(w)) || 0) + n);
  const subjectUses = Math.max(REPEAT_SUBJECT_MIN, (wordCount * REPEAT_SUBJECT_RATE) / 1000);
  const common = (w) => {
    const rank = commonWordRank(w);
    return rank > 0 && rank <= REPEAT_COMMON_RANK;
  };
  // Whether a word can echo, worked out once per word of the text.
  const echoKept = new Map();
  const echoes = (w, g) => {
    let echo = echoKept.get(w);
    if (echo === undefined) {
      echo = !common(w) && !common(g) && uses.get(g) < subjectUses;
      echoKept.set(w, echo);
    }
    return echo;
  };
  const last = new Map(); // group -> {sentence, start, end}
  const marked = new Set();
  const found = [];
  const stats = new Map(); // group -> {count, forms, examples, order}
  sentences.forEach(({ s, words }, k) => {
    for (const { w, start, end } of words) {
      const g = groups.get(w);
      if (!echoes(w, g)) continue;
      const before = last.get(g);
      if (before && k - before.sentence <= NEARBY_SENTENCE_SPAN && !repeatMeant(text, sentences, before, k, start)) {
        const st = stats.get(g) || { count: 0, forms: new Set(), examples: [], order: stats.size };
        st.count++;
        st.forms.add(before.w);
        st.forms.add(w);
        if (st.examples.length < MAX_EXAMPLES_PER_WORD) {
          st.examples.push(before.sentence === k ? s.text : `${sentences[before.sentence].s.text} ... ${s.text}`);
        }
        stats.set(g, st);
        for (const f of [before, { start, end }]) {
          if (marked.has(f.start)) continue;
          marked.add(f.start);
          found.push({ start: f.start, end: f.end, kind: 'word', keys: [g] });
        }
      }
      last.set(g, { sentence: k, start, end, w });
    }
  });
  found.sort((a, b) => a.start - b.start);
  return { found, stats: [...stats.entries()] };
}, (namesKey) => namesKey);

// A word said again on purpose, not an echo to vary: across a paragraph
// break (a new paragraph names its subject again: "fainted away." / "A young
// lady who faints"), or within one sentence straight after a dash or a "not"
// (a restatement, "compared the two—compared them"; a contrast, "General
// benevolence, but not general friendship").
const REPEAT_MEANT_AFTER = /(?:[\u2014\u2013]|--|\bnot|\bnor)\s*$/i;
function repeatMeant(text, sentences, before, k, start) {
  if (sentences[before.sentence].s.paragraph !== sentences[k].s.paragraph) return true;
  return before.sentence === k && REPEAT_MEANT_AFTER.test(text.slice(Math.max(0, start - 6), start));
}

function repeatsInput(text, opts) {
  const names = proseNamesOf(text, opts);
  return repeatsOf(text, [...names].sort().join(' '), names);
}

function repeatedWordFindings(text, opts) {
  return repeatsInput(text, opts).found.slice();
}

function repeatedWordsSummary(text, opts) {
  const { stats } = repeatsInput(text, opts);
  const total = stats.reduce((sum, [, st]) => sum + st.count, 0);
  const top = stats
    .slice()
    .sort((a, b) => b[1].count - a[1].count || a[1].order - b[1].order)
    .slice(0, MAX_REPEATED_WORD_ENTRIES)
    .map(([word, st]) => {
      const entry = { word, count: st.count, examples: st.examples.slice() };
      const forms = [...st.forms].sort();
      if (!(forms.length === 1 && forms[0] === word)) entry.forms = forms;
      return entry;
    });
  return { total, top };
}

// ---- telling emotions ----

let EMOTIONS = ('angry sad happy afraid scared frightened nervous anxious excited jealous furious terrified embarrassed '
  + 'ashamed lonely frustrated relieved disappointed guilty proud confused upset worried annoyed depressed miserable '
  + 'thrilled horrified devastated overjoyed irritated elated heartbroken hopeless hopeful glad delighted determined '
  + 'curious satisfied mad thankful confident uncomfortable shy uneasy grateful eager unhappy helpless impatient '
  + 'irritable hysterical sullen wistful timid fearful homesick sulky gloomy enthusiastic morose sheepish envious '
  + 'despondent contrite apprehensive jubilant glum joyful heartsick petulant livid pensive cheerful tearful insecure '
  + 'discontented listless jumpy gleeful spiteful optimistic bashful mournful rueful penitent diffident hesitant '
  + 'apathetic fidgety peevish smug complacent fretful touchy moody restive sorry pleased surprised startled fond '
  + 'indifferent impressed comforted bored dazed contemptuous restless paranoid appalled dismayed exhilarated cheered '
  + 'stunned shocked amused alarmed disgusted resentful serene cheery ecstatic bewildered baffled perplexed flustered '
  + 'agitated dejected forlorn melancholy nostalgic panicky panicked remorseful regretful resigned wary weary content '
  + 'downcast enraged indignant infuriated intrigued mortified overwhelmed rattled reassured self-conscious spooked '
  + 'troubled vexed wretched').split(' ');
let FEELING_NOUNS = ('fear anger sadness panic dread relief joy rage grief guilt shame terror excitement jealousy '
  + 'despair anxiety loneliness envy misery unease bliss happiness worry self-pity disquiet tenderness resentment '
  + 'affection longing contentment bewilderment irritation nostalgia').split(' ');

const alt = (words) => words.slice().sort((a, b) => b.length - a.length).map((w) => w.replace(/[-]/g, '\\-')).join('|');

let tellingKept = null;
PROSE_MEMO_RESETS.push(() => {
  tellingKept = null;
});
function tellingPatterns() {
  if (tellingKept) return tellingKept;
  const F = `(?:${alt(EMOTIONS)})`;
  const N = `(?:${alt(FEELING_NOUNS.concat(proseTables().emotionNounsMore))})`;
  const W = "[A-Za-z'\u2019-]+";
  const strong = 'great|deep|sheer|utter|pure|obvious|open|visible|evident|real|growing|rising|mounting|quiet|silent|'
    + 'secret|barely concealed|ill-concealed|undisguised|unconcealed|mock|genuine|childlike|boyish|girlish';
  const sources = [
    `\\b(?:was|were|is|are|am|felt|feel|feels|feeling|seemed|seems|looked|looks|became|becomes|grew|grows|got|gets)\\s+(?:(?:so|very|really|incredibly|suddenly|a little|a bit|[A-Za-z]+ly),?\\s+){0,3}${F}\\b`,
    `\\b(?:was|were|is|are|felt|seemed|looked|grew)\\s+(?!${F}\\b)[A-Za-z]+\\s+and\\s+${F}\\b`,
    `\\b${N}\\s+(?:gripped|washed over|filled|flooded|coursed through|surged through|welled up in|swept over|consumed|curdled|crept|stirred|twisted|swelled|surged|bloomed|clawed|prickled|climbed|rose|grew|mounted|settled|built|pooled|gathered|was|were)\\b`,
    `\\b(?:with|in)\\s+(?:(?:a|an)\\s+)?(?:(?:${strong})\\s+)?${N}\\b`,
    `\\b(?:felt|feel|feels|feeling)\\s+(?:(?:a|an|the)\\s+)?(?:${W}\\s+){0,2}?${N}\\b`,
    `\\b(?:overcome|consumed|gripped|seized|racked|wracked|tormented|plagued|haunted|filled|flooded|choked|swamped|paralyzed|paralysed|tight|heavy)\\s+(?:by|with)\\s+(?:${W}\\s+){0,3}?${N}\\b`,
    `\\b(?:a|an|the)\\s+(?:(?:sudden|sharp|small|deep)\\s+)?(?:pang|wave|surge|rush|stab|flash|twinge|flood|burst|swell|jolt|prickle|stirring|spasm|ache|tide)\\s+of\\s+${N}\\b`,
    '\\b(?:resented|envied|dreaded|loathed|despised|detested)\\b',
    '\\b(?:his|her|their|my|our|your|its)\\s+heart\\s+(?:was\\s+)?(?:heavy|sank|ached|broke|swelled)\\b',
    `\\b(?:out of|in a fit|(?:burst|surge|moment|flash|rush|wave) of|(?:flicker|hint|touch|trace|note|glimmer|sense) of|something like)\\s+(?:(?:sheer|pure|utter|blind|mere)\\s+)?(?:${N}|spite)\\b`,
    `\\b(?:more|less)\\s+${F}\\s+than\\b`,
    `\\b(?:grown|turned|remained|stayed|looked|sounded)\\s+(?:(?:so|very|quite)\\s+)?${F}\\b`,
    `\\b(?:his|her|their|my|its)\\s+${N}\\s+(?:was|were|grew|deepened|deepening|mounting|rising|growing|swelled)\\b`,
  ];
  tellingKept = sources.map((s) => new RegExp(s, 'gi'));
  return tellingKept;
}

const TELLING_NOT_AFRAID = /^\s+(?:that|you|i|he|she|it|we|they|so|not)\b/i;
const TELLING_VERB_H = /^(?:resented|envied|dreaded|loathed|despised|detested)$/i;
const TELLING_H_BEFORE = /(?:\b(?:the|a|an|this|that|these|those|his|her|their|my|our|your|its|most|often|am|is|are|was|were|be|been|being)|\bto be)\s+$/i;

function tellingSpans(narration) {
  const raw = [];
  for (const re of tellingPatterns()) {
    re.lastIndex = 0;
    for (let m = re.exec(narration); m !== null; m = re.exec(narration)) {
      const words = m[0];
      const end = m.index + words.length;
      if (words.includes('\n')) continue;
      if (/\bafraid$/i.test(words) && TELLING_NOT_AFRAID.test(narration.slice(end, end + 12))) continue;
      if (/\bguilty$/i.test(words) && /^\s+of\b/i.test(narration.slice(end, end + 6))) continue;
      if (TELLING_VERB_H.test(words) && TELLING_H_BEFORE.test(narration.slice(Math.max(0, m.index - 12), m.index))) continue;
      raw.push({ start: m.index, end, key: words.toLowerCase().replace(/\s+/g, ' ') });
    }
  }
  raw.sort((a, b) => b.end - b.start - (a.end - a.start) || a.start - b.start);
  const kept = [];
  for (const r of raw) if (!kept.some((k) => k.start < r.end && r.start < k.end)) kept.push(r);
  kept.sort((a, b) => a.start - b.start);
  return kept.map((r) => ({ start: r.start, end: r.end, kind: 'word', keys: [r.key] }));
}

// In the narration (dialogue blanked here, so the hooks never find in speech either).
function tellingFindings(text) {
  const narration = withoutDialogue(text);
  return proseHooked('telling', narration, tellingSpans(narration));
}

// ---- crutch words ----

let CRUTCH_FACTOR = 2;
let CRUTCH_MIN = 5;
// A word met less than once in 4,000 words goes unnoticed, however far over
// its usual rate ("instantly" twenty times in a long novel): no crutch.
let CRUTCH_MIN_RATE = 0.25;
// "some" is left out: nearly every use is the plain determiner ("some souls",
// "in some respects"), so its rate follows what a book is about, not a habit.
let CRUTCH_BASELINE = {
  just: 2.123, really: 0.638, very: 1.016, that: 11.585, then: 2.436, so: 3.31, suddenly: 0.277, even: 1.309,
  still: 1.11, actually: 0.201, quite: 0.315, rather: 0.233, almost: 0.441, somehow: 0.105, simply: 0.135,
  literally: 0.021, basically: 0.013, totally: 0.049, pretty: 0.216, knew: 0.888, back: 2.405, around: 1.113,
  all: 3.526, only: 1.429, now: 1.947, well: 1.217, like: 2.607, okay: 0.264, slightly: 0.109,
  somewhat: 0.05, perhaps: 0.296, maybe: 0.475, certainly: 0.139, definitely: 0.067, obviously: 0.082,
  clearly: 0.099, truly: 0.073, honestly: 0.027, absolutely: 0.06, completely: 0.122, utterly: 0.024,
  instantly: 0.05, immediately: 0.146, finally: 0.283, eventually: 0.068, apparently: 0.08, fairly: 0.03,
  mostly: 0.054, practically: 0.031, virtually: 0.009, probably: 0.284, possibly: 0.068, supposedly: 0.008,
  presumably: 0.011, essentially: 0.007, generally: 0.03, relatively: 0.012, extremely: 0.04, especially: 0.132,
  particularly: 0.053, seriously: 0.051, entirely: 0.065, exactly: 0.176, precisely: 0.022, frankly: 0.014,
  hardly: 0.102, surely: 0.083, largely: 0.01, remarkably: 0.008, surprisingly: 0.016, interestingly: 0.001,
  significantly: 0.005, anyway: 0.154, looked: 2.819, turned: 1.211, stared: 0.378, started: 0.664, began: 0.681,
  seemed: 0.856, swallowed: 0.088, shook: 0.446, gaze: 0.232, eyes: 1.51, breath: 0.279, moment: 0.636, heart: 0.455,
};
let CRUTCH_FORMS = {
  looked: ['look', 'looks', 'looked', 'looking'], turned: ['turn', 'turns', 'turned', 'turning'],
  stared: ['stare', 'stares', 'stared', 'staring'], started: ['start', 'starts', 'started', 'starting'],
  began: ['begin', 'begins', 'began', 'begun', 'beginning'], seemed: ['seem', 'seems', 'seemed', 'seeming'],
  swallowed: ['swallow', 'swallows', 'swallowed', 'swallowing'], shook: ['shake', 'shakes', 'shook', 'shaken', 'shaking'],
  gaze: ['gaze', 'gazes', 'gazed', 'gazing'], eyes: ['eye', 'eyes'], breath: ['breath', 'breaths'],
  moment: ['moment', 'moments'], heart: ['heart', 'hearts'],
};

// Each form to the crutch word it counts under (a word without forms counts alone).
let crutchFormsKept = null;
PROSE_MEMO_RESETS.push(() => {
  crutchFormsKept = null;
});
function crutchWordOf(form) {
  if (!crutchFormsKept) {
    crutchFormsKept = new Map();
    for (const [word, forms] of Object.entries(CRUTCH_FORMS)) for (const f of forms) crutchFormsKept.set(f, word);
    for (const word of Object.keys(CRUTCH_BASELINE)) if (!crutchFormsKept.has(word)) crutchFormsKept.set(word, word);
  }
  return crutchFormsKept.get(form) || null;
}

const crutchOf = latestAnswer((text) => {
  const uses = new Map(); // word -> [{start, end, form}]
  let words = 0;
  for (const m of text.matchAll(PROSE_WORD_RE)) {
    words++;
    const word = crutchWordOf(baseWordForm(m[0]));
    if (!word) continue;
    if (!uses.has(word)) uses.set(word, []);
    uses.get(word).push({ start: m.index, end: m.index + m[0].length, form: m[0].toLowerCase() });
  }
  const crutches = [];
  for (const [word, list] of uses) {
    const rate = words ? (list.length * 1000) / words : 0;
    if (list.length >= CRUTCH_MIN && rate >= CRUTCH_MIN_RATE && rate >= CRUTCH_FACTOR * CRUTCH_BASELINE[word]) crutches.push([word, list]);
  }
  return { crutches, words };
});

function crutchFindings(text) {
  const found = [];
  for (const [word, list] of crutchOf(text).crutches) for (const u of list) found.push({ start: u.start, end: u.end, kind: 'word', keys: [word] });
  return found.sort((a, b) => a.start - b.start);
}

function crutchSummary(text) {
  const { crutches, words } = crutchOf(text);
  const items = {};
  const forms = {};
  for (const [word, list] of crutches) {
    items[word] = list.length;
    const met = [...new Set(list.map((u) => u.form))];
    if (met.length > 1 || met[0] !== word) forms[word] = met;
  }
  return { total: crutches.length, items, forms, words };
}

// ---- weak constructions ----

// "there was no answer", "there was not a creature", "there is now no telling": negatives, not weak.
const WEAK_NEGATIVE = '(?!\\s+(?:(?:now|still|yet|then|really|certainly|surely)\\s+)?(?:no|not|never|nothing|none|nobody|no one|nowhere)\\b)';
let WEAK_RES = [
  [new RegExp(`\\bthere\\s+(was|were|is|are)\\b${WEAK_NEGATIVE}`, 'gi'), 'there $1'],
  [/\b(began|started|begins|starts|beginning|starting)\s+to\b(?!\s+(?:my|your|his|her|its|our|their|the)\b)/gi, '$1 to'],
  [new RegExp('\\bthere(?:\\s+had\\s+been|\\s+has\\s+been|\\s+have\\s+been|\\s+would\\s+be|\\s+will\\s+be|\\s+used\\s+to\\s+be'
    + '|\\s+(?:wasn|weren|isn|aren)[\'\u2019]t|[\'\u2019]s|[\'\u2019]re|[\'\u2019]d\\s+been|[\'\u2019]ll\\s+be|[\'\u2019]ve\\s+been)\\b'
    + WEAK_NEGATIVE, 'gi'), ''],
  [/\b(begun|begin|start)\s+to\b(?!\s+(?:my|your|his|her|its|our|their|the|finish|end)\b)/gi, '$1 to'],
];

// In the narration: a character may well say "there was".
function weakFindings(text) {
  const narration = withoutDialogue(text);
  const found = [];
  for (const [re, key] of WEAK_RES) {
    re.lastIndex = 0;
    for (let m = re.exec(narration); m !== null; m = re.exec(narration)) {
      if (m[0].includes('\n')) continue;
      const name = key ? key.replace('$1', (m[1] || '').toLowerCase()) : m[0].toLowerCase().replace(/\s+/g, ' ');
      found.push({ start: m.index, end: m.index + m[0].length, kind: 'word', keys: [name] });
    }
  }
  found.sort((a, b) => a.start - b.start);
  return proseHooked('weak', narration, found);
}
