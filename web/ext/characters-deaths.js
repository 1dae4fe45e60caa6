'use strict';
// "Character deaths" under the matrix: the chapter (and scene) each tracked
// character dies in, so they stop being flagged as missing after it, with
// the book's own suggestion for those without one. Folded; its open state
// is kept while the panel is open.

let characterDeathsOpen = false;

// Stores a death (a chapter label, or {chapter, scene}), or removes it.
function setCharacterDeath(name, death) {
  const deaths = { ...((docValues && docValues.characterDeaths) || {}) };
  if (death) deaths[name] = death;
  else delete deaths[name];
  docValues.characterDeaths = deaths;
  charactersSave();
  charactersChanged();
  proseCallIf('renderCharacterSheet');
}

// The chapters of the matrix's columns in order, and each one's scene columns.
function deathChapters(columns) {
  const chapters = [];
  const scenes = new Map();
  for (const c of columns) {
    if (!scenes.has(c.chapter)) {
      chapters.push(c.chapter);
      scenes.set(c.chapter, []);
    }
    if (c.isScene) scenes.get(c.chapter).push(c.label);
  }
  return { chapters, scenes };
}

function deathOption(value, text) {
  return new Option(text, value);
}

// The book's suggestion for one name: "Dies in <chapter>? <sentence>" with Set, Show, Not this one.
function deathSuggestionRow(name, guess, commit) {
  const row = document.createElement('div');
  row.className = 'death-offer';
  const said = document.createElement('em');
  said.textContent = guess.said;
  const button = (text, title, onClick) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'link-btn';
    b.textContent = text;
    b.title = title;
    b.addEventListener('click', onClick);
    return b;
  };
  row.append(`Dies in ${guess.chapter}? `, said, ' ',
    button('Set', `${name} dies in ${guess.chapter}`, commit), ' \u00b7 ',
    button('Show', 'Show it in the text', () => showMentions(name, guess.range, guess.chapter, false)), ' \u00b7 ',
    button('Not this one', 'They don\u2019t die here: look further', () => {
      const links = (docValues && docValues.characterLinks) || {};
      docValues.characterLinks = cleanCharacterLinks(linksWithNotDeath(links, name, guess.said, true));
      charactersSave();
      renderCharacterDeaths();
      proseCallIf('renderCharacterSheet');
    }));
  return row;
}

function deathRow(name, chapters, scenes, text, n) {
  const deaths = (docValues && docValues.characterDeaths) || {};
  const death = getDeath(name, deaths);
  const row = document.createElement('div');
  row.className = 'death-row';
  const label = document.createElement('span');
  label.textContent = `${name}: `;
  const select = document.createElement('select');
  select.id = `selDeath${n}`;
  select.setAttribute('aria-label', `Where ${name} dies`);
  select.appendChild(deathOption('', 'Alive'));
  for (const c of chapters) select.appendChild(deathOption(c, `Dies in ${c}`));
  if (death && !chapters.includes(death.chapter)) select.appendChild(deathOption(death.chapter, `Dies in ${death.chapter} (chapter not found)`));
  select.value = death ? death.chapter : '';
  select.addEventListener('change', () => setCharacterDeath(name, select.value || null));
  row.append(label, select);
  const inChapter = death ? scenes.get(death.chapter) || [] : [];
  if (death && inChapter.length > 1) {
    const scene = document.createElement('select');
    scene.id = `selDeathScene${n}`;
    scene.setAttribute('aria-label', `The scene ${name} dies in`);
    scene.appendChild(deathOption('', 'Any scene'));
    inChapter.forEach((s, i) => scene.appendChild(deathOption(s, `Scene ${i + 1}`)));
    if (death.scene && !inChapter.includes(death.scene)) scene.appendChild(deathOption(death.scene, `${death.scene} (scene not found)`));
    scene.value = death.scene || '';
    scene.addEventListener('change', () => setCharacterDeath(name, scene.value ? { chapter: death.chapter, scene: scene.value } : death.chapter));
    row.append(' ', scene);
  }
  if (!death && text !== null) {
    const data = deathDataFor(name, text);
    const guess = data ? deathGuessFor(name, data) : null;
    if (guess) row.appendChild(deathSuggestionRow(name, guess, () => setCharacterDeath(name, guess.chapter)));
  }
  return row;
}

// The section for the matrix's columns [{label, chapter, isScene}].
function buildCharacterDeathsEditor(columns) {
  const names = trackedNames();
  const deaths = (docValues && docValues.characterDeaths) || {};
  const dying = names.filter((n) => getDeath(n, deaths)).length;
  const details = document.createElement('details');
  details.id = 'characterDeaths';
  details.open = characterDeathsOpen;
  details.addEventListener('toggle', () => {
    characterDeathsOpen = details.open;
  });
  const summary = document.createElement('summary');
  summary.textContent = dying > 0 ? `Character deaths (${dying})` : 'Character deaths';
  const hint = document.createElement('p');
  hint.className = 'empty-note';
  hint.textContent = 'Mark the chapter (and optionally the scene) a character dies in, so they stop being flagged as missing after it.';
  details.append(summary, hint);
  const { chapters, scenes } = deathChapters(columns);
  const text = sheetText();
  names.forEach((name, n) => details.appendChild(deathRow(name, chapters, scenes, text, n)));
  return details;
}

function renderCharacterDeaths() {
  const box = document.getElementById('characterDeathsBox');
  if (!box) return;
  const focused = document.activeElement && box.contains(document.activeElement) && document.activeElement.id ? document.activeElement.id : null;
  box.replaceChildren();
  if (!sheetFacts || trackedNames().length === 0) return;
  box.appendChild(buildCharacterDeathsEditor(sheetFacts.columns));
  const again = focused ? document.getElementById(focused) : null;
  if (again) again.focus();
}
