'use strict';
// The bridge's messages, dialogs and errors: runtime messages, window.open,
// window.confirm through the program's dialog, console errors and page
// errors in the log, the interface mode, open minutes, coming back into
// view, and the order of the questions asked at start.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { WEB_ROOT } = require('./harness.js');
const { openBridge, deferred, START } = require('./bridge-page.js');

const DAY = 24 * 60 * 60 * 1000;
const ORIGIN = 'https://documents.quillbrook.invalid';

function info(docPath, kind) {
  const name = docPath.split('/').pop().replace(/\.[^.]*$/, '');
  return { path: docPath, name, kind, missing: kind === null, created: START - 30 * DAY, modified: START - DAY };
}

async function open({ list = [], active = null, answers = {}, globals = {} } = {}) {
  const bridge = openBridge({
    globals,
    answers: {
      documents: () => ({ documents: list, active }),
      read_document: () => { throw 'not read here'; },
      open_external: null,
      set_interface_mode: null,
      ...answers,
    },
  });
  await bridge.clock.settle();
  bridge.lines = () => bridge.shell.argsOf('log_line').map((a) => a.line);
  return bridge;
}

test('confirm asks in the program’s dialog and answers its button', async () => {
  const cases = [['Ok', true], ['OK', true], ['Cancel', false], [null, false]];
  for (const [answer, expected] of cases) {
    const bridge = await open({ answers: { 'plugin:dialog|message': answer } });
    assert.equal(await bridge.page.get('window').confirm('Delete it?'), expected, String(answer));
    assert.deepEqual(bridge.shell.argsOf('plugin:dialog|message'),
      [{ message: 'Delete it?', title: 'Quillbrook', kind: 'info', buttons: 'OkCancel' }]);
  }
  const failing = await open({ answers: { 'plugin:dialog|message': () => { throw 'no dialog here'; } } });
  assert.equal(await failing.page.get('window').confirm('Sure?'), false);
  assert.ok(failing.lines().includes('confirm: no dialog here'));
});

test('every confirm in the page’s scripts is awaited', () => {
  const unawaited = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else if (entry.name.endsWith('.js')) {
        const text = fs.readFileSync(file, 'utf8');
        for (const m of text.matchAll(/(?:window\.)?\bconfirm\s*\(/g)) {
          if (!/\bawait\s*$/.test(text.slice(0, m.index))) unawaited.push(`${path.relative(WEB_ROOT, file)}: ${m[0]}`);
        }
      }
    }
  };
  walk(WEB_ROOT);
  assert.deepEqual(unawaited, []);
});

test('window.open sends web and mail addresses to the system in lower-case schemes, nothing else', async () => {
  const bridge = await open();
  const win = bridge.page.get('window');
  const cases = [
    ['https://example.com/a?b=C', 'https://example.com/a?b=C'],
    ['HTTPS://Example.com/Path', 'https://Example.com/Path'],
    ['Http://x.example/', 'http://x.example/'],
    ['MAILTO:support@quillbrook.invalid?subject=Hi', 'mailto:support@quillbrook.invalid?subject=Hi'],
    ['file:///etc/passwd', null], ['FILE:///etc/passwd', null], ['javascript:alert(1)', null],
    ['quillbrook://app/ext/popup.html', null], ['ftp://example.com/', null], ['/help/', null], ['  https://x', null],
  ];
  for (const [url, opened] of cases) {
    const before = bridge.shell.argsOf('open_external').length;
    assert.equal(win.open(url), null);
    await bridge.clock.settle();
    const after = bridge.shell.argsOf('open_external');
    assert.deepEqual(after.slice(before), opened === null ? [] : [{ url: opened }], url);
  }
  win.close();
});

test('console.error reaches the log as one line, whatever it is given', async () => {
  const bridge = await open();
  const console = bridge.page.get('console');
  const error = new Error('it broke');
  error.stack = 'Error: it broke\n    at here (x.js:1:1)';
  console.error(error);
  console.error('plain', { a: [1, 'b'] }, 42, undefined);
  const circular = { name: 'loop' };
  circular.self = circular;
  console.error('circular', circular);
  const long = 'x'.repeat(1999) + '\u{1F600}';
  console.error(long);
  const named = new TypeError('bad type');
  named.stack = 'TypeError: bad type';
  console.error(named);
  await bridge.clock.settle();
  const lines = bridge.lines().filter((l) => l.startsWith('console.error: '));
  assert.deepEqual(lines.slice(0, 3), [
    'console.error: Error: it broke Error: it broke\n    at here (x.js:1:1)',
    'console.error: plain {"a":[1,"b"]} 42 undefined',
    'console.error: circular [object Object]',
  ]);
  assert.equal(lines[3], 'console.error: ' + 'x'.repeat(1999), 'the cut keeps whole characters');
  assert.equal(lines[4], 'console.error: TypeError: bad type TypeError: bad type');
  assert.equal(bridge.logged.length, 5, 'the console still gets every call');
});

test('page errors and unhandled rejections show in the bar and the log', async () => {
  const handlers = {};
  const bridge = await open({ globals: { addEventListener: (type, fn) => { handlers[type] = fn; } } });
  handlers.error({ message: 'x is not defined' });
  assert.equal(bridge.barError(), 'Error: x is not defined');
  handlers.unhandledrejection({ reason: new Error('lost promise') });
  assert.equal(bridge.barError(), 'Error: lost promise');
  handlers.unhandledrejection({ reason: 'a text' });
  assert.equal(bridge.barError(), 'Error: a text');
  await bridge.clock.settle();
  assert.deepEqual(bridge.lines().filter((l) => l.startsWith('error: ')),
    ['error: Error: x is not defined', 'error: Error: lost promise', 'error: Error: a text']);
});

test('an error while drawing the bar is logged once and never loops', async () => {
  const bridge = await open();
  let draws = 0;
  bridge.page.context.drawDocBar = () => {
    draws += 1;
    throw new Error('drawing failed');
  };
  bridge.shell.emit('track-refused', 'Not a document');
  await bridge.clock.settle();
  assert.equal(draws, 1);
  assert.equal(bridge.lines().filter((l) => l.startsWith('bar: Error: drawing failed')).length, 1);
  assert.ok(bridge.lines().includes('error: Not a document'));
});

test('runtime messages: shares open, focus asks its command, the rest go to the panel’s listeners', async () => {
  const d = info('/w/Book.docx', 'docx');
  const bridge = await open({ list: [d], active: d.path, answers: { enter_focus: () => { throw 'Command enter_focus is not in this build'; } } });
  const runtime = bridge.chrome.runtime;
  const seen = [];
  runtime.onMessage.addListener((message, sender, sendResponse) => {
    seen.push([message.type, sender.id]);
    if (message.type === 'LATER') {
      setTimeout(() => sendResponse({ done: true }), 10);
      return true;
    }
    return undefined;
  });
  assert.equal(await runtime.sendMessage({ type: 'QUILMO_SYNC_NOW' }), undefined);
  const later = runtime.sendMessage({ type: 'LATER' });
  await bridge.clock.run(10);
  assert.deepEqual(await later, { done: true });
  let called;
  runtime.sendMessage({ type: 'SOMETHING' }, (answer) => { called = answer; });
  await bridge.clock.settle();
  assert.equal(called, undefined);

  await runtime.sendMessage({ type: 'QUILMO_SHARE_OPEN', url: 'https://quillbrook.invalid/share/?from=app-share' });
  assert.deepEqual(bridge.shell.argsOf('open_external'), [{ url: 'https://quillbrook.invalid/share/?from=app-share' }]);
  await runtime.sendMessage({ type: 'QUILMO_TOGGLE_FOCUS_MODE' });
  await bridge.clock.settle();
  assert.equal(bridge.shell.argsOf('enter_focus').length, 1);
  assert.equal(bridge.barError(), 'Command enter_focus is not in this build');
  assert.deepEqual(seen.map((s) => s[0]), ['QUILMO_SYNC_NOW', 'LATER', 'SOMETHING', 'QUILMO_SHARE_OPEN', 'QUILMO_TOGGLE_FOCUS_MODE']);
  assert.ok(seen.every((s) => s[1] === 'quillbrook-desktop'));
});

test('focus with nothing shown, or the shown document missing, says so', async () => {
  const none = await open();
  await none.chrome.runtime.sendMessage({ type: 'QUILMO_TOGGLE_FOCUS_MODE' });
  assert.equal(none.barError(), 'Add a project or document first.');
  const gone = info('/w/Gone.docx', null);
  const missing = await open({ list: [gone], active: gone.path });
  await missing.chrome.runtime.sendMessage({ type: 'QUILMO_TOGGLE_FOCUS_MODE' });
  assert.equal(missing.barError(), 'Couldn\u2019t find /w/Gone.docx.');
  assert.equal(missing.shell.argsOf('enter_focus').length, 0);
});

test('a new interface mode reshapes the window at once', async () => {
  const bridge = await open({ answers: { set_interface_mode: ({ mode }) => { if (mode === 'badge') throw 'Unknown mode badge'; } } });
  await bridge.chrome.storage.local.set({ interfaceMode: 'popup' });
  await bridge.clock.settle();
  assert.deepEqual(bridge.shell.argsOf('set_interface_mode'), [{ mode: 'popup' }]);
  await bridge.chrome.storage.local.set({ interfaceMode: 'popup', other: 1 });
  await bridge.chrome.storage.local.set({ interfaceMode: 'sidebar' });
  await bridge.chrome.storage.local.set({ interfaceMode: 'badge' });
  await bridge.clock.settle();
  assert.deepEqual(bridge.shell.argsOf('set_interface_mode'), [{ mode: 'popup' }, { mode: 'sidebar' }, { mode: 'badge' }]);
  assert.equal(bridge.barError(), 'Unknown mode badge');
});

test('every 30 s the document in front counts an open minute; a slow answer is never asked over', async () => {
  const a = info('/w/A.docx', 'docx');
  const b = info('/w/B.docx', 'docx');
  const gone = info('/w/Gone.docx', null);
  const answers = [];
  const noted = [];
  const bridge = await open({
    list: [a, b, gone],
    active: a.path,
    answers: { front_document: () => answers.shift()() },
    globals: { noteWritingTime: (kind, docKey) => noted.push([kind, docKey]) },
  });
  const slow = deferred();
  answers.push(() => b.path, () => slow.promise, () => { throw 'no editor'; }, () => null);
  await bridge.clock.run(30000);
  assert.deepEqual(bridge.shell.argsOf('front_document'), [{ paths: [a.path, b.path] }]);
  assert.deepEqual(noted, [['open', `url:${ORIGIN}/docx/${encodeURIComponent(b.path)}`]]);
  await bridge.clock.run(30000); // the slow one
  await bridge.clock.run(30000); // still out: not asked again
  assert.equal(bridge.shell.argsOf('front_document').length, 2);
  slow.resolve('/somewhere/else.docx');
  await bridge.clock.run(30000);
  await bridge.clock.run(30000);
  assert.equal(bridge.shell.argsOf('front_document').length, 4);
  assert.equal(noted.length, 1);
  assert.equal(bridge.barError(), '', 'failures are quiet');
});

test('coming back into view recounts and asks for a soft sync', async () => {
  const d = info('/w/Book.docx', 'docx');
  const bridge = await open({ list: [d], active: d.path });
  const activated = [];
  const messages = [];
  bridge.chrome.tabs.onActivated.addListener((tab) => activated.push(tab));
  bridge.chrome.runtime.onMessage.addListener((message) => { messages.push(message); });
  const doc = bridge.dom.document;
  Object.defineProperty(doc, 'visibilityState', { value: 'hidden', configurable: true });
  doc.dispatchEvent(new bridge.dom.window.Event('visibilitychange'));
  Object.defineProperty(doc, 'visibilityState', { value: 'visible', configurable: true });
  doc.dispatchEvent(new bridge.dom.window.Event('visibilitychange'));
  await bridge.clock.settle();
  assert.equal(activated.length, 1);
  assert.deepEqual(JSON.parse(JSON.stringify(messages)), [{ type: 'QUILMO_SYNC_NOW', soft: true }]);
});

test('the questions at start come in their order, the document list once the page has loaded', async () => {
  const d = info('/w/Book.docx', 'docx');
  const bridge = openBridge({
    readyState: 'loading',
    answers: { documents: () => ({ documents: [d], active: d.path }), read_document: () => { throw 'no'; }, set_alarms: null },
  });
  const names = () => bridge.shell.calls.map((c) => (c.name === 'ext_storage_read' ? `${c.name} ${c.args.area}` : c.name));
  const order = [
    'ext_storage_read local', 'ext_storage_read sync', 'system_locale', 'ask_new_documents',
    'update_ready', 'move_offer', 'setup_pending', 'keep_on_top', 'page_listening',
  ];
  const asked = names();
  // Nothing else, in this order; the bar's notices (an update, the move, set-up) ask theirs where they stand.
  assert.deepEqual(asked, order.filter((n) => asked.includes(n)));
  for (const n of ['ext_storage_read local', 'system_locale', 'ask_new_documents', 'keep_on_top', 'page_listening']) {
    assert.ok(asked.includes(n), n);
  }
  bridge.dom.document.dispatchEvent(new bridge.dom.window.Event('DOMContentLoaded'));
  await bridge.clock.settle();
  const later = names().slice(asked.length).filter((n) => n !== 'log_line' && n !== 'ext_storage_update');
  assert.deepEqual(later.slice(0, 2), ['documents', 'set_alarms']);
});
