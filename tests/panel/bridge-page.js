'use strict';
// Opens the bridge in a page of its own for a test: a fake native shell that
// records every command and answers from the test's script, a clock whose
// timers run only when the test moves it, a DOM document, and small stand-ins
// for the paragraph model and the document key, which the bridge calls by name.

const { parseHTML } = require('linkedom');
const { loadPage } = require('./harness.js');

const LONGEST_TIMER_MS = 2 ** 31 - 1;

// Timers that run only when the test moves the clock. Like a browser, a wait
// longer than a timer can hold goes off at once.
function fakeClock(start) {
  let now = start;
  let lastId = 0;
  const timers = new Map();
  const drain = () => new Promise((resolve) => setImmediate(resolve));

  function setTimeout(fn, ms, ...args) {
    const wait = Number(ms) > 0 && Number(ms) <= LONGEST_TIMER_MS ? Number(ms) : 0;
    lastId += 1;
    timers.set(lastId, { at: now + wait, fn, args });
    return lastId;
  }

  function clearTimeout(id) {
    timers.delete(id);
  }

  function nextDue(end) {
    let best = null;
    for (const [id, t] of timers) if (t.at <= end && (!best || t.at < best.t.at)) best = { id, t };
    return best;
  }

  // Moves the clock on by ms, running every timer that comes due on the way
  // and letting the page's promise chains finish after each.
  async function run(ms = 0) {
    const end = now + ms;
    for (;;) {
      await drain();
      const due = nextDue(end);
      if (!due) break;
      timers.delete(due.id);
      now = Math.max(now, due.t.at);
      due.t.fn(...due.t.args);
    }
    now = end;
    await drain();
  }

  return { now: () => now, setTimeout, clearTimeout, run, settle: () => run(0) };
}

const SHELL_DEFAULTS = {
  ext_storage_load: () => '{}',
  ext_storage_save: null,
  system_locale: null,
  documents: { documents: [], active: null },
  log_line: null,
  set_alarms: null,
  page_listening: null,
};

function answerOf(answer, args) {
  return typeof answer === 'function' ? answer(args) : answer;
}

// The storage areas as the native side keeps them. The test's script says
// what an area's file holds (`ext_storage_load`, its text) and how writing
// it goes (`ext_storage_save`, given the whole new text as {area, json}; it
// may fail or wait). A read answers the text with each value's place in it;
// an update applies the changed keys to the area kept here, even when the
// write then fails, and writes the area whole. Each write is in `writes`.
function nativeAreas(script) {
  const kept = {};
  const writes = [];
  function textWithPlaces(area) {
    let text = '{';
    const members = [];
    for (const [key, value] of Object.entries(area)) {
      text += (members.length ? ',' : '') + JSON.stringify(key) + ':';
      const from = text.length;
      text += JSON.stringify(value);
      members.push([key, from, text.length]);
    }
    return { text: text + '}', members };
  }
  return {
    writes,
    read({ area }) {
      const text = answerOf(script.ext_storage_load, { area });
      kept[area] = {};
      if (text === null || text === undefined) return null;
      if (text === '') return { text: '', members: [] };
      let parsed;
      try {
        parsed = JSON.parse(text);
      } catch (e) {
        throw e.message;
      }
      if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) throw 'not a JSON object';
      kept[area] = parsed;
      return textWithPlaces(parsed);
    },
    update({ area, set, remove }) {
      const next = { ...(kept[area] || {}) };
      for (const key of Object.keys(set)) next[key] = JSON.parse(set[key]);
      for (const key of remove) delete next[key];
      kept[area] = next;
      const write = { area, json: JSON.stringify(next) };
      writes.push(write);
      return answerOf(script.ext_storage_save, write);
    },
  };
}

// A stand-in for the native shell. An answer is a value or a function of the
// arguments; a function that throws a text makes the command fail with it.
function fakeShell(answers = {}) {
  const calls = [];
  const handlers = new Map();
  const script = { ...SHELL_DEFAULTS, ...answers };
  const areas = nativeAreas(script);
  const storage = { ext_storage_read: areas.read, ext_storage_update: areas.update };
  return {
    calls,
    script,
    invoke(name, args) {
      calls.push({ name, args: args === undefined ? undefined : JSON.parse(JSON.stringify(args)) });
      const answer = Object.prototype.hasOwnProperty.call(storage, name) ? storage[name] : script[name];
      if (answer === undefined && !Object.prototype.hasOwnProperty.call(script, name)) return Promise.reject(`Command ${name} not found`);
      try {
        return Promise.resolve(answerOf(answer, args));
      } catch (error) {
        return Promise.reject(error);
      }
    },
    // The area files written, whole, in order: {area, json}.
    writes: areas.writes,
    listen(event, handler) {
      if (!handlers.has(event)) handlers.set(event, new Set());
      handlers.get(event).add(handler);
      return Promise.resolve(() => handlers.get(event).delete(handler));
    },
    emit(event, payload) {
      for (const handler of handlers.get(event) || []) handler({ event, payload });
    },
    argsOf: (name) => calls.filter((c) => c.name === name).map((c) => c.args),
  };
}

function deferred() {
  let resolve;
  let reject;
  const promise = new Promise((res, rej) => { resolve = res; reject = rej; });
  return { promise, resolve, reject };
}

// The paragraph model's functions, over a simplified document record:
// {kind, name, text, annotated?, comments?}; "annotated" is a Scrivener
// project's text read with its inline annotations kept.
const outlineStandIns = {
  outlineParagraphs(files, options) {
    const keep = options && options.keepAnnotations && typeof files.annotated === 'string';
    const text = keep ? files.annotated : files.text || '';
    return text.split('\n').map((t) => ({ text: t, level: null, bold: false, center: false, size: 0, counted: true }));
  },
  outlineLines: (paragraphs) => paragraphs.filter((p) => p.counted).map((p) => p.text),
  outlineText: (paragraphs) => paragraphs.filter((p) => p.counted).map((p) => p.text).join('\n'),
  outlineBlocks: (paragraphs) => ({ blocksOf: paragraphs.map((p) => p.text) }),
  outlineHeadings: (paragraphs, mapping) => ({ headingsOf: paragraphs.length, mapping }),
  outlineComments: (files) => files.comments || [],
};

// The document key rule: "url:" + the address's origin and path.
function getDocKeyForTab(address) {
  try {
    const u = new URL(address);
    return 'url:' + u.origin + u.pathname;
  } catch {
    return 'url:' + address;
  }
}

// A clock on a fixed local day, 10:00 in the morning.
const START = new Date(2026, 4, 12, 10, 0, 0).getTime();
const TODAY = '2026-05-12';
const YESTERDAY = '2026-05-11';

// shell: a fake shell made by the test (fakeShell), else one answering `answers`.
// scripts: panel scripts loaded after the bridge's own ("ext/sync.js").
function openBridge({ answers = {}, readyState = 'complete', globals = {}, settings, shell = fakeShell(answers), scripts = [] } = {}) {
  const clock = fakeClock(START);
  if (settings) shell.settings = settings; // the program's settings handed to the page
  const dom = parseHTML('<!doctype html><html><head></head><body><main id="panel"></main></body></html>');
  Object.defineProperty(dom.document, 'readyState', { value: readyState, configurable: true, writable: true });
  const logged = [];
  const quietConsole = { ...console, error: (...args) => logged.push(args) };
  const page = loadPage(['ext/app-version.js', 'chrome-shim.js', 'bar-notices.js', 'doc-bar.js', 'manuscripts.js', 'reminders.js', 'ext/stats.js', 'ext/doc-state.js', 'ext/util.js', ...scripts], {
    now: clock.now,
    datesFollowNow: true,
    globals: {
      __QB_SHELL__: shell,
      document: dom.document,
      setTimeout: clock.setTimeout,
      clearTimeout: clock.clearTimeout,
      console: quietConsole,
      getDocKeyForTab,
      ...outlineStandIns,
      ...globals,
    },
  });
  const barLine = () => dom.document.querySelector('#qb-bar .qb-bar-error');
  return {
    page,
    shell,
    clock,
    dom,
    logged,
    chrome: page.get('chrome'),
    // The error line of the bar as the writer sees it ("" when hidden).
    barError: () => (barLine() && !barLine().hidden ? barLine().textContent : ''),
  };
}

function words(n, word = 'word') {
  return Array(n).fill(word).join(' ');
}

module.exports = {
  openBridge, fakeShell, fakeClock, deferred, getDocKeyForTab, words, START, TODAY, YESTERDAY,
};
