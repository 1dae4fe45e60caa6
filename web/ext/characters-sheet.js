'use strict';
// One tracked character's sheet under the matrix: their pronoun as the
// checks read it, other names, family, looks, where they are in the book,
// how they talk and what was turned down. What the sheet reads the whole
// book for comes from a worker; the sheet opens at once and fills later.

const SHEET_READING = 'Reading the book\u2026';
const SHEET_NO_TEXT = 'Scan again to see what the book says.';
const SHEET_NO_LOOKS = 'No look descriptions found yet.';
const VOICE_LINES_MIN = 5;
const NARRATOR_LINES_SHOWN = 5;
const FAMILY_TYPED_MAX = 60;
const SHEET_PRONOUNS = Object.freeze([['m', 'he'], ['f', 'she'], ['x', 'they']]);

let sheetName = null; // the open sheet
let sheetFeature = null; // the look the sheet was opened for
let sheetFocus = null; // whose looks the text shows
let sheetAdding = null; // {what: 'aka'|'family', name}: the typing box open
let sheetFacts = null; // what the matrix last worked out {data, shown, pov, deathCols}
let sheetDeathGuess = null;
// The whole-book readings for the sheets: {text, key, value, asked}.
let sheetReadingsKept = { text: null, key: null, value: null, asked: false };

// ---- the text and the readings ----

function sheetText() {
  const scanned = lastScanText();
  return scanned !== null ? scanned : textForKeys();
}

function sheetInput() {
  const r = docValues || {};
  const links = r.characterLinks || {};
  const names = {};
  for (const n of trackedNames()) names[n] = aliasesOf(n, links);
  return {
    names, genders: characterGenders(), family: Array.isArray(links.family) ? links.family : [],
    chapters: proseChapters(r.chapterMarkers), said: links.said, notSaid: links.notSaid, narrator: links.narrator,
  };
}

function sheetReadingsKey(text, input) {
  return JSON.stringify([text.length, input.names, input.genders, input.family]);
}

// The readings for the text now, or null; asked of a worker once per text and key.
function sheetReadingsFor(text) {
  const input = sheetInput();
  const key = sheetReadingsKey(text, input);
  const kept = sheetReadingsKept;
  if (kept.text === text && kept.key === key) return kept.value;
  sheetReadingsKept = { text, key, value: null, asked: true };
  const fits = (r) => proseVersionOk(r) && r.value && typeof r.value === 'object';
  proseAway('characters-sheet', { type: 'sheet', text, input },
    () => ({ checksVersion: PROSE_CHECKS_VERSION, value: characterSheetReadings(text, input) }), fits)
    .then((r) => {
      if (sheetReadingsKept.text !== text || sheetReadingsKept.key !== key) return;
      sheetReadingsKept = { text, key, value: r ? r.value : null, asked: true };
      // The readings are the whole book's: whichever sheet is open now is drawn with them.
      if (sheetName !== null) renderCharacterSheet();
      renderCharacterDeaths();
      renderLookalikes();
    }, (e) => console.error(e));
  return null;
}

// The pronoun the book reads for `name` (m, f, x) or null.
function bookGender(text, name) {
  const readings = text === null ? null : sheetReadingsFor(text);
  return readings && readings.genders ? readings.genders[name] || null : null;
}

function genderOf(name, text) {
  const chosen = characterGenders()[name];
  return chosen || bookGender(text, name);
}

// The death places the book gives, as the death suggestion reads them.
function deathDataFor(name, text) {
  const readings = text === null ? null : sheetReadingsFor(text);
  const places = readings && readings.deaths ? readings.deaths[name] : null;
  const links = (docValues && docValues.characterLinks) || {};
  if (!places || !sheetFacts) return null;
  return {
    places, starts: sheetWordStarts(text), columns: sheetFacts.columns,
    notDeath: links.notDeath && Array.isArray(links.notDeath[name]) ? links.notDeath[name] : [],
  };
}

let sheetStartsKept = { text: null, starts: null };

function sheetWordStarts(text) {
  if (sheetStartsKept.text !== text) sheetStartsKept = { text, starts: manuscriptWordStarts(text) };
  return sheetStartsKept.starts;
}

// The scan's work on deaths and family for the tracked names (the `characters`
// job), kept only for the scan's text.
function characterWorkAway(text) {
  if (trackedNames().length === 0) return Promise.resolve(null);
  return Promise.resolve(sheetReadingsFor(text));
}

// ---- saving a change ----

function sheetSaveLinks(links, rerunChecks) {
  docValues.characterLinks = cleanCharacterLinks(links);
  charactersSave();
  charactersChanged();
  if (rerunChecks) {
    proseCallIf('runProseAnalysis', { auto: true });
    proseCallIf('resendMarksIfOn');
  }
  renderCharacterSheet();
}

function setCharacterGender(name, gender) {
  const genders = { ...characterGenders() };
  if (gender) genders[name] = gender;
  else delete genders[name];
  docValues.characterGenders = genders;
  charactersSave();
  charactersChanged();
  proseCallIf('runProseAnalysis', { auto: true });
  proseCallIf('resendMarksIfOn');
  renderCharacterSheet();
  const picker = document.getElementById('selSheetPronoun');
  if (picker) picker.focus();
}

// ---- opening ----

// Opens a name's sheet (tracking it first when it is not tracked: the
// tracked name equal to it, or having it as one of its words, when there
// is one), on `feature`, and scrolls to it.
function openCharacterSheet(name, feature) {
  if (typeof name !== 'string' || name.trim() === '') return;
  const tracked = trackedNames();
  const lower = name.toLowerCase();
  let shown = tracked.find((n) => n === name) || tracked.find((n) => n.toLowerCase() === lower)
    || tracked.find((n) => n.split(/\s+/u).some((w) => w.toLowerCase() === lower));
  if (shown === undefined) {
    if (!trackCharacter(name)) return;
    shown = name;
  }
  sheetName = shown;
  sheetFeature = feature || null;
  if (sheetAdding && sheetAdding.name !== shown) sheetAdding = null;
  renderCharacterMatrix();
  renderCharacterSheet();
  const box = document.getElementById('characterSheet');
  if (box && typeof box.scrollIntoView === 'function') box.scrollIntoView({ block: 'nearest' });
}

// The matrix's name button: opens or closes that sheet, focus kept on it.
function toggleCharacterSheet(name) {
  sheetFeature = null;
  if (sheetName === name) sheetName = null;
  else {
    sheetName = name;
    if (sheetAdding && sheetAdding.name !== name) sheetAdding = null;
  }
  // The sheet opens at once; the matrix's name button says whether it is open.
  renderCharacterMatrix();
  renderCharacterSheet();
  const again = [...document.querySelectorAll('#characterMatrix .matrix-name-btn')].find((b) => b.dataset.name === name);
  if (again) again.focus();
}

// ---- drawing ----

function sheetEl(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function sheetButton(text, title, onClick, className = 'link-btn') {
  const b = sheetEl('button', className, text);
  b.type = 'button';
  if (title) b.title = title;
  b.addEventListener('click', onClick);
  return b;
}

function sheetLine(label, ...content) {
  const row = sheetEl('div', 'sheet-line');
  row.appendChild(sheetEl('span', 'sheet-label', `${label}: `));
  for (const c of content) if (c !== null && c !== undefined) row.append(c);
  return row;
}

function sheetHead(name, text) {
  const head = sheetEl('div', 'sheet-head');
  head.appendChild(sheetEl('strong', 'sheet-name', name));
  const select = document.createElement('select');
  select.id = 'selSheetPronoun';
  select.title = `Who the checks take ${name}\u2019s he, she or they to be`;
  const read = bookGender(text, name);
  const readText = read === null ? 'not sure' : SHEET_PRONOUNS.find((p) => p[0] === read)[1];
  const first = new Option(`As the book reads (${readText})`, '');
  select.appendChild(first);
  for (const [code, word] of SHEET_PRONOUNS) select.appendChild(new Option(word, code));
  select.value = characterGenders()[name] || '';
  select.addEventListener('change', () => setCharacterGender(name, select.value));
  head.append(' ', select);
  return head;
}

function addingBox(what, name, max, onAdd, invalidTitle) {
  const wrap = sheetEl('span', 'sheet-adding');
  const input = document.createElement('input');
  input.type = 'text';
  input.id = what === 'aka' ? 'txtSheetAlias' : 'txtSheetFamily';
  input.maxLength = max;
  input.setAttribute('aria-label', what === 'aka' ? `Another name for ${name}` : `A family link of ${name}`);
  const add = () => {
    const ok = onAdd(input.value);
    if (!ok && invalidTitle) {
      input.setAttribute('aria-invalid', 'true');
      input.title = invalidTitle;
    }
    const again = document.getElementById(input.id);
    if (again) again.focus();
  };
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      add();
    } else if (event.key === 'Escape') {
      sheetAdding = null;
      renderCharacterSheet();
    }
  });
  wrap.append(input, sheetButton('Add', null, add, 'quiet-btn'));
  return wrap;
}

function sheetAlsoCalled(name, readings) {
  const links = (docValues && docValues.characterLinks) || {};
  const row = sheetLine('Also called');
  for (const alias of aliasesOf(name, links)) {
    const chip = sheetEl('span', 'chip', alias);
    chip.appendChild(sheetButton('\u00d7', `Not ${name} any more`, () => sheetSaveLinks(linksWithoutAlias(links, name, alias), true)));
    row.append(chip, ' ');
  }
  const have = new Set(aliasesOf(name, links).map((a) => a.toLowerCase()));
  const offered = readings && readings.aliases && Array.isArray(readings.aliases[name]) ? readings.aliases[name] : [];
  for (const s of offered) {
    if (have.has(String(s.word).toLowerCase())) continue;
    have.add(String(s.word).toLowerCase());
    row.append(sheetButton(`${s.word}?`, 'The book links them: click to add', () => {
      const next = linksWithAlias(links, name, s.word);
      if (next) sheetSaveLinks(next, true);
    }, 'chip chip-offer'), ' ');
  }
  if (sheetAdding && sheetAdding.what === 'aka' && sheetAdding.name === name) {
    row.append(addingBox('aka', name, 40, (typed) => {
      const next = linksWithAlias((docValues && docValues.characterLinks) || {}, name, typed);
      if (next) sheetSaveLinks(next, true);
      return next !== null;
    }));
  } else {
    row.append(sheetButton('+ add', `Another name for ${name}`, () => {
      sheetAdding = { what: 'aka', name };
      renderCharacterSheet();
      const box = document.getElementById('txtSheetAlias');
      if (box) box.focus();
    }));
  }
  return row;
}

function familyOffers(name, readings, links) {
  const offered = readings && Array.isArray(readings.family) ? readings.family : [];
  const turned = new Set(Array.isArray(links.notFamily) ? links.notFamily : []);
  const linked = new Set((Array.isArray(links.family) ? links.family : []).flatMap((l) => [`${l.who}|${l.of}`, `${l.of}|${l.who}`]));
  return offered.filter((s) => (s.who === name || s.of === name) && !turned.has(familyKey(s)) && !linked.has(`${s.who}|${s.of}`));
}

function sheetFamily(name, readings, text) {
  const links = (docValues && docValues.characterLinks) || {};
  const row = sheetLine('Family');
  const gender = genderOf(name, text);
  for (const f of familyWords(name, links, gender)) {
    const chip = sheetEl('span', 'chip', f.text);
    chip.appendChild(sheetButton('\u00d7', 'Remove', () => sheetSaveLinks(changeFamily(links, null, f.key, null), false)));
    row.append(chip, ' ');
  }
  for (const s of familyOffers(name, readings, links)) {
    const words = familyWords(name, { family: [s] }, gender)[0];
    const chip = sheetEl('span', 'chip chip-offer');
    chip.append(sheetButton(`${words.text}?`, 'The book says so: click to add',
      () => sheetSaveLinks(changeFamily(links, { who: s.who, role: s.role, of: s.of }, null, null), false)));
    chip.append(sheetButton('\u00d7', 'Not so: don\u2019t offer it again', () => sheetSaveLinks(changeFamily(links, null, null, familyKey(s)), false)));
    row.append(chip, ' ');
  }
  if (sheetAdding && sheetAdding.what === 'family' && sheetAdding.name === name) {
    const other = trackedNames().find((n) => n !== name) || 'Anna';
    row.append(addingBox('family', name, FAMILY_TYPED_MAX, (typed) => {
      const link = familyFromTyped(typed, name, trackedNames());
      if (link) sheetSaveLinks(changeFamily((docValues && docValues.characterLinks) || {}, link, null, null), false);
      return link !== null;
    }, `A tracked name and a family word: ${other.split(/\s+/u)[0]}\u2019s sister`));
  } else {
    row.append(sheetButton('+ add', `A family link of ${name}`, () => {
      sheetAdding = { what: 'family', name };
      renderCharacterSheet();
      const box = document.getElementById('txtSheetFamily');
      if (box) box.focus();
    }));
  }
  return row;
}

const LOOKS_SLIP_TITLE = 'Said two ways: was it meant to change? (Continuity slips)';

// The options the looks finder reads a character's looks with.
function looksFocus() {
  const input = sheetInput();
  return { names: Object.keys(input.names), chapters: input.chapters, genders: input.genders, aliases: input.names, family: input.family };
}

function looksFocusName() {
  return sheetFocus;
}

// Steps through the places one look is said, in the text the sheet read.
function showLook(name, key) {
  sheetFocus = name;
  if (textForKeys() === null) findingFocus.text = sheetText();
  proseCallIf('forgetCursors', 'looks');
  proseCallIf('jumpToFinding', 'looks', key, null, true);
}

function looksChip(name, v) {
  const chip = sheetButton('', `Show where ${name}\u2019s ${v.feature} is said: ${v.value}`, () => showLook(name, v.key), 'chip');
  const dot = v.feature === 'eyes' || v.feature === 'hair' ? looksDot(v.value) : null;
  if (dot) {
    const mark = sheetEl('span', 'looks-dot');
    mark.style.background = dot;
    mark.setAttribute('aria-hidden', 'true');
    chip.appendChild(mark);
  }
  chip.append(`${v.value} ${v.count}\u00d7`);
  if (v.slip) chip.classList.add('chip-slip');
  return chip;
}

function sheetLooks(name, text, readings) {
  let note = SHEET_NO_LOOKS;
  if (text === null) note = SHEET_NO_TEXT;
  else if (readings === null) note = SHEET_READING;
  const sheet = readings && readings.looks ? readings.looks[looksTrackedForm(name)] || readings.looks[name] : null;
  if (!sheet || !Array.isArray(sheet.lines) || sheet.lines.length === 0) return sheetLine('Looks', sheetEl('span', 'sheet-looks', note));
  const box = sheetEl('div', 'sheet-looks-lines');
  box.appendChild(sheetEl('span', 'sheet-looks sheet-heading', 'Looks'));
  for (const line of sheet.lines) {
    const row = sheetLine(line.title);
    for (const v of line.values) row.append(looksChip(name, v), ' ');
    if (line.values.some((v) => v.slip)) {
      const warn = sheetEl('span', 'looks-slip', '\u26a0');
      warn.title = LOOKS_SLIP_TITLE;
      row.append(warn);
      const feature = sheetFeature;
      const said = line.values.filter((v) => v.feature === feature);
      if (said.length > 0) {
        row.append(' ', said.map((v) => `${v.value}: ${v.chapters.length > 0 ? bibleChapterList(v.chapters) : 'no chapter'}`).join(' \u00b7 '));
      }
    }
    box.appendChild(row);
  }
  return box;
}

function sheetFirst(name, facts) {
  const counts = facts.shown.countsByName[name] || [];
  const i = counts.findIndex((c) => c > 0);
  if (i < 0) return sheetLine('First', 'Not found in the book');
  const chapter = chapterShort(facts.shown.segmentChapters[i]);
  return sheetLine('First', facts.shown.segmentIsScene[i] ? `${chapter}, ${facts.shown.segmentLabels[i]}` : chapter);
}

function sheetNarrator(name, readings, links) {
  if (!readings || readings.narratorLines < NARRATOR_LINES_SHOWN) return null;
  const set = (value) => {
    const next = { ...links };
    if (value) next.narrator = value;
    else delete next.narrator;
    sheetSaveLinks(next, false);
  };
  if (links.narrator === name) return sheetLine('\u201cI\u201d', 'Tells the story ', sheetButton('Not them', null, () => set(null)));
  if (!links.narrator && readings.narrator === name) {
    return sheetLine('\u201cI\u201d', 'Tells the story (a guess) ', sheetButton('That\u2019s right', null, () => set(name)));
  }
  return sheetLine('\u201cI\u201d', sheetButton('Tells the story', null, () => set(name)));
}

function sheetDeathLine(name, text) {
  const deaths = docValues ? docValues.characterDeaths : null;
  if (getDeath(name, deaths)) return sheetLine('Dies', `${describeDeath(name, sheetFacts.data, deaths)} (set in Character deaths)`);
  const data = text === null ? null : deathDataFor(name, text);
  const guess = data ? deathGuessFor(name, data) : null;
  sheetDeathGuess = guess;
  if (!guess) return null;
  const links = (docValues && docValues.characterLinks) || {};
  const said = sheetEl('em', '', guess.said);
  return sheetLine('Dies?', `${chapterShort(guess.chapter)}: `, said, ' ',
    sheetButton('Yes, set it', null, () => setCharacterDeath(name, guess.scene ? { chapter: guess.chapter, scene: guess.scene } : guess.chapter)),
    ' \u00b7 ', sheetButton('Show', null, () => showMentions(name, guess.range, guess.chapter, false)),
    ' \u00b7 ', sheetButton('Not this one', null, () => sheetSaveLinks(linksWithNotDeath(links, name, guess.said, true), false)));
}

function sheetInTheBook(name, readings, text) {
  const facts = sheetFacts;
  if (!facts || !Array.isArray(facts.shown.countsByName[name])) return null;
  const box = sheetEl('div', 'sheet-book');
  box.appendChild(sheetEl('div', 'sheet-heading', 'In the book'));
  box.appendChild(sheetFirst(name, facts));
  const links = (docValues && docValues.characterLinks) || {};
  const voice = readings && readings.voices ? readings.voices[name] : null;
  if (voice && voice.lines > 0) {
    box.appendChild(sheetLine('Lines', sheetButton('Show all', `Mark every line ${name} says, to read them together`, () => showLines(name))));
  }
  const narrator = sheetNarrator(name, readings, links);
  if (narrator) box.appendChild(narrator);
  const columns = facts.shown.segmentLabels.map((label, i) => ({ label, chapter: facts.shown.segmentChapters[i], isScene: facts.shown.segmentIsScene[i] }));
  const stars = columns.map((c, i) => ({ ...c, pov: facts.pov[i], n: (facts.shown.countsByName[name] || [])[i] || 0 }))
    .filter((c) => c.pov && c.pov.name === name && c.n > 0).map((c) => ({ chapter: c.chapter, how: c.pov.how }));
  const pov = povSheetText(stars, columns);
  if (pov) {
    const row = sheetLine('POV \u2605', pov.text);
    row.title = pov.title;
    box.appendChild(row);
  }
  const death = sheetDeathLine(name, text);
  if (death) box.appendChild(death);
  const away = facts.hasWords ? awayText(facts.gapsOf(name), facts.data.segmentLabels.map((l, i) => ({ chapter: facts.data.segmentChapters[i] })), facts.sceneDeathCol(name)) : null;
  if (away) box.appendChild(sheetLine('Away', away));
  return box;
}

function sheetTalk(name, readings) {
  const v = readings && readings.voices ? readings.voices[name] : null;
  if (!v || v.lines < VOICE_LINES_MIN) return null;
  const box = sheetEl('div', 'sheet-talk');
  box.appendChild(sheetEl('div', 'sheet-heading', 'How they talk'));
  const o = v.others || {};
  box.appendChild(sheetLine('Said', `${v.lines} line${v.lines === 1 ? '' : 's'}, ${fmtNum(v.words)} words`));
  box.appendChild(sheetLine('Sentences', `${voiceNumber(v.perSentence)} words; the others ${voiceNumber(o.perSentence)}`));
  box.appendChild(sheetLine('Questions', `${voiceNumber(v.questions)}%; the others ${voiceNumber(o.questions)}%`));
  box.appendChild(sheetLine('Contractions', `${voiceNumber(v.contractions)} in 100 words; the others ${voiceNumber(o.contractions)}`));
  box.appendChild(sheetLine('Swearing', `${voiceNumber(v.strong)} in 1,000 words; the others ${voiceNumber(o.strong)}`));
  box.appendChild(sheetLine('Abstract words', `${voiceNumber(v.abstract)} in 1,000 words; the others ${voiceNumber(o.abstract)}`));
  if (Array.isArray(v.own) && v.own.length > 0) {
    const row = sheetLine('Their words');
    for (const w of v.own) row.append(sheetEl('span', 'chip', w.word), ' ');
    box.appendChild(row);
  }
  return box;
}

function sheetTurnedDown(name, text) {
  const links = (docValues && docValues.characterLinks) || {};
  const gender = genderOf(name, text);
  const row = sheetLine('Turned down');
  let any = false;
  for (const key of Array.isArray(links.notFamily) ? links.notFamily : []) {
    const [who, role, of] = key.split('|');
    if (who !== name && of !== name) continue;
    any = true;
    const words = familyWords(name, { family: [{ who, role, of }] }, gender)[0];
    row.append(sheetEl('span', 'chip', words ? words.text : key),
      sheetButton('\u21ba', 'Offer it again', () => sheetSaveLinks({ ...links, notFamily: links.notFamily.filter((k) => k !== key) }, false)), ' ');
  }
  for (const said of links.notDeath && Array.isArray(links.notDeath[name]) ? links.notDeath[name] : []) {
    any = true;
    const short = [...said].length > 40 ? `${[...said].slice(0, 40).join('')}\u2026` : said;
    row.append(sheetEl('span', 'chip', `dies: ${short}`),
      sheetButton('\u21ba', 'Offer it again', () => sheetSaveLinks(linksWithNotDeath(links, name, said, false), false)), ' ');
  }
  return any ? row : null;
}

function renderCharacterSheet() {
  const box = document.getElementById('characterSheet');
  if (!box) return;
  const focused = document.activeElement && box.contains(document.activeElement) && document.activeElement.id ? document.activeElement.id : null;
  drawCharacterSheet(box);
  const again = focused ? document.getElementById(focused) : null;
  if (again) again.focus();
}

function drawCharacterSheet(box) {
  box.replaceChildren();
  const name = sheetName;
  if (name === null || !trackedNames().includes(name)) {
    sheetName = null;
    box.hidden = true;
    return;
  }
  box.hidden = false;
  const text = sheetText();
  const readings = text === null ? null : sheetReadingsFor(text);
  box.append(sheetHead(name, text), sheetAlsoCalled(name, readings), sheetFamily(name, readings, text));
  box.appendChild(sheetEl('p', 'sheet-hint',
    `Quillbrook also looks for these in the book, to learn more about ${name}: where they appear, how they look, and where they die.`));
  box.appendChild(sheetLooks(name, text, readings));
  for (const part of [sheetInTheBook(name, readings, text), sheetTalk(name, readings), sheetTurnedDown(name, text)]) {
    if (part) box.appendChild(part);
  }
}
