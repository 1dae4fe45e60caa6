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
  return '';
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

// The drop-down of tracked documents; choosing one shows it.
function docBarPicker(list, act) {
  const picker = docBarElement('select', 'qb-bar-picker');
  picker.id = 'qb-doc-picker';
  picker.setAttribute('aria-label', 'Document shown');
  picker.dataset.list = docBarPickerSignature(list);
  for (const d of list) {
    const option = docBarElement('option', '', docBarOptionLabel(d));
    option.value = d.path;
    option.title = d.path;
    picker.appendChild(option);
  }
  picker.addEventListener('change', () => {
    const chosen = Array.from(picker.options).find((option) => option.selected);
    if (chosen) act.choose(chosen.value);
  });
  return picker;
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
// (null while looking), error}; act: its actions.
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
