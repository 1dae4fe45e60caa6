'use strict';
// The checks every part of a rules file must pass before it is used: only
// fields this program knows, within their sizes, texts that are safe to show
// or to write into a book, and every search pattern of a shape that cannot
// run away (proseRulePatternProblem). Each check answers a short reason, or
// null; a reason refuses the whole part. Names this program does not know
// (and values whose checks are waiting) are left out, never refused, so a
// file made for a newer program still brings what this one knows.

const PROSE_HOMOPHONE_FIELDS = Object.freeze(['next', 'prev', 'three', 'four']);
const PROSE_RULE_FIELDS = Object.freeze(['w', 'map', 're', 'flags', 'to', 'notAfter', ...PROSE_RULE_GUARDS]);
const PROSE_PACKED_HOMOPHONES = /^[\p{L}\d'\u2019 .;:>/-]*$/u;
const PROSE_PACKED_VERBS = /^[\p{L}\d'\u2019 .;:>@+-]*$/u;
const PROSE_PACKED_FACTS = /^[\p{L}\d'\u2019 .;:-]*$/u;
// A fix text, and a key of a fix table: letters, marks, apostrophes, spaces,
// full stops and hyphens.
const PROSE_FIX_TEXT = /^[\p{L}\p{M}'\u2019 .-]{1,60}$/u;
const PROSE_VALUE_TEXT_MAX = 5000;
const PROSE_VALUE_NUMBER_MAX = 100000;
const PROSE_SHAPES_MAX = 12;
const PROSE_FIX_MAP_MAX = 200;
const PROSE_SHAPE_ARCS = 6;

// Whether a text holds a control character (other than tab and line feed, when `lines`).
function proseHasControl(text, lines = true) {
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if ((c < 32 || (c >= 127 && c < 160)) && !(lines && (c === 9 || c === 10))) return true;
  }
  return false;
}

// Safe text: nothing a page could read as markup, a web address or an email address.
function proseSafeText(text) {
  // Most texts hold none of the signs: a quick look first, the word-start test only then.
  return !/[<>@]|:\/\/|www\.|javascript:/i.test(text) || !/[<>@]|:\/\/|(?:^|[^\p{L}\p{N}_])www\.|javascript:/iu.test(text);
}

// A table in the data form (plain JSON: no patterns, sets or maps as objects).
function proseIsDataTable(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function proseIsWord(value) {
  return typeof value === 'string' && value.length >= 1 && value.length <= PROSE_RULES_LIMITS.word
    && !proseHasControl(value, false) && proseSafeText(value);
}

function proseIsWordList(value, nonEmpty = false) {
  return Array.isArray(value) && value.length <= PROSE_RULES_LIMITS.words && (!nonEmpty || value.length > 0) && value.every(proseIsWord);
}

function proseSameFields(value, fields) {
  const keys = Object.keys(value);
  return keys.length === fields.length && fields.every((field) => Object.hasOwn(value, field));
}

// ---- the four parts ----

function proseHomophonesProblem(data) {
  if (!proseIsDataTable(data) || !proseSameFields(data, PROSE_HOMOPHONE_FIELDS)) return 'homophones: not next, prev, three and four';
  for (const field of PROSE_HOMOPHONE_FIELDS) {
    const text = data[field];
    if (typeof text !== 'string' || text.length > PROSE_RULES_LIMITS.data || !PROSE_PACKED_HOMOPHONES.test(text)) return `homophones: ${field}`;
  }
  return null;
}

// A fix is written into the book: letters, marks and a few signs, and safe.
function proseFixText(text) {
  return typeof text === 'string' && PROSE_FIX_TEXT.test(text) && proseSafeText(text);
}

function proseFixMapOk(map) {
  if (!proseIsDataTable(map)) return false;
  const keys = Object.keys(map);
  return keys.length >= 1 && keys.length <= PROSE_FIX_MAP_MAX
    && keys.every((key) => PROSE_FIX_TEXT.test(key) && proseFixText(map[key]));
}

// Why one hand-written rule cannot be used, or null.
function proseRuleProblem(rule) {
  if (!proseIsDataTable(rule)) return 'no pattern';
  if (Object.keys(rule).some((key) => !PROSE_RULE_FIELDS.includes(key))) return "a field this app doesn't know";
  if (PROSE_RULE_GUARDS.some((guard) => Object.hasOwn(rule, guard) && rule[guard] !== true)) return "a guard that isn't true";
  let source;
  let flags;
  if (Object.hasOwn(rule, 'w')) {
    if (typeof rule.w !== 'string' || !proseFixMapOk(rule.map) || Object.hasOwn(rule, 're') || Object.hasOwn(rule, 'to')
      || (Object.hasOwn(rule, 'flags') && typeof rule.flags !== 'string')) return 'not a W rule';
    if (rule.w.length > PROSE_RULES_LIMITS.source) return 'too long';
    flags = Object.hasOwn(rule, 'flags') ? rule.flags : SA_DEFAULT_FLAGS;
    // A pattern that cannot be built answers "does not compile" in the pattern check below.
    source = saTemplateSource(rule.w, rule.map);
  } else {
    if (typeof rule.re !== 'string' || typeof rule.flags !== 'string') return 'no pattern';
    const mapped = Object.hasOwn(rule, 'map');
    if (mapped ? !proseFixMapOk(rule.map) || Object.hasOwn(rule, 'to') : !proseFixText(rule.to)) return 'no fix';
    source = rule.re;
    flags = rule.flags;
  }
  const problem = proseRulePatternProblem(source, flags);
  if (problem) return problem;
  if (Object.hasOwn(rule, 'notAfter')) {
    const after = rule.notAfter;
    if (!proseIsDataTable(after) || !proseSameFields(after, ['re', 'flags'])) return 'notAfter';
    const afterProblem = proseRulePatternProblem(after.re, after.flags);
    if (afterProblem) return `notAfter: ${afterProblem}`;
  }
  return null;
}

function prosePatternsProblem(data) {
  if (!Array.isArray(data) || data.length < 1 || data.length > PROSE_RULES_LIMITS.rules) return 'patterns: not a list of rules';
  for (let i = 0; i < data.length; i++) {
    const problem = proseRuleProblem(data[i]);
    if (problem) return `patterns: rule ${i + 1}: ${problem}`;
  }
  return null;
}

// Whether a list is of its kind (words, groups, insteadOf, usUk, rates, forms).
function proseListOfKind(kind, list) {
  const max = PROSE_RULES_LIMITS.words;
  switch (kind) {
    case 'words':
      return proseIsWordList(list);
    case 'groups':
      return Array.isArray(list) && list.length <= max && list.every((group) => proseIsWordList(group, true));
    case 'insteadOf':
      return Array.isArray(list) && list.length <= max
        && list.every((pair) => Array.isArray(pair) && pair.length === 2 && proseIsWordList(pair[0], true) && proseIsWordList(pair[1]));
    case 'usUk':
      return Array.isArray(list) && list.length <= max && list.every((pair) => Array.isArray(pair) && pair.length === 2
        && Array.isArray(pair[0]) && pair[0].length === 2 && pair[0].every(proseIsWord)
        && Array.isArray(pair[1]) && pair[1].length > 0
        && pair[1].every((text) => typeof text === 'string' && text.length <= 20 && !proseHasControl(text) && proseSafeText(text)));
    case 'rates':
      return proseIsDataTable(list) && Object.keys(list).length <= max
        && Object.entries(list).every(([word, rate]) => proseIsWord(word) && typeof rate === 'number' && Number.isFinite(rate) && rate > 0);
    case 'forms':
      return proseIsDataTable(list) && Object.keys(list).length <= max
        && Object.entries(list).every(([word, forms]) => proseIsWord(word) && proseIsWordList(forms));
    default:
      return false;
  }
}

function proseListsProblem(data) {
  if (!proseIsDataTable(data)) return 'lists: not a table';
  for (const name of Object.keys(data)) {
    const entry = Object.hasOwn(PROSE_RULE_LISTS, name) ? PROSE_RULE_LISTS[name] : null;
    if (!entry || entry.waiting) continue;
    if (!proseListOfKind(entry.kind, data[name])) return `lists: ${name}`;
  }
  return null;
}

function proseValuesProblem(data) {
  if (!proseIsDataTable(data)) return 'values: not a table';
  const builtIn = proseRulesBuiltInData().values;
  for (const name of Object.keys(data)) {
    if (!Object.hasOwn(builtIn, name)) continue;
    const problem = proseRuleValueProblem(name, builtIn[name], data[name]);
    if (problem) return `values: ${problem}`;
  }
  return null;
}

// Why a part of a rules file cannot be used, or null.
function proseRulesProblem(part, data) {
  switch (part) {
    case 'homophones':
      return proseHomophonesProblem(data);
    case 'patterns':
      return prosePatternsProblem(data);
    case 'lists':
      return proseListsProblem(data);
    case 'values':
      return proseValuesProblem(data);
    default:
      return `a part this app doesn't know: ${String(part).slice(0, 40)}`;
  }
}

// ---- values ----

// A registered value's own check, or the value check against the built-in one.
function proseRuleValueProblem(name, builtIn, value) {
  if (name === 'STRONGER_VERBS' || name === 'STRONGER_VERB_PARTS' || name === 'STRONGER_VERBS_WIKTIONARY') {
    return typeof value === 'string' && value.length <= PROSE_RULES_LIMITS.data && PROSE_PACKED_VERBS.test(value) ? null : `${name}: not words`;
  }
  if (name === 'WORD_FACTS') {
    const ok = proseIsDataTable(value) && proseSameFields(value, Object.keys(builtIn)) && Object.values(value).every((text) =>
      typeof text === 'string' && text.length <= PROSE_RULES_LIMITS.data && PROSE_PACKED_FACTS.test(text));
    return ok ? null : "WORD_FACTS: not the fields this app has";
  }
  if (name === 'SHAPE_ARCS') {
    const ok = proseIsDataTable(value) && Object.keys(value).length === PROSE_SHAPE_ARCS && proseSameFields(value, Object.keys(builtIn))
      && Object.values(value).every((arc) => Array.isArray(arc) && arc.length >= 2 && arc.length <= 8
        && arc.every((n) => typeof n === 'number' && Number.isFinite(n) && n >= -2 && n <= 2));
    return ok ? null : 'SHAPE_ARCS: not the six shapes';
  }
  if (name === 'ONE_OR_TWO_RULES') {
    if (!Array.isArray(value) || !value.every((rule) => proseIsDataTable(rule) && (!Object.hasOwn(rule, 'atStart') || rule.atStart === true))) {
      return `${name}: not rules`;
    }
    const rules = value.map((rule) => {
      const { atStart, ...rest } = rule;
      return rest;
    });
    const problem = prosePatternsProblem(rules);
    return problem ? `${name}: ${problem}` : null;
  }
  if (Object.hasOwn(PROSE_HOOK_FORMS, name)) return proseHookListProblem(name, PROSE_HOOK_FORMS[name], value);
  const how = { top: true, record: PROSE_RULE_RECORDS.includes(name), piece: PROSE_RULE_PATTERN_PIECES.includes(name) };
  return proseValueProblem(builtIn, value, name, how);
}

function proseHookListProblem(name, form, list) {
  if (!Array.isArray(list)) return `${name}: not a list`;
  if (list.length > PROSE_RULES_LIMITS.words) return `${name}: too long`;
  const full = [...form.flags].sort().join('');
  const noI = full.replace('i', '');
  // The built-in entries of plain letters leave out "u" (they search several
  // times faster without it): a pattern may too.
  const allowed = new Set([full, noI, full.replace('u', ''), noI.replace('u', '')]);
  for (let i = 0; i < list.length; i++) {
    const entry = list[i];
    const at = `${name}[${i}]`;
    if (!proseIsDataTable(entry)) return `${at}: not an entry`;
    if (typeof entry.check !== 'string' || !/^\p{L}{1,40}$/u.test(entry.check)) return `${at}.check: not a check's name`;
    for (const field of form.patterns) {
      const pattern = entry[field];
      if (pattern === undefined && field !== form.patterns[0]) continue;
      const flags = proseIsDataTable(pattern) && typeof pattern.$flags === 'string' ? [...pattern.$flags].sort().join('') : null;
      if (!proseIsDataTable(pattern) || !proseSameFields(pattern, ['$re', '$flags']) || typeof pattern.$re !== 'string' || !allowed.has(flags)) {
        return `${at}.${field}: not a search pattern with flags ${full} or ${noI}`;
      }
      const problem = proseRulePatternProblem(pattern.$re, pattern.$flags, form.flags);
      if (problem) return `${at}.${field}: ${problem}`;
    }
    if (Object.hasOwn(entry, 'kind')) {
      const kind = entry.kind;
      if (!Array.isArray(kind) || kind.length > 8 || !kind.every((k) => typeof k === 'string' && /^[a-z]{1,20}$/.test(k))) {
        return `${at}.kind: not a short list of kinds`;
      }
    }
    for (const field of [...form.texts, 'stand']) {
      if (!Object.hasOwn(entry, field)) continue;
      const text = entry[field];
      if (typeof text !== 'string' || text.length > 60 || proseHasControl(text) || !proseSafeText(text)) return `${at}.${field}: not a short plain text`;
    }
  }
  return null;
}

// The kind of a value in the data form.
function proseDataKind(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'list';
  if (typeof value !== 'object') return typeof value === 'string' ? 'text' : typeof value;
  if (Object.hasOwn(value, '$re')) return 'search pattern';
  if (Object.hasOwn(value, '$set')) return 'set';
  if (Object.hasOwn(value, '$map')) return 'map';
  return 'table';
}

const proseIsNumberList = (list) => Array.isArray(list) && list.length > 0 && list.every((n) => typeof n === 'number');

// The shape of a built-in item: its data with every text as a placeholder,
// every number as 0 and a list of more than 4 items as its first item.
function proseShapeKey(value) {
  const shape = (v) => {
    if (typeof v === 'string') return '';
    if (typeof v === 'number') return 0;
    if (Array.isArray(v)) return v.length > 4 ? [shape(v[0])] : v.map(shape);
    if (v === null || typeof v !== 'object') return v;
    const out = {};
    for (const key of Object.keys(v)) out[key] = key === '$flags' ? v[key] : shape(v[key]);
    return out;
  };
  return JSON.stringify(shape(value));
}

// The built-in items grouped by shape, one item of each (at most 12), kept by
// the built-in list they came from.
const proseShapesKept = new WeakMap();

function proseShapesOf(items) {
  let models = proseShapesKept.get(items);
  if (models) return models;
  const shapes = new Map();
  for (const item of items) {
    const key = proseShapeKey(item);
    if (!shapes.has(key)) shapes.set(key, item);
    if (shapes.size >= PROSE_SHAPES_MAX) break;
  }
  models = [...shapes.values()];
  proseShapesKept.set(items, models);
  return models;
}

// A built-in map's keys and values, each a list of its own, kept by the map.
const proseMapSidesKept = new WeakMap();

function proseMapSides(entries) {
  let sides = proseMapSidesKept.get(entries);
  if (!sides) {
    sides = { keys: entries.map((entry) => entry[0]), values: entries.map((entry) => entry[1]) };
    proseMapSidesKept.set(entries, sides);
  }
  return sides;
}

// Why `value` fits none of the built-in items' shapes, or null.
function proseFitProblem(items, value, path, inRecord) {
  let last = null;
  for (const model of proseShapesOf(items)) {
    last = proseValueProblem(model, value, path, { record: inRecord });
    if (!last) return null;
  }
  return last || `${path}: not like any here`;
}

// Why a value of a file cannot stand in for the built-in one (both in the
// data form), or null. how: top (a value itself), record (a table of fixed
// keys), piece (a text that is a piece of a search pattern), inRecord.
function proseValueProblem(builtIn, value, path, how = {}) {
  const kind = proseDataKind(builtIn);
  if (proseDataKind(value) !== kind) return `${path}: not a ${kind}`;
  switch (kind) {
    case 'text': {
      if (value.length > PROSE_VALUE_TEXT_MAX || proseHasControl(value)) return `${path}: text too long or with control characters`;
      if (how.piece) {
        const problem = proseRulePatternProblem(value, 'u');
        return problem ? `${path}: ${problem}` : null;
      }
      return proseSafeText(value) ? null : `${path}: text with < or >, a web address or an email address`;
    }
    case 'number': {
      if (!Number.isFinite(value) || value < 0 || value > PROSE_VALUE_NUMBER_MAX
        || (how.top && Number.isInteger(builtIn) && !Number.isInteger(value))) return `${path}: not a number this check takes`;
      if (how.top && value > Math.max(10 * builtIn, 10)) return `${path}: more than ten times ${builtIn}`;
      return null;
    }
    case 'search pattern': {
      if (!proseSameFields(value, ['$re', '$flags']) || value.$flags !== builtIn.$flags) return `${path}: a search pattern with other flags`;
      const problem = proseRulePatternProblem(value.$re, value.$flags, builtIn.$flags);
      return problem ? `${path}: ${problem}` : null;
    }
    case 'set':
    case 'map': {
      const field = kind === 'set' ? '$set' : '$map';
      const items = value[field];
      if (Object.keys(value).length !== 1 || !Array.isArray(items) || items.length > PROSE_RULES_LIMITS.words) return `${path}: not a ${kind}`;
      const sides = kind === 'map' ? proseMapSides(builtIn.$map) : null;
      for (let i = 0; i < items.length; i++) {
        const at = `${path}[${i}]`;
        let problem;
        if (sides) {
          const pair = items[i];
          if (!Array.isArray(pair)) return `${at}: not a list`;
          if (pair.length !== 2) return `${at}: ${pair.length} items, not 2`;
          problem = proseFitProblem(sides.keys, pair[0], `${at}[0]`, false) || proseFitProblem(sides.values, pair[1], `${at}[1]`, false);
        } else {
          problem = proseFitProblem(builtIn.$set, items[i], at, false);
        }
        if (problem) return problem;
      }
      return null;
    }
    case 'list':
      return proseListValueProblem(builtIn, value, path, how);
    case 'table':
      return proseTableValueProblem(builtIn, value, path, how);
    default:
      return null;
  }
}

function proseListValueProblem(builtIn, value, path, how) {
  if (value.length > PROSE_RULES_LIMITS.words) return `${path}: too long`;
  if (how.inRecord && proseIsNumberList(builtIn) && value.length !== builtIn.length) return `${path}: ${value.length} items, not ${builtIn.length}`;
  const first = builtIn[0];
  const pairs = builtIn.length > 0 && Array.isArray(first) && first.length <= 4
    && builtIn.every((item) => Array.isArray(item) && item.length === first.length);
  for (let i = 0; i < value.length; i++) {
    const at = `${path}[${i}]`;
    let problem;
    if (pairs) {
      const item = value[i];
      if (!Array.isArray(item)) return `${at}: not a list`;
      if (item.length !== first.length) return `${at}: ${item.length} items, not ${first.length}`;
      problem = null;
      for (let j = 0; j < first.length && !problem; j++) problem = proseValueProblem(first[j], item[j], `${at}[${j}]`, { inRecord: how.inRecord });
    } else {
      problem = proseFitProblem(builtIn, value[i], at, true);
    }
    if (problem) return problem;
  }
  return null;
}

function proseTableValueProblem(builtIn, value, path, how) {
  const keys = Object.keys(value);
  if (keys.length > PROSE_RULES_LIMITS.words
    || keys.some((key) => key === '' || key.length > PROSE_RULES_LIMITS.word || key.startsWith('$'))) return `${path}: not a table`;
  if (how.record || how.inRecord) {
    const fields = Object.keys(builtIn);
    if (!proseSameFields(value, fields)) return `${path}: other fields than ${fields.join(', ')}`;
    for (const key of fields) {
      const problem = proseValueProblem(builtIn[key], value[key], `${path}.${key}`, { inRecord: true });
      if (problem) return problem;
    }
    return null;
  }
  const models = Object.values(builtIn);
  for (const key of keys) {
    const problem = proseFitProblem(models, value[key], `${path}.${key}`, false);
    if (problem) return problem;
  }
  return null;
}
