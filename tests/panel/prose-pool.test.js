'use strict';
// The panel's checks workers on a virtual clock with fake workers: the busy
// and alive limits, which idle worker goes, newer jobs replacing waiting ones,
// the watchdog, crashes, answers made under other rules, the Grammar run
// handed between jobs, and every job made on the page when there are no workers.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

function setup({ noWorkers = false, failMaking = false, shortOfMemory = false } = {}) {
  const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/prose-pool.js']);
  let now = 0;
  let timers = [];
  const clock = {
    now: () => now,
    setTimeout(f, ms) {
      const timer = { at: now + ms, f };
      timers.push(timer);
      return timer;
    },
    clearTimeout(timer) {
      timers = timers.filter((t) => t !== timer);
    },
  };
  const workers = [];
  const events = { stuck: 0, gone: 0, log: [], spellHere: 0 };
  // The Spell check's word list allowed on the page: counted.
  page.context.spellAllowHere = () => { events.spellHere += 1; };
  const makeWorker = () => {
    if (failMaking) throw new Error('no workers here');
    const worker = {
      posted: [], closed: false,
      postMessage(msg) { worker.posted.push(JSON.parse(JSON.stringify(msg))); },
      terminate() { worker.closed = true; },
    };
    workers.push(worker);
    return worker;
  };
  const pool = page.get('makeProsePool')({
    makeWorker: noWorkers ? null : makeWorker, clock, shortOfMemory,
    onStuck: () => { events.stuck += 1; }, onGone: () => { events.gone += 1; }, onLog: (line) => events.log.push(line),
  });
  const settle = async () => {
    for (let i = 0; i < 10; i++) await null;
  };
  const advance = async (ms) => {
    const until = now + ms;
    for (;;) {
      timers.sort((a, b) => a.at - b.at);
      const due = timers[0];
      if (!due || due.at > until) break;
      timers.shift();
      now = due.at;
      due.f();
      await settle();
    }
    now = until;
    await settle();
  };
  const results = [];
  const heres = [];
  // Queues a job and notes how it is answered.
  const away = (name, msg, ours) => {
    const entry = { name, msg, answered: false, value: undefined, here: false };
    pool.away(name, msg, () => {
      entry.here = true;
      heres.push(name);
      return { checksVersion: page.get('PROSE_CHECKS_VERSION'), madeHere: name };
    }, ours).then((value) => {
      entry.answered = true;
      entry.value = value;
    }, (error) => {
      entry.answered = true;
      entry.error = error;
    });
    results.push(entry);
    return entry;
  };
  // The worker of a queue answers its busy job.
  const reply = async (name, result, extra = {}) => {
    const q = pool.queues.get(name);
    const job = q.busy;
    q.worker.onmessage({ data: { id: job.id, result, ...extra } });
    await settle();
  };
  const version = () => page.get('PROSE_CHECKS_VERSION');
  return { page, pool, clock, workers, events, advance, settle, away, reply, heres, version };
}

const ok = (v) => ({ checksVersion: v, done: true });

test('at most two at work and three alive; the cheapest idle worker is closed for a fourth', async () => {
  const t = setup();
  const a = t.away('scenes', { type: 'scenes', text: 'x', ranges: [] });
  const b = t.away('scope', { type: 'scope', text: 'x' });
  const c = t.away('book', { type: 'book', text: 'x', options: {} });
  await t.settle();
  assert.deepEqual(plain(t.pool.busyNames()).sort(), ['scenes', 'scope']);
  assert.equal(t.workers.length, 2);
  await t.reply('scope', ok(t.version()));
  assert.deepEqual(b.value, ok(t.version()));
  assert.deepEqual(plain(t.pool.busyNames()).sort(), ['book', 'scenes']);
  await t.reply('scenes', [], {});
  assert.deepEqual(a.value, []);
  // Three alive (scenes, scope, book), book busy: a fourth name closes the cheaper idle one, scope.
  const d = t.away('slips', { type: 'locate', text: 'x', jobs: [] });
  await t.settle();
  assert.deepEqual(plain(t.pool.aliveNames()).sort(), ['book', 'scenes', 'slips']);
  assert.equal(t.workers[1].closed, true);
  await t.reply('book', ok(t.version()));
  await t.reply('slips', ok(t.version()));
  assert.deepEqual([c.answered, d.answered], [true, true]);
  assert.deepEqual(t.heres, []);
});

test('among idle workers of equal cost, the one idle longest goes; busy ones never do', async () => {
  const t = setup({ shortOfMemory: true }); // 1 busy, 2 alive
  t.away('x-one', { type: 'book', text: 'a' });
  await t.settle();
  await t.reply('x-one', ok(t.version()));
  t.away('x-two', { type: 'book', text: 'a' });
  await t.settle();
  await t.reply('x-two', ok(t.version()));
  t.away('x-three', { type: 'book', text: 'a' });
  await t.settle();
  assert.deepEqual(plain(t.pool.aliveNames()).sort(), ['x-three', 'x-two']);
  // x-three busy, x-two idle: a job for x-one waits (one at work at most), then closes x-two.
  t.away('x-one', { type: 'book', text: 'a' });
  await t.settle();
  assert.deepEqual(plain(t.pool.busyNames()), ['x-three']);
  await t.reply('x-three', ok(t.version()));
  assert.deepEqual(plain(t.pool.aliveNames()).sort(), ['x-one', 'x-three']);
});

test('a newer whole-book job takes the place of one still waiting; the replaced caller gets null', async () => {
  const t = setup();
  t.away('scenes', { type: 'scenes', text: 'x', ranges: [] });
  t.away('scope', { type: 'scope', text: 'x' });
  const first = t.away('book', { type: 'book', text: 'one' });
  const second = t.away('book', { type: 'book', text: 'two' });
  const third = t.away('book', { type: 'book', text: 'three' });
  await t.settle();
  assert.deepEqual([first.value, second.value, third.answered], [null, null, false]);
  await t.reply('scope', ok(t.version()));
  assert.equal(t.pool.queues.get('book').busy.msg.text, 'three');
  await t.reply('book', ok(t.version()));
  assert.deepEqual(third.value, ok(t.version()));
  // Jobs of other types are never replaced.
  t.away('scope', { type: 'scope', text: 'a' });
  t.away('scope', { type: 'scope', text: 'b' });
  const kept = t.away('scope', { type: 'scope', text: 'c' });
  await t.settle();
  assert.equal(t.pool.queues.get('scope').waiting.length, 2);
  assert.equal(kept.answered, false);
});

test('a stuck job is made on the page and a fresh worker takes the waiting ones; a second stuck worker ends all workers', async () => {
  const t = setup();
  const stuck = t.away('book', { type: 'book', text: 'x' });
  const waiting = t.away('book', { type: 'scope', text: 'y' });
  await t.settle();
  await t.advance(119999);
  assert.equal(stuck.answered, false);
  await t.advance(1);
  assert.equal(t.events.stuck, 1);
  assert.equal(t.workers[0].closed, true);
  await t.advance(30);
  assert.deepEqual(stuck.value, { checksVersion: 23, madeHere: 'book' });
  assert.equal(t.workers.length, 2);
  assert.equal(t.workers[1].posted.at(-1).text, 'y');
  const more = t.away('scope', { type: 'scope', text: 'z' });
  await t.advance(120000);
  assert.equal(t.events.stuck, 2);
  assert.equal(t.events.gone, 1);
  assert.equal(t.pool.failed, true);
  assert.deepEqual(t.events.log, ['checks: background workers in use', 'checks: background workers unavailable, the checks run in the panel']);
  await t.advance(30);
  assert.deepEqual([waiting.value.madeHere, more.value.madeHere], ['book', 'scope']);
  // From now on everything runs on the page.
  const later = t.away('book', { type: 'book', text: 'w' });
  await t.settle();
  assert.equal(later.answered, false);
  await t.advance(30);
  assert.equal(later.value.madeHere, 'book');
  assert.equal(t.workers.length, 3);
});

test('a crash makes the busy job on the page; errors and answers the caller rejects do too', async () => {
  const t = setup();
  const crashed = t.away('book', { type: 'book', text: 'x' });
  await t.settle();
  t.pool.queues.get('book').worker.onerror({});
  await t.advance(30);
  assert.equal(crashed.value.madeHere, 'book');
  assert.equal(t.pool.failed, false);
  const failing = t.away('book', { type: 'book', text: 'x' });
  await t.settle();
  const q = t.pool.queues.get('book');
  q.worker.onmessage({ data: { id: q.busy.id, error: 'broken' } });
  await t.advance(30);
  assert.equal(failing.value.madeHere, 'book');
  const rejected = t.away('book', { type: 'book', text: 'x' }, (r) => Array.isArray(r));
  await t.settle();
  await t.reply('book', ok(t.version()));
  await t.advance(30);
  assert.equal(rejected.value.madeHere, 'book');
  // An answer for another job than the busy one is ignored.
  const right = t.away('book', { type: 'book', text: 'x' });
  await t.settle();
  t.pool.queues.get('book').worker.onmessage({ data: { id: 999, result: ok(t.version()) } });
  await t.settle();
  assert.equal(right.answered, false);
});

test('the Spell check may read its list on the page once jobs run there: no workers, a crash, an error, a rejected answer', async () => {
  const cases = [
    { name: 'no workers at all', how: { noWorkers: true }, act: async () => {} },
    { name: 'a worker that cannot be made', how: { failMaking: true }, act: async (t) => t.away('book', { type: 'book', text: 'x' }) },
    {
      name: 'the first crash',
      act: async (t) => {
        t.away('book', { type: 'book', text: 'x' });
        await t.settle();
        t.pool.queues.get('book').worker.onerror({});
      },
    },
    {
      name: 'an error answered',
      act: async (t) => {
        t.away('book', { type: 'book', text: 'x' });
        await t.settle();
        const q = t.pool.queues.get('book');
        q.worker.onmessage({ data: { id: q.busy.id, error: 'broken' } });
      },
    },
    {
      name: 'a worker that could not read the list',
      act: async (t) => {
        t.away('book', { type: 'book', text: 'x' });
        await t.settle();
        await t.reply('book', ok(t.version()), { unavailable: ['spellCheck'] });
      },
    },
    {
      name: 'an answer the caller rejects',
      act: async (t) => {
        t.away('book', { type: 'book', text: 'x' }, (r) => Array.isArray(r));
        await t.settle();
        await t.reply('book', ok(t.version()));
      },
    },
  ];
  for (const c of cases) {
    const t = setup(c.how);
    await c.act(t);
    await t.settle();
    // Allowed before the job is made on the page, 30 ms later.
    assert.equal(t.events.spellHere >= 1, true, c.name);
    assert.deepEqual(t.heres, [], c.name);
  }
  // Answers taken from the workers leave the list to them.
  const t = setup();
  t.away('book', { type: 'book', text: 'x' });
  await t.settle();
  await t.reply('book', ok(t.version()));
  assert.equal(t.events.spellHere, 0);
});

test('an answer made under the rules before a switch is made again by the worker, never on the page', async () => {
  const t = setup();
  const job = t.away('scope', { type: 'scope', text: 'x' }, (r) => r.checksVersion === t.version());
  await t.settle();
  t.page.run("PROSE_CHECKS_VERSION = '21+r7'");
  await t.reply('scope', ok(21));
  assert.equal(job.answered, false);
  assert.equal(t.workers[0].posted.length, 2);
  assert.equal(t.workers[0].posted[1].id, t.workers[0].posted[0].id);
  await t.reply('scope', ok('21+r7'));
  assert.deepEqual(job.value, ok('21+r7'));
  assert.deepEqual(t.heres, []);
  // A latest-only job with a newer one waiting is answered null instead.
  t.away('scenes', { type: 'scenes', text: 'x', ranges: [] });
  const old = t.away('book', { type: 'book', text: 'old' }, (r) => r.checksVersion === t.version());
  await t.settle();
  const newer = t.away('book', { type: 'book', text: 'new' }, (r) => r.checksVersion === t.version());
  await t.settle();
  t.page.run("PROSE_CHECKS_VERSION = 21");
  await t.reply('book', ok('21+r7'));
  assert.equal(old.value, null);
  assert.equal(t.pool.queues.get('book').busy.msg.text, 'new');
  assert.equal(newer.answered, false);
  // New rules reach every worker alive; a new worker gets them first.
  t.pool.useRules({ parts: { values: {} }, ruleId: 'r8' });
  assert.ok(t.workers.every((w) => w.posted.at(-1).type === 'rules' && w.posted.at(-1).ruleId === 'r8'));
  await t.reply('scenes', []);
  t.away('slips', { type: 'locate', text: 'x', jobs: [] });
  await t.settle();
  const fresh = t.workers.at(-1);
  assert.deepEqual(plain(fresh.posted[0]), { type: 'rules', parts: { values: {} }, ruleId: 'r8' });
});

test('a grid job waits while another worker makes the same text\'s Grammar run, then goes with it', async () => {
  const t = setup();
  const text = 'A paragraph.\nAnother.';
  t.away('book-grammar', { type: 'book', text, options: { only: ['grammar', 'spellCheck'] } });
  const grid = t.away('scenes', { type: 'scenes', text, ranges: [], options: {} });
  await t.settle();
  assert.deepEqual(plain(t.pool.busyNames()), ['book-grammar']);
  const match = { rule: 'X[1]', from: 0, to: 1, suggestions: [] };
  await t.reply('book-grammar', ok(t.version()), { grammarLines: [['A paragraph.', [match]]] });
  // Taken: the paragraph with matches, and the other as having none.
  const sent = t.pool.queues.get('scenes').worker.posted.at(-1);
  assert.deepEqual(sent.grammar, { found: [['A paragraph.', [match]]], none: [t.page.get('grammarLineMark')('Another.')] });
  assert.equal(grid.answered, false);
  // A job that skips Grammar neither waits nor carries it.
  t.away('scope-part', { type: 'part', text, options: { skip: ['grammar', 'spellCheck'] } });
  await t.settle();
  assert.equal(t.pool.queues.get('scope-part').worker.posted.at(-1).grammar, undefined);
});

test('an answer in which Grammar could not run is made again on the page only when the page can run it', async () => {
  const t = setup();
  const text = 'They was late.';
  const job = t.away('book-grammar', { type: 'book', text, options: { only: ['grammar'] } });
  await t.settle();
  await t.reply('book-grammar', ok(t.version()), { unavailable: ['grammar'] });
  await t.advance(30);
  assert.deepEqual(job.value, ok(t.version()));
  // The page's engine is ready: made here.
  t.page.context.QuillbrookGrammar = { ready: true, run: () => [], classesOf: () => [] };
  const again = t.away('book-grammar', { type: 'book', text, options: { only: ['grammar'] } });
  await t.settle();
  await t.reply('book-grammar', ok(t.version()), { unavailable: ['grammar'] });
  await t.advance(30);
  assert.equal(again.value.madeHere, 'book-grammar');
});

test('with no workers every job is made on the page, 30 ms later', async () => {
  for (const how of [{ noWorkers: true }, { failMaking: true }]) {
    const t = setup(how);
    const job = t.away('book', { type: 'book', text: 'x' });
    await t.advance(29);
    assert.equal(job.answered, false);
    await t.advance(1);
    assert.equal(job.value.madeHere, 'book');
    assert.equal(t.pool.failed, true);
    assert.deepEqual(t.events.log, ['checks: background workers unavailable, the checks run in the panel']);
  }
});

test('the pool is idle after three quiet looks, once a job was queued or 10 s passed', async () => {
  const t = setup();
  let idle = false;
  t.pool.idle().then(() => { idle = true; });
  await t.advance(9900);
  assert.equal(idle, false);
  await t.advance(300);
  assert.equal(idle, true);
  let again = false;
  t.away('book', { type: 'book', text: 'x' });
  t.pool.idle().then(() => { again = true; });
  await t.advance(1200);
  assert.equal(again, false);
  await t.reply('book', ok(t.version()));
  await t.advance(900);
  assert.equal(again, true);
});

test('answers of this version and of another', () => {
  const t = setup();
  const okv = t.page.get('proseVersionOk');
  const stale = t.page.get('proseStaleVersion');
  assert.deepEqual([okv({ checksVersion: 23 }), okv({ checksVersion: 22 }), okv(null)], [true, false, false]);
  assert.deepEqual([stale({ checksVersion: 22 }), stale({ checksVersion: 23 }), stale({}), stale([null, { checksVersion: 3 }]), stale(null)],
    [true, false, false, true, false]);
  assert.equal(t.page.get('proseShortOfMemory')({ deviceMemory: 4 }), true);
  assert.equal(t.page.get('proseShortOfMemory')({ deviceMemory: 8, userAgent: 'Mozilla (iPad)' }), true);
  assert.equal(t.page.get('proseShortOfMemory')({ userAgent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit' }), false);
});
