'use strict';
// The extension interface's alarms, on the page's own timers.

const SHIM_LONGEST_TIMER_MS = 2 ** 31 - 1;
const SHIM_MINUTE_MS = 60000;

const shimAlarms = new Map();
const shimOnAlarm = shimEventSource();

function shimAlarmCopy(record) {
  const copy = { name: record.name, scheduledTime: record.scheduledTime };
  if (record.periodInMinutes !== undefined) copy.periodInMinutes = record.periodInMinutes;
  return copy;
}

// A wait longer than one timer can hold is taken in several.
function shimArmAlarm(entry) {
  const wait = Math.min(SHIM_LONGEST_TIMER_MS, Math.max(0, entry.record.scheduledTime - Date.now()));
  entry.timer = setTimeout(() => shimAlarmDue(entry), wait);
}

function shimAlarmDue(entry) {
  const record = entry.record;
  if (shimAlarms.get(record.name) !== entry) return;
  if (Date.now() < record.scheduledTime) {
    shimArmAlarm(entry);
    return;
  }
  if (shimIsNumber(record.periodInMinutes) && record.periodInMinutes > 0) {
    record.scheduledTime = Date.now() + record.periodInMinutes * SHIM_MINUTE_MS;
    shimArmAlarm(entry);
  } else {
    shimAlarms.delete(record.name);
  }
  shimOnAlarm.fire(shimAlarmCopy(record));
}

function shimAlarmClear(name) {
  const entry = shimAlarms.get(name);
  if (!entry) return false;
  clearTimeout(entry.timer);
  shimAlarms.delete(name);
  return true;
}

function shimAlarmCreate(name, info) {
  const options = shimIsObject(info) ? info : {};
  shimAlarmClear(name);
  const minutes = shimIsNumber(options.delayInMinutes) ? options.delayInMinutes
    : shimIsNumber(options.periodInMinutes) ? options.periodInMinutes : 0;
  const record = { name, scheduledTime: Date.now() + minutes * SHIM_MINUTE_MS };
  if (options.periodInMinutes !== undefined) record.periodInMinutes = options.periodInMinutes;
  const entry = { record, timer: null };
  shimAlarms.set(name, entry);
  shimArmAlarm(entry);
}

const shimAlarmsApi = shimWithFallback({
  create(name, info, callback) {
    if (typeof name !== 'string') return shimAlarmsApi.create('', name, info);
    shimAlarmCreate(name, info);
    return shimReply(Promise.resolve(), callback);
  },
  get(name, callback) {
    if (typeof name === 'function') return shimAlarmsApi.get('', name);
    const entry = shimAlarms.get(name);
    return shimReply(Promise.resolve(entry ? shimAlarmCopy(entry.record) : undefined), callback);
  },
  getAll: (callback) => shimReply(Promise.resolve([...shimAlarms.values()].map((e) => shimAlarmCopy(e.record))), callback),
  clear(name, callback) {
    if (typeof name === 'function') return shimAlarmsApi.clear('', name);
    return shimReply(Promise.resolve(shimAlarmClear(name)), callback);
  },
  onAlarm: shimOnAlarm,
});
