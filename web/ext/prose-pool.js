'use strict';
// The panel's checks workers: one worker and one queue per name (a role), at
// most 2 at work and 3 alive (1 and 2 on a device short of memory), the
// cheapest to remake closed first, newer jobs replacing older ones whose
// callers use only the newest answer, a watchdog for stuck jobs, a fall-back
// to the page after a crash, answers made under other rules sent again, and
// the Grammar run handed between jobs so it is made once per text. Every slow
// job of the panel goes through `proseAway`.

const PROSE_WORKERS_BUSY = 2;
const PROSE_WORKERS_KEPT = 3;
const PROSE_WORKER_TIMEOUT_MS = 120000;
const PROSE_HERE_DELAY_MS = 30;
const PROSE_IDLE_LOOK_MS = 300;
const PROSE_IDLE_LOOKS = 3;
const PROSE_IDLE_FIRST_MS = 10000;
// Names by the cost of making their kept results again, cheapest first.
const PROSE_WORKER_REMAKE = Object.freeze([
  'scope', 'book-continuity', 'book-soundAlike', 'manuscript', 'book', 'scope-part', 'slips', 'book-grammar', 'scenes',
]);
// Job types whose waiting jobs a newer one of the same type replaces, by name.
const PROSE_WORKER_LATEST_ONLY = Object.freeze({
  book: ['book'], 'book-soundAlike': ['book'], 'book-grammar': ['book'], 'book-continuity': ['book'],
  scenes: ['scenes'], slips: ['locate'], threads: ['threads'], 'thread-counts': ['threadCounts'],
  'glossary-card': ['glossaryCard'],
});
const PROSE_SPLIT_KEYS = Object.freeze(['soundAlike', 'grammar', 'spellCheck', 'continuity']);
const PROSE_LATE_KEYS = Object.freeze(['grammar', 'spellCheck']);

// ---- answers of this version ----

function proseVersionOk(r) {
  return r !== null && typeof r === 'object' && r.checksVersion === PROSE_CHECKS_VERSION;
}

// Whether an answer (for a list, its first entry with a version) carries another version.
function proseStaleVersion(r) {
  const carrier = Array.isArray(r) ? r.find((x) => x && typeof x === 'object' && 'checksVersion' in x) : r;
  return carrier !== null && typeof carrier === 'object' && 'checksVersion' in carrier && carrier.checksVersion !== PROSE_CHECKS_VERSION;
}

// ---- Grammar made once per text ----

function proseNeedsGrammar(msg) {
  const options = msg.options || {};
  const skip = Array.isArray(options.skip) ? options.skip : [];
  if (msg.type === 'locate' || msg.type === 'counts') return (msg.jobs || []).some((j) => j && j.id === 'grammar');
  if (msg.type === 'book') return Array.isArray(options.only) ? options.only.includes('grammar') : !skip.includes('grammar');
  if (msg.type === 'scope' || msg.type === 'part' || msg.type === 'scenes') return !skip.includes('grammar');
  return false;
}

// A device short of memory: 4 GB or less reported, or a phone or tablet.
function proseShortOfMemory(nav) {
  if (!nav) return false;
  if (typeof nav.deviceMemory === 'number' && nav.deviceMemory <= 4) return true;
  return /Mobi|Android|iPhone|iPad/.test(String(nav.userAgent || ''));
}

// ---- the pool ----

// clock: {setTimeout, clearTimeout}; makeWorker(): a worker, or throws.
// onStuck(): a job took too long (the rules updater's watchdog); onGone(): no workers any more;
// onLog(line): a line for the program's log.
function makeProsePool({
  makeWorker, clock, shortOfMemory = false, onStuck = () => {}, onGone = () => {}, onLog = () => {},
}) {
  const limits = { busy: shortOfMemory ? 1 : PROSE_WORKERS_BUSY, kept: shortOfMemory ? 2 : PROSE_WORKERS_KEPT };
  const madeAt = clock.now();
  const queues = new Map(); // name -> {busy, waiting, timer, worker}
  const used = new Map(); // name -> id of the last job it took
  const pool = {
    failed: typeof makeWorker !== 'function',
    started: false, // a worker was made since the panel opened
    crashes: 0,
    seq: 0,
    rules: null, // {parts, ruleId} from the maker's site, sent to each new worker first
    queued: false,
    queues,
  };

  // Where the checks run on the page, the Spell check may read its word list here too.
  const allowSpellHere = () => proseCallIf('spellAllowHere');

  if (pool.failed) {
    onLog('checks: background workers unavailable, the checks run in the panel');
    allowSpellHere();
  }

  const queue = (name) => {
    if (!queues.has(name)) queues.set(name, { busy: null, waiting: [], timer: null, worker: null });
    return queues.get(name);
  };
  const busyCount = () => [...queues.values()].filter((q) => q.busy).length;
  const aliveCount = () => [...queues.values()].filter((q) => q.worker).length;

  // The job made on the page, after a short delay so "Checking…" is drawn first.
  function runHere(job) {
    clock.setTimeout(() => {
      Promise.resolve().then(() => job.here()).then(job.resolve, job.reject);
    }, PROSE_HERE_DELAY_MS);
  }

  function closeWorker(q) {
    if (q.timer !== null) clock.clearTimeout(q.timer);
    q.timer = null;
    if (q.worker) {
      try {
        q.worker.terminate();
      } catch (e) {
        // A worker that is already gone.
      }
    }
    q.worker = null;
  }

  // Another busy worker is making the Grammar run of this job's text.
  function grammarMaking(job) {
    if (!proseNeedsGrammar(job.msg) || proseCallIf('grammarLinesCover', job.msg.text) === true) return false;
    return [...queues.values()].some((q) => q.busy && q.busy !== job && q.busy.msg.text === job.msg.text && proseNeedsGrammar(q.busy.msg));
  }

  const costOf = (name) => {
    const at = PROSE_WORKER_REMAKE.indexOf(name);
    return at < 0 ? PROSE_WORKER_REMAKE.length : at;
  };

  // The worker of a name, made when needed; null when workers can't be had.
  function workerOf(name) {
    const q = queue(name);
    if (q.worker || pool.failed) return q.worker;
    while (aliveCount() >= limits.kept) {
      const idle = [...queues].filter(([, other]) => other.worker && !other.busy);
      if (idle.length === 0) break;
      idle.sort(([a], [b]) => costOf(a) - costOf(b) || (used.get(a) || 0) - (used.get(b) || 0));
      closeWorker(idle[0][1]);
    }
    let worker;
    try {
      worker = makeWorker();
    } catch (e) {
      stopWorkers();
      return null;
    }
    worker.onmessage = (event) => answer(name, event.data);
    worker.onerror = (event) => {
      if (event && typeof event.preventDefault === 'function') event.preventDefault();
      restartWorker(name);
    };
    q.worker = worker;
    if (!pool.started) {
      pool.started = true;
      onLog('checks: background workers in use');
    }
    if (pool.rules) worker.postMessage({ type: 'rules', parts: pool.rules.parts, ruleId: pool.rules.ruleId });
    return worker;
  }

  function next(name) {
    const q = queue(name);
    while (!q.busy && q.waiting.length > 0 && busyCount() < limits.busy) {
      const job = q.waiting[0];
      // A grid job waits while another worker makes the same text's Grammar run.
      if (job.msg.type === 'scenes' && grammarMaking(job)) return;
      q.waiting.shift();
      if (proseNeedsGrammar(job.msg) && typeof job.msg.text === 'string') job.grammar = proseCallIf('grammarLinesKnown', job.msg.text);
      used.set(name, job.id);
      const worker = workerOf(name);
      if (!worker) {
        runHere(job);
        continue;
      }
      q.busy = job;
      try {
        worker.postMessage(job.grammar ? { id: job.id, ...job.msg, grammar: job.grammar } : { id: job.id, ...job.msg });
      } catch (e) {
        q.busy = null;
        runHere(job);
        continue;
      }
      q.timer = clock.setTimeout(() => {
        if (q.busy !== job) return;
        onStuck();
        restartWorker(name);
      }, PROSE_WORKER_TIMEOUT_MS);
    }
  }

  // Offers free places to waiting jobs, the oldest first.
  function nextAny() {
    const waiting = [...queues].filter(([, q]) => !q.busy && q.waiting.length > 0);
    waiting.sort(([, a], [, b]) => a.waiting[0].id - b.waiting[0].id);
    for (const [name] of waiting) next(name);
  }

  function answer(name, data) {
    const q = queue(name);
    const job = q.busy;
    if (!job || !data || data.id !== job.id) return;
    if (q.timer !== null) clock.clearTimeout(q.timer);
    q.timer = null;
    q.busy = null;
    if (Array.isArray(data.grammarLines) && typeof job.msg.text === 'string') {
      proseCallIf('grammarLinesTake', data.grammarLines, job.msg.text);
    }
    const result = data.result;
    const hasError = Object.hasOwn(data, 'error');
    // A worker that could not read the Spell check's list: the page may read it.
    if (Array.isArray(data.unavailable) && data.unavailable.includes('spellCheck')) allowSpellHere();
    if (!hasError && proseStaleVersion(result) && !job.again && !job.ours(result)) {
      // Made under rules in force before a switch: the worker, which has the new rules by now, makes it again.
      const latest = (PROSE_WORKER_LATEST_ONLY[name] || []).includes(job.msg.type);
      if (latest && q.waiting.some((w) => w.msg.type === job.msg.type)) job.resolve(null);
      else {
        job.again = true;
        q.waiting.unshift(job);
      }
    } else if (hasError || !job.ours(result) || proseMayServeHere(data.unavailable, job.msg.text)) {
      // A failed job, or one with a check the worker could not run that the page can: made here.
      allowSpellHere();
      runHere(job);
    } else {
      job.resolve(result);
    }
    nextAny();
  }

  // Every worker closed; every job busy or waiting runs on the page; no workers from now on.
  function stopWorkers() {
    pool.failed = true;
    onLog('checks: background workers unavailable, the checks run in the panel');
    allowSpellHere();
    for (const q of queues.values()) {
      const jobs = [...(q.busy ? [q.busy] : []), ...q.waiting];
      q.busy = null;
      q.waiting = [];
      closeWorker(q);
      for (const job of jobs) runHere(job);
    }
    onGone();
  }

  function restartWorker(name) {
    pool.crashes += 1;
    allowSpellHere();
    if (pool.crashes >= 2) {
      stopWorkers();
      return;
    }
    const q = queue(name);
    const job = q.busy;
    q.busy = null;
    closeWorker(q);
    if (job) runHere(job);
    nextAny();
  }

  // Queues a job; answers the worker's result (when `ours` takes it), the page's
  // result, or null when a newer job took its place.
  pool.away = (name, msg, makeHere, ours) => new Promise((resolve, reject) => {
    pool.queued = true;
    const job = {
      id: ++pool.seq, msg, resolve, reject, here: makeHere, ours: typeof ours === 'function' ? ours : () => true, again: false,
    };
    if (pool.failed) {
      runHere(job);
      return;
    }
    const q = queue(name);
    if ((PROSE_WORKER_LATEST_ONLY[name] || []).includes(msg.type)) {
      for (const old of q.waiting.filter((w) => w.msg.type === msg.type)) old.resolve(null);
      q.waiting = q.waiting.filter((w) => w.msg.type !== msg.type);
    }
    q.waiting.push(job);
    next(name);
  });

  // New rules from the maker's site for every worker alive (null: the built-in ones).
  pool.useRules = (rules) => {
    pool.rules = rules && rules.parts ? { parts: rules.parts, ruleId: rules.ruleId } : null;
    const message = { type: 'rules', parts: pool.rules ? pool.rules.parts : null, ruleId: pool.rules ? pool.rules.ruleId : null };
    for (const q of queues.values()) if (q.worker) q.worker.postMessage(message);
  };

  // Settles once no job has been busy or waiting for three looks 300 ms apart,
  // after a first job was queued or 10 s after the pool was made.
  pool.idle = () => new Promise((resolve) => {
    let quiet = 0;
    const look = () => {
      const still = [...queues.values()].every((q) => !q.busy && q.waiting.length === 0);
      quiet = still ? quiet + 1 : 0;
      if (quiet >= PROSE_IDLE_LOOKS && (pool.queued || clock.now() - madeAt >= PROSE_IDLE_FIRST_MS)) resolve();
      else clock.setTimeout(look, PROSE_IDLE_LOOK_MS);
    };
    clock.setTimeout(look, PROSE_IDLE_LOOK_MS);
  });

  pool.busyNames = () => [...queues].filter(([, q]) => q.busy).map(([name]) => name);
  pool.aliveNames = () => [...queues].filter(([, q]) => q.worker).map(([name]) => name);
  return pool;
}

// ---- the page's pool ----

// The worker script's address: beside the page, with the checks script's version query.
function proseWorkerUrl() {
  const script = typeof document !== 'undefined' ? document.querySelector('script[src*="prose-analysis.js"]') : null;
  const query = script ? new URL(script.src, document.baseURI).search : '';
  return 'prose-worker.js' + query;
}

let prosePool = null;

function prosePagePool() {
  if (prosePool) return prosePool;
  const hasWorkers = typeof Worker === 'function';
  prosePool = makeProsePool({
    makeWorker: hasWorkers ? () => new Worker(proseWorkerUrl()) : null,
    clock: { setTimeout: (f, ms) => setTimeout(f, ms), clearTimeout: (t) => clearTimeout(t), now: () => Date.now() },
    shortOfMemory: proseShortOfMemory(typeof navigator !== 'undefined' ? navigator : null),
    // The rules updater's watchdog: site rules in use when a job stalls are marked bad.
    onStuck: () => (typeof quilmoRules === 'object' ? quilmoRules.scanTooSlow() : false),
    onGone: () => (typeof quilmoRules === 'object' ? quilmoRules.workersGone() : undefined),
    onLog: (line) => proseCallIf('__quilmoLog', line),
  });
  return prosePool;
}

function proseAway(name, msg, makeHere, ours) {
  return prosePagePool().away(name, msg, makeHere, ours);
}

// ---- the callers' jobs ----

// The late parts of a whole-book report (Grammar and the Spell check): per
// report, promises of [key, entry or null], kept out of the report's data.
const PROSE_LATE_PARTS = new WeakMap();

function proseLateParts(report) {
  return report && typeof report === 'object' ? PROSE_LATE_PARTS.get(report) || [] : [];
}

function proseBookJob(name, text, options) {
  const msg = { type: 'book', text, options };
  return proseAway(name, msg, () => analyzeProseText(text, options), proseVersionOk);
}

// The whole book's report: one job without workers; with them the fast part
// and each slow check side by side, Grammar and the Spell check coming later.
function analyzeBookAway(text, options) {
  const o = options || {};
  if (prosePagePool().failed) return proseBookJob('book', text, o);
  const skip = [...new Set([...(Array.isArray(o.skip) ? o.skip : []), ...PROSE_SPLIT_KEYS])];
  const rest = proseBookJob('book', text, { ...o, skip });
  const soundAlike = proseBookJob('book-soundAlike', text, { ...o, only: ['soundAlike'] });
  const continuity = proseBookJob('book-continuity', text, { ...o, only: ['continuity'] });
  const late = proseBookJob('book-grammar', text, { ...o, only: [...PROSE_LATE_KEYS] }).then((part) => {
    if (part && part.spellWords) proseCallIf('spellWordsTake', part.spellWords, text);
    return part;
  });
  return Promise.all([rest, soundAlike, continuity]).then(([report, ...parts]) => {
    if (!report || parts.some((p) => p === null)) return null;
    const whole = { ...report };
    for (const [key, part] of [['soundAlike', parts[0]], ['continuity', parts[1]]]) {
      // A part whose answer lacks its entry is made here.
      whole[key] = part && Object.hasOwn(part, key) ? part[key] : analyzeProseText(text, { ...o, only: [key] })[key];
    }
    for (const key of PROSE_LATE_KEYS) whole[key] = null;
    PROSE_LATE_PARTS.set(whole, PROSE_LATE_KEYS.map((key) => late.then(
      (part) => [key, part && Object.hasOwn(part, key) ? part[key] : null],
      () => [key, null],
    )));
    return whole;
  });
}

function analyzeScenesAway(text, ranges, options, parts) {
  const fits = (r) => Array.isArray(r) && r.length === ranges.length && r.every((x) => x === null || proseVersionOk(x));
  return proseAway('scenes', { type: 'scenes', text, ranges, options, parts: parts || null }, () => null, fits);
}

function locateAway(text, jobs, ignores) {
  const fits = (r) => proseVersionOk(r) && Array.isArray(r.found) && r.found.length === jobs.length;
  return proseAway('slips', { type: 'locate', text, jobs, ignores },
    () => ({ checksVersion: PROSE_CHECKS_VERSION, found: jobs.map((j) => locateProseFindings(text, j.id, ignores, j.opts)) }), fits)
    .then((r) => (r ? r.found : null));
}

function analyzeSlipLinesAway(text, options) {
  return proseBookJob('slips', text, options);
}
