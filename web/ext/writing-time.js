'use strict';
// Minutes of writing and the days the daily goal was met, kept in storage one
// note at a time; and the panel's copies of them and of the time goal, which
// follow storage as it changes.

const WRITING_TIME_KEY = 'writingTime';
const TIME_GOAL_KEY = 'timeGoal';
const GOAL_DAYS_KEY = 'goalMetDays';
const WTIME_WORD_GOAL = 1000;

// Each store is changed by one step at a time, so two notes in one minute
// never read and write the same key at once; a failed step never stops the next.
let writingTimeChain = Promise.resolve();
let goalDaysChain = Promise.resolve();

function wtimeIsMap(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

// A minute of writing ("typing") or with the document open ("open") for a
// document; when it was new, the document's day is checked against its goal.
function noteWritingTime(kind, docKey) {
  const step = writingTimeChain.then(async () => {
    const got = await chrome.storage.local.get(WRITING_TIME_KEY);
    const log = noteWritingMinute(got ? got[WRITING_TIME_KEY] : undefined, kind, docKey, Date.now());
    if (log === null) return;
    await chrome.storage.local.set({ [WRITING_TIME_KEY]: log });
    await checkDailyGoal(docKey);
  }).catch((e) => console.error('noteWritingTime:', e));
  writingTimeChain = step;
  return step;
}

// The day's words and goal for a document outside any manuscript.
function documentGoalScope(docKey, record, today) {
  return {
    words: wordsTodayFromState(record, today),
    wordGoal: cleanGoal(record.dailyGoal) ?? WTIME_WORD_GOAL,
    docKeys: [docKey],
  };
}

// The day's words and goal when the document is in a manuscript: the words of
// all its documents against the manuscript's daily goal; null outside one.
async function manuscriptGoalScope(docKey, today) {
  const got = await chrome.storage.local.get('manuscripts');
  const manuscript = getManuscripts(got || {}).find((m) => m.docKeys.includes(docKey));
  if (!manuscript) return null;
  const records = (await chrome.storage.local.get(manuscript.docKeys.map(trackingKey))) || {};
  return {
    words: manuscriptWordsToday(manuscript.docKeys.map((k) => records[trackingKey(k)]), today),
    wordGoal: cleanGoal(manuscript.dailyGoal) ?? WTIME_WORD_GOAL,
    docKeys: manuscript.docKeys,
  };
}

// Resolves whether the document's daily goal is met today (its day is then marked).
async function checkDailyGoal(docKey) {
  const key = trackingKey(docKey);
  const got = await chrome.storage.local.get([key, TIME_GOAL_KEY, WRITING_TIME_KEY]);
  const record = got ? got[key] : undefined;
  if (!wtimeIsMap(record)) return false;
  const today = localDateStr();
  const scope = (await manuscriptGoalScope(docKey, today)) || documentGoalScope(docKey, record, today);
  const goal = cleanTimeGoal(got[TIME_GOAL_KEY]);
  const minutes = writingMinutes(got[WRITING_TIME_KEY], today, scope.docKeys, goal.count);
  if (!dailyGoalMet(scope.words, scope.wordGoal, minutes, goal.minutes)) return false;
  await markDailyGoal(docKey, today);
  return true;
}

// Resolves true when the day was newly marked for the document.
function markDailyGoal(docKey, day) {
  const step = goalDaysChain.then(async () => {
    const got = await chrome.storage.local.get(GOAL_DAYS_KEY);
    const days = markGoalDay(got ? got[GOAL_DAYS_KEY] : undefined, docKey, day === undefined ? localDateStr() : day);
    if (days === null) return false;
    await chrome.storage.local.set({ [GOAL_DAYS_KEY]: days });
    return true;
  }).catch((e) => {
    console.error('markDailyGoal:', e);
    return false;
  });
  goalDaysChain = step;
  return step;
}

// ---- the panel's copies ----

let timeGoalShown = cleanTimeGoal(undefined); // the time goal setting
let writingTimeShown = {}; // the minutes log
let goalDaysShown = {}; // docKey -> day -> true
const goalDaysAsked = new Set(); // "<docKey>|<day>" the panel asked to mark this run

function timeGoalSetting() {
  return timeGoalShown;
}

function timeGoalDays() {
  return goalDaysShown;
}

// Today's minutes of these documents as the time goal counts them.
function minutesToday(docKeys) {
  return writingMinutes(writingTimeShown, todayStr, docKeys, timeGoalShown.count);
}

// The panel's own numbers met the goal: the document's day is marked, once.
function panelGoalMet(docKey) {
  const mark = `${docKey}|${todayStr}`;
  const days = wtimeIsMap(goalDaysShown[docKey]) ? goalDaysShown[docKey] : {};
  if (days[todayStr] === true || goalDaysAsked.has(mark)) return;
  goalDaysAsked.add(mark);
  markDailyGoal(docKey, todayStr);
}

function timeGoalsTake(got) {
  if (Object.hasOwn(got, TIME_GOAL_KEY)) timeGoalShown = cleanTimeGoal(got[TIME_GOAL_KEY]);
  if (Object.hasOwn(got, WRITING_TIME_KEY)) writingTimeShown = wtimeIsMap(got[WRITING_TIME_KEY]) ? got[WRITING_TIME_KEY] : {};
  if (Object.hasOwn(got, GOAL_DAYS_KEY)) goalDaysShown = wtimeIsMap(got[GOAL_DAYS_KEY]) ? got[GOAL_DAYS_KEY] : {};
}

// Stores the time goal as cleaned; the storage change redraws the numbers.
function storeTimeGoal(changes) {
  timeGoalShown = cleanTimeGoal({ ...timeGoalShown, ...changes });
  return chrome.storage.local.set({ [TIME_GOAL_KEY]: timeGoalShown });
}

async function writingTimeStart() {
  metricsHooks.timeToday = () => {
    const ms = metricsHooks.manuscript();
    const docKeys = ms && Array.isArray(ms.docKeys) ? ms.docKeys : [currentDocKey];
    return { timeGoal: timeGoalShown.minutes, minutes: minutesToday(docKeys) };
  };
  chrome.storage.onChanged.addListener((changes, area) => {
    if (area !== 'local') return;
    const got = {};
    for (const key of [TIME_GOAL_KEY, WRITING_TIME_KEY, GOAL_DAYS_KEY]) {
      if (changes[key]) got[key] = changes[key].newValue;
    }
    if (Object.keys(got).length === 0) return;
    timeGoalsTake(got);
    calculateMetrics();
  });
  const got = await chrome.storage.local.get([TIME_GOAL_KEY, WRITING_TIME_KEY, GOAL_DAYS_KEY]);
  timeGoalsTake(got || {});
}
