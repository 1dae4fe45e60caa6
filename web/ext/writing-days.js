'use strict';
// Writing days: per scene, the last day it was worked on (the scene days,
// shaped so computers can merge them key by key, the later day winning), and
// per day the list of scenes with their words (the scene log, this device
// only), both keyed by the grid's scene keys and never holding the text.
// The Edit tab's Writing days card draws from the log a calendar of the days
// scenes grew and what changed since a chosen day. Pure rules first.

const SCENE_DAYS_MAX = 3000;
const UNTOUCHED_DAYS = 14;
const SCENE_LOG_DAYS = 400;
const WRITING_DAYS_WEEKS_BACK = 34;
const WRITING_DAYS_SHADES = Object.freeze([[250, 'light'], [1000, 'middle']]);
const WRITING_DAYS_BACK = Object.freeze([[1, 'yesterday'], [7, 'a week ago'], [14, 'two weeks ago'], [30, 'a month ago']]);
const WRITING_DAYS_HEADER = Object.freeze(['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su']);
const WRITING_DAYS_NONE = 'Kept from today: open the Edit tab with your chapters found (Bird\u2019s Eye) and the days fill in as you write.';

// ---- scene days ----

function cleanSceneDays(v, today) {
  const src = v && typeof v === 'object' ? v : {};
  const s = {};
  for (const [key, day] of Object.entries(src.s && typeof src.s === 'object' ? src.s : {})) if (todayIsDay(day)) s[key] = day;
  return { since: todayIsDay(src.since) ? src.since : today, s };
}

// The scene days after a look at what was worked on: {days, changed}. A key
// only ever moves to a later day; a chapter (not the single row) takes
// "today" when any of its scenes has it, else its first scene's answer; past
// 3,000 keys the oldest days go.
function sceneDaysNoted(days, chapters, worked, today, lastDay) {
  const s = { ...days.s };
  let changed = false;
  const dayOf = (answer) => (answer === 'today' ? today : answer === 'last' ? lastDay : null);
  const set = (key, day) => {
    if (typeof key !== 'string' || !todayIsDay(day) || (s[key] && s[key] >= day)) return;
    s[key] = day;
    changed = true;
  };
  for (const chapter of Array.isArray(chapters) ? chapters : []) {
    const answers = (chapter.scenes || []).map((scene) => workedOnIn(worked, scene));
    (chapter.scenes || []).forEach((scene, i) => set(scene.key, dayOf(answers[i])));
    if (!chapter.doc) set(chapter.key, dayOf(answers.includes('today') ? 'today' : answers.find((a) => a !== null) || null));
  }
  const keys = Object.keys(s);
  if (keys.length > SCENE_DAYS_MAX) {
    keys.sort((a, b) => s[a].localeCompare(s[b]) || a.localeCompare(b));
    for (const key of keys.slice(0, keys.length - SCENE_DAYS_MAX)) delete s[key];
    changed = true;
  }
  return { days: { since: days.since, s }, changed };
}

// A scene's day: its stored day {d, seen: true}, else the first day kept.
function sceneDayIn(days, key) {
  if (!days) return null;
  if (typeof key === 'string' && todayIsDay(days.s[key])) return { d: days.s[key], seen: true };
  return todayIsDay(days.since) ? { d: days.since, seen: false } : null;
}

function writingDayShort(day, locale) {
  return datesOfDay(day, DATES_SHORT, locale);
}

function writingDayLong(day, locale) {
  return datesOfDay(day, { weekday: 'long', day: 'numeric', month: 'long' }, locale);
}

function sceneDayLine(dayOf, today, locale) {
  if (!dayOf) return '';
  if (!dayOf.seen) return dayOf.d === today ? '' : `Untouched since ${writingDayShort(dayOf.d, locale)} (when Quillbrook began keeping track)`;
  if (dayOf.d === today) return 'Last worked on today';
  return `Last worked on ${dayOf.d === daysAgo(1, today) ? 'yesterday' : writingDayShort(dayOf.d, locale)}`;
}

// The grid's note on the scenes untouched longest, '' when none (or for the single row).
function untouchedNote(chapters, days, today, locale) {
  const list = [];
  for (const chapter of Array.isArray(chapters) ? chapters : []) {
    if (chapter.doc) continue;
    for (const scene of chapter.scenes || []) {
      const dayOf = sceneDayIn(days, scene.key);
      if (!dayOf || typeof scene.key !== 'string' || daysBetween(dayOf.d, today) < UNTOUCHED_DAYS) continue;
      list.push({ name: tickItemLabel(chapter, scene), ...dayOf });
    }
  }
  if (list.length === 0) return '';
  list.sort((a, b) => a.d.localeCompare(b.d));
  const named = list.slice(0, 3).map((e) => `${e.name} (${e.seen ? '' : 'since '}${writingDayShort(e.d, locale)})`);
  const more = list.length > 3 ? ` and ${list.length - 3} more` : '';
  return `Untouched longest: ${named.join(', ')}${more}. Hover over a scene for the day it was last worked on.`;
}

// The words of a grid mark's title.
function workedMarkTitle(kind, lastDayName) {
  return kind === 'today' ? 'Worked on today' : `Worked on last time (${lastDayName})`;
}

// The legend's parts [{kind, text}] for the marks shown.
function workedLegend(shows, todayParagraphs, lastDayName) {
  const out = [];
  if (shows.today) {
    const n = todayParagraphs > 0 ? ` (${todayPlural(todayParagraphs, 'paragraph', 'paragraphs')})` : '';
    out.push({ kind: 'today', text: `worked on today${n}` });
  }
  if (shows.last && lastDayName) out.push({ kind: 'last', text: `worked on last time (${lastDayName})` });
  return out;
}

// ---- the scene log ----

// The day's list [[key, label, words]] in the grid's order, without the single row.
function sceneListToday(chapters) {
  const list = [];
  for (const chapter of Array.isArray(chapters) ? chapters : []) {
    if (chapter.doc) continue;
    const several = (chapter.scenes || []).length > 1;
    for (const scene of chapter.scenes || []) {
      if (typeof scene.key !== 'string') continue;
      list.push([scene.key, several ? `${chapter.label}: ${scene.label}` : chapter.label, Math.round(tickWords(scene.words))]);
    }
  }
  return list;
}

// The log with today's list: {log, changed}; unchanged when the list is
// empty or the same as today's; the latest 400 days kept.
function sceneLogWith(log, today, list) {
  const days = log && typeof log === 'object' ? log : {};
  if (list.length === 0 || JSON.stringify(days[today]) === JSON.stringify(list)) return { log: days, changed: false };
  return { log: trimHistory({ ...days, [today]: list }, SCENE_LOG_DAYS), changed: true };
}

// ---- the card's rules ----

// The calendar's days: from the Monday of the week 34 days before today, to today.
function writingDaysCalendar(today) {
  const from = daysAgo(WRITING_DAYS_WEEKS_BACK, today);
  const [y, m, d] = utilDayParts(from);
  const back = (new Date(y, m - 1, d, 12).getDay() + 6) % 7;
  const days = [];
  for (let day = statsShiftDay(from, -back); day <= today; day = statsShiftDay(day, 1)) days.push(day);
  return days;
}

function writingDayShade(words) {
  for (const [limit, shade] of WRITING_DAYS_SHADES) if (words < limit) return shade;
  return 'dark';
}

// The day compared against for "What changed since": {base, lookedBack}.
// back: days before today, 0 for the first day kept.
function writingDaysBase(keptDays, back, today) {
  const days = [...keptDays].sort();
  if (days.length === 0) return null;
  const lookedBack = back === 0 ? days[0] : daysAgo(back, today);
  let base = days[0];
  for (const d of days) if (d <= lookedBack) base = d;
  return { base, lookedBack };
}

// The lines under "What changed since": [{head, items}] or one sentence.
function writingDaysChanges(log, back, today, locale) {
  const days = Object.keys(log).sort();
  const picked = writingDaysBase(days, back, today);
  if (!picked) return [];
  const latest = days[days.length - 1];
  if (picked.base === latest) return [{ head: 'Nothing kept from before that yet.', items: [] }];
  const out = [];
  if (picked.base > picked.lookedBack) out.push({ head: `Kept only since ${writingDayShort(picked.base, locale)}: against that day.`, items: [] });
  const c = sceneChanges(log[picked.base], log[latest]);
  const words = new Map((log[latest] || []).map((row) => [row[0], row[2]]));
  const kinds = [
    ['Added', c.added, (s) => `${s.label}: ${todayPlural(words.get(s.key) || 0, 'word', 'words')}`],
    ['Cut', c.cut, (s) => s.label],
    ['Moved', c.moved, (s) => s.label],
    ['Grew', c.grew, (s) => `${s.label}: +${fmtNum(s.by)}`],
    ['Shrank', c.shrank, (s) => `${s.label}: \u2212${fmtNum(s.by)}`],
  ];
  let any = false;
  for (const [head, list, line] of kinds) {
    if (list.length === 0) continue;
    any = true;
    out.push({ head: `${head} (${list.length})`, items: list.map(line) });
  }
  if (!any) out.push({ head: `\u2713 No scene added, cut, moved or changed since ${writingDayShort(picked.base, locale)}.`, items: [] });
  return out;
}
