'use strict';
// Grammar's own rules (ids "QB_..."): slips the engine's rules, which have no
// chunker, cannot see ("everyone are", "there was two cars", "he laid on the
// bed", "going be"). They run on each paragraph after the engine.
//
// A rule: {id, pattern, fix, plural?, singular?, notAfter?}. `pattern` is
// global and Unicode; what it matches is the words changed, after an optional
// group `pre` at its very start that only holds the words before them; what
// must follow stands in a look-ahead. `fix` is a word map (the changed words
// in small letters, straight apostrophes -> the replacement) or a text in
// which "$&" is the changed words. `plural` / `singular`: the number of a
// capture group that must be a plural-only / singular-only noun.
// `notAfter`: the rule does not hold when the paragraph's text before the
// changed words (up to GRAMMAR_LOOK_BACK characters) matches it.

// Pieces the patterns are made of.
const GRAMMAR_OWN_START = String.raw`(?:^|[.!?…]["”’)\]]*\s+)`;
const GRAMMAR_OWN_WORD = String.raw`[\p{L}\p{N}'’-]+`;
const GRAMMAR_OWN_AUX = 'am|is|are|was|were|be|been|being|do|does|did|have|has|had|will|would|shall|should|can|could|may|might|must';
const GRAMMAR_OWN_NOT_AUX = String.raw`(?:is|are|was|were|do|does|did|have|has|had|wo|would|sha|should|ca|could|might|must)n['’]t|cannot`;
const GRAMMAR_OWN_CAUSE = 'let|lets|letting|make|makes|made|making|help|helps|helped|helping|have|has|had|having|watch|watches|watched|watching|see|sees|saw|seen|seeing|hear|hears|heard|hearing';
const GRAMMAR_OWN_QUESTION = 'who|whom|whose|what|which|when|where|why|how';
const GRAMMAR_OWN_MODAL = 'will|would|shall|should|can|could|may|might|must';
const GRAMMAR_OWN_PERSON = String.raw`everyone|everybody|someone|somebody|anyone|anybody|no[ -]one|nobody|each\s+one|every\s+one`;
// Words that end a subject's phrase: between a head noun and its verb, a
// conjunction, pronoun, question word, modal or negation starts a new clause
// ("The boxes in the hall and it was ...").
const GRAMMAR_OWN_CLAUSE_WORDS = 'and|or|nor|but|yet|so|for|because|as|although|though|while|whereas|since|unless|until|till|if|whether|when|whenever|where|wherever|that|which|who|whom|whose|what|why|how|I|you|he|she|it|we|they|me|him|us|them|one|this|will|would|shall|should|can|could|may|might|must|ought|not|never|no|nothing|nobody|none|cannot';
// Quantity and group words, which agree either way ("a lot of them were").
const GRAMMAR_OWN_GROUPS = 'lot|lots|number|majority|minority|couple|group|series|rest|half|kind|sort|type|pair|crowd|family|team|staff|police|people|bulk|part|none|all|most|some|one|variety|range|host|handful|dozen|score|plenty|percentage|proportion|total|remainder|quarter|third|fraction|set|band|party|pack|bunch|herd|flock|crew|class|committee|council|government|audience|army|jury|board|company|collection|batch|body|mass|heap|pile|load|deal|amount|quantity|portion|sum|mixture|multitude|array|assortment|selection|side|each|both|either|neither|any';
// Up to two words before a head noun; "and" or "or" there joins two subjects
// ("The youth and cheerfulness of morning are").
const GRAMMAR_OWN_HEAD_WORDS = String.raw`(?:\s+(?!(?:and|or|nor|but)\b)\p{Ll}+){0,2}`;
const GRAMMAR_OWN_HEAD_PREP = 'of|in|on|at|for|from|with|near|inside|outside|behind|under|between|among|across|along|around|during';
const GRAMMAR_OWN_NUMBERS = 'two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|twenty|thirty|forty|fifty|hundreds|thousands|several|many';
const GRAMMAR_OWN_MEASURES = 'feet|inches|yards|miles|metres|meters|kilometres|minutes|hours|seconds|days|weeks|months|years|cents|dollars|pounds|shillings|pence|francs|guineas|rupees|marks|crowns|euros|bucks|quid|percent|degrees|times';
const GRAMMAR_OWN_COUNTS = '[Tt]wo|[Tt]hree|[Ff]our|[Ff]ive|[Ss]ix|[Ss]even|[Ee]ight|[Nn]ine|[Tt]en|[Ee]leven|[Tt]welve|[Ff]ifteen|[Tt]wenty|[Tt]hirty|[Ff]orty|[Ff]ifty|[Hh]undred|[Ss]everal|[Mm]any';
const GRAMMAR_OWN_DET = 'the|a|an|my|your|his|her|its|our|their';
const GRAMMAR_OWN_PLACE = 'on|upon|in|inside|into|beside|by|under|underneath|beneath|below|near|next|against|among|behind|across|along|alongside|atop|over|there|here|outside';
const GRAMMAR_OWN_END = String.raw`\s*(?:[.,;:!?…"”)\]—–]|$)`;
// Where "lay" and its forms mean lying: "lay down.", "lay in bed", "lay still", "lay on his back".
const GRAMMAR_OWN_LYING = String.raw`\s+(?:down${GRAMMAR_OWN_END}|down\s+(?:${GRAMMAR_OWN_PLACE})\b|in\s+(?!(?:store|stock|supply)\b)(?:${GRAMMAR_OWN_DET}|\p{Lu}\p{Ll}*['’]s|bed|hiding|state)\b|back${GRAMMAR_OWN_END}|back\s+(?:${GRAMMAR_OWN_PLACE})\b|(?:awake|still|there)\b|on\s+(?:${GRAMMAR_OWN_DET})\s+(?:bed|floor|ground|sofa|couch|grass|sand|bunk|cot|mattress|carpet|rug)\b|on\s+(?:my|your|his|her|its|our|their)\s+(?:back|side|stomach|belly|front)\b)`;
const GRAMMAR_OWN_PAST = {
  went: 'go', took: 'take', came: 'come', gave: 'give', knew: 'know', ate: 'eat', wrote: 'write', ran: 'run', spoke: 'speak',
  broke: 'break', chose: 'choose', drove: 'drive', rode: 'ride', stole: 'steal', threw: 'throw', wore: 'wear', drank: 'drink',
  shook: 'shake', woke: 'wake', flew: 'fly', grew: 'grow', hid: 'hide', froze: 'freeze', sang: 'sing', swam: 'swim', sank: 'sink',
  brought: 'bring', bought: 'buy', caught: 'catch', taught: 'teach', told: 'tell', sold: 'sell', kept: 'keep', slept: 'sleep',
  sent: 'send', spent: 'spend', understood: 'understand', got: 'get',
};
const GRAMMAR_OWN_TO_SINGULAR = { are: 'is', were: 'was', have: 'has', 'aren\'t': 'isn\'t', 'weren\'t': 'wasn\'t', 'haven\'t': 'hasn\'t' };

let GRAMMAR_OWN = [
  {
    id: 'QB_ONE_PERSON',
    pattern: new RegExp(String.raw`(?<pre>\b(?:${GRAMMAR_OWN_PERSON})\s+)(?:are|were|have|don['’]t|aren['’]t|weren['’]t|haven['’]t)\b`, 'giu'),
    fix: { ...GRAMMAR_OWN_TO_SINGULAR, 'don\'t': 'doesn\'t' },
    notAfter: new RegExp(String.raw`\b(?:${GRAMMAR_OWN_AUX}|${GRAMMAR_OWN_NOT_AUX}|${GRAMMAR_OWN_CAUSE}|${GRAMMAR_OWN_QUESTION}|and|or|nor|for|to|with|of|from|by|at|about|like|than|among|on|in)\s+(?:${GRAMMAR_OWN_PERSON})\s+$`, 'iu'),
  },
  {
    id: 'QB_I_WERE',
    pattern: new RegExp(String.raw`(?<pre>(?:\b(?:I|he|she|He|She)|${GRAMMAR_OWN_START}It)\s+)were\b(?!\s+(?:to|it|I|he|she|they|we|you|better|best|well|vain|idle|wiser|easier)\b)`, 'gu'),
    fix: { were: 'was' },
    notAfter: /\b(?:as|and|or|nor)\s+(?:I|he|she|it)\s+$/iu,
  },
  {
    id: 'QB_THERE_NUMBER',
    pattern: new RegExp(String.raw`(?<pre>\b[Tt]here\s+)(?:is|was)\b(?=\s+(?:(?:only|just|over|around|about|some|nearly|almost|roughly|at\s+least)\s+)?(?:${GRAMMAR_OWN_NUMBERS}|\d+)\s+(?!(?:${GRAMMAR_OWN_MEASURES})\b)(?:\p{Ll}+\s+)?(?:\p{Ll}{2,}s|people|men|women|children)\b)`, 'gu'),
    fix: { is: 'are', was: 'were' },
  },
  {
    id: 'QB_HEAD_PLURAL',
    pattern: new RegExp(String.raw`(?<pre>${GRAMMAR_OWN_START}(?:The|These|Those|My|Your|His|Her|Its|Our|Their|\p{Lu}\p{Ll}*['’]s|All\s+the|Both|Many|Some|Several|Most\s+of\s+the)${GRAMMAR_OWN_HEAD_WORDS}\s+(?!(?:goes|does|says|comes|gets|makes|takes|gives|looks|seems)\b)(\p{Ll}{2,}s)\s+(?:${GRAMMAR_OWN_HEAD_PREP})(?:\s+(?!(?:${GRAMMAR_OWN_CLAUSE_WORDS})\b)${GRAMMAR_OWN_WORD}){1,5}\s+)(?:was|is|has|wasn['’]t|isn['’]t|hasn['’]t)\b`, 'gu'),
    fix: { was: 'were', is: 'are', has: 'have', 'wasn\'t': 'weren\'t', 'isn\'t': 'aren\'t', 'hasn\'t': 'haven\'t' },
    plural: 2,
    notAfter: /\p{L}ing\s+[\p{L}\p{N}'’-]+\s+$/u,
  },
  {
    id: 'QB_HEAD_SINGULAR',
    pattern: new RegExp(String.raw`(?<pre>${GRAMMAR_OWN_START}(?:The|This|That|My|Your|His|Her|Its|Our|Their|\p{Lu}\p{Ll}*['’]s|Each|Every|A|An)${GRAMMAR_OWN_HEAD_WORDS}\s+(?!(?:${GRAMMAR_OWN_GROUPS})\b)(\p{Ll}{2,})\s+of(?:\s+(?!(?:${GRAMMAR_OWN_CLAUSE_WORDS})\b)${GRAMMAR_OWN_WORD}){1,5}\s+)(?:were|are|have|weren['’]t|aren['’]t|haven['’]t)\b`, 'gu'),
    fix: GRAMMAR_OWN_TO_SINGULAR,
    singular: 2,
  },
  {
    id: 'QB_ONE_OF',
    pattern: new RegExp(String.raw`(?<pre>\b(?:each|every\s+one|one)\s+of\s+(?:them|us|you|these|those|(?:the|my|your|his|her|its|our|their|these|those)\s+(?:\p{Ll}{2,}s|men|women|people|children))\s+)(?:are|were|have|aren['’]t|weren['’]t|haven['’]t)\b`, 'giu'),
    fix: GRAMMAR_OWN_TO_SINGULAR,
    notAfter: new RegExp(String.raw`\b(?:which|and|or|nor|${GRAMMAR_OWN_MODAL}|do|does|did|have|has|had|(?:do|does|did|have|has|had)n['’]t)\s+(?:each|every\s+one|one)\s+of\s+(?:\p{L}+\s+){1,2}$`, 'iu'),
  },
  {
    id: 'QB_NUMBER_NOUN',
    pattern: new RegExp(String.raw`(?<pre>(?:\b(?:${GRAMMAR_OWN_COUNTS})|\b(?:[Aa]|[Tt]hese|[Tt]hose|[Tt]he)\s+few)\s+)(?:day|week|month|year|hour|minute|second|mile|night|word|pace|page|dollar)(?=\s*[.,;:!?…)\]"”—–]|\s+(?:ago|later|earlier|before|after|away|off|late|early|of|in|at|to|and|or|but|since|from|for|then|when|that|more|so|now|passed|went|had|was|were)\b)`, 'gu'),
    fix: '$&s',
    notAfter: new RegExp(String.raw`\b(?:a|an|the|this|that|every|each|one|per|first|last|next)\s+(?:${GRAMMAR_OWN_COUNTS})\s+$`, 'iu'),
  },
  {
    id: 'QB_LAID_LAY',
    pattern: new RegExp(String.raw`(?<pre>\b(?:I|[Hh]e|[Ss]he|[Ww]e|[Tt]hey|[Yy]ou)\s+)laid(?=${GRAMMAR_OWN_LYING})`, 'gu'),
    fix: { laid: 'lay' },
    notAfter: /\b(?:that|which|whom|what|where)\s+(?:I|he|she|we|they|you)\s+$/iu,
  },
  {
    id: 'QB_LAYING_LYING',
    pattern: new RegExp(String.raw`(?<pre>(?:\b(?:am|is|are|was|were|be|been|being)|['’](?:s|re|m))\s+)laying(?=${GRAMMAR_OWN_LYING})`, 'gu'),
    fix: { laying: 'lying' },
  },
  {
    id: 'QB_LAY_LIE',
    pattern: new RegExp(String.raw`(?<pre>(?:\b(?:to|will|would|could|should|must|might|can|shall)|['’]ll)\s+)lay(?=${GRAMMAR_OWN_LYING})`, 'gu'),
    fix: { lay: 'lie' },
  },
  {
    id: 'QB_TO_PAST',
    pattern: new RegExp(String.raw`(?<pre>\bto\s+)(?:${Object.keys(GRAMMAR_OWN_PAST).join('|')})\b(?!['’-])`, 'giu'),
    fix: GRAMMAR_OWN_PAST,
    notAfter: /\bfrom\s+[\p{L}\p{N}'’-]+\s+to\s+$/iu,
  },
  {
    id: 'QB_GOING_TO',
    pattern: /(?<pre>(?:\b(?:am|is|are|was|were)|['’](?:m|s|re))\s+(?:(?:not|never)\s+)?going\s+)(?:be|get|have|do|make|go|see|take|come|say|tell|find|need|want|let|give|keep|try|leave|put|run|stay)\b(?!['’-])/giu,
    fix: 'to $&',
  },
];

// ---- word classes ----

// A noun that is only ever plural: an NNS tag and no singular or proper noun tag.
function grammarPluralOnly(word) {
  const tags = grammarClassesOf(word);
  return tags.includes('NNS') && !tags.some((t) => t.startsWith('NN') && t !== 'NNS');
}

// A noun that is only ever singular: a noun tag other than plural or proper,
// and no plural, proper, adjective, number, adverb, determiner or pronoun tag.
function grammarSingularOnly(word) {
  const tags = grammarClassesOf(word);
  return tags.some((t) => t.startsWith('NN') && !t.startsWith('NNS') && !t.startsWith('NNP'))
    && !tags.some((t) => /^(?:NNS|NNP|JJ|CD|RB|DT|PRP|PDT)/.test(t));
}

// ---- running them ----

// The fix of an own rule for the changed words, or null when it has none.
function grammarOwnFix(rule, words) {
  let fix;
  if (typeof rule.fix === 'string') fix = rule.fix.split('$&').join(words);
  else if (rule.fix && typeof rule.fix === 'object') {
    const key = words.toLowerCase().replace(/’/g, '\'');
    fix = Object.hasOwn(rule.fix, key) ? rule.fix[key] : null;
  }
  if (typeof fix !== 'string' || fix === '') return null;
  const capital = /^\p{Lu}/u.test(words) && /^\p{Ll}/u.test(fix);
  return capital ? fix[0].toUpperCase() + fix.slice(1) : fix;
}

function grammarOverlapsAny(list, from, to) {
  return list.some((m) => m.from < to && m.to > from);
}

// The own rules' matches {rule, from, to, suggestions} in a paragraph, none
// overlapping one of `taken` (the engine's matches) or an earlier own match.
function grammarOwnMatches(line, taken) {
  const out = [];
  for (const rule of Array.isArray(GRAMMAR_OWN) ? GRAMMAR_OWN : []) {
    if (!rule || !proseIsRegExp(rule.pattern) || !rule.pattern.global) continue;
    const re = rule.pattern;
    re.lastIndex = 0;
    for (let m = re.exec(line); m !== null; m = re.exec(line)) {
      if (m[0] === '') {
        re.lastIndex += 1;
        continue;
      }
      const from = m.index + (m.groups && typeof m.groups.pre === 'string' ? m.groups.pre.length : 0);
      const to = m.index + m[0].length;
      if (to <= from || grammarOverlapsAny(taken, from, to) || grammarOverlapsAny(out, from, to)) continue;
      if (proseIsRegExp(rule.notAfter) && rule.notAfter.test(line.slice(Math.max(0, from - GRAMMAR_LOOK_BACK), from))) continue;
      if (Number.isInteger(rule.plural) && !(typeof m[rule.plural] === 'string' && grammarPluralOnly(m[rule.plural]))) continue;
      if (Number.isInteger(rule.singular) && !(typeof m[rule.singular] === 'string' && grammarSingularOnly(m[rule.singular]))) continue;
      const fix = grammarOwnFix(rule, line.slice(from, to));
      if (fix !== null) out.push({ rule: String(rule.id), from, to, suggestions: [fix] });
    }
  }
  return out;
}
