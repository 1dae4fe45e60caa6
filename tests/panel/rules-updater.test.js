'use strict';
// The rules updater against a fake site: what an ask sends, which files it
// takes, keeps and refuses, the downloads and the line, the smoke test, the
// watchdog, late answers, the test channel, and the page's frozen global.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rulesWorld } = require('./rules-world.js');
const { rulesPage } = require('./rules-page.js');
const { DAY_MS, makeKeys, sealByKey, rulesSet } = require('../support/rules-files.js');

const START = new Date(2026, 5, 17, 9).getTime(); // a Wednesday morning, local time
const MINUTES = 60 * 1000;
let keys;
test.before(async () => {
  keys = await makeKeys();
});

// A sealed file of `serial` (parts from `data`), by the live key unless `by` says.
async function sealedSet({ serial, channel = 'live', by, data = {}, numbers = {}, fields = {}, now = START } = {}) {
  const set = rulesSet({ channel, serial, now, data, numbers, fields });
  const pair = by || (channel === 'test' ? keys.test : keys.live);
  return { ...set, version: await sealByKey(pair, set.payload) };
}

async function started(options = {}) {
  const world = rulesWorld({ keys: keys.lists, start: START, ...options });
  await world.updater.start(world.hooks);
  return world;
}

// One ask from a scan, the next allowed one later.
async function scan(world) {
  await world.updater.beforeScan();
  await world.clock.advance(6 * MINUTES);
}

test('what the asks of a new copy send: first, week and month, then the next day only gap, and the test channel only k', async () => {
  const world = await started({ local: { rulesFirstAsk: true } });
  world.files['data/rules.json'] = '{}'; // an answer, if not a file to take
  await world.updater.onOpen();
  await world.until(() => world.store.rulesPeriods !== undefined, 'the first answer');
  await world.updater.onOpen(); // the same day: not asked again
  await world.clock.advance(DAY_MS);
  await world.updater.onOpen();
  await world.until(() => world.store.rulesPeriods.day === '2026-06-18', 'the next day\'s answer');
  assert.deepEqual(world.asked('data/rules.json').map((r) => r.query), [
    'k=Tq3wLm8xRv2nJp6hZc4sKb9d&first=1&week=1&month=1',
    'k=Tq3wLm8xRv2nJp6hZc4sKb9d&gap=1',
  ]);
  assert.equal(world.store.rulesFirstAsk, undefined, 'the mark of a new copy goes after an answer');
  assert.deepEqual(world.store.rulesPeriods, { week: '2026-W25', month: '2026-06', day: '2026-06-18' });
  world.updater.setTest(true);
  assert.equal(world.store.rulesTest, true);
  await world.updater.beforeScan(); // the last ask is forgotten: asked at once
  assert.deepEqual(world.asked('data/rules-test.json').map((r) => r.query), ['k=Tq3wLm8xRv2nJp6hZc4sKb9d']);
});

test('a site that does not answer leaves the mark of a new copy for the next ask', async () => {
  const world = await started({ local: { rulesFirstAsk: true } });
  world.files['data/rules.json'] = () => undefined;
  await world.updater.onOpen();
  await world.until(() => world.requests.length === 1, 'the ask');
  await world.clock.advance(0);
  assert.equal(world.store.rulesFirstAsk, true);
  assert.equal(world.store.rulesPeriods, undefined);
});

test('rules are never taken back: an older serial, and after a live off switch the newer ones too', async () => {
  const world = await started();
  const s60 = await sealedSet({ serial: 60 });
  world.serve(s60.version, s60.files);
  await scan(world);
  const id60 = world.updater.inUse();
  assert.match(id60, /^r60\.[0-9a-f]{8}$/);
  assert.deepEqual(world.changed, [id60]);
  assert.deepEqual(world.used, [id60]);
  assert.equal(world.record().newestLive, 60);

  const s59 = await sealedSet({ serial: 59, data: { lists: { other: 1 } } });
  world.serve(s59.version, s59.files);
  await scan(world);
  assert.equal(world.updater.inUse(), id60, 'serial 59 after 60 changes nothing');

  world.serve(await sealByKey(keys.live, { format: 1, channel: 'live', serial: 61, off: true }));
  await scan(world);
  assert.equal(world.updater.inUse(), null, 'the off switch puts the built-in rules back');
  assert.deepEqual(world.changed, [id60, null]);
  assert.equal(world.record().newestLive, 61);
  assert.equal(world.record().version, null, 'the kept rules are forgotten');

  world.serve(s60.version, s60.files);
  await scan(world);
  assert.equal(world.updater.inUse(), null, 'serial 60 after the off switch of 61 is refused');
});

test('a live off switch sealed by the test key brings the built-in rules back without raising the newest serial', async () => {
  const world = await started();
  const s60 = await sealedSet({ serial: 60 });
  world.serve(s60.version, s60.files);
  await scan(world);
  world.serve(await sealByKey(keys.test, { format: 1, channel: 'live', serial: 70, off: true }));
  await scan(world);
  assert.equal(world.updater.inUse(), null);
  assert.equal(world.record().newestLive, 60);
  const s65 = await sealedSet({ serial: 65 });
  world.serve(s65.version, s65.files);
  await scan(world);
  assert.match(world.updater.inUse(), /^r65\./, 'a later live file is taken again');
});

test('an expired live file forgets the kept rules; format 2 or a broken seal changes nothing and the kept rules stay', async () => {
  const cases = [
    ['format 2', async () => sealByKey(keys.live, { ...(await sealedSet({ serial: 70 })).payload, format: 2 }), 'kept'],
    ['an expired file', async () => (await sealedSet({ serial: 70, fields: { expires: START } })).version, null],
    ['a broken seal', async () => (await sealedSet({ serial: 70 })).version.replace('"seal":"', '"seal":"AA'), 'kept'],
    ['serial 50 (below the newest taken)', async () => (await sealedSet({ serial: 50 })).version, 'kept'],
  ];
  for (const [what, version, expected] of cases) {
    const world = await started();
    const s60 = await sealedSet({ serial: 60 });
    world.serve(s60.version, s60.files);
    await scan(world);
    const id60 = world.updater.inUse();
    world.serve(await version());
    await scan(world);
    assert.equal(world.updater.inUse(), expected === 'kept' ? id60 : null, what);
    assert.equal(world.record().version === null, expected === null, what);
    assert.equal(world.record().newestLive, 60, `${what}: the newest serial stays`);
  }
});

test('a live serial of 50 forgets kept rules when no newer live serial was taken', async () => {
  const world = await started({ local: { rulesTest: true } });
  const t7 = await sealedSet({ serial: 7, channel: 'test' });
  world.serve(t7.version, t7.files, 'test');
  await scan(world);
  assert.match(JSON.parse(world.record().version).signed, /"serial":7/);
  world.updater.setTest(false);
  world.serve((await sealedSet({ serial: 50 })).version);
  await scan(world);
  assert.equal(world.record().version, null);
  assert.equal(world.updater.inUse(), null);
  assert.equal(world.record().newestLive, 50);
});

test('only the parts whose fingerprint changed are downloaded, the line saying so while they come', async () => {
  for (const failing of [false, true]) {
    const world = await started();
    const s60 = await sealedSet({ serial: 60 });
    world.serve(s60.version, s60.files);
    await scan(world);
    world.requests.length = 0;
    world.lines.length = 0;
    const s61 = await sealedSet({ serial: 61, numbers: { homophones: 60, patterns: 60 }, data: { lists: { a: 1 }, values: { b: 2 } } });
    world.serve(s61.version, s61.files);
    const linesDuring = [];
    if (failing) world.files[`data/${s61.payload.parts.values.file}`] = undefined;
    for (const name of ['lists', 'values']) {
      const path = `data/${s61.payload.parts[name].file}`;
      const text = world.files[path];
      world.files[path] = async () => {
        linesDuring.push(world.updater.lineText());
        return text;
      };
    }
    await scan(world);
    const parts = world.requests.filter((r) => r.path !== 'data/rules.json');
    assert.deepEqual(parts.map((r) => r.path), ['data/rules-lists-61.json', 'data/rules-values-61.json'], `failing ${failing}`);
    assert.ok(parts.every((r) => r.query === 'k=Tq3wLm8xRv2nJp6hZc4sKb9d&app=desktop'));
    assert.deepEqual(linesDuring, ['Updating the rules\u2026', 'Updating the rules\u2026']);
    assert.equal(world.updater.lineText(), '');
    assert.equal(world.lines.at(-1), '');
    assert.match(world.updater.inUse(), failing ? /^r60\./ : /^r61\./);
  }
});

test('a version whose smoke test fails is marked bad, saved, and never tried again; twenty marks are kept', async () => {
  let smokeOk = false;
  const world = await started({ smoke: (message) => (message.type === 'smoke' ? { ok: smokeOk } : null) });
  const s60 = await sealedSet({ serial: 60 });
  world.serve(s60.version, s60.files);
  await scan(world);
  assert.equal(world.updater.inUse(), null);
  const [worker] = world.workers;
  assert.equal(worker.url, 'prose-worker.js?v=1');
  assert.equal(worker.messages[0].type, 'smoke');
  assert.equal(worker.messages[0].id, 'smoke');
  assert.match(worker.messages[0].ruleId, /^r60\./);
  assert.deepEqual(Object.keys(worker.messages[0].parts), ['homophones', 'patterns', 'lists', 'values']);
  assert.ok(worker.ended);
  assert.deepEqual(world.record().bad, [worker.messages[0].ruleId]);
  smokeOk = true;
  await scan(world);
  assert.equal(world.updater.inUse(), null, 'the same id later changes nothing');
  assert.equal(world.workers.length, 1, 'and is not tried again');

  for (let serial = 61; serial <= 81; serial++) {
    const set = await sealedSet({ serial });
    world.serve(set.version, set.files);
    await world.updater.beforeScan();
    world.updater.scanTooSlow();
    await world.clock.advance(6 * MINUTES);
  }
  const { bad } = world.record();
  assert.equal(bad.length, 20);
  assert.match(bad[0], /^r62\./);
  assert.match(bad.at(-1), /^r81\./);
});

test('a smoke test that never answers fails after 20 seconds', async () => {
  const world = await started({ smoke: () => null });
  const s60 = await sealedSet({ serial: 60 });
  world.serve(s60.version, s60.files);
  const scanning = world.updater.beforeScan();
  await world.until(() => world.workers.length === 1, 'the smoke test started');
  await world.clock.advance(19999);
  assert.equal(world.workers[0].ended, false);
  await world.clock.advance(1);
  await scanning;
  assert.ok(world.workers[0].ended);
  assert.equal(world.record().bad.length, 1);
});

test('a scan that did not finish with site rules marks them bad and puts the built-in ones back', async () => {
  const world = await started();
  assert.equal(world.updater.scanTooSlow(), false, 'without site rules');
  const s60 = await sealedSet({ serial: 60 });
  world.serve(s60.version, s60.files);
  await scan(world);
  const id = world.updater.inUse();
  assert.equal(world.updater.scanTooSlow(), true);
  assert.equal(world.updater.inUse(), null);
  assert.equal(world.lines.at(-1), 'Using the built-in rules');
  await world.clock.advance(0);
  assert.deepEqual(world.record().bad, [id]);
  await scan(world);
  assert.equal(world.updater.inUse(), null, 'the version marked bad is not put back');
  assert.equal(world.updater.lineText(), 'Using the built-in rules');
});

test('a scan waits at most 5 seconds for the open ask and asks nothing more; a later answer is taken at the next scan', async () => {
  const world = await started();
  const s60 = await sealedSet({ serial: 60 });
  let answer;
  world.serve(() => new Promise((resolve) => {
    answer = () => resolve(s60.version);
  }), s60.files);
  await world.updater.onOpen();
  let waited = false;
  const scanning = world.updater.beforeScan().then(() => {
    waited = true;
  });
  await world.timerAt(START + 5000);
  await world.clock.advance(4900);
  assert.equal(waited, false);
  await world.clock.advance(100);
  await scanning;
  assert.equal(world.asked('data/rules.json').length, 1);

  // A scan's own ask answered after its 5 seconds: pending until the next scan.
  const other = await started();
  other.serve(() => new Promise((resolve) => {
    answer = () => resolve(s60.version);
  }), s60.files);
  const late = other.updater.beforeScan();
  await other.timerAt(START + 5000);
  await other.clock.advance(5000);
  await late;
  answer();
  await other.clock.advance(0);
  assert.equal(other.updater.inUse(), null, 'not in place before a scan');
  await other.updater.beforeScan();
  assert.match(other.updater.inUse(), /^r60\./);
  assert.equal(other.asked('data/rules.json').length, 1, 'the next scan within 5 minutes asks nothing');
});

test('rules that run out while the panel is open are replaced at the next scan', async () => {
  const world = await started();
  const s60 = await sealedSet({ serial: 60, fields: { expires: START + 10 * MINUTES } });
  world.serve(s60.version, s60.files);
  await scan(world);
  assert.match(world.updater.inUse(), /^r60\./);
  await world.clock.advance(5 * MINUTES);
  world.files['data/rules.json'] = undefined;
  await world.updater.beforeScan();
  assert.equal(world.updater.inUse(), null);
});

test('kept rules are sealed again at start, trusted by their fingerprint, and used when usable', async () => {
  const s60 = await sealedSet({ serial: 60 });
  const first = await started();
  first.serve(s60.version, s60.files);
  await scan(first);
  let checks = 0;
  const cases = [
    ['live kept, live channel', {}, /^r60\./],
    ['live kept, test channel', { rulesTest: true }, null],
  ];
  for (const [what, local, expected] of cases) {
    const world = await started({ area: first.area.text, local, problem: () => { checks += 1; return null; } });
    if (expected) assert.match(world.updater.inUse(), expected, what);
    else assert.equal(world.updater.inUse(), null, what);
    assert.equal(world.updater.testOn(), local.rulesTest === true);
    assert.equal(world.asked('data/rules.json').length, 0, 'start asks nothing');
  }
  assert.equal(checks, 0, 'the kept parts are not checked again');
  const tampered = JSON.parse(first.area.text);
  tampered.parts.lists = tampered.parts.lists.replace('sample', 'simple');
  const world = await started({ area: JSON.stringify(tampered) });
  assert.equal(world.updater.inUse(), null, 'a kept part that lost its fingerprint is not used');
});

test('after the workers are gone nothing is asked and the built-in rules are back', async () => {
  const world = await started();
  const s60 = await sealedSet({ serial: 60 });
  world.serve(s60.version, s60.files);
  await scan(world);
  world.updater.workersGone();
  assert.equal(world.updater.inUse(), null);
  await world.updater.onOpen();
  await scan(world);
  assert.equal(world.asked('data/rules.json').length, 1);
  assert.equal(world.updater.inUse(), null);
});

test('without keys (or without WebCrypto) start stops and nothing is ever asked', async () => {
  for (const [what, over] of [['no keys', { keys: { live: [], test: [], passkey: [] } }], ['no WebCrypto', { subtle: null }]]) {
    const world = rulesWorld({ keys: keys.lists, start: START, local: { rulesFirstAsk: true } });
    Object.assign(world.deps, over);
    const updater = world.page.get('makeRulesUpdater')(world.deps);
    await updater.start(world.hooks);
    await updater.onOpen();
    await updater.beforeScan();
    await world.clock.advance(DAY_MS);
    await updater.onOpen();
    await updater.beforeScan();
    assert.deepEqual(world.requests, [], what);
  }
});

test('the test channel: test files only, "Test rules" on the line, and live rules put away while it is on', async () => {
  const world = await started();
  const s60 = await sealedSet({ serial: 60 });
  world.serve(s60.version, s60.files);
  await scan(world);
  const t7 = await sealedSet({ serial: 7, channel: 'test' });
  world.serve(t7.version, t7.files, 'test');
  world.updater.setTest(true);
  assert.equal(world.lines.at(-1), 'Test rules');
  assert.equal(world.updater.inUse(), null, 'live rules are not usable on the test channel');
  await world.updater.beforeScan();
  assert.match(world.updater.inUse(), /^r7t\.[0-9a-f]{8}$/);
  assert.equal(world.asked('data/rules-test.json').length, 1);
  world.updater.setTest(false);
  assert.equal(world.lines.at(-1), '');
  assert.equal(world.updater.inUse(), null);
  assert.equal(world.store.rulesTest, false);
});

test('quilmoRules cannot be replaced or changed', () => {
  const page = rulesPage({ keys: keys.lists });
  const before = page.get('quilmoRules');
  page.run("'use strict'; try { window.quilmoRules = {}; } catch (e) { /* refused */ }");
  page.run('window.quilmoRules = {};');
  page.run("try { quilmoRules.scanTooSlow = () => true; } catch (e) { /* refused */ }");
  page.run('try { delete window.quilmoRules; } catch (e) { /* refused */ }');
  assert.equal(page.get('quilmoRules'), before);
  assert.equal(page.get('quilmoRules.scanTooSlow()'), false);
  assert.deepEqual(Object.keys(before).sort(), [
    'CHECK_EVERY_MS', 'WAIT_MS', 'beforeScan', 'inUse', 'lineText', 'onOpen', 'periodsAt', 'rules', 'scanTooSlow',
    'setTest', 'start', 'started', 'testOn', 'workersGone',
  ]);
});
