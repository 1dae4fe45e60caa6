'use strict';
// The document bar at the top of the panel: which tracked document the panel
// shows, adding, opening and removing documents, keeping the window on top,
// and the one error line. It only draws: the bridge (chrome-shim) owns the
// state and runs the actions. Every name and path is set as text.

// The editor beside a document's name.
const APP_NAME = Object.freeze({
  scrivener: 'Scrivener', docx: 'Word', pages: 'Pages', odt: 'OpenOffice/LibreOffice', vellum: 'Vellum',
});
// How the system's refusal of a document the program may not open begins;
// such an error gets a button to the setting that allows it.
const FILES_NOT_ALLOWED_START = 'macOS hasn\u2019t let Quillbrook open this document.';
// What the new-document question calls a document of each kind.
const NEW_DOC_KIND_NAME = Object.freeze({
  scrivener: 'Scrivener project', docx: 'Word document', pages: 'Pages document',
  odt: 'LibreOffice or OpenOffice document', vellum: 'Vellum book',
});
const DOC_BAR_DROP_HINT = 'Or drop a Scrivener project, a Word, Pages, LibreOffice or OpenOffice document, '
  + 'or a Vellum book, on this window.';

// ---- pure pieces ----

// A tracked document's line in the picker.
function docBarOptionLabel(d) {
  return d.missing ? `${d.name} (not found)` : d.name;
}

// The error line's text: the first storage area's trouble, else the last
// error, else a shown document that cannot be found.
function docBarErrorText(storageMessages, lastError, doc) {
  const stored = storageMessages.find((text) => text);
  if (stored) return stored;
  if (lastError !== null && lastError !== undefined) return lastError;
  if (doc && doc.missing) return `Couldn\u2019t find ${doc.path}. If you moved it, remove it and add it again.`;
  // A document that is read and counted, but whose saves go unseen.
  if (doc && typeof doc.problem === 'string') return doc.problem;
  return '';
}

function newDocQuestion(d) {
  const kind = Object.hasOwn(NEW_DOC_KIND_NAME, d.kind) ? NEW_DOC_KIND_NAME[d.kind] : 'document';
  return `You created \u201c${d.name}\u201d (${kind}). Track it with Quillbrook?`;
}

function manuscriptOfferText(offer) {
  const name = offer.doc.name;
  return offer.manuscripts.length > 0
    ? `Add \u201c${name}\u201d to a manuscript?`
    : `Start a manuscript with \u201c${name}\u201d? You can add your other chapters to it later.`;
}

function docBarOffersSettings(error) {
  return typeof error === 'string' && error.startsWith(FILES_NOT_ALLOWED_START);
}

// ---- drawing ----

function docBarElement(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function docBarButton(className, text, title) {
  const button = docBarElement('button', className, text);
  button.type = 'button';
  if (title) button.title = title;
  return button;
}

function docBarPickerSignature(list) {
  return JSON.stringify(list.map((d) => [d.path, docBarOptionLabel(d)]));
}

// A drop-down made anew whenever its options change: the web view's
// accessibility tree keeps the options a drop-down was first shown with.
// options: [{value, text, title}]; choose gets the chosen value.
function docBarSelect(className, label, options, choose) {
  const select = docBarElement('select', className);
  select.setAttribute('aria-label', label);
  for (const o of options) {
    const option = docBarElement('option', '', o.text);
    option.value = o.value;
    if (o.title) option.title = o.title;
    select.appendChild(option);
  }
  select.addEventListener('change', () => {
    const chosen = Array.from(select.options).find((option) => option.selected);
    if (chosen) choose(chosen.value);
  });
  return select;
}

// The drop-down of tracked documents; choosing one shows it.
function docBarPicker(list, act) {
  const options = list.map((d) => ({ value: d.path, text: docBarOptionLabel(d), title: d.path }));
  const picker = docBarSelect('qb-bar-picker', 'Document shown', options, (path) => act.choose(path));
  picker.id = 'qb-doc-picker';
  picker.dataset.list = docBarPickerSignature(list);
  return picker;
}

// The offer's drop-down: the manuscripts by name, then a new one.
function docBarOfferPicker(offer, act) {
  const options = (offer ? offer.manuscripts : []).map((m) => ({ value: m.id, text: m.name }));
  options.push({ value: '', text: 'New manuscript\u2026' });
  return docBarSelect('qb-bar-offer-picker', 'Manuscript to add it to', options, (id) => act.offerPick(id));
}

// The bar's parts, top to bottom. Each makes its element once (wiring its
// controls to the bridge's actions, `act`) and draws it from the bridge's state.
const DOC_BAR_PARTS = [
  {
    name: 'documents',
    make(act) {
      const row = docBarElement('div', 'qb-bar-row');
      row.setAttribute('role', 'toolbar');
      row.setAttribute('aria-label', 'Documents');
      const picker = docBarPicker([], act);
      const open = docBarButton('qb-bar-open', 'Open', 'Open it in Scrivener, Word, Pages, LibreOffice, OpenOffice or Vellum');
      open.addEventListener('click', () => act.open());
      const add = docBarButton('qb-bar-add', 'Add\u2026', 'Track another project or document');
      add.setAttribute('aria-expanded', 'false');
      add.addEventListener('click', () => act.toggleAdd());
      const remove = docBarButton('qb-bar-remove', 'Remove', 'Stop tracking this one (its history is kept)');
      remove.addEventListener('click', () => act.remove());
      const onTop = docBarButton('qb-bar-on-top', 'On top', 'Keep this window above other windows');
      onTop.addEventListener('click', () => act.onTop());
      row.append(picker, docBarElement('div', 'qb-bar-kind'), open, docBarElement('div', 'qb-bar-none', 'Nothing tracked yet'),
        add, remove, onTop);
      return row;
    },
    draw(row, state, act) {
      let picker = row.querySelector('.qb-bar-picker');
      const list = state.docs;
      if (picker.dataset.list !== docBarPickerSignature(list)) {
        // A new list gets a new picker: the web view's accessibility tree
        // keeps the options a drop-down was first shown with.
        const fresh = docBarPicker(list, act);
        picker.replaceWith(fresh);
        picker = fresh;
      }
      // Also after a failed switch: the picker goes back to the document shown.
      const shownAt = state.doc ? list.findIndex((d) => d.path === state.doc.path) : -1;
      if (shownAt >= 0) picker.options[shownAt].selected = true;
      else picker.selectedIndex = -1;
      picker.hidden = list.length === 0;
      const kind = row.querySelector('.qb-bar-kind');
      kind.textContent = state.doc && !state.doc.missing ? APP_NAME[state.doc.kind] || '' : '';
      kind.hidden = kind.textContent === '';
      row.querySelector('.qb-bar-open').hidden = !state.doc || state.doc.missing;
      row.querySelector('.qb-bar-none').hidden = list.length > 0;
      const add = row.querySelector('.qb-bar-add');
      add.textContent = list.length === 0 ? 'Add a project or document\u2026' : 'Add\u2026';
      add.setAttribute('aria-expanded', String(state.addOpen));
      row.querySelector('.qb-bar-remove').hidden = !state.doc;
      row.querySelector('.qb-bar-on-top').setAttribute('aria-pressed', String(state.keepOnTop));
    },
  },
  {
    name: 'add',
    make(act) {
      const panel = docBarElement('div', 'qb-bar-add-panel');
      panel.setAttribute('role', 'group');
      panel.setAttribute('aria-label', 'Add a document');
      const list = docBarElement('ul', 'qb-bar-suggestions');
      list.addEventListener('click', (event) => {
        const button = event.target.closest('button[data-path]');
        if (!button) return;
        if (button.dataset.action === 'open') act.openSuggestion(button.dataset.path);
        else act.trackSuggestion(button.dataset.path);
      });
      const choose = docBarButton('qb-bar-choose', 'Choose a file\u2026');
      choose.addEventListener('click', () => act.chooseFile());
      const ask = docBarElement('label', 'qb-bar-ask');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.addEventListener('change', () => act.askNewDocuments(box.checked));
      ask.append(box, ' Ask me when I create a new project or document');
      panel.append(docBarElement('div', 'qb-bar-heading', 'Recently used'), list, choose,
        docBarElement('p', 'qb-bar-hint', DOC_BAR_DROP_HINT), ask);
      return panel;
    },
    draw(panel, state) {
      panel.hidden = !state.addOpen;
      panel.querySelector('.qb-bar-ask input').checked = state.askNew;
      const list = panel.querySelector('.qb-bar-suggestions');
      const found = state.suggestions;
      if (found === null) {
        list.replaceChildren(docBarElement('li', 'qb-bar-note', 'Looking\u2026'));
      } else if (found.length === 0) {
        list.replaceChildren(docBarElement('li', 'qb-bar-note', 'Nothing recent found that isn\u2019t tracked already.'));
      } else {
        list.replaceChildren(...found.map((d) => {
          const row = docBarElement('li', 'qb-bar-suggestion');
          const kind = docBarElement('small', 'qb-bar-suggestion-kind', APP_NAME[d.kind] || '');
          kind.title = d.path;
          const track = docBarButton('', 'Track');
          track.dataset.path = d.path;
          const open = docBarButton('', 'Open', 'Open it and track it');
          open.dataset.path = d.path;
          open.dataset.action = 'open';
          row.append(docBarElement('span', 'qb-bar-suggestion-name', d.name), kind, track, open);
          return row;
        }));
      }
    },
  },
  {
    name: 'question',
    make(act) {
      const box = docBarElement('div', 'qb-bar-question');
      box.setAttribute('role', 'group');
      box.setAttribute('aria-label', 'New document');
      const track = docBarButton('', 'Track');
      track.addEventListener('click', () => act.trackNew());
      const later = docBarButton('', 'Not now');
      later.addEventListener('click', () => act.notNow());
      const never = docBarButton('', 'Never ask');
      never.addEventListener('click', () => act.neverAsk());
      const buttons = docBarElement('div', 'qb-bar-buttons');
      buttons.append(track, later, never);
      box.append(docBarElement('div', 'qb-bar-text'), buttons);
      return box;
    },
    draw(box, state) {
      const first = state.asking[0];
      box.hidden = !first;
      if (!first) return;
      const text = box.querySelector('.qb-bar-text');
      text.textContent = newDocQuestion(first);
      text.title = first.path;
    },
  },
  {
    name: 'offer',
    make(act) {
      const box = docBarElement('div', 'qb-bar-offer');
      box.setAttribute('role', 'group');
      box.setAttribute('aria-label', 'Manuscript');
      const picker = docBarOfferPicker(null, act);
      const name = docBarElement('input', 'qb-bar-offer-name');
      name.setAttribute('aria-label', 'Name of the new manuscript');
      name.addEventListener('input', () => act.offerName(name.value));
      const add = docBarButton('qb-bar-offer-add', 'Create');
      add.addEventListener('click', () => act.addToManuscript());
      const no = docBarButton('', 'No thanks');
      no.addEventListener('click', () => act.noThanks());
      const controls = docBarElement('div', 'qb-bar-buttons');
      controls.append(picker, name, add, no);
      box.append(docBarElement('div', 'qb-bar-text'), controls);
      return box;
    },
    draw(box, state, act) {
      const offer = state.msOffer;
      box.hidden = !offer;
      if (!offer) return;
      box.querySelector('.qb-bar-text').textContent = manuscriptOfferText(offer);
      let picker = box.querySelector('.qb-bar-offer-picker');
      const name = box.querySelector('.qb-bar-offer-name');
      // Filled once per offer, so the writer's choice and typing stay.
      if (box.dataset.offer !== String(offer.seq)) {
        box.dataset.offer = String(offer.seq);
        const fresh = docBarOfferPicker(offer, act);
        picker.replaceWith(fresh);
        picker = fresh;
        name.value = offer.name;
      }
      const pickedAt = offer.manuscripts.findIndex((m) => m.id === offer.picked);
      picker.options[pickedAt >= 0 ? pickedAt : offer.manuscripts.length].selected = true;
      picker.hidden = offer.manuscripts.length === 0;
      const existing = offer.manuscripts.length > 0 && pickedAt >= 0;
      name.hidden = existing;
      box.querySelector('.qb-bar-offer-add').textContent = existing ? 'Add' : 'Create';
    },
  },
  // The program's own notices: bar-notices.js.
  ...BAR_NOTICE_PARTS,
  {
    name: 'note',
    make() {
      const line = docBarElement('div', 'qb-bar-passing');
      line.setAttribute('role', 'status');
      return line;
    },
    draw(line, state) {
      line.textContent = state.note || '';
      line.hidden = !state.note;
    },
  },
  {
    name: 'error',
    make(act) {
      const line = docBarElement('div', 'qb-bar-error-line');
      line.setAttribute('role', 'alert');
      const settings = docBarButton('qb-bar-settings', 'Open Settings');
      settings.addEventListener('click', () => act.openFilesSettings());
      line.append(docBarElement('div', 'qb-bar-error'), settings);
      return line;
    },
    draw(line, state) {
      const text = state.error;
      const error = line.querySelector('.qb-bar-error');
      error.textContent = text;
      error.hidden = !text;
      line.hidden = !text;
      line.querySelector('.qb-bar-settings').hidden = !docBarOffersSettings(text);
    },
  },
];

// Draws the bar at the top of the page's body, making it the first time.
// state: the bridge's {docs, doc, keepOnTop, askNew, addOpen, suggestions
// (null while looking), asking (new documents to ask about, oldest first),
// msOffer ({doc, manuscripts, picked, name, seq} or null), note (a passing
// note, '' for none), error}; act: its actions.
function drawDocBar(body, state, act) {
  let bar = document.getElementById('qb-bar');
  if (!bar) {
    bar = docBarElement('div', 'qb-bar');
    bar.id = 'qb-bar';
    for (const part of DOC_BAR_PARTS) {
      const el = part.make(act);
      el.dataset.part = part.name;
      bar.appendChild(el);
    }
  }
  if (body.firstChild !== bar) body.insertBefore(bar, body.firstChild);
  for (const el of Array.from(bar.children)) {
    const part = DOC_BAR_PARTS.find((p) => p.name === el.dataset.part);
    if (part) part.draw(el, state, act);
  }
  return bar;
}
