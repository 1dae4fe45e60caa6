'use strict';
// The checks' jobs by type, as the checks worker runs them (and the panel
// when it runs a job itself): each a message {type, text, options, ...} to a
// result. A worker keeps the whole book's part for the latest text between
// jobs; functions of checks that are not loaded answer null where they would
// give their part.

// The key the kept book part was made for: what the book-judged checks read.
function proseBookPartKey(options) {
  const o = options || {};
  const v = (x) => (x === undefined ? null : x);
  return JSON.stringify([v(o.chapters), v(o.scenes), v(o.headings), o.headingsKnown === true,
    Array.isArray(o.italic) ? o.italic : [], v(o.genders), v(o.aliases), o.timeline === true]);
}

// The book part for a message: the kept one while text and key are the same,
// else one the panel handed over (of this version), else made here and kept.
function proseJobBookPart(state, msg) {
  const key = proseBookPartKey(msg.options);
  const kept = state.bookParts;
  if (kept && kept.text === msg.text && kept.key === key) return kept.result;
  const handed = msg.parts;
  const result = handed && typeof handed === 'object' && handed.checksVersion === PROSE_CHECKS_VERSION
    ? handed
    : analyzeProseBookParts(msg.text, msg.options || {});
  state.bookParts = { text: ownString(msg.text), key, result };
  return result;
}

const PROSE_JOBS = {
  book(msg) {
    const options = msg.options || {};
    const result = analyzeProseText(msg.text, options);
    const only = Array.isArray(options.only) ? options.only : [];
    const known = only.includes('grammar') ? proseCallIf('grammarLinesKnown', msg.text) : null;
    if (known) result.grammarLines = known.found;
    // The Spell check's verdicts on the book's words, for the panel's marks; none when it could not run.
    if (only.includes('spellCheck') && result.spellCheck && !result.spellCheck.unavailable && proseFunction('spellWordsFrom')) {
      result.spellWords = proseCallIf('spellWordsFrom', proseLocateRaw('spellCheck', msg.text, options), msg.text, options);
    }
    return result;
  },
  scope(msg, state) {
    const parts = proseJobBookPart(state, msg);
    if (msg.split === true) return { book: proseScopeBook(msg.text, msg.range, msg.options || {}, parts), parts };
    return { report: analyzeProseScope(msg.text, msg.range, msg.options || {}, parts), parts };
  },
  part: (msg) => ({ checksVersion: PROSE_CHECKS_VERSION, report: proseScopePart(msg.text, msg.range, msg.options || {}, null) }),
  scenes(msg, state) {
    const parts = proseJobBookPart(state, msg);
    return (Array.isArray(msg.ranges) ? msg.ranges : []).map((range) => {
      try {
        return analyzeProseScope(msg.text, range, msg.options || {}, parts);
      } catch (e) {
        return null;
      }
    });
  },
  locate: (msg) => ({
    checksVersion: PROSE_CHECKS_VERSION,
    found: (msg.jobs || []).map((job) => locateProseFindings(msg.text, job.id, msg.ignores, job.opts)),
  }),
  counts: (msg) => ({
    checksVersion: PROSE_CHECKS_VERSION,
    counts: (msg.jobs || []).map((job) => {
      try {
        const found = locateProseFindings(msg.text, job.id, msg.ignores, job.opts);
        return { n: found.length, stops: countProseJumpTargets(found, job.id) };
      } catch (e) {
        return null;
      }
    }),
  }),
  characters(msg) {
    const people = msg.people || {};
    const opts = { names: people.names, family: people.family, genders: people.genders };
    return {
      checksVersion: PROSE_CHECKS_VERSION,
      family: people.links ? proseCallIf('familyMentions', msg.text, people.links, opts) : null,
      deaths: people.names ? proseCallIf('deathSuggestions', msg.text, people.names, opts) : null,
    };
  },
  candidates: (msg) => ({ checksVersion: PROSE_CHECKS_VERSION, found: extractCharacterCandidates(msg.text) }),
  mentions: (msg) => ({ checksVersion: PROSE_CHECKS_VERSION, found: trackedMentions(msg.text, msg.entries, msg.family) }),
  sheet: (msg) => ({ checksVersion: PROSE_CHECKS_VERSION, value: characterSheetReadings(msg.text, msg.input) }),
  columnThoughts: (msg) => ({ checksVersion: PROSE_CHECKS_VERSION, value: thoughtsByWordRanges(msg.text, msg.ranges, msg.genders) }),
  chapterStats: (msg) => ({ checksVersion: PROSE_CHECKS_VERSION, ...(proseCallIf('chapterStyleStats', msg.ranges || []) || {}) }),
  threads: (msg) => ({ checksVersion: PROSE_CHECKS_VERSION, value: proseCallIf('threadsFound', msg.text, msg.input) }),
  threadCounts: (msg) => ({ checksVersion: PROSE_CHECKS_VERSION, counts: proseCallIf('threadColumnCounts', msg.text, msg.ranges, msg.entries) }),
  thoughts(msg) {
    const input = msg.input || {};
    return {
      checksVersion: PROSE_CHECKS_VERSION,
      value: proseCallIf('thoughtsBySegment', input.segments || [], msg.text, { genders: input.genders }),
    };
  },
  keywords(msg) {
    const chapters = (msg.input && msg.input.chapters) || [];
    const found = proseCallIf('chapterKeywords', chapters);
    return { checksVersion: PROSE_CHECKS_VERSION, words: Array.isArray(found) ? found.map((c) => c.words) : null };
  },
  facts(msg) {
    const age = proseCallIf('readingAge', msg.text);
    return { checksVersion: PROSE_CHECKS_VERSION, age: age ? age.age : null, strong: proseCallIf('strongLanguage', msg.text) };
  },
  glossary(msg) {
    const input = msg.input || {};
    let exclude = input.exclude;
    if (!Array.isArray(exclude) && input.base) {
      exclude = proseFunction('glossaryExcludeIn')
        ? proseCallIf('glossaryExcludeIn', msg.text, input.base)
        : [].concat(input.base.tracked || [], input.base.places || [], input.base.names || []);
    }
    return { checksVersion: PROSE_CHECKS_VERSION, found: proseCallIf('glossaryCandidates', msg.text, exclude || []) };
  },
  glossaryCard: (msg) => ({ checksVersion: PROSE_CHECKS_VERSION, ...glossaryCardReading(msg.text, msg.input) }),
  smoke: (msg) => proseCallIf('proseRulesSmoke', msg.parts, msg.ruleId),
  manuscript: (msg, state) => proseManuscriptJob(msg, state),
};

// Runs one job; a type not listed runs the whole report.
function proseRunJob(msg, state) {
  const run = Object.hasOwn(PROSE_JOBS, msg.type) ? PROSE_JOBS[msg.type] : PROSE_JOBS.book;
  return run(msg, state);
}

// New rules for this copy of the checks (null parts: the built-in ones back);
// a file that fails to load leaves the built-in rules. The kept book part goes.
function proseUseJobRules(msg, state) {
  state.bookParts = null;
  const use = proseFunction('useProseRules');
  if (!use) return;
  try {
    use(msg.parts || null, msg.ruleId);
  } catch (e) {
    use(null);
  }
}
