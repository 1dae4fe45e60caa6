'use strict';
// News: each field's rule on both sides of its limit, the first 20 valid
// items, a refused file leaving what is kept, the first read's seen rule,
// the dot in each mode, "newer", and the seen list kept bounded.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { fakeStorage } = require('./fake-storage.js');

const SCRIPTS = ['ext/stats.js', 'ext/dates.js', 'ext/site.js', 'ext/news.js'];
const SITE = 'https://quillbrook.invalid/';
const page = loadPage(SCRIPTS);
const fn = (name) => page.get(name);

function good(over = {}) {
  return { id: 'v6-7', date: '2026-12-01', kind: 'post', text: 'A new post', link: `${SITE}blog/new/`, ...over };
}

test('an item is used only when every field is right, with exactly its fields', () => {
  const rows = [
    [good(), true],
    [good({ id: 'a'.repeat(80) }), true],
    [good({ id: 'a'.repeat(81) }), false],
    [good({ id: 'has space' }), false],
    [good({ id: '' }), false],
    [good({ date: '2026-2-01' }), false],
    [good({ date: '2026-02-30' }), false],
    [good({ kind: 'blog' }), false],
    [good({ text: 'x'.repeat(160) }), true],
    [good({ text: 'x'.repeat(161) }), false],
    [good({ text: '   ' }), false],
    [good({ text: '<b>bold</b>' }), true],
    [good({ link: 'https://quillbrook.invalid.evil.example/x' }), false],
    [good({ link: 'http://quillbrook.invalid/blog/' }), false],
    [good({ link: `${SITE}blog/a b/` }), false],
    [good({ link: `${SITE}blog/"x"/` }), false],
    [good({ link: `${SITE}blog/<x>/` }), false],
    [good({ kind: 'version', version: '6.10.0' }), true],
    [good({ kind: 'version', version: '6.10' }), false],
    [good({ kind: 'version', version: '6.1000.0' }), false],
    [good({ kind: 'version' }), false],
  ];
  for (const [raw, ok] of rows) assert.equal(fn('newsItem')(raw, SITE) !== null, ok, JSON.stringify(raw));
  assert.deepEqual(plain(fn('newsItem')(good({ extra: 1, version: '1.2.3' }), SITE)), good());
  assert.deepEqual(Object.keys(fn('newsItem')(good({ kind: 'version', version: '1.2.3' }), SITE)),
    ['id', 'date', 'kind', 'text', 'link', 'version']);
});

test('the first 20 valid items are kept; a bad one among them is dropped, the others stay', () => {
  const list = Array.from({ length: 25 }, (_, i) => good({ id: `n${i}` }));
  list[3] = good({ id: 'long', text: 'x'.repeat(161) });
  list[4] = good({ id: 'away', link: 'https://example.com/' });
  const items = plain(fn('newsItemsOf')(list, SITE));
  assert.equal(items.length, 20);
  assert.deepEqual(items.slice(0, 4).map((i) => i.id), ['n0', 'n1', 'n2', 'n5']);
});

test('"newer": part by part as numbers; a running version without numbers is never older', () => {
  const rows = [
    ['6.10.0', '6.6.0', true], ['6.6.0', '6.6.0', false], ['6.6.1', '6.6', true], ['6.6.0', '6.6', false],
    ['7.0.0', '6.99.99', true], ['6.5.9', '6.6.0', false], ['9.9.9', 'dev', false], ['9.9.9', '6', false],
  ];
  for (const [version, running, newer] of rows) assert.equal(fn('newsNewer')(version, running), newer, `${version} > ${running}`);
});

test('the first read marks as seen only what is dated before the day seven days ago, as a UTC date', () => {
  const items = [good({ id: 'today', date: '2026-12-17' }), good({ id: 'ten', date: '2026-12-07' }),
    good({ id: 'edge', date: '2026-12-10' })];
  // 23:30 on the 17th in Auckland is 10:30 UTC on the 17th: the cutoff day is the 10th.
  assert.deepEqual(plain(fn('newsFirstSeen')(items, Date.UTC(2026, 11, 17, 10, 30))), ['ten']);
  // 08:00 on the 18th in Auckland is 19:00 UTC on the 17th: still the 10th, not the 11th.
  assert.deepEqual(plain(fn('newsFirstSeen')(items, Date.UTC(2026, 11, 17, 19, 0))), ['ten']);
  assert.deepEqual(plain(fn('newsFirstSeen')(items, Date.UTC(2026, 11, 18, 1, 0))), ['ten', 'edge']);
});

test('the dot: only in mode "dot", only for an item not seen, never before the first read', () => {
  const items = [good({ id: 'a' }), good({ id: 'b' })];
  assert.equal(fn('newsHasNew')('dot', items, ['a']), true);
  assert.equal(fn('newsHasNew')('quiet', items, ['a']), false);
  assert.equal(fn('newsHasNew')('off', items, []), false);
  assert.equal(fn('newsHasNew')('dot', items, ['a', 'b']), false);
  assert.equal(fn('newsHasNew')('dot', items, null), false);
});

test('the seen list keeps every kept item\'s id and the newest 500 others', () => {
  const others = Array.from({ length: 700 }, (_, i) => `old${i}`);
  const kept = plain(fn('newsSeenKept')(['k1', ...others, 'k2'], [good({ id: 'k1' }), good({ id: 'k2' })]));
  assert.equal(kept.length, 502);
  assert.deepEqual(kept.slice(0, 3), ['k1', 'k2', 'old200']);
  assert.equal(kept[kept.length - 1], 'old699');
});

test('stored keys are checked again: items cut to 20, a bad time counts as 0, an unknown mode as "dot"', () => {
  const items = Array.from({ length: 22 }, (_, i) => good({ id: `s${i}` }));
  const state = plain(fn('newsStateOf')({ newsCache: { at: 'yesterday', items: [...items, { id: 'bad' }] }, newsMode: 'loud' }));
  assert.equal(state.cache.at, 0);
  assert.equal(state.cache.items.length, 20);
  assert.equal(state.mode, 'dot');
  assert.equal(state.seen, null);
});

test('fetchNews: a valid file is stored with the first read\'s seen ids; any failure keeps what is kept', async () => {
  const storage = fakeStorage({ newsCache: { at: 5, items: [good({ id: 'kept' })] } });
  const p = loadPage(SCRIPTS, { globals: { chrome: storage.chrome } });
  const answer = (value) => p.run(`siteGetData = async () => (${JSON.stringify(value)});`);
  p.run('newsState = null');
  await p.run('newsLoad()');
  for (const bad of [{ ok: false, status: 0, why: 'offline' }, { ok: false, status: 503 }, { ok: true, value: { format: 2, items: [] } },
    { ok: true, value: [] }, { ok: false, status: 200, why: 'too large' }]) {
    answer(bad);
    assert.equal(await p.run('fetchNews()'), false, JSON.stringify(bad));
    assert.deepEqual(storage.data.newsCache.items.map((i) => i.id), ['kept']);
  }
  answer({ ok: true, value: { format: 1, items: [good({ id: 'new', date: '2999-01-01' }), good({ id: 'old', date: '2000-01-01' })] } });
  assert.equal(await p.run('fetchNews()'), true);
  assert.deepEqual(storage.data.newsCache.items.map((i) => i.id), ['new', 'old']);
  assert.deepEqual(storage.data.newsSeen, ['old']);
});
