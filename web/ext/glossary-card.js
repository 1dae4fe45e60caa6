'use strict';
// The Glossary card on the Plan tab: the book's own words (capitalised world
// terms, found in a worker, and rare lower-case words once the dictionary is
// loaded) to tick into the glossary, the entries with their meanings (the
// book's suggestion until the writer's own), adding and pasting, and words
// spelled a letter off a glossary word. Words, meanings and the book's
// sentences go in as text.

const GLOSSARY_NO_TEXT = 'Your book\u2019s own words are found once Quillbrook has read your book.';
const GLOSSARY_EMPTY = 'Nothing in your glossary yet: tick your world\u2019s words under Words found, or add one.';
const GLOSSARY_RARE_SHOWN = 200;
const GLOSSARY_RARE_SLICE = 40;
const GLOSSARY_CHECKS_MS = 1500;

let glossaryLists = null; // {text, key, found}: the words found for a text and key
let glossaryJob = null; // {text, key}: a worker answer on its way
let glossaryDict = null; // the dictionary once loaded: {has(word)}
let glossaryDictName = '';
let glossaryDictLoading = null;
let glossaryRare = null; // {text, dict, list}: list null while it is checked against the dictionary
let glossaryRareCandidates = { text: null, list: null }; // the uncommon words a worker found, before the dictionary
let glossaryDefs = { text: null, map: new Map() }; // the book's meanings per word, for one text
let glossaryUses = { text: null, key: null, value: null }; // {counts, slips} for one text and glossary
let glossaryUsesJob = null; // {text, key}: a worker answer on its way
let glossaryShowing = null; // the word being stepped through
let glossaryShowEntry = null; // the entry (word and forms) the finding bar steps through
let glossaryChecksTimer = null;
let glossarySig = null;
const glossaryOpen = new Set(); // entries and sections opened

// ---- what the lists are made from ----

function glossaryEntries() {
  return cleanGlossary(docValues ? docValues.glossary : undefined);
}

function glossaryBase() {
  const scan = docValues ? docValues.lastCharacterScanResult : null;
  const names = scan && Array.isArray(scan.candidates) ? scan.candidates.map((c) => c.name).filter((n) => typeof n === 'string') : [];
  return { tracked: cleanPlaces(docValues ? docValues.trackedCharacters : undefined), places: cleanPlaces(docValues ? docValues.trackedPlaces : undefined), names };
}

function glossaryKeyNow() {
  const base = glossaryBase();
  return JSON.stringify([base.tracked, base.places, base.names.length, glossaryDict !== null]);
}

function glossaryFoundHere(text, base) {
  return glossaryCandidates(text, glossaryExcludeIn(text, base));
}

// The found words for the text: the worker's answer, asked for when the text
// or key changed; meanwhile the list as drawn (null before any).
function glossaryFound(text) {
  const key = glossaryKeyNow();
  if (glossaryLists && glossaryLists.text === text && glossaryLists.key === key) return glossaryLists.found;
  if (!(glossaryJob && glossaryJob.text === text && glossaryJob.key === key)) glossaryAway();
  return glossaryLists && glossaryLists.text === text ? glossaryLists.found : null;
}

// The worker job for the text just read; the answer is used only while the
// text and key are still current, and the card redrawn with it.
function glossaryAway() {
  const text = textForKeys();
  if (text === null) return null;
  const key = glossaryKeyNow();
  if ((glossaryLists && glossaryLists.text === text && glossaryLists.key === key)
    || (glossaryJob && glossaryJob.text === text && glossaryJob.key === key)) return null;
  const base = glossaryBase();
  const job = { text, key };
  glossaryJob = job;
  proseAway('glossary', { type: 'glossary', text, input: { base } },
    () => ({ checksVersion: PROSE_CHECKS_VERSION, found: glossaryFoundHere(text, base) }), proseVersionOk)
    .then((answer) => {
      if (glossaryJob !== job) return;
      glossaryJob = null;
      if (!answer || !Array.isArray(answer.found) || textForKeys() !== text || glossaryKeyNow() !== key) return;
      glossaryLists = { text, key, found: answer.found };
      renderGlossary();
    }, () => {
      if (glossaryJob === job) glossaryJob = null;
    });
  return null;
}

// The dictionary rare words are checked against: the thesaurus's word list,
// else (when it cannot be read) the checks' own table of known words.
function glossaryDictionary() {
  if (glossaryDict) return Promise.resolve(glossaryDict);
  if (!glossaryDictLoading) {
    glossaryDictLoading = loadThesaurus().then((thesaurus) => {
      glossaryDict = thesaurus;
      glossaryDictName = 'the thesaurus';
    }, (error) => {
      console.error('Glossary: the thesaurus could not be read;', error);
      glossaryDict = { has: (w) => isKnownWord(w) };
      glossaryDictName = 'the checks\u2019 word list';
    }).then(() => {
      glossaryDictLoading = null;
      renderGlossary();
      return glossaryDict;
    });
  }
  return glossaryDictLoading;
}

// The rare words: the worker's uncommon words checked against the
// dictionary a slice at a time between tasks; null until all are checked.
function glossaryRareFor(text) {
  if (!glossaryDict) {
    glossaryDictionary();
    return null;
  }
  if (glossaryRare && glossaryRare.text === text && glossaryRare.dict === glossaryDict) return glossaryRare.list;
  if (glossaryRareCandidates.text !== text) return null;
  const job = { text, dict: glossaryDict, list: null };
  glossaryRare = job;
  glossaryRareChecked(job, glossaryRareCandidates.list).catch((e) => console.error(e));
  return null;
}

async function glossaryRareChecked(job, candidates) {
  const out = [];
  // Never inside the draw that asked: the first slice waits for the next task too.
  let i = 0;
  do {
    await proseBreak();
    if (glossaryRare !== job) return;
    for (const c of candidates.slice(i, i + GLOSSARY_RARE_SLICE)) if (!englishWord(c.word, job.dict, 0)) out.push(c);
    i += GLOSSARY_RARE_SLICE;
  } while (i < candidates.length);
  job.list = out;
  renderGlossary();
}

// What the book says a word means, kept per text and word: worked out here
// for one word (a word just added); the card's entries come from a worker.
function glossaryMeaning(text, word) {
  if (typeof text !== 'string') return { def: '', sentence: '', start: -1 };
  if (glossaryDefs.text !== text) glossaryDefs = { text, map: new Map() };
  const lower = word.toLowerCase();
  if (!glossaryDefs.map.has(lower)) glossaryDefs.map.set(lower, glossaryDefinition(text, word));
  return glossaryDefs.map.get(lower);
}

// A meaning already worked out for the text, or null.
function glossaryMeaningKnown(text, word) {
  return glossaryDefs.text === text ? glossaryDefs.map.get(word.toLowerCase()) || null : null;
}

// The card's reading of the book for one text and glossary, in a worker: each
// entry's uses, the words spelled another way, the meanings not worked out
// yet and (once per text) the uncommon words. Null while it reads; the card
// is drawn again with the answer when the text and glossary are still current.
function glossaryUsesFor(text, glossary) {
  const key = JSON.stringify(glossary);
  if (glossaryUses.text === text && glossaryUses.key === key) return glossaryUses.value;
  if (glossaryUsesJob && glossaryUsesJob.text === text && glossaryUsesJob.key === key) return null;
  const meanings = glossary.filter((e) => !e.accepted && !glossaryMeaningKnown(text, e.word)).map((e) => e.word);
  const rare = glossaryRareCandidates.text !== text;
  const job = { text, key };
  glossaryUsesJob = job;
  const fits = (r) => proseVersionOk(r) && r.counts && Array.isArray(r.slips) && r.meanings;
  proseAway('glossary-card', { type: 'glossaryCard', text, input: { glossary, meanings, rare } },
    () => ({ checksVersion: PROSE_CHECKS_VERSION, ...glossaryCardReading(text, { glossary, meanings, rare }) }), fits)
    .then((answer) => {
      if (glossaryUsesJob !== job) return;
      glossaryUsesJob = null;
      if (!answer || textForKeys() !== text) return;
      if (glossaryDefs.text !== text) glossaryDefs = { text, map: new Map() };
      for (const [lower, meaning] of Object.entries(answer.meanings)) glossaryDefs.map.set(lower, meaning);
      if (Array.isArray(answer.rare)) glossaryRareCandidates = { text, list: answer.rare };
      glossaryUses = { text, key, value: { counts: answer.counts, slips: answer.slips } };
      renderGlossary();
    }, (error) => {
      if (glossaryUsesJob === job) glossaryUsesJob = null;
      console.error(error);
    });
  return null;
}

// ---- changes ----

// Cleans and saves the glossary, redraws, and checks the book again 1.5 s
// after the last change (uncommon words leave glossary words out).
function setGlossary(list) {
  if (!docValues) return;
  docValues.glossary = cleanGlossary(list);
  saveState();
  renderGlossary();
  if (glossaryChecksTimer !== null) clearTimeout(glossaryChecksTimer);
  glossaryChecksTimer = setTimeout(() => {
    glossaryChecksTimer = null;
    if (textForKeys() !== null) runProseAnalysis({ quiet: true, auto: true });
  }, GLOSSARY_CHECKS_MS);
}

function addToGlossary(word, def, accepted, also) {
  const list = glossaryEntries();
  const w = glossaryWordToAdd(list, word);
  if (w === null) return false;
  let meaning = typeof def === 'string' && def.trim() !== '' ? def.trim() : '';
  if (meaning === '') meaning = glossaryMeaning(textForKeys(), w).def || '';
  const entry = { word: w, def: meaning, accepted: accepted === true };
  if (Array.isArray(also) && also.length > 0) entry.also = also;
  setGlossary([...list, entry]);
  return true;
}

function removeFromGlossary(word) {
  const lower = word.toLowerCase();
  setGlossary(glossaryEntries().filter((e) => e.word.toLowerCase() !== lower
    && !(e.also || []).some((a) => a.toLowerCase() === lower)));
}

function setGlossaryMeaning(word, def) {
  setGlossary(glossaryEntries().map((e) => (e.word === word ? { ...e, def: def.trim(), accepted: true } : e)));
}

function openGlossaryEntry(word) {
  const lower = String(word || '').toLowerCase();
  const entry = glossaryEntries().find((e) => e.word.toLowerCase() === lower || (e.also || []).some((a) => a.toLowerCase() === lower));
  if (!entry) return;
  glossaryOpen.add(`entry:${entry.word}`);
  glossarySig = null;
  renderGlossary();
  const row = [...document.querySelectorAll('#glossaryBody .glossary-entry')].find((el) => el.dataset.word === entry.word);
  if (row) row.scrollIntoView({ block: 'nearest' });
}

function glossaryStep(entry) {
  if (glossaryShowing !== entry.word) forgetCursors('glossary');
  glossaryShowing = entry.word;
  glossaryShowEntry = entry;
  focusText();
  jumpToFinding('glossary', entry.word, null, true);
}

function glossaryFindingExtra() {
  return { glossaryShow: glossaryShowEntry ? [glossaryShowEntry] : [] };
}

// ---- drawing ----

function glEl(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function glButton(text, onClick, title) {
  const b = glEl('button', 'quiet-btn', text);
  b.type = 'button';
  if (title) b.title = title;
  b.addEventListener('click', onClick);
  return b;
}

function glFold(id, title, fill) {
  const fold = notebookFold('glossary-fold', id, glossaryOpen, fill);
  fold.head.append(title);
  return fold;
}

function glossaryFormsText(also) {
  return Array.isArray(also) && also.length > 0 ? ` (and ${also.join(', ')})` : '';
}

// A tick keeps its place on the screen while the list above it redraws.
function glossaryKeepPlace(box, change) {
  const before = box.getBoundingClientRect().top;
  const word = box.dataset.word;
  const list = box.dataset.list;
  change();
  const again = [...document.querySelectorAll('#glossaryBody input[data-word]')]
    .find((el) => el.dataset.word === word && el.dataset.list === list);
  if (again) {
    window.scrollBy(0, again.getBoundingClientRect().top - before);
    again.focus({ preventScroll: true });
  }
}

function glossaryWordList(id, title, words, glossary, note) {
  const { el, body: fold } = glFold(id, words === null ? `${title} (\u2026)` : `${title} (${words.length})`);
  if (note) fold.appendChild(glEl('p', 'setting-note', note));
  if (words === null) return el;
  if (words.length === 0) {
    fold.appendChild(glEl('p', 'empty-note', 'None found.'));
    return el;
  }
  const list = glEl('ul', 'glossary-ticks');
  for (const w of id === 'rare' ? words.slice(0, GLOSSARY_RARE_SHOWN) : words) {
    const row = glEl('li', '');
    const label = glEl('label', 'check-line');
    const box = glEl('input');
    box.type = 'checkbox';
    box.dataset.word = w.word;
    box.dataset.list = id;
    box.checked = glossaryHas(glossary, w.word);
    box.addEventListener('change', () => glossaryKeepPlace(box, () => {
      if (box.checked) addToGlossary(w.word, '', false, Array.isArray(w.also) ? w.also : undefined);
      else removeFromGlossary(w.word);
    }));
    label.append(box, glEl('span', 'glossary-word', w.word + glossaryFormsText(w.also)), glEl('span', 'glossary-count', `${w.count}\u00d7`));
    row.appendChild(label);
    list.appendChild(row);
  }
  fold.appendChild(list);
  return el;
}

// An entry's folded row: its body (the meaning, the book's sentence and the
// buttons) made when it is first opened.
function glossaryEntryRow(entry, count, text) {
  const id = `entry:${entry.word}`;
  const said = text !== null ? glossaryMeaningKnown(text, entry.word) : null;
  const suggestion = !entry.accepted && !entry.def ? said : null;
  const { el, head } = glFold(id, '', (row) => glossaryEntryBody(row, entry, count, said, suggestion));
  el.classList.add('glossary-entry');
  el.dataset.word = entry.word;
  let counted = 'not in the book yet';
  if (count === null) counted = '\u2026';
  else if (count > 0) counted = `${count}\u00d7`;
  head.append(glEl('span', 'glossary-word', entry.word + glossaryFormsText(entry.also)),
    glEl('span', 'glossary-count', counted),
    glEl('span', 'glossary-state', glossaryStateText(entry, suggestion && suggestion.def)));
  return el;
}

function glossaryEntryBody(row, entry, count, said, suggestion) {
  const meaning = glEl('textarea', 'glossary-meaning');
  meaning.rows = 2;
  meaning.maxLength = 1000;
  meaning.setAttribute('aria-label', `What ${entry.word} means`);
  meaning.value = entry.def || (suggestion ? suggestion.def : '');
  meaning.addEventListener('change', () => setGlossaryMeaning(entry.word, meaning.value));
  row.appendChild(meaning);
  if (!entry.accepted && said && said.def && said.sentence) {
    row.appendChild(glEl('p', 'glossary-sentence', `From your book: \u201c${glossarySentenceShown(said.sentence)}\u201d`));
  }
  const actions = glEl('div', 'glossary-actions');
  if (!entry.accepted && meaning.value.trim() !== '') actions.appendChild(glButton('Accept', () => setGlossaryMeaning(entry.word, meaning.value)));
  if (count > 0) actions.appendChild(glButton('Show where', () => glossaryStep(entry)));
  actions.appendChild(glButton('Remove', () => removeFromGlossary(entry.word)));
  row.appendChild(actions);
}

function glossaryAddRow() {
  const row = glEl('div', 'glossary-add');
  const box = glEl('input');
  box.type = 'text';
  box.maxLength = 60;
  box.placeholder = 'Add a word';
  box.setAttribute('aria-label', 'Add a word to the glossary');
  const add = () => {
    const word = glossaryCleanWord(box.value);
    if (!addToGlossary(word, '', false)) return;
    box.value = '';
    openGlossaryEntry(word);
  };
  box.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') add();
  });
  row.append(box, glButton('Add', add));
  return row;
}

function glossaryPasteSection() {
  const { el, body: fold } = glFold('paste', 'Paste a glossary');
  fold.appendChild(glEl('p', 'setting-note', 'One word a line, then a colon and what it means. Added as yours, never changed.'));
  const box = glEl('textarea', 'glossary-paste');
  box.rows = 4;
  box.setAttribute('aria-label', 'Your glossary, one word a line');
  const add = () => {
    let added = 0;
    for (const line of glossaryPasted(box.value)) if (addToGlossary(line.word, line.def, true)) added++;
    if (added > 0) box.value = '';
  };
  fold.append(box, glButton('Add these', add));
  return el;
}

function glossaryBody() {
  return document.getElementById('glossaryBody');
}

function renderGlossary() {
  const body = glossaryBody();
  if (!body || !popupLoaded()) return;
  let glossary = glossaryEntries();
  noteMaxStat('maxGlossary', glossary.length);
  const text = textForKeys();
  const found = text === null ? null : glossaryFound(text);
  const rare = text === null ? null : glossaryRareFor(text);
  if (found) {
    const merged = glossaryWithForms(glossary, [...found, ...(rare || [])]);
    if (merged.changed) {
      docValues.glossary = cleanGlossary(merged.list);
      saveState();
      glossary = glossaryEntries();
    }
  }
  const uses = text === null ? null : glossaryUsesFor(text, glossary);
  const sig = [text, found, rare, uses, JSON.stringify([glossary, glossaryBase()])];
  if (glossarySig && sig.every((v, i) => v === glossarySig[i])) return;
  glossarySig = sig;
  const shown = [];
  if (text === null) {
    shown.push(glEl('p', 'empty-note', GLOSSARY_NO_TEXT));
  } else {
    shown.push(glossaryWordList('found', 'Words found', found, glossary));
    const note = rare === null ? 'Checking them against the dictionary\u2026' : `Checked against ${glossaryDictName}.`;
    shown.push(glossaryWordList('rare', 'Rare words', rare, glossary, note));
  }
  // While the worker reads, the counts of the glossary as last read for this text.
  const counted = uses || (glossaryUses.text === text ? glossaryUses.value : null);
  const countOf = (word) => (counted && Object.hasOwn(counted.counts, word) ? counted.counts[word] : null);
  const entries = glEl('div', 'glossary-entries');
  if (glossary.length === 0) entries.appendChild(glEl('p', 'empty-note', GLOSSARY_EMPTY));
  const sorted = glossary.slice().sort((a, b) => a.word.localeCompare(b.word, undefined, { sensitivity: 'base' }));
  for (const entry of sorted) entries.appendChild(glossaryEntryRow(entry, text === null ? 0 : countOf(entry.word), text));
  shown.push(entries);
  if (counted && glossary.length > 0) {
    const slips = counted.slips;
    if (slips.length > 0) {
      const { el, body: fold } = glFold('slips', 'Spelled another way');
      for (const s of slips) {
        const line = glEl('p', 'glossary-slip');
        line.append(glButton(s.word, () => glossaryStep({ word: s.word })),
          glEl('span', '', ` (${s.count}\u00d7): did you mean ${s.of}?`));
        fold.appendChild(line);
      }
      shown.push(el);
    }
  }
  shown.push(glossaryAddRow(), glossaryPasteSection());
  notebookReplace(body, shown);
}
