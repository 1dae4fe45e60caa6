'use strict';
// The bridge's reminders: the alarm list sent to the native side, due
// reminders checked and notified, the sprint's end notified once, and the
// writer's test reminder.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { openBridge, getDocKeyForTab, START, TODAY, YESTERDAY } = require('./bridge-page.js');

const MINUTE = 60 * 1000;
const ORIGIN = 'https://documents.quillbrook.invalid';
const WORD_DOC = { path: '/books/lantern.docx', name: 'lantern', kind: 'docx', missing: false,
  created: START - 30 * 24 * 60 * MINUTE, modified: START - 24 * 60 * MINUTE };
const DOC_KEY = getDocKeyForTab(`${ORIGIN}/docx/${encodeURIComponent(WORD_DOC.path)}`);
const RECORD_KEY = `tabState_${DOC_KEY}`;
const SPRINT = { running: true, startTimestamp: START - 25 * MINUTE, durationMs: 25 * MINUTE, startWordCount: 0 };

// A bridge over the stored local area; `shown` puts the Word document on show.
function open({ stored = {}, shown = false, answers = {} } = {}) {
  const notified = [];
  const bridge = openBridge({
    answers: {
      ext_storage_load: ({ area }) => (area === 'local' ? JSON.stringify(stored) : '{}'),
      documents: shown ? { documents: [WORD_DOC], active: WORD_DOC.path } : { documents: [], active: null },
      notify: ({ body }) => { notified.push(body); return null; },
      ...answers,
    },
  });
  bridge.notified = notified;
  bridge.logged = () => bridge.shell.argsOf('log_line').map((a) => a.line);
  bridge.alarmLists = () => bridge.shell.argsOf('set_alarms').map((a) => a.alarms);
  bridge.activations = 0;
  bridge.chrome.tabs.onActivated.addListener(() => { bridge.activations += 1; });
  bridge.alarm = async (name) => {
    bridge.shell.emit('alarm', name);
    await bridge.clock.settle();
  };
  return bridge;
}

test('the alarms are set once the list is ready, and again when reminders, manuscripts or the sprint change', async () => {
  const bridge = open({ stored: { writingReminders: [{ id: 'a', time: '11:00' }] } });
  await bridge.clock.settle();
  assert.deepEqual(plain(bridge.alarmLists()), [[{ name: 'reminder|a', when: START + 60 * MINUTE }]]);

  const local = bridge.chrome.storage.local;
  await local.set({ dailyGoal: 5 });
  await bridge.clock.settle();
  assert.equal(bridge.alarmLists().length, 1, 'other keys set nothing');
  for (const [key, value] of [
    ['writingReminders', []],
    ['manuscripts', [{ id: 'm', reminders: [{ id: 'r', time: '10:30' }] }]],
    ['sprintState', { running: true, startTimestamp: START, durationMs: MINUTE }],
  ]) {
    await local.set({ [key]: value });
    await bridge.clock.settle();
  }
  assert.deepEqual(plain(bridge.alarmLists().slice(1)), [
    [],
    [{ name: 'ms|m|r', when: START + 30 * MINUTE }],
    [{ name: 'ms|m|r', when: START + 30 * MINUTE }, { name: `sprint|${START}`, when: START + MINUTE }],
  ]);
  assert.equal(bridge.barError(), '');
});

test('alarms the native side refuses show in the bar', async () => {
  const refusal = 'invalid args `alarms` for command `set_alarms`: alarm 0: `name` must be a text';
  const bridge = open({ answers: { set_alarms: () => { throw refusal; } } });
  await bridge.clock.settle();
  assert.equal(bridge.barError(), refusal);
  assert.ok(bridge.logged().includes(`error: ${refusal}`));
});

test('a due reminder reads the latest counts, is notified and logged, and comes back the next day', async () => {
  const bridge = open({
    stored: { writingReminders: [{ id: 'a', time: '10:00' }], lastTrackedDocKey: DOC_KEY },
  });
  await bridge.clock.settle();
  // The writer wrote 250 words since the alarms were set.
  await bridge.chrome.storage.local.set({ [RECORD_KEY]: { history: { [YESTERDAY]: 1000, [TODAY]: 1250 } } });
  await bridge.clock.settle();
  await bridge.alarm('reminder|a');
  assert.deepEqual(bridge.notified, ['750 words left to hit today’s writing goal (250/1000 so far).']);
  assert.ok(bridge.logged().includes('reminder|a: send'));
  assert.deepEqual(plain(bridge.alarmLists().at(-1)), [{ name: 'reminder|a', when: START + 24 * 60 * MINUTE }]);
});

test('a quiet reminder notifies nothing but is set again', async () => {
  const bridge = open({
    stored: {
      writingReminders: [{ id: 'a', time: '10:00' }],
      lastTrackedDocKey: DOC_KEY,
      [RECORD_KEY]: { dailyGoal: 200, history: { [YESTERDAY]: 1000, [TODAY]: 1250 } },
    },
  });
  await bridge.clock.settle();
  const before = bridge.alarmLists().length;
  await bridge.alarm('reminder|a');
  await bridge.alarm('reminder|line\nbreak');
  assert.deepEqual(bridge.notified, []);
  assert.ok(bridge.logged().includes('reminder|a: goal-met'));
  assert.ok(bridge.logged().includes('reminder|line\\nbreak: goal-met'), 'a stored name keeps to one log line');
  assert.equal(bridge.alarmLists().length, before + 2);
});

test('a sprint’s end with no editor to wait for is notified at once, and only once', async () => {
  const bridge = open({ stored: { sprintState: SPRINT } });
  await bridge.clock.settle();
  const name = `sprint|${SPRINT.startTimestamp}`;
  const activationsBefore = bridge.activations;
  await bridge.alarm(name);
  assert.deepEqual(bridge.notified, ['Sprint complete! You wrote 0 words in 25 minutes.']);
  assert.ok(bridge.logged().includes(`${name}: sprint running since ${SPRINT.startTimestamp}`));
  assert.equal(bridge.activations, activationsBefore + 1, 'the panel is told to look at the clock');
  const setsBefore = bridge.alarmLists().length;
  await bridge.alarm(name);
  assert.equal(bridge.notified.length, 1, 'never twice');
  assert.equal(bridge.alarmLists().length, setsBefore, 'the sprint alarm sets nothing again itself');

  // The panel finishes the sprint: no second notification either.
  await bridge.chrome.storage.local.remove('sprintState');
  await bridge.clock.settle();
  assert.equal(bridge.notified.length, 1);
});

test('a sprint alarm for a sprint that is over or another one notifies nothing', async () => {
  const bridge = open({ stored: { sprintState: SPRINT } });
  await bridge.clock.settle();
  await bridge.alarm(`sprint|${SPRINT.startTimestamp - 1}`);
  await bridge.chrome.storage.local.set({ sprintState: { ...SPRINT, running: false } });
  await bridge.clock.settle();
  await bridge.alarm(`sprint|${SPRINT.startTimestamp}`);
  assert.deepEqual(bridge.notified, []);
  assert.ok(bridge.logged().includes(`sprint|${SPRINT.startTimestamp}: sprint not running`));
});

test('with a Word document shown the panel’s own finish comes first, else the notification after 25 s', async () => {
  const record = { history: { [TODAY]: 340 }, lastKnownTotal: '300' };
  const sprint = { ...SPRINT, startWordCount: 300 };
  const wordsNow = (s, total) => total - s.startWordCount;
  for (const panelFinishes of [true, false]) {
    const bridge = open({ stored: { sprintState: sprint, [RECORD_KEY]: record }, shown: true });
    bridge.page.context.sprintWordsNow = wordsNow;
    await bridge.clock.settle();
    await bridge.alarm(`sprint|${sprint.startTimestamp}`);
    await bridge.clock.run(20000);
    assert.deepEqual(bridge.notified, [], 'nothing while the editor may still be saving');
    if (panelFinishes) {
      await bridge.chrome.storage.local.remove('sprintState');
      await bridge.clock.settle();
      assert.deepEqual(bridge.notified, ['Sprint complete! You wrote 40 words in 25 minutes.']);
    }
    await bridge.clock.run(10000);
    assert.deepEqual(bridge.notified, ['Sprint complete! You wrote 40 words in 25 minutes.'],
      panelFinishes ? 'never twice' : 'the grace time is over');
  }
});

test('a sprint the writer stops is notified only when it ran its time', async () => {
  for (const [stoppedBefore, notified] of [[5000, 0], [1000, 1], [0, 1]]) {
    const end = START + stoppedBefore;
    const bridge = open({ stored: { sprintState: { ...SPRINT, startTimestamp: end - SPRINT.durationMs } } });
    await bridge.clock.settle();
    await bridge.chrome.storage.local.remove('sprintState');
    await bridge.clock.settle();
    assert.equal(bridge.notified.length, notified, `stopped ${stoppedBefore} ms before its end`);
  }
});

test('a sprint is not notified long after its end, nor again after a restart', async () => {
  const late = open({ stored: { sprintState: { ...SPRINT, startTimestamp: START - 40 * MINUTE } } });
  await late.clock.settle();
  await late.alarm(`sprint|${START - 40 * MINUTE}`);
  assert.deepEqual(late.notified, [], '15 minutes after its end');

  const first = open({ stored: { sprintState: SPRINT } });
  await first.clock.settle();
  await first.alarm(`sprint|${SPRINT.startTimestamp}`);
  assert.equal(first.notified.length, 1);
  const saved = JSON.parse(first.shell.writes.at(-1).json);
  assert.equal(saved.sprintNotified, SPRINT.startTimestamp);

  const again = open({ stored: saved });
  await again.clock.settle();
  await again.alarm(`sprint|${SPRINT.startTimestamp}`);
  assert.deepEqual(again.notified, [], 'the program started again');
});

test('the test reminder answers its outcome', async () => {
  const base = { lastTrackedDocKey: DOC_KEY, [RECORD_KEY]: { history: { [YESTERDAY]: 1000, [TODAY]: 1250 } } };
  const cases = [
    [base, {}, { status: 'sent' }, 'test reminder: send'],
    [{ ...base, trackWriting: false }, {}, { status: 'tracking-off' }, 'test reminder: tracking-off'],
    [base, { notify: () => { throw 'No notification service is running on this desktop.'; } },
      { status: 'failed', error: 'No notification service is running on this desktop.' }, 'test reminder: send'],
  ];
  for (const [stored, answers, outcome, line] of cases) {
    const bridge = open({ stored, answers });
    await bridge.clock.settle();
    let called;
    const answer = await bridge.chrome.runtime.sendMessage({ type: 'QUILMO_TEST_REMINDER' }, (a) => { called = a; });
    await bridge.clock.settle();
    assert.deepEqual(plain(answer), outcome);
    assert.deepEqual(plain(called), outcome, 'the callback has it too');
    assert.ok(bridge.logged().includes(line), line);
  }
  const bridge = open({ stored: base });
  await bridge.chrome.runtime.sendMessage({ type: 'QUILMO_TEST_REMINDER' });
  assert.deepEqual(bridge.notified, ['750 words left to hit today’s writing goal (250/1000 so far).']);
});

test('Focus Mode asked from the panel: without a document, or when the native side refuses, the bar says why', async () => {
  const none = open();
  await none.clock.settle();
  await none.chrome.runtime.sendMessage({ type: 'QUILMO_TOGGLE_FOCUS_MODE', tabId: 1 });
  await none.clock.settle();
  assert.equal(none.barError(), 'Add a project or document first.');
  assert.equal(none.shell.argsOf('enter_focus').length, 0);

  const refused = open({ shown: true, answers: { enter_focus: () => Promise.reject('enter_focus isn’t available in this version of Quillbrook yet.') } });
  await refused.clock.settle();
  await refused.chrome.runtime.sendMessage({ type: 'QUILMO_TOGGLE_FOCUS_MODE', tabId: 1 });
  await refused.clock.settle();
  assert.equal(refused.shell.argsOf('enter_focus').length, 1);
  assert.match(refused.barError(), /enter_focus isn’t available in this version of Quillbrook yet\./);
});
