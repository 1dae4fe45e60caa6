'use strict';
// Grammar's guards: engine and own-rule matches that are right grammar read
// as a slip, above all in fiction (the subjunctive, inverted questions, modals
// used as nouns, dialect "an" for "and", older spellings, names that are
// modals), are dropped. Each guard names the rules it applies to (a rule id's
// family, its id without "[n]", or one subrule "ID[n]") and tests the matched
// words, the paragraph's text before them (at most GRAMMAR_LOOK_BACK
// characters, so a long paragraph with many matches stays linear) and the
// text after them. Every list and pattern is a named value a rules file may
// replace.

const GRAMMAR_LOOK_BACK = 400;
const GRAMMAR_LOOK_AHEAD = 400;

// ---- the values ----

// The subjunctive: "if he were", "lest she be", "though it be".
let GRAMMAR_SUBJ_RULES = [
  'PERS_PRONOUN_AGREEMENT', 'IT_VBZ', 'HE_VERB_AGR', 'PLURAL_VERB_AFTER_THIS', 'NON3PRS_VERB',
  'QB_ONE_PERSON', 'QB_ONE_OF', 'QB_I_WERE',
];
let GRAMMAR_SUBJ_ANY = ['HE_VERB_AGR', 'IT_VBZ'];
let GRAMMAR_SUBJ_WORD = /^(?:were|be)$/i;
let GRAMMAR_SUBJ_CUE = /\b(?:if|though|although|whether|lest|unless|wish(?:ed|es|ing)?|suppose|supposing|were|be\s+it|in\s+case|provided|providing|rather|as\s+if)\b[^.;:!?]*$/i;
// After a demand ("insist that he go") or a wish ("whoever she be", "may it rain").
let GRAMMAR_SUBJ_MORE_RULES = ['HE_VERB_AGR', 'IT_VBZ', 'PERS_PRONOUN_AGREEMENT', 'NON3PRS_VERB'];
let GRAMMAR_SUBJ_CUE_MORE = /(?:\b(?:(?:demand|insist|request|suggest|recommend|command|order|pray)(?:s|ed|ing)?|requir(?:e|es|ed|ing)|urg(?:e|es|ed|ing)|propos(?:e|es|ed|ing)|beg(?:s|ged|ging)?)\b[^.;:!?]*\bthat\b[^.;:!?]*|\b(?:whatever|whoever|whichever|however|may)\s+(?:he|she|it)\s+)$/i;
let GRAMMAR_SUBJ_NOT = /^(?:are|is|am|was|were|has|have|does|do|don't|doesn't|\S*s)$/i;
// A modal used as a noun: "the will to live", "a tin can".
let GRAMMAR_NOUN_RULES = ['MD_BASEFORM', 'WILL_BASED_ON'];
let GRAMMAR_MODAL_NOUN = /\b(?:a|an|the|his|her|my|your|our|their|its|one|of|free|own|whole|good|ill|strong|iron|last|tin|watering|garbage|oil|trash|whose|weak|imperious|indomitable|god['’]s|man['’]s|coke|soda|beer|paint|petrol|gas|water|hot-water|milk)\s+(?:will|can|may|might)\s+$/iu;
// The a/an rule's guards: "an hour", "an historic" (older), "a an" (Doubled
// words tells it), "an" for "and" in dialect, "an X-ray", "an élite", "a
// ’undred", "a M-A-N" spelled out.
let GRAMMAR_AN_H = /^\s*h/i;
let GRAMMAR_ARTICLE_TWICE = /^\s+an?\b/i;
let GRAMMAR_AN_AND = /^\s+(?:the|th['’]|you|ye|yer|yez|they|them|then|me|we|she|he|him|her|his|us|to|so|now|not|let|got|git|gone|tole|told|began|that|this|there|these|those|when|was|went|came|said|says|sez|my|your|their|our|nobody|never|nothing)(?![\p{L}\p{N}])/iu;
let GRAMMAR_AN_AND_MORE = /^\s+(?:(?:have|has|had|de|da|dat|dem|den|dey|called|laid)(?![\p{L}\p{N}'’-])|\p{Ll}*(?![su])\p{Ll}s an(?![\p{L}\p{N}'’-]))/u;
let GRAMMAR_AN_X = /^\s+X/;
let GRAMMAR_AN_ACCENT = /^\s*[æœéèêÆŒÉÈÊ]/u;
let GRAMMAR_A_ELIDED = /^\s*['’‘]/u;
let GRAMMAR_A_LETTERS = /^\s+\p{Lu}[-.]\p{Lu}/u;
// A drop capital set apart from its word: "T he house", "A nd then".
let GRAMMAR_DROP_CAP_BEFORE = /(?:^|[.!?:"”]\s+)T\s+he\s+$/u;
let GRAMMAR_DROP_CAP_AFTER = /^\s+(?:s|t|nd|fter|ll|lso)\b/;
// An older past ("kiss'd"), a word broken at a line's end ("some- thing").
let GRAMMAR_OLD_ED = /^['’]d\b/;
let GRAMMAR_BROKEN_WORD = /^-\s+\p{Ll}/u;
// "Have" with a noun: "had leave to go", "have cell phones", "the house the family had was".
let GRAMMAR_HAVE_RULES = ['HAVE_PART_AGREEMENT'];
let GRAMMAR_HAVE_NOUN = /^(?:leave|talk|heft|hate|picture|blaze|stem|crop|rocket)$/i;
let GRAMMAR_RINGED = /^ringed$/i;
let GRAMMAR_HAVE_NOUN_PAIR = /^\s+(?:cells?|failures?|launchers?|technology|research)\b/i;
let GRAMMAR_HAD_ENDS = /\b[Tt]he\s+(?:[\p{L}'’-]+\s+){1,3}(?:the\s+)?[\p{L}'’-]+\s+had\s+$/u;
// "Have" ending a clause: "all that I had was", "I had first", "had rather".
let GRAMMAR_HAVE_BE = /^(?:was|were|is|are)$/i;
let GRAMMAR_HAVE_CLAUSE = /\b(?:I|you|he|she|we|they|it|one|who|that|which|what)\b[^,.;:!?"“”]*\b(?:had|have|has)\s+$/i;
let GRAMMAR_HAVE_CLAUSE_ADV = /\s+(?:instead|then|now|there|here|once|left|before|already|always|ever)\s+$/i;
let GRAMMAR_HAVE_ADJ = /(?:\b(?:had|have|has|having)|['’](?:ve|d))\s+(?:first|firsthand|first-hand|further|right|only|fine|full|ample|direct|close|enough|more|less)\s+$/i;
let GRAMMAR_HAD_RATHER = /\bhad\s+(?:rather|sooner)\s+$/i;
let GRAMMAR_NAME_WORD = /^\p{Lu}\p{Ll}+$/u;
let GRAMMAR_MID_SENTENCE = /[\p{Ll},](?:\s+[\p{L}\p{N}'’-]+){0,2}\s+$/u;
// A modal ending a clause: "those who could", "a strong-minded will".
let GRAMMAR_MODAL_RULES_E = ['MD_BASEFORM'];
let GRAMMAR_MODAL_ENDS = /\b(?:those|they|all|any|anyone|everyone)\s+who\s+(?:could|would|can)\s+$/i;
let GRAMMAR_WILL_NOUN = /(?:[—–-]|\p{L}(?:ic|ive|ous|ful|ent|ant))\s*will\s+$/iu;
// "He left" (the noun), "*dare* he", a modal carried over "and he".
let GRAMMAR_LEFT_NOUN = /\b(?:he|she|it)\s+left\s+$/i;
let GRAMMAR_DARE_STARS = /[*_]+dare[*_]+\s+(?:he|she|it)\s+$/i;
let GRAMMAR_MODAL_CARRIED = /\b(?:might|could|would|should|shall|will|may|must|can|let)\b[^.!?]*\b(?:and|or|nor)\s+(?:(?:he|she|it)\s+)?$/i;
let GRAMMAR_NOT_BASE_E = /^(?:are|is|am|was|were|have|has|do|does|don't|doesn't|come|and)$/i;
// The subjunctive after "till": "until he come".
let GRAMMAR_SUBJ_TILL = /\b(?:till|until|ere|before|where['’]er|whene['’]er)\s+(?:(?:he|she|it)\s+)?$/iu;
// "To" that is a preposition: "she came to", "close to", "look forward to".
let GRAMMAR_TO_RULES_E = ['TO_NON_BASE', 'QB_TO_PAST'];
let GRAMMAR_TO_ENDS = /(?:\b(?:we|I|you|he|she|they)\s+(?:came|went|got|listened|looked|referred|belonged|pointed|talked|spoke|returned)|\battuned)\s+to\s+$/i;
let GRAMMAR_TO_RULES = ['TO_NON_BASE'];
let GRAMMAR_TO_PREP = /\b(?:preparatory|prior|close|near|next|due|owing|thanks|accustomed|devoted|committed|addicted|opposed|dedicated|resorted|object(?:ed|s|ion)?|key|approach|alternative|confessed|admitted|look(?:s|ing|ed)?\s+forward|in\s+addition|as\s+opposed|with\s+a\s+view|when\s+it\s+comes)\s+to\s+$/i;
// Rules that are right only about an irregular past ("he done it"), and the
// verb-only words the passive rule keeps ("the house was build").
let GRAMMAR_PAST_ONLY_RULES = [
  'BEEN_PART_AGREEMENT[9]', 'DID_BASEFORM[1]', 'AUXILIARY_DO_WITH_INCORRECT_VERB_FORM[1]',
  'QBE_AUXILIARY_DO_WITH_INCORRECT_VERB_FORM[1]',
];
let GRAMMAR_IRREGULAR_PAST = /^(?:went|knew|saw|took|came|gave|found|told|thought|made|got|felt|left|brought|kept|said|ran|heard|wrote|ate|sat|stood|spoke|meant|began|broke|chose|drove|fell|rose|rode|stole|threw|wore|drank|forgot|shook|woke|flew|grew|drew|hid|froze|bit|beat|sang|swam|rang|sank)$/i;
let GRAMMAR_VERB_ONLY_RULES = ['BEEN_PART_AGREEMENT[9]'];
let GRAMMAR_VERB_TOO = /^(?:know|build|use|release|record|finish|form|found|design|name|call|base|locate|elect|award|win|sign|move|join|kill|hold|play|start|end|open|close|return|change|create|produce|publish|launch|report|replace|support|appoint|vote|list|rank|draft|trade|loan|transfer|promote|remove|add|run|set|cut|put|hit|split|spread|burst|cast|shut|quit)$/;
let GRAMMAR_BEING_NOUN = /\bbeing\s+$/i;
let GRAMMAR_DID_WAS = /\b(?:did|do|does|done|doing)\b[^.!?]*\b(?:was|is|be|were)\s+$/i;
let GRAMMAR_THERE_WAS_BEFORE = /\bthere\s+(?:was|were)\s+$/i;
// "Do so": "as he did so".
let GRAMMAR_DO_RULES = ['AUXILIARY_DO_WITH_INCORRECT_VERB_FORM', 'QBE_AUXILIARY_DO_WITH_INCORRECT_VERB_FORM', 'DID_BASEFORM'];
let GRAMMAR_DO_SO = /\b(?:do|did|does)\s+so\s+(?:there\s+)?$/i;
// "There was" before an amount or a singular in -s: "there was sixty feet of cord", "there was news".
let GRAMMAR_THERE_RULES = ['THERE_WAS_MANY'];
let GRAMMAR_THERE_SINGULAR = /^(?:feet|foot|inches|yards|miles|metres|meters|kilometres|minutes|hours|seconds|days|weeks|months|years|cents|dollars|pounds|shillings|pence|francs|guineas|billiards|news|measles|mathematics|physics|politics|economics|athletics|gymnastics|ethics|darts|draughts|checkers|his|its|hers|ours|yours|theirs|this|thus|us|kinds|sorts)$/i;
let GRAMMAR_THERE_POSSESSIVE = /^['’]/;
// "He need not worry" is right; "he need to rest" is not.
let GRAMMAR_NEED_TO_RULES = ['HE_NEED'];
let GRAMMAR_NEED_TO = /^\s+to\b/i;
// "I has" is a slip; the rest of that subrule's findings are not.
let GRAMMAR_HAS_ONLY_RULES = ['NON3PRS_VERB[2]'];
// An absolute construction: "he turning away, the rest followed".
let GRAMMAR_ABSOLUTE_RULES = ['HE_VERB_AGR'];
let GRAMMAR_ABSOLUTE = /^\p{L}+ing$/u;
// Questions and modal need/dare: "did he go", "need she ask", "he need not".
let GRAMMAR_HE_RULES = ['HE_VERB_AGR', 'IT_VBZ'];
let GRAMMAR_INVERTED = /\b(?:(?:[Ww]ill|[Ww]ould|[Cc]an|[Cc]ould|[Ss]hall|[Ss]hould|[Mm]ay|[Mm]ight|[Mm]ust|[Dd]id|[Dd]oes|[Dd]o|[Nn]eed)(?:\s+(?:not|even|never|only))?|[Dd]are|[Dd]ared)\s+(?:[Hh]e|[Ss]he|[Ii]t)(?:\s+\p{Ll}+)?\s+$/u;
let GRAMMAR_NEED_MODAL = /^(?:need|dare)$/i;
let GRAMMAR_NEED_AFTER = /^(?:\s+(?:not|never|hardly|scarcely|only|no)\b|n['’]t\b)/i;
// "Doth it", and "it" as an object: "let it be", "made it rain".
let GRAMMAR_IT_OLD = /\b(?:doth|dost|didst)\s+it\s+$/i;
let GRAMMAR_IT_RULES = ['IT_VBZ'];
let GRAMMAR_IT_AFTER = /([\p{L}'’]+)\s+it\s+$/u;
let GRAMMAR_IT_VERBS = /^(?:watch(?:es|ed|ing)?|see|sees|saw|seen|seeing|hear(?:s|d|ing)?|let(?:s|ting)?|make|makes|made|making|have|has|had|having|help(?:s|ed|ing)?|feel(?:s|ing)?|felt|notice[sd]?|noticing|bid|give|gives|gave|given|giving|send(?:s|ing)?|sent|leave|leaves|left|leaving|take|takes|took|taken|taking|read|lay|laid|keep(?:s|ing)?|kept|consider(?:s|ed|ing)?|drop(?:s|ped)?|get|gets|got|put|find|finds|found|want(?:s|ed)?|need(?:s|ed)?|like[sd]?|think|thinks|thought|deem(?:s|ed)?|call(?:s|ed)?|count(?:s|ed)?|hold|holds|held|judge[sd]?|believe[sd]?|adorn(?:s|ed)?|touch(?:es|ed)?|push(?:es|ed)?|visit(?:s|ed)?|note[sd]?)$/i;
// A name as the object of a perception or causative verb, with the bare verb
// after it: "heard Mr. Elton speak", "let Emma go".
let GRAMMAR_OBJECT_NAME = /\b([\p{L}'’]+)\s+(?:(?:Mr|Mrs|Miss|Ms|Dr|Lady|Sir|Lord|Colonel|Captain|Major|Aunt|Uncle)\.?\s+)?\p{Lu}[\p{L}'’-]*\s+$/u;
let GRAMMAR_OBJECT_VERBS = /^(?:(?:over)?hear(?:s|d|ing)?|see|sees|saw|seen|seeing|watch(?:es|ed|ing)?|let(?:s|ting)?|make|makes|made|making|help(?:s|ed|ing)?|bid|bade|feel(?:s|ing)?|felt|notice[sd]?|noticing|observe[sd]?|observing|have|has|had|having)$/i;
// A sentence's first word read as a name though it is a common word: "Dry
// heat upon my brow?", "Long exile from Christendom".
let GRAMMAR_NAME_FIRST = /(?:^|[.!?]["”’)\]]*\s+)(\p{Lu}\p{Ll}+)\s+$/u;
// A name that is a modal: "asked Will go", "when May come".
let GRAMMAR_NAME_MODAL_RULES = ['MD_BASEFORM', 'DID_FOUND_AMBIGUOUS_2', 'WILL_BASED_ON'];
let GRAMMAR_NAME_MODAL = /[\p{Ll},;:—–]\s*(?:Will|May|Can|Might|Shall|Must|Ought|Dare)(?:\s+[\p{L}\p{N}'’-]+)?\s+$/u;

// ---- the guards ----

// A rule id's family: the id without its "[n]".
function grammarRuleFamily(id) {
  return String(id).replace(/\[\d+\]$/, '');
}

// Whether a set of rule names (families, or "ID[n]" subrules) holds the id.
function grammarRuleIn(set, id) {
  return set.has(id) || set.has(grammarRuleFamily(id));
}

// A word that is a verb and nothing else: 3+ small letters, listed or tagged
// as a verb with no noun, adjective or adverb tag.
function grammarVerbOnly(word) {
  if (!/^\p{Ll}{3,}$/u.test(word) || /^(?:was|were|did|bade|bid|came)$/.test(word)) return false;
  if (GRAMMAR_VERB_TOO.test(word)) return true;
  const tags = grammarClassesOf(word);
  return tags.some((t) => t.startsWith('VB')) && !tags.some((t) => /^(?:NN|JJ|RB)/.test(t));
}

// Each guard: the rules it applies to (none: every rule), a second rule list
// it reads, and when it holds, given the match's words (and in small letters
// as `article`), its last word (small, straight apostrophes), the text before
// and after it.
const GRAMMAR_GUARDS = [
  {
    rules: () => GRAMMAR_SUBJ_RULES, also: () => GRAMMAR_SUBJ_ANY,
    holds: (m, anyWord) => (grammarRuleIn(anyWord, m.rule) || GRAMMAR_SUBJ_WORD.test(m.last)) && GRAMMAR_SUBJ_CUE.test(m.before) },
  { rules: () => GRAMMAR_SUBJ_MORE_RULES, holds: (m) => !GRAMMAR_SUBJ_NOT.test(m.last) && GRAMMAR_SUBJ_CUE_MORE.test(m.before) },
  { rules: () => GRAMMAR_NOUN_RULES, holds: (m) => GRAMMAR_MODAL_NOUN.test(m.before) },
  { rules: () => ['EN_A_VS_AN'], holds: (m) => m.article === 'an' && GRAMMAR_AN_H.test(m.after) },
  { rules: () => ['EN_A_VS_AN'], holds: (m) => /^an?$/.test(m.article) && GRAMMAR_ARTICLE_TWICE.test(m.after) },
  { rules: () => ['EN_A_VS_AN'], holds: (m) => m.article === 'an' && (GRAMMAR_AN_AND.test(m.after) || GRAMMAR_AN_AND_MORE.test(m.after)) },
  { rules: () => ['EN_A_VS_AN'], holds: (m) => m.article === 'an' && GRAMMAR_AN_X.test(m.after) },
  { rules: () => ['EN_A_VS_AN'], holds: (m) => m.article === 'an' && GRAMMAR_AN_ACCENT.test(m.after) },
  { rules: () => ['EN_A_VS_AN'], holds: (m) => m.article === 'a' && GRAMMAR_A_ELIDED.test(m.after) },
  { rules: () => ['EN_A_VS_AN'], holds: (m) => m.article === 'a' && GRAMMAR_A_LETTERS.test(m.after) },
  { rules: null, holds: (m) => GRAMMAR_DROP_CAP_BEFORE.test(m.before) },
  { rules: () => ['EN_A_VS_AN'], holds: (m) => m.words === 'A' && GRAMMAR_DROP_CAP_AFTER.test(m.after) },
  { rules: null, holds: (m) => GRAMMAR_OLD_ED.test(m.after) },
  { rules: null, holds: (m) => GRAMMAR_BROKEN_WORD.test(m.after) },
  {
    rules: () => GRAMMAR_HAVE_RULES,
    holds: (m) => GRAMMAR_HAVE_NOUN.test(m.last) || GRAMMAR_RINGED.test(m.last) || GRAMMAR_HAVE_NOUN_PAIR.test(m.after)
      || (/^(?:was|were)$/.test(m.last) && GRAMMAR_HAD_ENDS.test(m.before)),
  },
  {
    rules: () => GRAMMAR_HAVE_RULES,
    holds: (m) => (GRAMMAR_HAVE_BE.test(m.last) && GRAMMAR_HAVE_CLAUSE.test(m.before.replace(GRAMMAR_HAVE_CLAUSE_ADV, ' ')))
      || GRAMMAR_HAVE_ADJ.test(m.before) || GRAMMAR_HAD_RATHER.test(m.before)
      || (GRAMMAR_NAME_WORD.test(m.words) && GRAMMAR_MID_SENTENCE.test(m.before)),
  },
  { rules: () => GRAMMAR_MODAL_RULES_E, holds: (m) => GRAMMAR_MODAL_ENDS.test(m.before) || GRAMMAR_WILL_NOUN.test(m.before) },
  {
    rules: () => ['HE_VERB_AGR'],
    holds: (m) => GRAMMAR_LEFT_NOUN.test(m.before) || GRAMMAR_DARE_STARS.test(m.before)
      || (!GRAMMAR_NOT_BASE_E.test(m.last) && GRAMMAR_MODAL_CARRIED.test(m.before)),
  },
  { rules: () => GRAMMAR_HE_RULES, holds: (m) => !GRAMMAR_NOT_BASE_E.test(m.last) && GRAMMAR_SUBJ_TILL.test(m.before) },
  { rules: () => GRAMMAR_TO_RULES_E, holds: (m) => GRAMMAR_TO_ENDS.test(m.before) },
  { rules: () => GRAMMAR_TO_RULES, holds: (m) => GRAMMAR_TO_PREP.test(m.before) },
  { rules: () => GRAMMAR_PAST_ONLY_RULES, also: () => GRAMMAR_VERB_ONLY_RULES, holds: grammarPastGuard },
  { rules: () => GRAMMAR_DO_RULES, holds: (m) => GRAMMAR_DO_SO.test(m.before) },
  { rules: () => GRAMMAR_THERE_RULES, holds: (m) => GRAMMAR_THERE_SINGULAR.test(m.last) || GRAMMAR_THERE_POSSESSIVE.test(m.after) },
  { rules: () => GRAMMAR_NEED_TO_RULES, holds: (m) => !GRAMMAR_NEED_TO.test(m.after) },
  { rules: () => GRAMMAR_HAS_ONLY_RULES, holds: (m) => m.last !== 'has' },
  { rules: () => GRAMMAR_ABSOLUTE_RULES, holds: (m) => GRAMMAR_ABSOLUTE.test(m.words) },
  {
    rules: () => GRAMMAR_HE_RULES,
    holds: (m) => GRAMMAR_INVERTED.test(m.before) || (GRAMMAR_NEED_MODAL.test(m.last) && GRAMMAR_NEED_AFTER.test(m.after)),
  },
  { rules: () => GRAMMAR_IT_RULES, holds: (m) => GRAMMAR_IT_OLD.test(m.before) },
  {
    rules: () => GRAMMAR_IT_RULES,
    holds: (m) => {
      const verb = GRAMMAR_IT_AFTER.exec(m.before);
      return verb !== null && GRAMMAR_IT_VERBS.test(verb[1].replace(/’/g, '\''));
    },
  },
  { rules: () => GRAMMAR_NAME_MODAL_RULES, holds: (m) => GRAMMAR_NAME_MODAL.test(m.before) },
  {
    rules: () => ['HE_VERB_AGR'],
    holds: (m) => {
      const first = GRAMMAR_NAME_FIRST.exec(m.before);
      return first !== null && grammarClassesOf(first[1].toLowerCase()).some((t) => !t.startsWith('NNP'));
    },
  },
  {
    rules: () => ['HE_VERB_AGR'],
    holds: (m) => {
      const verb = GRAMMAR_OBJECT_NAME.exec(m.before);
      return verb !== null && GRAMMAR_OBJECT_VERBS.test(verb[1].replace(/’/g, '\''));
    },
  },
];

// The irregular-past guard. It drops the match whenever the words follow
// "there was/were"; otherwise when the last word is no irregular past, except
// a verb-only word after "was" ("the house was build"), which the passive
// rule is right about unless "being" or a "did ... was" stands before it.
function grammarPastGuard(m, verbOnlyRules) {
  if (GRAMMAR_THERE_WAS_BEFORE.test(m.before)) return true;
  if (GRAMMAR_IRREGULAR_PAST.test(m.last)) return false;
  const kept = grammarRuleIn(verbOnlyRules, m.rule) && grammarVerbOnly(m.last)
    && !GRAMMAR_BEING_NOUN.test(m.before) && !GRAMMAR_DID_WAS.test(m.before);
  return !kept;
}

// The guards with their rule lists made into sets, once per set of rules.
const grammarGuardsPrepared = keptForRules(() => GRAMMAR_GUARDS.map((g) => ({
  rules: g.rules ? new Set(g.rules()) : null,
  also: g.also ? new Set(g.also()) : null,
  holds: g.holds,
})));

// Whether a guard drops the match {rule, from, to} of the paragraph `line`.
function grammarGuarded(line, match) {
  const words = line.slice(match.from, match.to);
  const lastWord = /[\p{L}\p{N}'’-]+$/u.exec(words);
  const from = Math.max(0, match.from - GRAMMAR_LOOK_BACK);
  const m = {
    rule: String(match.rule),
    words,
    article: words.toLowerCase(),
    last: lastWord ? lastWord[0].toLowerCase().replace(/’/g, '\'') : '',
    before: line.slice(from, match.from),
    after: line.slice(match.to, match.to + GRAMMAR_LOOK_AHEAD),
  };
  return grammarGuardsPrepared().some((g) => (g.rules === null || grammarRuleIn(g.rules, m.rule)) && g.holds(m, g.also));
}
