'use strict';
// Positions for the continuity check: someone who gets up while already
// standing or sits down while already sitting. The narration is read scene by
// scene, sentence by sentence; each event (stood up, sat down, was lying...)
// is tied to its subject, and a time phrase, a scene break or 600 words clear
// what is known.

// Time phrases: after one, what was known of anyone's position is forgotten.
let CONT_TIME = '\\blater\\b|\\bafterwards?\\b|\\bafter\\s+(?:a|an|some|the)\\s+(?:while|time|moment|minute|bit|pause|hour|long|few|little|silence)\\b'
  + '|\\bthe\\s+(?:next|following)\\b|\\bnext\\s+(?:morning|day|evening|night)\\b|\\bthat\\s+(?:night|evening|afternoon|morning)\\b'
  + '|\\bhours?\\b|\\bminutes\\b|\\bmeanwhile\\b|\\beventually\\b|\\bat\\s+(?:last|length)\\b|\\bin\\s+the\\s+morning\\b'
  + '|\\bby\\s+(?:the\\s+time|now|then)\\b|\\bsome\\s*time\\b|\\buntil\\b|\\btill\\b|\\bpresently\\b|\\bsoon\\b|\\bearly\\b'
  + "|\\bo['\u2019]clock\\b|\\bdawn\\b|\\bdusk\\b|\\bnoon\\b|\\bmidnight\\b|\\bsunrise\\b|\\bsunset\\b|\\bdaybreak\\b|\\bnightfall\\b"
  + '|\\btomorrow\\b|\\byesterday\\b|\\btonight\\b|\\bwhen\\s+(?:he|she|they|I)\\s+(?:woke|awoke|came\\s+back|returned)\\b';

// -ly words that may not stand between a subject and its verb ("Ben nearly
// stood up" is no standing up).
let CONT_SUBJ_ADV = 'nearly|hardly|barely|scarcely|only|early|really|likely|supposedly';

// The events, in order: the first reading of a stretch of text wins. Each row
// is anchored on its verb; what may not follow it is a negative lookahead.
// type: up, sit, standing, sitting, lying, kneeling or unknown; how: the words
// a note uses ("got to {poss} feet" takes the subject's possessive).
const CONT_POSS = '(?:his|her|their|my)';
const CONT_SELF = '(?:himself|herself|myself|themselves)';
const CONT_CLOCK = '(?:at\\s+)?(?:\\d|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|half|dawn|noon|midnight|daybreak|sunrise)';
let CONT_POS_RULES = [
  {
    type: 'up', how: 'stood up',
    pattern: '\\b(?:stood|stands)\\s+up\\b(?!\\s+(?:to\\s+(?!(?:leave|go|greet|meet|stretch|pace|look|get|open|answer|shake|fetch|pour|make|take|follow|walk|face|see|help|find|check|say|speak|offer|let|kiss|hug|embrace|wave|bow|address|welcome|stand)\\b)'
      + '|for\\b|against\\b|straight(?:er)?\\b|tall(?:er)?\\b|with\\b|as\\s+a\\b|in\\s+(?:court|church|front\\s+of\\s+the\\s+class)\\b|court\\b|jury\\b))',
  },
  {
    type: 'up', how: 'got up',
    pattern: '\\b(?:got|gets)\\s+up\\b(?!\\s+(?:the|a|an|enough|courage|nerve|steam|speed|early|late|(?:this|that)\\s+morning|in\\s+the\\s+(?:morning|night)'
      + `|next\\s+morning|out\\s+of\\s+bed|from\\s+(?:${CONT_POSS}\\s+|the\\s+|a\\s+)?(?:bed|sleep)|to\\s+(?:no|mischief|bat)|before\\s+(?:dawn|the\\s+others)`
      + `|with\\s+the\\s+(?:sun|dawn|lark)|${CONT_CLOCK})\\b)`,
  },
  {
    type: 'up', how: 'rose',
    pattern: '\\b(?:rose|rises)\\b(?!\\s+(?:to\\s+(?:power|prominence|fame|the\\s+(?:occasion|challenge|bait|surface|top|rank))|in\\s+(?:rank|price|value|status)'
      + `|from\\s+the\\s+dead|through\\s+the\\s+ranks|above|again|up\\s+in\\s+(?:arms|revolt)|in\\s+${CONT_POSS}\\s+(?:throat|chest)|early|late|before\\s+dawn`
      + `|${CONT_CLOCK}|with\\s+the\\s+sun|from\\s+(?:${CONT_POSS}\\s+|the\\s+|a\\s+)?(?:bed|sleep))\\b)`,
  },
  {
    type: 'up', how: 'got to {poss} feet',
    pattern: `\\b(?:got|rose|struggled|scrambled|staggered|lurched|leapt|leaped|sprang|jumped|came|clambered)\\s+to\\s+${CONT_POSS}\\s+feet\\b`,
  },
  {
    type: 'up', how: 'got up',
    pattern: `\\b(?:pushed|hauled|heaved|pulled)\\s+${CONT_SELF}\\s+(?:up\\b(?!\\s+(?:onto|on|into|over)\\b)|to\\s+${CONT_POSS}\\s+feet\\b)`,
  },
  {
    type: 'up', how: 'jumped up',
    pattern: '\\b(?:jumped|leapt|leaped|sprang|shot)\\s+up\\b(?!\\s+(?:onto|on|into|and\\s+down)\\b)',
  },
  {
    type: 'sit', how: 'sat down',
    pattern: '\\b(?:sat|sits)\\s+(?:back\\s+)?down\\b(?!\\s+(?:on\\s+(?:the|a)\\s+(?:floor|ground|grass|steps|bed|edge)|beside\\s+the\\s+bed)\\b)',
  },
  {
    type: 'sit', how: 'took a seat',
    pattern: `\\b(?:took|takes)\\s+(?:a|${CONT_POSS})\\s+seat\\b|\\bseated\\s+${CONT_SELF}\\b`,
  },
  {
    type: 'sit', how: 'sat down',
    pattern: `\\b(?:(?:sank|dropped|collapsed|fell)|(?:lowered|eased|threw|flung)\\s+${CONT_SELF})\\s+(?:back\\s+)?(?:down\\s+)?(?:into|onto|on)\\s+`
      + `(?:a|an|the|${CONT_POSS})\\s+(?:[a-z-]+\\s+)?(?:chair|armchair|seat|sofa|couch|settee|bench|stool)\\b`,
  },
  {
    type: 'standing', how: 'standing',
    pattern: '\\b(?:was|were|is)\\s+standing\\b|\\bstood\\b(?!\\s+(?:up|no\\s+chance|a\\s+chance|to\\s+(?:gain|lose|inherit|reason|benefit|win|make)|for|trial|firm'
      + '|accused|corrected|godfather|godmother|guarantee|surety|by\\s+(?:him|her|them|me|us)|in\\s+(?:awe|need|the\\s+way)|out|empty)\\b)',
  },
  {
    type: 'sitting', how: 'sitting',
    pattern: '\\b(?:was|were|is)\\s+(?:sitting|seated)\\b|\\bsat\\s+up\\b|\\b(?:sat|sits)\\b(?!\\s+(?:down|up|on\\s+(?:a|the)\\s+(?:committee|board|council|jury|panel|fence|bench\\s+of)'
      + '|for\\s+(?:an?\\s+)?(?:exam|test)|an?\\s+(?:exam|test))\\b)',
  },
  {
    type: 'lying', how: 'lying',
    pattern: '\\b(?:lay|lies)\\s+(?:down|back|on|in|upon|across|sprawled|still|awake|asleep|flat)\\b|\\bwas\\s+lying\\b'
      + '|\\bfell\\s+(?:down|flat|over|backwards?|to\\s+the\\s+(?:floor|ground))\\b|\\bcollapsed\\b',
  },
  {
    type: 'kneeling', how: 'kneeling',
    pattern: '\\b(?:knelt|kneeled|kneels|crouched|crouches|squatted|squats)\\b|\\bwas\\s+(?:kneeling|crouching|squatting)\\b'
      + `|\\b(?:fell|sank|dropped|went)\\s+(?:down\\s+)?(?:to|on)\\s+(?:${CONT_POSS}|one)\\s+knees?\\b`,
  },
  {
    type: 'unknown', how: '',
    pattern: '\\b(?:slump|lean|perch|sprawl|flop|lounge|reclin|settl|curl|crawl|climb|clamber|mount|dismount|hopp?|faint|swoon|doz|danc|tumbl|stumbl|stagger'
      + '|slipp?|tripp?|toppl|blunder)(?:e|s|es|ed|d|ing)?\\b|\\b(?:leant|drove|drives|driving|rode|rides|riding|slept|sleeps|sleeping|woke|wakes|waking|awoke|awake|asleep'
      + '|bed|car|cab|taxi|carriage|saddle|train|bus|horse|swam|swims|swimming|misstep(?:ping|ped|s)?|perch|ladder|stairs|steps)\\b'
      + `|\\blost\\s+${CONT_POSS}\\s+(?:footing|balance)\\b`,
  },
];

// The -ing openers tied to the subject after their comma ("Getting up from
// the bench, Ben chuckled.").
const CONT_OPENERS = [
  { type: 'up', how: 'got up', pattern: `(?:(?:Getting|Climbing|Struggling|Scrambling)\\s+(?:up|to\\s+${CONT_POSS}\\s+feet)|Rising|Standing\\s+up|(?:Jumping|Springing|Leaping)\\s+up)` },
  { type: 'sit', how: 'sat down', pattern: `(?:Sitting\\s+(?:back\\s+)?down|Taking\\s+(?:a|${CONT_POSS})\\s+seat)` },
];

// The state each event leaves its subject in.
const CONT_STATE_AFTER = { up: 'standing', sit: 'sitting' };
const CONT_PRONOUNS = /\b(?:he|she|they|him|her|them|his|its|it|we|you|I|me|my)\b/;

const contPatterns = keptForRules(() => {
  const name = `(?:(${CONT_TITLE_WORDS})\\.?\\s+)?(${CAST_NAME})`;
  return {
    time: new RegExp(CONT_TIME, 'i'),
    again: /\bagain\b|\bonce\s+more\b/i,
    rows: CONT_POS_RULES.map((r) => ({ ...r, re: new RegExp(r.pattern, 'g') })),
    openers: CONT_OPENERS.map((r) => ({
      ...r, phrase: new RegExp(`^${r.pattern}`), re: new RegExp(`^[\\s"'\u201c\u2018]*${r.pattern}\\b[^,.!?]{0,60},\\s*(?:${name}|(he|she)|(I))(?![\\p{L}'\u2019])(?!['\u2019]s)`, 'u'),
    })),
    // Right before the verb: a (titled) name or I, an allowed -ly word between.
    named: new RegExp(`(?:^|[^\\p{L}'\u2019])(?:${name}|(I))\\s+(?:(\\p{L}+ly)\\s+)?$`, 'u'),
    anyName: new RegExp(CAST_NAME, 'u'),
    notBetween: new RegExp(`^(?:${CONT_SUBJ_ADV})$`, 'i'),
    pronoun: /(?:^|[^\p{L}'\u2019])([Hh]e|[Ss]he)\s+(?:(\p{L}+ly)\s+)?$/u,
    // "<Name> ... and [then]" at the sentence's start.
    joined: new RegExp(`^[\\s"'\u201c\u2018]*(?:${name}|(He|She|I))(?![\\p{L}'\u2019])([^.!?]{1,60}?)\\s+and\\s+(?:then\\s+)?(?:\\p{L}+ly\\s+)?$`, 'u'),
  };
});

// A subject found: {who (a cast key or "I"), gender}. The name's key by the
// cast; a shared name alone is no one.
function contNameSubject(title, word, cast) {
  if (!cast.isName(word)) return null;
  const who = cast.keyOf(word, title ? castTitle(title) : '');
  return who === null ? null : { who, gender: cast.gender(who) };
}

// A he or she resolved only where who's who is sure of it.
function contPronounSubject(at, sure) {
  const a = sure.get(at);
  return a ? { who: a.who, gender: a.gender } : null;
}

// What may be the subject of an event whose sentence reads `before` up to
// its verb, before the cast is asked: {named, pronoun, joined}, each null or
// {title, word}, {i: true} or {at} (a he or she, from the sentence's start).
function contSubjectCandidates(before) {
  const p = contPatterns();
  const out = { named: null, pronoun: null, joined: null };
  const m = p.named.exec(before);
  if (m && !(m[4] && p.notBetween.test(m[4]))) out.named = m[3] ? { i: true } : { title: m[1], word: m[2] };
  const pm = p.pronoun.exec(before);
  if (pm && !(pm[2] && p.notBetween.test(pm[2]))) out.pronoun = { at: pm.index + pm[0].indexOf(pm[1]) };
  const j = p.joined.exec(before);
  if (j && !CONT_PRONOUNS.test(j[4]) && !p.anyName.test(j[4])) {
    if (j[3] === 'I') out.joined = { i: true };
    else if (j[3]) out.joined = { at: before.indexOf(j[3]) };
    else out.joined = { title: j[1], word: j[2] };
  }
  return out;
}

// One candidate as a subject: {who, gender} or null.
function contResolve(c, from, cast, sure) {
  if (c.i) return { who: 'I', gender: 'i' };
  if (c.at !== undefined) return contPronounSubject(from + c.at, sure);
  return contNameSubject(c.title, c.word, cast);
}

// The subject's candidates in order: a name or I right before the verb, else
// he or she there, else "<Name> ... and [then]" at the sentence's start.
function contSubjectOf(cands, from, cast, sure) {
  if (cands.named) {
    const found = contResolve(cands.named, from, cast, sure);
    if (found) return found;
  }
  if (cands.pronoun) return contResolve(cands.pronoun, from, cast, sure);
  return cands.joined ? contResolve(cands.joined, from, cast, sure) : null;
}

// The subject of an event starting at `at` in the sentence (narration) `s`.
function continuitySubject(narration, s, at, cast, sure) {
  return contSubjectOf(contSubjectCandidates(narration.slice(s.start, at)), s.start, cast, sure);
}

// The events of one sentence's text, in order, the first reading of a stretch
// winning, before the cast is asked: {events: [{type, how, start, end,
// subject}] with places in the sentence and the subject's candidates, words
// (how many), time (a time phrase), again}. `contRawEvents` keeps it by the text.
function contReadEvents(told) {
  const p = contPatterns();
  const events = [];
  const taken = [];
  const free = (a, b) => !taken.some(([x, y]) => a < y && b > x);
  for (const o of p.openers) {
    const m = o.re.exec(told);
    if (!m) continue;
    const lead = m[0].search(/[A-Z]/);
    const end = lead + o.phrase.exec(m[0].slice(lead))[0].length;
    let subject = { title: m[1], word: m[2] };
    if (m[4] === 'I') subject = { i: true };
    else if (m[3]) subject = { at: m.index + m[0].length - m[3].length };
    events.push({ type: o.type, how: o.how, start: lead, end, subject: { named: subject, pronoun: null, joined: null } });
    taken.push([lead, end]);
  }
  for (const row of p.rows) {
    row.re.lastIndex = 0;
    for (let m = row.re.exec(told); m !== null; m = row.re.exec(told)) {
      if (m[0] === '') {
        row.re.lastIndex++;
        continue;
      }
      if (!free(m.index, m.index + m[0].length)) continue;
      taken.push([m.index, m.index + m[0].length]);
      events.push({ type: row.type, how: row.how, start: m.index, end: m.index + m[0].length, subject: contSubjectCandidates(told.slice(0, m.index)) });
    }
  }
  events.sort((a, b) => a.start - b.start);
  return { events, words: (told.match(/[\p{L}\p{N}]+/gu) || []).length, time: p.time.test(told), again: p.again.test(told) };
}

const contRawEvents = paragraphMemo((told) => contReadEvents(told));

// The events of one sentence with their subjects: [{type, how, start, end, subject}].
function contSentenceEvents(narration, s, cast, sure) {
  return contEventsOf(contRawEvents(narration.slice(s.start, s.end)), s, cast, sure);
}

function contEventsOf(raw, s, cast, sure) {
  return raw.events.map((e) => ({
    type: e.type, how: e.how, start: s.start + e.start, end: s.start + e.end, subject: contSubjectOf(e.subject, s.start, cast, sure),
  }));
}

// How a note says a person: "Ben", or "I".
function contHow(how, subject) {
  const poss = subject.gender === 'i' ? 'my' : subject.gender === 'm' ? 'his' : subject.gender === 'f' ? 'her' : 'their';
  return how.replace('{poss}', poss);
}

// Where the first place was, said from the second.
function contWhere(paragraphs, from, to) {
  const gone = paragraphs(to) - paragraphs(from);
  if (gone === 0) return 'earlier in this paragraph';
  if (gone === 1) return 'in the paragraph before';
  return `${gone} paragraphs earlier`;
}

// The notes of a slip and of its first place.
function contNotes(who, known, type, whereText) {
  const i = who === 'I';
  if (!known.verb) {
    const state = known.state;
    return {
      slip: `${i ? 'I was' : `${who} is`} already ${state} (${whereText}).`,
      first: `${i ? 'I am' : `${who} is`} ${state} here first.`,
    };
  }
  return { slip: `${who} already ${known.how} ${whereText}.`, first: `${who} ${known.how} here first.` };
}

// Every position slip of a text, with its first place marked once (`first`).
// opts: {chapters, genders}.
function continuityPositionFindings(text, opts) {
  const o = opts || {};
  const body = typeof text === 'string' ? text : '';
  const narration = withoutDialogue(body);
  const cast = continuityCast(body, narration, o.genders);
  const sure = new Map();
  for (const a of whoIsWho(body, { cast, chapters: o.chapters })) {
    if (a.level === 'sure' && (a.word.toLowerCase() === 'he' || a.word.toLowerCase() === 'she')) sure.set(a.start, a);
  }
  const breaks = continuityBreaks(body, o.chapters);
  const paragraphStarts = paragraphSpans(body).map((p) => p.start);
  const paragraphOf = (at) => {
    let lo = 0;
    let hi = paragraphStarts.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (paragraphStarts[mid] <= at) lo = mid + 1;
      else hi = mid;
    }
    return lo - 1;
  };
  const found = [];
  const firsts = new Set();
  let known = new Map();
  let b = 0;
  let words = 0;
  for (const s of sentenceSpans(narration)) {
    let crossed = false;
    while (b < breaks.length && breaks[b] <= s.start) {
      b++;
      crossed = true;
    }
    if (crossed) known = new Map();
    const raw = contRawEvents(narration.slice(s.start, s.end));
    words += raw.words;
    if (raw.time) known = new Map();
    const again = raw.again;
    const events = raw.events.length === 0 ? raw.events : contEventsOf(raw, s, cast, sure);
    for (const e of events) {
      if (e.type === 'unknown') {
        if (e.subject) known.delete(e.subject.who);
        else if (!events.some((x) => x.type !== 'unknown')) known = new Map();
        continue;
      }
      if (!e.subject) continue;
      const who = e.subject.who;
      const had = known.get(who);
      const how = contHow(e.how, e.subject);
      const wanted = CONT_STATE_AFTER[e.type];
      if (wanted && had && had.state === wanted && words - had.words <= CONT_WORDS && !again) {
        const key = `${e.type}:${who}`;
        const notes = contNotes(who, had, e.type, contWhere(paragraphOf, had.start, e.start));
        found.push({ start: e.start, end: e.end, kind: 'word', keys: [key], note: notes.slip });
        const place = `${key}@${had.start}`;
        if (!firsts.has(place)) {
          firsts.add(place);
          found.push({ start: had.start, end: had.end, kind: 'word', keys: [key], note: notes.first, first: true });
        }
      }
      const state = wanted || e.type;
      known.set(who, { state, how, verb: Boolean(wanted), start: e.start, end: e.end, words });
    }
  }
  return found.sort((x, y) => x.start - y.start);
}
