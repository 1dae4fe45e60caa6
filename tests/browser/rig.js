'use strict';
// The page test rig: serves the checkout's web/ on 127.0.0.1 with the
// program's content policy, drives Debian's Chromium headless through
// playwright-core, and puts a fake native shell on the page before its
// scripts run: scripted document answers (with delays or failures),
// in-memory storage areas, a log of every command, and events sent on demand.

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { pageScriptText } = require('../../tools/page-scripts.js');

const REPO = path.join(__dirname, '..', '..');
const WEB_ROOT = path.join(REPO, 'web');
const CHROMIUM = '/usr/bin/chromium';
// The maker's site as the program knows it by default, and its data access word.
const DEFAULT_SITE = 'https://quillbrook.invalid/';
const SITE_DATA_KEY = 'Tq3wLm8xRv2nJp6hZc4sKb9d';
// The program sends this policy with every page file: the page may reach its
// own origin and the configured maker's site, nothing else.
function contentPolicy(siteUrl) {
  return "default-src 'self'; form-action 'self'; base-uri 'self'; "
    + "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
    + `connect-src 'self' ipc: ${new URL(siteUrl).origin}; script-src 'self'`;
}
const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};
const TAB_ORIGIN = 'https://documents.quillbrook.invalid';
const LONG_AGO = Date.UTC(2020, 0, 1);

// ---- serving web/ ----

function startServer() {
  let site = DEFAULT_SITE;
  // Page files answered 404 as if the program did not have them ("/ext/grammar/rules-en.json").
  const missing = new Set();
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      rel = '';
    }
    // Chromium asks every page for an icon; the program's web view does not.
    if (rel === '/favicon.ico') {
      res.writeHead(204).end();
      return;
    }
    const file = path.join(WEB_ROOT, path.normalize(rel));
    if (!file.startsWith(WEB_ROOT + path.sep) || missing.has(rel)) {
      res.writeHead(404).end();
      return;
    }
    fs.promises.readFile(file).catch(() => pageScriptText(WEB_ROOT, path.relative(WEB_ROOT, file))).then((data) => {
      res.writeHead(200, {
        'Content-Type': MIME[path.extname(file)] || 'application/octet-stream',
        'Content-Security-Policy': contentPolicy(site),
        'Cache-Control': 'no-store',
      });
      res.end(data);
    }, () => res.writeHead(404).end());
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        origin: `http://127.0.0.1:${server.address().port}`,
        // The site the policy of the pages served from now on names.
        setSite(url) {
          site = url;
        },
        // A page file answered 404 from now on, or served again.
        hide(rel) {
          missing.add(rel);
        },
        serveAgain(rel) {
          missing.delete(rel);
        },
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// ---- the browser ----

async function openBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qb-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    viewport: { width: 360, height: 640 },
    locale: 'en-GB',
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
    ],
  });
  // Nothing leaves this computer: a link the page opens (a help page, say) goes nowhere.
  // The maker's site at its built-in address answers its news file with no
  // news, as a quiet site would, so every panel's daily read of it succeeds;
  // every other address off this computer is refused.
  await context.route((url) => url.hostname !== '127.0.0.1', (route) => {
    const url = new URL(route.request().url());
    if (url.origin === new URL(DEFAULT_SITE).origin && url.pathname === '/data/news.json') {
      return route.fulfill({ status: 200, contentType: 'application/json', body: '{"format":1,"items":[]}' });
    }
    return route.abort();
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The server and browser for one test file, started before its tests and stopped after.
function rigForFile(test) {
  const rig = {};
  test.before(async () => {
    rig.server = await startServer();
    rig.browser = await openBrowser();
  });
  test.after(async () => {
    if (rig.browser) await rig.browser.close();
    if (rig.server) await rig.server.close();
  });
  return rig;
}

// ---- the fake shell (runs in the page) ----

function installFakeShell(config) {
  const state = {
    documents: config.documents || [],
    active: config.active === undefined ? null : config.active,
    files: config.files || {},
    reads: config.reads || {},
    areas: { local: config.local === undefined ? null : JSON.stringify(config.local), sync: null, rules: null },
    calls: [],
    saves: [],
    listeners: {},
    dialogs: [], // the messages the program's dialog was asked to show
    dialogAnswers: [], // the buttons pressed in it, in turn (Cancel when none is left)
    savedFiles: [], // the files handed to the native Save dialog: {name, data (base64)}
    saveAnswers: [], // how the Save dialog ends, in turn: true saved, false cancelled, a text the failure (saved when none is left)
  };
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const answers = {
    documents: () => ({ documents: state.documents, active: state.active }),
    async read_document({ path }) {
      const which = path === null || path === undefined ? state.active : path;
      const how = state.reads[which] || {};
      if (how.delay) await wait(how.delay);
      if (how.fail) throw how.fail;
      if (!Object.hasOwn(state.files, which)) throw 'not-tracked';
      return state.files[which];
    },
    // The native side reads an area's file and answers its text with each
    // value's place in it, and applies a save's changed keys to the area it
    // keeps and writes it whole: each whole text written is in `saves`.
    async ext_storage_read({ area }) {
      // The native side may take its time to read an area (storageLoadDelay ms).
      if (config.storageLoadDelay) await wait(config.storageLoadDelay);
      if (config.nativeAreas) state.areas[area] = await window.__qbNativeArea('load', area);
      const text = state.areas[area];
      if (text === null || text === '') return text === null ? null : { text, members: [] };
      const members = [];
      let whole = '{';
      for (const [key, value] of Object.entries(JSON.parse(text))) {
        whole += (members.length ? ',' : '') + JSON.stringify(key) + ':';
        members.push([key, whole.length, (whole += JSON.stringify(value)).length]);
      }
      return { text: whole + '}', members };
    },
    async ext_storage_update({ area, set, remove }) {
      const next = state.areas[area] ? JSON.parse(state.areas[area]) : {};
      for (const key of Object.keys(set)) next[key] = JSON.parse(set[key]);
      for (const key of remove) delete next[key];
      const json = JSON.stringify(next);
      state.saves.push({ area, json });
      state.areas[area] = json;
      if (config.nativeAreas) await window.__qbNativeArea('save', area, json);
      return null;
    },
    system_locale: () => 'en-GB',
    save_file({ name, data }) {
      const answer = state.saveAnswers.length ? state.saveAnswers.shift() : true;
      if (typeof answer === 'string') throw answer;
      if (answer) state.savedFiles.push({ name, data });
      return answer;
    },
    'plugin:dialog|message': ({ message }) => {
      state.dialogs.push(message);
      return state.dialogAnswers.length ? state.dialogAnswers.shift() : 'Cancel';
    },
  };
  window.__QB_SHELL__ = {
    settings: Object.freeze({ ...config.settings }),
    invoke(name, args) {
      state.calls.push({ name, args: args === undefined ? null : JSON.parse(JSON.stringify(args)) });
      const answer = answers[name];
      // The real shell rejects with the error text alone.
      return Promise.resolve().then(() => (answer ? answer(args || {}) : null));
    },
    listen(event, handler) {
      (state.listeners[event] = state.listeners[event] || []).push(handler);
      return Promise.resolve(() => {
        state.listeners[event] = state.listeners[event].filter((h) => h !== handler);
      });
    },
  };
  window.__fakeShell = {
    state,
    emit(event, payload) {
      for (const handler of state.listeners[event] || []) handler({ event, payload });
    },
    local: () => (state.areas.local === null ? {} : JSON.parse(state.areas.local)),
    count: (name) => state.calls.filter((c) => c.name === name).length,
  };
}

// ---- documents ----

function pagesDoc(docPath, name) {
  return { path: docPath, name, kind: 'pages', missing: false, created: LONG_AGO, modified: LONG_AGO };
}

// A Pages document's record as the native side reads it: its text as it stands.
function pagesFiles(docPath, name, words) {
  return { kind: 'pages', path: docPath, name, text: wordsText(words) };
}

function wordsText(n) {
  const paragraphs = [];
  for (let left = n; left > 0; left -= 100) paragraphs.push(Array(Math.min(100, left)).fill('word').join(' '));
  return paragraphs.join('\n');
}

function docKeyOf(doc) {
  return `url:${TAB_ORIGIN}/${doc.kind}/${encodeURIComponent(doc.path)}`;
}

function recordKeyOf(doc) {
  return 'tabState_' + docKeyOf(doc);
}

// A day key `offset` days from today, in the local calendar (as the page counts).
function dayKey(offset = 0, from = new Date()) {
  const d = new Date(from.getFullYear(), from.getMonth(), from.getDate() + offset, 12);
  const pad = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

// ---- opening the panel ----

// Opens the panel over a fake shell set up by `config` (documents, active,
// files, reads, local, storageLoadDelay, siteUrl: the maker's site the
// program is set to, by default its built-in address; settings: more of the
// program's settings (the rules keys); nativeAreas with
// storageSaveDelay: the storage files kept outside the page, see
// keepAreasNatively). Page errors and console errors (a content
// policy break among them) are collected in page.problems.
// With `isolated` the page gets a browser of its own (a clock installed in a
// page stays with its browser); closePanel closes both.
async function openPanel(rig, config, { before, isolated = false } = {}) {
  const own = isolated ? await openBrowser() : null;
  const page = await (own || rig.browser).context.newPage();
  page.ownBrowser = own;
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') page.problems.push(m.text());
  });
  const siteUrl = config.siteUrl || DEFAULT_SITE;
  rig.server.setSite(siteUrl);
  const settings = { siteUrl, siteDataKey: SITE_DATA_KEY, supportEmail: 'support@quillbrook.invalid', ...config.settings };
  if (config.nativeAreas) await keepAreasNatively(page, config);
  await page.addInitScript(installFakeShell, { ...config, settings });
  if (before) await before(page);
  await page.goto(rig.server.origin + '/ext/popup.html');
  return page;
}

// The storage files kept outside the page (page.nativeAreas), as the native
// side keeps them: they outlive a reload of the page, and a save taking
// storageSaveDelay ms goes on being written while the page reloads.
async function keepAreasNatively(page, config) {
  const areas = { local: config.local === undefined ? null : JSON.stringify(config.local), sync: null, rules: null };
  page.nativeAreas = areas;
  await page.exposeBinding('__qbNativeArea', async (source, op, area, json) => {
    if (op === 'load') return areas[area];
    if (config.storageSaveDelay) await new Promise((resolve) => setTimeout(resolve, config.storageSaveDelay));
    areas[area] = json;
    return null;
  });
}

async function closePanel(page) {
  await page.close();
  if (page.ownBrowser) await page.ownBrowser.close();
}

// Waits until no count runs and the page's saves have had a moment to go out.
async function settled(page, quiet = 150) {
  await page.waitForFunction(() => typeof switchingDoc === 'number' && switchingDoc === 0);
  await page.waitForTimeout(quiet);
  await page.waitForFunction(() => typeof switchingDoc === 'number' && switchingDoc === 0);
}

// Waits for the total shown to read `text` and the count to finish.
async function countShown(page, text) {
  await page.waitForFunction((t) => document.getElementById('txtTotal').textContent === t, text);
  await settled(page);
}

function shotsDir() {
  const dir = process.env.QB_SCREENSHOT_DIR || path.join(REPO, 'build', 'screenshots');
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

function shotPath(name) {
  return path.join(shotsDir(), name + '.png');
}

// The program's own dialog (window.confirm): the buttons the writer will
// press in it, in turn, and the questions it was asked so far.
function answerDialogs(page, ...answers) {
  return page.evaluate((pressed) => window.__fakeShell.state.dialogAnswers.push(...pressed), answers);
}

function dialogsAsked(page) {
  return page.evaluate(() => window.__fakeShell.state.dialogs);
}

module.exports = {
  startServer, openBrowser, rigForFile, openPanel, closePanel, settled, countShown, pagesDoc, pagesFiles, wordsText, docKeyOf, recordKeyOf, dayKey, shotPath,
  answerDialogs, dialogsAsked,
};
