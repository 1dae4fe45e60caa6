'use strict';
// Grammar's engine results kept by paragraph, and handed between the panel and
// the checks workers, so a book's paragraphs are run through the engine once.
// `grammarLines` maps a paragraph's text (a copy of its own) to the engine's
// matches for it, empty when it has none; `grammarNoneMarks` holds the
// fingerprints of paragraphs another copy of the checks found nothing in.
// Also the engine itself: made ready here only in a checks worker (the page
// gives its engine the data files itself).

const GRAMMAR_LINES_MAX = 50000;
const GRAMMAR_NONE_MARKS_MAX = 200000;

let grammarLines = new Map();
let grammarNoneMarks = null;
let grammarLinesHanded = false;
let grammarMarksKept = new Map(); // a paragraph (a copy of its own) -> its fingerprint

// ---- the engine ----

// The grammar engine's object, or null when its script (with its matcher) is not loaded.
function grammarEngine() {
  return typeof QuillbrookGrammar === 'object' && QuillbrookGrammar !== null && typeof QuillbrookGrammar.run === 'function'
    ? QuillbrookGrammar
    : null;
}

// Whether the engine has its data (`ready` may be a live member or a function).
function grammarEngineHasData(engine) {
  const ready = engine.ready;
  return typeof ready === 'function' ? ready.call(engine) === true : ready === true;
}

function grammarInWorker() {
  return typeof importScripts === 'function' && typeof self === 'object' && self !== null && typeof self.location === 'object';
}

// The worker's own folder and address query, which its data files are read with.
function grammarWorkerAddress() {
  const href = String(self.location.href || '');
  const path = href.split(/[?#]/)[0];
  return { base: path.slice(0, path.lastIndexOf('/') + 1), query: String(self.location.search || '') };
}

// Whether the engine is ready; in a worker it reads its data files first.
function grammarReady() {
  const engine = grammarEngine();
  if (!engine) return false;
  if (grammarEngineHasData(engine)) return true;
  if (grammarInWorker() && typeof engine.load === 'function') {
    const { base, query } = grammarWorkerAddress();
    engine.load(base, query);
  } else proseCallIf('grammarPageNeeds'); // the page reads its data again when its last read failed
  return grammarEngineHasData(engine);
}

// Whether Grammar can run on the text here without reading the engine's data.
function grammarServesHere(text) {
  const engine = grammarEngine();
  return grammarLinesAllKnown(text) || (engine !== null && grammarEngineHasData(engine));
}

// Why the engine cannot run: its failed load's reason, else what is missing.
function grammarNotReadyReason() {
  const engine = grammarEngine();
  if (!engine) return 'the grammar engine is not loaded';
  if (typeof engine.failure === 'string' && engine.failure !== '') return engine.failure;
  return 'the grammar data is not loaded yet';
}

// A word's tags in the engine's dictionary (none while the engine has no data).
function grammarClassesOf(word) {
  if (!grammarReady()) return [];
  const classes = grammarEngine().classesOf(word);
  if (!Array.isArray(classes)) return [];
  return classes.map((c) => (Array.isArray(c) ? c[1] : c)).filter((tag) => typeof tag === 'string');
}

// ---- paragraphs and fingerprints ----

// The fingerprint of a paragraph: the FNV-1a hash of its UTF-16 code units in
// base 36, ".", and its length in base 36.
function grammarLineMark(line) {
  return `${textHash(line)}.${line.length.toString(36)}`;
}

// A paragraph's fingerprint, made once: every job sent with Grammar's
// results would otherwise hash the whole book again.
function grammarMarkOf(line) {
  let mark = grammarMarksKept.get(line);
  if (mark === undefined) {
    if (grammarMarksKept.size >= GRAMMAR_NONE_MARKS_MAX) grammarMarksKept = new Map();
    mark = grammarLineMark(line);
    grammarMarksKept.set(ownString(line), mark);
  }
  return mark;
}

function grammarIsBlank(line) {
  return line.trim() === '';
}

// The text's distinct non-blank paragraphs.
function grammarParagraphs(text) {
  return [...new Set(String(text).split('\n'))].filter((line) => !grammarIsBlank(line));
}

// Whether another copy of the checks handed over that the paragraph has no matches.
function grammarKnownNone(line) {
  return grammarLinesHanded && grammarNoneMarks !== null && grammarNoneMarks.has(grammarMarkOf(line));
}

// Keeps a paragraph's engine matches (the whole map emptied when it is full).
function grammarKeepLine(line, matches) {
  if (!grammarLines.has(line) && grammarLines.size >= GRAMMAR_LINES_MAX) grammarLines = new Map();
  grammarLines.set(ownString(line), ownCopy(Array.isArray(matches) ? matches : []));
}

function grammarAddNoneMarks(marks) {
  if (!Array.isArray(marks) || marks.length === 0) return;
  if (grammarNoneMarks === null) grammarNoneMarks = new Set();
  for (const mark of marks) {
    if (typeof mark !== 'string') continue;
    if (!grammarNoneMarks.has(mark) && grammarNoneMarks.size >= GRAMMAR_NONE_MARKS_MAX) grammarNoneMarks = new Set();
    grammarNoneMarks.add(mark);
  }
}

// A paragraph's engine matches: kept, known to be none, else null (not known).
function grammarLineKnown(line) {
  const kept = grammarLines.get(line);
  if (kept !== undefined) return kept;
  return grammarKnownNone(line) ? [] : null;
}

// ---- what is known, handed on ----

// {found, none} of what is known of the text's paragraphs, or null when nothing is.
function grammarLinesKnown(text) {
  const found = [];
  const none = [];
  for (const line of grammarParagraphs(text)) {
    const kept = grammarLines.get(line);
    if (kept !== undefined && kept.length > 0) found.push([line, kept]);
    else if (kept !== undefined || grammarKnownNone(line)) none.push(grammarMarkOf(line));
  }
  return found.length === 0 && none.length === 0 ? null : { found, none };
}

// Replaces what is known by the given results and fingerprints (a page given the panel's run).
function grammarLinesGive(pairs, none) {
  grammarLines = new Map();
  grammarNoneMarks = null;
  for (const pair of Array.isArray(pairs) ? pairs : []) {
    if (Array.isArray(pair) && typeof pair[0] === 'string') grammarKeepLine(pair[0], pair[1]);
  }
  grammarAddNoneMarks(none);
  grammarLinesHanded = true;
}

// Adds what the panel knows of a job's text ({found, none}) to what is known here.
function grammarLinesAdd(known, text) {
  if (!known || typeof known !== 'object') return;
  const lines = typeof text === 'string' ? new Set(text.split('\n')) : null;
  for (const pair of Array.isArray(known.found) ? known.found : []) {
    if (!Array.isArray(pair) || typeof pair[0] !== 'string') continue;
    if (lines === null || lines.has(pair[0])) grammarKeepLine(pair[0], pair[1]);
  }
  grammarAddNoneMarks(known.none);
  grammarLinesHanded = true;
}

// Takes a worker's results for the text: each paragraph not known yet gets
// its pair's matches, or none when the worker sent no pair for it.
function grammarLinesTake(pairs, text) {
  const given = new Map();
  for (const pair of Array.isArray(pairs) ? pairs : []) {
    if (Array.isArray(pair) && typeof pair[0] === 'string') given.set(pair[0], pair[1]);
  }
  for (const line of grammarParagraphs(text)) {
    if (!grammarLines.has(line)) grammarKeepLine(line, given.get(line) || []);
  }
}

// Whether every non-blank paragraph of the text has its result kept here.
function grammarLinesCover(text) {
  return grammarParagraphs(text).every((line) => grammarLines.has(line));
}

// Whether every non-blank paragraph is kept or known by its fingerprint.
function grammarLinesAllKnown(text) {
  return grammarParagraphs(text).every((line) => grammarLineKnown(line) !== null);
}

// Forgets the handed fingerprints.
function grammarLinesRelease() {
  grammarNoneMarks = null;
  grammarLinesHanded = false;
}
