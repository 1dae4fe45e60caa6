'use strict';
// The Plan tab's "Writing reminders" card: up to three times a day, kept in
// `writingReminders` (the bridge turns them into alarms), and the test
// reminder with what became of it.

const REMINDERS_CARD_MAX = 3;
const REMINDERS_CARD_TIME = '09:00';
const REMINDERS_TEST_TEXTS = Object.freeze({
  sent: 'Notification sent. If you don’t see it, check your operating system’s notification settings and Do Not Disturb / Focus mode.',
  'focus-mode': 'Focus Mode is on, which pauses reminders.',
  'tracking-off': 'Writing tracking is turned off in Settings, so reminders are off.',
});

// ---- pure pieces ----

// The stored list as the card keeps it: at most three reminders with an id
// and a time (a backup or another device may have stored anything).
function cleanReminderList(v) {
  const list = [];
  for (const entry of Array.isArray(v) ? v : []) {
    if (list.length >= REMINDERS_CARD_MAX) break;
    if (entry === null || typeof entry !== 'object' || typeof entry.id !== 'string' || entry.id === '') continue;
    list.push({ id: entry.id, time: typeof entry.time === 'string' && entry.time !== '' ? entry.time : REMINDERS_CARD_TIME });
  }
  return list;
}

// A reason put at the end of a sentence: the program's own reasons are
// sentences already, and one that ends in a stop gets no second one.
function remindersSentenceEnd(reason) {
  return /[.!?…]$/.test(reason) ? reason : `${reason}.`;
}

// The line under the card for the test reminder's answer.
function testReminderText(answer) {
  const status = answer && typeof answer === 'object' ? answer.status : undefined;
  if (status === 'failed') {
    const error = answer.error ? String(answer.error) : 'unknown error';
    return `Quillbrook couldn’t show the notification: ${remindersSentenceEnd(error)}`;
  }
  if (Object.hasOwn(REMINDERS_TEST_TEXTS, String(status))) return REMINDERS_TEST_TEXTS[status];
  return `Unexpected result: ${status}.`;
}

// ---- the card ----

let reminderList = []; // the reminders shown, as stored

function saveReminders() {
  return chrome.storage.local.set({ writingReminders: reminderList });
}

function remindersCardRow(reminder) {
  const row = document.createElement('div');
  row.className = 'reminder-row';
  const time = document.createElement('input');
  time.type = 'time';
  time.className = 'reminder-time small-field';
  time.value = reminder.time;
  time.setAttribute('aria-label', 'Reminder time');
  time.addEventListener('change', () => {
    if (!time.value) return;
    reminderList = reminderList.map((r) => (r.id === reminder.id ? { ...r, time: time.value } : r));
    saveReminders();
  });
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.className = 'icon-btn reminder-remove';
  remove.textContent = '×';
  remove.title = 'Remove this reminder';
  remove.setAttribute('aria-label', 'Remove this reminder');
  remove.addEventListener('click', () => {
    reminderList = reminderList.filter((r) => r.id !== reminder.id);
    saveReminders();
    renderReminders();
  });
  row.append(time, remove);
  return row;
}

function renderReminders() {
  const holder = document.getElementById('reminderList');
  if (!holder) return;
  holder.replaceChildren();
  if (reminderList.length === 0) {
    const none = document.createElement('p');
    none.className = 'empty-note';
    none.textContent = 'No reminders set yet.';
    holder.appendChild(none);
  }
  for (const reminder of reminderList) holder.appendChild(remindersCardRow(reminder));
  const add = document.getElementById('btnAddReminder');
  if (add) add.hidden = reminderList.length >= REMINDERS_CARD_MAX;
}

function remindersCardSay(text) {
  const line = document.getElementById('reminderStatus');
  if (line) line.textContent = text;
}

async function sendTestReminder() {
  remindersCardSay('Sending…');
  let answer;
  try {
    answer = await chrome.runtime.sendMessage({ type: 'QUILMO_TEST_REMINDER' });
  } catch (e) {
    answer = { status: 'failed', error: e && e.message ? e.message : String(e) };
  }
  remindersCardSay(testReminderText(answer));
}

// A list changed elsewhere (a restore, another device) is drawn again.
function remindersCardTake(stored) {
  const list = cleanReminderList(stored);
  if (JSON.stringify(list) === JSON.stringify(reminderList)) return;
  reminderList = list;
  renderReminders();
}

function remindersCardStart(stored) {
  reminderList = cleanReminderList(stored);
  renderReminders();
  document.getElementById('btnAddReminder').addEventListener('click', () => {
    if (reminderList.length >= REMINDERS_CARD_MAX) return;
    reminderList = [...reminderList, { id: makeReminderId(), time: REMINDERS_CARD_TIME }];
    saveReminders();
    renderReminders();
  });
  document.getElementById('btnTestReminder').addEventListener('click', () => {
    sendTestReminder().catch((e) => console.error(e));
  });
  chrome.storage.onChanged.addListener((changes, area) => {
    if (area === 'local' && changes.writingReminders) remindersCardTake(changes.writingReminders.newValue);
  });
}
