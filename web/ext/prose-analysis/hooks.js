'use strict';
// The rule hooks: two lists a rules file may replace, so a phrase a check
// should find, or a use it should leave alone, reaches installed copies
// without a new release. Find-more entries add findings to a check; never-flag
// entries drop a check's findings by their words and what stands around them.
// Checks call `proseHooked` on their findings; the lists are indexed by check
// once per set of rules.

let PROSE_HOOK_REACH = 80;
const PROSE_HOOK_KIND_REACH = 40;

// {check, re, key}: every match of `re` in the check's text is a finding of
// the check (key: `key`, or the matched words in small letters). The first
// entry is the model a rules file's entries are shaped like.
let PROSE_FIND_MORE = [
  { check: 'passive', re: /\bg(?:et|ets|ot|otten|etting)\s+(?:mugged|sacked|jilted)\b/giu, key: '' },
  // Patterns of plain letters search without the u flag: several times faster over a book.
  { check: 'telling', re: /\b(?:was|were|is|are|am|felt|feel|feels)\s+over\s+the\s+moon\b/gi, key: '' },
  { check: 'telling', re: /\b(?:was|were|is|are|am|felt|feel|feels)\s+down\s+in\s+the\s+dumps\b/gi, key: '' },
  // He was in high spirits; Mrs. Elton was in raptures; Emma was extremely gratified.
  { check: 'telling', re: /\b(?:was|were|is|are|am|seemed|looked)\s+(?:[a-z]+\s+)?in\s+(?:high|low|good|excellent|great|poor)\s+spirits\b/gi, key: '' },
  { check: 'telling', re: /\b(?:was|were|is|are|am|be|been)\s+(?:[a-z]+\s+)?in\s+raptures\b/gi, key: '' },
  {
    check: 'telling',
    re: /\b(?:was|were|felt|seemed|looked)\s+(?:(?:very|quite|so|much|most|really|rather|extremely|exceedingly|excessively)\s+)?(?:astonished|amazed|provoked|distressed|grieved|gratified|displeased|offended|flattered|disconcerted)\b/gi,
    key: '',
  },
  // Clichés said in more than one way.
  { check: 'cliches', re: /\bavoid(?:s|ed|ing)?\s+[a-z]+\s+like\s+the\s+plague\b/gi, key: 'avoid it like the plague' },
  { check: 'cliches', re: /\bonly\s+time\s+(?:will|would|could|can|shall)\s+tell\b/gi, key: 'only time will tell' },
  // Tags the three tag shapes miss: the adverb before the verb ("she quietly
  // said"), after a comma ("he said, coldly."), and a manner said with a
  // gesture ("said with a smile").
  // Each starts at the line's closing quote; the tag is what follows it.
  {
    check: 'dialogueTags',
    re: /[,?!]["\u201D'\u2019][ \t]+(?:he|she|they|I|we)[ \t]+(?!(?:immediately|directly|instantly|presently|scarcely|nearly|merely|only)\b)[a-z]+ly[ \t]+(?:said|asked|replied|answered|cried|whispered)\b/g,
    key: '',
  },
  { check: 'dialogueTags', re: /[,?!]["\u201D'\u2019][ \t]+(?:he|she|they|I|we)[ \t]+(?:said|asked|replied|answered|cried),[ \t]+[a-z]+ly(?=[ \t]*[.,;!?])/g, key: '' },
  { check: 'dialogueTags', re: /\bsaid[ \t]+with[ \t]+a[ \t]+(?:smile|grin|laugh|sneer|sigh|shrug|smirk|wink|chuckle)\b/g, key: '' },
  // Gestures the word lists miss.
  { check: 'stage', re: /\bran\s+(?:a|her|his|their|my|your)\s+hands?\s+(?:through|over)\s+(?:her|his|their|my|your)\s+hair\b/g, key: 'gesture' },
  { check: 'stage', re: /\btucked\s+(?:a\s+)?(?:strand|lock|wisp)\s+of\s+hair\s+behind\s+(?:her|his|their|my|your)\s+ears?\b/g, key: 'gesture' },
  { check: 'stage', re: /\b(?:crossed|folded|uncrossed)\s+(?:her|his|their|my|your)\s+arms\b/g, key: 'body gesture' },
  { check: 'stage', re: /\bpinch(?:ed|es|ing)?\s+the\s+bridge\s+of\s+(?:her|his|their|my|your)\s+nose\b/g, key: 'body gesture' },
  { check: 'stage', re: /\brub(?:bed|s|bing)?\s+the\s+back\s+of\s+(?:her|his|their|my|your)\s+neck\b/g, key: 'body gesture' },
  { check: 'stage', re: /\bthr(?:ew|ows|owing)\s+(?:up\s+(?:her|his|their|my|your)\s+hands|(?:her|his|their|my|your)\s+hands\s+up)\b/g, key: 'body gesture' },
  { check: 'stage', re: /\bsqueez(?:ed|es|ing)\s+(?:her|his|their|my|your)\s+eyes\s+shut\b/g, key: 'body gesture' },
  { check: 'stage', re: /\bswallowed\s+hard\b/g, key: 'gesture' },
  // Dated or hurtful terms in forms the term patterns miss.
  { check: 'inclusive', re: /\b(?:confined|bound|restricted)\s+to\s+(?:his|her|their|my|your|the)\s+wheelchairs?\b/gi, key: 'confined to a wheelchair' },
  { check: 'inclusive', re: /\bsuffer(?:ed|ing)?\s+from\s+polio\b/gi, key: 'suffers from polio' },
  { check: 'inclusive', re: /\bcommit(?:s|ting)\s+suicide\b/gi, key: 'commit suicide' },
  { check: 'inclusive', re: /\bvictims?\s+of\s+a\s+stroke\b/gi, key: 'stroke victim' },
  { check: 'cliches', re: /\b(?:my|your|his|her|their|our)\s+heart\s+(?:was|is|were|kept)\s+(?:pounding|racing|hammering|thumping)\b/gi, key: 'heart was pounding' },
];

// {check, word, before, after}: a finding whose words match `word` (whole),
// with `before` matching the text before it and `after` the text after it in
// its paragraph (up to PROSE_HOOK_REACH characters each), is dropped. With
// `kind` (word kinds of the word facts) in place of `before`, the small-letter
// word right before the finding must be of one of those kinds.
let PROSE_NEVER_FLAG = [
  { check: 'filterWords', word: /know/iu, before: /(?:)/iu, after: /^-how/iu },
  { check: 'filterWords', word: /smell/iu, before: /(?:)/iu, after: /^\s+of\b/iu },
  {
    check: 'filterWords', word: /watched/iu, before: /(?:)/iu,
    after: /^\s+over\b(?!\s+(?:(?:his|her|their|my|our|your|its|the)\s+)?(?:shoulders?|heads?|a\s+desk|desks?|tables?|work|notes)\b)/iu,
  },
  // Knowing how, thinking of doing, "seeing that" (since), "a decided
  // preference", "let me see" and being seen are no filter on a perception.
  { check: 'filterWords', word: /know|knew|knows|knowing/iu, before: /(?:)/iu, after: /^\s+how\s+to\b/iu },
  { check: 'filterWords', word: /think|thinks|thought|thinking/iu, before: /(?:)/iu, after: /^\s+of\s+(?:it|nothing|anything|\p{L}+ing)\b/iu },
  { check: 'filterWords', word: /seeing/iu, before: /(?:)/iu, after: /^\s+that\b/iu },
  { check: 'filterWords', word: /decided/iu, before: /\b(?:a|an|the|most|more|very|so|too|less|quite|rather)\s+$/iu, after: /(?:)/iu },
  { check: 'filterWords', word: /see/iu, before: /\blet\s+(?:me|us)\s+$/iu, after: /^\s*(?:[,.;:!?\u2014\u2013-]|$)/iu },
  { check: 'filterWords', word: /seen|heard/iu, before: /\b(?:be|been|being|is|was|were|are)\s+(?:\p{L}+ly\s+)?$/iu, after: /(?:)/iu },
  // "nobody exactly knew where", "out of hearing", "small matter for wonder".
  { check: 'filterWords', word: /knew|know|knows/iu, before: /\b(?:nobody|no\s+one|none)\s+(?:\p{Ll}+ly\s+)?$/iu, after: /^\s+(?:where|why|how|what|whence)\b/iu },
  // Other people knowing or seeing ("before the few who knew her opinion").
  {
    check: 'filterWords', word: /knew|know|knows|saw|see|sees|heard|hear|hears/iu,
    before: /\b(?:those|few|all|any|anyone|everyone|everybody|nobody|many|people|men|women|others)\s+who\s+$/iu, after: /(?:)/iu,
  },
  { check: 'filterWords', word: /hearing|seeing/iu, before: /\b(?:out\s+of|within|in)\s+$/iu, after: /(?:)/iu },
  { check: 'filterWords', word: /wonder/iu, before: /\b(?:for|no|small|little|great)\s+$/iu, after: /(?:)/iu },
  // Seeming on purpose to others ("Not to seem ignorant", "trying to seem
  // deaf"), and a sight or sound met once in a life ("the first albatross I
  // ever saw", "that I ever heard of"): no perception is filtered.
  {
    check: 'filterWords', word: /seem|seems|seemed|appear|appears|appeared/iu,
    before: /\b(?:not|never|try|tries|tried|trying|wish|wishes|wished|want|wants|wanted|strive|strives|strove|endeavour|endeavoured|endeavor|endeavored|affect|affected|pretend|pretended|contrive|contrived|manage|managed|anxious|careful|eager)\s+to\s+$/iu,
    after: /(?:)/iu,
  },
  { check: 'filterWords', word: /saw|seen|heard/iu, before: /\bever\s+$/iu, after: /(?:)/iu },
  // "in spite of"; "were content to" (willing); "was pleased to be sceptical" (chose to).
  { check: 'telling', word: /in\s+spite/iu, before: /(?:)/iu, after: /^\s+of\b/iu },
  { check: 'telling', word: /(?:was|were|is|are|am|be|been)\s+content/iu, before: /(?:)/iu, after: /^\s+to\b/iu },
  {
    check: 'telling', word: /(?:was|were|is|are|am)\s+pleased/iu, before: /(?:)/iu,
    after: /^\s+to\s+(?:be|call|term|style|say|observe|remark|express|consider)\b/iu,
  },
  // A stir made ("no small excitement was created among the sharks"), a feeling
  // worn in a face ("eternal malice were in his whole aspect"), a ship or beast
  // "in distress": no one's feeling told.
  { check: 'telling', word: /\p{L}+\s+(?:was|were)/iu, before: /(?:)/iu, after: /^\s+(?:created|caused|raised|occasioned|produced)\b/iu },
  {
    check: 'telling', word: /\p{L}+\s+(?:was|were)/iu, before: /(?:)/iu,
    after: /^\s+in\s+(?:his|her|their|its|the)\s+(?:whole\s+)?(?:aspect|look|looks|face|eyes|voice|manner|bearing)\b/iu,
  },
  { check: 'telling', word: /in\s+distress/iu, before: /\b(?:when|while|if|ships?|vessels?|boats?|whales?)\s+$/iu, after: /(?:)/iu },
  // Abbreviations read as a sentence's end ("three per cent. within", "MSS.
  // in", "crim. con. case"), and a signature's mark ("Quohog. his X mark.").
  { check: 'unfinished', word: /\p{Ll}+/u, before: /(?:\bper\s+cent|\bMSS?|\bcrim|\bcon)\.\s+$/u, after: /(?:)/u },
  { check: 'unfinished', word: /his|her/u, before: /\.\s+$/u, after: /^\s+(?:X\s+)?mark\b/u },
  // An "-ing" word opening an inverted clause ("Gratifying ... as was the letter") is no action.
  { check: 'ingOpeners', word: /\p{Lu}\p{Ll}+ing/u, before: /(?:)/u, after: /^[^.!?]{0,80}?\bas\s+(?:was|were|is|are)\b/u },
  // A plain tag with a word of time or degree ("said he directly", "said
  // Emma, scarcely above a whisper") says when, not how.
  {
    check: 'dialogueTags',
    word: /[\s\S]*\b(?:said|says|replied|answered|asked|cried|added|continued)\b[\s\S]*\b(?:immediately|directly|instantly|presently|scarcely|nearly|merely)/u,
    before: /(?:)/u, after: /(?:)/u,
  },
  // A quoted name or term mid-sentence is no line of dialogue missing its
  // comma (the word "home" meant), nor a phrase someone said to someone
  // (she said "Thank you" to him).
  { check: 'dialoguePunct', word: /["\u201D]/u, before: /\b(?:word|words|called|named|titled|entitled|marked|labell?ed|signed)\s+["\u201C][^"\u201C\u201D]*$/iu, after: /(?:)/u },
  {
    check: 'dialoguePunct', word: /said|says|say/u, before: /(?:)/u,
    after: /^\s+["\u201C][^"\u201C\u201D]{1,60}["\u201D]\s+(?:to|and|again|twice|once|aloud|out|as|when|before|after)\b/u,
  },
  // A few words quoted inside a sentence of narration, single quotes in a
  // double-quote book: a phrase someone says or a sign's name ("still able to
  // pity 'poor Miss Taylor,' when"; "at the sign of 'The Trap!'"), no line.
  {
    check: 'dialogueQuotes', word: /['\u2018][^'\u2019"\u201C\u201D]{1,40}['\u2019]/u, before: /\p{Ll}[ \t]+$/u,
    after: /^(?:[ \t]+\p{Ll}|[ \t]*$)/u,
  },
  // A surname after a rank is a person of its own ("Lieutenant Maury, of the
  // National Observatory" among the book's Marys), no slip of a name.
  {
    check: 'nameSlips', word: /\p{Lu}\p{Ll}+/u,
    before: /\b(?:Lieutenant|Captain|Commodore|Admiral|Colonel|General|Major|Sergeant|Professor|Doctor|Bishop)\s+$/u, after: /(?:)/u,
  },
  // Idioms that are no gesture: "to the last gasp", "at first glance", "grin
  // and bear it", "looked up to" (admired), "stoops to folly", "trembled for
  // her" (feared for her).
  { check: 'stage', word: /gasp/iu, before: /\b(?:last|dying)\s+$/iu, after: /(?:)/u },
  { check: 'stage', word: /glance/iu, before: /\bat\s+(?:first|a|the\s+first)\s+$/iu, after: /(?:)/u },
  { check: 'stage', word: /grin/iu, before: /(?:)/u, after: /^\s+and\s+bear\s+it\b/iu },
  { check: 'stage', word: /looked\s+up/iu, before: /(?:)/u, after: /^\s+to\b/iu },
  {
    check: 'stage', word: /stoop|stoops|stooped|stooping/iu, before: /(?:)/u,
    after: /^\s+to\s+(?:folly|conquer|be|such|so|that|this|anything|nothing|lies?|deceit|deceive|flatter\p{L}*)\b/iu,
  },
  { check: 'stage', word: /trembled|trembles|tremble|trembling/iu, before: /(?:)/u, after: /^\s+for\b/iu },
  // Slur forms that are everyday words: a chink in a wall ("the chinks and
  // the crannies"), a fagot of sticks or steel ("the intercepted fagot of steel").
  { check: 'inclusive', word: /chinks?/u, before: /(?:)/u, after: /^\s+(?:and|in|of|between|through)\b/u },
  { check: 'inclusive', word: /chinks?/u, before: /\b(?:a|the|every|through|small|narrow|tiny|little|thin)\s+$/u, after: /(?:)/u },
  { check: 'inclusive', word: /fagots?|faggots?/u, before: /(?:)/u, after: /^\s+of\s+(?:sticks|wood|twigs|brushwood|steel|iron)\b/u },
  // A tag question ("That's it, hey?") is as old as the nineteenth century.
  { check: 'toneSlips', word: /hey/iu, before: /,\s*$/u, after: /^\s*\?/u },
];

let proseHookIndexKept = null;
PROSE_MEMO_RESETS.push(() => {
  proseHookIndexKept = null;
});

function proseIsRegExp(v) {
  return Object.prototype.toString.call(v) === '[object RegExp]';
}

function proseHookFlags(re) {
  return re.flags.replace(/[gy]/g, '');
}

function proseWholeMatch(re) {
  return new RegExp(`^(?:${re.source})$`, proseHookFlags(re));
}

// Per check: the find-more searches (patterns with the same flags joined into
// one), each pattern kept as a whole-match test; and the never-flag entries.
function proseHookIndex() {
  if (proseHookIndexKept) return proseHookIndexKept;
  const more = new Map();
  for (const entry of PROSE_FIND_MORE) {
    if (!entry || !proseIsRegExp(entry.re) || !PROSE_HOOK_CHECKS.includes(entry.check)) continue;
    if (PROSE_HOOK_NEVER_ONLY.includes(entry.check)) continue;
    if (!more.has(entry.check)) more.set(entry.check, new Map());
    const byFlags = more.get(entry.check);
    const flags = proseHookFlags(entry.re);
    if (!byFlags.has(flags)) byFlags.set(flags, []);
    byFlags.get(flags).push(entry);
  }
  const searches = new Map();
  for (const [check, byFlags] of more) {
    searches.set(check, [...byFlags].map(([flags, entries]) => ({
      search: new RegExp(entries.map((e) => `(?:${e.re.source})`).join('|'), flags + 'g'),
      tests: entries.map((e) => ({ re: proseWholeMatch(e.re), key: typeof e.key === 'string' ? e.key : '' })),
    })));
  }
  const never = new Map();
  for (const entry of PROSE_NEVER_FLAG) {
    if (!entry || !proseIsRegExp(entry.word) || !PROSE_HOOK_CHECKS.includes(entry.check)) continue;
    if (!never.has(entry.check)) never.set(entry.check, []);
    never.get(entry.check).push({
      word: proseWholeMatch(entry.word),
      before: proseIsRegExp(entry.before) ? new RegExp(entry.before.source, proseHookFlags(entry.before)) : null,
      after: proseIsRegExp(entry.after) ? new RegExp(entry.after.source, proseHookFlags(entry.after)) : null,
      kind: Array.isArray(entry.kind) ? entry.kind : null,
    });
  }
  proseHookIndexKept = { more: searches, never, neverByWords: new Map() };
  return proseHookIndexKept;
}

// The never-flag entries of a check whose `word` matches a finding's words,
// kept by those words: a book's findings share few distinct words, so each
// finding asks only the entries that can hold for it.
const PROSE_HOOK_WORDS_KEPT = 10000;
function proseNeverCandidates(index, check, words) {
  let kept = index.neverByWords.get(check);
  if (!kept || kept.size >= PROSE_HOOK_WORDS_KEPT) {
    kept = new Map();
    index.neverByWords.set(check, kept);
  }
  let list = kept.get(words);
  if (list === undefined) {
    list = index.never.get(check).filter((e) => e.word.test(words));
    kept.set(ownString(words), list);
  }
  return list;
}

// The small-letter word right before `start` (spaces or tabs between), within
// reach and the paragraph, or null.
function proseHookWordBefore(text, lineStart, start) {
  const m = /(\p{Ll}+)[ \t]+$/u.exec(text.slice(Math.max(lineStart, start - PROSE_HOOK_KIND_REACH), start));
  return m ? m[1] : null;
}

function proseHookKindMatches(kinds, word) {
  if (word === null || typeof wordFact !== 'function') return false;
  return kinds.includes(wordFact('kind', word));
}

// Whether a never-flag entry exempts the stretch [start, end) of the check's text.
function proseNeverFlag(check, text, start, end) {
  const index = proseHookIndex();
  if (!index.never.has(check)) return false;
  const entries = proseNeverCandidates(index, check, text.slice(start, end));
  if (entries.length === 0) return false;
  const lineStart = text.lastIndexOf('\n', start - 1) + 1;
  const newline = text.indexOf('\n', end);
  const lineEnd = newline < 0 ? text.length : newline;
  const before = text.slice(Math.max(lineStart, start - PROSE_HOOK_REACH), start);
  const after = text.slice(end, Math.min(lineEnd, end + PROSE_HOOK_REACH));
  return entries.some((e) => {
    if (e.kind) {
      if (!proseHookKindMatches(e.kind, proseHookWordBefore(text, lineStart, start))) return false;
    } else if (e.before && !e.before.test(before)) return false;
    return !e.after || e.after.test(after);
  });
}

// A find-more match as a word finding.
function proseHookFinding(start, end, key) {
  return { start, end, kind: 'word', keys: [key] };
}

// Whether [start, end) overlaps a finding: `sorted` by start with `reach[i]`
// the largest end among the first i + 1.
function proseOverlapsSorted(sorted, reach, start, end) {
  let lo = 0;
  let hi = sorted.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (sorted[mid].start < end) lo = mid + 1;
    else hi = mid;
  }
  return lo > 0 && reach[lo - 1] > start;
}

// A check's findings in its text with both hook lists applied: never-flag
// entries drop findings, find-more matches that overlap nothing kept are
// added (made by `make` (start, end, key, matched), else as word findings).
function proseHooked(check, text, found, make) {
  const index = proseHookIndex();
  const never = index.never.has(check);
  let list = never ? found.filter((f) => !proseNeverFlag(check, text, f.start, f.end)) : found;
  const searches = index.more.get(check);
  if (!searches) return list;
  const sorted = list.slice().sort((a, b) => a.start - b.start);
  const reach = [];
  for (const f of sorted) reach.push(Math.max(f.end, reach.length > 0 ? reach[reach.length - 1] : -Infinity));
  const added = [];
  const build = typeof make === 'function' ? make : proseHookFinding;
  for (const { search, tests } of searches) {
    search.lastIndex = 0;
    for (let m = search.exec(text); m !== null; m = search.exec(text)) {
      if (m[0] === '') {
        search.lastIndex += 1;
        continue;
      }
      const start = m.index;
      const end = start + m[0].length;
      if (proseOverlapsSorted(sorted, reach, start, end) || added.some((f) => f.start < end && f.end > start)) continue;
      if (never && proseNeverFlag(check, text, start, end)) continue;
      const entry = tests.find((t) => t.re.test(m[0]));
      const key = entry && entry.key ? entry.key : m[0].toLowerCase().replace(/\s+/g, ' ');
      const finding = build(start, end, key, m[0]);
      if (finding) added.push(finding);
    }
  }
  if (added.length === 0) return list;
  list = list.concat(added);
  list.sort((a, b) => a.start - b.start);
  return list;
}
