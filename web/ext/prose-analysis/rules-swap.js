'use strict';
// Putting a rules file's rules in place of the built-in ones, as a whole and
// never merged, and the built-in ones back. The parts given have passed
// proseRulesProblem. Every list and value is set from the file or from the
// built-in copy, so nothing of an earlier file survives a swap; every memo and
// index made from the old rules is emptied; the checks version names the rules
// in use, so a report made with other rules is never shown as this one's.

// The rules id in use (null: the built-in rules).
let proseRulesIdNow = null;

// Patterns made from the values, in the order they are made again after a
// swap: {get, make} (make builds the pattern from the values in use and puts
// it in place), or {waiting: the checks that will bring it}.
const PROSE_RULES_DERIVED = {
  NUMBER_CONTEXT_MORE: { get: () => NUMBER_CONTEXT_MORE, make: () => { NUMBER_CONTEXT_MORE = numberContextMoreMade(); } },
  CONT_TITLE: { waiting: 'continuity and the cast' },
  CONT_TITLE_WORD: { waiting: 'continuity and the cast' },
  NOT_A_PLACE: { waiting: 'story clock and places' },
  CONT_NAME: { waiting: 'continuity and the cast' },
  CONT_PERSON_NOUN: { waiting: 'continuity and the cast' },
  CAST_FIRST: { waiting: 'continuity and the cast' },
  CAST_NAMES: { waiting: 'continuity and the cast' },
  CAST_ROLE_M_RE: { waiting: 'continuity and the cast' },
  CAST_ROLE_F_RE: { waiting: 'continuity and the cast' },
  WHO_NEWCOMER: { waiting: 'continuity and the cast' },
  CONT_OPENER: { waiting: 'continuity and the cast' },
  CONT_SUBJ_NAMED: { waiting: 'continuity and the cast' },
  CONT_SUBJ_PRONOUN: { waiting: 'continuity and the cast' },
  CONT_SUBJ_AND: { waiting: 'continuity and the cast' },
  CONT_NAME_IN: { waiting: 'continuity and the cast' },
  LOOKS_OTHER_HE: { waiting: 'characters' },
  LOOKS_OTHER_SHE: { waiting: 'characters' },
  HOP_EMBEDDED: { waiting: 'dialogue' },
  FAMILY_ROLE_RE: { waiting: 'characters' },
  PLACE_RE: { waiting: 'story clock and places' },
  CAST_ROLE_RULES: { waiting: 'continuity and the cast' },
};

// Makes every derived pattern again from the values in use, in order.
function proseRulesMakeDerived() {
  for (const name of proseRulesKnown(PROSE_RULES_DERIVED)) PROSE_RULES_DERIVED[name].make();
}

// "<name>: <why>" for the first pattern made from the values in use that
// fails the pattern check, or null.
function proseRulesDerivedProblem() {
  for (const name of proseRulesKnown(PROSE_RULES_DERIVED)) {
    const made = [].concat(PROSE_RULES_DERIVED[name].get());
    for (const re of made) {
      if (!(re instanceof RegExp)) continue;
      const problem = proseRulePatternProblem(re.source, re.flags, re.flags);
      if (problem) return `${name}: ${problem}`;
    }
  }
  return null;
}

// Whether a file's light lines count here: they were measured for this finding code.
function proseRulesLinesCount(values) {
  return Boolean(values) && values.PROSE_LINES_FOR === PROSE_FINDING_CODE;
}

// What holds a file's rules now: "patterns", "homophones", "lists.<name>",
// "values.<name>". Everything else already holds the built-in rules, so a
// swap leaves it alone (a swap back to the built-in rules costs only what the
// file changed).
let proseRulesFromFile = new Set();

// Puts the rules of `parts` (null: none) in place: each part, list and value
// from the file where it has one, else from the built-in copy. `whole`: every
// list and value is set again, whatever it holds now.
function proseRulesPutInPlace(parts, builtIn, whole) {
  const file = parts && typeof parts === 'object' ? parts : {};
  const before = proseRulesFromFile;
  const now = new Set();
  proseRulesFromFile = now;
  const due = (key, fromFile) => {
    if (fromFile) now.add(key);
    return fromFile || whole || before.has(key);
  };
  // The hand-written homophone rules, as a whole, in the file's order.
  SOUND_ALIKE_RULES = Array.isArray(file.patterns) ? file.patterns.map(proseRuleFromData) : proseRulesBuiltInRules;
  if (Array.isArray(file.patterns)) now.add('patterns');
  // The generated tables start from the built-in data; the file's go over them.
  const tablesBefore = proseRulesTables();
  proseRulesTableData = null;
  if (file.homophones) {
    now.add('homophones');
    proseRulesTableSet('SA_DATA_NEXT', file.homophones.next);
    proseRulesTableSet('SA_DATA_PREV', file.homophones.prev);
    proseRulesTableSet('SA_DATA_THREE', file.homophones.three);
    proseRulesTableSet('SA_DATA_FOUR', file.homophones.four);
  }
  const lists = file.lists && typeof file.lists === 'object' ? file.lists : {};
  for (const name of proseRulesKnown(PROSE_RULE_LISTS)) {
    const entry = PROSE_RULE_LISTS[name];
    const fromFile = Object.hasOwn(lists, name);
    // A list kept in the generated tables is built in once the tables are.
    if (due(`lists.${name}`, fromFile) && (fromFile || !entry.table)) entry.set(proseDataCopy(fromFile ? lists[name] : builtIn.lists[name]));
  }
  const values = file.values && typeof file.values === 'object' ? file.values : {};
  const lines = proseRulesLinesCount(values);
  for (const name of proseRulesKnown(PROSE_RULE_VALUES)) {
    const entry = PROSE_RULE_VALUES[name];
    const fromFile = Object.hasOwn(values, name) && name !== 'PROSE_LINES_FOR' && (lines || !PROSE_LINE_VALUES.includes(name));
    if (due(`values.${name}`, fromFile) && (fromFile || !entry.table)) {
      proseSetRuleValue(name, proseRuleValueFromData(name, fromFile ? values[name] : builtIn.values[name]));
    }
  }
  // The lists read from the tables (when the tables changed), everything made
  // from the values, and every memo and index made from the old rules.
  if (whole || proseRulesTablesDiffer(tablesBefore, proseRulesTables())) proseRulesTablesRefill();
  proseResetMemos();
  proseRulesMakeDerived();
}

// Whether two sets of generated tables differ in any table.
function proseRulesTablesDiffer(a, b) {
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const key of keys) if (a[key] !== b[key]) return true;
  return false;
}

// Puts a file's rules in place (parts passed proseRulesProblem; null: the
// built-in rules back) and answers the new checks version. A swap that fails
// part way puts the built-in rules back whole, then throws its error.
function useProseRules(parts, id) {
  // A report made with a file's rules must never pass for one made with the built-in ones.
  if (parts && (typeof id !== 'string' || id === '')) throw new Error('rules without an id');
  const builtIn = proseRulesBuiltInData();
  try {
    proseRulesPutInPlace(parts || null, builtIn, false);
  } catch (e) {
    proseRulesPutInPlace(null, builtIn, true);
    proseRulesNoteId(null);
    throw e;
  }
  return proseRulesNoteId(parts ? id : null);
}

function proseRulesNoteId(id) {
  proseRulesIdNow = id || null;
  PROSE_CHECKS_VERSION = proseRulesIdNow ? `${PROSE_CHECKS_BASE}+${proseRulesIdNow}` : PROSE_CHECKS_BASE;
  return PROSE_CHECKS_VERSION;
}
