'use strict';
// What an ask sends (the version file's flags on the live channel, the part
// files' query), the periods they compare, and the line under the checks.

const RULES_DAY_MS = 24 * 60 * 60 * 1000;

function rulesPad(n) {
  return String(n).padStart(2, '0');
}

// This copy's ISO week ("YYYY-Www", the week's Thursday deciding the year),
// month ("YYYY-MM") and day ("YYYY-MM-DD") at `time`, in local time.
function rulesPeriodsAt(time) {
  const at = new Date(time);
  const date = new Date(at.getFullYear(), at.getMonth(), at.getDate(), 12);
  const mondayFirst = (d) => (d.getDay() + 6) % 7;
  const thursday = new Date(date.getFullYear(), date.getMonth(), date.getDate() + 3 - mondayFirst(date), 12);
  const year = thursday.getFullYear();
  const jan4 = new Date(year, 0, 4, 12);
  const days = Math.round((thursday - jan4) / RULES_DAY_MS);
  const week = 1 + Math.round((days - 3 + mondayFirst(jan4)) / 7);
  const month = `${date.getFullYear()}-${rulesPad(date.getMonth() + 1)}`;
  return { week: `${year}-W${rulesPad(week)}`, month, day: `${month}-${rulesPad(date.getDate())}` };
}

// Whole days from one day key to another ("YYYY-MM-DD"), or NaN.
function rulesDaysBetween(from, to) {
  const utc = (key) => {
    const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(key));
    return m ? Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])) : NaN;
  };
  return Math.round((utc(to) - utc(from)) / RULES_DAY_MS);
}

// The band of days since this copy's last ask: "1", "2-3", "4-7", "8-30",
// "31" (31 or more); null for none.
function rulesGapBand(days) {
  if (!Number.isFinite(days) || days < 1) return null;
  if (days === 1) return '1';
  if (days <= 3) return '2-3';
  if (days <= 7) return '4-7';
  if (days <= 30) return '8-30';
  return '31';
}

// The version file's query after `k` ([[key, value]]) and the periods to
// store after an answer (null: keep the stored ones). Only the live channel
// sends flags: first=1 on a new copy, week=1 and month=1 when they changed,
// gap=<band> on the first ask of a day after an earlier one.
function rulesAskFlags({ channel, firstAsk, stored, now }) {
  if (channel !== 'live') return { params: [], periods: null };
  const current = rulesPeriodsAt(now);
  const last = rulesIsTable(stored) ? stored : {};
  const params = [];
  if (firstAsk) params.push(['first', '1']);
  if (last.week !== current.week) params.push(['week', '1']);
  if (last.month !== current.month) params.push(['month', '1']);
  const dayChanged = last.day !== current.day;
  const band = dayChanged && typeof last.day === 'string' ? rulesGapBand(rulesDaysBetween(last.day, current.day)) : null;
  if (band) params.push(['gap', band]);
  return { params, periods: params.length > 0 || dayChanged ? current : null };
}

function rulesVersionFile(channel) {
  return channel === 'test' ? 'rules-test.json' : 'rules.json';
}

// The line under the checks: a download under way, else a fall-back this
// session, else the test channel, else nothing.
function rulesLineText({ downloads, fellBack, testOn }) {
  if (downloads > 0) return RULES_LINE_UPDATING;
  if (fellBack) return RULES_LINE_BUILT_IN;
  if (testOn) return RULES_LINE_TEST;
  return '';
}
