'use strict';
// The emulated browser-extension interface: the do-nothing object, the fixed
// runtime members, event sources, how command answers are read, and alarms
// on the page's timers.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { openBridge, START } = require('./bridge-page.js');

const MINUTE = 60 * 1000;

test('members the desktop has no use for answer the do-nothing object', async () => {
  const bridge = openBridge();
  const paths = [
    ['fooBar'],
    ['tabs', 'highlight'],
    ['tabs', 'sendMessage'],
    ['storage', 'session', 'get'],
    ['storage', 'local', 'onChanged', 'removeRules'],
    ['runtime', 'connect'],
    ['scripting', 'insertCSS'],
    ['scripting', 'removeCSS'],
    ['action', 'setBadgeText'],
  ];
  for (const path of paths) {
    const member = path.reduce((object, key) => object[key], bridge.chrome);
    const name = path.join('.');
    assert.equal(typeof member, 'function', name);
    assert.equal(member.then, undefined, `${name} is no promise`);
    assert.equal(await Promise.resolve(member), member, `${name} can be awaited`);
    assert.equal(member.addListener(() => {}), undefined, `${name}.addListener`);
    assert.equal(typeof member.any.deeper.path, 'function', `${name} nests`);

    const heard = [];
    const answer = member({ tabId: 1 }, 'text', (...args) => heard.push(args), () => heard.push('second'));
    assert.deepEqual(heard, [], `${name}: the callback waits for a later turn`);
    assert.equal(await answer, undefined, `${name}: promise`);
    await bridge.clock.settle();
    assert.deepEqual(heard, [[]], `${name}: only the first function, with no value`);
  }
});

test('the runtime tells it is the desktop', async () => {
  const bridge = openBridge();
  const { runtime, identity } = bridge.chrome;
  assert.equal(bridge.page.get('window.__quilmoDesktop'), true);
  assert.equal(runtime.id, 'quillbrook-desktop');
  assert.equal(runtime.lastError, undefined);
  assert.equal(runtime.getURL('ext/help.html'), 'ext/help.html');
  assert.deepEqual(plain(runtime.getManifest()), { version: 'desktop' });
  let token = 'not called';
  assert.equal(await identity.getAuthToken({ interactive: true }, (t) => { token = t; }), undefined);
  await bridge.clock.settle();
  assert.equal(token, undefined);
});

test('an event source calls every listener in order, past one that throws', () => {
  const bridge = openBridge();
  const source = bridge.chrome.runtime.onMessage;
  const heard = [];
  const first = (m) => { heard.push(['first', m]); return 'one'; };
  const broken = () => { throw new Error('listener broke'); };
  const last = (m) => { heard.push(['last', m]); return true; };
  source.addListener(first);
  source.addListener(broken);
  source.addListener(last);
  source.addListener(first);
  assert.ok(source.hasListener(broken));
  source.fire('hello');
  assert.deepEqual(heard, [['first', 'hello'], ['last', 'hello']]);
  assert.deepEqual(plain(source.lastReturns), ['one', true]);
  assert.equal(bridge.logged.length, 1, 'the throw is logged');
  assert.equal(bridge.logged[0][0].message, 'listener broke');

  source.removeListener(first);
  assert.equal(source.hasListener(first), false);
  heard.length = 0;
  source.fire('again');
  assert.deepEqual(heard, [['last', 'again']]);
});

test('a path refused as untracked reads as a document not open', () => {
  const notTrackedAsNotOpen = openBridge().page.get('notTrackedAsNotOpen');
  const cases = [
    ['editor_replace', 'not-tracked', 'not-open'],
    ['editor_replace', 'done', 'done'],
    ['editor_text', { error: 'not-tracked' }, { error: 'not-open' }],
    ['editor_text', { error: 'not-tracked', app: 'LibreOffice' }, { error: 'not-open', app: 'LibreOffice' }],
    ['editor_text', { text: 'not-tracked' }, { text: 'not-tracked' }],
    ['word_script', '{"error":"not-tracked"}', '{"error":"not-open"}'],
    ['word_script', '{"saved":false,"error":"not-tracked"}', '{"saved":false,"error":"not-open"}'],
    ['word_script', '{"error":"not-running"}', '{"error":"not-running"}'],
    ['word_script', 'no answer: not-tracked', 'no answer: not-tracked'],
    ['read_document', '{"error":"not-tracked"}', '{"error":"not-tracked"}'],
    ['documents', null, null],
  ];
  for (const [name, answer, expected] of cases) {
    assert.deepEqual(plain(notTrackedAsNotOpen(name, answer)), expected, `${name} ${JSON.stringify(answer)}`);
  }
});

test('every command answer passes the untracked rule', async () => {
  const bridge = openBridge({ answers: { google_account: 'not-tracked' } });
  assert.equal(await bridge.page.get('__quilmoGoogleAccount')(), 'not-open');
});

test('alarms go off on the page timers', async () => {
  const bridge = openBridge();
  const alarms = bridge.chrome.alarms;
  const fired = [];
  alarms.onAlarm.addListener((alarm) => fired.push(plain(alarm)));

  await alarms.create('round', { periodInMinutes: 5 });
  await alarms.create('once', { delayInMinutes: 1 });
  await alarms.create('soon', { delayInMinutes: 2, periodInMinutes: 10 });
  await alarms.create('now', {});
  assert.deepEqual(plain(await alarms.get('round')),
    { name: 'round', scheduledTime: START + 5 * MINUTE, periodInMinutes: 5 });

  await bridge.clock.run(0);
  assert.deepEqual(fired, [{ name: 'now', scheduledTime: START }]);
  await bridge.clock.run(10 * MINUTE);
  assert.deepEqual(fired.slice(1).map((a) => [a.name, (a.scheduledTime - START) / MINUTE]), [
    ['once', 1], ['soon', 12], ['round', 10], ['round', 15],
  ], 'a periodic alarm is handed over re-armed for its next time');
  assert.equal(await alarms.get('once'), undefined, 'a one-off alarm is forgotten');
  assert.deepEqual(plain(await alarms.getAll()).map((a) => a.name).sort(), ['round', 'soon']);
  assert.equal(await alarms.clear('round'), true);
  assert.equal(await alarms.clear('round'), false);
});

test('creating an alarm again replaces it', async () => {
  const bridge = openBridge();
  const fired = [];
  bridge.chrome.alarms.onAlarm.addListener((alarm) => fired.push(alarm.name + '@' + (alarm.scheduledTime - START) / MINUTE));
  bridge.chrome.alarms.create('sync', { delayInMinutes: 1 });
  bridge.chrome.alarms.create('sync', { delayInMinutes: 3 });
  await bridge.clock.run(5 * MINUTE);
  assert.deepEqual(fired, ['sync@3']);
});

test('an alarm further away than one timer can wait goes off on time', async () => {
  const bridge = openBridge();
  const fired = [];
  bridge.chrome.alarms.onAlarm.addListener((alarm) => fired.push(alarm.name));
  const days = 40;
  bridge.chrome.alarms.create('far', { delayInMinutes: days * 24 * 60 });
  await bridge.clock.run(days * 24 * 60 * MINUTE - 1);
  assert.deepEqual(fired, []);
  await bridge.clock.run(1);
  assert.deepEqual(fired, ['far']);
});
