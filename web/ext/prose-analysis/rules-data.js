'use strict';
// The data form of a rules file's values and rules, and back: what a file
// holds is plain JSON, so a search pattern is {$re, $flags}, a set {$set},
// a map {$map: [[key, value], ...]}; lists and tables hold their items in the
// same form. The hand-written homophone rules (and the one-word-or-two rules)
// are written as `patterns` rules; the hook lists keep only the fields this
// program knows when they are read.

const PROSE_RULE_GUARDS = Object.freeze(['narrationOnly', 'lowerOnly', 'caps']);
const PROSE_HOOK_FORMS = Object.freeze({
  PROSE_FIND_MORE: { patterns: ['re'], texts: ['key'], flags: 'giu' },
  PROSE_NEVER_FLAG: { patterns: ['word', 'before', 'after'], texts: [], flags: 'iu' },
});

function proseIsTable(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value)
    && !(value instanceof RegExp) && !(value instanceof Set) && !(value instanceof Map);
}

// A copy of data in the data form (plain JSON), sharing nothing with it.
function proseDataCopy(data) {
  return data === undefined ? undefined : JSON.parse(JSON.stringify(data));
}

// A value of the checks in the data form.
function proseValueData(value) {
  if (value instanceof RegExp) return { $re: value.source, $flags: value.flags };
  if (value instanceof Set) return { $set: [...value].map(proseValueData) };
  if (value instanceof Map) return { $map: [...value].map(([k, v]) => [proseValueData(k), proseValueData(v)]) };
  if (Array.isArray(value)) return value.map(proseValueData);
  if (proseIsTable(value)) {
    const out = {};
    for (const key of Object.keys(value)) out[key] = proseValueData(value[key]);
    return out;
  }
  return value;
}

// The data form back into a value of the checks.
function proseValueFromData(data) {
  if (Array.isArray(data)) return data.map(proseValueFromData);
  if (!proseIsTable(data)) return data;
  if (Object.hasOwn(data, '$re')) return new RegExp(data.$re, data.$flags);
  if (Object.hasOwn(data, '$set')) return new Set(data.$set.map(proseValueFromData));
  if (Object.hasOwn(data, '$map')) return new Map(data.$map.map(([k, v]) => [proseValueFromData(k), proseValueFromData(v)]));
  const out = {};
  for (const key of Object.keys(data)) out[key] = proseValueFromData(data[key]);
  return out;
}

// A sound-alike (or one-word-or-two) rule as a `patterns` rule.
function proseRuleData(rule) {
  const out = {};
  if (typeof rule.src === 'string') {
    out.w = rule.src;
    out.map = { ...rule.map };
    if (typeof rule.flags === 'string') out.flags = rule.flags;
  } else {
    out.re = rule.re.source;
    out.flags = rule.re.flags;
    if (rule.map) out.map = { ...rule.map };
    else out.to = rule.to;
  }
  if (rule.notAfter) out.notAfter = { re: rule.notAfter.source, flags: rule.notAfter.flags };
  for (const guard of PROSE_RULE_GUARDS) if (rule[guard] === true) out[guard] = true;
  if (rule.atStart === true) out.atStart = true;
  return out;
}

// A `patterns` rule (already checked) read back into a rule.
function proseRuleFromData(data) {
  let rule;
  if (typeof data.w === 'string') {
    rule = saRule(data.w, { ...data.map }, typeof data.flags === 'string' ? data.flags : SA_DEFAULT_FLAGS);
  } else if (data.map) {
    rule = saMapped(new RegExp(data.re, data.flags), { ...data.map });
  } else {
    rule = { re: new RegExp(data.re, data.flags), to: data.to };
  }
  if (data.notAfter) rule.notAfter = new RegExp(data.notAfter.re, data.notAfter.flags);
  for (const guard of PROSE_RULE_GUARDS) if (data[guard] === true) rule[guard] = true;
  if (data.atStart === true) rule.atStart = true;
  return rule;
}

// A hook entry (already checked) read back: its check, patterns, texts, kinds
// and `stand`; fields this program does not know are left out.
function proseHookFromData(form, data) {
  const entry = { check: data.check };
  for (const field of form.patterns) if (data[field]) entry[field] = new RegExp(data[field].$re, data[field].$flags);
  for (const field of form.texts) if (typeof data[field] === 'string') entry[field] = data[field];
  if (Array.isArray(data.kind)) entry.kind = data.kind.slice();
  if (typeof data.stand === 'string') entry.stand = data.stand;
  return entry;
}

// A registered value in the data form, under its name.
function proseRuleValueData(name, value) {
  if (name === 'ONE_OR_TWO_RULES') return value.map(proseRuleData);
  return proseValueData(value);
}

// A registered value's data form (already checked) read back.
function proseRuleValueFromData(name, data) {
  if (name === 'ONE_OR_TWO_RULES') return data.map(proseRuleFromData);
  if (Object.hasOwn(PROSE_HOOK_FORMS, name)) return data.map((entry) => proseHookFromData(PROSE_HOOK_FORMS[name], entry));
  return proseValueFromData(data);
}

// The rules in use as the four parts' data: every registered value, every
// known list, the hand-written homophone rules and the homophone tables.
function proseRulesInUse() {
  const values = {};
  for (const name of proseRulesKnown(PROSE_RULE_VALUES)) values[name] = proseRuleValueData(name, PROSE_RULE_VALUES[name].get());
  const lists = {};
  for (const name of proseRulesKnown(PROSE_RULE_LISTS)) lists[name] = proseValueData(PROSE_RULE_LISTS[name].get());
  const tables = proseRulesTables();
  return {
    homophones: { next: tables.SA_DATA_NEXT, prev: tables.SA_DATA_PREV, three: tables.SA_DATA_THREE, four: tables.SA_DATA_FOUR },
    patterns: SOUND_ALIKE_RULES.map(proseRuleData),
    lists,
    values,
  };
}

// The built-in rules as data, taken once while they are in place (the first
// swap takes them before it changes anything), and the built-in list of
// hand-written homophone rules itself, put back as it is.
let proseRulesBuiltInKept = null;
let proseRulesBuiltInRules = null;

function proseRulesBuiltInData() {
  if (!proseRulesBuiltInKept) {
    proseRulesBuiltInRules = SOUND_ALIKE_RULES;
    proseRulesBuiltInKept = proseRulesInUse();
  }
  return proseRulesBuiltInKept;
}

// The built-in rules as the four parts' data (for making rules files): a copy
// each caller may change.
function proseRulesBuiltIn() {
  return proseDataCopy(proseRulesBuiltInData());
}
