'use strict';
// The panel asking a fake maker's site on 127.0.0.1 in Chromium: a data file
// read with its access word, a JSON post with its preflight, a count sent as a
// simple request, and every way the site can fail (down, hanging, 500,
// oversized, malformed) coming back as "unreachable" without a throw; no
// cookie ever goes to the site.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel } = require('./rig.js');
const { startFakeSite } = require('../support/fake-site.js');

const rig = rigForFile(test);
let site;
let page;

// The rig's browser comes up in its own hook: the panel opens at the first test.
let opening = null;
function ready() {
  opening = opening || (async () => {
    site = await startFakeSite();
    page = await openPanel(rig, { siteUrl: site.url });
    await page.waitForFunction(() => typeof siteRequest === 'function');
  })();
  return opening;
}

test.after(async () => {
  if (page) await closePanel(page);
  if (site) await site.close();
});

// The panel open over the site, with the site's record and odd answers cleared.
async function fresh() {
  await ready();
  site.reset();
}

// Runs `code` (an expression over the page's site helpers) in the page and
// gives its value with how long it took in ms.
async function timed(code) {
  await ready();
  return page.evaluate(async (c) => {
    const t0 = performance.now();
    const value = await (0, eval)(c);
    return { value, ms: performance.now() - t0 };
  }, code);
}

test('a data file is read with its access word and no cookie, and its JSON comes back', async () => {
  await fresh();
  const { value } = await timed('siteGetData("news.json")');
  assert.deepEqual(value, { ok: true, status: 200, value: { format: 1, items: [] } });
  const [request] = site.requestsTo('data/news.json');
  assert.equal(request.query.k, 'Tq3wLm8xRv2nJp6hZc4sKb9d');
  assert.equal(request.headers.cookie, undefined);
});

test('no cookie goes back to the site after it sets one, nor one the browser holds for its host', async () => {
  await fresh();
  await page.context().addCookies([{ name: 'held', value: '1', url: site.url }]);
  site.set('data/news.json', { json: { format: 1, items: [] }, setCookie: 'sid=abc; Path=/' });
  assert.equal((await timed('siteGetData("news.json")')).value.ok, true);
  assert.equal((await timed('siteGetData("news.json")')).value.ok, true);
  assert.equal((await timed('sitePost("slips", { action: "send" })')).value.ok, true);
  const requests = site.requests.filter((r) => r.method !== 'OPTIONS');
  assert.equal(requests.length, 3);
  for (const r of requests) assert.equal(r.headers.cookie, undefined, r.path);
  const stored = await page.context().cookies(site.url);
  assert.deepEqual(stored.map((c) => c.name), ['held'], 'the site\'s cookie was never stored');
  // The browser would have sent its cookie with a request that asked for it.
  await page.evaluate((url) => fetch(url, { credentials: 'include' }).catch(() => null), site.url + 'data/news.json');
  assert.equal(site.requests.at(-1).headers.cookie, 'held=1');
  await page.context().clearCookies();
});

// (Chromium under the rig's request routing sends no preflights, so the
// count is checked for the shape of a simple request instead.)
test('a JSON post reads its answer; a count goes as a simple request', async () => {
  await fresh();
  const { value } = await timed('sitePost("challenge", { action: "days", days: { "2026-11-01": 1667 } })');
  assert.deepEqual(value, { ok: true, status: 200, value: { ok: true, name: 'Fake Pen' } });
  const [post] = site.requestsTo('api/challenge/').filter((r) => r.method === 'POST');
  assert.equal(post.headers['content-type'], 'application/json');
  assert.deepEqual(JSON.parse(post.body), { action: 'days', days: { '2026-11-01': 1667 } });

  await page.evaluate(() => siteSend('sales', { action: 'features', app: 'desktop', used: [] }));
  const deadline = Date.now() + 3000;
  while (site.requestsTo('api/sales/').length === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
  const sales = site.requestsTo('api/sales/');
  assert.deepEqual(sales.map((r) => r.method), ['POST'], 'no OPTIONS before the count');
  assert.match(sales[0].headers['content-type'], /^text\/plain/);
  assert.deepEqual(JSON.parse(sales[0].body), { action: 'features', app: 'desktop', used: [] });
});

test('every failure of the site is "unreachable" to the caller, never a throw', async () => {
  const cases = [
    ['a 500', { status: 500, body: 'boom' }, 'siteGetData("news.json")', /status 500/],
    ['a refused connection', { refuse: true }, 'siteGetData("news.json")', /./],
    ['a malformed answer', { malformed: true }, 'siteGetData("news.json")', /JSON|Unexpected|unterminated/i],
    ['an answer over the cap', { oversize: 3 * 1048576 }, 'siteGetData("news.json")', /too large/],
    ['an answer over a caller\'s own cap', { json: { items: 'x'.repeat(2000) } }, 'siteGetData("news.json", [], { maxBytes: 1000 })',
      /too large/],
    ['a 404 on a post', { status: 404, body: 'gone' }, 'sitePost("slips", { action: "send" })', /status 404/],
  ];
  for (const [what, answer, code, why] of cases) {
    await fresh();
    site.set(answer.status === 404 ? 'api/slips/' : 'data/news.json', answer);
    const { value } = await timed(code);
    assert.equal(value.ok, false, what);
    assert.match(value.why, why, what);
  }
});

test('a hanging site gives up at the time limit', async () => {
  await fresh();
  site.set('data/news.json', { hang: true });
  const { value, ms } = await timed('siteGetData("news.json", [], { timeoutMs: 400 })');
  assert.deepEqual(value, { ok: false, status: 0, why: 'timed out' });
  assert.ok(ms >= 390 && ms < 2000, `${ms} ms`);
});

test('an address off the site is never asked', async () => {
  await fresh();
  const { value } = await timed('siteRequest("https://example.invalid/data/news.json")');
  assert.deepEqual(value, { ok: false, status: 0, why: 'not the site' });
});

test('a site that is down answers "unreachable" in under a second', async () => {
  await site.close();
  const { value, ms } = await timed('siteGetData("news.json")');
  assert.equal(value.ok, false);
  assert.equal(value.status, 0);
  assert.ok(ms < 1000, `${ms} ms`);
  assert.deepEqual(page.problems.filter((p) => !/Failed to load resource|ERR_|CORS policy/.test(p)), []);
  site = null;
});
