'use strict';
// Dialogue itself: speech tags fancier than "said" or carrying an adverb,
// punctuation around a line's quotes and tags, actions punctuated as tags,
// long speeches without a break, and where scenes start.

// ---- the word lists ----

let PLAIN_TAGS = new Set(['said', 'says', 'say', 'asked', 'asks', 'replied', 'replies', 'answered', 'answers',
  'whispered', 'whispers', 'shouted', 'shouts', 'called', 'calls', 'told', 'tells', 'added', 'adds', 'continued',
  'continues', 'murmured', 'murmurs', 'muttered', 'mutters', 'yelled', 'yells', 'cried', 'cries', 'repeated', 'repeats',
  'began', 'begins', 'went', 'goes', 'agreed', 'agrees', 'explained', 'explains', 'wrote', 'writes', 'read', 'reads']);
let SAID_BOOKISMS = new Set(['exclaimed', 'fretted', 'sniffed', 'wheedled', 'fussed', 'taunted', 'boomed', 'booms',
  'gushed', 'jested', 'enthused', 'fumed', 'raged', 'stormed', 'declaimed', 'snickered', 'sniggered', 'sniffled',
  'sobbed', 'quavered', 'gritted', 'choked', 'faltered', 'panted', 'hissed', 'growled', 'snapped', 'barked',
  'chuckled', 'laughed', 'snarled', 'sneered', 'spat', 'retorted', 'queried', 'inquired', 'enquired', 'interjected',
  'declared', 'proclaimed', 'announced', 'stated', 'uttered', 'breathed', 'cooed', 'purred', 'gasped', 'groaned',
  'moaned', 'sighed', 'smirked', 'grinned', 'smiled', 'giggled', 'hollered', 'bellowed', 'roared', 'shrieked',
  'screeched', 'squealed', 'whimpered', 'mused', 'opined', 'quipped', 'reiterated', 'admonished', 'beamed', 'huffed',
  'scoffed', 'chortled', 'guffawed', 'wailed', 'blurted', 'ejaculated', 'expostulated', 'intoned', 'chimed', 'grunted',
  'squeaked', 'trilled', 'warbled', 'pouted', 'nodded', 'shrugged', 'pronounced', 'buzzed', 'chorused', 'boasted',
  'gloated', 'harrumphed', 'tutted', 'piped', 'sulked', 'yapped', 'yipped', 'sniveled', 'blabbed']);
let TAG_GESTURES = new Set(['nodded', 'shrugged', 'smiled', 'grinned', 'smirked', 'pouted', 'beamed']);
let CAP_SUBJECTS = new Set(['He', 'She', 'They', 'We', 'You', 'It']);
// A pronoun speaker written with a capital mid-sentence ("Yes," He said).
let CAP_PRONOUNS = new Set(['He', 'She', 'They', 'We', 'You', 'It']);

// Plain tags and said-bookisms, the generated speaking verbs with them.
const proseTagVerbs = keptForRules(() => {
  const t = proseTables().speechTags;
  const plain = new Set([...PLAIN_TAGS, ...t.plain]);
  // The written plain tags win over a generated fancy one (murmured, muttered).
  return { plain, fancy: new Set([...SAID_BOOKISMS, ...[...t.fancy].filter((w) => !PLAIN_TAGS.has(w))]) };
});

// ---- dialogue tags ----

const TAG_S = '[ \\t]+';
const TAG_TITLE = '(?:Mr|Mrs|Ms|Dr|Prof|Sgt|Capt|Col|Gen|Lt|Fr|St)\\.';
const TAG_CAP = '[A-Z][a-z]+';
// The opening all three shapes share: a mark, a closing quote and spaces (group 1 the mark).
const TAG_OPEN = `([,?!\\u2014\\u2013-])[ \\t]*["\\u201D\\u2019'][ \\t]+`;
const TAG_OPEN_RE = new RegExp(TAG_OPEN, 'g');
// Speaker first: group 1 the speaker, 2 the verb, 3 an -ly word.
let TAG_RE = new RegExp(`(he|she|they|I|we|you|it|${TAG_TITLE}${TAG_S}${TAG_CAP}|${TAG_CAP}(?:${TAG_S}${TAG_CAP})?`
  + `|(?:the|his|her|their|my|our)${TAG_S}[a-z]+)${TAG_S}([a-z]+)(?:${TAG_S}([a-z]+ly))?(?![A-Za-z'\\u2019])`, 'y');
// Two-word noun speakers ("the old woman", "Mary's mother").
let TAG_NOUN2_RE = new RegExp(`((?:the|his|her|their|my|our)${TAG_S}[a-z]+${TAG_S}[a-z]+|${TAG_CAP}['\\u2019]s${TAG_S}[a-z]+)`
  + `${TAG_S}([a-z]+)(?:${TAG_S}([a-z]+ly))?(?![A-Za-z'\\u2019])`, 'y');
// Verb first: group 1 the verb, 2 the speaker, 3 an -ly word after an optional comma and degree word.
let TAG_INVERTED_RE = new RegExp(`([a-z]+)${TAG_S}((?:${TAG_TITLE}${TAG_S})?(?:he|she|they|I|we|it|the${TAG_S}[a-z]+`
  + `|${TAG_CAP}(?:${TAG_S}${TAG_CAP})?))(?![A-Za-z'\\u2019])`
  + `(?:,?${TAG_S}(?:(?:rather|very|quite|so|too)${TAG_S})?([a-z]+ly)(?![A-Za-z'\\u2019])(?![ \\t]+[a-z]+(?:ing|ed)\\b))?`, 'y');

// The three tag shapes as patterns tried where a tag may start (sticky),
// whatever flags a rules file gave them.
const proseTagShapes = keptForRules(() => {
  const sticky = (re) => (re.sticky ? re : new RegExp(re.source, re.flags.replace('g', '') + 'y'));
  return { speaker: sticky(TAG_RE), noun2: sticky(TAG_NOUN2_RE), inverted: sticky(TAG_INVERTED_RE) };
});

// One tag: {start, end, verb, adverb (counted or null), keys} in line offsets.
function proseTagOf(m, at, verbGroup, verbs) {
  const verb = m[verbGroup];
  if (!verbs.plain.has(verb) && !verbs.fancy.has(verb)) return null;
  const ly = m[3] && !isLyExcluded(m[3]) ? m[3] : null;
  const keys = [];
  if (verbs.fancy.has(verb)) keys.push(verb);
  if (ly) keys.push(`${verb} ${ly}`);
  let end = at + m[0].length;
  if (m[3] && !ly) end = at + m[0].lastIndexOf(m[3]);
  const tag = { start: at, end, verb, adverb: ly, keys };
  tag.end = at + m[0].slice(0, end - at).replace(/[ \t,]+$/, '').length;
  return tag;
}

// A line's dialogue tags in the three shapes, in line offsets.
function proseLineTags(line) {
  const tags = [];
  const verbs = proseTagVerbs();
  const shapes = proseTagShapes();
  TAG_OPEN_RE.lastIndex = 0;
  for (let open = TAG_OPEN_RE.exec(line); open !== null; open = TAG_OPEN_RE.exec(line)) {
    const at = open.index + open[0].length;
    const afterMark = open[1] !== ',';
    const newSentence = (speaker, verb) => afterMark && (CAP_SUBJECTS.has(speaker) || TAG_GESTURES.has(verb));
    let tag = null;
    shapes.speaker.lastIndex = at;
    let m = shapes.speaker.exec(line);
    if (m && !newSentence(m[1], m[2])) tag = proseTagOf(m, at, 2, verbs);
    if (!tag) {
      shapes.noun2.lastIndex = at;
      m = shapes.noun2.exec(line);
      if (m && !(afterMark && TAG_GESTURES.has(m[2]))) tag = proseTagOf(m, at, 2, verbs);
    }
    if (!tag) {
      shapes.inverted.lastIndex = at;
      m = shapes.inverted.exec(line);
      if (m && !(afterMark && TAG_GESTURES.has(m[1]))) tag = proseTagOf(m, at, 1, verbs);
    }
    if (tag) {
      tags.push(tag);
      TAG_OPEN_RE.lastIndex = Math.max(TAG_OPEN_RE.lastIndex, tag.end);
    }
  }
  return tags;
}

const proseLineTagsMemo = paragraphMemo(proseLineTags);

// Every dialogue tag of a text, flagged or not: [{start, end, verb, adverb, keys}].
const dialogueTagMatches = latestAnswer((text) => {
  const all = [];
  byLine(text, proseLineTagsMemo, (tags, lineStart) => {
    for (const t of tags) all.push({ ...t, start: t.start + lineStart, end: t.end + lineStart });
  });
  return all;
});

// A tag a find-more entry adds: its keys read from its words (the verb when
// it is a said-bookism, "<verb> <adverb>" with an -ly word).
function proseHookTag(start, end, key, matched) {
  const words = matched.match(/[a-z]+/g) || [];
  // A match that opens on the line's closing quote marks the tag after it.
  const lead = /^[^A-Za-z]*/.exec(matched)[0].length;
  const verbs = proseTagVerbs();
  const verb = words.find((w) => verbs.fancy.has(w) || verbs.plain.has(w)) || null;
  const ly = words.find((w) => w.endsWith('ly') && !isLyExcluded(w)) || null;
  const keys = [];
  if (verb && verbs.fancy.has(verb)) keys.push(verb);
  if (verb && ly) keys.push(`${verb} ${ly}`);
  // An -ly word that is no adverb (only, presently) leaves a plain tag: nothing to flag.
  if (keys.length === 0 && words.some((w) => w.endsWith('ly'))) return null;
  if (keys.length === 0 && key) keys.push(key);
  return keys.length > 0 ? { start: start + lead, end, kind: 'word', keys } : null;
}

function dialogueTagFindings(text) {
  const flagged = dialogueTagMatches(text).filter((t) => t.keys.length > 0)
    .map((t) => ({ start: t.start, end: t.end, kind: 'word', keys: t.keys.slice() }));
  return proseHooked('dialogueTags', text, flagged, proseHookTag);
}

function dialogueTagsSummary(text, opts, ctx) {
  const found = ctx ? ctx.found('dialogueTags') : dialogueTagFindings(text);
  const matches = dialogueTagMatches(text);
  const bookisms = countMap();
  const adverbTags = countMap();
  for (const f of found) {
    for (const key of f.keys) bump(key.includes(' ') ? adverbTags : bookisms, key);
  }
  const shown = new Set(matches.filter((t) => t.keys.length > 0).map((t) => t.start));
  const added = found.filter((f) => !shown.has(f.start)).length;
  return {
    lines: dialogueQuotes(text).ranges.length,
    tags: matches.length + added,
    flagged: found.length,
    bookisms: { ...bookisms },
    adverbTags: { ...adverbTags },
  };
}

// ---- dialogue punctuation: the tests it shares ----

let DIALOGUE_QUESTION_MIN_WORDS = 3;
let DIALOGUE_BEFORE_MIN_WORDS = 3;
let DIALOGUE_BEFORE_SKIP = new Set(['called', 'told', 'repeated']);
let DIALOGUE_QUESTION_STARTS = new Set(['who', 'what', 'where', 'when', 'why', 'how', 'which', 'whose', 'is', 'are',
  'was', 'were', 'do', 'does', 'did', 'can', 'could', 'will', 'would', 'should', 'shall', 'have', 'has', 'may', 'might',
  'must', "isn't", "aren't", "wasn't", "weren't", "don't", "doesn't", "didn't", "can't", "couldn't", "won't",
  "wouldn't", "shouldn't", "haven't", "hasn't"]);
let DIALOGUE_QUESTION_TAGS = new Set(['asked', 'asks', 'inquired', 'enquired', 'queried']);
// Words a line ends in when it asks for what follows ("Do you mean,").
let DIALOGUE_QUESTION_LEADS = new Set(['mean', 'see', 'say', 'think', 'suppose', 'know', 'wonder', 'believe', 'remember',
  'imagine', 'guess', 'realize', 'realise', 'understand', 'explain']);
const DIALOGUE_LEADS_PAIRS = /\b(?:tell\s+(?:me|us|him|her)|ask\s+(?:you|him|her))\W*$/i;
const DIALOGUE_GOES_ON_REACH = 240;
const DIALOGUE_TAG_REACH = 40;
// Own fixes: each finding of these keys is fixed on its own.
let DIALOGUE_OWN_FIX = new Set(['comma-after-mark', 'mark-outside?', 'mark-outside!', 'question-comma',
  'no-comma-before', 'lower-after-tag']);
const DIALOGUE_ACTION_KEYS = new Set(['action,', 'action?', 'action!']);
const DIALOGUE_WORD = /[A-Za-z\u00C0-\u024F]+(?:['\u2019][A-Za-z\u00C0-\u024F]+)*/g;
const DIALOGUE_CLOSERS = '"\u201D\u2019\'';
const DIALOGUE_PERSONS = new Set(['him', 'her', 'them', 'me', 'us', 'you', 'it']);

function dialogueWords(s) {
  return String(s).match(DIALOGUE_WORD) || [];
}

// A title: every word of four letters or more starts with a capital, and at least two words do.
function dialogueIsTitle(said) {
  const words = dialogueWords(said);
  const caps = words.filter((w) => /^[A-Z\u00C0-\u00DE]/.test(w)).length;
  return caps >= 2 && words.every((w) => w.length < 4 || /^[A-Z\u00C0-\u00DE]/.test(w));
}

// The tag right after a closing quote at `pos`, read in the two orders the
// speech-tag test knows: {verb, speaker, speakerFirst, end} or null.
const DIALOGUE_TAG_SPEAKER_FIRST = /^[ \t\u00A0]+(he|she|they|we|you|I|it|[A-Z][a-z]+(?:[ \t]+[A-Z][a-z]+)?)[ \t\u00A0]+([a-z]+)(?![A-Za-z])/;
const DIALOGUE_TAG_VERB_FIRST = /^[ \t\u00A0]+([a-z]+)[ \t\u00A0]+(he|she|they|we|you|I|it|[A-Z][a-z]*|(?:the|his|her|their|my|our|a|an)[ \t\u00A0]+[a-z]+)(?![A-Za-z])/;
const DIALOGUE_GOES_ON_TAG = /^[ \t\u00A0]+(He|She|They|We|I|You|It)[ \t\u00A0]+(began|went[ \t]+on)(?![A-Za-z])/;

function dialogueTagAt(text, pos) {
  const near = text.slice(pos, pos + DIALOGUE_TAG_REACH);
  let m = DIALOGUE_TAG_VERB_FIRST.exec(near);
  if (m && SPEECH_VERBS.has(m[1])) return { verb: m[1], speaker: m[2], speakerFirst: false, end: pos + m[0].length };
  m = DIALOGUE_TAG_SPEAKER_FIRST.exec(near);
  if (m && SPEECH_VERBS.has(m[2])) return { verb: m[2], speaker: m[1], speakerFirst: true, end: pos + m[0].length };
  return null;
}

// The verb of a tag with a noun speaker ("the old woman asked").
function dialogueNounTagVerb(text, pos) {
  const m = TAG_NOUN_SPEAKER.exec(text.slice(pos, pos + DIALOGUE_TAG_REACH));
  if (!m) return null;
  return m[1].trim().split(/[ \t\u00A0]+/).slice(1).find((w) => SPEECH_VERBS.has(w)) || null;
}

// Whether the speech goes on after the tag at `from`: a comma and an opening
// quote come before the next full stop, question or exclamation mark
// (titles' full stops not counted) within reach.
function dialogueGoesOn(text, from) {
  const ahead = text.slice(from, from + DIALOGUE_GOES_ON_REACH);
  for (let i = 0; i < ahead.length; i++) {
    const c = ahead[i];
    if (c === ',' && /^,[ \t]*["\u201C'\u2018]/.test(ahead.slice(i, i + 4))) return true;
    if (c === '?' || c === '!') return false;
    if (c === '.' && !TITLE_BEFORE.test(ahead.slice(Math.max(0, i - SENTENCE_TITLE_REACH), i + 1))) return false;
  }
  return false;
}

// Whether the line in `range` is a question its tag ends ("Who sent you," she asked).
function dialogueQuestionAt(text, range) {
  const tag = dialogueTagAt(text, range.end);
  const verb = tag ? tag.verb : dialogueNounTagVerb(text, range.end);
  if (!verb || !DIALOGUE_QUESTION_TAGS.has(verb)) return false;
  const said = spokenText(text, range);
  const words = dialogueWords(said).map((w) => w.toLowerCase().replace(/\u2019/g, "'"));
  if (words.length < DIALOGUE_QUESTION_MIN_WORDS || !DIALOGUE_QUESTION_STARTS.has(words[0])) return false;
  if (DIALOGUE_QUESTION_LEADS.has(words[words.length - 1]) || DIALOGUE_LEADS_PAIRS.test(said)) return false;
  return !dialogueGoesOn(text, tag ? tag.end : range.end);
}

// ---- dialogue punctuation: around each closing quote ----

function dialoguePunctFinding(start, end, key, fix) {
  return { start, end, kind: 'word', keys: [key], fix };
}

// What the tag at `end` (a tag's end) goes on with: a mark, an -ly word, the line's end.
function dialogueTagEnds(text, end) {
  return /^(?:[ \t]+[a-z]+ly)?[ \t]*(?:[,.;!?\u2014\u2013\n]|$)/.test(text.slice(end, end + 30));
}

// The finding at one closing quote, by the first rule that applies, or null.
function dialogueCloseFinding(text, r) {
  const qAt = r.end - 1;
  const q = text[qAt];
  const prev = text[qAt - 1];
  const after = text[r.end];
  if (prev === undefined || /\s/.test(prev) || qAt <= r.start) return null;
  const said = spokenText(text, r);
  // 1. "Why?," she asked: the comma after the mark goes.
  if (/[?!],$/.test(said) && isTagAfterWide(text, r.end)) {
    return dialoguePunctFinding(qAt - 1, qAt, 'comma-after-mark', { start: qAt - 1, end: qAt, with: '' });
  }
  // 2. "Why"? she asked: the mark goes inside.
  if (/[\p{L}\p{N}]/u.test(prev) && (after === '!' || after === '?') && isTagAfterWide(text, r.end + 1)) {
    return dialoguePunctFinding(qAt, r.end + 1, `mark-outside${after}`, { start: qAt, end: r.end + 1, with: after + q });
  }
  // 3. "Who sent you," she asked: a question ending in a comma.
  if (prev === ',' && dialogueQuestionAt(text, r)) {
    return dialoguePunctFinding(qAt - 1, qAt, 'question-comma', { start: qAt - 1, end: qAt, with: '?' });
  }
  // 4. "Over here," Called Wren: a capital speech verb.
  if (prev === ',' || prev === '?' || prev === '!') {
    const m = /^[ \t]+([A-Z][a-z]+)[ \t]+(?:he|she|they|I|we|you|it|[A-Z][a-z]+|(?:the|his|her|their|my|our)[ \t]+[a-z]+)(?![A-Za-z])/
      .exec(text.slice(r.end, r.end + DIALOGUE_TAG_REACH));
    if (m && SPEECH_VERBS.has(m[1].toLowerCase())) {
      const at = r.end + m[0].indexOf(m[1]);
      return dialoguePunctFinding(at, at + m[1].length, `capital-${m[1]}`, { start: at, end: at + m[1].length, with: m[1].toLowerCase() });
    }
  }
  // 5. "Hello", she said / "Hello". she said: the mark outside the quote.
  if (!/[.,!?\u2026\u2014]$/.test(said)) {
    const comma = after === ',' && isTagAfterWide(text, r.end + 1);
    const stop = after === '.' && text[r.end + 1] !== '.' && (isTagAfterWide(text, r.end + 1)
      || (/^[ \t]*[A-Z\u00C0-\u00DE]/.test(said) && dialogueWords(said).length >= 2 && !dialogueIsTitle(said)));
    if (comma || stop) return dialoguePunctFinding(qAt, r.end + 1, q + after, { start: qAt, end: r.end + 1, with: after + q });
  }
  // 6. "Why?", she asked: the comma after the quote goes.
  if (/[?!]$/.test(said) && after === ',' && isTagAfterWide(text, r.end + 1)) {
    return dialoguePunctFinding(qAt, r.end + 1, `mark-comma${said[said.length - 1]}`, { start: qAt, end: r.end + 1, with: q });
  }
  // 7. A tag follows: a full stop before it, no comma, or a capital pronoun.
  const tag = dialogueTagAt(text, r.end);
  const goesOn = prev === ',' && DIALOGUE_GOES_ON_TAG.exec(text.slice(r.end, r.end + DIALOGUE_TAG_REACH));
  if (!tag && !goesOn) return null;
  const speaker = tag ? tag.speaker : goesOn[1];
  const tagEnd = tag ? tag.end : r.end + goesOn[0].length;
  const capital = /^[A-Z]/.test(speaker);
  if (prev === '.') {
    const ellipsis = text[qAt - 2] === '.' || (text[qAt - 2] === ' ' && text[qAt - 3] === '.');
    if (!ellipsis && (!capital || dialogueTagEnds(text, tagEnd))) {
      return dialoguePunctFinding(qAt - 1, qAt, 'full-stop', { start: qAt - 1, end: qAt, with: ',' });
    }
    return null;
  }
  if (/[\p{L}\p{N}]/u.test(prev)) {
    const ask = dialogueQuestionAt(text, r);
    return dialoguePunctFinding(qAt, r.end, `no-comma${q}`, { start: qAt, end: r.end, with: (ask ? '?' : ',') + q });
  }
  if ((prev === ',' || prev === '?' || prev === '!') && CAP_PRONOUNS.has(speaker)) {
    const rest = text.slice(tagEnd, tagEnd + 30);
    const takes = /^[ \t]+([a-z]+)(?![A-Za-z])/.exec(rest);
    const ends = prev === ',' || dialogueTagEnds(text, tagEnd) || /^[ \t]*(?:\n|$)/.test(rest)
      || (takes && DIALOGUE_PERSONS.has(takes[1]));
    if (ends) {
      const at = r.end + text.slice(r.end, tagEnd).indexOf(speaker);
      return dialoguePunctFinding(at, at + speaker.length, `capital-${speaker}`, { start: at, end: at + speaker.length, with: speaker.toLowerCase() });
    }
  }
  return null;
}

// ---- dialogue punctuation: around each opening quote ----

// The range's paragraph: {start, end}.
function dialogueLineOf(text, pos) {
  const start = text.lastIndexOf('\n', pos - 1) + 1;
  const newline = text.indexOf('\n', pos);
  return { start, end: newline < 0 ? text.length : newline };
}

function dialogueOpenFindings(text) {
  const found = [];
  const ranges = dialogueQuotes(text).ranges;
  ranges.forEach((r, i) => {
    if (r.cont) return;
    const line = dialogueLineOf(text, r.start);
    const said = spokenText(text, r);
    // She said "Come here now.": no comma before the quote.
    const before = text.slice(Math.max(line.start, r.start - 30), r.start);
    const m = /(?:^|[^A-Za-z])([a-z]+) +$/.exec(before);
    if (m && SPEECH_VERBS.has(m[1]) && !DIALOGUE_BEFORE_SKIP.has(m[1]) && /^[A-Z\u00C0-\u00DE]/.test(said)
      && dialogueWords(said).length >= DIALOGUE_BEFORE_MIN_WORDS && !dialogueIsTitle(said)) {
      const at = r.start - before.length + m.index + m[0].indexOf(m[1]);
      found.push(dialoguePunctFinding(at, at + m[1].length, 'no-comma-before', { start: at, end: at + m[1].length, with: `${m[1]},` }));
      return;
    }
    // "Come here," she said. "you fool.": a small letter after the tag.
    const prevRange = ranges[i - 1];
    if (!prevRange || prevRange.open || prevRange.end < line.start || !isTagAfterWide(text, prevRange.end)) return;
    const between = text.slice(prevRange.end, r.start);
    if (!/^[^.!?;:"'\u201C\u201D\u2018\u2019]{1,40}\.[ \t]+$/.test(between)) return;
    const first = /^[^A-Za-z\u00C0-\u024F]*([a-z\u00DF-\u00FF])/.exec(said);
    if (!first) return;
    const word = /^[A-Za-z\u00C0-\u024F'\u2019]+/.exec(said.slice(first.index + first[0].length - 1))[0];
    const at = r.start + 1 + first.index + first[0].length - 1;
    found.push(dialoguePunctFinding(at, at + word.length, 'lower-after-tag',
      { start: at, end: at + 1, with: word[0].toUpperCase() }));
  });
  return found;
}

// ---- an action punctuated as a tag ----

const ACTION_NOT_FIRST = new Set(['and', 'but', 'then', 'or', 'while', 'as', 'with', 'was', 'were', 'is', 'are', 'came',
  'comes', 'went', 'rang', 'sounded', 'followed']);
const ACTION_DETERMINERS = new Set(['the', 'a', 'an', 'his', 'her', 'their', 'my', 'our', 'your', 'its', 'this', 'that',
  'these', 'those', 'one', 'some']);
const ACTION_PARTICLES = new Set(['in', 'out', 'on', 'off', 'back', 'up', 'down', 'drop', 'it']);
const ACTION_IT_MOVES = new Set(['into', 'in', 'on', 'down', 'away', 'aside', 'there']);
const ACTION_NOT_SUBJECT = new Set(['he', 'she', 'they', 'i', 'we', 'you', 'it', 'there', 'this', 'that', 'one',
  ...ACTION_DETERMINERS]);
const ACTION_SPEAKING_PHRASE = /\b(?:(?:broke|burst|shot)\s+(?:out|in)|want(?:ed|s)?\s+to\s+know)\b/i;
const ACTION_CLAUSE_WORDS = 8;
const ACTION_REACH = 120;

function actionAfterLine(text, r) {
  if (r.open) return null;
  const said = spokenText(text, r);
  const mark = said[said.length - 1];
  if (mark !== ',' && mark !== '?' && mark !== '!') return null;
  const line = dialogueLineOf(text, r.start);
  // 1. The line starts a sentence (not one of a list of quoted titles).
  const lead = text.slice(line.start, r.start).replace(/\s+$/, '');
  if (!(lead === '' || /[.!?\u2026"\u201D\u2019']$/.test(lead)) || /,["\u201D\u2019']$/.test(lead)) return null;
  // 2. A small letter (or I after a comma) right after the closing quote.
  const rest = text.slice(r.end, Math.min(line.end, r.end + ACTION_REACH));
  const first = /^[ \t]+([a-z][A-Za-z'\u2019-]*|I)(?![A-Za-z])/.exec(rest);
  if (!first || (first[1] === 'I' && mark !== ',')) return null;
  // 3. The clause up to its end: no speaking word.
  const clause = rest.slice(first[0].length - first[1].length).split(/[.,;:!?\u2014\u2013\u2026"\u201C\u201D\u2018\u2019\n]/)[0];
  const words = clause.split(/[ \t]+/).filter((w) => w !== '').slice(0, ACTION_CLAUSE_WORDS);
  if (words.some((w) => isSpeechWord(w)) || ACTION_SPEAKING_PHRASE.test(words.join(' '))) return null;
  // 4. Not an action.
  const lower = words.map((w) => w.toLowerCase());
  if (ACTION_NOT_FIRST.has(lower[0]) || lower[0].endsWith('ing')) return null;
  if (lower.length === 1 && lower[0].endsWith('ly')) return null;
  if (lower[0].endsWith('ly') && lower[1] && lower[1].endsWith('ing')) return null;
  if (!ACTION_NOT_SUBJECT.has(lower[0]) && words[1] && ((/^[A-Z]/.test(words[1]) && words[1] !== 'I') || ACTION_DETERMINERS.has(lower[1]))) return null;
  // 5. An action word among the first four, 6. not a word of speaking with a particle.
  let action = -1;
  for (let i = 0; i < Math.min(4, lower.length); i++) {
    if (!isActionWord(lower[i])) continue;
    if (lower[i] === 'ran' && lower[i - 1] === 'it') continue;
    const next = lower[i + 1];
    const then = lower[i + 2];
    if (next !== undefined && ACTION_PARTICLES.has(next)) {
      const moves = (next === 'out' && then === 'of') || (next === 'it' && ACTION_IT_MOVES.has(then));
      if (!moves && !(then !== undefined && ACTION_DETERMINERS.has(then))) continue;
    }
    action = i;
    break;
  }
  if (action < 0) return null;
  // 7. "Stop," she turned away -> "Stop." She turned away.
  const wordAt = r.end + first[0].length - first[1].length;
  const fixFrom = mark === ',' ? r.end - 2 : r.end - 1;
  const between = text.slice(r.end, wordAt);
  const open = mark === ',' ? `.${text[r.end - 1]}` : text[r.end - 1];
  return dialoguePunctFinding(wordAt, wordAt + first[1].length, `action${mark}`,
    { start: fixFrom, end: wordAt + 1, with: open + between + first[1][0].toUpperCase() });
}

// ---- the dialogue punctuation check ----

function dialoguePunctFindingsBase(text) {
  const found = [];
  for (const r of dialogueQuotes(text).ranges) {
    if (r.open) continue;
    const close = dialogueCloseFinding(text, r);
    if (close) found.push(close);
    else {
      const action = actionAfterLine(text, r);
      if (action) found.push(action);
    }
  }
  found.push(...dialogueOpenFindings(text));
  found.sort((a, b) => a.start - b.start);
  return found;
}

const dialoguePunctKept = latestAnswer((text) => proseHooked('dialoguePunct', text, dialoguePunctFindingsBase(text)));

// The whole text's findings, sorted by start.
function dialoguePunctFindings(text) {
  return dialoguePunctKept(text).map((f) => ({ ...f, keys: f.keys.slice(), fix: f.fix ? { ...f.fix } : undefined }));
}

const DIALOGUE_PUNCT_LABELS = Object.freeze({
  'full-stop': 'Full stop before a speech tag',
  'mark-comma?': 'Comma after \u201c?\u201d or \u201c!\u201d before a speech tag',
  'mark-comma!': 'Comma after \u201c?\u201d or \u201c!\u201d before a speech tag',
  'action,': 'Comma before an action',
  'action?': 'Small letter after \u201c?\u201d before an action',
  'action!': 'Small letter after \u201c!\u201d before an action',
  'comma-after-mark': 'Comma after \u201c?\u201d or \u201c!\u201d inside the quote',
  'mark-outside?': '\u201c?\u201d or \u201c!\u201d outside the closing quote',
  'mark-outside!': '\u201c?\u201d or \u201c!\u201d outside the closing quote',
  'question-comma': 'A question ending in a comma',
  'no-comma-before': 'No comma before the opening quote',
  'lower-after-tag': 'Small letter starting a new line after a speech tag',
});

// A key's label and what goes instead ('each' for a finding's own fix).
function dialoguePunctLabel(key) {
  if (Object.hasOwn(DIALOGUE_PUNCT_LABELS, key)) return DIALOGUE_PUNCT_LABELS[key];
  if (key.startsWith('no-comma')) return 'No comma before a speech tag';
  if (key.startsWith('capital-')) return `Capital \u201c${key.slice(8)}\u201d in a speech tag`;
  if (key.endsWith(',')) return 'Comma outside the closing quote';
  return 'Full stop outside the closing quote';
}

function dialoguePunctInstead(key) {
  if (DIALOGUE_OWN_FIX.has(key) || DIALOGUE_ACTION_KEYS.has(key)) return 'each';
  if (key === 'full-stop') return ',';
  if (key.startsWith('mark-comma')) return key.slice(-1);
  if (key.startsWith('no-comma')) return `,${key.slice(8)}`;
  if (key.startsWith('capital-')) return key.slice(8).toLowerCase();
  return key[1] + key[0];
}

function dialoguePunctSummary(text, opts, ctx) {
  const found = ctx ? ctx.found('dialoguePunct') : dialoguePunctFindings(text);
  const entry = summariseFindings(found, { exact: true });
  entry.others = {};
  entry.labels = {};
  entry.single = {};
  for (const key of Object.keys(entry.items)) {
    entry.others[key] = dialoguePunctInstead(key);
    entry.labels[key] = dialoguePunctLabel(key);
    if (DIALOGUE_OWN_FIX.has(key) || DIALOGUE_ACTION_KEYS.has(key)) entry.single[key] = true;
  }
  return entry;
}

// ---- where scenes start ----

// Lines with no letter or digit ("* * *", "#"): the breaks a text shows
// when nothing better reads them.
function proseBreakLines(text) {
  return paragraphSpans(text).filter((p) => !/[\p{L}\p{N}]/u.test(p.text)).map((p) => p.start);
}

// Where scenes start, in character offsets, sorted: the given `breaksAt`;
// else the scene markers' words strictly inside the text and each chapter's
// start after the first; else the breaks the text itself shows.
function sceneBreaksIn(text, options) {
  const o = options || {};
  const sorted = (list) => [...new Set(list)].sort((a, b) => a - b);
  if (Array.isArray(o.breaksAt)) return sorted(o.breaksAt.filter((n) => typeof n === 'number'));
  if (Array.isArray(o.scenes) && o.scenes.length > 0) {
    const starts = bookWordStarts(text);
    const marked = o.scenes.filter((n) => typeof n === 'number' && n > 0 && n < starts.length).map((n) => starts[Math.floor(n)]);
    const chapters = chapterStarts(text, o.chapters).slice(1).map((c) => c.start);
    return sorted([...marked, ...chapters]);
  }
  // Only what the text itself shows: the chapters split scenes above, beside
  // scene markers.
  const shown = proseFunction('continuityBreaks');
  const found = shown ? shown(text, []) : proseBreakLines(text);
  return Array.isArray(found) ? sorted(found.map((b) => (typeof b === 'number' ? b : b && b.start)).filter((n) => typeof n === 'number')) : [];
}

// ---- monologues ----

let MONOLOGUE_WORDS = 250;
let MONOLOGUE_TAG_WORDS = 5;
const MONOLOGUE_MANNER_WORDS = 10;
const MONOLOGUE_SNIPPET_WORDS = 10;

// Whether what stands between two ranges of a paragraph is a tag alone
// (" she said, " in “…,” she said, “…”), so the speech goes on.
function monologueTagAlone(between) {
  // A comma with only white space after it before the next quote belongs to the speech.
  const tag = between.replace(/,\s*$/, '');
  if (/[;:.\u2014]/.test(tag) || /\band\b/i.test(tag)) return false;
  const words = dialogueWords(tag);
  if (!words.some((w) => isSpeechWord(w))) return false;
  const comma = tag.indexOf(',');
  if (comma < 0) return words.length <= MONOLOGUE_TAG_WORDS;
  const manner = tag.slice(comma + 1).trim();
  const isManner = /^(?:(?:in|with)\s+[^,!?]+|[a-z]+ly)$/i.test(manner);
  return isManner && words.length <= MONOLOGUE_MANNER_WORDS;
}

function monologueFindingsIn(text, options) {
  const ranges = dialogueQuotes(text).ranges;
  const breaks = sceneBreaksIn(text, options);
  const found = [];
  let speech = null;
  let b = 0;
  let prevOpen = false;
  let k = 0;
  const end = () => {
    if (speech && speech.words > MONOLOGUE_WORDS) {
      const last = found[found.length - 1];
      const key = snippet(speech.said.join(' '), MONOLOGUE_SNIPPET_WORDS);
      if (last && speech.start < last.end) {
        last.end = Math.max(last.end, speech.end);
        last.words += speech.words;
      } else found.push({ start: speech.start, end: speech.end, kind: 'paragraph', keys: [key], words: speech.words });
    }
    speech = null;
  };
  const crossBreak = (pos) => {
    let crossed = false;
    while (b < breaks.length && breaks[b] <= pos) {
      crossed = true;
      b++;
    }
    return crossed;
  };
  for (const p of paragraphSpans(text)) {
    while (k < ranges.length && ranges[k].end <= p.start) k++;
    const inside = [];
    for (let j = k; j < ranges.length && ranges[j].start < p.end; j++) {
      if (ranges[j].start >= p.start && ranges[j].end <= p.end) inside.push(ranges[j]);
    }
    if (crossBreak(p.start)) end();
    if (inside.length === 0) {
      end();
      prevOpen = false;
      continue;
    }
    const firstVisible = p.start + (/^\s*/.exec(p.text)[0].length);
    inside.forEach((r, i) => {
      let goesOn;
      if (i === 0) goesOn = speech !== null && prevOpen && r.start === firstVisible;
      else goesOn = speech !== null && !crossBreak(r.start) && monologueTagAlone(text.slice(inside[i - 1].end, r.start));
      if (!goesOn) {
        end();
        speech = { start: p.start, end: p.end, words: 0, said: [] };
      }
      const said = spokenText(text, r);
      speech.words += countManuscriptWords(said);
      if (speech.said.length < MONOLOGUE_SNIPPET_WORDS) speech.said.push(said);
      speech.end = p.end;
    });
    prevOpen = inside[inside.length - 1].open === true;
  }
  end();
  return found;
}

function monologueFindings(text, opts) {
  return monologueFindingsIn(text, opts || {});
}

function monologuesSummary(text, opts, ctx) {
  const found = ctx ? ctx.found('monologues') : monologueFindings(text, opts);
  const entry = summariseFindings(found);
  entry.words = {};
  for (const f of found) entry.words[f.keys[0]] = Math.max(entry.words[f.keys[0]] || 0, f.words || 0);
  return entry;
}
