'use strict';
// A world for the rules updater: a fake site (a fetch that records what is
// asked and serves files, now or when the test says), storage areas, a
// checks worker that answers the smoke test, an injected clock that moves
// only when the test moves it, and the page's own parts recorded.

const { webcrypto } = require('node:crypto');
const { plain } = require('./harness.js');
const { rulesPage, SITE } = require('./rules-page.js');

// Lets the updater's promises settle, WebCrypto's work (done off the main thread) among them.
const flush = async () => {
  for (let round = 0; round < 3; round++) {
    for (let i = 0; i < 10; i++) await new Promise((resolve) => setImmediate(resolve));
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
};

function fakeClock(start) {
  let now = start;
  const timers = [];
  return {
    now: () => now,
    setTimeout(f, ms) {
      const timer = { at: now + ms, f };
      timers.push(timer);
      return timer;
    },
    // When each timer waiting falls due.
    dueTimes: () => timers.map((timer) => timer.at),
    clearTimeout(timer) {
      const at = timers.indexOf(timer);
      if (at >= 0) timers.splice(at, 1);
    },
    // Moves the clock on, running every timer that falls due on the way.
    async advance(ms) {
      const end = now + ms;
      for (;;) {
        await flush();
        timers.sort((a, b) => a.at - b.at);
        if (!timers.length || timers[0].at > end) break;
        const timer = timers.shift();
        now = timer.at;
        timer.f();
      }
      now = end;
      await flush();
    },
  };
}

// files: {<path under the site>: text}; a path set to a function answers what it returns (a promise may wait).
function rulesWorld({ keys, start, local = {}, area = null, smoke = () => ({ ok: true }), problem } = {}) {
  const page = rulesPage({ keys, problem });
  const clock = fakeClock(start);
  const files = {};
  const requests = [];
  const store = { ...local };
  const world = {
    page, clock, files, requests, store,
    area: { text: area, saves: 0 },
    used: [], // the page's rules swaps: [id or null]
    changed: [], // what the workers were handed
    lines: [],
    workers: [],
    log: [],
  };
  const fetchText = async (url) => {
    const address = new URL(url);
    const path = address.pathname.replace(/^\//, '');
    requests.push({ path, query: address.search.slice(1) });
    const file = files[path];
    const text = typeof file === 'function' ? await file() : file;
    return typeof text === 'string' ? { ok: true, status: 200, text } : { ok: false, status: 404, why: 'status 404' };
  };
  class FakeWorker {
    constructor(url) {
      this.url = url;
      this.messages = [];
      this.ended = false;
      world.workers.push(this);
    }

    postMessage(message) {
      this.messages.push(plain(message));
      const answer = smoke(message);
      if (answer !== null) setImmediate(() => !this.ended && this.onmessage && this.onmessage({ data: { id: message.id, result: answer } }));
    }

    terminate() {
      this.ended = true;
    }
  }
  const deps = {
    clock,
    subtle: webcrypto.subtle,
    keys,
    site: { origin: new URL(SITE).origin, domain: new URL(SITE).hostname },
    fetchText,
    dataUrl: (file, params) => page.get('siteDataUrl')(file, params),
    local: {
      get: async (names) => Object.fromEntries([].concat(names).filter((n) => n in store).map((n) => [n, structuredClone(store[n])])),
      set: async (items) => Object.assign(store, structuredClone(items)),
      remove: async (names) => [].concat(names).forEach((n) => delete store[n]),
    },
    area: {
      load: async () => world.area.text,
      save: async (text) => {
        world.area.text = text;
        world.area.saves += 1;
      },
    },
    makeWorker: (url) => new FakeWorker(url),
    hasWorkers: () => true,
    online: () => true,
    useRules: (parts, id) => world.used.push(id),
    log: (line) => world.log.push(line),
  };
  world.deps = deps;
  world.updater = page.get('makeRulesUpdater')(deps);
  world.hooks = {
    workerUrl: () => 'prose-worker.js?v=1',
    idle: () => Promise.resolve(),
    changed: (rules) => world.changed.push(rules ? rules.id : null),
    line: (text) => world.lines.push(text),
  };
  // Waits (in real time, at most 10 s) until the updater's background work
  // has got as far as `reached` says, so the clock is moved only after it.
  world.until = async (reached, what) => {
    for (const started = Date.now(); !reached(); await flush()) {
      if (Date.now() - started > 10000) throw new Error(`never reached: ${what}`);
    }
  };
  world.timerAt = (at) => world.until(() => clock.dueTimes().includes(at), `a timer at ${at}`);
  world.record = () => (world.area.text === null ? null : JSON.parse(world.area.text));
  world.asked = (path) => requests.filter((r) => r.path === path);
  // Serves a version file and its parts on the site.
  world.serve = (version, partFiles = {}, channel = 'live') => {
    files[channel === 'test' ? 'data/rules-test.json' : 'data/rules.json'] = version;
    for (const [name, text] of Object.entries(partFiles)) files[`data/${name}`] = text;
  };
  return world;
}

module.exports = { rulesWorld, flush };
