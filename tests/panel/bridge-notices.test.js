'use strict';
// The bar's notices about the program itself: an update waiting for a
// restart or what a check found, the offer to move into Applications, and
// the first start's setup card.

const test = require('node:test');
const assert = require('node:assert/strict');
const { openBridge, fakeShell } = require('./bridge-page.js');

const LINUX = { controlsEditors: false };

// Like the program, holds the events it sends until the page says it listens.
function holdingShell(answers) {
  const shell = fakeShell(answers);
  const send = shell.emit;
  const held = [];
  let listening = false;
  shell.emit = (event, payload) => (listening ? send(event, payload) : held.push([event, payload]));
  shell.script.page_listening = () => {
    listening = true;
    for (const [event, payload] of held.splice(0)) send(event, payload);
    return null;
  };
  return shell;
}

// sentBefore: events the program sent before the page loaded its scripts.
async function openNotices({ answers = {}, settings, docs = [], sentBefore = [] } = {}) {
  const counted = [];
  const shell = holdingShell({
    documents: { documents: docs, active: docs.length ? docs[0].path : null },
    read_document: () => { throw 'not read here'; },
    ask_new_documents: true,
    keep_on_top: true,
    update_ready: null,
    move_offer: null,
    setup_pending: false,
    setup_done: null,
    suggest_documents: [],
    restart_to_update: null,
    set_ask_move: null,
    move_to_applications: null,
    ...answers,
  });
  for (const [event, payload] of sentBefore) shell.emit(event, payload);
  const bridge = openBridge({
    settings,
    globals: { quillbrookTrack: (name, label) => counted.push([name, label]) },
    shell,
  });
  await bridge.clock.settle();
  const doc = bridge.dom.document;
  const part = (name) => doc.querySelector(`#qb-bar [data-part="${name}"]`);
  const shown = (el) => {
    for (let node = el; node; node = node.parentElement) if (node.hidden) return false;
    return el !== null;
  };
  // What a part shows, as the writer reads it: its texts and visible buttons.
  const read = (name) => {
    const el = part(name);
    if (!shown(el)) return null;
    const texts = Array.from(el.querySelectorAll('div')).filter((d) => d.children.length === 0 && shown(d) && d.textContent)
      .map((d) => d.textContent);
    const buttons = Array.from(el.querySelectorAll('button')).filter(shown).map((b) => b.textContent);
    return { texts, buttons };
  };
  const press = async (name, label) => {
    const button = Array.from(part(name).querySelectorAll('button')).find((b) => shown(b) && b.textContent === label);
    assert.ok(button, `a button "${label}" in ${name}`);
    button.dispatchEvent(new bridge.dom.window.Event('click', { bubbles: true }));
    await bridge.clock.settle();
  };
  const addPanelOpen = () => shown(doc.querySelector('#qb-bar .qb-bar-add-panel'));
  return { ...bridge, read, press, counted, addPanelOpen };
}

test('an installed update offers the restart, from the event or from the start-up question', async () => {
  const bar = await openNotices();
  assert.equal(bar.read('update'), null);
  bar.shell.emit('update-ready', '6.7.0');
  await bar.clock.settle();
  assert.deepEqual(bar.read('update'), { texts: ['Quillbrook 6.7.0 is ready.'], buttons: ['Restart'] });
  await bar.press('update', 'Restart');
  assert.equal(bar.shell.argsOf('restart_to_update').length, 1);

  const later = await openNotices({ answers: { update_ready: '6.7.0' } });
  assert.deepEqual(later.read('update'), { texts: ['Quillbrook 6.7.0 is ready.'], buttons: ['Restart'] });
});

test('what a check from the tray found stays until OK, and a ready update replaces it', async () => {
  const bar = await openNotices();
  bar.shell.emit('update-status', 'Quillbrook 6.6.0 is the newest version.');
  await bar.clock.settle();
  assert.deepEqual(bar.read('update'), { texts: ['Quillbrook 6.6.0 is the newest version.'], buttons: ['OK'] });
  await bar.clock.run(60 * 60 * 1000);
  assert.deepEqual(bar.read('update').texts, ['Quillbrook 6.6.0 is the newest version.']);
  await bar.press('update', 'OK');
  assert.equal(bar.read('update'), null);

  bar.shell.emit('update-status', 'Couldn\u2019t check for updates: timed out');
  bar.shell.emit('update-ready', '6.7.0');
  await bar.clock.settle();
  assert.deepEqual(bar.read('update'), { texts: ['Quillbrook 6.7.0 is ready.'], buttons: ['Restart'] });
});

test('what a check found before the page listened shows once the bridge has its listeners', async () => {
  const bar = await openNotices({ sentBefore: [['update-status', 'Quillbrook 6.6.0 is the newest version.']] });
  assert.deepEqual(bar.read('update'), { texts: ['Quillbrook 6.6.0 is the newest version.'], buttons: ['OK'] });
  assert.equal(bar.shell.argsOf('page_listening').length, 1);
});

test('a failed restart shows its error', async () => {
  const bar = await openNotices({
    answers: { update_ready: '6.7.0', restart_to_update: () => { throw 'Couldn\'t restart Quillbrook: gone'; } },
  });
  await bar.press('update', 'Restart');
  assert.equal(bar.barError(), 'Couldn\'t restart Quillbrook: gone');
});

test('the move offer is worded by whether the program can update itself where it is', async () => {
  const downloads = await openNotices({ answers: { move_offer: { canUpdate: true } } });
  assert.deepEqual(downloads.read('move'), {
    texts: ['Quillbrook isn\u2019t in your Applications folder. Move it there? It opens again by itself.'],
    buttons: ['Move', 'Not now', 'Never ask'],
  });
  const stick = await openNotices({ answers: { move_offer: { canUpdate: false } } });
  assert.deepEqual(stick.read('move').texts, ['Quillbrook can\u2019t update itself from here (its disk image or '
    + 'Downloads). Move it to your Applications folder? It opens again by itself.']);
});

test('the move offer hides the setup card until Not now; Never ask turns the offer off', async () => {
  const bar = await openNotices({ answers: { move_offer: { canUpdate: true }, setup_pending: true } });
  assert.equal(bar.read('setup'), null);
  await bar.press('move', 'Not now');
  assert.equal(bar.read('move'), null);
  assert.equal(bar.read('setup').texts[0], 'Where do you write?');
  assert.deepEqual(bar.shell.argsOf('set_ask_move'), []);

  const never = await openNotices({ answers: { move_offer: { canUpdate: true } } });
  await never.press('move', 'Never ask');
  assert.equal(never.read('move'), null);
  assert.deepEqual(never.shell.argsOf('set_ask_move'), [{ on: false }]);
});

test('moving says so without buttons, and a failed move shows its error and the offer again', async () => {
  let fail = null;
  const bar = await openNotices({
    answers: {
      move_offer: { canUpdate: true },
      move_to_applications: () => new Promise((resolve, reject) => { fail = reject; }),
    },
  });
  await bar.press('move', 'Move');
  assert.deepEqual(bar.read('move'), { texts: ['Moving Quillbrook to Applications\u2026'], buttons: [] });
  fail('Couldn\u2019t copy Quillbrook to Applications: No space left on device');
  await bar.clock.settle();
  assert.equal(bar.barError(), 'Couldn\u2019t copy Quillbrook to Applications: No space left on device');
  assert.deepEqual(bar.read('move').buttons, ['Move', 'Not now', 'Never ask']);
});

test('the setup card where no editor is controlled offers no Mac-only editor; a pick ends it with the Add panel, once', async () => {
  const bar = await openNotices({ settings: LINUX, answers: { setup_pending: true } });
  assert.deepEqual(bar.read('setup'), {
    texts: ['Where do you write?'],
    buttons: ['Word', 'Scrivener', 'LibreOffice', 'Somewhere else', 'Not now'],
  });
  await bar.press('setup', 'Scrivener');
  assert.equal(bar.read('setup'), null);
  assert.equal(bar.shell.argsOf('setup_done').length, 1);
  assert.ok(bar.addPanelOpen(), 'nothing is tracked, so the Add panel opens');
  assert.deepEqual(bar.counted, [['setup_pick', 'Scrivener']]);
  assert.deepEqual(bar.shell.argsOf('accessibility_ask'), []);
});

test('Not now ends the setup without the Add panel; with documents tracked the panel stays shut', async () => {
  const bar = await openNotices({ settings: LINUX, answers: { setup_pending: true } });
  await bar.press('setup', 'Not now');
  assert.equal(bar.shell.argsOf('setup_done').length, 1);
  assert.equal(bar.addPanelOpen(), false);
  assert.deepEqual(bar.counted, [['setup_skip', 'pick']]);

  const doc = { path: '/w/Book.docx', name: 'Book', kind: 'docx', missing: false, created: 0, modified: 0 };
  const tracked = await openNotices({ settings: LINUX, docs: [doc], answers: { setup_pending: true } });
  await tracked.press('setup', 'Somewhere else');
  assert.equal(tracked.addPanelOpen(), false);
  assert.deepEqual(tracked.counted, [['setup_pick', 'Elsewhere']]);
});

test('asking Word: not running, then allowed', async () => {
  const answers = ['{"error":"not-running"}', '{"error":"not-open"}'];
  const bar = await openNotices({ answers: { setup_pending: true, word_script: () => answers.shift() } });
  await bar.press('setup', 'Word');
  assert.deepEqual(bar.read('setup'), {
    texts: ['Fix in Word needs your OK for Quillbrook to control it.', 'Open Word, then click Ask.'],
    buttons: ['Ask', 'Later'],
  });
  await bar.press('setup', 'Ask');
  assert.deepEqual(bar.shell.argsOf('word_script'), [{ request: '{"action":"probe","path":""}' }]);
  assert.equal(bar.read('setup').texts[1], 'Open Word first, then click Ask again.');
  await bar.press('setup', 'Ask');
  assert.equal(bar.read('setup'), null);
  assert.deepEqual(bar.counted, [['setup_pick', 'Word'], ['setup_refused', 'WordNotRunning'], ['setup_allowed', 'Word']]);
  assert.ok(bar.addPanelOpen());
});

test('Word\u2019s other answers', async () => {
  const cases = [
    ['{"error":"automation"}', 'Not allowed. In System Settings \u2192 Privacy & Security \u2192 Automation, tick '
      + 'Microsoft Word under Quillbrook.', 'WordAutomation'],
    ['{"error":"timeout"}', 'Couldn\u2019t reach Word. Fix asks again when you use it.', 'WordOther'],
    [() => { throw 'word_script isn\u2019t available'; }, 'Couldn\u2019t reach Word. Fix asks again when you use it.',
      'WordOther'],
  ];
  for (const [answer, said, count] of cases) {
    const bar = await openNotices({ answers: { setup_pending: true, word_script: answer } });
    await bar.press('setup', 'Word');
    await bar.press('setup', 'Ask');
    assert.equal(bar.read('setup').texts[1], said);
    assert.deepEqual(bar.counted.at(-1), ['setup_refused', count]);
  }
});

test('allowing an editor to be typed into: the prompt, then Done', async () => {
  const bar = await openNotices({
    answers: { setup_pending: true, accessibility_ask: false, accessibility_allowed: false },
  });
  await bar.press('setup', 'Pages');
  assert.deepEqual(bar.read('setup'), {
    texts: ['Fix types into Pages for you, so macOS asks you to allow Quillbrook.'],
    buttons: ['Allow', 'Later'],
  });
  await bar.press('setup', 'Allow');
  assert.deepEqual(bar.read('setup').buttons, ['Done']);
  assert.match(bar.read('setup').texts[1], /^Tick Quillbrook in the window macOS opened/);
  await bar.press('setup', 'Done');
  assert.equal(bar.read('setup'), null);
  assert.deepEqual(bar.counted, [['setup_pick', 'Pages'], ['setup_refused', 'PagesAccessibility']]);

  const allowed = await openNotices({ answers: { setup_pending: true, accessibility_ask: true } });
  await allowed.press('setup', 'LibreOffice');
  await allowed.press('setup', 'Allow');
  assert.equal(allowed.read('setup'), null);
  assert.deepEqual(allowed.counted.at(-1), ['setup_allowed', 'LibreOffice']);
});
