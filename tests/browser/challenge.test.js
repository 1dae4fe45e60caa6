'use strict';
// The November Challenge panel in Chromium against a fake maker's site:
// Count my words and the counting line with the pen name, "not joined" and
// its link, ticking a row sending with replace, the text when the site is
// down, and Stop counting on the second click.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, countShown, pagesDoc, pagesFiles, recordKeyOf, docKeyOf, dayKey, shotPath,
} = require('./rig.js');
const { startFakeSite, downSiteUrl } = require('../support/fake-site.js');

const rig = rigForFile(test);
let site;

test.before(async () => {
  site = await startFakeSite({ lifetimeMs: 300000 });
});
test.after(async () => {
  if (site) await site.close();
});

const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const TWO = pagesDoc('/books/two.pages', 'Chapter Two');
const KEY = 'cd'.repeat(32);
// The site names a month holding today, so the numbers are sent in any month.
const MONTH = [dayKey(-3), dayKey(3)];

function shell(siteUrl, extra = {}) {
  return {
    siteUrl,
    documents: [ONE, TWO], active: ONE.path,
    files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 5300), [TWO.path]: pagesFiles(TWO.path, TWO.name, 800) },
    local: {
      walkthroughSeen: true,
      [recordKeyOf(ONE)]: { docTitle: 'Chapter One', history: { [dayKey(-1)]: 5000 } },
      [recordKeyOf(TWO)]: { docTitle: 'Chapter Two', history: { [dayKey(-1)]: 800 } },
      ...extra,
    },
  };
}

const counting = (over = {}) => ({
  challenge: { key: KEY, items: { ms: [], docs: [docKeyOf(ONE)] }, since: new Date(Date.now() - 5 * 86400000).toISOString() },
  challengeServerMonth: MONTH,
  ...over,
});
const posts = () => site.requestsTo('api/challenge/').filter((r) => r.method === 'POST').map((r) => JSON.parse(r.body));
const body = (page) => page.textContent('#challengePanel .panel-body');

async function openChallenge(page) {
  await page.click('#btnMoreMenu');
  await page.click('#btnChallenge');
  await page.waitForSelector('#challengePanel.open .panel-body > *');
}

test('Count my words, then the counting line with the pen name; ticking a row sends with replace; Stop counting twice', async () => {
  site.reset();
  site.set('api/challenge/', { json: { ok: true, name: 'Fake Pen', month: MONTH } });
  const page = await openPanel(rig, shell(site.url));
  await countShown(page, '5,300');
  await openChallenge(page);
  assert.match(await body(page), /^Write 50,000 words in November with other writers\. The challenge is on 127\.0\.0\.1:\d+: join there/);
  const join = await page.getAttribute('#challengePanel a.challenge-join', 'href');
  assert.match(join, /\/challenge\/\?from=app-challenge&app=desktop#link=[0-9a-f]{64}$/);
  assert.match(await page.getAttribute('#challengePanel a >> text=Privacy policy', 'href'), /\/privacy\/\?from=app-challenge&app=desktop#challenge$/);
  const [popup] = await Promise.all([page.context().waitForEvent('page'), page.click('#challengePanel a.challenge-join')]);
  await popup.close();
  await page.waitForSelector('#btnChallengeStop');
  const stored = await page.evaluate(() => window.__fakeShell.local().challenge);
  assert.equal(stored.key, join.slice(-64));
  assert.deepEqual(stored.items, { ms: [], docs: [await page.evaluate(() => currentDocKey)] });
  assert.deepEqual(posts(), [], 'nothing is sent before the panel asks');

  // Opened again, the panel sends at once.
  await page.click('#challengePanel .panel-close');
  await openChallenge(page);
  await page.waitForFunction(() => document.getElementById('challengeStatus')?.textContent === 'Counting for Fake Pen.');
  // The panel's own November first; the site names a month holding today, which is counted and sent again.
  const first = posts();
  assert.deepEqual(first.slice(0, 2).map((b) => b.replace), [false, true]);
  assert.deepEqual(Object.keys(first[0]).sort(), ['action', 'days', 'key', 'replace']);
  assert.deepEqual(first[1].days, { [dayKey(0)]: { words: 300, typed: 300 } });
  assert.match(await page.textContent('#challengeLine'), /^300 of 50,000 · 300 today · [\d,]+ a day finishes on \d+ \w+\. Board ↗$/);
  await page.screenshot({ path: shotPath('challenge-panel') });

  // Ticking Chapter Two sends again, with replace.
  const before = posts().length;
  await page.check('#challengePanel label:has-text("Chapter Two") input');
  await page.waitForFunction((n) => document.querySelectorAll('#challengePanel input:checked').length === 2 && n >= 0, before);
  await waitFor(() => posts().length > before);
  assert.equal(posts()[before].replace, true);
  assert.deepEqual((await page.evaluate(() => window.__fakeShell.local().challenge)).items.docs.length, 2);

  await page.click('#btnChallengeStop');
  assert.equal(await page.textContent('#btnChallengeStop'), 'Click again to stop');
  await page.click('#btnChallengeStop');
  await page.waitForSelector('#challengePanel a.challenge-join');
  const local = await page.evaluate(() => window.__fakeShell.local());
  assert.deepEqual(Object.keys(local.challenge), ['left']);
  for (const key of ['challengeNotes', 'challengeItemLog', 'challengeServerMonth', 'challengeReplace', 'challengeName', 'challengeSent']) {
    assert.equal(Object.hasOwn(local, key), false, key);
  }
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

async function waitFor(check) {
  for (let i = 0; i < 100 && !check(); i++) await new Promise((resolve) => setTimeout(resolve, 100));
  assert.ok(check());
}

test('"not joined" asks to finish joining, with the key in the link', async () => {
  site.reset();
  site.set('api/challenge/', { json: { ok: false, error: 'not joined' } });
  const page = await openPanel(rig, shell(site.url, counting()));
  await countShown(page, '5,300');
  await openChallenge(page);
  await page.waitForFunction(() => /^Finish joining/.test(document.querySelector('#challengePanel .panel-body').textContent));
  assert.match(await body(page), /^Finish joining on 127\.0\.0\.1:\d+, with a pen name\. Quillbrook counts from then on\./);
  assert.match(await page.getAttribute('#challengePanel a >> text=Open the challenge page', 'href'), new RegExp(`#link=${KEY}$`));
  await closePanel(page);
});

test('with the site down the panel says the words are sent when it can', async () => {
  const down = await downSiteUrl();
  const page = await openPanel(rig, shell(down, counting()));
  await countShown(page, '5,300');
  await openChallenge(page);
  await page.waitForFunction(() => document.getElementById('challengeStatus')?.textContent.startsWith('Can'));
  assert.equal(await page.textContent('#challengeStatus'), `Can\u2019t reach ${new URL(down).host}: your words are sent when it can.`);
  assert.equal(await page.evaluate(() => window.__fakeShell.local().challengeName), undefined);
  await closePanel(page);
});
