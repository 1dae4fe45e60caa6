'use strict';
// The whole manuscript's checks as one job of the checks worker: the whole
// text's report, then each document's, one after the other; what goes back
// to the panel is only what the manuscript's check keeps of each (its lights
// with the ignores shown applied, its word count and the numbers of its
// table), so the panel never takes in a whole book's report at once.

// What the manuscript's check keeps of one report, or null for none.
function proseManuscriptPart(report, ignores) {
  if (!report || typeof report !== 'object') return null;
  const numbers = (entry, fields) => (entry && typeof entry === 'object' ? Object.fromEntries(fields.map((f) => [f, entry[f]])) : null);
  return {
    wordCount: report.wordCount,
    lights: rateProse(applyProseIgnores(report, ignores || {}, null)),
    dialogue: numbers(report.dialogue, ['quoteSpanCount', 'dialoguePct']),
    adverbs: numbers(report.adverbs, ['per1000']),
    passive: numbers(report.passive, ['per1000']),
  };
}

// msg: {text, options, ranges (each document's), ignores}.
function proseManuscriptJob(msg, state) {
  const whole = analyzeProseText(msg.text, msg.options || {});
  const docs = PROSE_JOBS.scenes(msg, state || { bookParts: null });
  return {
    checksVersion: PROSE_CHECKS_VERSION,
    whole: proseManuscriptPart(whole, msg.ignores),
    docs: docs.map((r) => proseManuscriptPart(r, msg.ignores)),
  };
}
