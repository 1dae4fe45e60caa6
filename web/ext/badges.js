'use strict';
// The badges and the counters they are measured by: words by day across
// documents (a manuscript's words moved between its chapters are no new
// writing), lifetime words, the day's roll-over, the counters each feature
// adds to, and earning. Pure functions over the stored `achievements` stats;
// callers store what they return.

const LIFETIME_DAYS = 60;
const DAY_DOCS_KEEP = 14;
const ACH_DAYS_KEEP = 400;
const ADDED_COUNTERS = Object.freeze(['sprintsCompleted', 'focusSessions', 'proAnalyses', 'shares', 'fixes', 'msChecks', 'fieldGuides']);
// Counters of versions before the best streaks were rebuilt.
const ACH_OLD_FIELDS = Object.freeze(['streakCount', 'lastWriteDate', 'editStreakCount']);
const RATE_BADGES = Object.freeze(['finish', 'finalDraft', 'cleanChapter', 'halfway', 'slipHunter']);

const ALL_BADGES = Object.freeze([
  ['firstWords', '\u270D\uFE0F', 'First Words', 'Write your first words with Quillbrook.', 1, 'lifetimeWords'],
  ['words1k', '\u{1F4D6}', '1,000 Club', 'Write 1,000 words in total.', 1000, 'lifetimeWords'],
  ['words10k', '\u{1F4DA}', 'Ten Thousand', 'Write 10,000 words in total.', 10000, 'lifetimeWords'],
  ['words50k', '\u{1F3D4}\uFE0F', 'Novel Territory', 'Write 50,000 words in total.', 50000, 'lifetimeWords'],
  ['words100k', '\u{1F451}', 'Century', 'Write 100,000 words in total.', 100000, 'lifetimeWords'],
  ['goalGetter', '\u{1F3AF}', 'Goal Getter', 'Hit your daily writing goal.', 1, 'goalDays'],
  ['goalHabit', '\u{1F5D3}\uFE0F', 'Goal Habit', 'Hit your daily goal on 7 different days.', 7, 'goalDays'],
  ['day500', '\u26A1', '500 in a Day', 'Write 500 words in a single day.', 500, 'bestDayWords'],
  ['day2000', '\u{1F680}', '2,000 in a Day', 'Write 2,000 words in a single day.', 2000, 'bestDayWords'],
  ['streak3', '\u{1F525}', 'Warming Up', 'Reach a 3-day writing streak.', 3, 'maxStreak'],
  ['streak7', '\u{1F31F}', 'Week Warrior', 'Reach a 7-day writing streak.', 7, 'maxStreak'],
  ['streak14', '\u{1F4AA}', 'Fortnight Force', 'Reach a 14-day writing streak.', 14, 'maxStreak'],
  ['streak30', '\u{1F3C6}', 'Unstoppable', 'Reach a 30-day writing streak.', 30, 'maxStreak'],
  ['sprint1', '\u23F1\uFE0F', 'First Sprint', 'Run a Sprint to the end of the timer.', 1, 'sprintsCompleted'],
  ['sprint300', '\u{1F3C3}', 'Sprint Champion', 'Write 300+ words in a single Sprint.', 300, 'bestSprintWords'],
  ['edit1', '\u270F\uFE0F', 'Red Pen', 'Tick your first scene in the Edit tab.', 1, 'editSaves'],
  ['edit1000', '\u{1F9F9}', 'Deep Edit', 'Edit 1,000 words in a single day.', 1000, 'bestEditDay'],
  ['editStreak3', '\u{1F4DD}', 'Edit Streak', 'Reach a 3-day editing streak.', 3, 'maxEditStreak'],
  ['halfway', '\u{1F317}', 'Halfway There', 'Reach 50% of your total word count goal.', 1, 'flags.halfway'],
  ['finish', '\u{1F3C1}', 'Finish Line', 'Reach your total word count goal.', 1, 'flags.finish'],
  ['sharer', '\u{1F4E3}', 'Show & Tell', 'Share your progress.', 1, 'shares'],
  ['words250k', '\u{1F3DB}\uFE0F', 'Epic Saga', 'Write 250,000 words in total.', 250000, 'lifetimeWords'],
  ['words500k', '\u{1F30B}', 'Half a Million', 'Write 500,000 words in total.', 500000, 'lifetimeWords'],
  ['words1m', '\u{1F48E}', 'Millionaire Writer', 'Write 1,000,000 words in total.', 1000000, 'lifetimeWords'],
  ['goal30', '\u{1F947}', 'Goal Master', 'Hit your daily goal on 30 different days.', 30, 'goalDays'],
  ['goal100', '\u{1F396}\uFE0F', 'Goal Centurion', 'Hit your daily goal on 100 different days.', 100, 'goalDays'],
  ['goal365', '\u{1F4C5}', 'Year of Goals', 'Hit your daily goal on 365 different days.', 365, 'goalDays'],
  ['day5000', '\u{1F32A}\uFE0F', '5,000 in a Day', 'Write 5,000 words in a single day.', 5000, 'bestDayWords'],
  ['day10000', '\u2604\uFE0F', '10,000 in a Day', 'Write 10,000 words in a single day.', 10000, 'bestDayWords'],
  ['streak21', '\u{1F9E0}', 'Habit Formed', 'Reach a 21-day writing streak.', 21, 'maxStreak'],
  ['streak60', '\u26F0\uFE0F', 'Two-Month Titan', 'Reach a 60-day writing streak.', 60, 'maxStreak'],
  ['streak100', '\u{1F4AF}', 'Centurion Streak', 'Reach a 100-day writing streak.', 100, 'maxStreak'],
  ['streak180', '\u{1F30D}', 'Half-Year Hero', 'Reach a 180-day writing streak.', 180, 'maxStreak'],
  ['streak365', '\u{1F31E}', 'Year of Words', 'Reach a 365-day writing streak.', 365, 'maxStreak'],
  ['sprintAce', '\u{1F3CE}\uFE0F', 'Sprint Ace', 'Write 500+ words in a single Sprint.', 500, 'bestSprintWords'],
  ['sprint1000', '\u{1F684}', 'Thousand-Word Sprint', 'Write 1,000+ words in a single Sprint.', 1000, 'bestSprintWords'],
  ['sprint2000', '\u{1F6F8}', 'Warp Speed', 'Write 2,000+ words in a single Sprint.', 2000, 'bestSprintWords'],
  ['sprintReg', '\u{1F501}', 'Sprint Regular', 'Complete 10 Sprints.', 10, 'sprintsCompleted'],
  ['sprintVet', '\u{1F94B}', 'Sprint Veteran', 'Complete 50 Sprints.', 50, 'sprintsCompleted'],
  ['sprintLegend', '\u{1F985}', 'Sprint Legend', 'Complete 100 Sprints.', 100, 'sprintsCompleted'],
  ['sprintImmortal', '\u{1F320}', 'Sprint Immortal', 'Complete 250 Sprints.', 250, 'sprintsCompleted'],
  ['focus5', '\u{1F3A7}', 'Focus Devotee', 'Enter Focus Mode 5 times.', 5, 'focusSessions'],
  ['prose10', '\u{1F50D}', 'Prose Polisher', 'Run the full Prose Analysis 10 times.', 10, 'proAnalyses'],
  ['polishScene', '\u2728', 'Polished Scene', 'Tick a scene in all five editing passes.', 1, 'polishedScenes'],
  ['cleanChapter', '\u{1F4D7}', 'Clean Chapter', 'Tick every scene of a chapter in all five passes.', 1, 'cleanChapters'],
  ['finalDraft', '\u{1F4DC}', 'Final Draft', 'Tick every scene of a book of three or more chapters in all five passes.', 1, 'finalDrafts'],
  ['slipHunter', '\u{1FAA4}', 'Slip Hunter', 'Fix 100 findings with Fix.', 100, 'fixes'],
  ['slipSlayer', '\u2694\uFE0F', 'Slip Slayer', 'Fix 1,000 findings with Fix.', 1000, 'fixes'],
  ['msMaker', '\u{1F4DA}', 'Manuscript Maker', 'Make your first manuscript.', 1, 'maxManuscripts'],
  ['wholeBook', '\u{1F52D}', 'Whole-Book Reader', 'Check a whole manuscript at once 10 times.', 10, 'msChecks'],
  ['fullCast', '\u{1F3AD}', 'Full Cast', 'Track 5 characters.', 5, 'maxCast'],
  ['ensemble', '\u{1F465}', 'Ensemble', 'Track 15 characters.', 15, 'maxCast'],
  ['cartographer', '\u{1F5FA}\uFE0F', 'Cartographer', 'Put 10 places in Places.', 10, 'maxPlaces'],
  ['lexicographer', '\u{1F4D6}', 'Lexicographer', 'Put 10 words in your Glossary.', 10, 'maxGlossary'],
  ['fieldNotes', '\u{1F9ED}', 'Field Notes', 'Make your first Field Guide.', 1, 'fieldGuides'],
  ['plotter', '\u{1F5C2}\uFE0F', 'Plotter', 'Plan 10 scenes in Your plan.', 10, 'maxPlanned'],
  ['onPlan', '\u{1F3AF}', 'On Plan', 'Write 10 scenes from your plan.', 10, 'maxPlanWritten'],
  ['beatByBeat', '\u{1F941}', 'Beat by Beat', 'Mark every beat of a story structure.', 1, 'beatsAll'],
  ['deepFocus', '\u{1F9D8}', 'Deep Focus', 'Spend an hour in Focus Mode in one go.', 60, 'longestFocus'],
].map(([id, icon, name, desc, target, counter], at, all) => Object.freeze({
  id, icon, name, desc, target, counter, feature: at >= all.findIndex((b) => b[0] === 'focus5'),
})));

// ---- small pieces ----

function achNum(v) {
  return typeof v === 'number' && Number.isFinite(v) ? v : 0;
}

function achMap(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v) ? v : {};
}

function achDefaults() {
  return {
    lifetimeWords: 0, today: null, days: {}, dayDocs: {}, goalDays: 0, lastGoalDate: null, bestDayWords: 0, bestEditDay: 0,
    maxStreak: 0, maxEditStreak: 0, sprintsCompleted: 0, bestSprintWords: 0, editSaves: 0, lastEditSaveDate: null,
    focusSessions: 0, proAnalyses: 0, shares: 0, writeDays: {}, editDays: {}, streakFix: 0,
    flags: { halfway: false, finish: false },
  };
}

// Stored stats laid over the defaults, flags too; a fresh copy throughout.
function achStatsFrom(stored) {
  const src = JSON.parse(JSON.stringify(achMap(stored)));
  delete src.__proto__;
  const defaults = achDefaults();
  return { ...defaults, ...src, flags: { ...defaults.flags, ...achMap(src.flags) } };
}

// docKey -> the manuscript it is counted with, from the stored `manuscripts` list.
function achManuscriptOf(manuscripts) {
  const of = new Map();
  for (const ms of Array.isArray(manuscripts) ? manuscripts : []) {
    if (!ms || typeof ms.id !== 'string' || !Array.isArray(ms.docKeys)) continue;
    for (const docKey of ms.docKeys) if (typeof docKey === 'string' && !of.has(docKey)) of.set(docKey, ms.id);
  }
  return of;
}

// ---- words by day ----

// One day's words across documents ({docs, net}): a document alone adds its
// best words of the day; the documents of one manuscript add their bests less
// what moved between them (the smaller of their gains and their losses).
function dayWords(day, manuscriptOf) {
  const d = achMap(day);
  const docs = achMap(d.docs);
  const net = achMap(d.net);
  const of = manuscriptOf instanceof Map ? manuscriptOf : new Map();
  const groups = new Map();
  const group = (docKey) => {
    const id = of.has(docKey) ? 'ms\u0001' + of.get(docKey) : 'doc\u0001' + docKey;
    if (!groups.has(id)) groups.set(id, { members: new Set(), best: 0, gains: 0, losses: 0 });
    const g = groups.get(id);
    g.members.add(docKey);
    return g;
  };
  for (const docKey of Object.keys(docs)) group(docKey).best += Math.max(0, achNum(docs[docKey]));
  for (const docKey of Object.keys(net)) {
    const v = achNum(achMap(net[docKey]).v);
    const g = group(docKey);
    if (v > 0) g.gains += v;
    else g.losses -= v;
  }
  let words = 0;
  for (const g of groups.values()) words += g.members.size === 1 ? g.best : Math.max(0, g.best - Math.min(g.gains, g.losses));
  return words;
}

// The kept days' totals: `days` with `dayDocs`, each the larger; the day held
// as today and days already folded into the base left out.
function dayTotals(stats, manuscriptOf) {
  const days = achMap(stats.days);
  const dayDocs = achMap(stats.dayDocs);
  const held = stats.today && typeof stats.today === 'object' ? stats.today.date : null;
  const folded = typeof stats.foldedUntil === 'string' ? stats.foldedUntil : '';
  const out = {};
  for (const day of new Set([...Object.keys(days), ...Object.keys(dayDocs)])) {
    if (statsNoonOf(day) === null || day === held || (folded && day <= folded)) continue;
    out[day] = Math.max(achNum(days[day]), Object.hasOwn(dayDocs, day) ? dayWords(dayDocs[day], manuscriptOf) : 0);
  }
  return out;
}

function achSum(map) {
  return Object.values(map).reduce((sum, v) => sum + achNum(v), 0);
}

// The words of the days folded away. Stats from before there was a base held
// the kept days inside `lifetimeWords` already, so they are not counted twice.
function lifetimeBaseOf(stats, manuscriptOf) {
  if (typeof stats.lifetimeBase === 'number' && Number.isFinite(stats.lifetimeBase)) return stats.lifetimeBase;
  return Math.max(0, achNum(stats.lifetimeWords) - achSum(dayTotals(stats, manuscriptOf)));
}

function lifetimeWords(stats, manuscriptOf) {
  const kept = lifetimeBaseOf(stats, manuscriptOf) + achSum(dayTotals(stats, manuscriptOf));
  const today = stats.today && typeof stats.today === 'object' ? dayWords(stats.today, manuscriptOf) : 0;
  return Math.max(kept, achNum(stats.lifetimeWords)) + today;
}

// A finished day's documents joined into a day of `dayDocs`: each document's
// larger best, and each net from the later count.
function achJoinDay(into, day) {
  const a = achMap(into);
  const b = achMap(day);
  const docs = { ...achMap(a.docs) };
  for (const [k, v] of Object.entries(achMap(b.docs))) docs[k] = Math.max(achNum(docs[k]), achNum(v));
  const net = { ...achMap(a.net) };
  for (const [k, v] of Object.entries(achMap(b.net))) {
    if (!Object.hasOwn(net, k) || achNum(achMap(v).at) > achNum(achMap(net[k]).at)) net[k] = v;
  }
  return { docs, net };
}

// The day held as today, once another day has begun, goes into the kept days;
// days older than 60 days before today fold into the base.
function rollOverDay(stats, today, manuscriptOf) {
  const held = stats.today && typeof stats.today === 'object' ? stats.today : null;
  if (!held || held.date === today) return stats;
  const base = lifetimeBaseOf(stats, manuscriptOf);
  const s = { ...stats, today: null };
  if (statsNoonOf(held.date) !== null) {
    s.dayDocs = trimHistory({ ...achMap(stats.dayDocs), [held.date]: achJoinDay(achMap(stats.dayDocs)[held.date], held) }, DAY_DOCS_KEEP);
  }
  const totals = dayTotals(s, manuscriptOf);
  if (statsNoonOf(held.date) !== null) totals[held.date] = Math.max(achNum(totals[held.date]), dayWords(held, manuscriptOf));
  const cutoff = statsShiftDay(today, -LIFETIME_DAYS);
  let folded = base;
  for (const day of Object.keys(totals).sort()) {
    if (cutoff === null || day >= cutoff) break;
    folded += totals[day];
    delete totals[day];
    s.foldedUntil = typeof s.foldedUntil === 'string' && s.foldedUntil > day ? s.foldedUntil : day;
  }
  s.days = totals;
  s.lifetimeBase = folded;
  s.lifetimeWords = folded + achSum(totals);
  return s;
}

// ---- what the features note ----

// The Write tab's numbers for the shown document (docKey): its words today,
// the day's percentage (at least 100 when met), the overall percentage, the
// streak shown and its net words today.
function noteWritingStatsIn(stats, n, manuscriptOf) {
  let s = rollOverDay(stats, n.today, manuscriptOf);
  const day = s.today && typeof s.today === 'object' ? s.today : { date: n.today, docs: {}, net: {} };
  const docs = { ...achMap(day.docs), [n.docKey]: Math.max(achNum(achMap(day.docs)[n.docKey]), Math.max(0, achNum(n.wordsToday))) };
  const net = { ...achMap(day.net) };
  if (achNum(achMap(net[n.docKey]).v) !== achNum(n.net) || !Object.hasOwn(net, n.docKey)) net[n.docKey] = { v: achNum(n.net), at: n.now };
  s = { ...s, today: { date: n.today, docs, net } };
  s.bestDayWords = Math.max(achNum(s.bestDayWords), dayWords(s.today, manuscriptOf));
  if (achNum(n.dayPct) >= 100 && s.lastGoalDate !== n.today) {
    s.goalDays = achNum(s.goalDays) + 1;
    s.lastGoalDate = n.today;
  }
  const streaks = [achNum(n.streak)];
  if (achNum(n.wordsToday) > 0) {
    s.writeDays = trimHistory({ ...achMap(s.writeDays), [n.today]: true }, ACH_DAYS_KEEP);
    streaks.push(computeStreak(s.writeDays, n.today).streak);
  }
  s.maxStreak = Math.max(achNum(s.maxStreak), ...streaks);
  const flags = { ...achMap(s.flags) };
  if (achNum(n.overallPct) >= 50) flags.halfway = true;
  if (achNum(n.overallPct) >= 100) flags.finish = true;
  s.flags = flags;
  return s;
}

// A scene ticked in the Edit tab: once a day.
function noteEditSavedIn(stats, today) {
  if (stats.lastEditSaveDate === today) return stats;
  const editDays = trimHistory({ ...achMap(stats.editDays), [today]: true }, ACH_DAYS_KEEP);
  return {
    ...stats, editSaves: achNum(stats.editSaves) + 1, lastEditSaveDate: today, editDays,
    maxEditStreak: Math.max(achNum(stats.maxEditStreak), computeStreak(editDays, today).streak),
  };
}

// Adds to a counter each device keeps its own additions to (rounded; 1 when
// that is not above 0).
function addCountIn(stats, counter, n, deviceId) {
  const rounded = typeof n === 'number' ? Math.round(n) : NaN;
  const add = rounded > 0 ? rounded : 1;
  const s = { ...stats, [counter]: achNum(stats[counter]) + add };
  if (typeof deviceId === 'string' && deviceId !== '') {
    if (Object.keys(achMap(stats.countBase)).length === 0) {
      s.countBase = Object.fromEntries(ADDED_COUNTERS.map((c) => [c, achNum(stats[c])]));
    }
    const byDevice = achMap(stats.byDevice);
    const mine = achMap(byDevice[deviceId]);
    s.byDevice = { ...byDevice, [deviceId]: { ...mine, [counter]: achNum(mine[counter]) + add } };
  }
  return s;
}

// Keeps the largest value ever seen.
function noteMaxStatIn(stats, counter, value) {
  if (!(typeof value === 'number' && value > 0 && value > achNum(stats[counter]))) return stats;
  return { ...stats, [counter]: value };
}

// ---- earning ----

// Each badge's counter as it stands (lifetime words worked out once).
function badgeValues(stats, manuscriptOf) {
  let lifetime = null;
  return (badge) => {
    if (badge.counter === 'lifetimeWords') {
      if (lifetime === null) lifetime = lifetimeWords(stats, manuscriptOf);
      return lifetime;
    }
    if (badge.counter.startsWith('flags.')) return achMap(stats.flags)[badge.counter.slice(6)] === true ? 1 : 0;
    return achNum(stats[badge.counter]);
  };
}

// The shown document's records raise the best streaks and days.
function foldRecordsIn(stats, records) {
  const r = achMap(records);
  const s = { ...stats };
  for (const [counter, key] of [['maxStreak', 'longestWriteStreak'], ['maxEditStreak', 'longestEditStreak'],
    ['bestDayWords', 'bestWriteDayWords'], ['bestEditDay', 'bestEditDayWords']]) {
    s[counter] = Math.max(achNum(s[counter]), achNum(r[key]));
  }
  return s;
}

// Every badge not yet earned whose counter reaches its target: {earned, newly}.
function earnBadges(stats, earned, today, manuscriptOf) {
  const out = { ...achMap(earned) };
  const newly = [];
  const value = badgeValues(stats, manuscriptOf);
  for (const badge of ALL_BADGES) {
    if (Object.hasOwn(out, badge.id)) continue;
    if (value(badge) >= badge.target) {
      out[badge.id] = { date: today, seen: false };
      newly.push(badge.id);
    }
  }
  return { earned: out, newly };
}

// The one-time rebuild of the best streaks from every document's days and
// records: a streak badge the rebuilt streak no longer reaches is taken back.
// docs: the stored document records.
function rebuildStreaksIn(stats, earned, docs, today) {
  let writeDays = { ...achMap(stats.writeDays) };
  let editDays = { ...achMap(stats.editDays) };
  let longestWrite = 0;
  let longestEdit = 0;
  for (const record of Array.isArray(docs) ? docs : []) {
    const r = achMap(record);
    const activity = achMap(r.writeActivityHistory);
    for (const day of Object.keys(activity)) if (activity[day] && statsNoonOf(day) !== null) writeDays[day] = true;
    for (const day of Object.keys(editStreakDays(r, today))) editDays[day] = true;
    longestWrite = Math.max(longestWrite, achNum(achMap(r.records).longestWriteStreak));
    longestEdit = Math.max(longestEdit, achNum(achMap(r.records).longestEditStreak));
  }
  writeDays = trimHistory(writeDays, ACH_DAYS_KEEP);
  editDays = trimHistory(editDays, ACH_DAYS_KEEP);
  const s = {
    ...stats, writeDays, editDays, streakFix: 1,
    maxStreak: Math.max(longestWrite, longestStreakIn(writeDays)),
    maxEditStreak: Math.max(longestEdit, longestStreakIn(editDays)),
  };
  for (const field of ACH_OLD_FIELDS) delete s[field];
  const kept = { ...achMap(earned) };
  for (const badge of ALL_BADGES) {
    if ((badge.counter === 'maxStreak' || badge.counter === 'maxEditStreak') && achNum(s[badge.counter]) < badge.target) {
      delete kept[badge.id];
    }
  }
  return { stats: s, earned: kept };
}

// ---- what the banner and the panel show ----

function unseenBadges(earned) {
  const e = achMap(earned);
  return ALL_BADGES.filter((b) => Object.hasOwn(e, b.id) && e[b.id] && e[b.id].seen !== true);
}

// The badge banner's words: one badge by name, several by count and the first three.
function badgeBannerText(unseen) {
  if (unseen.length === 0) return null;
  if (unseen.length === 1) return { title: `${unseen[0].icon} New badge: ${unseen[0].name}`, line: unseen[0].desc, one: unseen[0] };
  const names = unseen.slice(0, 3).map((b) => `${b.icon} ${b.name}`).join(' \u00B7 ');
  const more = unseen.length > 3 ? ` +${unseen.length - 3} more` : '';
  return { title: `\u{1F3C5} ${unseen.length} new badges!`, line: names + more, one: null };
}

// The badges panel's sections: earned (newest first); writing badges still to
// earn, closest to their target first; the feature badges still to earn.
function badgeSections(stats, earned, manuscriptOf) {
  const e = achMap(earned);
  const value = badgeValues(stats, manuscriptOf);
  const progress = (b) => Math.min(1, value(b) / b.target);
  const at = new Map(ALL_BADGES.map((b, i) => [b.id, i]));
  const got = ALL_BADGES.filter((b) => Object.hasOwn(e, b.id) && e[b.id])
    .sort((a, b) => String(e[b.id].date || '').localeCompare(String(e[a.id].date || '')) || at.get(a.id) - at.get(b.id));
  const todo = (feature) => ALL_BADGES.filter((b) => b.feature === feature && !Object.hasOwn(e, b.id))
    .sort((a, b) => progress(b) - progress(a) || at.get(a.id) - at.get(b.id));
  return { earned: got, writing: todo(false), feature: todo(true) };
}

// A badge's progress as shown: the value held at the target.
function badgeProgress(stats, badge, manuscriptOf) {
  const value = Math.min(badge.target, Math.floor(badgeValues(stats, manuscriptOf)(badge)));
  return { value, target: badge.target, share: value / badge.target };
}
