'use strict';
// The Characters card on the Edit tab: "Scan characters" reads the shown
// document and lists the names that recur; the writer ticks the real ones
// (or types a word to track) and the presence matrix shows where each is.
// The scan's heavy parts run in the checks' workers; the page yields between
// steps and drops a scan whose document is no longer shown.

const CHAR_STATUS_NO_CHAPTERS = 'No chapters yet \u2013 Scan now in Bird\u2019s Eye first (or add Heading styles to your document).';
const CHAR_STATUS_SCANNING = 'Scanning manuscript for names\u2026';
const CHAR_STATUS_NONE = 'No recurring capitalised words found.';
const CHAR_STATUS_FAILED = 'Could not scan this document.';
const CHAR_LEGEND = 'A name, or anything else: a place, an object, a motif. Typed in small letters, it\u2019s found however it\u2019s capitalised.';
const CHAR_TRACKED_MAX = 200;

// The text and chapter-marker signature the last scan read, for the shown document.
let characterScan = { text: null, sig: null, docKey: null };
let lastCharacterCandidates = null;
let characterScanRunning = false;
// The tracked entries' mentions in the scan's text, by entry, once a worker answered.
let characterMentionsKept = { text: null, family: null, key: null, byEntry: null, asked: null };

// ---- pure parts ----

// True when a saved scan holds a real scan, not only places or threads kept.
function characterScanDone(r) {
  return Boolean(r) && typeof r === 'object' && (Array.isArray(r.segmentLabels) || typeof r.chaptersAt === 'number');
}

function candidateStatusText(n) {
  if (n === 0) return CHAR_STATUS_NONE;
  return `Found ${n} candidate name${n === 1 ? '' : 's'} \u2013 check the ones that are real characters.`;
}

// The tracked list with `name` added (when new), or removed.
function trackedWith(list, name, on) {
  const now = Array.isArray(list) ? list : [];
  if (on) return now.includes(name) || now.length >= CHAR_TRACKED_MAX ? now : [...now, name];
  return now.filter((n) => n !== name);
}

// ---- the shown document's tracked list ----

function shownCharacters() {
  return typeof docValues === 'object' && docValues && Array.isArray(docValues.trackedCharacters) ? docValues.trackedCharacters : [];
}

function trackedNames() {
  return shownCharacters().filter((n) => !isTrackedWord(n));
}

function charactersSave() {
  if (typeof saveState === 'function') saveState();
}

function setTracked(name, on) {
  const before = shownCharacters();
  const after = trackedWith(before, name, on);
  if (after === before) return before.includes(name);
  docValues.trackedCharacters = after;
  if (on) noteMaxStat('maxCast', after.length);
  charactersSave();
  charactersChanged();
  return after.includes(name);
}

// Tracks a name or word; true once it is tracked (added or already there).
function trackCharacter(name) {
  if (typeof name !== 'string' || name.trim() === '' || !popupLoaded()) return false;
  return setTracked(name, true);
}

// The tracked list, aliases, deaths or genders changed: the matrix and the
// stored scan follow.
function charactersChanged() {
  renderCharacterCandidates();
  renderCharacterMatrix();
  persistCharacterScanResult();
}

// ---- the scan's text ----

function characterMarkersSig() {
  const record = typeof docValues === 'object' && docValues ? docValues : {};
  return markersSig(shownMarkers()) + '|' + (typeof record.openChapterLabel === 'string' ? record.openChapterLabel : '');
}

// The last scan's text, when it is the shown document's.
function lastScanText() {
  return characterScan.text !== null && characterScan.docKey === currentDocKey ? characterScan.text : null;
}

function forgetCharacterScan() {
  characterScan = { text: null, sig: null, docKey: null };
  lastCharacterCandidates = null;
  characterMentionsKept = { text: null, family: null, key: null, byEntry: null, asked: null };
  charactersStatus('');
}

function charactersStatus(text) {
  const el = document.getElementById('lblCharacterStatus');
  if (el) el.textContent = text;
}

function hasChapterMarkers() {
  return shownMarkers().some((m) => m && m.type === 'chapter');
}

// ---- mentions, in a worker ----

function mentionEntries(names) {
  const links = docValues ? docValues.characterLinks : null;
  return names.map((name) => ({ name, aliases: isTrackedWord(name) ? [] : aliasesOf(name, links) }));
}

// Each entry's mentions for one text and one set of family links, by the
// entry (name and other names), so an entry taken out needs no new reading.
function mentionsKeptFor(text, family) {
  const kept = characterMentionsKept;
  return kept.text === text && kept.family === family ? kept.byEntry : null;
}

// The tracked entries' mentions in the scan's text, asked of a worker; the
// answer is kept only while the text and the family links are the same.
function characterMentionsAway(text, names) {
  const entries = mentionEntries(names);
  const family = mentionFamily(names);
  const familyKey = JSON.stringify(family);
  const key = JSON.stringify(entries);
  const kept = characterMentionsKept;
  if (kept.text === text && kept.family === familyKey && kept.key === key && kept.asked) return kept.asked;
  const now = characterMentionsNow(text);
  if (now) return Promise.resolve(now);
  const fits = (r) => proseVersionOk(r) && Array.isArray(r.found) && r.found.length === entries.length;
  const asked = proseAway('characters-mentions', { type: 'mentions', text, entries, family },
    () => ({ checksVersion: PROSE_CHECKS_VERSION, found: trackedMentions(text, entries, family) }), fits)
    .then((r) => {
      if (characterMentionsKept.asked !== asked) return characterMentionsNow(text);
      const byEntry = new Map(mentionsKeptFor(text, familyKey) || []);
      if (r) entries.forEach((e, i) => byEntry.set(JSON.stringify(e), r.found[i]));
      characterMentionsKept = { text, family: familyKey, key, byEntry, asked: null };
      return characterMentionsNow(text);
    });
  characterMentionsKept = { text, family: familyKey, key, byEntry: mentionsKeptFor(text, familyKey) || new Map(), asked };
  return asked;
}

// The family links naming a tracked name (tracked words have none).
function mentionFamily(names) {
  const links = docValues ? docValues.characterLinks : null;
  return names.filter((n) => !isTrackedWord(n)).flatMap((n) => familyLinksFor(n, links));
}

let mentionsListKept = { byEntry: null, key: null, list: null };

// The kept mentions for the tracked list now, or null while any is not known.
function characterMentionsNow(text) {
  const names = shownCharacters();
  const byEntry = mentionsKeptFor(text, JSON.stringify(mentionFamily(names)));
  if (!byEntry) return null;
  const keys = mentionEntries(names).map((e) => JSON.stringify(e));
  if (!keys.every((k) => byEntry.has(k))) return null;
  const key = keys.join('\u0000');
  if (mentionsListKept.byEntry !== byEntry || mentionsListKept.key !== key) {
    mentionsListKept = { byEntry, key, list: keys.map((k) => byEntry.get(k)) };
  }
  return mentionsListKept.list;
}

// ---- Scan characters ----

function candidatesAway(text) {
  const fits = (r) => proseVersionOk(r) && Array.isArray(r.found);
  return proseAway('characters-candidates', { type: 'candidates', text },
    () => ({ checksVersion: PROSE_CHECKS_VERSION, found: extractCharacterCandidates(text) }), fits)
    .then((r) => (r ? r.found : extractCharacterCandidates(text)));
}

// The work other cards do on a scan's text, each looked up by name and
// waited for with the rest; a part that fails leaves the others.
function scanSideWork(text) {
  const side = [
    proseCallIf('characterWorkAway', text),
    characterThoughtsAway(text),
    proseCallIf('threadsAway', text),
    proseCallIf('glossaryAway', text),
  ];
  return Promise.all(side.map((p) => Promise.resolve(p).catch((e) => {
    console.error(e);
    return null;
  })));
}

// Reads the shown document (or the text Bird's Eye's scan just read), finds
// the candidate names and draws the card. One scan at a time; a document
// switched meanwhile ends it without a word.
async function scanCharacters(given) {
  if (characterScanRunning) return;
  if (!hasChapterMarkers()) {
    charactersStatus(CHAR_STATUS_NO_CHAPTERS);
    return;
  }
  const button = document.getElementById('btnScanCharacters');
  characterScanRunning = true;
  if (button) button.disabled = true;
  const docKey = currentDocKey;
  charactersStatus(CHAR_STATUS_SCANNING);
  try {
    const text = typeof given === 'string' ? given : await getTrackedDocumentFullText();
    await proseBreak();
    stillOn(docKey);
    characterScan = { text, sig: characterMarkersSig(), docKey };
    lastScannedManuscriptText = text;
    lastScannedDocKey = docKey;
    const mentions = characterMentionsAway(text, shownCharacters());
    const side = scanSideWork(text);
    const candidates = await candidatesAway(text);
    await Promise.all([mentions, side]);
    await proseBreak();
    stillOn(docKey);
    lastCharacterCandidates = candidates;
    renderCharacterCandidates();
    await proseBreak();
    stillOn(docKey);
    renderCharacterMatrix();
    await proseBreak();
    stillOn(docKey);
    persistCharacterScanResult({ scannedAt: Date.now(), candidates });
    charactersStatus(candidateStatusText(candidates.length));
  } catch (error) {
    if (error && error.stale) {
      charactersStatus('');
      return;
    }
    console.error(error);
    charactersStatus(error && typeof error.message === 'string' && error.message ? error.message : CHAR_STATUS_FAILED);
  } finally {
    characterScanRunning = false;
    if (button) button.disabled = false;
  }
}

// After a document's first Bird's Eye scan: the characters on that text when
// they were never scanned, then the places when they were never scanned.
async function firstLookAround(text) {
  const saved = docValues ? docValues.lastCharacterScanResult : null;
  if (!(saved && typeof saved.scannedAt === 'number')) await scanCharacters(text);
  const after = docValues ? docValues.lastCharacterScanResult : null;
  if (!(after && Array.isArray(after.places))) await proseCallIf('scanPlaces', text);
}

// ---- the candidate list ----

function savedCandidates() {
  const saved = docValues ? docValues.lastCharacterScanResult : null;
  return saved && Array.isArray(saved.candidates) ? saved.candidates : null;
}

// The count of an entry's mentions in the scanned text, when known.
function trackedCountNow(name) {
  const text = lastScanText();
  const found = text === null ? null : characterMentionsNow(text);
  const i = shownCharacters().indexOf(name);
  return found && found[i] ? found[i].all.length : null;
}

function candidateRow(name, count, tracked) {
  const label = document.createElement('label');
  label.className = 'character-candidate';
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.checked = tracked;
  box.addEventListener('change', () => {
    setTracked(name, box.checked);
  });
  const text = document.createElement('span');
  text.textContent = count === null ? name : `${name} (${count})`;
  label.append(box, text);
  return label;
}

function renderCharacterCandidates() {
  const box = document.getElementById('characterCandidates');
  if (!box) return;
  box.replaceChildren();
  const candidates = lastCharacterCandidates || savedCandidates() || [];
  const tracked = shownCharacters();
  const listed = new Set();
  for (const c of candidates) {
    if (!c || typeof c.name !== 'string') continue;
    listed.add(c.name);
    box.appendChild(candidateRow(c.name, typeof c.count === 'number' ? c.count : null, tracked.includes(c.name)));
  }
  for (const name of tracked) {
    if (!listed.has(name)) box.appendChild(candidateRow(name, trackedCountNow(name), true));
  }
}

function trackTyped() {
  const input = document.getElementById('txtTrackCharacter');
  if (!input) return;
  const entry = typedTrackEntry(input.value);
  if (entry === null) return;
  if (trackCharacter(entry)) input.value = '';
  const text = lastScanText();
  if (text !== null) characterMentionsAway(text, shownCharacters()).then(() => charactersChanged());
  input.focus();
}

// ---- the card ----

function charactersCardMarkup(card) {
  const scanRow = document.createElement('div');
  scanRow.className = 'characters-scan';
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'quiet-btn';
  button.id = 'btnScanCharacters';
  button.textContent = 'Scan characters';
  const status = document.createElement('span');
  status.id = 'lblCharacterStatus';
  status.className = 'characters-status';
  status.setAttribute('role', 'status');
  scanRow.append(button, status);
  const list = document.createElement('div');
  list.id = 'characterCandidates';
  list.className = 'character-candidates';
  list.setAttribute('role', 'group');
  list.setAttribute('aria-label', 'Candidate names');
  const track = document.createElement('div');
  track.className = 'characters-track';
  const input = document.createElement('input');
  input.type = 'text';
  input.id = 'txtTrackCharacter';
  input.placeholder = 'Track a word or phrase';
  input.setAttribute('aria-label', 'Track a word or phrase');
  const add = document.createElement('button');
  add.type = 'button';
  add.className = 'quiet-btn';
  add.id = 'btnTrackCharacter';
  add.textContent = 'Track';
  track.append(input, add);
  const legend = document.createElement('p');
  legend.className = 'characters-legend';
  legend.textContent = CHAR_LEGEND;
  const matrix = document.createElement('div');
  matrix.id = 'characterMatrix';
  const insights = document.createElement('div');
  insights.id = 'characterInsights';
  const deaths = document.createElement('div');
  deaths.id = 'characterDeathsBox';
  const sheet = document.createElement('div');
  sheet.id = 'characterSheet';
  sheet.className = 'character-sheet';
  sheet.hidden = true;
  card.append(scanRow, list, track, legend, matrix, insights, deaths, sheet);
  button.addEventListener('click', () => {
    scanCharacters().catch((e) => console.error(e));
  });
  add.addEventListener('click', trackTyped);
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      trackTyped();
    }
  });
}

function renderCharactersCard() {
  renderCharacterCandidates();
  renderCharacterMatrix();
}

function charactersCardStart() {
  const card = document.getElementById('charactersBox');
  if (!card || document.getElementById('btnScanCharacters')) return;
  charactersCardMarkup(card);
  const forget = docLoadHooks.forget;
  docLoadHooks.forget = () => {
    forget();
    forgetCharacterScan();
  };
  const draw = docLoadHooks.draw;
  docLoadHooks.draw = () => {
    draw();
    renderCharactersCard();
  };
  renderCharactersCard();
}
