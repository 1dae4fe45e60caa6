'use strict';
// The document bar as the writer sees it: the picker, the editor's name,
// Open, Add with its panel of suggestions, Remove, On top, and the error
// line with its order of precedence.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { openBridge, deferred, START } = require('./bridge-page.js');

const DAY = 24 * 60 * 60 * 1000;
const REFUSED = 'macOS hasn\u2019t let Quillbrook open this document. Allow Quillbrook under System Settings \u2192 '
  + 'Privacy & Security \u2192 Files & Folders.';

function info(path, kind) {
  const name = path.split('/').pop().replace(/\.[^.]*$/, '');
  return { path, name, kind, missing: kind === null, created: START - 30 * DAY, modified: START - DAY };
}

// A bridge over a list of documents, every command answered unless a test says otherwise.
async function openBar({ list = [], active = null, answers = {} } = {}) {
  const state = { list, active };
  const bridge = openBridge({
    answers: {
      documents: () => ({ documents: state.list, active: state.active }),
      read_document: () => { throw 'not read here'; },
      ask_new_documents: true,
      keep_on_top: true,
      set_active_document: null,
      open_document: null,
      remove_document: null,
      set_keep_on_top: null,
      add_document: null,
      track_document: null,
      set_ask_new_documents: null,
      open_files_settings: null,
      suggest_documents: [],
      ...answers,
    },
  });
  await bridge.clock.settle();
  const doc = bridge.dom.document;
  const el = (selector) => doc.querySelector(`#qb-bar ${selector}`);
  // Whether the writer sees it: neither it nor anything around it is hidden.
  const shown = (selector) => {
    for (let node = el(selector); node; node = node.parentElement) if (node.hidden) return false;
    return el(selector) !== null;
  };
  const press = async (selector) => {
    el(selector).dispatchEvent(new bridge.dom.window.Event('click', { bubbles: true }));
    await bridge.clock.settle();
  };
  const choose = async (path) => {
    const picker = el('.qb-bar-picker');
    for (const option of picker.querySelectorAll('option')) option.removeAttribute('selected');
    picker.querySelector(`option[value="${path}"]`).selected = true;
    picker.dispatchEvent(new bridge.dom.window.Event('change', { bubbles: true }));
    await bridge.clock.settle();
  };
  const options = () => Array.from(el('.qb-bar-picker').querySelectorAll('option'))
    .map((o) => ({ text: o.textContent, title: o.title, selected: o.selected }));
  return { ...bridge, state, el, shown, press, choose, options };
}

test('with nothing tracked the bar offers only Add', async () => {
  const bar = await openBar();
  assert.equal(bar.dom.document.body.firstChild.id, 'qb-bar', 'the bar is the first thing on the page');
  assert.ok(bar.shown('.qb-bar-none'));
  assert.equal(bar.el('.qb-bar-none').textContent, 'Nothing tracked yet');
  assert.equal(bar.el('.qb-bar-add').textContent, 'Add a project or document\u2026');
  assert.equal(bar.el('.qb-bar-add').title, 'Track another project or document');
  for (const part of ['.qb-bar-picker', '.qb-bar-open', '.qb-bar-remove', '.qb-bar-kind', '.qb-bar-add-panel']) {
    assert.equal(bar.shown(part), false, part);
  }
  assert.ok(bar.shown('.qb-bar-on-top'));
  assert.equal(bar.barError(), '');
});

test('tracked documents: the picker, the editor, Open and Remove act on the shown one', async () => {
  const chapter = info('/w/Chapter One.docx', 'docx');
  const notes = info('/w/Notes.odt', 'odt');
  const bar = await openBar({ list: [chapter, notes], active: notes.path });
  assert.deepEqual(bar.options(), [
    { text: 'Chapter One', title: chapter.path, selected: false },
    { text: 'Notes', title: notes.path, selected: true },
  ]);
  assert.equal(bar.el('.qb-bar-kind').textContent, 'OpenOffice/LibreOffice');
  assert.equal(bar.el('.qb-bar-add').textContent, 'Add\u2026');
  assert.equal(bar.shown('.qb-bar-none'), false);
  assert.equal(bar.el('.qb-bar-open').title, 'Open it in Scrivener, Word, Pages, LibreOffice, OpenOffice or Vellum');
  assert.equal(bar.el('.qb-bar-remove').title, 'Stop tracking this one (its history is kept)');

  await bar.choose(chapter.path);
  assert.deepEqual(bar.shell.argsOf('set_active_document'), [{ path: chapter.path }]);
  await bar.press('.qb-bar-open');
  assert.deepEqual(bar.shell.argsOf('open_document'), [{ path: notes.path }]);
  await bar.press('.qb-bar-remove');
  assert.deepEqual(bar.shell.argsOf('remove_document'), [{ path: notes.path }]);
});

test('a shown document that is missing is marked, cannot be opened and is explained', async () => {
  const here = info('/w/Here.docx', 'docx');
  const gone = info('/w/Gone.scriv', null);
  const bar = await openBar({ list: [here, gone], active: gone.path });
  assert.deepEqual(bar.options().map((o) => [o.text, o.selected]), [['Here', false], ['Gone (not found)', true]]);
  assert.equal(bar.shown('.qb-bar-open'), false);
  assert.equal(bar.shown('.qb-bar-kind'), false);
  assert.ok(bar.shown('.qb-bar-remove'));
  assert.equal(bar.barError(), 'Couldn\u2019t find /w/Gone.scriv. If you moved it, remove it and add it again.');
  assert.equal(bar.shown('.qb-bar-settings'), false);
});

test('the error line: storage trouble first, then the last error, then a missing document', async () => {
  const gone = info('/w/Gone.docx', null);
  let saves = 0;
  const bar = await openBar({
    list: [gone],
    active: gone.path,
    answers: {
      ext_storage_save: () => {
        saves += 1;
        throw 'disk full';
      },
      remove_document: () => { throw 'Couldn\u2019t save the list'; },
    },
  });
  await bar.press('.qb-bar-remove');
  assert.equal(bar.barError(), 'Couldn\u2019t save the list', 'the last error before a missing document');
  await bar.chrome.storage.local.set({ a: 1 });
  await bar.clock.settle();
  assert.equal(saves, 1);
  assert.equal(bar.barError(), 'Couldn\u2019t save: disk full', 'storage trouble before everything');
});

test('Open Settings shows only for the system refusing a document', async () => {
  const cases = [
    [REFUSED, true],
    ['Couldn\u2019t read /w/Book.docx: Permission denied', false],
    ['Error: macOS hasn\u2019t let Quillbrook open this document.', false],
  ];
  for (const [error, offered] of cases) {
    const d = info('/w/Book.docx', 'docx');
    const bar = await openBar({ list: [d], active: d.path, answers: { open_document: () => { throw error; } } });
    await bar.press('.qb-bar-open');
    assert.equal(bar.barError(), error);
    assert.equal(bar.shown('.qb-bar-settings'), offered, error);
    if (offered) {
      await bar.press('.qb-bar-settings');
      assert.equal(bar.shell.argsOf('open_files_settings').length, 1);
    }
  }
});

test('a failed switch shows its error and puts the picker back on the shown document', async () => {
  const one = info('/w/One.docx', 'docx');
  const two = info('/w/Two.docx', 'docx');
  const bar = await openBar({
    list: [one, two], active: one.path, answers: { set_active_document: () => { throw '/w/Two.docx isn\u2019t tracked.'; } },
  });
  await bar.choose(two.path);
  assert.equal(bar.barError(), '/w/Two.docx isn\u2019t tracked.');
  assert.deepEqual(bar.options().map((o) => o.selected), [true, false]);
  assert.ok(bar.shell.argsOf('log_line').some((a) => a.line === 'error: /w/Two.docx isn\u2019t tracked.'));
});

test('names and paths are shown as text, never as markup', async () => {
  const odd = info('/w/<img src=x onerror=alert(1)>.docx', 'docx');
  const bar = await openBar({ list: [odd], active: odd.path, answers: { suggest_documents: [info('/w/<i onmouseover=alert(2)>bold.odt', 'odt')] } });
  assert.equal(bar.options()[0].text, '<img src=x onerror=alert(1)>');
  await bar.press('.qb-bar-add');
  assert.equal(bar.el('.qb-bar-suggestion-name').textContent, '<i onmouseover=alert(2)>bold');
  assert.equal(bar.dom.document.querySelector('#qb-bar img, #qb-bar i'), null);
});

test('the Add panel: suggestions, tracking or opening one, choosing a file, and the question box', async () => {
  const found = info('/w/Draft.scriv', 'scrivener');
  const asked = deferred();
  const bar = await openBar({ answers: { suggest_documents: () => asked.promise, ask_new_documents: false } });
  await bar.press('.qb-bar-add');
  assert.ok(bar.shown('.qb-bar-add-panel'));
  assert.equal(bar.el('.qb-bar-suggestions').textContent, 'Looking\u2026');
  assert.equal(bar.el('.qb-bar-ask input').checked, false, 'the question box shows the stored answer');
  assert.match(bar.el('.qb-bar-hint').textContent, /^Or drop a Scrivener project/);
  asked.resolve([found]);
  await bar.clock.settle();
  assert.equal(bar.el('.qb-bar-suggestion-name').textContent, 'Draft');
  assert.equal(bar.el('.qb-bar-suggestion-kind').textContent, 'Scrivener');
  assert.equal(bar.el('.qb-bar-suggestion-kind').title, found.path);

  await bar.press('.qb-bar-suggestion button[data-action="open"]');
  assert.deepEqual(bar.shell.argsOf('open_document'), [{ path: found.path }]);
  assert.equal(bar.shown('.qb-bar-add-panel'), false, 'a choice closes the panel');

  bar.shell.script.suggest_documents = [found];
  await bar.press('.qb-bar-add');
  await bar.press('.qb-bar-suggestion button:not([data-action])');
  assert.deepEqual(bar.shell.argsOf('track_document'), [{ path: found.path }]);

  await bar.press('.qb-bar-add');
  const box = bar.el('.qb-bar-ask input');
  box.checked = true;
  box.dispatchEvent(new bar.dom.window.Event('change', { bubbles: true }));
  await bar.clock.settle();
  assert.deepEqual(bar.shell.argsOf('set_ask_new_documents'), [{ on: true }]);
  await bar.press('.qb-bar-choose');
  assert.equal(bar.shell.argsOf('add_document').length, 1);
  assert.equal(bar.shown('.qb-bar-add-panel'), false);
});

test('an older answer of suggestions never replaces a newer one', async () => {
  const first = deferred();
  const second = deferred();
  const answers = [first, second];
  const bar = await openBar({ answers: { suggest_documents: () => answers.shift().promise } });
  await bar.press('.qb-bar-add');
  await bar.press('.qb-bar-add');
  await bar.press('.qb-bar-add'); // open again: a second question
  second.resolve([info('/w/New.docx', 'docx')]);
  await bar.clock.settle();
  first.resolve([info('/w/Old.docx', 'docx')]);
  await bar.clock.settle();
  assert.equal(bar.el('.qb-bar-suggestion-name').textContent, 'New');
});

test('a failed question for suggestions offers none', async () => {
  const bar = await openBar({ answers: { suggest_documents: () => { throw 'search failed'; } } });
  await bar.press('.qb-bar-add');
  assert.equal(bar.el('.qb-bar-suggestions').textContent, 'Nothing recent found that isn\u2019t tracked already.');
  assert.equal(bar.barError(), '');
});

test('On top asks for the opposite and follows the window, not the click', async () => {
  const bar = await openBar();
  assert.equal(bar.el('.qb-bar-on-top').getAttribute('aria-pressed'), 'true');
  await bar.press('.qb-bar-on-top');
  assert.deepEqual(bar.shell.argsOf('set_keep_on_top'), [{ on: false }]);
  assert.equal(bar.el('.qb-bar-on-top').getAttribute('aria-pressed'), 'true', 'unchanged until the window says so');
  bar.shell.emit('keep-on-top-changed', false);
  await bar.clock.settle();
  assert.equal(bar.el('.qb-bar-on-top').getAttribute('aria-pressed'), 'false');
  await bar.press('.qb-bar-on-top');
  assert.deepEqual(bar.shell.argsOf('set_keep_on_top'), [{ on: false }, { on: true }]);
});

test('start-up questions that fail leave the defaults', async () => {
  const bar = await openBar({
    answers: { keep_on_top: () => { throw 'no'; }, ask_new_documents: () => { throw 'no'; } },
  });
  assert.equal(bar.el('.qb-bar-on-top').getAttribute('aria-pressed'), 'true');
  await bar.press('.qb-bar-add');
  assert.equal(bar.el('.qb-bar-ask input').checked, true);
  assert.equal(bar.barError(), '');
});

// ---- new documents and the manuscript offer ----

const ORIGIN = 'https://documents.quillbrook.invalid';
const keyOf = (d) => `url:${ORIGIN}/${d.kind}/${encodeURIComponent(d.path)}`;

async function openAsking({ list = [], manuscripts, answers = {} } = {}) {
  const bar = await openBar({
    list,
    active: list.length ? list[0].path : null,
    answers: {
      ext_storage_load: ({ area }) => (area === 'local' && manuscripts ? JSON.stringify({ manuscripts }) : '{}'),
      track_document: ({ path }) => {
        // The list keeps its own spelling of the path and the kind it found.
        const d = { ...info(path.replace('/Users/ann/', '/Users/Ann/'), 'docx') };
        bar.state.list = [...bar.state.list, d];
        return d.path;
      },
      ...answers,
    },
  });
  bar.question = () => (bar.shown('.qb-bar-question') ? bar.el('.qb-bar-question .qb-bar-text').textContent : '');
  bar.offer = () => (bar.shown('.qb-bar-offer') ? bar.el('.qb-bar-offer .qb-bar-text').textContent : '');
  bar.pressIn = (part, label) => {
    const button = Array.from(bar.dom.document.querySelectorAll(`#qb-bar ${part} button`)).find((b) => b.textContent === label);
    button.dispatchEvent(new bar.dom.window.Event('click', { bubbles: true }));
    return bar.clock.settle();
  };
  bar.manuscripts = async () => plain((await bar.chrome.storage.local.get('manuscripts')).manuscripts);
  return bar;
}

test('new documents are asked about one at a time, oldest first', async () => {
  const tracked = info('/w/Tracked.docx', 'docx');
  const bar = await openAsking({ list: [tracked] });
  bar.shell.emit('new-document', info('/Users/ann/Chapter 3.docx', 'docx'));
  bar.shell.emit('new-document', { ...info('/Users/ann/Draft.scriv', 'scrivener') });
  bar.shell.emit('new-document', info('/Users/ann/Chapter 3.docx', 'docx')); // already waiting
  bar.shell.emit('new-document', tracked); // already tracked
  bar.shell.emit('new-document', { name: 'no path' });
  await bar.clock.settle();
  assert.equal(bar.question(), 'You created \u201cChapter 3\u201d (Word document). Track it with Quillbrook?');
  assert.equal(bar.el('.qb-bar-question .qb-bar-text').title, '/Users/ann/Chapter 3.docx');
  await bar.pressIn('.qb-bar-question', 'Not now');
  assert.equal(bar.question(), 'You created \u201cDraft\u201d (Scrivener project). Track it with Quillbrook?');
  await bar.pressIn('.qb-bar-question', 'Not now');
  assert.equal(bar.question(), '');
  assert.equal(bar.shell.argsOf('track_document').length, 0);

  const kinds = [['pages', 'Pages document'], ['odt', 'LibreOffice or OpenOffice document'], ['vellum', 'Vellum book'], ['rtf', 'document']];
  for (const [kind, name] of kinds) {
    bar.shell.emit('new-document', { ...info(`/w/A.${kind}`, kind) });
    await bar.clock.settle();
    assert.equal(bar.question(), `You created \u201cA\u201d (${name}). Track it with Quillbrook?`);
    await bar.pressIn('.qb-bar-question', 'Not now');
  }
});

test('a new document tracked meanwhile through Add is never asked about', async () => {
  const first = info('/Users/ann/One.docx', 'docx');
  const second = info('/Users/ann/Two.docx', 'docx');
  const bar = await openAsking();
  bar.shell.emit('new-document', first);
  bar.shell.emit('new-document', second);
  await bar.clock.settle();
  bar.state.list = [second];
  bar.shell.emit('documents-changed');
  await bar.clock.settle();
  assert.match(bar.question(), /One/);
  await bar.pressIn('.qb-bar-question', 'Not now');
  assert.equal(bar.question(), '', 'Two was tracked through Add');
});

test('Never ask empties the queue and tells the native side once', async () => {
  const bar = await openAsking();
  bar.shell.emit('new-document', info('/w/One.docx', 'docx'));
  bar.shell.emit('new-document', info('/w/Two.docx', 'docx'));
  await bar.clock.settle();
  await bar.pressIn('.qb-bar-question', 'Never ask');
  assert.equal(bar.question(), '');
  assert.deepEqual(bar.shell.argsOf('set_ask_new_documents'), [{ on: false }]);
  await bar.press('.qb-bar-add');
  assert.equal(bar.el('.qb-bar-ask input').checked, false);
});

test('Track with no manuscripts offers to start one; Create stores it with the usual goals', async () => {
  const bar = await openAsking();
  bar.shell.emit('new-document', info('/Users/ann/Chapter 3.docx', 'docx'));
  await bar.clock.settle();
  await bar.pressIn('.qb-bar-question', 'Track');
  assert.deepEqual(bar.shell.argsOf('track_document'), [{ path: '/Users/ann/Chapter 3.docx' }]);
  assert.equal(bar.offer(), 'Start a manuscript with \u201cChapter 3\u201d? You can add your other chapters to it later.');
  assert.equal(bar.shown('.qb-bar-offer-picker'), false);
  assert.equal(bar.el('.qb-bar-offer-name').value, 'Chapter 3');
  assert.equal(bar.el('.qb-bar-offer-add').textContent, 'Create');
  const name = bar.el('.qb-bar-offer-name');
  name.value = '  The Lighthouse  ';
  name.dispatchEvent(new bar.dom.window.Event('input', { bubbles: true }));
  await bar.pressIn('.qb-bar-offer', 'Create');
  const [made] = await bar.manuscripts();
  assert.match(made.id, /^ms\d+$/);
  assert.deepEqual({ ...made, id: 'id' }, {
    id: 'id', name: 'The Lighthouse', goal: 80000, dailyGoal: 1000, reminders: [],
    docKeys: [keyOf(info('/Users/Ann/Chapter 3.docx', 'docx'))],
  }, 'the key comes from the tracked list’s own path');
  assert.equal(bar.offer(), '');
});

test('with manuscripts the offer adds to the one picked, or makes a new one', async () => {
  const manuscripts = [
    { id: 'msA', name: 'Book A', docKeys: ['url:x'] },
    { id: 'msB', name: 'Book B', docKeys: ['url:y'] },
    { name: 'not valid', docKeys: [] },
  ];
  const bar = await openAsking({ manuscripts });
  bar.shell.emit('new-document', info('/w/Ch 9.docx', 'docx'));
  await bar.clock.settle();
  await bar.pressIn('.qb-bar-question', 'Track');
  assert.equal(bar.offer(), 'Add \u201cCh 9\u201d to a manuscript?');
  const options = Array.from(bar.el('.qb-bar-offer-picker').querySelectorAll('option')).map((o) => o.textContent);
  assert.deepEqual(options, ['Book A', 'Book B', 'New manuscript\u2026']);
  assert.equal(bar.shown('.qb-bar-offer-name'), false, 'no name while a manuscript is picked');
  assert.equal(bar.el('.qb-bar-offer-add').textContent, 'Add');
  const picker = bar.el('.qb-bar-offer-picker');
  for (const o of picker.querySelectorAll('option')) o.removeAttribute('selected');
  picker.querySelectorAll('option')[1].selected = true;
  picker.dispatchEvent(new bar.dom.window.Event('change', { bubbles: true }));
  await bar.clock.settle();
  await bar.pressIn('.qb-bar-offer', 'Add');
  const key = keyOf(info('/w/Ch 9.docx', 'docx'));
  assert.deepEqual((await bar.manuscripts()).map((m) => [m.id, m.docKeys]), [['msA', ['url:x']], ['msB', ['url:y', key]]]);

  bar.shell.emit('new-document', info('/w/Notes.docx', 'docx'));
  await bar.clock.settle();
  await bar.pressIn('.qb-bar-question', 'Track');
  const again = bar.el('.qb-bar-offer-picker');
  again.querySelectorAll('option')[2].selected = true;
  again.dispatchEvent(new bar.dom.window.Event('change', { bubbles: true }));
  await bar.clock.settle();
  assert.ok(bar.shown('.qb-bar-offer-name'));
  assert.equal(bar.el('.qb-bar-offer-add').textContent, 'Create');
  await bar.pressIn('.qb-bar-offer', 'No thanks');
  assert.equal(bar.offer(), '');
  assert.equal((await bar.manuscripts()).length, 2);
});

test('a refused track shows its error and offers nothing', async () => {
  const bar = await openAsking({ answers: { track_document: () => { throw 'Couldn\u2019t read /w/New.docx: Permission denied'; } } });
  bar.shell.emit('new-document', info('/w/New.docx', 'docx'));
  await bar.clock.settle();
  await bar.pressIn('.qb-bar-question', 'Track');
  assert.equal(bar.barError(), 'Couldn\u2019t read /w/New.docx: Permission denied');
  assert.equal(bar.offer(), '');
  assert.equal(bar.question(), '');
});
