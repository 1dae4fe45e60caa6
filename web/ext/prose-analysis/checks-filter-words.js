'use strict';
// Filter words in the narration: felt, saw, knew, wondered and their kin that
// put the narrator between the reader and the scene, with the guards that
// tell them from a felt hat, a carpenter's saw, kept watch or "you know".

let FILTER_ROOTS = new Map(Object.entries({
  feel: ['felt', 'feel', 'feels', 'feeling'],
  see: ['saw', 'see', 'sees', 'seeing', 'seen'],
  hear: ['heard', 'hear', 'hears', 'hearing'],
  notice: ['noticed', 'notice', 'notices', 'noticing'],
  realize: ['realized', 'realize', 'realizes', 'realizing', 'realised', 'realise', 'realises', 'realising'],
  wonder: ['wondered', 'wonder', 'wonders', 'wondering'],
  watch: ['watched', 'watch', 'watches', 'watching'],
  think: ['thought', 'think', 'thinks', 'thinking'],
  know: ['knew', 'know', 'knows', 'knowing'],
  smell: ['smelled', 'smelt', 'smell', 'smells', 'smelling'],
  decide: ['decided', 'decide', 'decides', 'deciding'],
  understand: ['understood', 'understand', 'understands', 'understanding'],
  recognize: ['recognized', 'recognize', 'recognizes', 'recognizing', 'recognised', 'recognise', 'recognises', 'recognising'],
  seem: ['seemed', 'seem', 'seems', 'seeming'],
  appear: ['appeared', 'appear', 'appears', 'appearing'],
  remember: ['remembered', 'remember', 'remembers', 'remembering'],
  believe: ['believed', 'believe', 'believes', 'believing'],
  sense: ['sensed'], detect: ['detected'], glimpse: ['glimpsed'], figure: ['figured'], doubt: ['doubted'],
  suspect: ['suspected'], guess: ['guessed'], imagine: ['imagined'],
}));
let FILTER_NOUN_FORMS = new Set(('thought thoughts taste tastes smell smells feeling feelings feel wonder wonders watch '
  + 'watches understanding detected sensed figured glimpsed doubted suspected guessed imagined').split(' '));

const FW = "[A-Za-z'\u2019]+";
let FILTER_POSSESSIVE_BEFORE = new RegExp(`(?:\\b(?:my|your|his|her|its|our|their)|${FW}['\u2019]s?)\\s+$`, 'i');
const FILTER_FELT_THING = /^\s+(?:hats?|boots?|pens?|tips?|slippers?|cloaks?|coats?|caps?|lining|blankets?|roof|cloth|pads?|markers?)\b/i;
const FILTER_SAW_TO = /^\s+to\s+(?:it|everything|the\s+(?:burial|funeral|arrangements|preparations|details|horses|guests))\b/i;
const FILTER_KEPT_WATCH = /\b(?:kept|keep|keeps|keeping|took|take|takes|taking|stood|stand|stands|standing|on|set|posted)\s+(?:(?:a|an|the|my|your|his|her|its|our|their)\s+)?(?:[A-Za-z]+\s+)?$/i;
let FILTER_PASSIVE_BEFORE = /\b(?:am|is|are|was|were|be|been|being|get|gets|got|gotten|getting)\s+(?:[A-Za-z]+ly\s+)?$/i;
const FILTER_FEELING_DET = /\b(?:a|an|the|this|that|his|my|their|our|your|its|no|some|any|every|same|such|with)\s+([A-Za-z'\u2019]+)\s+(?:([A-Za-z'\u2019]+)\s+)?$/i;
const FILTER_FEELING_NOT = new Set(('him her me us them you it and or but nor so was were is are been be being had has have to '
  + 'of in on at for with by from that which who when as while not never just only still then now very more').split(' '));
const FILTER_CLAUSE_AFTER = /^\s+(?:that|he|she|i|they|we|you|it|there|this|as)\b/i;
const FILTER_NOUN_DET = /\b(a|an|the|this|these|those|his|her|my|their|our|your|its|no|every|any|one's|one\u2019s|in|of|second|sudden|such|new|own|single|deep|sole)\s+$/i;
const FILTER_HER_VERBS = new Set(['feeling', 'feelings', 'feel', 'wonder', 'wonders', 'watch', 'watches', 'understanding']);
const FILTER_SMELL_DOERS = new Set(("i he she we you they who can could would will did do does can't couldn't won't didn't "
  + 'cannot should must might may to not never and but then just also still be been being was were is are am had has '
  + 'have having almost even really actually only well ever always often barely hardly faintly vaguely dimly quite '
  + 'simply sometimes').split(' '));
const FILTER_NOT_DOER_CAPITALS = new Set(('It Its The This That There These Those Her His My Our Their Your A An And But Then '
  + 'Also Just Still Not Never Something Everything Nothing Here Now Even So As If When While Where What Which Some '
  + 'Any Each Every One').split(' '));
let FILTER_OBJECT_AFTER = /^\s+(?:the|a|an|my|your|his|her|its|our|their|it|that|this|those|these|me|him|them|us|you|something|what)\b/i;
const FILTER_YOU_KNOW_AFTER = /^\s*(?:[,.;:!?\u2014\u2026"\u201D]|$)/;
const FILTER_SEE_VISIT_BEFORE = /\b(?:come|came|comes|coming|go|went|goes|going|gone|run|ran|drop|dropped|stopped|called)\s+(?:(?:to|and)\s+)?$/i;
const FILTER_SEE_VISIT_AFTER = /^\s+(?:him|her|them|you|me|us|a\s+(?:doctor|lawyer|dentist|priest|minister|manager)|Mr|Mrs|Miss|Dr|[A-Z][a-z]+)\b/;
const FILTER_APPEAR_AFTER_IT = /\b(?:it|there)\s+$|\b(?:than|as)\s+(?:[A-Za-z]+\s+){0,3}$/i;
const FILTER_APPEAR_PLACE = /^\s*(?:[,.;:!?\u2014\u2026"\u201D]|$|\s(?:at|in|on|from|before|behind|between|through|around|round|out|over|under|inside|outside|upon|with|again|and)\b)/i;
const FILTER_APPEAR_NOT = /^\s+(?:at first|at least|at ease|in part|in a|in an|in some|on the face)\b/i;

let filterFormsKept = null;
PROSE_MEMO_RESETS.push(() => {
  filterFormsKept = null;
});
function filterRootOf(form) {
  if (!filterFormsKept) {
    filterFormsKept = new Map();
    for (const [root, forms] of FILTER_ROOTS) for (const f of forms) if (!filterFormsKept.has(f)) filterFormsKept.set(f, root);
  }
  return filterFormsKept.get(form) || null;
}

// Whether the filter word at [start, end) is one (the guards, in order).
function filterWordHere(text, start, end, word) {
  const w = word.toLowerCase();
  const before = text.slice(Math.max(0, start - 40), start);
  const after = text.slice(end, end + 40);
  if (/^[A-Z]/.test(word) && !atSentenceStart(text, start) && !/[([:]\s*$/.test(before)) return false;
  if (['saw', 'watch', 'watches', 'felt'].includes(w) && FILTER_POSSESSIVE_BEFORE.test(before)) return false;
  if (w === 'felt' && FILTER_FELT_THING.test(after)) return false;
  if (['saw', 'see', 'sees', 'seeing'].includes(w) && FILTER_SAW_TO.test(after)) return false;
  if ((w === 'watch' || w === 'watches') && FILTER_KEPT_WATCH.test(before)) return false;
  if (['suspected', 'doubted', 'guessed', 'imagined', 'figured', 'sensed', 'detected', 'glimpsed'].includes(w)
    && FILTER_PASSIVE_BEFORE.test(before)) return false;
  const clause = FILTER_CLAUSE_AFTER.test(after);
  if (['feeling', 'feelings', 'understanding'].includes(w) && !clause) {
    const m = FILTER_FEELING_DET.exec(before);
    if (m && ![m[1], m[2]].some((x) => x && FILTER_FEELING_NOT.has(x.toLowerCase()))) return false;
  }
  if (FILTER_NOUN_FORMS.has(w)) {
    const m = FILTER_NOUN_DET.exec(before);
    if (m) {
      const det = m[1].toLowerCase();
      const verbAfterHer = det === 'her' && FILTER_HER_VERBS.has(w);
      const verbAfterIn = (det === 'in' || det === 'of') && ['feeling', 'feelings', 'understanding'].includes(w);
      const withClause = ['feeling', 'feelings', 'understanding'].includes(w) && clause;
      if (!verbAfterHer && !verbAfterIn && !withClause) return false;
    }
  }
  const root = filterRootOf(w);
  if ((root === 'smell' || /^tast/.test(w)) && /^\s+of\b/i.test(after)) return false;
  if (root === 'smell') {
    const prev = /([A-Za-z'\u2019]+)\s+$/.exec(before);
    const p = prev ? prev[1].replace(/\u2019/g, "'") : '';
    const doer = FILTER_SMELL_DOERS.has(p.toLowerCase()) || (/^[A-Z]/.test(p) && !FILTER_NOT_DOER_CAPITALS.has(p));
    const commaObject = /,\s*$/.test(before) && FILTER_OBJECT_AFTER.test(after);
    if (!doer && !commaObject) return false;
  }
  if (['know', 'see', 'understand'].includes(w) && /\byou\s+$/i.test(before) && FILTER_YOU_KNOW_AFTER.test(after)) return false;
  if (w === 'see' && FILTER_SEE_VISIT_BEFORE.test(before) && FILTER_SEE_VISIT_AFTER.test(after)) return false;
  // Someone coming in ("A man appeared in the doorway") is no filter; "it
  // appeared that", "she appeared calm" and "appeared at first" are.
  if (root === 'appear' && !FILTER_APPEAR_AFTER_IT.test(before)
    && FILTER_APPEAR_PLACE.test(after) && !FILTER_APPEAR_NOT.test(after)) return false;
  return true;
}

let FILTER_PHRASES = [
  [/\b(?:could|can|couldn['\u2019]t|can['\u2019]t)\s+make\s+out\b/gi, 'see'],
  [/\b(?:became|become|becomes|grew|was|were|suddenly)\s+(?:(?:suddenly|vaguely|dimly|acutely)\s+)?aware\b/gi, 'notice'],
  [/\bit\s+(?:(?:suddenly|then)\s+)?(?:struck|dawned\s+on|occurred\s+to)\s+[A-Za-z'\u2019]+\s+that\b/gi, 'realize'],
];
const FILTER_AS_FAR = /\b(?:as|so)\s+far\s+as\s+(?:[A-Za-z'\u2019]+\s+){0,2}$/i;

function filterWordSpans(text) {
  const found = [];
  for (const m of text.matchAll(/[A-Za-z]+/g)) {
    const root = filterRootOf(m[0].toLowerCase());
    if (!root) continue;
    const end = m.index + m[0].length;
    if (filterWordHere(text, m.index, end, m[0])) found.push({ start: m.index, end, kind: 'word', keys: [root] });
  }
  const phrases = [];
  for (const [re, root] of FILTER_PHRASES) {
    re.lastIndex = 0;
    for (let m = re.exec(text); m !== null; m = re.exec(text)) {
      const end = m.index + m[0].length;
      if (m[0].includes('\n') || FILTER_AS_FAR.test(text.slice(Math.max(0, m.index - 40), m.index))) continue;
      if (found.some((f) => f.start < end && m.index < f.end)) continue;
      phrases.push({ start: m.index, end, kind: 'word', keys: [root] });
    }
  }
  return found.concat(phrases).sort((a, b) => a.start - b.start);
}

function filterWordFindings(text) {
  return proseHooked('filterWords', text, filterWordSpans(text));
}
