'use strict';
// The goal boxes on Today's card (daily or final goal, total goal, minutes a
// day), the time line's "typing"/"open" switch, and the Settings group
// "Daily time goal". A box commits 500 ms after the last key, when it is left
// and when the page hides, so a value typed on its way to another ("3" on the
// way to "3000") is never taken as the goal.

const GOAL_BOX_PAUSE_MS = 500;
const GOAL_BOX_IDS = Object.freeze(['dailyGoalInput', 'totalGoalInput', 'timeGoalInput']);
const GOAL_BOX_DEFAULTS = Object.freeze({ dailyGoal: 1000, totalWordGoal: 80000, finalGoal: 1000 });

const TIME_COUNT_NOTES = Object.freeze({
  typing: 'A minute counts when your document is saved in its editor: the desktop app can\u2019t see your typing.',
  open: 'A minute counts while your document is in front in its editor and you\u2019ve used the computer in the last 5 minutes.',
});
// Said while the program cannot tell which document is in front of the writer.
const TIME_OPEN_UNSEEN = ' This computer can\u2019t tell yet which document is in front, so for now only the minutes in which your document is saved count.';

// The program says whether it can see the document in front in its editor.
function seesFrontDocument() {
  const shell = typeof window !== 'undefined' ? window.__QB_SHELL__ : undefined;
  return Boolean(shell && shell.settings && shell.settings.seesFrontDocument === true);
}

function timeCountNote(count) {
  if (count === 'open') return TIME_COUNT_NOTES.open + (seesFrontDocument() ? '' : TIME_OPEN_UNSEEN);
  return TIME_COUNT_NOTES.typing;
}

function timeCountTooltip(count) {
  return timeCountNote(count) + (count === 'open'
    ? ' Click to count only typing instead.'
    : ' Click to count time with the document open instead.');
}

// The minutes a time box's text stands for: 0 (no time goal) for anything that is not a number.
function timeBoxMinutes(text) {
  const n = Number(String(text).trim());
  return cleanTimeGoal({ minutes: Number.isFinite(n) ? n : 0 }).minutes;
}

// ---- what a box sets ----

// The goal a box stands for, fixed when typing in it begins: the document
// (or manuscript) shown then, and which of its goals.
function goalBoxTarget(input) {
  if (input.id === 'timeGoalInput') return { kind: 'time' };
  const field = input.id === 'totalGoalInput' ? 'totalWordGoal' : (currentMode === 'edit' ? 'finalGoal' : 'dailyGoal');
  const ms = currentMode === 'write' ? metricsHooks.manuscript() : null;
  return { kind: 'words', docKey: currentDocKey, msId: ms ? ms.id : null, field };
}

// The goal a box shows when it is left: the one kept.
function goalBoxKept(target) {
  if (target.kind === 'time') return timeGoalSetting().minutes > 0 ? String(timeGoalSetting().minutes) : '';
  const ms = target.msId ? metricsHooks.manuscript() : null;
  if (ms) return String((target.field === 'totalWordGoal' ? ms.goal : ms.dailyGoal) || GOAL_BOX_DEFAULTS[target.field]);
  const values = docValues || {};
  return String(values[target.field] || GOAL_BOX_DEFAULTS[target.field]);
}

// A goal typed while the document shows its manuscript's goals belongs to the
// manuscript.
function commitManuscriptGoal(target, value) {
  return setCurrentManuscriptGoal(target.msId, target.field === 'totalWordGoal' ? 'goal' : 'dailyGoal', value);
}

// Answers whether the typed value was taken as the goal.
function commitGoalValue(target, text, leaving) {
  if (target.kind === 'time') {
    const minutes = timeBoxMinutes(text);
    // While typing only a goal is taken; leaving the box takes what it says, none included.
    if (minutes === 0 && !leaving) return false;
    if (minutes !== timeGoalSetting().minutes) storeTimeGoal({ minutes });
    return true;
  }
  const value = cleanGoal(text);
  if (value === null) return false;
  if (target.msId) return commitManuscriptGoal(target, value);
  // A goal is never put on a document other than the one it was typed for.
  if (!popupLoaded() || currentDocKey !== target.docKey) return false;
  if (docValues[target.field] === value) return true;
  docValues[target.field] = value;
  calculateMetrics();
  saveState();
  return true;
}

// ---- typing, leaving and the page hiding ----

let goalBoxPending = null; // {input, target, timer}: a box typed in and not yet committed

function goalBoxFlush(leaving) {
  const pending = goalBoxPending;
  if (!pending) return;
  clearTimeout(pending.timer);
  goalBoxPending = null;
  commitGoalValue(pending.target, pending.input.value, leaving);
}

function goalBoxTyped(input) {
  if (goalBoxPending && goalBoxPending.input !== input) goalBoxFlush(true);
  if (!goalBoxPending) goalBoxPending = { input, target: goalBoxTarget(input), timer: 0 };
  const pending = goalBoxPending;
  clearTimeout(pending.timer);
  pending.timer = setTimeout(() => {
    if (goalBoxPending !== pending) return;
    goalBoxPending = null;
    commitGoalValue(pending.target, pending.input.value, false);
  }, GOAL_BOX_PAUSE_MS);
}

function goalBoxLeft(input) {
  const target = goalBoxPending && goalBoxPending.input === input ? goalBoxPending.target : goalBoxTarget(input);
  if (goalBoxPending && goalBoxPending.input === input) goalBoxFlush(true);
  else if (target.kind === 'time') commitGoalValue(target, input.value, true);
  input.value = goalBoxKept(target);
  sizeGoalInput(input);
  if (target.kind === 'time') calculateMetrics();
}

// ---- the time line and the Settings group ----

function drawTimeControls() {
  const goal = timeGoalSetting();
  const box = document.getElementById('timeGoalInput');
  // Never over what the writer is typing, nor over typing not committed yet.
  if (box && document.activeElement !== box && !(goalBoxPending && goalBoxPending.input === box)) {
    box.value = goal.minutes > 0 ? String(goal.minutes) : '';
    sizeGoalInput(box);
  }
  const button = document.getElementById('btnTimeCount');
  if (button) {
    button.textContent = goal.count;
    button.title = timeCountTooltip(goal.count);
  }
  for (const radio of document.querySelectorAll('input[name="timeCount"]')) radio.checked = radio.value === goal.count;
  const note = document.getElementById('timeCountNote');
  if (note) note.textContent = timeCountNote(goal.count);
  const strict = document.getElementById('chkStrictStreak');
  if (strict) strict.checked = goal.strict;
}

function goalBoxesStart() {
  for (const id of GOAL_BOX_IDS) {
    const input = document.getElementById(id);
    if (!input) continue;
    input.addEventListener('input', () => goalBoxTyped(input));
    input.addEventListener('blur', () => goalBoxLeft(input));
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') input.blur();
    });
  }
  // Typing is committed before the page hides and before another document comes in.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') goalBoxFlush(true);
  });
  window.addEventListener('pagehide', () => goalBoxFlush(true));
  docLoadHooks.leave = () => goalBoxFlush(true);
  const count = document.getElementById('btnTimeCount');
  if (count) count.addEventListener('click', () => storeTimeGoal({ count: timeGoalSetting().count === 'open' ? 'typing' : 'open' }));
  for (const radio of document.querySelectorAll('input[name="timeCount"]')) {
    radio.addEventListener('change', () => {
      if (radio.checked) storeTimeGoal({ count: radio.value });
    });
  }
  const strict = document.getElementById('chkStrictStreak');
  if (strict) strict.addEventListener('change', () => storeTimeGoal({ strict: strict.checked }));
}
