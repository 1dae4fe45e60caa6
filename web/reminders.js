'use strict';
// Writing reminders and the sprint's end: which alarms the stored reminders
// and a running sprint make, what a reminder says when it falls due (or why it
// stays quiet), and the sprint-end message. Pure functions of the stored
// `local` area; the bridge sends the alarms and shows the messages.

const REMINDERS_PER_LIST = 3;
const REMINDERS_DEFAULT_TIME = '09:00';
const REMINDERS_DEFAULT_GOAL = 1000;
const REMINDERS_MINUTE_MS = 60000;

function remindersIsObject(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

// An id or time that is not text counts as missing.
function remindersText(v) {
  return typeof v === 'string' && v !== '';
}

// The first entries of a stored list, whatever they hold: an incomplete one
// still takes its place among the three.
function remindersFirst(list) {
  return Array.isArray(list) ? list.slice(0, REMINDERS_PER_LIST) : [];
}

// One side of "HH:MM": a missing or empty part is 0, one or two digits up to
// `max` their number; anything else (past the clock, not digits) is null.
function remindersClockPart(part, max) {
  if (part === undefined || part === '') return 0;
  const text = part.trim();
  if (!/^\d{1,2}$/.test(text)) return null;
  const n = Number(text);
  return n <= max ? n : null;
}

// A reminder's time as the clock shows it, {h, m}, or null for a time no
// clock shows ("25:00", "9999999999:00", "soon").
function remindersClock(time) {
  const [hours, minutes] = time.split(':');
  const h = remindersClockPart(hours, 23);
  const m = remindersClockPart(minutes, 59);
  return h === null || m === null ? null : { h, m };
}

// A stored reminder an alarm is made of: an id, and a time the clock shows.
function reminderEntryValid(entry) {
  return remindersIsObject(entry) && remindersText(entry.id) && remindersText(entry.time)
    && remindersClock(entry.time) !== null;
}

// The next moment after `now` at which the local clock shows `time`, or null
// for a time no clock shows (no alarm is made of it). Across a daylight-saving
// change the wall-clock time stays, not the 24-hour distance.
function nextReminderTime(time, now) {
  const clock = remindersClock(remindersText(time) ? time : REMINDERS_DEFAULT_TIME);
  if (clock === null) return null;
  const { h, m } = clock;
  const day = new Date(now);
  const at = (days) => new Date(day.getFullYear(), day.getMonth(), day.getDate() + days, h, m, 0, 0).getTime();
  const today = at(0);
  return today > now ? today : at(1);
}

function remindersAlarmsOf(list, prefix, now) {
  const alarms = [];
  // An entry that makes no alarm still takes its place among the first three.
  for (const entry of remindersFirst(list)) {
    if (reminderEntryValid(entry)) alarms.push({ name: prefix + entry.id, when: nextReminderTime(entry.time, now) });
  }
  return alarms;
}

// The alarms the stored reminders and a running sprint make, in order:
// general reminders, each manuscript's, then the sprint's end.
function reminderAlarms(store, now) {
  const s = remindersIsObject(store) ? store : {};
  const alarms = remindersAlarmsOf(s.writingReminders, 'reminder|', now);
  for (const manuscript of Array.isArray(s.manuscripts) ? s.manuscripts : []) {
    if (!remindersIsObject(manuscript) || !remindersText(manuscript.id)) continue;
    alarms.push(...remindersAlarmsOf(manuscript.reminders, `ms|${manuscript.id}|`, now));
  }
  const sprint = s.sprintState;
  if (remindersIsObject(sprint) && sprint.running === true) {
    const start = sprint.startTimestamp;
    const length = sprint.durationMs;
    if (Number.isFinite(start) && Number.isFinite(length) && start !== 0 && length !== 0) {
      // The native list takes only whole times at or after the epoch.
      alarms.push({ name: `sprint|${start}`, when: Math.max(0, Math.round(start + length)) });
    }
  }
  return alarms;
}

// The day's time goal for these documents: null without one, else its
// minutes and the minutes still left (0 once met). The time-goal rules come
// with the writing-time script; until it is loaded there is no time goal.
function remindersTimeGoal(s, today, docKeys) {
  if (typeof timeGoalLeft !== 'function' || typeof cleanTimeGoal !== 'function') return null;
  const left = timeGoalLeft(s.writingTime, s.timeGoal, today, docKeys);
  if (left === null || left === undefined) return null;
  return { minutes: cleanTimeGoal(s.timeGoal).minutes, left };
}

function remindersOr(minutes) {
  return minutes === null ? '' : ` or ${minutesText(minutes)}`;
}

function remindersGoal(value) {
  return cleanGoal(value) || REMINDERS_DEFAULT_GOAL;
}

function remindersSend(message) {
  return { status: 'send', message };
}

function remindersManuscriptCheck(name, s, manuscripts, today) {
  const id = name.split('|')[1];
  const manuscript = manuscripts.find((m) => m.id === id);
  if (!manuscript) return { status: 'missing' };
  const goal = remindersGoal(manuscript.dailyGoal);
  const words = manuscriptWordsToday(manuscript.docKeys.map((key) => s[trackingKey(key)]), today);
  const time = remindersTimeGoal(s, today, manuscript.docKeys);
  if (words >= goal || (time && time.left === 0)) return { status: 'goal-met' };
  const title = remindersText(manuscript.name) ? manuscript.name : 'your manuscript';
  if (words <= 0) {
    return remindersSend(
      `You haven’t started writing “${title}” today yet – your goal is ${goal} words${remindersOr(time && time.minutes)}.`);
  }
  return remindersSend(
    `${goal - words} words${remindersOr(time && time.left)} left to hit today’s goal for “${title}” (${words}/${goal} so far).`);
}

function remindersDocumentCheck(s, manuscripts, today, force) {
  const key = s.lastTrackedDocKey;
  if (!remindersText(key)) {
    return remindersSend('Time for your writing session! Open Quillbrook to check today’s progress.');
  }
  if (manuscripts.some((m) => m.docKeys.includes(key))) {
    if (!force) return { status: 'in-manuscript' };
    return remindersSend(
      'Test reminder: notifications are working. Your current document belongs to a manuscript, which has its own reminders.');
  }
  const record = s[trackingKey(key)];
  if (!remindersIsObject(record)) return remindersSend('Time for your writing session!');
  const goal = remindersGoal(record.dailyGoal);
  const words = wordsTodayFromState(record, today);
  const time = remindersTimeGoal(s, today, [key]);
  if (words >= goal || (time && time.left === 0)) {
    if (!force) return { status: 'goal-met' };
    const met = words >= goal ? `${words}/${goal}` : minutesText(time.minutes);
    return remindersSend(`Test reminder: you’ve already hit today’s goal (${met}). Real reminders stay quiet once you have.`);
  }
  if (words <= 0) {
    return remindersSend(
      `You haven’t started writing today yet – your goal is ${goal} words${remindersOr(time && time.minutes)}.`);
  }
  return remindersSend(
    `${goal - words} words${remindersOr(time && time.left)} left to hit today’s writing goal (${words}/${goal} so far).`);
}

// What a due reminder says, or why it stays quiet: {status, message?}, with a
// message only for "send". `force` is the writer's test reminder, which says
// something whenever reminders are on.
function reminderCheck(name, store, today, force) {
  const s = remindersIsObject(store) ? store : {};
  if (s.trackWriting === false) return { status: 'tracking-off' };
  const manuscripts = (Array.isArray(s.manuscripts) ? s.manuscripts : [])
    .filter((m) => remindersIsObject(m) && Array.isArray(m.docKeys));
  if (typeof name === 'string' && name.startsWith('ms|')) return remindersManuscriptCheck(name, s, manuscripts, today);
  return remindersDocumentCheck(s, manuscripts, today, force === true);
}

// "Sprint complete! You wrote <n> word(s) in <m> minute(s)." The words come
// from the sprint rules when they are loaded; until then none are known.
function sprintDoneMessage(sprint, total, docKey) {
  const words = typeof sprintWordsNow === 'function' ? sprintWordsNow(sprint, total, docKey) : 0;
  const length = remindersIsObject(sprint) ? Number(sprint.durationMs) : NaN;
  const minutes = Math.max(1, Number.isFinite(length) ? Math.round(length / REMINDERS_MINUTE_MS) : 0);
  return `Sprint complete! You wrote ${words} word${words === 1 ? '' : 's'} in ${minutes} minute${minutes === 1 ? '' : 's'}.`;
}
