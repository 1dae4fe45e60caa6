'use strict';
// Head hopping: whose head each scene is told from (the person whose
// thoughts and feelings it tells from inside most), and where it slips into
// another's. Read over the narration scene by scene, with the cast and who's
// who; and whose thoughts each part of the book holds, for the characters
// view.

// The inner words, the words that may stand between a person and them, and
// the body told from inside: pattern pieces.
let HOP_INNER = 'thought|wondered|realized|realised|knew|felt|wished|hoped|feared|remembered|recalled|decided|suspected|sensed'
  + '|longed|dreaded|imagined|guessed|doubted|resented|regretted|believed|worried';
let HOP_BETWEEN = 'had|could|did|would|suddenly|now|still|only|never|also|already|just|then|dimly|vaguely|instantly|immediately'
  + '|somehow|secretly|privately|silently|briefly|truly|really|hardly|barely|scarcely|not';
let HOP_BODY = '(?:heart|stomach|mind|pulse|chest|throat|gut|blood)\\s+(?:pounded|raced|sank|lurched|clenched|tightened|leapt|leaped'
  + '|jumped|skipped|churned|knotted|whirled|reeled|went\\s+cold|ran\\s+cold|froze|fluttered|thudded|hammered|ached)';
// Names that are no one's head.
let HOP_NOT_SOMEONE = new Set(['God', 'Heaven', 'Lord', 'Christ', 'Jesus', 'Goodness', 'Hell', 'Fate']);
// After decided or wished, these make it something done to someone ("decided me").
let HOP_OBJECT_AFTER = 'me|him|her|them|us|you';

// What the 60 characters before a moment end in when it is someone else's
// thought ("He knew that Zeena must be wondering"), up to two words after.
const HOP_EMBED_WORDS = 'that|if|whether|how|what|why|as\\s+if|as\\s+though|wondering|knowing|thinking|think|know|guess|suppose|believe'
  + '|bet|expect|supposed|saw|heard|noticed|sure|certain|aware|convinced|afraid|glad|sorry';
const HOP_EMBED_REACH = 60;
// Words before a name that make it no one's head ("everybody in Starkfield knew").
const HOP_NOT_AFTER = /(?:^|[^\p{L}])(?:the|in|at|of|from|to|into|across|all|every|whole)\s+$/iu;
// Capitalised words a name may follow without their being a person.
const HOP_LEAD_WORDS = new Set(('And But So Then Now When As If Yet Or Once After Before While Still Only Even Poor Old Young '
  + 'Little Dear').split(' '));
// A first-person book by its narration: at least this many I, me, my... and per 1,000 words.
const HOP_FIRST_MIN = 2;
const HOP_FIRST_PER_1000 = 10;
// A scene's head needs this many moments in all.
const HOP_HEAD_MIN = 2;
// An omniscient narrator: at least this many hopping scenes, and this share of the scenes with a head.
const HOP_OMNISCIENT_SCENES = 3;
const HOP_OMNISCIENT_SHARE = 1 / 3;

const hopPatterns = keptForRules(() => {
  const name = `(?:(${CONT_TITLE_WORDS})\\.?\\s+)?(${CAST_NAME})`;
  const inner = `\\s+(?:(?:${HOP_BETWEEN})\\s+){0,2}(${HOP_INNER})(?![\\p{L}])`;
  return {
    // A sentence without one of these words holds no moment.
    any: new RegExp(`(?<![\\p{L}])(?:${HOP_INNER}|${HOP_BODY})(?![\\p{L}])`, 'iu'),
    named: new RegExp(`(?<![\\p{L}'\u2019])${name}(?:${inner}|['\u2019]s\\s+(${HOP_BODY}))`, 'gu'),
    pronoun: new RegExp(`(?<![\\p{L}'\u2019])(?:([Hh]e|[Ss]he)${inner}|([Hh]is|[Hh]er)\\s+(${HOP_BODY}))`, 'gu'),
    mine: new RegExp(`(?<![\\p{L}'\u2019])(?:(I)${inner}|([Mm]y)\\s+(${HOP_BODY}))`, 'gu'),
    embedded: new RegExp(`(?:^|[^\\p{L}])(?:${HOP_EMBED_WORDS}|${HOP_INNER})(?:\\s+[\\p{L}'\u2019-]+){0,2}\\s*$`, 'iu'),
    doneTo: new RegExp(`^\\s+(?:${HOP_OBJECT_AFTER})(?![\\p{L}])`, 'i'),
    leadWord: /(\p{Lu}[\p{L}'\u2019-]*)\s+$/u,
    titleWord: new RegExp(`^(?:${CONT_TITLE_WORDS})\\.?$`),
    // Outward: an opinion, a fact known, a feeling towards someone.
    opinion: /^\s+(?!(?:of|about(?!\s+(?:it|that|this|things)\b)|back|over(?!\s+(?:it|that|this)\b)|to\s+(?:himself|herself|themselves))\b)/i,
    knewFact: /^\s+(?:(?:of|more|less|much|little|a|an|all|everything|nothing|best|better|enough|plenty|some|many|most)\b|(?:\p{Lu}[\p{L}'\u2019-]*\s+){1,2}[\p{L}'\u2019-]+(?:\s+well\b|\s*[.,;:!?]))/u,
    feltTo: /^\s+(?:(?:very|so|too|quite|rather|more|less|most|least)\s+)?\p{L}+(?:\s+and\s+\p{L}+)?\s+to\s+(?:him|her|them|me|us|you)\b/iu,
    firstPerson: /(?<![\p{L}'\u2019])(?:I|me|my|mine|myself)(?![\p{L}'\u2019])/gu,
    words: /[\p{L}\p{N}]+/gu,
  };
});

// Whether an inner moment is told outward (an opinion, a fact known, a feeling towards someone).
function hopOutward(verb, after) {
  const p = hopPatterns();
  const v = verb.toLowerCase();
  if (v === 'thought' || v === 'believed' || v === 'supposed') return p.opinion.test(after) && /^\s+\p{L}/u.test(after);
  if (v === 'knew') return p.knewFact.test(after);
  if (v === 'felt') return p.feltTo.test(after);
  return false;
}

// A line of the narration's I, me, my… and its words: [mine, words], none on a speech line.
const hopLineFirstPerson = paragraphMemo((line) => {
  if (TENSE_SPEECH_LINE.test(line)) return [0, 0];
  const p = hopPatterns();
  return [(line.match(p.firstPerson) || []).length, (line.match(p.words) || []).length];
});

// Whether a book's narration is in the first person.
function hopFirstPerson(narration, pov) {
  if (pov === 'first') return true;
  if (pov === 'third' || pov === 'second') return false;
  let mine = 0;
  let words = 0;
  byLine(narration, hopLineFirstPerson, ([m, w]) => {
    mine += m;
    words += w;
  });
  return mine >= HOP_FIRST_MIN && words > 0 && mine * 1000 / words >= HOP_FIRST_PER_1000;
}

// One person under two names: a name that starts exactly one longer name of
// the book goes by the longer (Cath and Catherine); an alias goes by its person.
function hopSamePerson(text, cast, aliases) {
  const names = new Set();
  for (const m of text.matchAll(new RegExp(`(?<![\\p{L}'\u2019])${CAST_NAME}(?![\\p{L}'\u2019])`, 'gu'))) {
    if (!castStopName(m[0]) && cast.isName(m[0])) names.add(m[0]);
  }
  const to = new Map();
  // In sorted order, the names a name starts come right after it.
  const sorted = [...names].sort();
  sorted.forEach((name, i) => {
    if (name.length < 4) return;
    const longer = [];
    for (let k = i + 1; k < sorted.length && sorted[k].startsWith(name); k++) {
      if (/^\p{Ll}/u.test(sorted[k].slice(name.length))) longer.push(sorted[k]);
    }
    if (longer.length === 1) to.set(name, longer[0]);
  });
  if (aliases && typeof aliases === 'object') {
    for (const [person, words] of Object.entries(aliases)) {
      for (const w of Array.isArray(words) ? words : []) if (typeof w === 'string' && w !== person) to.set(w, person);
    }
  }
  return (who) => (to.has(who) ? to.get(who) : who);
}

// What one sentence of the narration says before the cast is asked: the
// named, pronoun and I moments its words make, with places in the sentence,
// what is left out by the words alone already dropped. Each is {start, end,
// verb, outward}; a named one also {word, title, lead} (lead: the capitalised
// word before the name whose moment it may be). Read once per sentence text.
function hopReadSentence(told) {
  const p = hopPatterns();
  const embedded = (index) => p.embedded.test(told.slice(Math.max(0, index - HOP_EMBED_REACH), index));
  const doneTo = (verb, end) => (verb === 'decided' || verb === 'wished') && p.doneTo.test(told.slice(end));
  const moment = (m, verb) => {
    const end = m.index + m[0].length;
    if (embedded(m.index) || doneTo(verb, end)) return null;
    return { start: m.index, end, verb, outward: verb !== undefined && hopOutward(verb, told.slice(end)) };
  };
  const named = [];
  p.named.lastIndex = 0;
  for (let m = p.named.exec(told); m !== null; m = p.named.exec(told)) {
    const word = m[2];
    const found = moment(m, m[3] && m[3].toLowerCase());
    if (found === null || HOP_NOT_SOMEONE.has(word) || HOP_NOT_AFTER.test(told.slice(0, m.index))) continue;
    const lead = m[1] ? null : p.leadWord.exec(told.slice(Math.max(0, m.index - 40), m.index));
    const leadName = lead && !p.titleWord.test(lead[1]) && !HOP_LEAD_WORDS.has(lead[1]) ? lead[1] : null;
    named.push({ ...found, word, title: m[1] || '', lead: leadName });
  }
  const each = (re, verbAt) => {
    const out = [];
    re.lastIndex = 0;
    for (let m = re.exec(told); m !== null; m = re.exec(told)) {
      const found = moment(m, m[verbAt] && m[verbAt].toLowerCase());
      if (found !== null) out.push(found);
    }
    return out;
  };
  return { named, pronouns: each(p.pronoun, 2), mine: each(p.mine, 2) };
}

const hopSentenceReading = paragraphMemo((told) => hopReadSentence(told));

// The inner moments of one sentence: [{who, how ('sure' or 'likely'),
// outward, start, end}]. mine: whether an I is a moment here (a first-person
// book, and not a speech line).
function hopSentenceMoments(told, at, cast, answers, mine, same) {
  const out = [];
  if (!hopPatterns().any.test(told)) return out;
  const read = hopSentenceReading(told);
  const add = (m, who, how) => out.push({ who: same(who), how, outward: m.outward, start: at + m.start, end: at + m.end });
  for (const m of read.named) {
    if (castStopName(m.word) || !cast.isName(m.word)) continue;
    let key = cast.keyOf(m.word, m.title ? castTitle(m.title) : '');
    if (key === null || !cast.person(key)) continue;
    // "Mary Lennox knew": the moment is the first name's, when that is a person.
    if (m.lead !== null) {
      const first = castStopName(m.lead) || !cast.isName(m.lead) ? null : cast.keyOf(m.lead, '');
      if (first === null || !cast.person(first)) continue;
      key = first;
    }
    if (cast.gender(key) === null && cast.mixed(key)) continue;
    add(m, key, 'sure');
  }
  for (const m of read.pronouns) {
    const a = answers.get(at + m.start);
    if (a && a.level !== 'unclear' && a.who) add(m, a.who, a.level);
  }
  if (mine) for (const m of read.mine) add(m, 'I', 'sure');
  return out.sort((a, b) => a.start - b.start);
}

// The starts of the text's speech lines (a dash, a speaker's name and colon…),
// as [start, end) pairs.
function hopSpeechLines(text) {
  const out = [];
  let start = 0;
  for (const line of text.split('\n')) {
    if (TENSE_SPEECH_LINE.test(line)) out.push([start, start + line.length]);
    start += line.length + 1;
  }
  return out;
}

// A scene's head from its counts (person → moments) of clear moments and of
// all moments, in first-seen order: the most clear moments (ties to more in
// all, then to the first seen) with at least `min` in all; else the most in
// all with at least `min` and a clear moment of their own. A head made of
// guesses alone is none. Null when there is none.
function headOf(clear, all, min = HOP_HEAD_MIN) {
  const people = [...all.keys()];
  const best = (score) => {
    let top = null;
    for (const who of people) {
      if (top === null || score(who) > score(top) || (score(who) === score(top) && (all.get(who) || 0) > (all.get(top) || 0))) top = who;
    }
    return top;
  };
  const byClear = best((who) => clear.get(who) || 0);
  if (byClear !== null && (clear.get(byClear) || 0) > 0 && all.get(byClear) >= min) return byClear;
  const byAll = best((who) => all.get(who) || 0);
  if (byAll !== null && all.get(byAll) >= min && (clear.get(byAll) || 0) > 0) return byAll;
  return null;
}

// How a note names a head: "Anna’s", or "the narrator’s" for I.
function hopOwner(who) {
  return who === 'I' ? 'the narrator\u2019s' : `${who}\u2019s`;
}

// The moments of a text, scene by scene: [{start, end, moments}].
function hopScenes(text, opts) {
  const o = opts || {};
  const narration = withoutDialogue(text);
  const cast = continuityCast(text, narration, o.genders);
  const answers = new Map();
  for (const a of whoIsWho(text, { cast, chapters: o.chapters })) answers.set(a.start, a);
  const firstPerson = hopFirstPerson(narration, o.pov);
  const same = hopSamePerson(text, cast, o.aliases);
  const edges = [0, ...continuityBreaks(text, o.chapters).filter((b) => b > 0 && b < text.length), text.length];
  const sentences = sentenceSpans(narration);
  const speech = firstPerson ? hopSpeechLines(text) : [];
  const scenes = [];
  let s = 0;
  let line = 0;
  for (let i = 0; i + 1 < edges.length; i++) {
    if (edges[i + 1] <= edges[i]) continue;
    const scene = { start: edges[i], end: edges[i + 1], moments: [] };
    while (s < sentences.length && sentences[s].start < scene.end) {
      const sen = sentences[s];
      while (line < speech.length && speech[line][1] < sen.start) line++;
      const onSpeech = line < speech.length && speech[line][0] <= sen.start;
      if (sen.start >= scene.start) {
        scene.moments.push(...hopSentenceMoments(narration.slice(sen.start, sen.end), sen.start, cast, answers, firstPerson && !onSpeech, same));
      }
      s++;
    }
    scenes.push(scene);
  }
  return scenes;
}

// Counts of clear and of all moments by person, in first-seen order.
function hopCounts(moments) {
  const clear = new Map();
  const all = new Map();
  for (const m of moments) {
    all.set(m.who, (all.get(m.who) || 0) + 1);
    if (m.how === 'sure') clear.set(m.who, (clear.get(m.who) || 0) + 1);
  }
  return { clear, all };
}

// Head hopping over a text: {findings, scenes (with a head), hopScenes}.
function headHops(text, opts) {
  const found = [];
  let headed = 0;
  let hopping = 0;
  hopScenes(text, opts).forEach((scene, index) => {
    const { clear, all } = hopCounts(scene.moments);
    const head = headOf(clear, all);
    if (head === null) return;
    headed++;
    const seen = new Set([head]);
    let hopped = false;
    for (const m of scene.moments) {
      if (seen.has(m.who) || m.how !== 'sure' || m.outward) continue;
      seen.add(m.who);
      hopped = true;
      found.push({
        start: m.start, end: m.end, kind: 'word', keys: [`hop:${head}:${m.who}`], head, who: m.who, scene: index,
        note: `This scene is in ${hopOwner(head)} head; here it goes into ${hopOwner(m.who)} (\u201c${text.slice(m.start, m.end)}\u201d). One head per scene, or a scene break?`,
      });
    }
    if (hopped) hopping++;
  });
  return { findings: found, scenes: headed, hopScenes: hopping };
}

const headHopsKept = keptAnswers((text, chapters, genders, aliases, pov) => headHops(text, { chapters, genders, aliases, pov }),
  (chapters, genders, aliases, pov) => JSON.stringify([chapters || [], genders || {}, aliases || {}, pov || null]), 1);

function headHopsOf(text, opts) {
  const o = opts || {};
  return headHopsKept(typeof text === 'string' ? text : '', o.chapters || null, o.genders || null, o.aliases || null, o.pov || null);
}

// The head-hopping locator: each hop, with both rule hooks applied.
function headHopFindings(text, opts) {
  const body = typeof text === 'string' ? text : '';
  return proseHooked('headHops', body, headHopsOf(body, opts).findings.map((f) => ({ ...f })));
}

// The report's entry: {total, items, labels ("<head> → <other>"), scenes,
// hopScenes, omniscient}.
function headHopsSummary(text, opts, ctx) {
  const found = ctx ? ctx.found('headHops') : headHopFindings(text, opts);
  const { scenes, hopScenes: hopping } = headHopsOf(text, opts);
  const labels = {};
  for (const f of found) {
    const [, head, who] = /^hop:([^:]*):(.*)$/.exec(f.keys[0]) || [];
    if (head !== undefined) labels[f.keys[0]] = `${head === 'I' ? 'the narrator' : head} \u2192 ${who === 'I' ? 'the narrator' : who}`;
  }
  return summariseFindings(found, {
    labels, scenes, hopScenes: hopping, omniscient: hopping >= HOP_OMNISCIENT_SCENES && hopping >= scenes * HOP_OMNISCIENT_SHARE,
  });
}

// Whose thoughts each segment holds: per segment, name → {clear, all}, the
// narrator's own left out, the cast read from the whole book. segments:
// [{text}] or [{start, end}] of `text`.
function thoughtsBySegment(segments, text, opts) {
  const book = typeof text === 'string' ? text : (segments || []).map((s) => (typeof s.text === 'string' ? s.text : '')).join('\n\n');
  const o = opts || {};
  const narration = withoutDialogue(book);
  const cast = continuityCast(book, narration, o.genders);
  const same = hopSamePerson(book, cast, o.aliases);
  return (segments || []).map((seg) => {
    const part = typeof seg.text === 'string' ? seg.text : book.slice(seg.start || 0, seg.end || 0);
    const told = withoutDialogue(part);
    const answers = new Map();
    for (const a of whoIsWho(part, { cast })) answers.set(a.start, a);
    const counts = {};
    for (const s of sentenceSpans(told)) {
      for (const m of hopSentenceMoments(told.slice(s.start, s.end), s.start, cast, answers, false, same)) {
        const c = counts[m.who] || (counts[m.who] = { clear: 0, all: 0 });
        c.all++;
        if (m.how === 'sure') c.clear++;
      }
    }
    return counts;
  });
}
