'use strict';
// What the goal cards say: the streak line, the completion estimate, a
// manuscript's due-date line and its one-line estimate, and which goals a
// document shows. Pure functions; each text comes back as a list of pieces
// ({text, bold, dim, br}) that the cards draw as text, never as markup.

const PROGRESS_FLAME = '\u{1F525}';
const PROGRESS_CELEBRATE = '\u{1F389}';
const PROGRESS_DUE_STEPS = 3660;
const PROGRESS_DAY_NAMES = Object.freeze(['sun', 'mon', 'tue', 'wed', 'thu', 'fri', 'sat']);
const PROGRESS_BOOK_GOAL = 80000;

function progressPlural(n, one, many) {
  return n === 1 ? one : many;
}

function progressNum(n, locale) {
  const value = typeof n === 'number' && Number.isFinite(n) ? Math.round(n) : 0;
  try {
    return new Intl.NumberFormat(datesLocale(locale)).format(value);
  } catch (e) {
    return new Intl.NumberFormat(DATES_FALLBACK_LOCALE).format(value);
  }
}

// The pieces as one plain text (for tests and accessible labels).
function progressPlain(pieces) {
  return (Array.isArray(pieces) ? pieces : []).map((p) => (p.br ? '\n' : p.text)).join('');
}

// ---- the streak line ----

// activity: "writing", "meeting your daily goal" or "editing".
function renderStreak(result, activity) {
  const r = result && typeof result === 'object' ? result : { streak: 0 };
  const n = typeof r.streak === 'number' && r.streak > 0 ? r.streak : 0;
  if (n === 0) return [{ text: `Start ${activity} today to begin your streak!` }];
  const count = { text: `${n} ${progressPlural(n, 'day', 'days')}`, bold: true };
  if (r.graceWaiting) {
    return [
      { text: PROGRESS_FLAME + ' ' }, count, { text: ` in a row \u2013 keep it going by ${activity} today` },
      { text: ' (a streak freeze covers yesterday)', dim: true },
    ];
  }
  const pieces = [{ text: PROGRESS_FLAME + ' ' }, count, { text: ' in a row \u2013 keep it going!' }];
  if (r.usedGrace) pieces.push({ text: ' (One streak freeze used)', dim: true });
  return pieces;
}

// The streak card's explanation, which follows the strict-streak setting.
function streakExplanation(strict) {
  return strict
    ? 'Counts the days in a row you met your daily goal (words, or minutes with a time goal): Settings \u2192 Daily time goal.'
    : 'Counts the days in a row Quillbrook saw you add words.';
}

// ---- the completion estimate ----

// labels: {paceLabel ("words/day" or "edited words/day"), goalReachedLabel}.
function renderEstimate(result, labels, icon, locale) {
  const r = result && typeof result === 'object' ? result : {};
  const l = labels || {};
  switch (r.status) {
    case 'reached':
      return [{ text: (icon || PROGRESS_CELEBRATE) + ' ' }, { text: l.goalReachedLabel || '', bold: true }];
    case 'insufficient':
      return [{ text: `Keep tracking \u2013 the estimate needs a week of history (day ${r.daysSpanned} of ${MIN_DAYS_FOR_ESTIMATE} so far).` }];
    case 'ok':
      return [
        { text: `At your recent pace (~${progressNum(r.avgPerDay, locale)} ${l.paceLabel}), you\u2019re on track for around ` },
        { text: formatEstimatedDate(r.completionDate, locale), bold: true },
        { text: ` (~${progressNum(r.daysNeeded, locale)} ${progressPlural(r.daysNeeded, 'day', 'days')}, based on the last ${r.daysTracked} days tracked).` },
      ];
    default:
      return [{ text: 'No forward progress over the tracked period yet \u2013 can\u2019t estimate a completion date.' }];
  }
}

// One line for a manuscript in the manuscripts list.
// summary: {goal, total, daysSince, history}.
function shortEstimate(summary, locale, today) {
  const s = summary && typeof summary === 'object' ? summary : {};
  const est = estimateCompletion(s.history, s.total, s.goal, today);
  if (est.status === 'reached') return [{ text: `${PROGRESS_CELEBRATE} Goal reached` }];
  if (typeof s.daysSince === 'number' && s.daysSince > MIN_DAYS_FOR_ESTIMATE) {
    return [{ text: `No tracking in ${s.daysSince} days` }];
  }
  if (est.status === 'ok') return [{ text: 'On track for ' }, { text: formatEstimatedDate(est.completionDate, locale), bold: true }];
  if (est.status === 'insufficient') {
    return [{ text: `Estimate needs a week of history (day ${est.daysSpanned} of ${MIN_DAYS_FOR_ESTIMATE})` }];
  }
  return [{ text: 'No forward progress yet' }];
}

// ---- a manuscript's due date ----

// The due day as a day key: a bare "YYYY-MM-DD" is that local day; another
// text is read as a date; null when it is none.
function progressDueDay(due) {
  if (typeof due !== 'string' || due.trim() === '') return null;
  const text = due.trim();
  if (/^\d{4}-\d{2}-\d{2}$/.test(text)) return statsNoonOf(text) ? text : null;
  const parsed = new Date(text);
  return Number.isNaN(parsed.getTime()) ? null : localDateStr(parsed);
}

// The weekdays (0 = Sunday) a manuscript is written on; every day when none are given.
function progressWriteDays(writeDays) {
  const days = new Set();
  for (const d of Array.isArray(writeDays) ? writeDays : []) {
    if (Number.isInteger(d) && d >= 0 && d <= 6) days.add(d);
    else if (typeof d === 'string') {
      const at = PROGRESS_DAY_NAMES.indexOf(d.trim().slice(0, 3).toLowerCase());
      if (at >= 0) days.add(at);
    }
  }
  return days.size === 0 ? new Set([0, 1, 2, 3, 4, 5, 6]) : days;
}

// The due-date line for a manuscript with a due date and words still to go, or null.
function renderDueDateNote(manuscript, total, goal, today, locale) {
  if (!manuscript || typeof manuscript !== 'object') return null;
  if (!(typeof goal === 'number' && typeof total === 'number' && goal > total)) return null;
  const due = progressDueDay(manuscript.dueDate);
  if (due === null) return null;
  const from = today === undefined ? localDateStr() : today;
  const dateText = formatEstimatedDate(due, locale);
  if (due < from) return [{ br: true }, { text: `Your due date (${dateText}) has passed.`, dim: true }];
  const weekdays = progressWriteDays(manuscript.writeDays);
  let days = 0;
  let day = from;
  for (let step = 0; step < PROGRESS_DUE_STEPS && day !== null && day <= due; step++) {
    if (weekdays.has(statsNoonOf(day).getDay())) days++;
    day = statsShiftDay(day, 1);
  }
  // A due day still ahead always leaves at least one day to write on.
  const perDay = Math.ceil((goal - total) / Math.max(1, days));
  return [
    { br: true },
    { text: `To finish by your due date (${dateText}): about `, dim: true },
    { text: progressNum(perDay, locale), bold: true, dim: true },
    { text: ' words per writing day.', dim: true },
  ];
}

// ---- which goals a document shows ----

// A document in a manuscript (its summary loaded and listing the document)
// shows and measures against the manuscript's goals.
function goalsAreManuscripts(manuscript, summary, docKey) {
  return Boolean(manuscript && summary && typeof docKey === 'string'
    && Array.isArray(manuscript.docKeys) && manuscript.docKeys.includes(docKey));
}

function bookGoalWords(manuscript, summary, docKey, docGoal) {
  if (!goalsAreManuscripts(manuscript, summary, docKey)) return docGoal;
  return cleanGoal(manuscript.goal) ?? PROGRESS_BOOK_GOAL;
}

// The document is one of several in its manuscript: the outline is the book's.
function manuscriptOutlineInUse(summary, manuscript, docKey) {
  return goalsAreManuscripts(manuscript, summary, docKey) && manuscript.docKeys.length > 1;
}

// The whole-manuscript check is offered for a document of a manuscript of several.
function msCheckShown(summary, manuscript, docKey) {
  return manuscriptOutlineInUse(summary, manuscript, docKey);
}

// ---- personal records ----

const RECORD_MIN = Object.freeze({ day: 100, streak: 3, sprint: 50 });
const CELEBRATION_KEEP = 30;

// Each record's keys in the document's `records`: its value, the day it was
// last raised, the value it replaced before that day with that value's day,
// and the mark left when the writer put it back.
const RECORD_DEFS = Object.freeze([
  ['writeDay', 'Best writing day', 'bestWriteDayWords', 'bestWriteDayDate', 'bestWriteDayPrev', 'day', 'words in one day'],
  ['editDay', 'Best editing day', 'bestEditDayWords', 'bestEditDayDate', 'bestEditDayPrev', 'day', 'words edited in one day'],
  ['revisedDay', 'Most words revised in a day', 'mostRevisedDayWords', 'mostRevisedDayDate', 'mostRevisedDayPrev', 'day', 'words revised in one day'],
  ['removedDay', 'Most words removed in a day', 'mostRemovedDayWords', 'mostRemovedDayDate', 'mostRemovedDayPrev', 'day', 'words removed in one day'],
  ['writeStreak', 'Longest writing streak', 'longestWriteStreak', 'longestWriteStreakDate', 'longestWriteStreakPrev', 'streak', 'days in a row'],
  ['editStreak', 'Longest editing streak', 'longestEditStreak', 'longestEditStreakDate', 'longestEditStreakPrev', 'streak', 'days in a row'],
].map(([id, label, value, date, prev, kind, unit]) => Object.freeze({
  id, label, value, date, prev, prevDate: prev + 'Date', reset: prev.replace(/Prev$/, 'Reset'),
  min: RECORD_MIN[kind], isStreak: kind === 'streak', unit,
})));

function recordDefOf(idOrKey) {
  return RECORD_DEFS.find((d) => d.id === idOrKey || d.value === idOrKey) || null;
}

function progressRecordNum(v) {
  return typeof v === 'number' && Number.isFinite(v) ? v : 0;
}

// A sprint's minutes as stored: a number, or (as earlier versions stored it) its digits as text.
function progressSprintMinutes(v) {
  if (typeof v === 'string' && /^\s*\d{1,6}\s*$/.test(v)) return Number(v);
  return progressRecordNum(v);
}

// The records raised to `value` (`updateRecord`): the new records, or null
// when nothing changes (not above the record, or the record put back today).
function raiseRecord(records, def, value, today) {
  const r = records && typeof records === 'object' ? records : {};
  if (!def || !(typeof value === 'number' && Number.isFinite(value)) || putBackToday(r, def, today)) return null;
  const current = progressRecordNum(r[def.value]);
  if (!(value > current)) return null;
  const out = { ...r };
  if (r[def.date] !== today) {
    // The first improvement today keeps the record it beat, with that record's day.
    const beaten = recordDate(r, def);
    out[def.prev] = current;
    if (current > 0 && beaten !== null) out[def.prevDate] = beaten;
    else delete out[def.prevDate];
  }
  out[def.value] = value;
  out[def.date] = today;
  return out;
}

// A day record that may come back down while it is still that day
// (`updateDayRecord`), never below the record before today.
function settleDayRecord(records, def, value, today) {
  const r = records && typeof records === 'object' ? records : {};
  if (!def || !(typeof value === 'number' && Number.isFinite(value)) || putBackToday(r, def, today)) return null;
  if (r[def.date] !== today) return raiseRecord(r, def, value, today);
  const settled = Math.max(progressRecordNum(r[def.prev]), value);
  return settled === r[def.value] ? null : { ...r, [def.value]: settled };
}

// A day record kept by one document: only the document whose count set
// today's value (setBy) may lower it again; any other count only raises it.
// Answers {records: the new records or null, setBy}.
function raiseDocDayRecord(records, def, value, docKey, setBy, today) {
  const r = records && typeof records === 'object' ? records : {};
  if (!def) return { records: null, setBy };
  const before = progressRecordNum(r[def.value]);
  const next = r[def.date] === today && setBy === docKey
    ? settleDayRecord(r, def, value, today)
    : raiseRecord(r, def, value, today);
  const now = next || r;
  const raisedByThis = now[def.date] === today && now[def.value] === value && value > before;
  return { records: next, setBy: raisedByThis ? docKey : setBy };
}

// The record put back to the one before it (`undoRecord`): it keeps that
// record's day when known, and cannot be set again for the rest of the day.
function putBackRecord(records, def, now) {
  const r = records && typeof records === 'object' ? records : {};
  const out = { ...r };
  const taken = progressRecordNum(r[def.value]);
  const prev = progressRecordNum(r[def.prev]);
  const prevDate = r[def.prevDate];
  if (prev > 0) out[def.value] = prev;
  else delete out[def.value];
  if (prev > 0 && statsNoonOf(prevDate) !== null) out[def.date] = prevDate;
  else delete out[def.date];
  out[def.prev] = 0;
  delete out[def.prevDate];
  out[def.reset] = { at: now, from: taken };
  return out;
}

// The question asked before a record is put back.
function putBackQuestion(records, def, locale) {
  const r = records && typeof records === 'object' ? records : {};
  const prev = progressRecordNum(r[def.prev]);
  const what = prev > 0 ? `put back the record before it (${progressNum(prev, locale)})` : 'put back no record';
  return `${def.label}: ${what} in place of ${progressNum(progressRecordNum(r[def.value]), locale)}? `
    + 'Do this when the number came from a count that wasn\u2019t right. For the rest of today, this record can\u2019t be set again.';
}

// Every record with a value, the best sprint last: {id, label, value, unit,
// date, prev, isStreak, beat}; beat when raised today over an earlier record
// by at least its minimum.
function recordList(records, sprintRecord, today) {
  const r = records && typeof records === 'object' ? records : {};
  const list = [];
  for (const def of RECORD_DEFS) {
    const value = progressRecordNum(r[def.value]);
    if (value <= 0) continue;
    const prev = progressRecordNum(r[def.prev]);
    list.push({
      id: def.id, label: def.label, value, unit: def.unit, date: recordDate(r, def), prev, isStreak: def.isStreak,
      beat: r[def.date] === today && prev > 0 && value > prev && value >= def.min,
    });
  }
  const sprint = sprintRecord && typeof sprintRecord === 'object' ? sprintRecord : {};
  const words = progressRecordNum(sprint.words);
  if (words > 0) {
    const minutes = progressSprintMinutes(sprint.minutes);
    const prev = progressRecordNum(sprint.prevWords);
    list.push({
      id: 'sprint', label: 'Best sprint', value: words, unit: `words in a ${minutes}-minute sprint`,
      date: statsNoonOf(sprint.date) !== null ? sprint.date : null, prev, isStreak: false, minutes,
      beat: sprint.date === today && prev > 0 && words > prev && words >= RECORD_MIN.sprint,
    });
  }
  return list;
}

// One line of the records card.
function recordLine(entry, locale) {
  const n = progressNum(entry.value, locale);
  const date = formatRecordDate(entry.date, locale);
  const on = date ? ` (${date})` : '';
  switch (entry.id) {
    case 'writeDay': return `Best writing day: ${n} words${on}`;
    case 'editDay': return `Best editing day: ${n} words${on}`;
    case 'revisedDay': return `Most words revised in a day: ${n}${on}`;
    case 'removedDay': return `Most words removed in a day: ${n}${on}`;
    case 'writeStreak': return `Longest writing streak: ${n} ${progressPlural(entry.value, 'day', 'days')}`;
    case 'editStreak': return `Longest editing streak: ${n} ${progressPlural(entry.value, 'day', 'days')}`;
    default: return `Best sprint: ${n} ${progressPlural(entry.value, 'word', 'words')} in ${progressNum(entry.minutes, locale)} ${progressPlural(entry.minutes, 'minute', 'minutes')}${on}`;
  }
}

// ---- celebrations ----

function celebrationKey(entry) {
  return `${entry.id}:${entry.date}`;
}

function cleanCelebrationState(v) {
  const src = v && typeof v === 'object' && !Array.isArray(v) ? v : {};
  const list = (x) => (Array.isArray(x) ? x.filter((k) => typeof k === 'string') : []).slice(-CELEBRATION_KEEP);
  return { seen: list(src.seen), dismissed: list(src.dismissed) };
}

// The records beaten today and not dismissed.
function freshRecords(list, state) {
  const dismissed = new Set(cleanCelebrationState(state).dismissed);
  return list.filter((e) => e.beat && !dismissed.has(celebrationKey(e)));
}

// The banner's words for the first fresh record, and how many more there are.
function celebrationText(fresh, locale) {
  const first = fresh[0];
  const more = fresh.length - 1;
  return {
    title: '\u{1F3C6} New personal record!',
    line: `${first.label}: ${progressNum(first.value, locale)} (previous best ${progressNum(first.prev, locale)})`,
    more: more > 0 ? `(+${more} more ${progressPlural(more, 'record', 'records')})` : '',
  };
}

const CONFETTI_PIECES = 36;
const CONFETTI_COLOURS = Object.freeze(['#f5c542', '#ef6f6f', '#60a5fa']);

// The confetti's pieces from a source of numbers in [0, 1): each at a place
// across the page, with its drift, turn, fall time (1.6 to 3 s) and start (within 0.4 s).
function confettiPieces(random, themeColours) {
  const colours = [...(Array.isArray(themeColours) ? themeColours.filter(Boolean) : []), ...CONFETTI_COLOURS];
  const pieces = [];
  for (let i = 0; i < CONFETTI_PIECES; i++) {
    pieces.push({
      left: random() * 100,
      drift: (random() - 0.5) * 160,
      rotate: (random() - 0.5) * 1440,
      duration: 1.6 + random() * 1.4,
      delay: random() * 0.4,
      colour: colours[Math.floor(random() * colours.length) % colours.length],
    });
  }
  return pieces;
}

// ---- moments ----

const MOMENTS_SEEN_MAX = 300;
const REMINDERS_MAX = 3;
const RATE_DAYS = 7;
const RATE_BADGE_DAYS = 3;
const MOMENT_LABEL_MAX = 40;

// The moments closed, with the day each was closed (or a remembered count),
// and `key` added last; the oldest entries go first past 300.
function momentsSeenWith(seen, key, value) {
  const out = {};
  for (const k of Object.keys(seen && typeof seen === 'object' ? seen : {})) if (k !== key && k !== '__proto__') out[k] = seen[k];
  out[key] = value;
  const keys = Object.keys(out);
  for (let i = 0; i < keys.length - MOMENTS_SEEN_MAX; i++) delete out[keys[i]];
  return out;
}

// Now rounded to the quarter hour as "HH:MM", wrapping past midnight.
function quarterHourOf(date) {
  const minutes = Math.round((date.getHours() * 60 + date.getMinutes()) / 15) * 15 % 1440;
  return `${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`;
}

// The writing reminders with one more at `time`, or null once there are three.
function reminderAdded(reminders, time, id) {
  const list = Array.isArray(reminders) ? reminders : [];
  return list.length >= REMINDERS_MAX ? null : [...list, { id, time }];
}

function momentShortLabel(label) {
  const chars = Array.from(String(label).trim());
  return chars.length <= MOMENT_LABEL_MAX ? chars.join('') : chars.slice(0, MOMENT_LABEL_MAX - 1).join('') + '\u2026';
}

// A chapter finished: Bird's Eye lists exactly one chapter more than it did
// for this document. chapters: [{label, words}]; remembered: the count kept,
// or undefined. Answers {moment (or null), count}.
function chapterMoment(chapters, remembered, docKey, locale) {
  const list = Array.isArray(chapters) ? chapters : [];
  const count = list.length;
  if (typeof remembered !== 'number' || count < 2 || count !== remembered + 1) return { moment: null, count };
  const done = list[count - 2];
  const before = list.slice(0, count - 2);
  const words = progressRecordNum(done.words);
  let compare = '';
  if (before.length > 0) {
    const average = before.reduce((sum, c) => sum + progressRecordNum(c.words), 0) / before.length;
    if (words > average * 1.15) compare = 'That\u2019s longer than your average chapter. ';
    else if (words < average * 0.85) compare = 'That\u2019s shorter than your average chapter. ';
    else compare = 'About as long as your average chapter. ';
  }
  return {
    count,
    moment: {
      id: `chapter:${docKey}:${textHash(keyText(done.label))}`,
      title: `${momentShortLabel(done.label)} is done: ${progressNum(words, locale)} words.`,
      body: compare + 'Bird\u2019s Eye has it with the others.',
      link: null,
      actions: [['Open in Edit', 'chapter', done.label]],
    },
  };
}

// The first line of the rating moment, or null when nothing calls for one.
function rateLine(ctx) {
  const earned = ctx.earned && typeof ctx.earned === 'object' ? ctx.earned : {};
  for (const id of RATE_BADGES) {
    const e = earned[id];
    const ago = e ? statsDaysFromTo(e.date, ctx.today) : NaN;
    if (ago >= 0 && ago < RATE_BADGE_DAYS) return `You earned ${ALL_BADGES.find((b) => b.id === id).name}.`;
  }
  if (ctx.streak >= RATE_DAYS) return `${ctx.streak} days in a row.`;
  if (ctx.writeDays >= RATE_DAYS) return `${ctx.writeDays} days of writing.`;
  return null;
}

function goalMomentId(docKey, today) {
  return `goal:${docKey}:${today}`;
}

// The one moment to show, by precedence, or null. ctx: {tab, docKey, today,
// seen, goalMet, wordsToday, goal, minutes, streak, slips (null: none known),
// share, remindSet (a time, or null), reminders, reminderTime, reminderShown,
// earned, writeDays, goalShownToday, chapter (from chapterMoment), structure,
// siteName, reviewAddress, locale}.
function chooseMoment(ctx) {
  const seen = ctx.seen && typeof ctx.seen === 'object' ? ctx.seen : {};
  if (ctx.tab === 'edit') {
    if (Object.hasOwn(seen, 'editIntro')) return null;
    return {
      id: 'editIntro',
      title: 'Every chapter, five passes, more than 90 things to look for.',
      body: 'Start at the top with the shape of the book, then work down to the words. Tick a scene when a pass is done on it; once its checks are all green, it ticks itself.',
      link: null,
      actions: ctx.structure ? [['Start with Structure', 'structure']] : [],
    };
  }
  const goalId = goalMomentId(ctx.docKey, ctx.today);
  if (ctx.goalMet && !Object.hasOwn(seen, goalId)) {
    const byMinutes = ctx.wordsToday < ctx.goal;
    let title = byMinutes ? `${minutesText(ctx.minutes)} of writing today.` : `${progressNum(ctx.wordsToday, ctx.locale)} words today.`;
    if (ctx.streak > 1) title += ` That\u2019s ${ctx.streak} days in a row.`;
    const slips = Array.isArray(ctx.slips) ? ctx.slips : null;
    let body = '';
    if (slips && slips.length === 0) body = 'A quick look at today\u2019s words: no slips.';
    else if (slips) body = `A quick look at today\u2019s words: ${slips.map((s) => s.text).join(' ')}.`;
    const actions = [];
    if (ctx.share) actions.push(['Share', 'share']);
    if (slips && slips.length > 0) actions.push([slips.length === 1 ? 'Show the slip' : 'Show the slips', 'slips']);
    return { id: goalId, title, body, link: null, actions };
  }
  if (ctx.remindSet) {
    return {
      id: 'remindSet',
      title: `Reminder set for ${ctx.remindSet}.`,
      body: 'Only on days your goal isn\u2019t met by then. Change it under Plan \u2192 Writing reminders.',
      link: null,
      actions: [],
    };
  }
  if (!Object.hasOwn(seen, 'remindAsk') && ctx.reminders === 0 && ctx.goalMet && Object.hasOwn(seen, goalId)) {
    return {
      id: 'remindAsk',
      title: 'Write at this time tomorrow?',
      body: 'Quillbrook can remind you, on days your goal isn\u2019t met by then.',
      link: null,
      actions: [[`Remind me at ${ctx.reminderShown}`, 'remind', ctx.reminderTime], ['Not now', 'close']],
    };
  }
  if (!Object.hasOwn(seen, 'rateAsk') && !ctx.goalShownToday) {
    const first = rateLine(ctx);
    if (first) {
      return {
        id: 'rateAsk',
        title: `${first} Is Quillbrook helping?`,
        body: `A review on ${ctx.siteName} helps other writers find it. It takes a minute.`,
        link: ['Write a review', ctx.reviewAddress],
        actions: [['Not now', 'close']],
      };
    }
  }
  return ctx.chapter || null;
}
