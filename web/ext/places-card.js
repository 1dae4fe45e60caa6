'use strict';
// The Places card on the Edit tab: "Scan places" finds the place names the
// book uses; the writer ticks the real ones or adds their own; a grid shows
// which chapters mention each; "Where each chapter is set" gives each
// chapter's place (named, guessed or set by hand); "Inside and other names"
// says which place lies inside which and what else each is called. Every
// place name goes in as text.

const PLACES_NO_TEXT = 'Your places show here once Quillbrook has read your book.';

let placesScanning = false;
let placesSig = null; // what the card was last drawn from
let chapterPlacesMemo = null; // {text, key, value}
const placesOpen = new Set(); // the folded sections the writer opened

// ---- the record ----

function trackedPlacesNow() {
  return cleanPlaces(docValues ? docValues.trackedPlaces : undefined);
}

function placeDetailsNow() {
  return cleanPlaceDetails(docValues ? docValues.placeDetails : undefined);
}

function placesScanned(r) {
  return Boolean(r && Array.isArray(r.places));
}

function placesFound(r) {
  return placesScanned(r) ? r.places.filter((p) => p && typeof p.name === 'string') : [];
}

function placesScanNow() {
  return docValues ? docValues.lastCharacterScanResult : null;
}

function placeLineOf(place) {
  return placeLineIn(placeDetailsNow().inside, place);
}

// ---- the chapters' places ----

// Each Bird's Eye chapter's character range and where it is set:
// {chapters: [{label, cr}], by, where}, or null without text or chapters.
function chapterPlaces() {
  const text = textForKeys();
  if (text === null) return null;
  const parts = proseBookParts();
  if (parts.length === 0) return null;
  const tracked = trackedPlacesNow();
  const details = placeDetailsNow();
  const labels = parts.map((p) => p.label);
  const key = JSON.stringify([parts.map((p) => [p.label, p.start, p.end]), tracked, details]);
  if (chapterPlacesMemo && chapterPlacesMemo.text === text && chapterPlacesMemo.key === key) return chapterPlacesMemo.value;
  const chapters = parts.map((p) => ({ label: p.label, cr: proseCharRange(text, { start: p.start, end: p.end }) }));
  const by = placesByPart(text, tracked, chapters.map((c) => c.cr), placeOpts(labels, { details, tracked }));
  const value = { chapters, by, where: by.map((r) => r.main) };
  chapterPlacesMemo = { text, key, value };
  return value;
}

// Each chapter's place in book order, or null without tracked places.
function chapterPlacesInOrder() {
  if (trackedPlacesNow().length === 0) return null;
  const found = chapterPlaces();
  return found ? found.where : null;
}

// ---- changes ----

function placesChanged() {
  saveState();
  noteMaxStat('maxPlaces', trackedPlacesNow().length);
  renderPlaces();
}

function setPlaces(list) {
  if (!docValues) return;
  docValues.trackedPlaces = cleanPlaces(list);
  placesChanged();
}

function setPlaceDetails(next) {
  if (!docValues) return;
  docValues.placeDetails = cleanPlaceDetails(next);
  placesChanged();
}

function addPlace(typed) {
  const place = placeTyped(typed);
  if (place === '' || trackedPlacesNow().includes(place)) return false;
  setPlaces([...trackedPlacesNow(), place]);
  return true;
}

function dropPlace(place) {
  setPlaces(trackedPlacesNow().filter((p) => p !== place));
}

function setChapterPlace(label, value) {
  const details = placeDetailsNow();
  const set = { ...details.set };
  if (value === 'auto') delete set[label];
  else set[label] = value;
  setPlaceDetails({ ...details, set });
}

// ---- the scan ----

function placesStatus(text) {
  const el = document.getElementById('lblPlacesStatus');
  if (el) el.textContent = text;
}

async function scanPlaces(given) {
  if (placesScanning || !popupLoaded()) return;
  const docKey = currentDocKey;
  const button = document.getElementById('btnScanPlaces');
  placesScanning = true;
  if (button) button.disabled = true;
  placesStatus('Scanning for places\u2026');
  try {
    const text = typeof given === 'string' ? given : await getTrackedDocumentFullText();
    if (docKey !== currentDocKey) return;
    const places = placeCandidates(text, cleanPlaces(docValues.trackedCharacters)).map((p) => ({ name: p.name, count: p.count }));
    docValues.lastCharacterScanResult = { ...(placesScanNow() || {}), places, placesAt: Date.now() };
    saveState();
    placesStatus(places.length === 0 ? 'No place names found.'
      : `Found ${places.length} place name${places.length === 1 ? '' : 's'}.`);
    renderPlaces();
    // The threads are read again with the places found; the report follows their answer.
    Promise.resolve(proseCallIf('threadsAway')).catch(() => null).then(() => {
      if (docKey === currentDocKey) proseDrawReport();
    });
  } catch (error) {
    if (docKey === currentDocKey && !(error && error.stale)) {
      placesStatus(error && error.message ? error.message : 'Could not scan this document.');
    } else {
      placesStatus('');
    }
  } finally {
    placesScanning = false;
    if (button) button.disabled = false;
  }
}

// ---- drawing ----

function plEl(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function plButton(text, title, onClick) {
  const b = plEl('button', 'quiet-btn', text);
  b.type = 'button';
  if (title) {
    b.title = title;
    b.setAttribute('aria-label', title);
  }
  b.addEventListener('click', onClick);
  return b;
}

function plFolded(id, title) {
  const fold = notebookFold('places-fold', id, placesOpen);
  fold.head.append(title);
  return fold;
}

function stepThroughPlace(place) {
  focusText();
  forgetCursors('places');
  jumpToFinding('places', place, null, true);
}

function placesFoundList(text, tracked, scan) {
  const found = placesFound(scan);
  const counts = new Map(found.map((p) => [p.name, p.count]));
  const names = [...tracked, ...found.map((p) => p.name).filter((n) => !tracked.includes(n))];
  const wrap = plEl('div', 'places-found');
  wrap.appendChild(plEl('div', 'places-head', `Places found (${names.length})`));
  if (names.length === 0) {
    wrap.appendChild(plEl('p', 'empty-note', placesScanned(scan)
      ? 'No place names found yet (\u201cin Harrowgate\u201d, \u201cat the Crown\u201d). Add one below.'
      : 'Scan places to find the places your book names.'));
    return wrap;
  }
  const list = plEl('ul', 'places-ticks');
  for (const name of names) {
    const row = plEl('li', '');
    const label = plEl('label', 'check-line');
    const box = plEl('input');
    box.type = 'checkbox';
    box.checked = tracked.includes(name);
    box.dataset.focus = `tick:${name}`;
    box.addEventListener('change', () => {
      if (box.checked) setPlaces([...trackedPlacesNow(), name]);
      else dropPlace(name);
    });
    const count = counts.has(name) ? counts.get(name) : mentionsOf(text, name).length;
    label.append(box, plEl('span', 'places-name', name), plEl('span', 'places-count', `${count}\u00d7`));
    row.appendChild(label);
    list.appendChild(row);
  }
  wrap.appendChild(list);
  return wrap;
}

function placesGrid(tracked, found) {
  const n = found.chapters.length;
  const grid = plEl('div', 'places-grid');
  grid.style.gridTemplateColumns = `minmax(70px, 1.6fr) repeat(${n}, minmax(14px, 1fr)) auto`;
  grid.appendChild(plEl('span', 'places-corner'));
  found.chapters.forEach((c, i) => {
    const head = plEl('span', 'places-col', String(i + 1));
    head.title = c.label;
    grid.appendChild(head);
  });
  grid.appendChild(plEl('span', ''));
  for (const place of tracked) {
    grid.appendChild(plButton(place, `Step through where ${place} is mentioned`, () => stepThroughPlace(place)));
    found.chapters.forEach((c, i) => {
      const count = found.by[i].counts[place] || 0;
      const cell = plEl('span', count > 0 ? 'places-cell in' : 'places-cell', count > 0 ? '\u25cf' : '\u00b7');
      if (count > 0) cell.title = `${c.label}: ${count}`;
      // A screen reader hears which place and chapter each cell stands for.
      cell.setAttribute('role', 'img');
      cell.setAttribute('aria-label', count > 0 ? `${place} in ${c.label}: ${count}` : `${place} not in ${c.label}`);
      grid.appendChild(cell);
    });
    grid.appendChild(plButton('\u00d7', `Stop tracking ${place}`, () => dropPlace(place)));
  }
  return grid;
}

function chapterSettingsSection(tracked, found, details) {
  const { el, body: fold } = plFolded('chapters', 'Where each chapter is set');
  found.chapters.forEach((c, i) => {
    const result = found.by[i];
    const row = plEl('label', 'places-chapter');
    row.appendChild(plEl('span', 'places-chapter-label', c.label));
    const select = plEl('select', '');
    select.title = `${placeReason(result)}. Pick another place to change it.`;
    select.dataset.focus = `chapter:${c.label}`;
    const options = [['', placeShownAnswer(result)]];
    if (Object.hasOwn(details.set, c.label) && result.set) options.push(['auto', 'Quillbrook\u2019s answer']);
    for (const p of tracked) options.push([p, p]);
    options.push(['none', 'No place']);
    for (const [value, text] of options) {
      const o = plEl('option', '', text);
      o.value = value;
      select.appendChild(o);
    }
    select.value = '';
    select.addEventListener('change', () => {
      if (select.value !== '') setChapterPlace(c.label, select.value);
    });
    row.appendChild(select);
    fold.appendChild(row);
  });
  fold.appendChild(plEl('p', 'setting-note', 'A place ending in ? is a guess. Pick a place to change any chapter.'));
  return el;
}

function insideSection(tracked, details) {
  const { el, body: fold } = plFolded('inside', 'Inside and other names');
  fold.appendChild(plEl('p', 'setting-note', 'Which place lies inside which adds their points up where a chapter isn\u2019t '
    + 'clear. Other names count as the place, so give only names that always mean it (\u201cthe Hall\u201d, not \u201chome\u201d '
    + 'when the book has more than one home).'));
  for (const place of tracked) {
    const row = plEl('div', 'places-inside');
    row.appendChild(plEl('span', 'places-name', place));
    const inside = plEl('label', '', 'Inside ');
    const select = plEl('select', '');
    select.setAttribute('aria-label', `${place} is inside`);
    select.dataset.focus = `inside:${place}`;
    const none = plEl('option', '', 'Nowhere else');
    none.value = '';
    select.appendChild(none);
    for (const p of placeInsideChoices(tracked, details.inside, place)) {
      const o = plEl('option', '', p);
      o.value = p;
      select.appendChild(o);
    }
    select.value = details.inside[place] || '';
    select.addEventListener('change', () => {
      const next = { ...placeDetailsNow().inside };
      if (select.value === '') delete next[place];
      else next[place] = select.value;
      setPlaceDetails({ ...placeDetailsNow(), inside: next });
    });
    inside.appendChild(select);
    const also = plEl('label', '', 'Also called ');
    const box = plEl('input');
    box.type = 'text';
    box.maxLength = PLACE_ALSO_MAX;
    box.placeholder = 'Other names, with commas';
    box.setAttribute('aria-label', `${place} is also called`);
    box.value = (details.also[place] || []).join(', ');
    box.addEventListener('change', () => {
      const names = placeAlsoTyped(box.value);
      const next = { ...placeDetailsNow().also };
      if (names.length === 0) delete next[place];
      else next[place] = names;
      setPlaceDetails({ ...placeDetailsNow(), also: next });
    });
    also.appendChild(box);
    row.append(inside, also);
    fold.appendChild(row);
  }
  return el;
}

function placesAddRow() {
  const row = plEl('div', 'places-add');
  const box = plEl('input');
  box.type = 'text';
  box.id = 'txtAddPlace';
  box.maxLength = 64;
  box.placeholder = 'Add a place';
  box.setAttribute('aria-label', 'Add a place');
  const add = () => {
    if (addPlace(box.value)) box.value = '';
  };
  box.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') add();
  });
  row.append(box, plButton('Add', '', add));
  return row;
}

function placesBody() {
  return document.getElementById('placesBody');
}

function renderPlaces() {
  const body = placesBody();
  if (!body || !popupLoaded()) return;
  const text = textForKeys();
  const tracked = trackedPlacesNow();
  const details = placeDetailsNow();
  const scan = placesScanNow();
  const found = text === null ? null : chapterPlaces();
  const sig = [text, JSON.stringify([tracked, details, placesFound(scan), placesScanned(scan),
    cleanPlaces(docValues.trackedCharacters), proseBookParts().map((p) => [p.label, p.start, p.end])])];
  if (placesSig && placesSig[0] === sig[0] && placesSig[1] === sig[1]) return;
  placesSig = sig;
  if (text === null) {
    body.replaceChildren(plEl('p', 'empty-note', PLACES_NO_TEXT));
    return;
  }
  const shown = [placesFoundList(text, tracked, scan)];
  if (tracked.length === 0) {
    let note = 'No places yet: add one below.';
    if (placesFound(scan).length > 0) note = 'Tick your places under Places found below, or add one.';
    else if (!placesScanned(scan)) note = 'Scan places to find them, or add one below.';
    shown.unshift(plEl('p', 'empty-note', note));
  } else if (found) {
    shown.unshift(placesGrid(tracked, found));
    shown.push(chapterSettingsSection(tracked, found, details));
  }
  if (tracked.length > 0) shown.push(insideSection(tracked, details));
  shown.push(placesAddRow());
  notebookReplace(body, shown);
}

function placesCardStart() {
  const button = document.getElementById('btnScanPlaces');
  if (!button) return;
  button.addEventListener('click', () => scanPlaces());
  const forget = docLoadHooks.forget;
  docLoadHooks.forget = () => {
    forget();
    placesStatus('');
    placesSig = null;
  };
}
