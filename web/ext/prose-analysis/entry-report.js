'use strict';
// The whole text's report: its word and sentence counts, the narration's
// words, and one entry per check (null where a check is skipped, needs a book
// setting it was not given, or has no code loaded). With `only`, just the
// listed slow checks, which the panel runs in workers of their own.

const PROSE_TOP = 8;
// Entries a caller may skip: the book-judged ones and the slow ones.
const PROSE_SKIPPABLE = Object.freeze([
  'pacing', 'spelling', 'nameSlips', 'quoteMarks', 'ellipses', 'twoWays', 'unfinished', 'duplicates', 'headHops',
  'dashes', 'dialogueQuotes', 'chapterOpenings', ...PROSE_SPLIT,
]);

// The common entry: the number of findings and their counts by first key.
function summariseFindings(findings, extra) {
  const items = countMap();
  let total = 0;
  for (const f of findings || []) {
    total++;
    const key = Array.isArray(f.keys) ? f.keys[0] : undefined;
    if (typeof key === 'string') bump(items, key);
  }
  return { total, items: { ...items }, ...(extra || {}) };
}

// The n commonest keys as [key, count] pairs, by count, ties in first-found order.
function proseTopPairs(findings, n = PROSE_TOP, keyOf = (f) => f.keys[0]) {
  const counts = new Map();
  for (const f of findings) {
    const key = keyOf(f);
    if (typeof key === 'string') counts.set(key, (counts.get(key) || 0) + 1);
  }
  return [...counts].sort((a, b) => b[1] - a[1]).slice(0, n);
}

// Whether a check that needs a book setting was given it.
function proseSettingGiven(id, options) {
  if (id === 'olderWords') return [1, 2, 3].includes(options.readers);
  if (id === 'outOfTime') return Number.isInteger(options.setIn) && options.setIn >= 1000 && options.setIn <= 2009;
  return true;
}

// What every entry of one report shares: the text, the narration, the counts,
// and each check's findings on the text it reads (asked for once).
function proseReportContext(text, options) {
  const narration = withoutDialogue(text);
  const wordCount = countWords(text);
  const sentenceCount = countSentences(text);
  const ctx = {
    text, narration, options, wordCount, sentenceCount,
    narrativeWords: countWords(narration),
    checkInput(id) {
      return proseLocatorInput(id, text, options);
    },
    found(id) {
      const input = ctx.checkInput(id);
      return proseLocateRaw(id, input.text, input.opts);
    },
    per1000(n) {
      return ctx.narrativeWords > 0 ? n * 1000 / ctx.narrativeWords : 0;
    },
  };
  return ctx;
}

// The entries the report makes itself from the checks' findings.
const PROSE_REPORT_ENTRIES = {
  adverbs(ctx) {
    if (!proseLocatorOf('adverbs')) return null;
    const found = ctx.found('adverbs');
    const tries = {};
    for (const f of found) {
      if (f.keys.some((k) => k.startsWith('#try '))) tries[f.keys[0]] = (tries[f.keys[0]] || 0) + 1;
    }
    return { total: found.length, per1000: ctx.per1000(found.length), top: proseTopPairs(found), tries };
  },
  passive(ctx) {
    if (!proseLocatorOf('passive')) return null;
    const input = ctx.checkInput('passive');
    const found = ctx.found('passive');
    return {
      total: found.length,
      per1000: ctx.per1000(found.length),
      examples: found.slice(0, PROSE_TOP).map((f) => input.text.slice(f.start, f.end).trim()),
      top: proseTopPairs(found, PROSE_TOP, (f) => (typeof f.keys[0] === 'string' ? f.keys[0].toLowerCase() : undefined)),
    };
  },
  filterWords(ctx) {
    if (!proseLocatorOf('filterWords')) return null;
    const input = ctx.checkInput('filterWords');
    const found = ctx.found('filterWords');
    const forms = {};
    for (const f of found) {
      const root = f.keys[0];
      const form = input.text.slice(f.start, f.end).toLowerCase();
      if (!forms[root]) forms[root] = [];
      if (!forms[root].includes(form)) forms[root].push(form);
    }
    for (const [root, list] of Object.entries(forms)) forms[root] = proseFormsInOrder(root, list);
    return { total: found.length, per1000: ctx.per1000(found.length), top: proseTopPairs(found), forms };
  },
  cliches(ctx) {
    if (!proseLocatorOf('cliches')) return null;
    const found = ctx.found('cliches');
    return { total: found.length, examples: proseTopPairs(found) };
  },
  readability(ctx) {
    const compute = proseFunction('computeReadability');
    if (!compute) return null;
    const entry = { ...compute(ctx.text, ctx.wordCount, ctx.sentenceCount) };
    const age = proseFunction('readingAge');
    if (age && ctx.wordCount > 0) {
      const read = age(ctx.text, ctx.options.readers);
      if (read && proseIsNum(read.age)) entry.readingAge = read.age;
    }
    return entry;
  },
  dialogue: (ctx) => computeDialogueRatio(ctx.text, ctx.wordCount),
};

// A filter word's forms: its plain form first, then in the forms table's order when loaded.
function proseFormsInOrder(root, forms) {
  let order = [];
  if (typeof FILTER_ROOTS !== 'undefined' && FILTER_ROOTS) {
    const listed = FILTER_ROOTS instanceof Map ? FILTER_ROOTS.get(root) : FILTER_ROOTS[root];
    if (Array.isArray(listed)) order = listed;
  }
  const rank = (form) => (form === root ? -1 : order.includes(form) ? order.indexOf(form) : order.length);
  return forms.map((form, i) => [form, i]).sort((a, b) => rank(a[0]) - rank(b[0]) || a[1] - b[1]).map(([form]) => form);
}

// One check's entry, or null when it cannot be made; a check that cannot run
// at all gives {unavailable: reason}.
function proseEntry(id, ctx) {
  if (!proseSettingGiven(id, ctx.options)) return null;
  if (Object.hasOwn(PROSE_REPORT_ENTRIES, id)) return PROSE_REPORT_ENTRIES[id](ctx);
  try {
    const summary = proseSummaryOf(id);
    if (summary) {
      const input = ctx.checkInput(id);
      return summary(input.text, input.opts, ctx) || null;
    }
    return proseLocatorOf(id) ? summariseFindings(ctx.found(id)) : null;
  } catch (e) {
    const reason = proseCheckUnavailableReason(e);
    if (reason === null) throw e;
    return { unavailable: reason };
  }
}

// The entries of the given checks on one text.
function proseEntries(ctx, ids) {
  const entries = {};
  for (const id of ids) entries[id] = proseEntry(id, ctx);
  return entries;
}

function analyzeProseText(text, options) {
  const opts = options || {};
  const source = typeof text === 'string' ? text : '';
  if (Array.isArray(opts.only)) {
    const wanted = PROSE_SPLIT.filter((id) => opts.only.includes(id));
    const ctx = proseReportContext(source, opts);
    return { checksVersion: PROSE_CHECKS_VERSION, ...proseEntries(ctx, wanted) };
  }
  const skip = new Set((Array.isArray(opts.skip) ? opts.skip : []).filter((id) => PROSE_SKIPPABLE.includes(id)));
  const ctx = proseReportContext(source, opts);
  const report = {
    checksVersion: PROSE_CHECKS_VERSION,
    wordCount: ctx.wordCount,
    narrativeWords: ctx.narrativeWords,
    sentenceCount: ctx.sentenceCount,
    avgSentenceLength: ctx.sentenceCount > 0 ? ctx.wordCount / ctx.sentenceCount : 0,
  };
  for (const check of PROSE_CHECKS) report[check.id] = skip.has(check.id) ? null : proseEntry(check.id, ctx);
  return report;
}
