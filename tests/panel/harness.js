'use strict';
// Loads the panel's page scripts into one vm context, in the order the page
// loads them, so tests call the scripts' own functions as the page would.
// Top-level const/let/function declarations share one global scope across the
// scripts exactly as in the browser; reach them with page.get('name').

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { joinedSources } = require('../../tools/page-scripts.js');

const WEB_ROOT = path.join(__dirname, '..', '..', 'web');

function baseGlobals() {
  return {
    console, setTimeout, clearTimeout, setInterval, clearInterval, queueMicrotask,
    structuredClone, TextEncoder, TextDecoder, URL, URLSearchParams, atob, btoa,
    crypto: globalThis.crypto, performance, Intl,
  };
}

// scripts: paths relative to web/ ("ext/stats.js", "outline.js"). A script
// kept as several source files (tools/page-scripts.js) runs file by file, in
// its join order, so a failure names the source file and line.
// globals: extra names to put on the page's window before any script runs.
// now: optional function giving the page's Date.now() (ms), for tests that
// move the clock themselves.
// datesFollowNow: with now, `new Date()` without arguments reads that clock
// too, so the page's day keys follow it.
function loadPage(scripts, { globals = {}, now, datesFollowNow = false } = {}) {
  const context = { ...baseGlobals(), ...globals };
  context.window = context;
  context.self = context;
  vm.createContext(context);
  if (now) {
    context.__harnessNow = now;
    vm.runInContext('Date.now = () => __harnessNow();', context);
    if (datesFollowNow) {
      vm.runInContext(`Date = class extends Date {
        constructor(...args) { if (args.length === 0) super(__harnessNow()); else super(...args); }
        static now() { return __harnessNow(); }
      };`, context);
    }
  }
  for (const script of scripts) {
    for (const file of joinedSources(WEB_ROOT, script) || [path.join(WEB_ROOT, script)]) {
      vm.runInContext(fs.readFileSync(file, 'utf8'), context, { filename: file });
    }
  }
  return {
    context,
    get: (name) => vm.runInContext(name, context),
    run: (code) => vm.runInContext(code, context),
  };
}

// Values made inside the page's context have the page's prototypes, which
// deepStrictEqual tells apart from the test's own; this copies them over.
function plain(value) {
  return value === undefined ? undefined : JSON.parse(JSON.stringify(value));
}

// Runs fn with the process (and so every page context) in the time zone tz,
// then puts the old zone back (once its promise settles, for an async fn).
// Node re-reads TZ whenever it is assigned.
function withTimeZone(tz, fn) {
  const old = process.env.TZ;
  const restore = () => {
    if (old === undefined) delete process.env.TZ;
    else process.env.TZ = old;
  };
  process.env.TZ = tz;
  let result;
  try {
    result = fn();
  } catch (e) {
    restore();
    throw e;
  }
  if (result && typeof result.then === 'function') return result.finally(restore);
  restore();
  return result;
}

module.exports = { loadPage, plain, withTimeZone, WEB_ROOT };
