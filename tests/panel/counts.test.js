'use strict';
// Feature counts: names and labels cleaned, one use per session per name and
// label, a new session at midnight, at most 60 uses a request, a failed send
// put back in front with its visit, no send outside the desktop host or
// under test automation, the uses clicks stand for, and error places from
// both engines' stacks and from the error event.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const SCRIPTS = ['ext/site.js', 'counts.js'];

// A page inside the desktop host whose sends are recorded; `fail` makes the
// next sends fail.
function counted({ shell = true, webdriver = false } = {}) {
  const sent = [];
  const clock = { now: new Date(2026, 11, 17, 10, 0).getTime(), fail: false };
  const globals = { navigator: { webdriver } };
  if (shell) globals.__QB_SHELL__ = { settings: {} };
  const page = loadPage(SCRIPTS, { globals });
  page.context.__clock = clock;
  page.context.__sent = sent;
  page.run(`countsState.clock = () => __clock.now; countsState.later = () => 1;
    countsState.post = async (body) => { if (__clock.fail) throw new Error('offline'); __sent.push(JSON.parse(JSON.stringify(body))); };`);
  const track = (name, label) => page.run(`quillbrookTrack(${JSON.stringify(name)}, ${JSON.stringify(label)})`);
  const send = () => page.run('countsSend()');
  const queued = () => plain(page.run('countsState.queue'));
  return { page, sent: () => plain(page.run('__sent')), clock, track, send, queued };
}

test('a use is noted once per session per name and label; names and labels are cleaned', async () => {
  const c = counted();
  for (let i = 0; i < 3; i++) c.track('tab_plan');
  c.track('ignore_one', 'adverbs');
  c.track('ignore_one', 'filterWords');
  c.track('Tab_Plan');
  c.track('x');
  c.track('a'.repeat(41));
  c.track('read_failed', 'has space');
  c.track('read_failed', '9lives');
  c.track('js_error', 'a'.repeat(31));
  assert.deepEqual(c.queued(), [
    { name: 'tab_plan', check: '' }, { name: 'ignore_one', check: 'adverbs' }, { name: 'ignore_one', check: 'filterWords' },
    { name: 'read_failed', check: '' }, { name: 'js_error', check: '' },
  ]);
  await c.send();
  assert.equal(c.sent().length, 1);
  assert.deepEqual(Object.keys(c.sent()[0]), ['action', 'app', 'used', 'visit', 'tz']);
  assert.equal(c.sent()[0].visit, true);
  // After midnight the same use can go again, and so can the visit.
  c.clock.now = new Date(2026, 11, 18, 0, 1).getTime();
  c.track('tab_plan');
  await c.send();
  assert.deepEqual(c.sent()[1].used, [{ name: 'tab_plan', check: '' }]);
  assert.equal(c.sent()[1].visit, true);
  c.track('tab_plan');
  await c.send();
  assert.equal(c.sent().length, 2);
});

test('at most 60 uses a request; a failed send goes back in front with its visit', async () => {
  const c = counted();
  for (let i = 0; i < 70; i++) c.track('ignore_one', `check${i}`);
  c.clock.fail = true;
  await c.send();
  assert.equal(c.queued().length, 70);
  assert.equal(c.queued()[0].check, 'check0');
  c.clock.fail = false;
  await c.send();
  await c.send();
  assert.deepEqual(c.sent().map((s) => [s.used.length, s.visit]), [[60, true], [10, false]]);
  assert.equal(c.sent()[0].used[0].check, 'check0');
  // Nothing queued and the visit sent: nothing goes.
  await c.send();
  assert.equal(c.sent().length, 2);
});

test('nothing is sent outside the desktop host or under test automation', async () => {
  for (const options of [{ shell: false }, { webdriver: true }]) {
    const c = counted(options);
    c.track('tab_plan');
    await c.send();
    assert.deepEqual(c.sent(), [], JSON.stringify(options));
  }
});

test('an error\'s place: from either engine\'s stack, from the event, or unknown', () => {
  const { page } = counted();
  const place = (...args) => page.run(`countsPlace(...${JSON.stringify(args)})`);
  const rows = [
    [['TypeError: x\n    at popupStart (file:///opt/quillbrook/web/ext/popup.js:1023:5)\n    at other.js:1:1'], 'popup1023c5'],
    [['popupStart@https://app.invalid/ext/prose-panel.js?v=2#top:88:17\nglobal code@x.js:1:1'], 'prosepanel88c17'],
    [['at f (https://app.invalid/ext/grammar-engine-with-a-very-long-name2.js:123456:7890)'], 'grammarenginewit123456c7890'],
    [[undefined, 'https://app.invalid/ext/popup.js?x=1', 12, 4], 'popup12c4'],
    [['no place here', '', 0, 0], 'unknown'],
    [[undefined], 'unknown'],
  ];
  for (const [args, label] of rows) assert.equal(place(...args), label, JSON.stringify(args));
});

test('the uses clicks stand for', () => {
  const { page } = counted();
  // An element as the listener sees it: itself as the nearest match.
  const use = (attrs) => plain(page.run(`countsUseOf({ id: ${JSON.stringify(attrs.id || '')},
    closest() { return this; }, getAttribute(n) { const a = ${JSON.stringify(attrs)}; return Object.hasOwn(a, n) ? a[n] : null; } })`));
  const rows = [
    [{ id: 'btnPlan' }, ['tab_plan', '']],
    [{ id: 'btnShareCopyText' }, ['share', '']],
    [{ 'data-action': 'eye', 'data-check': 'adverbs' }, ['prose_eye', 'adverbs']],
    [{ 'data-action': 'replace-all', 'data-check': 'filterWords' }, ['prose_replace_all', 'filterWords']],
    [{ 'data-action': 'toggle', 'data-check': 'adverbs', 'aria-expanded': 'false' }, ['check_open', 'adverbs']],
    [{ 'data-action': 'toggle', 'data-check': 'adverbs', 'aria-expanded': 'true' }, null],
    [{ 'data-action': 'pass', 'data-pass': 'full' }, ['pass_pick', 'full']],
    [{ 'data-action': 'pass', 'data-pass': '3' }, ['pass_pick', 'pass3']],
    [{ 'data-nav': 'ignore', 'data-check': 'adverbs' }, ['ignore_one', 'adverbs']],
    [{ 'data-action': 'ignore-row', 'data-check': 'adverbs' }, ['ignore_check', 'adverbs']],
    [{ id: 'somethingElse' }, null],
  ];
  for (const [attrs, expected] of rows) assert.deepEqual(use(attrs), expected, JSON.stringify(attrs));
});

test('the send schedule: 60 s after start, every 10 minutes, and when the page is hidden', async () => {
  const timers = [];
  const listeners = {};
  const document = {
    visibilityState: 'visible',
    addEventListener: (type, fn) => { listeners[type] = fn; },
  };
  const page = loadPage(SCRIPTS, {
    globals: {
      __QB_SHELL__: { settings: {} },
      navigator: { webdriver: false },
      document,
      addEventListener: () => {},
      setTimeout: (fn, ms) => { timers.push(['once', ms, fn]); return timers.length; },
      setInterval: (fn, ms) => { timers.push(['every', ms, fn]); return timers.length; },
    },
  });
  assert.deepEqual(timers.map(([kind, ms]) => [kind, ms]), [['once', 60000], ['every', 600000]]);
  page.context.__sent = [];
  page.run('countsState.post = async (body) => { __sent.push(body.used.length); };');
  await timers[0][2]();
  assert.equal(page.run('__sent.length'), 1); // the visit, with nothing used yet
  page.run("quillbrookTrack('tab_plan')");
  assert.deepEqual(timers.slice(2).map(([kind, ms]) => [kind, ms]), [['once', 60000]]);
  document.visibilityState = 'hidden';
  await listeners.visibilitychange();
  assert.deepEqual(plain(page.run('__sent')), [0, 1]);
  page.run("quillbrookTrack('tab_edit_x')");
  await timers[1][2]();
  assert.deepEqual(plain(page.run('__sent')), [0, 1, 1]);
});
