'use strict';
// Drawing the presence matrix under the candidate list: the header rows, a
// row per tracked entry with its point-of-view stars, deaths and shaded
// stretches off the page, then who is gone too long with its slider, who is
// not seen again, and the insights. Every name and label is set as text.

const MATRIX_NO_ENTRIES = 'Check a name above to add it to the presence matrix.';
const MATRIX_NO_DATA = 'Scan again to rebuild the matrix for this session.';
const MATRIX_NO_COLUMNS = 'No marker segments to check yet.';
const MATRIX_NO_WORDS = 'Scan again to see who\u2019s gone too long.';
const MATRIX_DEATH_LEGEND = '\u2020 = where a character dies. Shaded segments after it aren\u2019t flagged as absences.';
const MATRIX_POV_LEGEND = '\u2605 = the point-of-view (POV) character of that part: whose thoughts it tells (knew, wondered, felt), or, where no one\u2019s are told, the most mentioned';
const GAPS_FOLDED_ABOVE = 4;
const PAIRS_LISTED = 8;

// "Include scenes" and the "Gone too long after" setting, from the local area.
let matrixIncludeScenes = true;
let characterGapWords = CHAR_GAP_DEFAULT;
let characterBookWords = null; // the words of the book the matrix last drew
let lastCharacterWarnings = null;
let lastCharacterLeft = null;
let lastLookalikes = null;
let matrixBelowTimer = null;

function cvEl(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function cvNote(box, text) {
  box.appendChild(cvEl('p', 'empty-note', text));
}

function cvShort(label) {
  return chapterShort(label);
}

function cvWhere(labels, gap) {
  return gap.from === gap.to ? cvShort(labels[gap.to]) : `${cvShort(labels[gap.from])} \u2192 ${cvShort(labels[gap.to])}`;
}

// Each tracked entry's gaps past the line, in shown columns, longest first.
function shownGaps(data, shown, names, deathCols) {
  const total = (data.segmentWords || []).reduce((s, w) => s + w, 0);
  const out = [];
  for (const name of names) {
    const spots = data.spotsByName && data.spotsByName[name];
    if (!Array.isArray(spots)) continue;
    for (const g of characterGaps(data.segmentWords, spots)) {
      const light = gapLight(g.words, total, characterGapWords);
      const from = shown.colOf[g.from];
      const to = shown.colOf[g.to];
      if (light === 'green' || (deathCols[name] >= 0 && to >= deathCols[name])) continue;
      out.push({ name, words: g.words, light, from, to });
    }
  }
  return out.sort((a, b) => b.words - a.words);
}

function gapStrip(gaps, name, counts, columns, deathCol) {
  return columns.map((_, i) => {
    if (deathCol >= 0 && i > deathCol) return 'd';
    if (counts[i] > 0) return 'p';
    return gaps.some((g) => g.name === name && i > g.from && i < g.to) ? 'g' : 'a';
  }).join('');
}

// ---- the table ----

function cvHeaderCell(text, title, span) {
  const th = cvEl('th', 'matrix-head', text);
  if (title) th.title = title;
  if (span && span.col > 1) th.colSpan = span.col;
  if (span && span.row > 1) th.rowSpan = span.row;
  return th;
}

// The header rows: chapters over their scenes ("S1", "S2" …) or one row of labels.
function matrixHeader(shown, withScenes) {
  const thead = cvEl('thead');
  const top = cvEl('tr');
  top.appendChild(cvHeaderCell('', null, { row: withScenes ? 2 : 1 }));
  const labels = shown.segmentLabels;
  if (!withScenes) {
    labels.forEach((label, i) => {
      const th = cvHeaderCell(cvShort(label), label);
      if (i > 0) th.classList.add('chapter-start');
      top.appendChild(th);
    });
    thead.appendChild(top);
    return thead;
  }
  const second = cvEl('tr');
  let i = 0;
  while (i < labels.length) {
    const chapter = shown.segmentChapters[i];
    let j = i;
    while (j < labels.length && shown.segmentChapters[j] === chapter) j++;
    const scenes = shown.segmentIsScene.slice(i, j).some(Boolean);
    const th = cvHeaderCell(cvShort(chapter), chapter, scenes ? { col: j - i } : { row: 2 });
    if (i > 0) th.classList.add('chapter-start');
    top.appendChild(th);
    if (scenes) {
      for (let k = i; k < j; k++) {
        const s = cvHeaderCell(`S${k - i + 1}`, labels[k]);
        if (k === i && i > 0) s.classList.add('chapter-start');
        second.appendChild(s);
      }
    }
    i = j;
  }
  thead.append(top, second);
  return thead;
}

function povTitle(label, name, pov) {
  if (pov.how === 'thoughts') return `${label} is from ${name}\u2019s point of view: their thoughts ${pov.count}\u00d7 (knew, wondered, felt)`;
  return `Most-mentioned tracked character in ${label} (${pov.count}\u00d7) \u2013 a guess at whose point of view it is`;
}

function matrixNameCell(name, deathText) {
  const th = cvEl('th', 'matrix-name');
  th.scope = 'row';
  const open = !isTrackedWord(name);
  const label = open ? cvEl('button', 'link-btn matrix-name-btn', name) : cvEl('span', '', name);
  if (open) {
    label.type = 'button';
    label.dataset.name = name;
    label.setAttribute('aria-expanded', String(sheetName === name));
    label.title = sheetName === name ? `Hide ${name}\u2019s sheet` : `${name}\u2019s sheet: family, looks, where they are`;
    label.addEventListener('click', () => toggleCharacterSheet(name));
  }
  th.appendChild(label);
  if (deathText) {
    const dagger = cvEl('span', 'matrix-dagger', ' \u2020');
    dagger.title = `${name} dies in ${deathText}`;
    th.appendChild(dagger);
  }
  return th;
}

// One cell: its mark, tooltip and, when present with a word range, a button
// stepping through that column's mentions.
function matrixCell(ctx, name, i) {
  const { shown, deathCol, pov, gaps } = ctx;
  const label = shown.segmentLabels[i];
  const n = (shown.countsByName[name] || [])[i] || 0;
  const td = cvEl('td', 'matrix-cell');
  if (i > 0 && shown.segmentChapters[i] !== shown.segmentChapters[i - 1]) td.classList.add('chapter-start');
  const dead = deathCol >= 0 && i > deathCol;
  const star = n > 0 && !dead && i !== deathCol && pov[i] && pov[i].name === name;
  let mark = n > 0 ? '\u25cf' : '\u00b7';
  let note = '';
  if (deathCol >= 0 && i === deathCol) {
    mark = '\u2020';
    note = `${name} dies in ${ctx.deathText}`;
  } else if (dead) {
    td.classList.add('deceased');
    mark = n > 0 ? '\u25cf' : '';
    note = n > 0 ? `${name} is mentioned ${n}\u00d7 in ${label}, after their death` : `${name} died in ${ctx.deathText}`;
  } else if (star) {
    mark = '\u2605';
    note = povTitle(label, name, pov[i]);
  } else if (n === 0 && gaps.some((g) => g.name === name && i > g.from && i < g.to)) {
    td.classList.add('gap');
  }
  const back = gaps.find((g) => g.name === name && g.to === i && g.to > g.from);
  if (back && n > 0 && !star && !(deathCol >= 0 && i >= deathCol)) {
    td.classList.add('comes-back');
    note = `${name} comes back here after ${fmtNum(roundWords(back.words))} words off the page`;
  }
  const range = shown.segmentRanges[i];
  if (n > 0 && range) {
    const button = cvEl('button', 'matrix-cell-btn', mark);
    button.type = 'button';
    button.setAttribute('aria-label', `Show where ${name} is in ${label}`);
    const count = `${name}: ${n}\u00d7 in ${label}. Click to show each in the text.`;
    button.title = note ? `${note}. ${count}` : count;
    button.addEventListener('click', () => showMentions(name, { start: range.start, end: range.end }, label, dead));
    td.appendChild(button);
  } else {
    td.textContent = mark;
    if (note) td.title = note;
  }
  return td;
}

function gapsList(gaps, labels) {
  const lines = gaps.map((g) => {
    const row = cvEl('span', 'gap-line');
    const where = cvWhere(labels, g);
    row.append(cvEl('strong', '', g.name), ' ', cvEl('span', `gap-${g.light}`, `gone ${fmtNum(roundWords(g.words))} words`), ` \u2013 ${where}`);
    row.setAttribute('aria-label', g.from === g.to
      ? `${g.name}: gone ${fmtNum(roundWords(g.words))} words within ${cvShort(labels[g.to])}`
      : `${g.name}: gone ${fmtNum(roundWords(g.words))} words, last seen in ${cvShort(labels[g.from])}, back in ${cvShort(labels[g.to])}`);
    return row;
  });
  if (gaps.length > GAPS_FOLDED_ABOVE) return buildDetailsSection('Gone too long', lines, '', 'characterGapsList');
  const box = cvEl('div', 'gaps-box');
  box.appendChild(cvEl('div', 'gaps-head', 'Gone too long \u2026 shaded above'));
  for (const line of lines) box.appendChild(line);
  return box;
}

function gapSlider(bookWords) {
  const wrap = cvEl('div', 'gap-slider');
  const input = document.createElement('input');
  input.type = 'range';
  input.id = 'rngCharacterGap';
  input.min = String(CHAR_GAP_RANGE.min);
  input.max = String(CHAR_GAP_RANGE.max);
  input.step = String(CHAR_GAP_RANGE.step);
  input.value = String(characterGapWords);
  input.setAttribute('aria-label', 'Gone too long after');
  const value = cvEl('div', 'gap-slider-value', gapSliderText(characterGapWords, bookWords));
  input.setAttribute('aria-valuetext', value.textContent);
  const track = cvEl('span', 'gap-slider-track');
  const line = Math.min(CHAR_GAP_DEFAULT, Math.max(bookWords || 0, CHAR_GAP_MIN_BOOK) * CHAR_GAP_LINES.orange.share);
  const mark = cvEl('span', 'gap-slider-mark');
  mark.style.left = `${(100 * (line - CHAR_GAP_RANGE.min)) / (CHAR_GAP_RANGE.max - CHAR_GAP_RANGE.min)}%`;
  mark.title = `Gone too long for this book, as first set: ${fmtNum(Math.round(line / 100) * 100)} words`;
  track.append(input, mark);
  const row = cvEl('div', 'gap-slider-row');
  row.append(cvEl('span', 'gap-slider-end', 'Stricter'), track, cvEl('span', 'gap-slider-end', 'Looser'));
  wrap.append(cvEl('div', 'gap-slider-label', 'Gone too long after'), row, value);
  input.addEventListener('input', () => {
    characterGapWords = gapWordsFrom(Number(input.value));
    renderCharacterMatrix();
  });
  input.addEventListener('change', () => {
    characterGapWords = gapWordsFrom(Number(input.value));
    chrome.storage.local.set({ characterGapWords });
    renderCharacterMatrix();
    proseCallIf('renderStoredProseAnalysis');
  });
  return wrap;
}

function keptGapSlider(wrap, bookWords) {
  const value = wrap.querySelector('.gap-slider-value');
  if (value) value.textContent = gapSliderText(characterGapWords, bookWords);
  const input = wrap.querySelector('input');
  if (input && value) input.setAttribute('aria-valuetext', value.textContent);
  return wrap;
}

function storyThreadsOk() {
  const t = docValues && docValues.storyThreads;
  return t && Array.isArray(t.ok) ? t.ok : [];
}

function setThreadOk(name, on) {
  const threads = docValues.storyThreads && typeof docValues.storyThreads === 'object' ? docValues.storyThreads : {};
  const ok = storyThreadsOk().filter((n) => n !== name);
  docValues.storyThreads = { ...threads, ok: on ? [...ok, name] : ok };
  charactersSave();
  renderCharacterMatrix();
}

function notSeenAgain(box, shown, names, deathCols) {
  const ok = storyThreadsOk();
  const candidates = names.filter((n) => !(deathCols[n] >= 0) && !ok.includes(n));
  const found = threadFindings(candidates, shown.countsByName, shown.segmentRanges, null).filter((f) => f.kind === 'dropped');
  lastCharacterLeft = found.length > 0 ? found : null;
  for (const f of found) {
    const row = cvEl('p', 'not-seen-again');
    const label = shown.segmentLabels[f.col];
    const full = notSeenAgainText(f, label, shown.segmentLabels.length);
    const at = full.indexOf(` ${label} of `) + 1;
    const range = shown.segmentRanges[f.col];
    if (at > 0 && range) {
      const show = cvEl('button', 'link-btn', label);
      show.type = 'button';
      show.setAttribute('aria-label', `Show where ${f.name} is in ${label}`);
      show.addEventListener('click', () => showMentions(f.name, { start: range.start, end: range.end }, label, false));
      row.append(full.slice(0, at), show, full.slice(at + label.length));
    } else {
      row.textContent = full;
    }
    const fine = cvEl('button', 'quiet-btn', 'That\u2019s fine');
    fine.type = 'button';
    fine.addEventListener('click', () => setThreadOk(f.name, true));
    row.append(' ', fine);
    box.appendChild(row);
  }
  const fineNames = ok.filter((n) => names.includes(n));
  if (fineNames.length > 0) {
    const row = cvEl('p', 'not-seen-fine', 'Not seen again, and that\u2019s fine: ');
    fineNames.forEach((n, i) => {
      if (i > 0) row.append(', ');
      const x = cvEl('button', 'link-btn', `${n} \u00d7`);
      x.type = 'button';
      x.setAttribute('aria-label', `Take ${n} back out`);
      x.addEventListener('click', () => setThreadOk(n, false));
      row.appendChild(x);
    });
    box.appendChild(row);
  }
  return found.length;
}

// ---- insights ----

function renderCharacterInsights(labels, countsByName) {
  const box = document.getElementById('characterInsights');
  if (!box) return;
  box.replaceChildren();
  const names = shownCharacters().filter((n) => Array.isArray(countsByName[n]));
  if (names.length === 0) return;
  const first = names.filter((n) => countsByName[n].some((c) => c > 0))
    .map((n) => `${n}: ${labels[countsByName[n].findIndex((c) => c > 0)]}`);
  box.appendChild(buildDetailsSection('First appearance', first, undefined, 'characterFirstSeen'));
  const people = names.filter((n) => !isTrackedWord(n));
  const pairs = sharedColumns(people, countsByName).slice(0, PAIRS_LISTED).map(sharedColumnsText);
  if (people.length >= 2) box.appendChild(buildDetailsSection('Who shares scenes with whom', pairs, undefined, 'characterPairs'));
  const looks = cvEl('div');
  looks.id = 'characterLookalikes';
  box.appendChild(looks);
  renderLookalikes();
}

const LOOKALIKE_GROUPS = Object.freeze({ all: 'characters', f: 'women', m: 'men' });

// "Blond hair", "Grey eyes", "Tall", "Broad-shouldered".
function lookalikeTitle(f) {
  const value = f.feature === 'build' && f.value === 'broad' ? 'broad-shouldered' : String(f.value);
  const text = f.feature === 'hair' || f.feature === 'eyes' ? `${value} ${f.feature}` : value;
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// "all 3 women" or "3 of 4 characters".
function lookalikeGroup(f) {
  const group = LOOKALIKE_GROUPS[f.who] || 'characters';
  return f.names.length === f.of ? `all ${f.of} ${group}` : `${f.names.length} of ${f.of} ${group}`;
}

// Whether a sheet describes eyes, hair or build.
function lookalikeDescribed(sheet) {
  return Boolean(sheet) && Array.isArray(sheet.lines) && sheet.lines.some((l) => ['eyes', 'hair', 'build'].includes(l.id));
}

// "Looks they share": from the sheets' looks, once the book is read (the
// section is drawn again when the reading comes in).
function renderLookalikes() {
  const box = document.getElementById('characterLookalikes');
  if (!box) return;
  box.replaceChildren();
  const text = sheetText();
  const readings = text === null ? null : sheetReadingsFor(text);
  if (!readings || !readings.looks) return;
  const people = trackedNames();
  const sheets = {};
  for (const n of people) {
    const sheet = readings.looks[looksTrackedForm(n)] || readings.looks[n];
    if (sheet) sheets[n] = sheet;
  }
  const found = castLookalikes(sheets, (n) => genderOf(n, text));
  const described = Object.values(sheets).filter(lookalikeDescribed).length;
  const before = JSON.stringify(lastLookalikes);
  lastLookalikes = { doc: currentDocKey, found, few: described < 3 };
  if (JSON.stringify(lastLookalikes) !== before) setTimeout(() => proseCallIf('renderStoredProseAnalysis'), 0);
  if (found.length === 0 && described < 3) return;
  const lines = found.map((f) => {
    const row = cvEl('span', 'lookalike');
    row.append(`${lookalikeTitle(f)}: ${lookalikeGroup(f)} `);
    for (const n of f.names) {
      const chip = cvEl('button', 'chip', n);
      chip.type = 'button';
      chip.addEventListener('click', () => openCharacterSheet(n, f.feature));
      row.append(chip, ' ');
    }
    return row;
  });
  box.appendChild(buildDetailsSection('Looks they share', lines,
    '\u2713 No hair, eyes or build that most of your women, men or cast share.', 'characterLooksShared',
    'Most of a group look alike here: was it meant? Each name opens their sheet.'));
}

// ---- the matrix ----

function renderCharacterMatrix() {
  const host = document.getElementById('characterMatrix');
  if (!host) return;
  if (shownCharacters().length > 0 && matrixMentionsPending()) return;
  // The slider being moved stays in place, so the drag goes on while the matrix follows it.
  const moving = document.activeElement && document.activeElement.id === 'rngCharacterGap' ? document.activeElement.closest('.gap-slider') : null;
  const drawn = document.createDocumentFragment();
  const kept = drawCharacterMatrix(drawn, moving);
  if (kept) {
    for (const child of [...host.childNodes]) if (child !== moving) child.remove();
    host.insertBefore(drawn, moving);
  } else {
    host.replaceChildren(drawn);
  }
}

// Draws the matrix and what goes under it into `box`; true when the moving
// slider was kept (it stays where it is, after everything drawn).
function drawCharacterMatrix(box, moving) {
  const names = shownCharacters();
  lastCharacterWarnings = null;
  lastCharacterLeft = null;
  sheetFacts = null;
  const insights = document.getElementById('characterInsights');
  if (names.length === 0) {
    if (insights) insights.replaceChildren();
    if ((lastCharacterCandidates || savedCandidates() || []).length > 0) cvNote(box, MATRIX_NO_ENTRIES);
    renderCharacterDeaths();
    renderCharacterSheet();
    return;
  }
  const data = getMatrixData();
  if (!data) {
    if (insights) insights.replaceChildren();
    cvNote(box, MATRIX_NO_DATA);
    renderCharacterDeaths();
    renderCharacterSheet();
    return;
  }
  const anyScene = (data.segmentIsScene || []).some(Boolean) || (data.segmentChapters || []).some((c, i) => c !== data.segmentLabels[i]);
  const withScenes = matrixIncludeScenes && anyScene;
  const shown = aggregateMatrixColumns(data, withScenes);
  if (shown.segmentLabels.length === 0) {
    cvNote(box, MATRIX_NO_COLUMNS);
    return;
  }
  const hasWords = Array.isArray(data.segmentWords) && data.segmentWords.length === data.segmentLabels.length;
  characterBookWords = hasWords ? data.segmentWords.reduce((s, w) => s + w, 0) : null;
  const deaths = docValues ? docValues.characterDeaths : null;
  const deathCols = {};
  for (const n of names) deathCols[n] = isTrackedWord(n) ? -1 : deathColumnFor(n, shown, shown.countsByName[n], deaths);
  const people = names.filter((n) => !isTrackedWord(n));
  const povNames = people.filter((n) => !(deathCols[n] >= 0));
  const pov = povByColumn(shown, people.length > 0 ? people : povNames);
  const gaps = hasWords && data.spotsByName ? shownGaps(data, shown, names, deathCols) : [];
  if (anyScene) {
    const toggle = cvEl('label', 'matrix-scenes');
    const box2 = document.createElement('input');
    box2.type = 'checkbox';
    box2.id = 'chkMatrixScenes';
    box2.checked = matrixIncludeScenes;
    box2.addEventListener('change', () => {
      matrixIncludeScenes = box2.checked;
      chrome.storage.local.set({ matrixIncludeScenes });
      renderCharacterMatrix();
      const again = document.getElementById('chkMatrixScenes');
      if (again) again.focus();
    });
    toggle.append(box2, ' Include scenes');
    box.appendChild(toggle);
  }
  const table = cvEl('table', 'character-matrix');
  table.appendChild(matrixHeader(shown, withScenes));
  const body = cvEl('tbody');
  for (const name of names) {
    const row = cvEl('tr');
    const deathText = deathCols[name] >= 0 ? describeDeath(name, data, deaths) : '';
    row.appendChild(matrixNameCell(name, deathText));
    const ctx = { shown, deathCol: deathCols[name], deathText, pov, gaps };
    for (let i = 0; i < shown.segmentLabels.length; i++) row.appendChild(matrixCell(ctx, name, i));
    body.appendChild(row);
  }
  table.appendChild(body);
  const scroll = cvEl('div', 'matrix-scroll');
  scroll.appendChild(table);
  box.appendChild(scroll);
  if (Object.values(deathCols).some((c) => c >= 0)) box.appendChild(cvEl('p', 'matrix-legend', MATRIX_DEATH_LEGEND));
  if (names.length > 1) box.appendChild(cvEl('p', 'matrix-legend', MATRIX_POV_LEGEND));
  if (data.usingCache && typeof data.scannedAt === 'number') {
    const when = new Intl.DateTimeFormat(UI_LOCALE, { dateStyle: 'medium', timeStyle: 'short' }).format(new Date(data.scannedAt));
    box.appendChild(cvEl('p', 'matrix-legend', `Showing results from your last scan (${when}). Scan characters to refresh.`));
  }
  if (!hasWords) {
    cvNote(box, MATRIX_NO_WORDS);
  } else {
    lastCharacterWarnings = gaps.length > 0 ? gaps.map((g) => ({
      ...g, strip: gapStrip(gaps, g.name, shown.countsByName[g.name] || [], shown.segmentLabels, deathCols[g.name]),
    })) : null;
    const left = notSeenAgainCount(box, shown, names, deathCols, gaps);
    if (gaps.length === 0 && left === 0) {
      box.appendChild(cvEl('p', 'gaps-ok', `\u2713 No one gone too long: no one is off the page for ${gapLineText(true, characterGapWords)}.`));
    }
    if (moving) keptGapSlider(moving, characterBookWords);
    else box.appendChild(gapSlider(characterBookWords));
  }
  const threads = proseCallIf('buildThreadsBox', shown.segmentLabels, shown, data);
  if (threads) box.appendChild(threads);
  sheetFacts = matrixFacts(data, shown, pov, hasWords);
  // What goes under the matrix is drawn in the next task, so neither part holds the page long.
  clearTimeout(matrixBelowTimer);
  matrixBelowTimer = setTimeout(() => {
    renderCharacterInsights(shown.segmentLabels, shown.countsByName);
    renderCharacterDeaths();
    renderCharacterSheet();
  }, 0);
  return Boolean(moving) && hasWords;
}

// What the sheets and the deaths section read from the matrix just drawn.
function matrixFacts(data, shown, pov, hasWords) {
  const ranges = Array.isArray(data.segmentRanges) ? data.segmentRanges : [];
  const isScene = (i) => (Array.isArray(data.segmentIsScene) ? data.segmentIsScene[i] === true : data.segmentLabels[i] !== data.segmentChapters[i]);
  const columns = data.segmentLabels.map((label, i) => ({
    label, chapter: (data.segmentChapters || data.segmentLabels)[i], isScene: isScene(i),
    start: ranges[i] ? ranges[i].start : undefined, end: ranges[i] ? ranges[i].end : undefined,
  }));
  const deaths = docValues ? docValues.characterDeaths : null;
  return {
    data, shown, pov, columns, hasWords,
    gapsOf: (name) => (hasWords && data.spotsByName && Array.isArray(data.spotsByName[name]) ? characterGaps(data.segmentWords, data.spotsByName[name]) : []),
    sceneDeathCol: (name) => deathColumnFor(name, data, data.countsByName[name], deaths),
  };
}

function notSeenAgainCount(box, shown, names, deathCols, gaps) {
  if (gaps.length > 0) box.appendChild(gapsList(gaps, shown.segmentLabels));
  return notSeenAgain(box, shown, names.filter((n) => !isTrackedWord(n)), deathCols);
}

// The strip of one gap for the checks report's Structure pass.
function charGapsHtml(gaps, withStrip) {
  const list = Array.isArray(gaps) ? gaps : [];
  return list.map((g) => {
    const strip = withStrip && typeof g.strip === 'string'
      ? `<span class="gap-strip${g.strip.length > 60 ? ' dense' : ''}">${[...g.strip].map((c) => `<i class="s-${escapeHtml(c)}"></i>`).join('')}</span>`
      : '';
    return `<div class="gap-line"><strong>${escapeHtml(g.name)}</strong> <span class="gap-${escapeHtml(g.light)}">gone ${escapeHtml(fmtNum(roundWords(g.words)))} words</span>${strip}</div>`;
  }).join('');
}

function charactersSettingsTake(got) {
  matrixIncludeScenes = got.matrixIncludeScenes !== false;
  characterGapWords = gapWordsFrom(got.characterGapWords, got.characterGapLine);
}
