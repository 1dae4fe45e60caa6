'use strict';
// Feature counts: once per session, which fixed features the writer used and
// where uncaught errors happened, sent to the maker's site. Only names,
// short labels, the visit flag and the time zone ever leave: never a text,
// title, number or path.

const COUNTS_FIRST_MS = 60 * 1000;
const COUNTS_EVERY_MS = 10 * 60 * 1000;
const COUNTS_AFTER_USE_MS = 60 * 1000;
const COUNTS_MAX_USES = 60;
const COUNTS_NAME = /^[a-z_]{2,40}$/;
const COUNTS_LABEL = /^[A-Za-z][A-Za-z0-9]{1,29}$/;

// The names counted by clicks, by element id.
const COUNTS_TRACKED = Object.freeze({
  btnPlan: 'tab_plan',
  btnWrite: 'tab_writing',
  btnEdit: 'tab_editing',
  btnScanHeadings: 'scan_now',
  btnSprintStart: 'sprint_start',
  btnFocusMode: 'focus_mode',
  btnDocs: 'manuscripts_open',
  btnAchievements: 'achievements_open',
  btnSettings: 'settings_open',
  btnShareCopyImage: 'share',
  btnShareDownload: 'share',
  btnShareCopyText: 'share',
  btnExportBirdsEye: 'birds_eye_export',
});
// The checks' controls, by data-action; their label is the control's data-check.
const COUNTS_ACTIONS = Object.freeze({
  eye: 'prose_eye',
  jump: 'prose_jump',
  replace: 'prose_replace',
  'replace-all': 'prose_replace_all',
  'ignore-item': 'ignore_one',
  'ignore-check': 'ignore_check',
  'ignore-row': 'ignore_check',
});

// The session's uses, queue and timers; `clock`, `later` and `post` are
// swapped by tests.
const countsState = {
  day: '',
  noted: new Set(),
  queue: [],
  visitSent: false,
  pending: null,
  clock: () => Date.now(),
  later: (fn, ms) => setTimeout(fn, ms),
  post: (body) => siteSend('sales', body),
};

function countsDay(now) {
  const d = new Date(now);
  return `${d.getFullYear()}-${d.getMonth() + 1}-${d.getDate()}`;
}

// A new session when the local calendar day changed.
function countsSession() {
  const day = countsDay(countsState.clock());
  if (day === countsState.day) return;
  countsState.day = day;
  countsState.noted = new Set();
  countsState.queue = [];
  countsState.visitSent = false;
}

function countsLabel(label) {
  return typeof label === 'string' && COUNTS_LABEL.test(label) ? label : '';
}

// Notes a use of a feature: once per session per name and label.
function quillbrookTrack(name, label) {
  if (typeof name !== 'string' || !COUNTS_NAME.test(name)) return;
  countsSession();
  const check = countsLabel(label);
  const key = `${name}\u0000${check}`;
  if (countsState.noted.has(key)) return;
  countsState.noted.add(key);
  countsState.queue.push({ name, check });
  if (countsState.pending === null) {
    countsState.pending = countsState.later(() => {
      countsState.pending = null;
      countsSend();
    }, COUNTS_AFTER_USE_MS);
  }
}

// Whether counts may be sent here: inside the desktop host, never under test
// automation.
function countsMaySend() {
  if (typeof window === 'undefined' || !window.__QB_SHELL__) return false;
  return !(typeof navigator !== 'undefined' && navigator.webdriver === true);
}

function countsZone() {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || '';
  } catch {
    return '';
  }
}

// Sends what is queued (at most 60 uses) with the visit flag; a request that
// cannot go out puts its uses back in front and the visit as not sent.
async function countsSend() {
  countsSession();
  if (!countsMaySend()) return;
  if (countsState.queue.length === 0 && countsState.visitSent) return;
  const used = countsState.queue.splice(0, COUNTS_MAX_USES);
  const visit = !countsState.visitSent;
  countsState.visitSent = true;
  const day = countsState.day;
  try {
    await countsState.post({ action: 'features', app: 'desktop', used, visit, tz: countsZone() });
  } catch {
    if (countsState.day !== day) return;
    countsState.queue.unshift(...used);
    if (visit) countsState.visitSent = false;
  }
}

// The place of an error as a label: the script's name (letters only, at most
// 16), its line, "c" and its column, cut to 30 characters; "unknown" when
// neither the stack nor the event gives a file and line.
function countsPlace(stack, file, line, column) {
  const found = typeof stack === 'string' ? /([^\s/()@]+?)\.js(?:[?#][^:\s)]*)?:(\d+):(\d+)/.exec(stack) : null;
  let name;
  let at;
  let col;
  if (found !== null) {
    [, name, at, col] = found;
  } else if (typeof file === 'string' && file !== '' && Number.isInteger(line) && line > 0) {
    name = file.split(/[?#]/)[0].split('/').pop().replace(/\.js$/, '');
    at = String(line);
    col = Number.isInteger(column) ? String(column) : '0';
  } else {
    return 'unknown';
  }
  const letters = name.replace(/[^A-Za-z]/g, '').slice(0, 16);
  if (letters === '') return 'unknown';
  return `${letters}${at}c${col}`.slice(0, 30);
}

// The use a clicked element stands for: [name, label] or null.
function countsUseOf(target) {
  const el = target && typeof target.closest === 'function' ? target.closest('[id], [data-action], [data-nav], a') : null;
  if (!el) return null;
  const action = el.getAttribute('data-action');
  const check = el.getAttribute('data-check') || '';
  if (action === 'toggle') return el.getAttribute('aria-expanded') === 'false' ? ['check_open', check] : null;
  if (action === 'pass') {
    const pass = el.getAttribute('data-pass') || '';
    return ['pass_pick', pass === 'full' ? 'full' : `pass${pass}`];
  }
  if (action !== null && Object.hasOwn(COUNTS_ACTIONS, action)) return [COUNTS_ACTIONS[action], check];
  if (el.getAttribute('data-nav') === 'ignore') return ['ignore_one', check];
  if (el.id && Object.hasOwn(COUNTS_TRACKED, el.id)) return [COUNTS_TRACKED[el.id], ''];
  return null;
}

// Listens for clicks, errors and the page being hidden, and, inside the
// desktop host, sends on its schedule.
function countsStart() {
  document.addEventListener('click', (event) => {
    const use = countsUseOf(event.target);
    if (use !== null) quillbrookTrack(use[0], use[1]);
  }, true);
  window.addEventListener('error', (event) => {
    const error = event ? event.error : null;
    quillbrookTrack('js_error', countsPlace(error && error.stack, event && event.filename, event && event.lineno, event && event.colno));
  });
  window.addEventListener('unhandledrejection', (event) => {
    const reason = event ? event.reason : null;
    quillbrookTrack('js_error', countsPlace(reason && reason.stack));
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') countsSend();
  });
  if (!countsMaySend()) return;
  setTimeout(countsSend, COUNTS_FIRST_MS);
  setInterval(countsSend, COUNTS_EVERY_MS);
}

if (typeof document !== 'undefined' && typeof window !== 'undefined') countsStart();
