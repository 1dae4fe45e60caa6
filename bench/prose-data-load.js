'use strict';
// Times loading the checks' word tables (web/ext/prose-data-en.js, then
// filling the checks' lists from it) in a page context and in a worker, next
// to evaluating the panel page's own scripts, in the same run; in Node and,
// when installed, in Debian's jsc (the web view's own engine).
// Run: node bench/prose-data-load.js

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const vm = require('node:vm');
const { Worker } = require('node:worker_threads');
const { execFileSync } = require('node:child_process');
const { joinedSources, pageScriptText } = require('../tools/page-scripts.js');

const WEB = path.join(__dirname, '..', 'web');
const RUNS = 15;
const DATA = ['ext/prose-data-en.js'];
const TABLES = ['ext/prose-analysis/data-tables.js'];
// The panel's own scripts, in the page's order (its start-up's script work).
const PAGE = ['ext/app-version.js', 'chrome-shim.js', 'scrivener.js', 'odt.js', 'vellum.js', 'outline.js', 'ext/stats.js',
  'ext/docx.js', 'ext/doc-state.js', 'ext/util.js', 'ext/site.js', 'ext/views.js', 'ext/page-scans.js', 'ext/popup.js'];

// What a page's global object offers the scripts while they load.
const pageGlobals = () => ({
  console, setTimeout, clearTimeout, setInterval, clearInterval, queueMicrotask, structuredClone, TextEncoder,
  TextDecoder, URL, URLSearchParams, atob, btoa, crypto: globalThis.crypto, performance, Intl,
});
const read = (files) => files.map((f) => [path.join(WEB, f), pageScriptText(WEB, f)]);

function median(times) {
  const sorted = times.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// One fresh context per run: the scripts are evaluated as a page would on start.
function nodeTimes() {
  const data = read(DATA);
  const tables = read(TABLES);
  const page = read(PAGE);
  const out = { load: [], fill: [], page: [] };
  for (let i = 0; i < RUNS; i++) {
    const context = vm.createContext(pageGlobals());
    context.window = context;
    let t0 = performance.now();
    for (const [file, code] of data) vm.runInContext(code, context, { filename: file });
    out.load.push(performance.now() - t0);
    for (const [file, code] of tables) vm.runInContext(code, context, { filename: file });
    t0 = performance.now();
    vm.runInContext('proseTables()', context);
    out.fill.push(performance.now() - t0);
    const pageContext = vm.createContext(pageGlobals());
    pageContext.window = pageContext;
    t0 = performance.now();
    for (const [file, code] of page) vm.runInContext(code, pageContext, { filename: file });
    out.page.push(performance.now() - t0);
  }
  return out;
}

function workerTimes() {
  const source = `
    const { parentPort, workerData } = require('node:worker_threads');
    const vm = require('node:vm');
    const out = { load: [], fill: [] };
    for (let i = 0; i < workerData.runs; i++) {
      const context = vm.createContext({});
      let t0 = performance.now();
      for (const [file, code] of workerData.data) vm.runInContext(code, context, { filename: file });
      out.load.push(performance.now() - t0);
      for (const [file, code] of workerData.tables) vm.runInContext(code, context, { filename: file });
      t0 = performance.now();
      vm.runInContext('proseTables()', context);
      out.fill.push(performance.now() - t0);
    }
    parentPort.postMessage(out);`;
  return new Promise((resolve, reject) => {
    const worker = new Worker(source, { eval: true, workerData: { runs: RUNS, data: read(DATA), tables: read(TABLES) } });
    worker.once('message', (m) => {
      worker.terminate();
      resolve(m);
    });
    worker.once('error', reject);
  });
}

// jsc has no fresh contexts; each run loads the scripts again into a new
// global object made by createGlobalObject().
function jscTimes() {
  let jsc = '';
  try {
    jsc = execFileSync('sh', ['-c', 'command -v jsc'], { encoding: 'utf8' }).trim();
  } catch {
    return null;
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qb-bench-'));
  // jsc loads scripts by file name: a script kept as several files is written out joined.
  const files = (list) => JSON.stringify(list.map((f, at) => {
    if (joinedSources(WEB, f) === null) return path.join(WEB, f);
    const joined = path.join(dir, `${at}-${path.basename(f)}`);
    fs.writeFileSync(joined, pageScriptText(WEB, f));
    return joined;
  }));
  const driver = `
    const data = ${files(DATA)}, tables = ${files(TABLES)}, page = ${files(PAGE)};
    const out = { load: [], fill: [], page: [] };
    // A page has a console; the page's scripts hold on to it as they load.
    const quiet = { log() {}, info() {}, warn() {}, error() {}, debug() {} };
    for (let i = 0; i < ${RUNS}; i++) {
      const g = createGlobalObject();
      g.window = g;
      let t0 = preciseTime();
      for (const f of data) g.load(f);
      out.load.push((preciseTime() - t0) * 1000);
      for (const f of tables) g.load(f);
      t0 = preciseTime();
      g.proseTables();
      out.fill.push((preciseTime() - t0) * 1000);
      const p = createGlobalObject();
      p.window = p;
      p.console = quiet;
      t0 = preciseTime();
      for (const f of page) p.load(f);
      out.page.push((preciseTime() - t0) * 1000);
    }
    print(JSON.stringify(out));
    // The page's scripts leave timers and promise work behind (start-up,
    // saves, alarms) that would keep the engine running: the result is in.
    quit();`;
  const file = path.join(dir, 'driver.js');
  fs.writeFileSync(file, driver);
  try {
    return JSON.parse(execFileSync(jsc, [file], { encoding: 'utf8' }).trim().split('\n').pop());
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function report(engine, t) {
  const ms = (x) => median(x).toFixed(1).padStart(7) + ' ms';
  const line = [`${engine.padEnd(12)} tables load ${ms(t.load)}   lists filled ${ms(t.fill)}`];
  if (t.page) line.push(`   page scripts ${ms(t.page)}`);
  console.log(line.join(''));
}

async function main() {
  const size = fs.statSync(path.join(WEB, DATA[0])).size;
  console.log(`prose-data-en.js: ${(size / 1e6).toFixed(2)} MB; median of ${RUNS} runs each`);
  report('node page', nodeTimes());
  report('node worker', await workerTimes());
  const jsc = jscTimes();
  if (jsc) report('jsc page', jsc);
  else console.log('jsc not installed (package libjavascriptcoregtk-4.0-bin): skipped');
}

// The page's scripts leave their timers running (start-up, saves, alarms).
main().then(() => process.exit(0));
