'use strict';
// The presence matrix's data: live from the last scan's text while its
// chapter markers are current (each tracked entry's mentions per column,
// cut at their death, with narration counts and whose head each column is
// in), else the compact copy saved with the document.

// The scan's columns, made once per text and marker signature.
let characterColumnsKept = { text: null, sig: null, columns: null };
// Whose thoughts each column tells (the worker's answer), for one text and signature.
let characterThoughtsKept = { text: null, sig: null, value: null };

// Word ranges only: the texts stay with the workers, so a long book is never
// cut up on the page.
function characterColumns(text) {
  const sig = characterMarkersSig();
  const kept = characterColumnsKept;
  if (kept.text === text && kept.sig === sig) return kept.columns;
  const columns = matrixColumnRanges(countManuscriptWords(text));
  characterColumnsKept = { text, sig, columns };
  return columns;
}

function characterGenders() {
  const g = docValues && docValues.characterGenders;
  return g && typeof g === 'object' ? g : {};
}

// Whose head each column is in, worked out in a worker during a scan.
function characterThoughtsAway(text) {
  const sig = characterMarkersSig();
  if (characterThoughtsKept.text === text && characterThoughtsKept.sig === sig) return Promise.resolve(characterThoughtsKept.value);
  const ranges = characterColumns(text).map((c) => ({ start: c.start, end: c.end }));
  const genders = characterGenders();
  const fits = (r) => proseVersionOk(r) && (r.value === null || (Array.isArray(r.value) && r.value.length === ranges.length));
  return proseAway('characters-thoughts', { type: 'columnThoughts', text, ranges, genders },
    () => ({ checksVersion: PROSE_CHECKS_VERSION, value: thoughtsByWordRanges(text, ranges, genders) }), fits)
    .then((r) => {
      const value = r && Array.isArray(r.value) ? r.value : null;
      if (lastScanText() === text) characterThoughtsKept = { text, sig, value };
      return value;
    });
}

// Whether `who` (a thinker as the checks name them) is the tracked entry.
function thinkerIs(who, name, aliases) {
  if (typeof who !== 'string' || who === '') return false;
  return who === name || name.split(/\s+/u).includes(who) || aliases.includes(who);
}

// The positions of a sorted list that fall in [start, end), made column-relative.
function positionsIn(list, start, end) {
  let lo = 0;
  let hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (list[mid] < start) lo = mid + 1;
    else hi = mid;
  }
  const out = [];
  for (let i = lo; i < list.length && list[i] < end; i++) out.push(list[i] - start);
  return out;
}

// The live data, kept while its text, columns, entries, mentions, thoughts,
// deaths and other names are the same (the drawing and the saved copy share it).
let liveMatrixKept = { key: null, data: null };

function liveMatrixDataKept(text, columns, names, found) {
  const record = docValues || {};
  const key = [text, columns, found, characterThoughtsKept.value,
    JSON.stringify([names, record.characterDeaths || null, record.characterLinks || null])];
  const kept = liveMatrixKept;
  if (kept.key && kept.key.every((v, i) => v === key[i])) return kept.data;
  const data = liveMatrixData(text, columns, names, found);
  liveMatrixKept = { key, data };
  return data;
}

// The live matrix data from the scan's columns and each entry's mentions.
function liveMatrixData(text, columns, names, found) {
  const labels = columns.map((c) => c.label);
  const chapters = columns.map((c) => c.chapter);
  const data = {
    segmentLabels: labels, segmentChapters: chapters, segmentIsScene: columns.map((c) => c.isScene),
    segmentWords: columns.map((c) => c.words), segmentRanges: columns.map((c) => ({ start: c.start, end: c.end })),
    countsByName: {}, spotsByName: {}, narrCountsByName: {}, positionsByName: {}, usingCache: false,
  };
  const thoughts = characterThoughtsKept.text === text && characterThoughtsKept.sig === characterMarkersSig() ? characterThoughtsKept.value : null;
  if (thoughts) {
    data.thoughtsByName = {};
    data.clearThoughtsByName = {};
  }
  const links = docValues ? docValues.characterLinks : null;
  names.forEach((name, n) => {
    const f = found[n] || { all: [], named: [], told: [] };
    const word = isTrackedWord(name);
    const lastAlive = word ? Infinity : lastAliveColumn(getDeath(name, docValues ? docValues.characterDeaths : null), labels, chapters);
    const positions = columns.map((c, i) => positionsIn(i <= lastAlive ? f.all : f.named, c.start, c.end));
    data.positionsByName[name] = positions;
    data.countsByName[name] = positions.map((p) => p.length);
    data.spotsByName[name] = positions.map(mentionSpots);
    data.narrCountsByName[name] = columns.map((c, i) => (i <= lastAlive ? positionsIn(f.told, c.start, c.end).length : 0));
    if (thoughts) {
      const aliases = word ? [] : aliasesOf(name, links);
      const sum = (i, key) => Object.entries(thoughts[i] || {})
        .reduce((s, [who, c]) => s + (!word && i <= lastAlive && thinkerIs(who, name, aliases) && c ? c[key] || 0 : 0), 0);
      data.thoughtsByName[name] = columns.map((_, i) => sum(i, 'all'));
      data.clearThoughtsByName[name] = columns.map((_, i) => sum(i, 'clear'));
    }
  });
  return data;
}

// The saved scan when it has counts for every tracked entry.
function savedMatrixData(names) {
  const saved = docValues ? docValues.lastCharacterScanResult : null;
  if (!saved || !Array.isArray(saved.segmentLabels) || !saved.countsByName) return null;
  if (!names.every((n) => Array.isArray(saved.countsByName[n]))) return null;
  return { ...saved, usingCache: true };
}

// The matrix data, live or saved, or null.
function getMatrixData() {
  const names = shownCharacters();
  const text = lastScanText();
  if (text !== null && characterScan.sig === characterMarkersSig()) {
    const found = characterMentionsNow(text);
    if (found) return liveMatrixDataKept(text, characterColumns(text), names, found);
  }
  return savedMatrixData(names);
}

// Whether live data waits for the tracked entries' mentions. Asked once for
// each text and list: the answer redraws the card, a task at a time.
function matrixMentionsPending() {
  const text = lastScanText();
  if (text === null || characterScan.sig !== characterMarkersSig() || characterMentionsNow(text)) return false;
  const names = shownCharacters();
  const kept = characterMentionsKept;
  if (kept.asked && kept.text === text && kept.key === JSON.stringify(mentionEntries(names))
    && kept.family === JSON.stringify(mentionFamily(names))) return true;
  characterMentionsAway(text, names).then(async () => {
    if (lastScanText() !== text) return;
    renderCharacterMatrix();
    await proseBreak();
    persistCharacterScanResult();
    await proseBreak();
    renderCharacterCandidates();
  });
  return true;
}

const SCAN_CARRIED = Object.freeze(['chapterDialogueStats', 'chapterStyleStats', 'chaptersAt', 'places', 'placesAt', 'threads']);

// The compact record of the last scan (never its text), saved with the
// document so the matrix can be drawn again without reading the book.
function persistCharacterScanResult(extra) {
  const text = lastScanText();
  if (text === null || characterScan.sig !== characterMarkersSig() || !popupLoaded()) return;
  const found = characterMentionsNow(text);
  if (!found) return;
  const data = liveMatrixDataKept(text, characterColumns(text), shownCharacters(), found);
  const before = docValues.lastCharacterScanResult || {};
  const record = {
    segmentLabels: data.segmentLabels, segmentChapters: data.segmentChapters,
    countsByName: data.countsByName, segmentWords: data.segmentWords, spotsByName: data.spotsByName,
    segmentRanges: data.segmentRanges,
    candidates: lastCharacterCandidates || (Array.isArray(before.candidates) ? before.candidates : []),
    scannedAt: typeof before.scannedAt === 'number' ? before.scannedAt : Date.now(),
  };
  if (data.thoughtsByName) {
    record.thoughtsByName = data.thoughtsByName;
    record.clearThoughtsByName = data.clearThoughtsByName;
  }
  for (const key of SCAN_CARRIED) if (before[key] !== undefined) record[key] = before[key];
  Object.assign(record, extra || {});
  const clean = cleanScan(record);
  if (!clean) return;
  docValues.lastCharacterScanResult = clean;
  charactersSave();
}
