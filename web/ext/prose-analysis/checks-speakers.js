'use strict';
// Who says each line of dialogue: the line's own tag, another tag in its
// paragraph, the paragraph's narration, the paragraph before announcing it,
// someone called by name in the line before, or the back-and-forth of two
// speakers. A guess is dropped when the line does not sound like the one
// guessed. Also the "I" of a first-person book and one speaker's lines for
// the character sheet.

let SPEAKER_VOICE_OWN = 30;
let SPEAKER_VOICE_OTHER = 5;
let SPEAKER_VOICE_RATE = 0.15;
let SPEAKER_VOICE_CHANCE = 0.001;
let SPEAKER_VOICE_COMMON = 500;
const SPEAKER_DEPTH = 8;
const SPEAKER_TAG_AFTER = 90;
const SPEAKER_TAG_WORDS = 7;
const SPEAKER_TAG_VERB_AT = 5;
// Words a speaker after the verb of a tag before its quote may take, the verb counted.
const SPEAKER_TAG_AFTER_VERB = 4;
const NARRATOR_REACH = 40;

// Someone in a tag who is not a tracked character: nothing further is tried.
const SPEAKER_NOBODY = Object.freeze({ unnamed: true });
const SPEAKER_UNNAMED_WORDS = new Set(['the', 'a', 'an', 'one', 'someone', 'somebody', 'another', 'several', 'some', 'many',
  'everyone', 'nobody', 'two', 'three']);
const SPEAKER_PERSON_WORDS = new Set(['friend', 'companion', 'servant', 'maid', 'master', 'mistress', 'lord', 'lady', 'boss',
  'guard', 'captain', 'husband', 'wife', 'man', 'woman', 'boy', 'girl', 'lad', 'lass']);
const SPEAKER_POSSESSIVES = new Set(['his', 'her', 'their', 'my', 'your', 'our']);
const SPEAKER_NOT_BEFORE_VERB = new Set(['and', 'but', 'then', 'as', 'when', 'while']);
const SPEAKER_NOT_TOLD = new Set(['heard', 'thought', 'wondered']);
const SPEAKER_TOLD_AFTER = /^\s+(?:that|who|what|whether|if|why|how|where|when)(?![\p{L}])/iu;
const SPEAKER_TITLES = new Set(['Mr', 'Mrs', 'Ms', 'Miss', 'Dr', 'Mister', 'Sir', 'Lady', 'Lord', 'Aunt', 'Uncle', 'Father',
  'Mother', 'Captain', 'Inspector', 'Detective', 'Professor', 'Master', 'Madame', 'Monsieur', 'Mme', 'Mlle']);
const SPEAKER_WORD = /[\p{L}\p{M}]+(?:['\u2019-][\p{L}\p{M}]+)*(?:['\u2019]s)?/gu;
const SPEAKER_CAP_WORD = /\p{Lu}[\p{L}\p{M}]*(?:['\u2019-][\p{L}\p{M}]+)*/uy;
const SPEAKER_HEARD = /(?:^|[^\p{L}])(?:he|she|I)\s+heard\s+(\p{Lu}[\p{L}\p{M}-]*)['\u2019]s\s+voice|(?:^|[^\p{L}])heard\s+(her|him|\p{Lu}[\p{L}\p{M}-]*)\s+(?:say|says|said|ask|asks|asked|call|calls|called|whisper|whispers|whispered|shout|shouts|shouted|speak|speaks|spoke|cry|cried|mutter|muttered|murmur|murmured)(?![\p{L}])/u;
const NARRATOR_VERBS = 'said|asked|replied|answered|cried|remarked|observed|continued|returned|exclaimed|began|whispered|shouted|added|muttered|murmured';
const NARRATOR_LINE_TAG = new RegExp(`^[\\s,]*(?:(?:${NARRATOR_VERBS})\\s+I(?![\\p{L}])|I\\s+(?:\\p{L}+ly\\s+)?(?:${NARRATOR_VERBS.replace('began|', '')})(?![\\p{L}]))`, 'u');
const SPEAKER_SURE_HOW = new Set(['tag', 'paragraph', 'yours']);

const speakerIsPossessive = (w) => SPEAKER_POSSESSIVES.has(w.toLowerCase()) || /\p{Lu}.*['\u2019]s$/u.test(w);
const speakerIsPersonWord = (w) => SPEAKER_PERSON_WORDS.has(w.toLowerCase()) || familyRoleOf(w) !== null;
const speakerCut = (w) => w.replace(/['\u2019]s$/, '').replace(/\.$/, '');

// ---- who each word is ----

// A name's words that say who it is: first and last, titles and a final full
// stop dropped, capitalised words only.
function speakerNameWords(name) {
  const parts = String(name).trim().split(/\s+/).map((w) => w.replace(/\.$/, '')).filter((w) => w !== '' && !SPEAKER_TITLES.has(w));
  if (parts.length === 0) return [];
  return [...new Set([parts[0], parts[parts.length - 1]])].filter((w) => /^\p{Lu}/u.test(w));
}

let speakerWhoKept = { key: null, map: null };
PROSE_MEMO_RESETS.push(() => {
  speakerWhoKept = { key: null, map: null };
});

// Word → tracked name; a word two names share maps to no one.
function speakerWho(names) {
  const list = (Array.isArray(names) ? names : []).filter((n) => typeof n === 'string' && n.trim() !== '');
  const key = JSON.stringify(list);
  if (speakerWhoKept.key === key) return speakerWhoKept.map;
  const map = new Map();
  const shared = new Set();
  for (const name of list) {
    for (const word of speakerNameWords(name)) {
      if (map.has(word) && map.get(word) !== name) shared.add(word);
      else map.set(word, name);
    }
  }
  for (const word of shared) map.delete(word);
  speakerWhoKept = { key, map };
  return map;
}

function speakerLookup(who) {
  if (typeof who === 'function') return (w) => who(w) || null;
  if (who instanceof Map) return (w) => who.get(w) || null;
  return () => null;
}

// ---- the text read once ----

// Paragraphs as [{start, end}] and the paragraph of a position.
function speakerParagraphs(text) {
  const out = [];
  let start = 0;
  for (const line of text.split('\n')) {
    out.push({ start, end: start + line.length });
    start += line.length + 1;
  }
  return out;
}

function speakerParagraphAt(paragraphs, at) {
  let lo = 0;
  let hi = paragraphs.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (paragraphs[mid].start <= at) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

// The words of a stretch: [{w, start}].
function speakerWords(text, from, to) {
  const out = [];
  SPEAKER_WORD.lastIndex = 0;
  const piece = text.slice(from, to);
  for (let m = SPEAKER_WORD.exec(piece); m !== null; m = SPEAKER_WORD.exec(piece)) out.push({ w: m[0], start: from + m.index });
  return out;
}

// ---- the "I" of a first-person book ----

let narratorKept = { text: null, lines: null, who: null, narrator: null };
PROSE_MEMO_RESETS.push(() => {
  narratorKept = { text: null, lines: null, who: null, narrator: null };
});

function narratorLinesOf(text) {
  const ranges = dialogueQuotes(text).ranges;
  const lines = new Set();
  ranges.forEach((q, i) => {
    if (NARRATOR_LINE_TAG.test(text.slice(q.end, q.end + NARRATOR_REACH))) lines.add(i);
  });
  return lines;
}

// The quote indexes tagged "said I" (or "I said"), kept for the last text.
function bookNarratorLines(text) {
  const body = typeof text === 'string' ? text : '';
  if (narratorKept.text !== body) narratorKept = { text: ownString(body), lines: narratorLinesOf(body), who: null, narrator: null };
  return narratorKept.lines;
}

// The capitalised words a quote calls: at its start, or after ", ", "dear "
// or "my ", followed by punctuation or the closing quote.
function speakerCalledWords(spoken) {
  const out = [];
  const re = /(?:^\s*|,\s+|(?:^|[^\p{L}])(?:[Dd]ear|[Mm]y)\s+)(\p{Lu}[\p{L}\p{M}'\u2019-]*)(?=\s*(?:[,.!?;:\u2026\u2014\u2013]|$))/gu;
  for (let m = re.exec(spoken); m !== null; m = re.exec(spoken)) out.push(m[1]);
  return out;
}

// The tracked name that is "I": the one most called in the quotes next to
// the narrator's lines, at least twice and twice as often as the next.
function bookNarrator(text, who) {
  const body = typeof text === 'string' ? text : '';
  const lines = bookNarratorLines(body);
  const whoOf = speakerLookup(who);
  const ranges = dialogueQuotes(body).ranges;
  // Each neighbouring quote counted once, even between two narrator lines.
  const next = new Set();
  for (const i of lines) for (const j of [i - 1, i + 1]) if (j >= 0 && j < ranges.length && !lines.has(j)) next.add(j);
  const counts = new Map();
  for (const j of next) {
    for (const word of speakerCalledWords(spokenText(body, ranges[j]))) {
      const name = whoOf(word);
      if (name) counts.set(name, (counts.get(name) || 0) + 1);
    }
  }
  const ranked = [...counts].sort((a, b) => b[1] - a[1]);
  if (ranked.length === 0 || ranked[0][1] < 2) return null;
  if (ranked.length > 1 && ranked[0][1] < 2 * ranked[1][1]) return null;
  return ranked[0][0];
}

// ---- the finder ----

// Who says each quote: {quotes, whoAt, speaker(q), howOf(q), levelOf(q)}, q
// a quote's index. opts: {genders, chapters, family, said, notSaid, narrator}.
function dialogueSpeakers(text, who, opts) {
  const body = typeof text === 'string' ? text : '';
  const o = opts || {};
  const whoOf = speakerLookup(who);
  const quotes = dialogueQuotes(body).ranges;
  const narration = withoutDialogue(body);
  const paragraphs = speakerParagraphs(body);
  const trackedNames = [...new Set((who instanceof Map) ? who.values() : [])];
  const keyName = (key) => {
    if (typeof key !== 'string') return null;
    if (trackedNames.includes(key)) return key;
    const words = key.split(/\s+/);
    for (let i = words.length - 1; i >= 0; i--) {
      const name = whoOf(words[i]);
      if (name) return name;
    }
    return null;
  };
  const whoAt = new Map();
  for (const a of whoIsWho(body, { chapters: o.chapters, genders: o.genders })) {
    if (a.level === 'unclear') continue;
    const name = keyName(a.who);
    if (name) whoAt.set(a.start, { who: name, level: a.level });
  }
  if (quotes.length === 0) return { quotes, whoAt, speaker: () => null, howOf: () => null, levelOf: () => null };
  const writerNarrator = typeof o.narrator === 'string' && o.narrator !== '' ? o.narrator : null;
  const narrator = writerNarrator || bookNarrator(body, who);
  const said = o.said && typeof o.said === 'object' ? o.said : {};
  const notSaid = o.notSaid && typeof o.notSaid === 'object' ? o.notSaid : {};
  const links = familyLinksOf(o.family);

  const byParagraph = new Map();
  quotes.forEach((q, i) => {
    const p = speakerParagraphAt(paragraphs, q.start);
    if (!byParagraph.has(p)) byParagraph.set(p, []);
    byParagraph.get(p).push(i);
  });
  const paragraphOf = (i) => speakerParagraphAt(paragraphs, quotes[i].start);

  // Family link mentions in the narration: start → {who, end}. The words are
  // looked for first, what stands before them after.
  const familyAt = new Map();
  const wordStart = (at) => at === 0 || !/[\p{L}\p{N}]/u.test(narration[at - 1]);
  for (const link of links) {
    const words = familyRoleWords(link.role);
    const forms = speakerNameWords(link.of).map(familyLiteral).join('|');
    if (forms !== '') {
      const re = new RegExp(`(?:${forms})['’]s\\s+(?:${words})(?![\\p{L}\\p{N}])`, 'gu');
      for (let m = re.exec(narration); m !== null; m = re.exec(narration)) {
        if (wordStart(m.index)) familyAt.set(m.index, { who: link.who, end: m.index + m[0].length });
      }
    }
    const re = new RegExp(`(?:[Hh]is|[Hh]er|[Tt]heir)\\s+(?:${words})(?![\\p{L}\\p{N}])`, 'gu');
    for (let m = re.exec(narration); m !== null; m = re.exec(narration)) {
      const pronoun = whoAt.get(m.index);
      if (wordStart(m.index) && pronoun && pronoun.who === link.of) familyAt.set(m.index, { who: link.who, end: m.index + m[0].length });
    }
  }
  // The mention covering word j of a tag: it starts at that word or one or
  // two words before it.
  const familyCovering = (words, j) => {
    for (let k = j; k >= Math.max(0, j - 2); k--) {
      const f = familyAt.get(words[k].start);
      if (f && f.end > words[j].start) return { start: words[k].start, who: f.who };
    }
    return null;
  };

  // A name at a place: the run of capitalised words there, its last known one.
  const nameAt = (at) => {
    const before = body.slice(Math.max(0, at - 4), at);
    if (/(?:^|[^\p{L}])(?:the|a|an|The|A|An)\s$/u.test(before)) return null;
    let found = null;
    let i = at;
    for (;;) {
      SPEAKER_CAP_WORD.lastIndex = i;
      const m = SPEAKER_CAP_WORD.exec(body);
      if (m === null) break;
      const word = speakerCut(m[0]);
      const name = whoOf(word);
      if (name) found = name;
      i = m.index + m[0].length;
      if (body[i] === '.' && SPEAKER_TITLES.has(word)) i++;
      if (body[i] !== ' ' || !/\p{Lu}/u.test(body[i + 1] || '')) break;
      i++;
    }
    return found;
  };
  const narratorHere = () => (narrator ? { who: narrator, pronoun: writerNarrator === null } : SPEAKER_NOBODY);
  const surePronoun = (at) => {
    const a = whoAt.get(at);
    return a && a.level === 'sure' ? { who: a.who, pronoun: true } : null;
  };

  // A tag's speaker from its words and the index k of its speech verb.
  const verbFirst = (words, k) => {
    const next = words[k + 1];
    if (!next) return null;
    const w = next.w;
    const lower = w.toLowerCase();
    if (w === 'I') return narratorHere();
    if (lower === 'he' || lower === 'she') return surePronoun(next.start);
    if (SPEAKER_UNNAMED_WORDS.has(lower)) return SPEAKER_NOBODY;
    if (speakerIsPossessive(w) && words[k + 2] && speakerIsPersonWord(words[k + 2].w)) {
      const f = familyAt.get(next.start);
      return f ? { who: f.who, pronoun: true } : SPEAKER_NOBODY;
    }
    if (/^\p{Lu}/u.test(w)) {
      const name = nameAt(next.start);
      return name ? { who: name, pronoun: false } : null;
    }
    return null;
  };
  const verbLater = (words, k) => {
    if (SPEAKER_UNNAMED_WORDS.has(words[0].w.toLowerCase())) return SPEAKER_NOBODY;
    let j = k - 1;
    while (j >= 0 && /\p{L}ly$/u.test(words[j].w)) j--;
    if (j < 0) return null;
    const { w, start } = words[j];
    const lower = w.toLowerCase();
    if (w === 'I') return narratorHere();
    const covering = familyCovering(words, j);
    if (covering) return covering.start === words[0].start ? { who: covering.who, pronoun: true } : null;
    if (lower === 'he' || lower === 'she') return surePronoun(start);
    if (/^\p{Ll}/u.test(w) && j > 0 && speakerIsPossessive(words[j - 1].w)) {
      const owner = words[j - 1].w;
      if (lower === 'voice' && /^\p{Lu}/u.test(owner) && /['\u2019]s$/.test(owner)) {
        const name = nameAt(words[j - 1].start);
        return name ? { who: name, pronoun: false } : null;
      }
      if (speakerIsPersonWord(w) && j - 1 === 0) return SPEAKER_NOBODY;
      return null;
    }
    if (/^\p{Lu}/u.test(w)) {
      let s = j;
      while (s > 0 && /^\p{Lu}/u.test(words[s - 1].w) && body.slice(words[s - 1].start + words[s - 1].w.length, words[s].start).match(/^\.? $/)) s--;
      const name = nameAt(words[s].start);
      return name ? { who: name, pronoun: false } : null;
    }
    return null;
  };
  const tagSpeaker = (words, k) => {
    if (k > 0) {
      const later = verbLater(words, k);
      if (later !== null) return later;
    }
    return verbFirst(words, k);
  };

  // The tag after a quote: within 90 characters and the paragraph, up to the
  // first . ! ? ; or opening quote.
  const tagAfter = (i) => {
    const q = quotes[i];
    const par = paragraphs[paragraphOf(i)];
    const next = quotes[i + 1];
    const limit = Math.min(par.end, q.end + SPEAKER_TAG_AFTER, next && next.start < par.end ? next.start : Infinity);
    const stretch = body.slice(q.end, limit);
    const stop = stretch.search(/[.!?;\u201c"]/);
    const clause = stop < 0 ? stretch : stretch.slice(0, stop);
    const heard = SPEAKER_HEARD.exec(clause);
    if (heard) {
      const word = heard[1] || heard[2];
      const at = q.end + heard.index + heard[0].lastIndexOf(word);
      if (word === 'her' || word === 'him') {
        const a = whoAt.get(at);
        return a ? { who: a.who, pronoun: true } : null;
      }
      const name = nameAt(at);
      return name ? { who: name, pronoun: false } : null;
    }
    // A clause between two quotes leads into the second when it ends with a
    // colon or follows a finished sentence; after a line cut off by a comma
    // ("Yes," she said, "I will.") it is the tag of both.
    const finished = /[.!?\u2026]\W*$/.test(body.slice(q.start, q.end));
    if (next && next.start === limit && stop < 0 && (/:\s*$/.test(stretch) || (finished && /,\s*$/.test(stretch)))) return null;
    const words = speakerWords(body, q.end, q.end + clause.length).slice(0, SPEAKER_TAG_WORDS);
    for (let k = 0; k < words.length && k < SPEAKER_TAG_VERB_AT; k++) {
      if (SPEAKER_NOT_BEFORE_VERB.has(words[k].w.toLowerCase())) return null;
      if (isSpeechWord(words[k].w)) return tagSpeaker(words, k);
    }
    return null;
  };
  // The tag before a quote: from the last sentence end or closing quote.
  const tagBefore = (i) => {
    const q = quotes[i];
    const par = paragraphs[paragraphOf(i)];
    const prev = quotes[i - 1];
    const from = Math.max(par.start, prev && prev.end > par.start ? prev.end : par.start);
    const stretch = body.slice(from, q.start);
    let cut = -1;
    for (let n = stretch.length - 1; n >= 0; n--) {
      if ('.!?'.includes(stretch[n]) && !SPEAKER_TITLES.has((stretch.slice(0, n).match(/\p{L}+$/u) || [''])[0])) {
        cut = n;
        break;
      }
    }
    // The last speech word with only -ly words after it, or with the speaker
    // after it ("said Tom, "…").
    const words = speakerWords(body, from + cut + 1, q.start).slice(-SPEAKER_TAG_WORDS);
    let plain = true;
    for (let k = words.length - 1; k >= 0; k--) {
      if (isSpeechWord(words[k].w)) {
        if (plain) return tagSpeaker(words, k);
        return words.length - k <= SPEAKER_TAG_AFTER_VERB ? verbFirst(words, k) : null;
      }
      if (!/\p{L}ly$/u.test(words[k].w)) plain = false;
    }
    return null;
  };
  const tags = new Map();
  const tagOf = (i) => {
    if (tags.has(i)) return tags.get(i);
    const q = quotes[i];
    const par = paragraphs[paragraphOf(i)];
    const before = body.slice(par.start, q.start).trimEnd();
    const order = /[,:]$/.test(before) ? [tagBefore, tagAfter] : [tagAfter, tagBefore];
    let found = null;
    for (const read of order) {
      found = read(i);
      if (found !== null) break;
    }
    tags.set(i, found);
    return found;
  };

  // Names called in a quote (a line that addresses someone).
  const calledIn = (i) => {
    const q = quotes[i];
    const spoken = body.slice(q.start, q.end);
    const out = new Set();
    const re = /(?:^["\u201c'\u2018]\s*|,\s+)(\p{Lu}[\p{L}\p{M}'\u2019-]*)(?=\s*(?:[,.!?\u2026\u2014]|["\u201d'\u2019]?$))/gu;
    for (let m = re.exec(spoken); m !== null; m = re.exec(spoken)) {
      const name = whoOf(m[1]);
      if (name) out.add(name);
    }
    return out;
  };
  // The name a quote ends by calling (", <Name>" and closing punctuation).
  const calledAtEnd = (i) => {
    const q = quotes[i];
    const m = /,\s+(\p{Lu}[\p{L}\p{M}'\u2019-]*)\s*[,.!?\u2026\u2014]*["\u201d'\u2019]?\s*$/u.exec(body.slice(q.start, q.end));
    return m ? whoOf(m[1]) : null;
  };

  // The speaker a paragraph without quotes announces in its last sentence.
  const announced = (p) => {
    const par = paragraphs[p];
    const line = body.slice(par.start, par.end);
    if (/["\u201c\u201d]/.test(line)) return null;
    const ends = [...line.matchAll(/[.!?](?=\s+\S)/g)].map((m) => m.index + 1);
    const from = par.start + (ends.length > 0 ? ends[ends.length - 1] : 0);
    const words = speakerWords(body, from, par.end);
    for (let k = words.length - 1; k > 0; k--) {
      const w = words[k].w;
      if (!isSpeechWord(w) || SPEAKER_NOT_TOLD.has(w.toLowerCase())) continue;
      if (SPEAKER_TOLD_AFTER.test(body.slice(words[k].start + w.length, par.end))) continue;
      const prev = words[k - 1];
      if (prev.w === 'I') return narrator ? { who: narrator, pronoun: writerNarrator === null } : null;
      if (prev.w.toLowerCase() === 'voice' && k > 1 && /^\p{Lu}.*['\u2019]s$/u.test(words[k - 2].w)) {
        const name = nameAt(words[k - 2].start);
        return name ? { who: name, pronoun: false } : null;
      }
      if (/^\p{Lu}/u.test(prev.w) && !/['\u2019]s$/.test(prev.w)) {
        const name = nameAt(prev.start);
        return name ? { who: name, pronoun: false } : null;
      }
      return null;
    }
    return null;
  };

  // The paragraph's narration: the first family mention opening a sentence,
  // placed he or she, or known name, not followed by "heard".
  const beat = (p) => {
    const par = paragraphs[p];
    const told = narration.slice(par.start, par.end);
    const words = speakerWords(narration, par.start, par.end);
    const heardNext = (k) => {
      let n = k + 1;
      while (words[n] && /\p{L}ly$/u.test(words[n].w)) n++;
      return words[n] !== undefined && words[n].w.toLowerCase() === 'heard';
    };
    for (let k = 0; k < words.length; k++) {
      const { w, start } = words[k];
      const f = familyAt.get(start);
      if (f) {
        const opens = /(?:^|[.!?]\s*)$/.test(told.slice(0, start - par.start).trimEnd() === '' ? '' : told.slice(0, start - par.start).replace(/\s+$/, ''));
        if (opens && !/^['\u2019]s/.test(body.slice(f.end))) return { who: f.who, pronoun: true };
      }
      const lower = w.toLowerCase();
      if ((lower === 'he' || lower === 'she') && whoAt.has(start) && !heardNext(k)) return { who: whoAt.get(start).who, pronoun: true };
      if (/^\p{Lu}/u.test(w) && !heardNext(k)) {
        const name = nameAt(start);
        if (name) return { who: name, pronoun: false };
      }
    }
    return null;
  };

  // A line's code is worked out only when the writer has answered some line.
  const answersGiven = Object.keys(said).length > 0 || Object.keys(notSaid).length > 0;
  const lineCode = (i) => speakerLineCode(body, quotes[i]);
  const answers = new Map();
  const answer = (i, depth) => {
    if (answers.has(i)) return answers.get(i);
    const out = answerOf(i, depth);
    answers.set(i, out);
    return out;
  };
  const answerOf = (i, depth) => {
    const code = answersGiven ? lineCode(i) : '';
    if (answersGiven && typeof said[code] === 'string' && said[code] !== '') return { who: said[code], how: 'yours' };
    const refusedByWriter = new Set(answersGiven && Array.isArray(notSaid[code]) ? notSaid[code] : []);
    const called = calledIn(i);
    const keep = (name) => !refusedByWriter.has(name) && !called.has(name);
    const nobody = { who: null, how: null };
    const own = tagOf(i);
    if (own === SPEAKER_NOBODY) return nobody;
    if (own !== null) {
      if (!own.pronoun) return refusedByWriter.has(own.who) ? nobody : { who: own.who, how: 'tag' };
      return keep(own.who) ? { who: own.who, how: 'tag-he' } : nobody;
    }
    const p = paragraphOf(i);
    const mates = byParagraph.get(p);
    const at = mates.indexOf(i);
    const nearest = [...mates.slice(0, at).reverse(), ...mates.slice(at + 1)];
    for (const j of nearest) {
      const t = tagOf(j);
      if (t === null || t === SPEAKER_NOBODY) continue;
      if (keep(t.who)) return { who: t.who, how: t.pronoun ? 'paragraph-he' : 'paragraph' };
      break;
    }
    const told = beat(p);
    if (told !== null && keep(told.who)) return { who: told.who, how: 'narration' };
    if (mates.length !== 1 || depth >= SPEAKER_DEPTH) return nobody;
    const before = (from) => {
      for (let n = from - 1; n >= 0; n--) if (/\S/.test(body.slice(paragraphs[n].start, paragraphs[n].end))) return n;
      return -1;
    };
    const p1 = before(p);
    if (p1 < 0) return nobody;
    const q1s = byParagraph.get(p1);
    if (!q1s) {
      const a = announced(p1);
      return a !== null && keep(a.who) ? { who: a.who, how: 'announced' } : nobody;
    }
    const q1 = q1s[q1s.length - 1];
    const s1 = answer(q1, depth + 1).who;
    const callee = calledAtEnd(q1);
    if (callee && callee !== s1) return keep(callee) ? { who: callee, how: 'called' } : nobody;
    const p2 = before(p1);
    const q2s = p2 < 0 ? null : byParagraph.get(p2);
    if (!q2s) return nobody;
    const s2 = answer(q2s[q2s.length - 1], depth + 1).who;
    if (s2 !== null && (s2 !== s1 || (s1 === null && q1s.length === 1)) && keep(s2)) return { who: s2, how: 'turns' };
    return nobody;
  };

  // Every quote answered in book order, so each looks back only a step or two.
  const raw = quotes.map((q, i) => answer(i, 0));
  const voices = speakerSureVoices(body, quotes, raw, trackedNames);
  const final = raw.map((a, i) => (a.who !== null && !SPEAKER_SURE_HOW.has(a.how) && !speakerSoundsLike(voices, a.who, i) ? { who: null, how: null } : a));
  return {
    quotes,
    whoAt,
    speaker: (q) => (final[q] ? final[q].who : null),
    howOf: (q) => (final[q] ? final[q].how : null),
    levelOf: (q) => (!final[q] || final[q].who === null ? null : SPEAKER_SURE_HOW.has(final[q].how) ? 'sure' : 'likely'),
  };
}

// ---- voices that rule a guess out ----

// Each line's distinct lower-case words (apostrophes removed, tracked names
// left out), and per speaker of sure lines: {n, lines: word → lines}.
function speakerSureVoices(text, quotes, answers, names) {
  const nameWords = new Set(names.flatMap((n) => String(n).toLowerCase().split(/\s+/)));
  const lineWords = quotes.map((q) => {
    const set = new Set();
    for (const m of spokenText(text, q).matchAll(PROSE_WORD_RE)) {
      const w = m[0].toLowerCase().replace(/['\u2019]/g, '');
      if (!nameWords.has(w)) set.add(w);
    }
    return set;
  });
  const speakers = new Map();
  answers.forEach((a, i) => {
    if (a.who === null || !SPEAKER_SURE_HOW.has(a.how)) return;
    const v = speakers.get(a.who) || { n: 0, lines: new Map() };
    v.n++;
    for (const w of lineWords[i]) v.lines.set(w, (v.lines.get(w) || 0) + 1);
    speakers.set(a.who, v);
  });
  return { lineWords, speakers };
}

// Whether line i may be who's: false when who has enough sure lines and the
// line holds an uncommon word they never say that another says often.
function speakerSoundsLike(voices, who, i) {
  const own = voices.speakers.get(who);
  if (!own || own.n < SPEAKER_VOICE_OWN) return true;
  for (const w of voices.lineWords[i]) {
    if (own.lines.has(w)) continue;
    const rank = commonWordRank(w);
    if (rank > 0 && rank <= SPEAKER_VOICE_COMMON) continue;
    for (const [other, v] of voices.speakers) {
      if (other === who) continue;
      const count = v.lines.get(w) || 0;
      const share = count / v.n;
      if (count >= SPEAKER_VOICE_OTHER && share >= SPEAKER_VOICE_RATE && (1 - share) ** own.n < SPEAKER_VOICE_CHANCE) return false;
    }
  }
  return true;
}

// ---- one speaker's lines ----

// The place code of a line of dialogue.
function speakerLineCode(text, quote) {
  return findingHereCode(text, 'said', { start: quote.start, end: quote.end });
}

const SPEAKER_NOTES = Object.freeze({ sure: 'Sure', likely: 'A best guess' });

// The lines one character says: findings of kind words with the line's code
// and how sure it is. opts: {speaker, names, said, notSaid, narrator, genders,
// chapters, family}.
function speakerLineFindings(text, opts) {
  const o = opts || {};
  const body = typeof text === 'string' ? text : '';
  if (typeof o.speaker !== 'string' || o.speaker === '' || body === '') return [];
  const names = [...new Set([o.speaker, ...(Array.isArray(o.names) ? o.names : [])])];
  const found = dialogueSpeakers(body, speakerWho(names), o);
  const out = [];
  found.quotes.forEach((q, i) => {
    if (found.speaker(i) !== o.speaker) return;
    const note = found.howOf(i) === 'yours' ? 'You said so' : SPEAKER_NOTES[found.levelOf(i)];
    out.push({ start: q.start, end: q.end, kind: 'words', keys: [o.speaker], line: speakerLineCode(body, q), note });
  });
  return out;
}
