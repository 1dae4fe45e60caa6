'use strict';
// The panel page's grammar data on a virtual clock, against a stand-in engine
// that records what it is given: nothing is read before 3 s, then every file
// but the spell list once, JSON files parsed; a failed read is told once and
// tried again only at the next need; the spell list only when asked for.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const FILES = {
  rules: 'grammar/rules-en.json',
  wordClasses: 'grammar/word-classes-en.json',
  dictionary: 'grammar/dictionary-en.txt',
  multiwords: 'grammar/multiwords-en.txt',
  spellWords: 'spell/words-en.txt',
};
const CONTENT = {
  'grammar/rules-en.json': '[{"id":"WANT_BE[1]","pattern":[]}]',
  'grammar/word-classes-en.json': '[]',
  'grammar/dictionary-en.txt': 'NN VB\n0cat 0\n',
  'grammar/multiwords-en.txt': 'a priori\tRB\n',
  'spell/words-en.txt': '0cat\tK\n',
};

// engineReady: 'getter' (a live property) or 'function' (a method), as the engine may make it.
function setup({ engineReady = 'getter' } = {}) {
  const page = loadPage(['ext/grammar-page.js']);
  let now = 0;
  let timers = [];
  const clock = {
    setTimeout(f, ms) {
      timers.push({ at: now + ms, f });
    },
  };
  const advance = async (ms) => {
    const until = now + ms;
    for (;;) {
      timers.sort((a, b) => a.at - b.at);
      if (!timers[0] || timers[0].at > until) break;
      const due = timers.shift();
      now = due.at;
      due.f();
      await settle();
    }
    now = until;
    await settle();
  };
  const settle = async () => {
    for (let i = 0; i < 20; i++) await null;
  };

  const served = { ...CONTENT };
  const reads = [];
  const given = [];
  const spellGiven = [];
  const failures = [];
  let ready = false;
  let spellReady = false;
  const engine = {
    FILES,
    initSoon(files) {
      given.push(plain(files));
      ready = true;
      return Promise.resolve();
    },
  };
  if (engineReady === 'function') {
    engine.ready = () => ready;
    engine.spellReady = () => spellReady;
  } else {
    Object.defineProperty(engine, 'ready', { get: () => ready });
    Object.defineProperty(engine, 'spellReady', { get: () => spellReady });
  }
  const data = page.get('makeGrammarPageData')({
    engine,
    read(file) {
      reads.push(file);
      return Object.hasOwn(served, file) ? Promise.resolve(served[file]) : Promise.reject(new Error('status 404'));
    },
    useSpell(text) {
      spellGiven.push(text);
      spellReady = true;
    },
    clock,
    onFailure: (error) => failures.push([error.message, error.short]),
  });
  return { data, advance, settle, served, reads, given, spellGiven, failures };
}

const GRAMMAR_FILES = Object.values(FILES).filter((f) => f.startsWith('grammar/'));

for (const engineReady of ['getter', 'function']) {
  test(`3 s after the panel opens the engine gets every file but the spell list, once (ready as a ${engineReady})`, async () => {
    const s = setup({ engineReady });
    s.data.start();
    s.data.start();
    await s.advance(2999);
    assert.deepEqual(s.reads, []);
    assert.equal(s.data.status(), 'waiting');
    assert.equal(await s.data.need(), false, 'a need before the read is due reads nothing early');
    assert.deepEqual(s.reads, []);
    await s.advance(1);
    assert.deepEqual(s.reads.sort(), [...GRAMMAR_FILES].sort());
    assert.equal(s.data.status(), 'ready');
    assert.equal(s.given.length, 1);
    assert.deepEqual(s.given[0], {
      rules: [{ id: 'WANT_BE[1]', pattern: [] }],
      wordClasses: [],
      dictionary: CONTENT['grammar/dictionary-en.txt'],
      multiwords: CONTENT['grammar/multiwords-en.txt'],
    });
    await s.advance(60000);
    assert.equal(await s.data.need(), true);
    assert.equal(s.reads.length, GRAMMAR_FILES.length, 'a ready engine is never read for again');
    assert.deepEqual(s.failures, []);
  });
}

test('a failed read is told once, never retried by itself, and read again at the next need', async () => {
  const s = setup();
  delete s.served['grammar/rules-en.json'];
  s.data.start();
  await s.advance(3000);
  assert.deepEqual(s.given, []);
  assert.deepEqual(s.failures, [['grammar/rules-en.json: status 404', 'rules 404']]);
  assert.equal(s.data.status(), 'failed');
  const readsAfterFirst = s.reads.length;
  await s.advance(600000);
  assert.equal(s.reads.length, readsAfterFirst, 'no read until a check needs Grammar');

  // Still missing: the same failure is not told again.
  assert.equal(await s.data.need(), false);
  assert.equal(s.failures.length, 1);
  assert.ok(s.reads.length > readsAfterFirst);

  s.served['grammar/rules-en.json'] = CONTENT['grammar/rules-en.json'];
  assert.equal(await s.data.need(), true);
  assert.equal(s.given.length, 1);
  assert.deepEqual(s.given[0].rules, [{ id: 'WANT_BE[1]', pattern: [] }]);
});

test('needs that come while a read is under way share it', async () => {
  const s = setup();
  delete s.served['grammar/dictionary-en.txt'];
  s.data.start();
  await s.advance(3000);
  s.served['grammar/dictionary-en.txt'] = CONTENT['grammar/dictionary-en.txt'];
  const before = s.reads.length;
  const both = Promise.all([s.data.need(), s.data.need()]);
  assert.equal(s.data.status(), 'reading');
  const [a, b] = await both;
  assert.deepEqual([a, b], [true, true]);
  assert.equal(s.reads.length - before, GRAMMAR_FILES.length);
  assert.equal(s.given.length, 1);
});

test('a JSON file that does not parse fails the read, named by its file', async () => {
  const s = setup();
  s.served['grammar/word-classes-en.json'] = '[{"id":';
  s.data.start();
  await s.advance(3000);
  assert.deepEqual(s.given, []);
  assert.deepEqual(s.failures, [['grammar/word-classes-en.json: not JSON', 'wordClasses not JSON']]);
});

test('the spell list is read only when the Spell check asks, once, and again after a failure', async () => {
  const s = setup();
  s.data.start();
  await s.advance(3000);
  assert.ok(!s.reads.includes(FILES.spellWords));

  delete s.served[FILES.spellWords];
  assert.equal(await s.data.wantSpell(), false);
  assert.deepEqual(s.failures, [['spell/words-en.txt: status 404', 'spellWords 404']]);

  s.served[FILES.spellWords] = CONTENT[FILES.spellWords];
  const [a, b] = await Promise.all([s.data.wantSpell(), s.data.wantSpell()]);
  assert.deepEqual([a, b], [true, true]);
  assert.deepEqual(s.spellGiven, [CONTENT[FILES.spellWords]]);
  assert.equal(await s.data.wantSpell(), true);
  assert.equal(s.reads.filter((f) => f === FILES.spellWords).length, 2, 'one failed read, one good one, none after');
});

test('the notices of each part of the data, from the engine\'s list', () => {
  const page = loadPage(['ext/grammar-page.js']);
  const notices = ['grammar/NOTICE.txt', 'grammar/LICENSE-LGPL-2.1.txt', 'spell/NOTICE.txt'];
  const of = page.get('grammarPageNoticeFiles');
  assert.deepEqual(plain(of(notices, 'grammar')), ['grammar/NOTICE.txt', 'grammar/LICENSE-LGPL-2.1.txt']);
  assert.deepEqual(plain(of(notices, 'spell')), ['spell/NOTICE.txt']);
  assert.deepEqual(plain(of({ grammar: 'grammar/NOTICE.txt', spell: 'spell/NOTICE.txt' }, 'spell')), ['spell/NOTICE.txt']);
  assert.deepEqual(plain(of(undefined, 'grammar')), []);
});

test('Grammar needing its engine on the page asks the page for its data again', () => {
  const engine = { run: () => [], ready: false, load: () => false };
  const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js'], { globals: { QuillbrookGrammar: engine } });
  page.run('var asked = 0; function grammarPageNeeds() { asked += 1; return Promise.resolve(false); }');
  assert.equal(page.get('grammarReady')(), false);
  assert.equal(page.get('asked'), 1);
  engine.ready = true;
  assert.equal(page.get('grammarReady')(), true);
  assert.equal(page.get('asked'), 1, 'a ready engine asks for nothing');
});
