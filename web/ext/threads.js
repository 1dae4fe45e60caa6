'use strict';
// What the dropped-threads section reads: the tracked words and glossary
// words counted per column of the matrix, the world's terms and handled
// things the book shows by themselves (read in a worker, kept with the saved
// scan), where they fall among the columns, the plans' counts per chapter,
// and the same findings by Bird's Eye's chapters for the report.

let threadAutoKept = { text: null, key: null, value: null }; // found by themselves, for a text and input
let threadAutoJob = null; // {text, key, promise, redraw}: a worker answer on its way
let threadCountsKept = { text: null, key: null, counts: null }; // uses per scene-level column
let threadCountsJob = null; // {text, key}
let lastThreadFindings = null; // {doc, fresh, labels, findings} or null
let lastThreadPayoffs = null; // [{word, count, label, said}], [] or null
let threadsAwayTimer = null;
const THREADS_AWAY_AFTER_MS = 1000;

// ---- the text and the input ----

function threadScannedText() {
  return lastScannedManuscriptText !== null && lastScannedDocKey === currentDocKey ? lastScannedManuscriptText : null;
}

// The text the things found by themselves come from: the checks' text, else
// the live scan text, else the last scanned text.
function threadText() {
  const checks = textForKeys();
  if (checks !== null) return checks;
  const live = lastScanText();
  return live !== null ? live : threadScannedText();
}

// The text the matrix's own words are counted in: the scanned text, else the
// checks' text, else the live scan text.
function threadCountText() {
  const scanned = threadScannedText();
  if (scanned !== null) return scanned;
  const checks = textForKeys();
  return checks !== null ? checks : lastScanText();
}

function threadStory() {
  return cleanStoryThreads(docValues ? docValues.storyThreads : undefined);
}

function threadTrackedWords() {
  return shownCharacters().filter((n) => isTrackedWord(n));
}

// The input of the found-by-themselves reading and its memo key.
function threadInput() {
  const scan = docValues ? docValues.lastCharacterScanResult : null;
  const candidates = (savedCandidates() || lastCharacterCandidates || []).map((c) => c && c.name).filter((n) => typeof n === 'string');
  const found = scan && Array.isArray(scan.places) ? scan.places.map((p) => p && p.name).filter((n) => typeof n === 'string') : [];
  const others = [...new Set([...trackedNames(), ...trackedPlacesNow(), ...found, ...glossaryWords(glossaryEntries())])];
  const where = chapterPlacesInOrder();
  const input = { candidates, others, where, shown: threadTrackedWords() };
  if (where) input.parts = proseBookParts().map((p) => ({ start: p.start, end: p.end === null ? Infinity : p.end }));
  return { input, key: JSON.stringify([input, shownCharacters()]) };
}

// The findings kept with the saved scan, or null.
function threadsSaved() {
  const scan = docValues ? docValues.lastCharacterScanResult : null;
  return scan && scan.threads ? scan.threads : null;
}

// Keeps the findings for the text and input, and in the saved scan.
function threadAutoTake(text, key, value) {
  threadAutoKept = { text, key, value };
  if (!docValues || !popupLoaded()) return;
  const before = docValues.lastCharacterScanResult || {};
  if (JSON.stringify(before.threads || null) === JSON.stringify(value)) return;
  // Nothing found in a book never scanned: no saved scan is started for it.
  if (!docValues.lastCharacterScanResult && value.terms.length === 0 && value.things.length === 0) return;
  const clean = cleanScan({ ...before, threads: value });
  if (!clean) return;
  docValues.lastCharacterScanResult = clean;
  saveState();
}

// The found-by-themselves findings: without any text the saved scan's; kept
// for the text and input; a report that may wait gets the last value for the
// text (or the saved one) while a worker reads, and is drawn again with its
// answer; else read here.
function threadAutoRaw(canWait) {
  const text = threadText();
  if (text === null) return threadsSaved();
  const { input, key } = threadInput();
  const kept = threadAutoKept;
  if (kept.text === text && kept.key === key) return kept.value;
  if (canWait) {
    if (threadAutoJob && threadAutoJob.text === text && threadAutoJob.key === key) threadAutoJob.redraw = true;
    else threadsAwaySoon();
    return kept.text === text ? kept.value : threadsSaved();
  }
  const value = threadsFound(text, input);
  threadAutoTake(text, key, value);
  return value;
}

// A worker reading asked a moment after the last draw that wanted one, so
// entries ticked in quick succession start one reading, not one each.
function threadsAwaySoon() {
  clearTimeout(threadsAwayTimer);
  threadsAwayTimer = setTimeout(() => {
    threadsAwayTimer = null;
    const asked = threadsAway();
    if (asked && threadAutoJob) threadAutoJob.redraw = true;
  }, THREADS_AWAY_AFTER_MS);
}

// The matrix drawn again with an answer; the report follows when the section's findings changed.
function threadsRedraw() {
  renderCharacterMatrix();
}

// The worker job for the text just read (or given); its answer is kept only
// while the text and input are still current. Resolves once it is in.
function threadsAway(given) {
  const text = typeof given === 'string' ? given : threadText();
  if (text === null) return null;
  const { input, key } = threadInput();
  if (threadAutoKept.text === text && threadAutoKept.key === key) return null;
  if (threadAutoJob && threadAutoJob.text === text && threadAutoJob.key === key) return threadAutoJob.promise;
  const job = { text, key, redraw: false, promise: null };
  threadAutoJob = job;
  const fits = (r) => proseVersionOk(r) && Boolean(r.value) && Array.isArray(r.value.terms) && Array.isArray(r.value.things);
  job.promise = proseAway('threads', { type: 'threads', text, input },
    () => ({ checksVersion: PROSE_CHECKS_VERSION, value: threadsFound(text, input) }), fits)
    .then((answer) => {
      if (threadAutoJob !== job) return;
      threadAutoJob = null;
      if (!answer || threadText() !== text || threadInput().key !== key) return;
      threadAutoTake(text, key, answer.value);
      if (job.redraw) threadsRedraw();
    }, (error) => {
      if (threadAutoJob === job) threadAutoJob = null;
      console.error(error);
    });
  return job.promise;
}

// ---- the matrix's own words ----

// Glossary words checked as threads: neither a tracked character (ignoring
// case) nor a tracked word. [{word, forms, anyCase}]
function threadGlossaryItems() {
  const tracked = new Set(shownCharacters().map((n) => n.toLowerCase()));
  return glossaryEntries().filter((e) => !tracked.has(e.word.toLowerCase())).map((e) => {
    const forms = [e.word, ...(e.also || [])];
    return { word: e.word, forms, anyCase: forms.every((f) => f === f.toLowerCase()) };
  });
}

// The uses per scene-level column of the glossary words and the plans' other
// words, read in a worker for each text and key; null while it reads.
function threadColumnCountsFor(text, ranges, entries) {
  const key = JSON.stringify([ranges, entries]);
  const kept = threadCountsKept;
  if (kept.text === text && kept.key === key) return kept.counts;
  if (threadCountsJob && threadCountsJob.text === text && threadCountsJob.key === key) return null;
  const job = { text, key };
  threadCountsJob = job;
  const fits = (r) => proseVersionOk(r) && Array.isArray(r.counts) && r.counts.length === entries.length;
  proseAway('thread-counts', { type: 'threadCounts', text, ranges, entries },
    () => ({ checksVersion: PROSE_CHECKS_VERSION, counts: threadColumnCounts(text, ranges, entries) }), fits)
    .then((answer) => {
      if (threadCountsJob !== job) return;
      threadCountsJob = null;
      if (!answer || threadCountText() !== text) return;
      threadCountsKept = { text, key, counts: answer.counts };
      renderCharacterMatrix();
    }, (error) => {
      if (threadCountsJob === job) threadCountsJob = null;
      console.error(error);
    });
  return null;
}

// The plans' words that are not tracked words: counted with the glossary words.
function threadPlanWords() {
  const tracked = new Set(threadTrackedWords());
  return [...new Set(threadStory().plans.map((p) => p.word))].filter((w) => !tracked.has(w));
}

// Per scene-level column of `data`: {glossary: word -> counts, plans: word
// -> counts}, or null when the text's columns are not the matrix's or the
// counts are still being read.
function threadSceneCounts(data) {
  const text = threadCountText();
  if (text === null || !data || !Array.isArray(data.segmentLabels)) return null;
  const columns = characterColumns(text);
  if (columns.length !== data.segmentLabels.length) return null;
  const ranges = columns.map((c) => ({ start: c.start, end: c.end }));
  const glossary = threadGlossaryItems();
  const plans = threadPlanWords();
  const entries = [...glossary.map((g) => ({ forms: g.forms, anyCase: g.anyCase })), ...plans.map((w) => ({ track: w }))];
  if (entries.length === 0) return { glossary: {}, plans: {} };
  const counts = threadColumnCountsFor(text, ranges, entries);
  if (!counts) return null;
  const out = { glossary: {}, plans: {} };
  glossary.forEach((g, i) => {
    out.glossary[g.word] = counts[i];
  });
  plans.forEach((w, i) => {
    out.plans[w] = counts[glossary.length + i];
  });
  return out;
}

// Word -> count per shown column: the tracked words from the matrix, and the
// glossary words counted in the text's scene-level columns summed into the
// shown ones (left out while the text's columns do not match the matrix's).
function threadItems(view) {
  const { shown, data } = view;
  const items = new Map();
  for (const word of threadTrackedWords()) {
    if (Array.isArray(shown.countsByName[word])) items.set(word, shown.countsByName[word]);
  }
  const scene = threadSceneCounts(data);
  if (!scene) return items;
  for (const [word, counts] of Object.entries(scene.glossary)) {
    const summed = new Array(shown.segmentLabels.length).fill(0);
    counts.forEach((n, i) => {
      if (i < shown.colOf.length) summed[shown.colOf[i]] += n;
    });
    items.set(word, summed);
  }
  return items;
}

// ---- the things found by themselves, in the columns ----

// The terms and things found by themselves, each term and moment in the
// first shown column holding it (none: left out), a moment with the range
// "Show" steps through. null when nothing was ever found.
function threadAuto(view) {
  const raw = threadAutoRaw(true);
  if (!raw) return null;
  const ranges = view.shown.segmentRanges;
  if (!ranges.every(Boolean)) return { terms: [], things: [] };
  const terms = raw.terms.map((t) => ({ ...t, col: threadColumnAt(ranges, t.w) })).filter((t) => t.col >= 0);
  const things = raw.things.map((t) => ({
    word: t.word,
    count: t.count,
    moments: t.moments.map((m) => {
      const col = threadColumnAt(ranges, m.w);
      return col < 0 ? null : { ...m, col, range: threadMomentRange(ranges[col], m.w) };
    }).filter(Boolean),
  }));
  return { terms, things };
}

// ---- the plans' counts ----

// A plan word's uses per chapter (chapters as the matrix's chapter labels):
// the matrix's counts when it is a tracked word, else its uses in the
// scanned text's columns, summed per chapter; null when not counted.
function threadCountsByChapter(word, data, chapters) {
  const byColumn = data && data.countsByName && isTrackedWord(word) && shownCharacters().includes(word) ? data.countsByName[word] : null;
  const scene = byColumn ? null : threadSceneCounts(data);
  const counts = byColumn || (scene ? scene.plans[word] : null);
  if (!Array.isArray(counts)) return null;
  const of = data.segmentChapters || data.segmentLabels;
  const out = chapters.map(() => 0);
  counts.forEach((n, i) => {
    const c = chapters.indexOf(of[i]);
    if (c >= 0) out[c] += n;
  });
  return out;
}

// ---- by Bird's Eye's chapters ----

// The tracked words and glossary words counted per chapter of `parts`
// (word ranges, the last running to the text's end): word -> counts.
function threadOwnByChapter(parts) {
  const text = threadText();
  if (text === null || !Array.isArray(parts) || parts.length === 0) return null;
  const total = countWords(text);
  const ranges = parts.map((p, i) => ({ start: p.start, end: i === parts.length - 1 || p.end === null ? total : p.end }));
  const wordAt = wordAtOf(text, countWords);
  const items = [...threadTrackedWords().map((w) => ({ word: w, forms: [w], anyCase: true })), ...threadGlossaryItems()];
  const out = {};
  for (const item of items) {
    const counts = ranges.map(() => 0);
    for (const form of item.forms) {
      for (const [at] of wholeWordUses(text, form, false, item.anyCase)) {
        const c = chapterAtWord(ranges, wordAt(at));
        if (c >= 0) counts[c]++;
      }
    }
    out[item.word] = counts;
  }
  return { counts: out, ranges };
}

// The findings by Bird's Eye's chapters, for the report's Structure pass and
// the Field Guide: {found: {labels, findings}, payoffs}; null without
// chapters or anything to read.
function threadsByChapter(canWait) {
  const parts = proseBookParts();
  const raw = threadAutoRaw(canWait);
  if (parts.length === 0 || (raw === null && threadText() === null)) return null;
  const labels = parts.map((p) => p.label);
  const story = threadStory();
  const ok = new Set(story.ok);
  const own = threadOwnByChapter(parts);
  const ranges = own ? own.ranges : parts.map((p, i) => ({ start: p.start, end: p.end === null ? Infinity : p.end, last: i }));
  const findings = own ? threadFindings(Object.keys(own.counts), own.counts, own.ranges, ok) : [];
  const named = new Set(findings.map((f) => f.name));
  for (const t of raw ? raw.terms : []) {
    const col = chapterAtWord(ranges, t.w);
    if (ok.has(t.name) || named.has(t.name) || col < 0) continue;
    findings.push({ name: t.name, kind: 'dropped', col, share: t.share, count: t.count, found: true });
  }
  const things = (raw ? raw.things : []).map((t) => ({
    ...t, moments: t.moments.map((m) => ({ ...m, col: chapterAtWord(ranges, m.w) })).filter((m) => m.col >= 0),
  }));
  const payoffs = threadPayoffs(things, story).open.map((o) => ({
    word: o.word, count: o.count, label: o.moment ? labels[o.moment.col] : null, said: o.moment ? o.moment.said : null,
  }));
  return { found: { labels, chapters: labels.length, findings: findings.map((f) => ({ ...f, label: labels[f.col] })) }, payoffs };
}
