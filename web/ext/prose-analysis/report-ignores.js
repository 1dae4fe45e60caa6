'use strict';
// The writer's ignores taken out of a report, on a copy: findings ignored in
// their place first (by how many per key), then ignored keys, each check's
// counts and rates worked out again from what is left.

// A deep copy of a report's plain data (lists and objects, own enumerable keys).
function proseDeepCopy(value) {
  if (Array.isArray(value)) return value.map(proseDeepCopy);
  if (value === null || typeof value !== 'object') return value;
  const out = {};
  for (const key of Object.keys(value)) out[key] = proseDeepCopy(value[key]);
  return out;
}

function proseIsMap(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

function proseIsCountMap(v) {
  return proseIsMap(v) && Object.values(v).every(proseIsNum);
}

// A (key, count) pair of a `top` or `examples` list: [key, count] or {word, count}.
function prosePairOf(item) {
  if (Array.isArray(item) && item.length === 2 && typeof item[0] === 'string' && proseIsNum(item[1])) {
    return { key: item[0], count: item[1], set: (n) => { item[1] = n; } };
  }
  if (proseIsMap(item) && typeof item.word === 'string' && proseIsNum(item.count)) {
    return { key: item.word, count: item.count, set: (n) => { item.count = n; } };
  }
  return null;
}

// Lowers a count map by `by` (key -> n); answers how much was taken.
function proseLowerMap(map, by) {
  let taken = 0;
  for (const [key, n] of Object.entries(by)) {
    if (!Object.hasOwn(map, key) || !proseIsNum(map[key])) continue;
    const cut = Math.min(proseNum(n), map[key]);
    map[key] -= cut;
    taken += cut;
    if (map[key] <= 0) delete map[key];
  }
  return taken;
}

// Findings ignored in their place: per check, how many of each key.
function dropOccurrences(report, dropped) {
  for (const [id, byKey] of Object.entries(dropped || {})) {
    const e = report[id];
    if (!proseIsMap(e) || !proseIsMap(byKey)) continue;
    let taken = 0;
    let listed = false;
    const held = new Set();
    for (const field of ['top', 'examples']) {
      const list = e[field];
      if (!Array.isArray(list) || !list.every((item) => prosePairOf(item) !== null)) continue;
      listed = true;
      e[field] = list.filter((item) => {
        const pair = prosePairOf(item);
        held.add(pair.key);
        if (!Object.hasOwn(byKey, pair.key)) return true;
        const cut = Math.min(proseNum(byKey[pair.key]), pair.count);
        taken += cut;
        pair.set(pair.count - cut);
        return pair.count - cut > 0;
      });
    }
    // Those lists hold only the commonest few: what they don't hold still
    // counted. Without such a list, every dropped finding is taken.
    for (const [key, n] of Object.entries(byKey)) if (!listed || !held.has(key)) taken += proseNum(n);
    if (id === 'dialogueTags') {
      for (const field of ['bookisms', 'adverbTags']) if (proseIsCountMap(e[field])) proseLowerMap(e[field], byKey);
      e.flagged = proseSumValues(e.bookisms) + proseSumValues(e.adverbTags);
    } else if (proseIsCountMap(e.items)) {
      const cut = proseLowerMap(e.items, byKey);
      if (id === 'sentenceStarts') e.runs = Math.max(0, proseNum(e.runs) - cut);
      else if (id === 'crutch') e.total = Object.keys(e.items).length;
      else e.total = proseSumValues(e.items);
    } else if (proseIsNum(e.total)) {
      e.total = Math.max(0, e.total - taken);
    }
  }
}

// The ignored keys of a check, a filter-word form standing for its root too.
function proseIgnoredKeys(id, entry, ignores) {
  const listed = ignores && proseIsMap(ignores.items) && Array.isArray(ignores.items[id]) ? ignores.items[id] : [];
  const keys = new Set(listed.filter((k) => typeof k === 'string'));
  if (id === 'filterWords' && proseIsMap(entry.forms)) {
    for (const [root, forms] of Object.entries(entry.forms)) {
      if (Array.isArray(forms) && forms.some((f) => keys.has(f))) keys.add(root);
    }
  }
  return keys;
}

// Removes ignored keys' pairs from a (key, count) list; answers the counts removed.
function proseDropPairs(entry, field, keys) {
  if (!Array.isArray(entry[field])) return 0;
  let removed = 0;
  entry[field] = entry[field].filter((item) => {
    const pair = prosePairOf(item);
    if (!pair || !keys.has(pair.key)) return true;
    removed += pair.count;
    return false;
  });
  return removed;
}

// The spell check's own-word form: small letters, straight apostrophes curly.
function proseOwnWordForm(word) {
  return String(word).toLowerCase().replace(/'/g, '\u2019');
}

function proseDropOwnWords(entry, own) {
  if (!proseIsCountMap(entry.items) || own.size === 0) return;
  for (const key of Object.keys(entry.items)) {
    if (own.has(proseOwnWordForm(key.split(' \u2192 ')[0]))) delete entry.items[key];
  }
  entry.total = proseSumValues(entry.items);
}

const PROSE_IGNORE_PAIRS = Object.freeze({ adverbs: 'top', filterWords: 'top', passive: 'top', cliches: 'examples' });

function proseApplyKeyIgnores(id, e, keys, share) {
  if (Object.hasOwn(PROSE_IGNORE_PAIRS, id)) {
    const removed = proseDropPairs(e, PROSE_IGNORE_PAIRS[id], keys);
    e.total = Math.max(0, proseNum(e.total) - removed);
    if (id === 'adverbs' && proseIsMap(e.tries)) for (const key of keys) delete e.tries[key];
    if (proseIsNum(e.per1000)) e.per1000 = e.total * share;
  } else if (id === 'rhythm') {
    if (!Array.isArray(e.longest)) return;
    const before = e.longest.length;
    e.longest = e.longest.filter((s) => !(s && keys.has(s.sample)));
    e.longSentences = Math.max(0, proseNum(e.longSentences) - (before - e.longest.length));
    const sentences = proseNum(e.sentences);
    e.longPct = sentences > 0 ? e.longSentences / sentences * 100 : 0;
  } else if (id === 'repeatedWords') {
    const removed = proseDropPairs(e, 'top', keys);
    e.total = Math.max(0, proseNum(e.total) - removed);
  } else if (id === 'sentenceStarts') {
    let runs = proseNum(e.runs);
    if (proseIsCountMap(e.items)) {
      for (const key of keys) {
        if (!Object.hasOwn(e.items, key)) continue;
        runs -= e.items[key];
        delete e.items[key];
      }
    }
    e.runs = Math.max(0, runs);
    if (Array.isArray(e.examples)) e.examples = e.examples.filter((x) => !(x && keys.has(x.word)));
  } else if (id === 'dialogueTags') {
    for (const field of ['bookisms', 'adverbTags']) {
      if (proseIsMap(e[field])) for (const key of keys) delete e[field][key];
    }
    e.flagged = proseSumValues(e.bookisms) + proseSumValues(e.adverbTags);
  } else if (id === 'tensePov') {
    if (Array.isArray(e.drift)) e.drift = e.drift.filter((d) => !(d && keys.has(d.sample)));
  } else if (id === 'pacing') {
    if (Array.isArray(e.outliers)) e.outliers = e.outliers.filter((o) => !(o && keys.has(o.label)));
  } else if (proseIsCountMap(e.items)) {
    for (const key of keys) delete e.items[key];
    e.total = id === 'crutch' ? Object.keys(e.items).length : proseSumValues(e.items);
  }
}

// A copy of the report with the ignores taken out; the report given is never changed.
function applyProseIgnores(report, ignores, dropped) {
  if (!report || typeof report !== 'object') return report;
  const out = proseDeepCopy(report);
  dropOccurrences(out, dropped);
  const words = proseRateWords(out);
  const share = words > 0 ? 1000 / words : 0;
  const own = new Set((ignores && Array.isArray(ignores.spellOwn) ? ignores.spellOwn : [])
    .filter((w) => typeof w === 'string' && w !== '').map(proseOwnWordForm));
  for (const check of PROSE_CHECKS) {
    const e = out[check.id];
    if (!proseIsMap(e)) continue;
    const keys = proseIgnoredKeys(check.id, e, ignores);
    // The rated-per-word entries also take their rate again after dropped occurrences.
    if (keys.size > 0 || Object.hasOwn(PROSE_IGNORE_PAIRS, check.id)) proseApplyKeyIgnores(check.id, e, keys, share);
    if (check.id === 'spellCheck') proseDropOwnWords(e, own);
  }
  return out;
}
