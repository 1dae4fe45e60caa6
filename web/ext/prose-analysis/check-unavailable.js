'use strict';
// A check that cannot run at all (its data failed to load, its engine is not
// there) says so and why, rather than answering no findings, which the report
// would show as a clean bill. Its locator throws `ProseCheckUnavailable`; the
// report turns that into the entry {unavailable: reason} (read back by
// `proseUnavailableReason`, report-lights.js), not rated; a checks worker
// says which checks could not run with its answer, and the pool runs the job
// on the page when the page's own engine or handed results may serve it.

class ProseCheckUnavailable extends Error {
  // check: the check's title ("Grammar"); reason: why, in a few plain words.
  constructor(check, reason) {
    super(`${check} is unavailable: ${reason}`);
    this.name = 'ProseCheckUnavailable';
    this.check = check;
    this.reason = reason;
  }
}

// The reason of an unavailable check's error, or null for any other error.
function proseCheckUnavailableReason(error) {
  return error !== null && typeof error === 'object' && error.name === 'ProseCheckUnavailable' && typeof error.reason === 'string'
    ? error.reason
    : null;
}

// The checks whose entries in a job's result (a report, a scope's {report,
// book}, a list of scene reports) say they could not run.
function proseUnavailableChecks(result) {
  const reports = Array.isArray(result) ? result : [result, result && result.report, result && result.book];
  const ids = new Set();
  for (const report of reports) {
    if (report === null || typeof report !== 'object') continue;
    for (const [id, entry] of Object.entries(report)) if (proseUnavailableReason(entry) !== null) ids.add(id);
  }
  return [...ids];
}

// Whether the panel's page may make what a worker could not: one of the
// checks that could not run there can run on the page (Grammar: the page's
// engine is ready, or every paragraph's result is known; the Spell check: the
// page has its list, or verdicts were handed).
function proseMayServeHere(ids, text) {
  if (!Array.isArray(ids) || typeof text !== 'string') return false;
  return ids.some((id) => (id === 'grammar' && proseCallIf('grammarServesHere', text) === true)
    || (id === 'spellCheck' && proseCallIf('spellServesHere', text) === true));
}
