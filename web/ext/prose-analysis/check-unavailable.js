'use strict';
// A check that cannot run at all (its data failed to load, its engine is not
// there) says so and why, rather than answering no findings, which the report
// would show as a clean bill. Its locator throws `ProseCheckUnavailable`; the
// report turns that into the entry {unavailable: reason} (read back by
// `proseUnavailableReason`, report-lights.js), not rated; a checks worker
// answers the job with the error, so the panel runs it itself, where its own
// engine or handed results may serve it.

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

// The first unavailable entry's reason in a job's result (a report, a scope's
// {report, book}, a list of scene reports), or null.
function proseUnavailableIn(result) {
  const reports = Array.isArray(result) ? result : [result, result && result.report, result && result.book];
  for (const report of reports) {
    if (report === null || typeof report !== 'object') continue;
    for (const entry of Object.values(report)) if (proseUnavailableReason(entry) !== null) return entry.unavailable;
  }
  return null;
}
