'use strict';
// The slips in what a sprint wrote. At a sprint's start the shown document's
// text is kept as word codes only (`sprintWords` {at, doc, c}, this device's
// local area, never the words themselves); after a finish with words the
// words changed since then are found in the text now, and the slip checks
// (doubled words, repeated paragraphs, unfinished sentences, spacing) say
// what they find in them.

const SPRINT_SLIP_CHECKS = Object.freeze([
  ['doubled', 'doubled word', 'doubled words'],
  ['duplicates', 'repeated paragraph', 'repeated paragraphs'],
  ['unfinished', 'unfinished sentence', 'unfinished sentences'],
  ['spacing', 'spacing slip', 'spacing slips'],
]);

// The paragraphs the spans {start, end} (characters, in order) are in, as
// word ranges {start, end}: each from the line start before its span to the
// line end after it; ranges with no words left out, overlapping ones merged.
function sprintParts(text, spans) {
  const starts = bookWordStarts(text);
  const parts = [];
  for (const span of Array.isArray(spans) ? spans : []) {
    const lineStart = text.lastIndexOf('\n', span.start - 1) + 1;
    const newline = text.indexOf('\n', Math.max(span.start, span.end - 1));
    const lineEnd = newline < 0 ? text.length : newline;
    const range = { start: proseWordsBefore(starts, lineStart), end: proseWordsBefore(starts, lineEnd) };
    if (range.end <= range.start) continue;
    const last = parts[parts.length - 1];
    if (last && range.start <= last.end) last.end = Math.max(last.end, range.end);
    else parts.push(range);
  }
  return parts;
}

// The slips line from the counts per check id.
function sprintSlipsText(counts) {
  const said = SPRINT_SLIP_CHECKS.filter(([id]) => counts[id] > 0)
    .map(([id, one, many]) => `${counts[id]} ${counts[id] === 1 ? one : many}`);
  if (said.length === 0) return 'No slips in what you just wrote.';
  return `In what you just wrote: ${said.join(', ')} (see Slips as you write).`;
}

function sprintOverlaps(finding, spans) {
  const end = Math.max(finding.end, finding.start + 1);
  return spans.some((s) => finding.start < s.end && s.start < end);
}

// Keeps the shown document's text at the sprint's start as word codes.
// Nothing is kept when the text is empty or cannot be read, or when the
// document or the sprint changed while it was read.
async function sprintKeepStartWords() {
  await chrome.storage.local.remove('sprintWords');
  const mine = sprint;
  const docKey = currentDocKey;
  if (!mine || !docKey) return;
  let text;
  try {
    text = await getTrackedDocumentFullText();
  } catch (e) {
    return;
  }
  if (sprint !== mine || !mine.running || sprintWaiting || currentDocKey !== docKey) return;
  if (typeof text !== 'string' || text.trim() === '') return;
  await chrome.storage.local.set({ sprintWords: { at: mine.startTimestamp, doc: docKey, c: wordCodeString(text) } });
}

// After a sprint that wrote words: the slips in what it wrote, on the slips line.
async function sprintCheckSlips(ended, words) {
  const line = sprintEl('sprintSlipsLine');
  line.textContent = '';
  const got = await chrome.storage.local.get('sprintWords');
  await chrome.storage.local.remove('sprintWords');
  const docKey = currentDocKey;
  if (!ended || !(words > 0) || !docKey) return;
  const kept = got.sprintWords;
  const codes = kept && kept.at === ended.startTimestamp && kept.doc === docKey && ended.doc === docKey && typeof kept.c === 'string'
    ? kept.c : null;
  if (codes === null && !sprintIsNum(ended.startWordCount)) return;
  let text;
  try {
    text = await getTrackedDocumentFullText();
  } catch (e) {
    return;
  }
  if (typeof text !== 'string' || currentDocKey !== docKey) return;
  const spans = codes === null ? null : changedWordSpans(codes, text);
  const range = spans === null ? { start: ended.startWordCount, end: null } : { parts: sprintParts(text, spans) };
  const counts = {};
  for (const [id] of SPRINT_SLIP_CHECKS) {
    const found = range.parts && range.parts.length === 0 ? [] : locateProseFindings(text, id, proseIgnores, proseOptsNow(id, range));
    counts[id] = found.filter((f) => Array.isArray(f.keys) && f.keys.length > 0 && (spans === null || sprintOverlaps(f, spans))).length;
  }
  if (currentDocKey === docKey) line.textContent = sprintSlipsText(counts);
}
