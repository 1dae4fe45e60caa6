'use strict';
// The Writing reminders card's rules: the stored list as the card keeps it,
// and the line the test reminder's answer becomes.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/reminders-card.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

test('the card keeps at most three stored reminders that have an id', () => {
  const stored = [
    { id: 'r1', time: '07:30' }, { id: '', time: '08:00' }, null, 'r2', { id: 'r3' }, { id: 'r4', time: 930 },
    { id: 'r5', time: '22:00' },
  ];
  assert.deepEqual(call('cleanReminderList', stored), [
    { id: 'r1', time: '07:30' }, { id: 'r3', time: '09:00' }, { id: 'r4', time: '09:00' },
  ]);
  for (const broken of [undefined, null, 'list', { id: 'r1' }]) assert.deepEqual(call('cleanReminderList', broken), []);
});

test('the test reminder\'s answer as the line under the card', () => {
  for (const [answer, line] of [
    [{ status: 'sent' }, 'Notification sent. If you don’t see it, check your operating system’s notification settings '
      + 'and Do Not Disturb / Focus mode.'],
    [{ status: 'failed', error: 'no notification service' }, 'Quillbrook couldn’t show the notification: no notification service.'],
    [{ status: 'failed' }, 'Quillbrook couldn’t show the notification: unknown error.'],
    // The program's own reasons are whole sentences: one stop at the end.
    [{ status: 'failed', error: 'No notification service is running on this desktop.' },
      'Quillbrook couldn’t show the notification: No notification service is running on this desktop.'],
    [{ status: 'failed', error: 'The desktop\'s notification service didn\'t say whether it showed the notification.' },
      'Quillbrook couldn’t show the notification: The desktop\'s notification service didn\'t say whether it showed the notification.'],
    [{ status: 'failed', error: 'Is anyone there?' }, 'Quillbrook couldn’t show the notification: Is anyone there?'],
    [{ status: 'focus-mode' }, 'Focus Mode is on, which pauses reminders.'],
    [{ status: 'tracking-off' }, 'Writing tracking is turned off in Settings, so reminders are off.'],
    [{ status: 'goal-met' }, 'Unexpected result: goal-met.'],
    [{ status: 'toString' }, 'Unexpected result: toString.'],
    [undefined, 'Unexpected result: undefined.'],
  ]) {
    assert.equal(call('testReminderText', answer), line);
  }
});
