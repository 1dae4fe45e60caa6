'use strict';
// The manuscript of the document shown: found and summed up for Today's
// cards (its name, total, words today, goals, streak and trend), and kept
// current as the list and its documents' records change.

const MS_REFRESH_GATHER_MS = 300;

let currentManuscript = null; // the stored manuscript holding the shown document, or null
let currentManuscriptSummary = null; // its numbers (buildManuscriptSummary), or null
let msRefreshSeq = 0; // only the newest refresh takes its answer
let msRefreshTimer = 0;
let msRefreshFull = false; // a refresh gathered so far asked for the whole list

function msHolding(list, docKey) {
  return list.find((m) => m.docKeys.includes(docKey)) || null;
}

// Keeps the shown document's manuscript and its summary current. With
// numbersOnly and a manuscript current, only the list and that manuscript's
// records are read, as long as it gained no document.
async function refreshCurrentManuscriptState(numbersOnly) {
  const seq = ++msRefreshSeq;
  const docKey = currentDocKey;
  const overtaken = () => seq !== msRefreshSeq || docKey !== currentDocKey;
  if (!docKey) {
    currentManuscript = null;
    currentManuscriptSummary = null;
    return;
  }
  if (numbersOnly && currentManuscript) {
    const had = currentManuscript.docKeys;
    const got = await chrome.storage.local.get(['manuscripts', ...had.map(trackingKey)]);
    if (overtaken()) return;
    const found = msHolding(getManuscripts(got), docKey);
    if (found && found.docKeys.every((k) => had.includes(k))) {
      currentManuscript = found;
      currentManuscriptSummary = buildManuscriptSummary(found, got, todayStr || localDateStr());
      return;
    }
  }
  // The list first, then only the records of the manuscript holding the
  // document: the store may hold thousands of other documents' records.
  const listed = await chrome.storage.local.get('manuscripts');
  if (overtaken()) return;
  const holding = msHolding(getManuscripts(listed), docKey);
  const got = holding ? await chrome.storage.local.get(['manuscripts', ...holding.docKeys.map(trackingKey)]) : listed;
  if (overtaken()) return;
  const found = msHolding(getManuscripts(got), docKey);
  currentManuscript = found;
  currentManuscriptSummary = found ? buildManuscriptSummary(found, got, todayStr || localDateStr()) : null;
}

let msGoalChain = Promise.resolve(); // typed goals are stored one at a time, in order

// A goal typed in Today's boxes while the current manuscript's goals show:
// field "goal" or "dailyGoal" takes the value at once on the cards, and in
// the stored list as the writer's own. Answers whether it was taken.
function setCurrentManuscriptGoal(id, field, value) {
  const summary = currentManuscriptSummary;
  if (!summary || summary.id !== id) return false;
  if (summary[field] === value) return true;
  const goal = field === 'goal' ? value : summary.goal;
  currentManuscriptSummary = { ...summary, [field]: value, pct: goal > 0 ? summary.total / goal * 100 : 0 };
  calculateMetrics();
  msGoalChain = msGoalChain.then(async () => {
    const got = await chrome.storage.local.get('manuscripts');
    const list = setManuscriptGoal(got ? got.manuscripts : undefined, id, field, value);
    if (list) await chrome.storage.local.set({ manuscripts: list });
  }).catch((e) => console.error('setCurrentManuscriptGoal:', e));
  return true;
}

// Gathers refreshes for 300 ms (the whole list when any asked for it), then
// refreshes and redraws Today's numbers and the trend graph.
function scheduleManuscriptRefresh(full) {
  msRefreshFull = msRefreshFull || full;
  if (msRefreshTimer) return;
  msRefreshTimer = setTimeout(() => {
    const whole = msRefreshFull;
    msRefreshTimer = 0;
    msRefreshFull = false;
    refreshCurrentManuscriptState(!whole).then(popupRedraw).catch((e) => console.error(e));
  }, MS_REFRESH_GATHER_MS);
}

function msOnStorageChanged(changes, area) {
  if (area !== 'local') return;
  if (changes.manuscripts) {
    scheduleManuscriptRefresh(true);
    return;
  }
  if (currentManuscript && currentManuscript.docKeys.some((k) => changes[trackingKey(k)])) scheduleManuscriptRefresh(false);
}

function currentManuscriptStart() {
  // The shown document's manuscript summary, while the manuscript lists it.
  metricsHooks.manuscript = () => (currentManuscript && currentManuscript.docKeys.includes(currentDocKey)
    ? currentManuscriptSummary : null);
  metricsHooks.manuscriptStored = () => (metricsHooks.manuscript() ? currentManuscript : null);
  docLoadHooks.loadManuscript = () => refreshCurrentManuscriptState(false);
  chrome.storage.onChanged.addListener(msOnStorageChanged);
}
