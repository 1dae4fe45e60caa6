'use strict';
// What a rules file may hold: its four parts, the word lists and the values it
// may replace, each reached through a getter and a setter written here (a
// page-wide `let` is not a property of the global object, so a name alone
// cannot reach it). A value whose check is not in this program yet is listed
// as waiting, with the checks that will bring it: until then a file's value of
// that name is left out like any name this program does not know.

const PROSE_RULES_FORMAT = 1;
const PROSE_RULES_SERIAL = 50;
const PROSE_RULES_PARTS = Object.freeze(['homophones', 'patterns', 'lists', 'values']);
const PROSE_RULES_LIMITS = Object.freeze({
  source: 60000, // characters of one pattern
  rules: 5000, // hand-written rules
  words: 50000, // entries of one list or table
  word: 200, // characters of one word
  data: 3000000, // characters of one packed text
});
const PROSE_RULES_SMOKE_MS = 200;
const PROSE_RULES_SMOKE_FACTOR = 1.5;
// The longest text a word list of the generated tables is cut into when it is
// handed as a value, so each piece stays within a value's text limit.
const PROSE_RULES_CHUNK = 4000;

// The generated tables in use: the built-in data, with a file's tables over it.
let proseRulesTableData = null;

function proseRulesTables() {
  return proseRulesTableData || (typeof PROSE_DATA_EN === 'undefined' ? {} : PROSE_DATA_EN);
}

// Puts one generated table of a file over the ones in use. The checks' lists
// read from the tables are refilled by `proseRulesTablesRefill` (once, after
// every table of a file is in place).
function proseRulesTableSet(key, value) {
  proseRulesTableData = { ...proseRulesTables(), [key]: value };
}

function proseRulesTablesRefill() {
  fillProseTables(proseRulesTables());
}

// Words kept as texts of words, cut into texts of at most PROSE_RULES_CHUNK
// characters (at spaces).
function proseWordChunks(list) {
  const chunks = [];
  let chunk = '';
  for (const word of proseListOf(list)) {
    if (chunk && chunk.length + 1 + word.length > PROSE_RULES_CHUNK) {
      chunks.push(chunk);
      chunk = '';
    }
    chunk = chunk ? `${chunk} ${word}` : word;
  }
  if (chunk) chunks.push(chunk);
  return chunks;
}

// A value kept in the generated tables under `key`; `words` lists are handed
// as texts of words of a limited length.
function proseRuleTableValue(key, shape) {
  return {
    get: () => (shape === 'words' ? proseWordChunks(proseRulesTables()[key]) : proseRulesTables()[key]),
    set: (v) => proseRulesTableSet(key, v),
    table: true,
  };
}

// The values a rules file may replace, in the program's order: {get, set} of
// the value in use, or {waiting: the checks that will bring it}.
const PROSE_RULE_VALUES = {
  REPETITION_STOPWORDS: { get: () => REPETITION_STOPWORDS, set: (v) => { REPETITION_STOPWORDS = v; } },
  FORMS_IRREGULAR: { get: () => FORMS_IRREGULAR, set: (v) => { FORMS_IRREGULAR = v; } },
  FORMS_SELF: { get: () => FORMS_SELF, set: (v) => { FORMS_SELF = v; } },
  SYLLABLES_OF: { get: () => SYLLABLES_OF, set: (v) => { SYLLABLES_OF = v; } },
  QUOTE_ELISIONS: { get: () => QUOTE_ELISIONS, set: (v) => { QUOTE_ELISIONS = v; } },
  PLAIN_TAGS: { get: () => PLAIN_TAGS, set: (v) => { PLAIN_TAGS = v; } },
  CAP_SUBJECTS: { get: () => CAP_SUBJECTS, set: (v) => { CAP_SUBJECTS = v; } },
  TAG_GESTURES: { get: () => TAG_GESTURES, set: (v) => { TAG_GESTURES = v; } },
  PAST_VERBS: { get: () => PAST_VERBS, set: (v) => { PAST_VERBS = v; } },
  PRESENT_VERBS: { get: () => PRESENT_VERBS, set: (v) => { PRESENT_VERBS = v; } },
  PRESENT_STATES: { get: () => PRESENT_STATES, set: (v) => { PRESENT_STATES = v; } },
  PRESENT_STATE_MORE: { get: () => PRESENT_STATE_MORE, set: (v) => { PRESENT_STATE_MORE = v; } },
  PRESENT_AFTER_SUBJECT: { get: () => PRESENT_AFTER_SUBJECT, set: (v) => { PRESENT_AFTER_SUBJECT = v; } },
  ADDRESS_WORDS: { get: () => ADDRESS_WORDS, set: (v) => { ADDRESS_WORDS = v; } },
  FIRST_PERSON: { get: () => FIRST_PERSON, set: (v) => { FIRST_PERSON = v; } },
  SENSES: { get: () => SENSES, set: (v) => { SENSES = v; } },
  SENSES_MORE: proseRuleTableValue('SENSES_LANCASTER'),
  SPEECH_VERBS: { get: () => SPEECH_VERBS, set: (v) => { SPEECH_VERBS = v; } },
  CAP_PRONOUNS: { get: () => CAP_PRONOUNS, set: (v) => { CAP_PRONOUNS = v; } },
  DOUBLED_PARTICLES: { get: () => DOUBLED_PARTICLES, set: (v) => { DOUBLED_PARTICLES = v; } },
  DOUBLED_PARTICLE_AFTER: { get: () => DOUBLED_PARTICLE_AFTER, set: (v) => { DOUBLED_PARTICLE_AFTER = v; } },
  DIALOGUE_QUESTION_TAGS: { get: () => DIALOGUE_QUESTION_TAGS, set: (v) => { DIALOGUE_QUESTION_TAGS = v; } },
  DIALOGUE_QUESTION_STARTS: { get: () => DIALOGUE_QUESTION_STARTS, set: (v) => { DIALOGUE_QUESTION_STARTS = v; } },
  DIALOGUE_BEFORE_SKIP: { get: () => DIALOGUE_BEFORE_SKIP, set: (v) => { DIALOGUE_BEFORE_SKIP = v; } },
  TAG_NOUN_AFTER: { waiting: 'dialogue' },
  DIALOGUE_QUESTION_MIN_WORDS: { get: () => DIALOGUE_QUESTION_MIN_WORDS, set: (v) => { DIALOGUE_QUESTION_MIN_WORDS = v; } },
  DIALOGUE_QUESTION_LEADS: { get: () => DIALOGUE_QUESTION_LEADS, set: (v) => { DIALOGUE_QUESTION_LEADS = v; } },
  DIALOGUE_BEFORE_MIN_WORDS: { get: () => DIALOGUE_BEFORE_MIN_WORDS, set: (v) => { DIALOGUE_BEFORE_MIN_WORDS = v; } },
  SPEECH_VERBS_MORE: { get: () => SPEECH_VERBS_MORE, set: (v) => { SPEECH_VERBS_MORE = v; } },
  ACTION_BASES: { get: () => ACTION_BASES, set: (v) => { ACTION_BASES = v; } },
  ACTION_IRREGULAR: { get: () => ACTION_IRREGULAR, set: (v) => { ACTION_IRREGULAR = v; } },
  TELLING_WITH_MODS: { waiting: 'word choice' },
  INCLUSIVE_NOT_PHRASE: { get: () => INCLUSIVE_NOT_PHRASE, set: (v) => { INCLUSIVE_NOT_PHRASE = v; } },
  STAGE_VERBS_ROUND21: { get: () => STAGE_VERBS_ROUND21, set: (v) => { STAGE_VERBS_ROUND21 = v; } },
  STAGE_DOER_NOUNS: { get: () => STAGE_DOER_NOUNS, set: (v) => { STAGE_DOER_NOUNS = v; } },
  STAGE_THING_DOERS: { get: () => STAGE_THING_DOERS, set: (v) => { STAGE_THING_DOERS = v; } },
  STAGE_BODY_VERBS: { get: () => STAGE_BODY_VERBS, set: (v) => { STAGE_BODY_VERBS = v; } },
  STAGE_BODY_PARTS: { get: () => STAGE_BODY_PARTS, set: (v) => { STAGE_BODY_PARTS = v; } },
  STAGE_NOUN_GESTURES: { get: () => STAGE_NOUN_GESTURES, set: (v) => { STAGE_NOUN_GESTURES = v; } },
  STAGE_EYEBROW_RE: { get: () => STAGE_EYEBROW_RE, set: (v) => { STAGE_EYEBROW_RE = v; } },
  TELLING_NOUN_VERBS: { waiting: 'word choice' },
  STAGE_NOT_OF: { get: () => STAGE_NOT_OF, set: (v) => { STAGE_NOT_OF = v; } },
  STAGE_ADJ_LIKE: { get: () => STAGE_ADJ_LIKE, set: (v) => { STAGE_ADJ_LIKE = v; } },
  STAGE_AUX_BEFORE: { get: () => STAGE_AUX_BEFORE, set: (v) => { STAGE_AUX_BEFORE = v; } },
  STAGE_COMPOUND_BEFORE: { get: () => STAGE_COMPOUND_BEFORE, set: (v) => { STAGE_COMPOUND_BEFORE = v; } },
  STAGE_VERBS: { get: () => STAGE_VERBS, set: (v) => { STAGE_VERBS = v; } },
  STAGE_VERBS_ROUND9: { get: () => STAGE_VERBS_ROUND9, set: (v) => { STAGE_VERBS_ROUND9 = v; } },
  ING_NOT: { get: () => ING_NOT, set: (v) => { ING_NOT = v; } },
  DOUBLED_SOUNDS: { get: () => DOUBLED_SOUNDS, set: (v) => { DOUBLED_SOUNDS = v; } },
  SV_BECOME: { waiting: 'word choice' },
  SV_AFTER_BECOME: { waiting: 'word choice' },
  SV_THINK: { waiting: 'word choice' },
  PASSIVE_STATE_WITH: { get: () => PASSIVE_STATE_WITH, set: (v) => { PASSIVE_STATE_WITH = v; } },
  PASSIVE_STATE_WITH_AFTER: { waiting: 'sentences' },
  PASSIVE_STATE_STILL: { get: () => PASSIVE_STATE_STILL, set: (v) => { PASSIVE_STATE_STILL = v; } },
  PASSIVE_STILL_ADV: { waiting: 'sentences' },
  PASSIVE_STATE_UNLESS_BY: { get: () => PASSIVE_STATE_UNLESS_BY, set: (v) => { PASSIVE_STATE_UNLESS_BY = v; } },
  PASSIVE_STATE_FINITE: { get: () => PASSIVE_STATE_FINITE, set: (v) => { PASSIVE_STATE_FINITE = v; } },
  PASSIVE_GET_IDIOM: { get: () => PASSIVE_GET_IDIOM, set: (v) => { PASSIVE_GET_IDIOM = v; } },
  PASSIVE_FINITE_BE: { waiting: 'sentences' },
  PASSIVE_DEGREE: { get: () => PASSIVE_DEGREE, set: (v) => { PASSIVE_DEGREE = v; } },
  PASSIVE_BY_AFTER: { waiting: 'sentences' },
  ING_NAME_MIN: { get: () => ING_NAME_MIN, set: (v) => { ING_NAME_MIN = v; } },
  INCLUSIVE_PLURAL_O: { get: () => INCLUSIVE_PLURAL_O, set: (v) => { INCLUSIVE_PLURAL_O = v; } },
  INCLUSIVE_PLURAL: { get: () => INCLUSIVE_PLURAL, set: (v) => { INCLUSIVE_PLURAL = v; } },
  INCLUSIVE_VERBS: { get: () => INCLUSIVE_VERBS, set: (v) => { INCLUSIVE_VERBS = v; } },
  INCLUSIVE_VERB_AFTER: { get: () => INCLUSIVE_VERB_AFTER, set: (v) => { INCLUSIVE_VERB_AFTER = v; } },
  INCLUSIVE_FAG_END: { get: () => INCLUSIVE_FAG_END, set: (v) => { INCLUSIVE_FAG_END = v; } },
  NAME_PLURAL_ENDS: { get: () => NAME_PLURAL_ENDS, set: (v) => { NAME_PLURAL_ENDS = v; } },
  UNFINISHED_ROMAN: { waiting: 'slips' },
  FILTER_NOUN_FORMS: { get: () => FILTER_NOUN_FORMS, set: (v) => { FILTER_NOUN_FORMS = v; } },
  FILTER_NOUN_NOT_AFTER_HER: { waiting: 'word choice' },
  FILTER_FEELING_ADJ_BEFORE: { waiting: 'word choice' },
  FILTER_FEELING_NOUNS: { waiting: 'word choice' },
  FILTER_HER_BEFORE: { waiting: 'word choice' },
  FILTER_NOUN_GERUND: { waiting: 'word choice' },
  FILTER_GERUND_BEFORE: { waiting: 'word choice' },
  FILTER_FEELING_CLAUSE_AFTER: { waiting: 'word choice' },
  FILTER_PASSIVE_BEFORE: { get: () => FILTER_PASSIVE_BEFORE, set: (v) => { FILTER_PASSIVE_BEFORE = v; } },
  TELLING_VERB_ONLY: { waiting: 'word choice' },
  TELLING_VERB_NOT_AFTER: { waiting: 'word choice' },
  TAG_INVERTED_RE: { get: () => TAG_INVERTED_RE, set: (v) => { TAG_INVERTED_RE = v; } },
  TELLING_EXTRA: { waiting: 'word choice' },
  FILTER_PHRASES: { get: () => FILTER_PHRASES, set: (v) => { FILTER_PHRASES = v; } },
  FILTER_POSSESSIVE_BEFORE: { get: () => FILTER_POSSESSIVE_BEFORE, set: (v) => { FILTER_POSSESSIVE_BEFORE = v; } },
  FILTER_FELT_AFTER: { waiting: 'word choice' },
  FILTER_SEE_TO: { waiting: 'word choice' },
  FILTER_KEEP_WATCH_BEFORE: { waiting: 'word choice' },
  FILTER_NOUN_BEFORE: { waiting: 'word choice' },
  FILTER_GIVES_OFF: { waiting: 'word choice' },
  FILTER_GIVES_OFF_AFTER: { waiting: 'word choice' },
  FILTER_PERCEIVER_ROOTS: { waiting: 'word choice' },
  FILTER_OBJECT_AFTER: { get: () => FILTER_OBJECT_AFTER, set: (v) => { FILTER_OBJECT_AFTER = v; } },
  FILTER_PERCEIVER_BEFORE: { waiting: 'word choice' },
  FILTER_YOU_ROOTS: { waiting: 'word choice' },
  FILTER_YOU_BEFORE: { waiting: 'word choice' },
  FILTER_YOU_AFTER: { waiting: 'word choice' },
  FILTER_VISIT_ROOTS: { waiting: 'word choice' },
  FILTER_VISIT_BEFORE: { waiting: 'word choice' },
  FILTER_VISIT_AFTER: { waiting: 'word choice' },
  FILTER_SHOW_UP_ROOTS: { waiting: 'word choice' },
  FILTER_SEEM_BEFORE: { waiting: 'word choice' },
  FILTER_SHOW_UP_AFTER: { waiting: 'word choice' },
  OPENING_KINDS: { get: () => OPENING_KINDS, set: (v) => { OPENING_KINDS = v; } },
  NUMBER_WORDS: { get: () => CHICAGO_NUMBER_WORDS, set: (v) => { CHICAGO_NUMBER_WORDS = v; } },
  TENS_WORDS: { get: () => TENS_WORDS, set: (v) => { TENS_WORDS = v; } },
  DOUBLED_MARKS: { get: () => DOUBLED_MARKS, set: (v) => { DOUBLED_MARKS = v; } },
  UNFINISHED_ABBR: { get: () => UNFINISHED_ABBR, set: (v) => { UNFINISHED_ABBR = v; } },
  SENTENCE_OPENERS: { get: () => SENTENCE_OPENERS, set: (v) => { SENTENCE_OPENERS = v; } },
  SENTENCE_VERBS: { get: () => SENTENCE_VERBS, set: (v) => { SENTENCE_VERBS = v; } },
  DOUBLED_LITTLE: { get: () => DOUBLED_LITTLE, set: (v) => { DOUBLED_LITTLE = v; } },
  DOUBLED_OK_BUT_LEAD: { get: () => DOUBLED_OK_BUT_LEAD, set: (v) => { DOUBLED_OK_BUT_LEAD = v; } },
  DOUBLED_LEAD_WORDS: { waiting: 'slips' },
  CONT_PERSON_VERBS: { get: () => CONT_PERSON_VERBS, set: (v) => { CONT_PERSON_VERBS = v; } },
  CONT_NOT_NAME_OWN: { get: () => CONT_NOT_NAME_OWN, set: (v) => { CONT_NOT_NAME_OWN = v; } },
  CONT_HEADINGS: { get: () => CONT_HEADINGS, set: (v) => { CONT_HEADINGS = v; } },
  CONT_POS_RULES: { get: () => CONT_POS_RULES, set: (v) => { CONT_POS_RULES = v; } },
  EYE_COLOURS: { get: () => EYE_COLOURS, set: (v) => { EYE_COLOURS = v; } },
  HAIR_COLOURS: { get: () => HAIR_COLOURS, set: (v) => { HAIR_COLOURS = v; } },
  COLOUR_SHADES: { get: () => COLOUR_SHADES, set: (v) => { COLOUR_SHADES = v; } },
  HAIR_TEXTURES: { get: () => HAIR_TEXTURES, set: (v) => { HAIR_TEXTURES = v; } },
  HAIR_LENGTHS: { get: () => HAIR_LENGTHS, set: (v) => { HAIR_LENGTHS = v; } },
  BUILD_WORDS: { get: () => BUILD_WORDS, set: (v) => { BUILD_WORDS = v; } },
  MARK_WORDS: { get: () => MARK_WORDS, set: (v) => { MARK_WORDS = v; } },
  OTHER_WORDS: { get: () => OTHER_WORDS, set: (v) => { OTHER_WORDS = v; } },
  LOOKS_ADJECTIVES: { get: () => LOOKS_ADJECTIVES, set: (v) => { LOOKS_ADJECTIVES = v; } },
  LOOKALIKE_LINES: { get: () => LOOKALIKE_LINES, set: (v) => { LOOKALIKE_LINES = v; } },
  FAMILY_ROLES: { get: () => FAMILY_ROLES, set: (v) => { FAMILY_ROLES = v; } },
  CLOCK_NUMBERS: { get: () => CLOCK_NUMBERS, set: (v) => { CLOCK_NUMBERS = v; } },
  CLOCK_VAGUE: { get: () => CLOCK_VAGUE, set: (v) => { CLOCK_VAGUE = v; } },
  CLOCK_UNITS: { get: () => CLOCK_UNITS, set: (v) => { CLOCK_UNITS = v; } },
  CLOCK_WEEKDAYS: { get: () => CLOCK_WEEKDAYS, set: (v) => { CLOCK_WEEKDAYS = v; } },
  CLOCK_SEASON: { get: () => CLOCK_SEASON, set: (v) => { CLOCK_SEASON = v; } },
  CLOCK_PART: { get: () => CLOCK_PART, set: (v) => { CLOCK_PART = v; } },
  CLOCK_PATTERNS: { get: () => CLOCK_PATTERNS, set: (v) => { CLOCK_PATTERNS = v; } },
  PLACE_NOT: { get: () => PLACE_NOT, set: (v) => { PLACE_NOT = v; } },
  PLACE_LANDS: { get: () => PLACE_LANDS, set: (v) => { PLACE_LANDS = v; } },
  PLACE_LAND_NAME: { get: () => PLACE_LAND_NAME, set: (v) => { PLACE_LAND_NAME = v; } },
  PLACE_PLAIN_WORDS: { get: () => PLACE_PLAIN_WORDS, set: (v) => { PLACE_PLAIN_WORDS = v; } },
  GLOSSARY_ENDINGS: { get: () => GLOSSARY_ENDINGS, set: (v) => { GLOSSARY_ENDINGS = v; } },
  THING_NOT: { get: () => THING_NOT, set: (v) => { THING_NOT = v; } },
  COMMON_WORDS: proseRuleTableValue('COMMON_WORDS', 'words'),
  KNOWN_WORDS: proseRuleTableValue('KNOWN_WORDS', 'words'),
  WEAK_RES: { get: () => WEAK_RES, set: (v) => { WEAK_RES = v; } },
  PROSE_FIND_MORE: { get: () => PROSE_FIND_MORE, set: (v) => { PROSE_FIND_MORE = v; } },
  PROSE_NEVER_FLAG: { get: () => PROSE_NEVER_FLAG, set: (v) => { PROSE_NEVER_FLAG = v; } },
  PROSE_HOOK_REACH: { get: () => PROSE_HOOK_REACH, set: (v) => { PROSE_HOOK_REACH = v; } },
  PROSE_LINES_FOR: { get: () => PROSE_LINES_FOR, set: (v) => { PROSE_LINES_FOR = v; } },
  PROSE_THRESHOLDS_DRAFT: { get: () => PROSE_THRESHOLDS_DRAFT, set: (v) => { PROSE_THRESHOLDS_DRAFT = v; } },
  PROSE_THRESHOLDS_PART_DRAFT: { get: () => PROSE_THRESHOLDS_PART_DRAFT, set: (v) => { PROSE_THRESHOLDS_PART_DRAFT = v; } },
  PROSE_LIGHT_COUNTS_PART: { get: () => PROSE_LIGHT_COUNTS_PART, set: (v) => { PROSE_LIGHT_COUNTS_PART = v; } },
  GIVEN_WORD: { waiting: 'consistency' },
  NAME_GIVEN_RATIO: { get: () => NAME_GIVEN_RATIO, set: (v) => { NAME_GIVEN_RATIO = v; } },
  PROSE_THRESHOLDS_SCENE_DRAFT: { get: () => PROSE_THRESHOLDS_SCENE_DRAFT, set: (v) => { PROSE_THRESHOLDS_SCENE_DRAFT = v; } },
  PROSE_LIGHT_COUNTS_SCENE: { get: () => PROSE_LIGHT_COUNTS_SCENE, set: (v) => { PROSE_LIGHT_COUNTS_SCENE = v; } },
  PROSE_SCENE_WORDS: { get: () => PROSE_SCENE_WORDS, set: (v) => { PROSE_SCENE_WORDS = v; } },
  PROSE_LIGHT_COUNTS: { get: () => PROSE_LIGHT_COUNTS, set: (v) => { PROSE_LIGHT_COUNTS = v; } },
  PROSE_EXPLAIN: { get: () => PROSE_EXPLAIN, set: (v) => { PROSE_EXPLAIN = v; } },
  CONT_TITLE_WORDS: { get: () => CONT_TITLE_WORDS, set: (v) => { CONT_TITLE_WORDS = v; } },
  PLACE_NAME_WORDS: { get: () => PLACE_NAME_WORDS, set: (v) => { PLACE_NAME_WORDS = v; } },
  CONT_NOUNS_HE: { get: () => CONT_NOUNS_HE, set: (v) => { CONT_NOUNS_HE = v; } },
  CONT_NOUNS_SHE: { get: () => CONT_NOUNS_SHE, set: (v) => { CONT_NOUNS_SHE = v; } },
  CONT_NOUNS_ANY: { get: () => CONT_NOUNS_ANY, set: (v) => { CONT_NOUNS_ANY = v; } },
  CAST_ROLES_M: { get: () => CAST_ROLES_M, set: (v) => { CAST_ROLES_M = v; } },
  CAST_ROLES_F: { get: () => CAST_ROLES_F, set: (v) => { CAST_ROLES_F = v; } },
  CAST_ROLE_POSS: { get: () => CAST_ROLE_POSS, set: (v) => { CAST_ROLE_POSS = v; } },
  CONT_SUBJ_ADV: { get: () => CONT_SUBJ_ADV, set: (v) => { CONT_SUBJ_ADV = v; } },
  LOOKS_OTHER_ANY: { waiting: 'characters' },
  HOP_INNER: { get: () => HOP_INNER, set: (v) => { HOP_INNER = v; } },
  HOP_BETWEEN: { get: () => HOP_BETWEEN, set: (v) => { HOP_BETWEEN = v; } },
  HOP_BODY: { get: () => HOP_BODY, set: (v) => { HOP_BODY = v; } },
  ALIAS_ROLES: { get: () => ALIAS_ROLES, set: (v) => { ALIAS_ROLES = v; } },
  PLACE_WHERE: { get: () => PLACE_WHERE, set: (v) => { PLACE_WHERE = v; } },
  PLACE_OWN: { get: () => PLACE_OWN, set: (v) => { PLACE_OWN = v; } },
  PASSIVE_RE: { get: () => PASSIVE_RE, set: (v) => { PASSIVE_RE = v; } },
  TAG_RE: { get: () => TAG_RE, set: (v) => { TAG_RE = v; } },
  TAG_NOUN2_RE: { get: () => TAG_NOUN2_RE, set: (v) => { TAG_NOUN2_RE = v; } },
  THOUGHT_TAG: { get: () => THOUGHT_TAG, set: (v) => { THOUGHT_TAG = v; } },
  TENSE_SPEECH_LINE: { get: () => TENSE_SPEECH_LINE, set: (v) => { TENSE_SPEECH_LINE = v; } },
  VERSE_LINE_START: { get: () => VERSE_LINE_START, set: (v) => { VERSE_LINE_START = v; } },
  TITLE_BEFORE: { get: () => TITLE_BEFORE, set: (v) => { TITLE_BEFORE = v; } },
  GRAMMAR_SUBJ_RULES: { get: () => GRAMMAR_SUBJ_RULES, set: (v) => { GRAMMAR_SUBJ_RULES = v; } },
  GRAMMAR_SUBJ_ANY: { get: () => GRAMMAR_SUBJ_ANY, set: (v) => { GRAMMAR_SUBJ_ANY = v; } },
  GRAMMAR_SUBJ_WORD: { get: () => GRAMMAR_SUBJ_WORD, set: (v) => { GRAMMAR_SUBJ_WORD = v; } },
  GRAMMAR_SUBJ_CUE: { get: () => GRAMMAR_SUBJ_CUE, set: (v) => { GRAMMAR_SUBJ_CUE = v; } },
  GRAMMAR_NOUN_RULES: { get: () => GRAMMAR_NOUN_RULES, set: (v) => { GRAMMAR_NOUN_RULES = v; } },
  GRAMMAR_MODAL_NOUN: { get: () => GRAMMAR_MODAL_NOUN, set: (v) => { GRAMMAR_MODAL_NOUN = v; } },
  GRAMMAR_AN_H: { get: () => GRAMMAR_AN_H, set: (v) => { GRAMMAR_AN_H = v; } },
  GRAMMAR_ARTICLE_TWICE: { get: () => GRAMMAR_ARTICLE_TWICE, set: (v) => { GRAMMAR_ARTICLE_TWICE = v; } },
  SPELL_PREFIX: { get: () => SPELL_PREFIX, set: (v) => { SPELL_PREFIX = v; } },
  SPELL_CAPS: { get: () => SPELL_CAPS, set: (v) => { SPELL_CAPS = v; } },
  SPELL_SUGGEST_MAX: { get: () => SPELL_SUGGEST_MAX, set: (v) => { SPELL_SUGGEST_MAX = v; } },
  SPELL_CAPS_COMMON: { get: () => SPELL_CAPS_COMMON, set: (v) => { SPELL_CAPS_COMMON = v; } },
  SPELL_FOREIGN: { get: () => SPELL_FOREIGN, set: (v) => { SPELL_FOREIGN = v; } },
  SPELL_SUFFIX: { get: () => SPELL_SUFFIX, set: (v) => { SPELL_SUFFIX = v; } },
  SPELL_REPEAT: { get: () => SPELL_REPEAT, set: (v) => { SPELL_REPEAT = v; } },
  SPELL_NEAR_COMMON: { get: () => SPELL_NEAR_COMMON, set: (v) => { SPELL_NEAR_COMMON = v; } },
  SPELL_NEAR_RARE: { get: () => SPELL_NEAR_RARE, set: (v) => { SPELL_NEAR_RARE = v; } },
  SPELL_EDIT_BONUS: { get: () => SPELL_EDIT_BONUS, set: (v) => { SPELL_EDIT_BONUS = v; } },
  SPELL_FIRST_LETTER: { get: () => SPELL_FIRST_LETTER, set: (v) => { SPELL_FIRST_LETTER = v; } },
  SPELL_TWO_EDITS: { get: () => SPELL_TWO_EDITS, set: (v) => { SPELL_TWO_EDITS = v; } },
  SPELL_TWO_MIN: { get: () => SPELL_TWO_MIN, set: (v) => { SPELL_TWO_MIN = v; } },
  SPELL_KEYS: { get: () => SPELL_KEYS, set: (v) => { SPELL_KEYS = v; } },
  SPELL_VOWEL: { get: () => SPELL_VOWEL, set: (v) => { SPELL_VOWEL = v; } },
  SPELL_FIX_MIN: { get: () => SPELL_FIX_MIN, set: (v) => { SPELL_FIX_MIN = v; } },
  SPELL_SPLIT_MIN: { get: () => SPELL_SPLIT_MIN, set: (v) => { SPELL_SPLIT_MIN = v; } },
  SPELL_TWO_KEEP_FIRST: { get: () => SPELL_TWO_KEEP_FIRST, set: (v) => { SPELL_TWO_KEEP_FIRST = v; } },
  SPELL_NEED_FIX: { get: () => SPELL_NEED_FIX, set: (v) => { SPELL_NEED_FIX = v; } },
  SPELL_NEAR_MIN: { get: () => SPELL_NEAR_MIN, set: (v) => { SPELL_NEAR_MIN = v; } },
  SPELL_NEAR_LONG_LEN: { get: () => SPELL_NEAR_LONG_LEN, set: (v) => { SPELL_NEAR_LONG_LEN = v; } },
  SPELL_NEAR_LONG: { get: () => SPELL_NEAR_LONG, set: (v) => { SPELL_NEAR_LONG = v; } },
  SPELL_START_COMMON: { get: () => SPELL_START_COMMON, set: (v) => { SPELL_START_COMMON = v; } },
  SPELL_INFLECT: { get: () => SPELL_INFLECT, set: (v) => { SPELL_INFLECT = v; } },
  SPELL_ALSO: { get: () => SPELL_ALSO, set: (v) => { SPELL_ALSO = v; } },
  SPELL_FIRST_SWAP: { get: () => SPELL_FIRST_SWAP, set: (v) => { SPELL_FIRST_SWAP = v; } },
  SPELL_APOSTROPHE: { get: () => SPELL_APOSTROPHE, set: (v) => { SPELL_APOSTROPHE = v; } },
  SPELL_AFTER_NUMBER: { get: () => SPELL_AFTER_NUMBER, set: (v) => { SPELL_AFTER_NUMBER = v; } },
  SPELL_ELIDED_FRONT: { get: () => SPELL_ELIDED_FRONT, set: (v) => { SPELL_ELIDED_FRONT = v; } },
  SPELL_ELIDED_END: { get: () => SPELL_ELIDED_END, set: (v) => { SPELL_ELIDED_END = v; } },
  SPELL_FOREIGN_NEAR: { get: () => SPELL_FOREIGN_NEAR, set: (v) => { SPELL_FOREIGN_NEAR = v; } },
  GRAMMAR_PAST: { get: () => GRAMMAR_PAST, set: (v) => { GRAMMAR_PAST = v; } },
  GRAMMAR_IT_RULES: { get: () => GRAMMAR_IT_RULES, set: (v) => { GRAMMAR_IT_RULES = v; } },
  GRAMMAR_IT_AFTER: { get: () => GRAMMAR_IT_AFTER, set: (v) => { GRAMMAR_IT_AFTER = v; } },
  GRAMMAR_IT_VERBS: { get: () => GRAMMAR_IT_VERBS, set: (v) => { GRAMMAR_IT_VERBS = v; } },
  GRAMMAR_HAVE_RULES: { get: () => GRAMMAR_HAVE_RULES, set: (v) => { GRAMMAR_HAVE_RULES = v; } },
  GRAMMAR_HAVE_BE: { get: () => GRAMMAR_HAVE_BE, set: (v) => { GRAMMAR_HAVE_BE = v; } },
  GRAMMAR_HAVE_CLAUSE: { get: () => GRAMMAR_HAVE_CLAUSE, set: (v) => { GRAMMAR_HAVE_CLAUSE = v; } },
  GRAMMAR_HAVE_ADJ: { get: () => GRAMMAR_HAVE_ADJ, set: (v) => { GRAMMAR_HAVE_ADJ = v; } },
  GRAMMAR_ABSOLUTE_RULES: { get: () => GRAMMAR_ABSOLUTE_RULES, set: (v) => { GRAMMAR_ABSOLUTE_RULES = v; } },
  GRAMMAR_ABSOLUTE: { get: () => GRAMMAR_ABSOLUTE, set: (v) => { GRAMMAR_ABSOLUTE = v; } },
  GRAMMAR_HE_RULES: { get: () => GRAMMAR_HE_RULES, set: (v) => { GRAMMAR_HE_RULES = v; } },
  GRAMMAR_INVERTED: { get: () => GRAMMAR_INVERTED, set: (v) => { GRAMMAR_INVERTED = v; } },
  GRAMMAR_NEED_MODAL: { get: () => GRAMMAR_NEED_MODAL, set: (v) => { GRAMMAR_NEED_MODAL = v; } },
  GRAMMAR_NEED_AFTER: { get: () => GRAMMAR_NEED_AFTER, set: (v) => { GRAMMAR_NEED_AFTER = v; } },
  GRAMMAR_SUBJ_MORE_RULES: { get: () => GRAMMAR_SUBJ_MORE_RULES, set: (v) => { GRAMMAR_SUBJ_MORE_RULES = v; } },
  GRAMMAR_SUBJ_CUE_MORE: { get: () => GRAMMAR_SUBJ_CUE_MORE, set: (v) => { GRAMMAR_SUBJ_CUE_MORE = v; } },
  GRAMMAR_SUBJ_NOT: { get: () => GRAMMAR_SUBJ_NOT, set: (v) => { GRAMMAR_SUBJ_NOT = v; } },
  GRAMMAR_AN_AND: { get: () => GRAMMAR_AN_AND, set: (v) => { GRAMMAR_AN_AND = v; } },
  GRAMMAR_A_ELIDED: { get: () => GRAMMAR_A_ELIDED, set: (v) => { GRAMMAR_A_ELIDED = v; } },
  GRAMMAR_AN_ACCENT: { get: () => GRAMMAR_AN_ACCENT, set: (v) => { GRAMMAR_AN_ACCENT = v; } },
  GRAMMAR_BROKEN_WORD: { get: () => GRAMMAR_BROKEN_WORD, set: (v) => { GRAMMAR_BROKEN_WORD = v; } },
  GRAMMAR_OLD_ED: { get: () => GRAMMAR_OLD_ED, set: (v) => { GRAMMAR_OLD_ED = v; } },
  GRAMMAR_NAME_WORD: { get: () => GRAMMAR_NAME_WORD, set: (v) => { GRAMMAR_NAME_WORD = v; } },
  GRAMMAR_MID_SENTENCE: { get: () => GRAMMAR_MID_SENTENCE, set: (v) => { GRAMMAR_MID_SENTENCE = v; } },
  GRAMMAR_HAD_RATHER: { get: () => GRAMMAR_HAD_RATHER, set: (v) => { GRAMMAR_HAD_RATHER = v; } },
  GRAMMAR_HAVE_CLAUSE_ADV: { get: () => GRAMMAR_HAVE_CLAUSE_ADV, set: (v) => { GRAMMAR_HAVE_CLAUSE_ADV = v; } },
  GRAMMAR_NAME_MODAL_RULES: { get: () => GRAMMAR_NAME_MODAL_RULES, set: (v) => { GRAMMAR_NAME_MODAL_RULES = v; } },
  GRAMMAR_NAME_MODAL: { get: () => GRAMMAR_NAME_MODAL, set: (v) => { GRAMMAR_NAME_MODAL = v; } },
  GRAMMAR_IT_OLD: { get: () => GRAMMAR_IT_OLD, set: (v) => { GRAMMAR_IT_OLD = v; } },
  GRAMMAR_TO_RULES: { get: () => GRAMMAR_TO_RULES, set: (v) => { GRAMMAR_TO_RULES = v; } },
  GRAMMAR_FIX_FIRST: { get: () => GRAMMAR_FIX_FIRST, set: (v) => { GRAMMAR_FIX_FIRST = v; } },
  GRAMMAR_IN_DIALOGUE: { get: () => GRAMMAR_IN_DIALOGUE, set: (v) => { GRAMMAR_IN_DIALOGUE = v; } },
  GRAMMAR_PAST_ONLY_RULES: { get: () => GRAMMAR_PAST_ONLY_RULES, set: (v) => { GRAMMAR_PAST_ONLY_RULES = v; } },
  GRAMMAR_IRREGULAR_PAST: { get: () => GRAMMAR_IRREGULAR_PAST, set: (v) => { GRAMMAR_IRREGULAR_PAST = v; } },
  GRAMMAR_HAS_ONLY_RULES: { get: () => GRAMMAR_HAS_ONLY_RULES, set: (v) => { GRAMMAR_HAS_ONLY_RULES = v; } },
  GRAMMAR_THERE_WAS_BEFORE: { get: () => GRAMMAR_THERE_WAS_BEFORE, set: (v) => { GRAMMAR_THERE_WAS_BEFORE = v; } },
  GRAMMAR_DO_RULES: { get: () => GRAMMAR_DO_RULES, set: (v) => { GRAMMAR_DO_RULES = v; } },
  GRAMMAR_DO_SO: { get: () => GRAMMAR_DO_SO, set: (v) => { GRAMMAR_DO_SO = v; } },
  GRAMMAR_THERE_RULES: { get: () => GRAMMAR_THERE_RULES, set: (v) => { GRAMMAR_THERE_RULES = v; } },
  GRAMMAR_THERE_SINGULAR: { get: () => GRAMMAR_THERE_SINGULAR, set: (v) => { GRAMMAR_THERE_SINGULAR = v; } },
  GRAMMAR_THERE_POSSESSIVE: { get: () => GRAMMAR_THERE_POSSESSIVE, set: (v) => { GRAMMAR_THERE_POSSESSIVE = v; } },
  GRAMMAR_NEED_TO_RULES: { get: () => GRAMMAR_NEED_TO_RULES, set: (v) => { GRAMMAR_NEED_TO_RULES = v; } },
  GRAMMAR_NEED_TO: { get: () => GRAMMAR_NEED_TO, set: (v) => { GRAMMAR_NEED_TO = v; } },
  GRAMMAR_OWN: { get: () => GRAMMAR_OWN, set: (v) => { GRAMMAR_OWN = v; } },
  GRAMMAR_TENSE_RULES: { get: () => GRAMMAR_TENSE_RULES, set: (v) => { GRAMMAR_TENSE_RULES = v; } },
  GRAMMAR_PAST_TELLS: { get: () => GRAMMAR_PAST_TELLS, set: (v) => { GRAMMAR_PAST_TELLS = v; } },
  GRAMMAR_PRESENT_TELLS: { get: () => GRAMMAR_PRESENT_TELLS, set: (v) => { GRAMMAR_PRESENT_TELLS = v; } },
  GRAMMAR_PRESENT_FORM: { get: () => GRAMMAR_PRESENT_FORM, set: (v) => { GRAMMAR_PRESENT_FORM = v; } },
  GRAMMAR_TENSE_NOT: { get: () => GRAMMAR_TENSE_NOT, set: (v) => { GRAMMAR_TENSE_NOT = v; } },
  GRAMMAR_AN_AND_MORE: { get: () => GRAMMAR_AN_AND_MORE, set: (v) => { GRAMMAR_AN_AND_MORE = v; } },
  GRAMMAR_A_LETTERS: { get: () => GRAMMAR_A_LETTERS, set: (v) => { GRAMMAR_A_LETTERS = v; } },
  GRAMMAR_AN_X: { get: () => GRAMMAR_AN_X, set: (v) => { GRAMMAR_AN_X = v; } },
  GRAMMAR_DROP_CAP_BEFORE: { get: () => GRAMMAR_DROP_CAP_BEFORE, set: (v) => { GRAMMAR_DROP_CAP_BEFORE = v; } },
  GRAMMAR_DROP_CAP_AFTER: { get: () => GRAMMAR_DROP_CAP_AFTER, set: (v) => { GRAMMAR_DROP_CAP_AFTER = v; } },
  GRAMMAR_HAVE_NOUN: { get: () => GRAMMAR_HAVE_NOUN, set: (v) => { GRAMMAR_HAVE_NOUN = v; } },
  GRAMMAR_HAVE_NOUN_PAIR: { get: () => GRAMMAR_HAVE_NOUN_PAIR, set: (v) => { GRAMMAR_HAVE_NOUN_PAIR = v; } },
  GRAMMAR_MODAL_RULES_E: { get: () => GRAMMAR_MODAL_RULES_E, set: (v) => { GRAMMAR_MODAL_RULES_E = v; } },
  GRAMMAR_MODAL_ENDS: { get: () => GRAMMAR_MODAL_ENDS, set: (v) => { GRAMMAR_MODAL_ENDS = v; } },
  GRAMMAR_WILL_NOUN: { get: () => GRAMMAR_WILL_NOUN, set: (v) => { GRAMMAR_WILL_NOUN = v; } },
  GRAMMAR_RINGED: { get: () => GRAMMAR_RINGED, set: (v) => { GRAMMAR_RINGED = v; } },
  GRAMMAR_MODAL_CARRIED: { get: () => GRAMMAR_MODAL_CARRIED, set: (v) => { GRAMMAR_MODAL_CARRIED = v; } },
  GRAMMAR_LEFT_NOUN: { get: () => GRAMMAR_LEFT_NOUN, set: (v) => { GRAMMAR_LEFT_NOUN = v; } },
  GRAMMAR_TO_RULES_E: { get: () => GRAMMAR_TO_RULES_E, set: (v) => { GRAMMAR_TO_RULES_E = v; } },
  GRAMMAR_TO_ENDS: { get: () => GRAMMAR_TO_ENDS, set: (v) => { GRAMMAR_TO_ENDS = v; } },
  GRAMMAR_HAD_ENDS: { get: () => GRAMMAR_HAD_ENDS, set: (v) => { GRAMMAR_HAD_ENDS = v; } },
  GRAMMAR_SUBJ_TILL: { get: () => GRAMMAR_SUBJ_TILL, set: (v) => { GRAMMAR_SUBJ_TILL = v; } },
  GRAMMAR_DARE_STARS: { get: () => GRAMMAR_DARE_STARS, set: (v) => { GRAMMAR_DARE_STARS = v; } },
  GRAMMAR_NOT_BASE_E: { get: () => GRAMMAR_NOT_BASE_E, set: (v) => { GRAMMAR_NOT_BASE_E = v; } },
  GRAMMAR_VERB_ONLY_RULES: { get: () => GRAMMAR_VERB_ONLY_RULES, set: (v) => { GRAMMAR_VERB_ONLY_RULES = v; } },
  GRAMMAR_VERB_TOO: { get: () => GRAMMAR_VERB_TOO, set: (v) => { GRAMMAR_VERB_TOO = v; } },
  GRAMMAR_BEING_NOUN: { get: () => GRAMMAR_BEING_NOUN, set: (v) => { GRAMMAR_BEING_NOUN = v; } },
  GRAMMAR_DID_WAS: { get: () => GRAMMAR_DID_WAS, set: (v) => { GRAMMAR_DID_WAS = v; } },
  SPELL_LEFT_TO_GRAMMAR: { get: () => SPELL_LEFT_TO_GRAMMAR, set: (v) => { SPELL_LEFT_TO_GRAMMAR = v; } },
  GRAMMAR_FIX_LAST: { get: () => GRAMMAR_FIX_LAST, set: (v) => { GRAMMAR_FIX_LAST = v; } },
  GRAMMAR_FIX_ED_LAST: { get: () => GRAMMAR_FIX_ED_LAST, set: (v) => { GRAMMAR_FIX_ED_LAST = v; } },
  GRAMMAR_TO_PREP: { get: () => GRAMMAR_TO_PREP, set: (v) => { GRAMMAR_TO_PREP = v; } },
  TAG_AFTER_QUOTE: { get: () => TAG_AFTER_QUOTE, set: (v) => { TAG_AFTER_QUOTE = v; } },
  NUMBER_MONTH: { get: () => NUMBER_MONTH, set: (v) => { NUMBER_MONTH = v; } },
  NUMBER_CONTEXT: { get: () => NUMBER_CONTEXT, set: (v) => { NUMBER_CONTEXT = v; } },
  NUMBER_UNIT: { get: () => NUMBER_UNIT, set: (v) => { NUMBER_UNIT = v; } },
  UNFINISHED_MISSING_STOP: { waiting: 'slips' },
  UNFINISHED_VERSE: { get: () => UNFINISHED_VERSE, set: (v) => { UNFINISHED_VERSE = v; } },
  UNFINISHED_DEITY: { get: () => UNFINISHED_DEITY, set: (v) => { UNFINISHED_DEITY = v; } },
  CONT_MALE_TITLES: { get: () => CONT_MALE_TITLES, set: (v) => { CONT_MALE_TITLES = v; } },
  CONT_FEMALE_TITLES: { get: () => CONT_FEMALE_TITLES, set: (v) => { CONT_FEMALE_TITLES = v; } },
  CONT_PLACE_WORD: { get: () => CONT_PLACE_WORD, set: (v) => { CONT_PLACE_WORD = v; } },
  WHO_PRONOUN: { get: () => WHO_PRONOUN, set: (v) => { WHO_PRONOUN = v; } },
  CONT_TIME: { get: () => CONT_TIME, set: (v) => { CONT_TIME = v; } },
  LOOKS_CHANGE: { get: () => LOOKS_CHANGE, set: (v) => { LOOKS_CHANGE = v; } },
  LOOKS_TIME_PASSED: { get: () => LOOKS_TIME_PASSED, set: (v) => { LOOKS_TIME_PASSED = v; } },
  HOP_OPINION_VERB: { waiting: 'dialogue' },
  HOP_THINKING_AFTER: { waiting: 'dialogue' },
  HOP_KNEW_FACT: { waiting: 'dialogue' },
  HOP_KNEW_WELL: { waiting: 'dialogue' },
  HOP_SEEMED: { waiting: 'dialogue' },
  HOP_DONE_TO: { waiting: 'dialogue' },
  HOP_OBJECT_AFTER: { get: () => HOP_OBJECT_AFTER, set: (v) => { HOP_OBJECT_AFTER = v; } },
  HOP_NOT_SOMEONE: { get: () => HOP_NOT_SOMEONE, set: (v) => { HOP_NOT_SOMEONE = v; } },
  DEATH_CUES: { get: () => DEATH_CUES, set: (v) => { DEATH_CUES = v; } },
  GONE_WHERE: { get: () => GONE_WHERE, set: (v) => { GONE_WHERE = v; } },
  DEATH_WHAT_IF: { get: () => DEATH_WHAT_IF, set: (v) => { DEATH_WHAT_IF = v; } },
  CLOCK_NOT_NOW: { get: () => CLOCK_NOT_NOW, set: (v) => { CLOCK_NOT_NOW = v; } },
  PLACE_HERE: { get: () => PLACE_HERE, set: (v) => { PLACE_HERE = v; } },
  PLACE_AWAY: { get: () => PLACE_AWAY, set: (v) => { PLACE_AWAY = v; } },
  PLACE_SEEN: { get: () => PLACE_SEEN, set: (v) => { PLACE_SEEN = v; } },
  PLACE_SEEN_AFTER: { get: () => PLACE_SEEN_AFTER, set: (v) => { PLACE_SEEN_AFTER = v; } },
  PLACE_BEFORE: { get: () => PLACE_BEFORE, set: (v) => { PLACE_BEFORE = v; } },
  PLACE_LEAVE: { get: () => PLACE_LEAVE, set: (v) => { PLACE_LEAVE = v; } },
  GLOSSARY_SHAPE: { get: () => GLOSSARY_SHAPE, set: (v) => { GLOSSARY_SHAPE = v; } },
  GLOSSARY_TITLES: { get: () => GLOSSARY_TITLES, set: (v) => { GLOSSARY_TITLES = v; } },
  THREAD_TERM_NOT: { get: () => THREAD_TERM_NOT, set: (v) => { THREAD_TERM_NOT = v; } },
  THING_HANDLE: { get: () => THING_HANDLE, set: (v) => { THING_HANDLE = v; } },
  THING_AFTER: { get: () => THING_AFTER, set: (v) => { THING_AFTER = v; } },
  PAYOFF_ACT: { get: () => PAYOFF_ACT, set: (v) => { PAYOFF_ACT = v; } },
  SYLLABLE_PREFIX: { waiting: 'sentences' },
  MIN_WORD_LEN_FOR_REPETITION: { get: () => MIN_WORD_LEN_FOR_REPETITION, set: (v) => { MIN_WORD_LEN_FOR_REPETITION = v; } },
  NEARBY_SENTENCE_SPAN: { get: () => NEARBY_SENTENCE_SPAN, set: (v) => { NEARBY_SENTENCE_SPAN = v; } },
  REPEAT_COMMON_RANK: { get: () => REPEAT_COMMON_RANK, set: (v) => { REPEAT_COMMON_RANK = v; } },
  READING_WPM: { get: () => READING_WPM, set: (v) => { READING_WPM = v; } },
  SAME_START_RUN: { get: () => SAME_START_RUN, set: (v) => { SAME_START_RUN = v; } },
  RHYTHM_RUN: { get: () => RHYTHM_RUN, set: (v) => { RHYTHM_RUN = v; } },
  RHYTHM_SPREAD: { get: () => RHYTHM_SPREAD, set: (v) => { RHYTHM_SPREAD = v; } },
  LONG_SENTENCE: { get: () => LONG_SENTENCE, set: (v) => { LONG_SENTENCE = v; } },
  VERY_LONG_SENTENCE: { get: () => VERY_LONG_SENTENCE, set: (v) => { VERY_LONG_SENTENCE = v; } },
  LONG_PARAGRAPH: { get: () => LONG_PARAGRAPH, set: (v) => { LONG_PARAGRAPH = v; } },
  TENSE_MIN: { get: () => TENSE_MIN, set: (v) => { TENSE_MIN = v; } },
  TENSE_SECTION: { get: () => TENSE_SECTION, set: (v) => { TENSE_SECTION = v; } },
  CRUTCH_FACTOR: { get: () => CRUTCH_FACTOR, set: (v) => { CRUTCH_FACTOR = v; } },
  CRUTCH_MIN: { get: () => CRUTCH_MIN, set: (v) => { CRUTCH_MIN = v; } },
  PACING_MIN_WORDS: { get: () => PACING_MIN_WORDS, set: (v) => { PACING_MIN_WORDS = v; } },
  NAME_MIN: { get: () => NAME_MIN, set: (v) => { NAME_MIN = v; } },
  NAME_LAST_VOWEL_MIN: { get: () => NAME_LAST_VOWEL_MIN, set: (v) => { NAME_LAST_VOWEL_MIN = v; } },
  NAME_LOWER_RATIO: { get: () => NAME_LOWER_RATIO, set: (v) => { NAME_LOWER_RATIO = v; } },
  NAME_END_LETTERS: { get: () => NAME_END_LETTERS, set: (v) => { NAME_END_LETTERS = v; } },
  NAME_SOUND_LETTERS: { get: () => NAME_SOUND_LETTERS, set: (v) => { NAME_SOUND_LETTERS = v; } },
  NAME_FUZZY_LETTERS: { get: () => NAME_FUZZY_LETTERS, set: (v) => { NAME_FUZZY_LETTERS = v; } },
  NAME_FUZZY_RATIO: { get: () => NAME_FUZZY_RATIO, set: (v) => { NAME_FUZZY_RATIO = v; } },
  NAME_OPENER_RANK: { get: () => NAME_OPENER_RANK, set: (v) => { NAME_OPENER_RANK = v; } },
  MONOLOGUE_WORDS: { get: () => MONOLOGUE_WORDS, set: (v) => { MONOLOGUE_WORDS = v; } },
  MONOLOGUE_TAG_WORDS: { get: () => MONOLOGUE_TAG_WORDS, set: (v) => { MONOLOGUE_TAG_WORDS = v; } },
  DUPLICATE_MIN_WORDS: { get: () => DUPLICATE_MIN_WORDS, set: (v) => { DUPLICATE_MIN_WORDS = v; } },
  CONT_WORDS: { get: () => CONT_WORDS, set: (v) => { CONT_WORDS = v; } },
  WHO_RECENT: { get: () => WHO_RECENT, set: (v) => { WHO_RECENT = v; } },
  PROSE_MIN_RATE_WORDS: { get: () => PROSE_MIN_RATE_WORDS, set: (v) => { PROSE_MIN_RATE_WORDS = v; } },
  PROSE_MIN_TAGS: { get: () => PROSE_MIN_TAGS, set: (v) => { PROSE_MIN_TAGS = v; } },
  PROSE_MIN_SENTENCES: { get: () => PROSE_MIN_SENTENCES, set: (v) => { PROSE_MIN_SENTENCES = v; } },
  PROSE_FINAL_DRAFT_FACTOR: { get: () => PROSE_FINAL_DRAFT_FACTOR, set: (v) => { PROSE_FINAL_DRAFT_FACTOR = v; } },
  STRUCTURE_MARGIN: { get: () => STRUCTURE_MARGIN, set: (v) => { STRUCTURE_MARGIN = v; } },
  PLACE_SHARE: { get: () => PLACE_SHARE, set: (v) => { PLACE_SHARE = v; } },
  PLACE_DIALOGUE: { get: () => PLACE_DIALOGUE, set: (v) => { PLACE_DIALOGUE = v; } },
  GLOSSARY_RARE_MIN: { get: () => GLOSSARY_RARE_MIN, set: (v) => { GLOSSARY_RARE_MIN = v; } },
  THREAD_DROPPED_BY: { get: () => THREAD_DROPPED_BY, set: (v) => { THREAD_DROPPED_BY = v; } },
  THREAD_LATE_FROM: { get: () => THREAD_LATE_FROM, set: (v) => { THREAD_LATE_FROM = v; } },
  THREAD_LATE_MIN: { get: () => THREAD_LATE_MIN, set: (v) => { THREAD_LATE_MIN = v; } },
  THREAD_TERM_MIN: { get: () => THREAD_TERM_MIN, set: (v) => { THREAD_TERM_MIN = v; } },
  THREAD_TERM_WITHIN: { get: () => THREAD_TERM_WITHIN, set: (v) => { THREAD_TERM_WITHIN = v; } },
  THREAD_TERM_GONE: { get: () => THREAD_TERM_GONE, set: (v) => { THREAD_TERM_GONE = v; } },
  THING_MIN: { get: () => THING_MIN, set: (v) => { THING_MIN = v; } },
  UNCOMMON_MIN_LETTERS: { get: () => UNCOMMON_MIN_LETTERS, set: (v) => { UNCOMMON_MIN_LETTERS = v; } },
  SHAPE_MOOD_MIN: { get: () => SHAPE_MOOD_MIN, set: (v) => { SHAPE_MOOD_MIN = v; } },
  EVENT_MIN: { get: () => EVENT_MIN, set: (v) => { EVENT_MIN = v; } },
  EVENT_MORE: { get: () => EVENT_MORE, set: (v) => { EVENT_MORE = v; } },
  SHAPE_ARC_MIN: { get: () => SHAPE_ARC_MIN, set: (v) => { SHAPE_ARC_MIN = v; } },
  SHAPE_ARC_CHAPTERS: { get: () => SHAPE_ARC_CHAPTERS, set: (v) => { SHAPE_ARC_CHAPTERS = v; } },
  WHITE_ROOM_WINDOW: { get: () => WHITE_ROOM_WINDOW, set: (v) => { WHITE_ROOM_WINDOW = v; } },
  WHITE_ROOM_BELOW: { get: () => WHITE_ROOM_BELOW, set: (v) => { WHITE_ROOM_BELOW = v; } },
  WHITE_ROOM_STEP: { get: () => WHITE_ROOM_STEP, set: (v) => { WHITE_ROOM_STEP = v; } },
  ABSTRACT_IN_A_SENTENCE: { get: () => ABSTRACT_IN_A_SENTENCE, set: (v) => { ABSTRACT_IN_A_SENTENCE = v; } },
  VOICE_MIN: { get: () => VOICE_MIN, set: (v) => { VOICE_MIN = v; } },
  TONE_PAST_BEFORE: { get: () => TONE_PAST_BEFORE, set: (v) => { TONE_PAST_BEFORE = v; } },
  VOICE_OWN: { get: () => VOICE_OWN, set: (v) => { VOICE_OWN = v; } },
  SPEAKER_VOICE_OWN: { get: () => SPEAKER_VOICE_OWN, set: (v) => { SPEAKER_VOICE_OWN = v; } },
  SPEAKER_VOICE_OTHER: { get: () => SPEAKER_VOICE_OTHER, set: (v) => { SPEAKER_VOICE_OTHER = v; } },
  SPEAKER_VOICE_RATE: { get: () => SPEAKER_VOICE_RATE, set: (v) => { SPEAKER_VOICE_RATE = v; } },
  SPEAKER_VOICE_CHANCE: { get: () => SPEAKER_VOICE_CHANCE, set: (v) => { SPEAKER_VOICE_CHANCE = v; } },
  SPEAKER_VOICE_COMMON: { get: () => SPEAKER_VOICE_COMMON, set: (v) => { SPEAKER_VOICE_COMMON = v; } },
  PLACE_WORDS: { get: () => PLACE_WORDS, set: (v) => { PLACE_WORDS = v; } },
  PLACE_NEAR: { get: () => PLACE_NEAR, set: (v) => { PLACE_NEAR = v; } },
  STRONGER_VERBS: proseRuleTableValue('STRONGER_VERBS'),
  STRONGER_VERB_PARTS: proseRuleTableValue('STRONGER_VERB_PARTS'),
  STRONGER_VERBS_WIKTIONARY: proseRuleTableValue('STRONGER_VERBS_WIKTIONARY'),
  SV_LOOK_AT: { get: () => SV_LOOK_AT, set: (v) => { SV_LOOK_AT = v; } },
  NARRATOR_TAG: { waiting: 'dialogue' },
  SPEAKER_UNNAMED: { waiting: 'dialogue' },
  SHAPE_ARCS: { get: () => SHAPE_ARCS, set: (v) => { SHAPE_ARCS = v; } },
  READING_AGE_RATES: proseRuleTableValue('READING_AGE_RATES'),
  TONE_WORDS: proseRuleTableValue('TONE_WORDS'),
  STRONG_WORDS: proseRuleTableValue('STRONG_WORDS'),
  IRREGULAR_PAST: { get: () => IRREGULAR_PAST, set: (v) => { IRREGULAR_PAST = v; } },
  PAST_SAME: { get: () => PAST_SAME, set: (v) => { PAST_SAME = v; } },
  DOUBLES_LAST: { waiting: 'slips' },
  SV_OBJECTS: { get: () => SV_OBJECTS, set: (v) => { SV_OBJECTS = v; } },
  SV_LITTLE: { get: () => SV_LITTLE, set: (v) => { SV_LITTLE = v; } },
  SV_KEEPS: { get: () => SV_KEEPS, set: (v) => { SV_KEEPS = v; } },
  SV_DROPS_AT: { get: () => SV_DROPS_AT, set: (v) => { SV_DROPS_AT = v; } },
  SV_DOERS: { get: () => SV_DOERS, set: (v) => { SV_DOERS = v; } },
  SV_AUX: { get: () => SV_AUX, set: (v) => { SV_AUX = v; } },
  SV_BE: { get: () => SV_BE, set: (v) => { SV_BE = v; } },
  SV_DET: { get: () => SV_DET, set: (v) => { SV_DET = v; } },
  QUOTE_MARK_FIX: { get: () => QUOTE_MARK_FIX, set: (v) => { QUOTE_MARK_FIX = v; } },
  UNFINISHED_LABELS: { get: () => UNFINISHED_LABELS, set: (v) => { UNFINISHED_LABELS = v; } },
  ADVERB_RE: { get: () => ADVERB_RE, set: (v) => { ADVERB_RE = v; } },
  NAME_PAIR_AT: { waiting: 'dialogue' },
  NAME_AFTER_TAG: { waiting: 'dialogue' },
  STAGE_NEEDS_DOER: { waiting: 'stage directions and dated or hurtful words' },
  INCLUSIVE_ANY_CASE: { get: () => INCLUSIVE_ANY_CASE, set: (v) => { INCLUSIVE_ANY_CASE = v; } },
  WORD_FACT_NOUNS: { waiting: 'word facts' },
  WORD_FACT_EXACT: { waiting: 'word facts' },
  WORD_FACTS: proseRuleTableValue('WORD_FACTS'),
  ONE_OR_TWO_RULES: { get: () => ONE_OR_TWO_RULES, set: (v) => { ONE_OR_TWO_RULES = v; } },
};

// The values measured for one version of the finding code; a file's are used
// only when its PROSE_LINES_FOR is this program's PROSE_FINDING_CODE.
const PROSE_LINE_VALUES = Object.freeze(['PROSE_THRESHOLDS_DRAFT', 'PROSE_THRESHOLDS_PART_DRAFT', 'PROSE_THRESHOLDS_SCENE_DRAFT',
  'PROSE_LIGHT_COUNTS', 'PROSE_LIGHT_COUNTS_PART', 'PROSE_LIGHT_COUNTS_SCENE']);
// Tables keyed by the checks' or a light's ids: a file's must keep exactly the built-in keys.
const PROSE_RULE_RECORDS = Object.freeze([...PROSE_LINE_VALUES, 'PROSE_EXPLAIN']);
// Texts that are pieces of search patterns, checked as patterns.
const PROSE_RULE_PATTERN_PIECES = Object.freeze(['CONT_TITLE_WORDS', 'PLACE_NAME_WORDS', 'CONT_NOUNS_HE', 'CONT_NOUNS_SHE',
  'CONT_NOUNS_ANY', 'CAST_ROLES_M', 'CAST_ROLES_F', 'CAST_ROLE_POSS', 'CONT_SUBJ_ADV', 'LOOKS_OTHER_ANY', 'HOP_INNER',
  'HOP_BETWEEN', 'HOP_BODY', 'ALIAS_ROLES', 'PLACE_WHERE', 'PLACE_OWN']);

// A list as words: from a Set or a list.
function proseRuleWords(list) {
  return [...list];
}

// Refills a Set, a list, a Map or a table in place.
function proseRefillInPlace(target, items) {
  if (target instanceof Set || target instanceof Map || Array.isArray(target)) {
    proseRefill(target, items);
    return;
  }
  for (const key of Object.keys(target)) delete target[key];
  Object.assign(target, items);
}

// The word lists a rules file may replace, with their kinds; getters hand the
// list in the file's form, setters take that form and refill the list in place.
const PROSE_RULE_LISTS = {
  notAdverb: { kind: 'words', get: () => proseRuleWords(LY_EXCLUDE), set: (v) => proseRefill(LY_EXCLUDE, v) },
  passiveIrregular: { kind: 'words', get: () => proseRuleWords(PASSIVE_IRREGULAR), set: (v) => proseRefill(PASSIVE_IRREGULAR, v) },
  notPassive: { kind: 'words', get: () => proseRuleWords(PASSIVE_NOT), set: (v) => proseRefill(PASSIVE_NOT, v) },
  notPassiveState: { kind: 'words', get: () => proseRuleWords(PASSIVE_STATE), set: (v) => proseRefill(PASSIVE_STATE, v) },
  filterWords: {
    kind: 'groups',
    get: () => [...FILTER_ROOTS].map(([root, forms]) => [root, ...forms]),
    set: (v) => proseRefill(FILTER_ROOTS, v.map((group) => [group[0], group.slice(1)])),
  },
  cliches: { kind: 'words', get: () => proseRuleWords(CLICHES), set: (v) => proseRefill(CLICHES, v) },
  clichesMore: {
    kind: 'words',
    get: () => proseAlternativesOf(proseRulesTables().CLICHES_RETEXT),
    set: (v) => proseRulesTableSet('CLICHES_RETEXT', v.join('|')),
    table: true,
  },
  saidBookisms: { kind: 'words', get: () => proseRuleWords(SAID_BOOKISMS), set: (v) => proseRefill(SAID_BOOKISMS, v) },
  tellingFeelings: { kind: 'words', get: () => proseRuleWords(EMOTIONS), set: (v) => proseRefill(EMOTIONS, v) },
  tellingFeelingNouns: { kind: 'words', get: () => proseRuleWords(FEELING_NOUNS), set: (v) => proseRefill(FEELING_NOUNS, v) },
  crutchRates: { kind: 'rates', get: () => ({ ...CRUTCH_BASELINE }), set: (v) => proseRefillInPlace(CRUTCH_BASELINE, v) },
  crutchForms: {
    kind: 'forms',
    get: () => Object.fromEntries(Object.entries(CRUTCH_FORMS).map(([word, forms]) => [word, [...forms]])),
    set: (v) => proseRefillInPlace(CRUTCH_FORMS, v),
  },
  inclusive: { kind: 'insteadOf', get: () => INCLUSIVE_WORDS.map(([terms, instead]) => [[...terms], [...instead]]), set: (v) => proseRefill(INCLUSIVE_WORDS, v) },
  spellingIzeStems: { kind: 'words', get: () => proseRuleWords(SPELL_IZE_STEMS), set: (v) => { SPELL_IZE_STEMS = v; } },
  spellingIzeEndings: { kind: 'groups', get: () => SPELL_IZE_ENDINGS.map((pair) => [...pair]), set: (v) => { SPELL_IZE_ENDINGS = v; } },
  spellingUsUk: {
    kind: 'usUk',
    get: () => SPELL_US_UK.map(([us, uk, endings]) => [[us, uk], [...endings]]),
    set: (v) => { SPELL_US_UK = v.map(([[us, uk], endings]) => [us, uk, endings]); },
  },
  spellingUsUkMore: {
    kind: 'groups',
    get: () => [...(spellingUsUkMore || proseTables().spellingPairs.usuk)],
    set: (v) => { spellingUsUkMore = new Map(v.filter((pair) => pair.length === 2)); },
  },
  spellingIzeMore: {
    kind: 'groups',
    get: () => [...(spellingIzeMore || proseTables().spellingPairs.ize)],
    set: (v) => { spellingIzeMore = new Map(v.filter((pair) => pair.length === 2)); },
  },
  twoWays: { kind: 'groups', get: () => TWO_WAYS_KNOWN.map((group) => [...group]), set: (v) => { TWO_WAYS_KNOWN = v; } },
  twoWaysHyphenOk: { kind: 'words', get: () => proseRuleWords(TWO_WAYS_PREFIX_OK), set: (v) => proseRefill(TWO_WAYS_PREFIX_OK, v) },
  doubledOk: { kind: 'words', get: () => proseRuleWords(DOUBLED_OK), set: (v) => proseRefill(DOUBLED_OK, v) },
  doubledForWeight: { kind: 'words', get: () => proseRuleWords(DOUBLED_FOR_WEIGHT), set: (v) => proseRefill(DOUBLED_FOR_WEIGHT, v) },
  notAName: { kind: 'words', get: () => proseRuleWords(NAME_NOT), set: (v) => proseRefill(NAME_NOT, v.map((w) => w.toLowerCase())) },
};

// The names of a registry whose values are in this program (not waiting).
function proseRulesKnown(registry) {
  return Object.keys(registry).filter((name) => !registry[name].waiting);
}

// Sets a registered value: a Set, Map, list or table in use is refilled in
// place (whatever holds it sees the new items), anything else, and a frozen
// table, replaced.
function proseSetRuleValue(name, value) {
  const entry = PROSE_RULE_VALUES[name];
  if (!entry.table) {
    const now = entry.get();
    const container = now instanceof Set || now instanceof Map || Array.isArray(now)
      || (now !== null && typeof now === 'object' && !(now instanceof RegExp));
    const same = container && (now instanceof Set ? value instanceof Set : now instanceof Map ? value instanceof Map
      : Array.isArray(now) ? Array.isArray(value) : value !== null && typeof value === 'object' && !Array.isArray(value));
    if (same && !Object.isFrozen(now)) {
      proseRefillInPlace(now, value);
      return;
    }
    if (Object.isFrozen(now) && value !== null && typeof value === 'object') value = Object.freeze(value);
  }
  entry.set(value);
}
