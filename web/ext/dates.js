'use strict';
// The dates the cards show, in the panel's locale, and the two dates a
// personal record carries. A day key is read as that local calendar day
// (at noon), never as midnight in UTC.

const DATES_FALLBACK_LOCALE = 'en-GB';

function datesLocale(locale) {
  if (typeof locale === 'string' && locale !== '') return locale;
  return typeof UI_LOCALE === 'string' ? UI_LOCALE : DATES_FALLBACK_LOCALE;
}

function datesFormat(value, options, locale) {
  try {
    return new Intl.DateTimeFormat(datesLocale(locale), options).format(value);
  } catch (e) {
    return new Intl.DateTimeFormat(DATES_FALLBACK_LOCALE, options).format(value);
  }
}

// A day key, a Date or a time (ms) as a Date; null for anything else.
function datesDateOf(value) {
  if (typeof value === 'string') return statsNoonOf(value);
  if (Object.prototype.toString.call(value) === '[object Date]') return Number.isNaN(value.getTime()) ? null : value;
  if (typeof value === 'number' && Number.isFinite(value)) return new Date(value);
  return null;
}

function datesOf(value, options, locale) {
  const date = datesDateOf(value);
  return date ? datesFormat(date, options, locale) : '';
}

// A day key only; "" for anything else.
function datesOfDay(day, options, locale) {
  const date = statsNoonOf(day);
  return date ? datesFormat(date, options, locale) : '';
}

const DATES_SHORT = Object.freeze({ month: 'short', day: 'numeric' });
const DATES_FULL = Object.freeze({ year: 'numeric', month: 'short', day: 'numeric' });

function formatScanTimestamp(time, locale) {
  return datesOf(time, { dateStyle: 'medium', timeStyle: 'short' }, locale);
}

function formatDayLong(day, locale) {
  return datesOfDay(day, DATES_FULL, locale);
}

function formatEstimatedDate(date, locale) {
  return datesOf(date, DATES_FULL, locale);
}

function formatRecordDate(day, locale) {
  return datesOfDay(day, DATES_SHORT, locale);
}

function longDateLabel(day, locale) {
  return datesOfDay(day === undefined || day === null ? localDateStr() : day, DATES_FULL, locale);
}

function formatBadgeDate(day, locale) {
  return datesOfDay(day, DATES_FULL, locale);
}

function formatTrendDateLabel(day, locale) {
  return datesOfDay(day, DATES_SHORT, locale);
}

// ---- a record's dates ----

function datesNum(v) {
  return typeof v === 'number' && Number.isFinite(v) ? v : 0;
}

// Whether the record (one of RECORD_DEFS) was put back on `today`.
function putBackToday(records, def, today) {
  const mark = records && def ? records[def.reset] : undefined;
  if (!mark || typeof mark !== 'object' || typeof mark.at !== 'number' || !Number.isFinite(mark.at)) return false;
  return localDateStr(new Date(mark.at)) === (today === undefined ? localDateStr() : today);
}

// The day the record's value was reached: the earlier record's day when the
// value is back at that record, else the record's own day; null when unknown.
function recordDate(records, def) {
  if (!records || !def) return null;
  const value = datesNum(records[def.value]);
  const prev = datesNum(records[def.prev]);
  const prevDate = records[def.prevDate];
  if (prev !== 0 && prev === value && statsNoonOf(prevDate) !== null) return prevDate;
  const date = records[def.date];
  return statsNoonOf(date) !== null ? date : null;
}
