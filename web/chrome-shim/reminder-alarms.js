'use strict';
// The panel's reminders and the sprint's end as native alarms.

// The panel's reminders and a running sprint become native alarms; a due
// alarm comes back as the `alarm` event and may become a notification.
const SHIM_SPRINT_END_SLACK = 2000; // a sprint stopped this close to its end ran its time
const SHIM_SPRINT_NOTIFY_LATE = 600000; // a program started long after a sprint stays quiet
const SHIM_SPRINT_SAVE_GRACE = 25000; // the panel's own finish, after the editor's save, comes first
const SHIM_SAVE_KINDS = ['docx', 'scrivener', 'pages', 'vellum', 'odt'];
const SHIM_ALARM_KEYS = ['writingReminders', 'manuscripts', 'sprintState'];
// The start of the last sprint notified, kept so a restart never notifies it again.
const SHIM_SPRINT_NOTIFIED_KEY = 'sprintNotified';
const shimSprintsNotified = new Set();

// Focus Mode pauses reminders.
let shimFocusOn = false; // Focus Mode, which comes with editor integration
const shimFocusModeOn = () => shimFocusOn;

// Alarm names come from stored data: one log line each, whatever they hold.
// eslint-disable-next-line no-control-regex -- control characters are what it escapes
const shimLogSafe = (text) => String(text).replace(/[\u0000-\u001f\u007f]/g,
  (c) => (c === '\n' ? '\\n' : `\\u{${c.charCodeAt(0).toString(16)}}`));

// What a reminder reads: the settings it names and the records of the
// documents it counts (the named manuscript's, and the last shown one's),
// never the whole store, which may hold thousands of records.
const SHIM_REMINDER_KEYS = [...SHIM_ALARM_KEYS, 'trackWriting', 'lastTrackedDocKey', 'writingTime', 'timeGoal'];

async function shimReminderStore(name) {
  const store = await shimAreaGet(shimLocal, SHIM_REMINDER_KEYS);
  const docKeys = [store.lastTrackedDocKey];
  if (typeof name === 'string' && name.startsWith('ms|') && Array.isArray(store.manuscripts)) {
    const id = name.split('|')[1];
    const manuscript = store.manuscripts.find((m) => shimIsObject(m) && m.id === id);
    if (manuscript && Array.isArray(manuscript.docKeys)) docKeys.push(...manuscript.docKeys);
  }
  const records = docKeys.filter((key) => typeof key === 'string').map(trackingKey);
  return Object.assign(store, await shimAreaGet(shimLocal, records));
}

async function shimScheduleAlarms() {
  try {
    const store = await shimAreaGet(shimLocal, SHIM_ALARM_KEYS);
    await shimInvoke('set_alarms', { alarms: reminderAlarms(store, Date.now()) });
  } catch (e) {
    shimShowError(e);
  }
}

async function shimNotify(body) {
  try {
    await shimInvoke('notify', { body });
    return { status: 'sent' };
  } catch (e) {
    return { status: 'failed', error: shimErrorText(e) };
  }
}

// Today's count of the shown document, else its last known one.
function shimShownTotal(record) {
  const history = shimIsObject(record) && shimIsObject(record.history) ? record.history : {};
  const today = history[localDateStr()];
  if (shimIsNumber(today)) return today;
  return (shimIsObject(record) ? totalAsNumber(record.lastKnownTotal) : null) ?? 0;
}

async function shimSprintDone(sprint, end) {
  const start = sprint.startTimestamp;
  if (shimSprintsNotified.has(start) || Date.now() > end + SHIM_SPRINT_NOTIFY_LATE) return;
  shimSprintsNotified.add(start);
  const docKey = shimDoc ? shimDocKeyOf(shimDoc) : null;
  const recordKey = docKey ? trackingKey(docKey) : null;
  const stored = await shimAreaGet(shimLocal, recordKey ? [SHIM_SPRINT_NOTIFIED_KEY, recordKey] : [SHIM_SPRINT_NOTIFIED_KEY]);
  if (stored[SHIM_SPRINT_NOTIFIED_KEY] === start) return;
  await shimAreaSet(shimLocal, { [SHIM_SPRINT_NOTIFIED_KEY]: start });
  await shimNotify(sprintDoneMessage(sprint, shimShownTotal(recordKey ? stored[recordKey] : undefined), docKey));
}

const shimRunningSprint = (sprint) => shimIsObject(sprint) && sprint.running === true;
const shimSprintEnd = (sprint) => Number(sprint.startTimestamp) + Number(sprint.durationMs);

function shimOnSprintAlarm(name, sprint) {
  const running = shimRunningSprint(sprint);
  shimLogLine(`${shimLogSafe(name)}: sprint ${running ? `running since ${sprint.startTimestamp}` : 'not running'}`);
  if (!running || name !== `sprint|${sprint.startTimestamp}`) return;
  const done = () => shimSprintDone(sprint, shimSprintEnd(sprint)).catch((e) => console.error(e));
  if (shimDoc && SHIM_SAVE_KINDS.includes(shimDoc.kind)) setTimeout(done, SHIM_SPRINT_SAVE_GRACE);
  else done();
  // The panel finishes the sprint at its next look at the clock; its
  // change of state sets the alarms again.
  shimFireActivated();
}

async function shimOnAlarmEvent(name) {
  if (typeof name !== 'string') return;
  await shimReady;
  const store = await shimReminderStore(name);
  if (name.startsWith('sprint|')) {
    shimOnSprintAlarm(name, store.sprintState);
    return;
  }
  if (shimFocusModeOn()) {
    shimLogLine(`${shimLogSafe(name)}: quiet during Focus Mode`);
  } else {
    const result = reminderCheck(name, store, localDateStr(), false);
    shimLogLine(`${shimLogSafe(name)}: ${result.status}`);
    if (result.status === 'send') await shimNotify(result.message);
  }
  // A reminder comes back the next day.
  await shimScheduleAlarms();
}

async function shimTestReminder() {
  if (shimFocusModeOn()) return { status: 'focus-mode' };
  const store = await shimReminderStore('reminder|test');
  const result = reminderCheck('reminder|test', store, localDateStr(), true);
  shimLogLine(`test reminder: ${result.status}`);
  if (result.status !== 'send') return { status: result.status };
  return shimNotify(result.message);
}

function shimOnLocalChanged(changes) {
  if (SHIM_ALARM_KEYS.some((key) => shimHas(changes, key))) shimReady.then(shimScheduleAlarms);
  const sprint = changes.sprintState;
  const ended = sprint && shimRunningSprint(sprint.oldValue) && (sprint.newValue === undefined || sprint.newValue === null);
  // A sprint the panel finished after running its time.
  if (ended && Date.now() >= shimSprintEnd(sprint.oldValue) - SHIM_SPRINT_END_SLACK) {
    shimSprintDone(sprint.oldValue, shimSprintEnd(sprint.oldValue)).catch((e) => console.error(e));
  }
}

// Stored reminders, manuscripts and sprint set the alarms again when they change.
function shimWatchAlarmKeys() {
  shimStorageChanged.addListener((changes, areaName) => {
    if (areaName === 'local') shimOnLocalChanged(changes);
  });
}
