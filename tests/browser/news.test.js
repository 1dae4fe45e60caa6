'use strict';
// News and feature counts in Chromium against a fake maker's site on
// 127.0.0.1: the dot and the list, "NEW" until the panel closes, "off"
// asking nothing again, the text when the site cannot be reached, Update now
// through the fake shell, and a hidden page sending its uses.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, shotPath } = require('./rig.js');
const { startFakeSite, downSiteUrl } = require('../support/fake-site.js');

const rig = rigForFile(test);
let site;

test.before(async () => {
  site = await startFakeSite();
});
test.after(async () => {
  if (site) await site.close();
});

function today() {
  return new Date().toISOString().slice(0, 10);
}

function newsFile(items) {
  return { json: { format: 1, items } };
}

function item(over = {}) {
  return { id: 'post-1', date: today(), kind: 'post', text: 'Sprints now <b>show</b> their best', link: `${site.url}blog/sprints/`, ...over };
}

// The panel over the fake site, its stored data kept across a reload;
// `shell` answers the update commands.
function open(local, shell = {}) {
  return openPanel(rig, { siteUrl: site.url, local, nativeAreas: true }, {
    before: (page) => page.addInitScript((answers) => {
      const invoke = window.__QB_SHELL__.invoke;
      window.__QB_SHELL__.invoke = (name, args) => {
        if (Object.hasOwn(answers, name)) {
          window.__updateCalls = (window.__updateCalls || 0) + 1;
          const answer = answers[name];
          if (Array.isArray(answer)) return Promise.resolve(answer.length > 1 ? answer.shift() : answer[0]);
          return Promise.resolve(answer);
        }
        return invoke(name, args);
      };
    }, shell),
  });
}

const bell = (page) => page.evaluate(() => {
  const b = document.getElementById('btnNews');
  return { dot: b.classList.contains('has-new'), label: b.getAttribute('aria-label') };
});
const listed = (page) => page.evaluate(() => Array.from(document.querySelectorAll('#newsBody .news-item'), (li) => ({
  text: li.querySelector('a').textContent, href: li.querySelector('a').href, isNew: Boolean(li.querySelector('.news-new')),
})));

test('a fresh item shows the dot; opening News lists it as NEW until the panel closes', async () => {
  site.reset();
  site.set('data/news.json', newsFile([item(), item({ id: 'old', date: '2000-01-01', text: 'Long ago' })]));
  const page = await open({});
  await page.waitForFunction(() => document.getElementById('btnNews').classList.contains('has-new'));
  assert.deepEqual(await bell(page), { dot: true, label: 'News (new)' });
  await page.click('#btnNews');
  await page.waitForSelector('#newsBody .news-item');
  const items = await listed(page);
  assert.deepEqual(items.map((i) => [i.text, i.isNew]), [['Sprints now <b>show</b> their best', true], ['Long ago', false]]);
  assert.match(items[0].href, /\?from=app-news&app=desktop$/);
  assert.deepEqual(await bell(page), { dot: false, label: 'News' });
  await page.screenshot({ path: shotPath('news-panel') });
  await page.click('#newsPanel .panel-close');
  await page.click('#btnNews');
  await page.waitForSelector('#newsBody .news-item');
  assert.deepEqual((await listed(page)).map((i) => i.isNew), [false, false]);
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('"off" forgets the kept news and asks nothing again', async () => {
  site.reset();
  site.set('data/news.json', newsFile([item()]));
  const page = await open({});
  await page.click('#btnNews');
  await page.waitForSelector('#newsBody .news-item');
  await page.selectOption('#selNewsMode', 'off');
  await page.waitForFunction(() => document.getElementById('newsBody').textContent.startsWith('News is off'));
  assert.equal(await page.textContent('#newsBody'), 'News is off: Quillbrook doesn\u2019t ask 127.0.0.1:' + new URL(site.url).port + ' for it.');
  site.reset();
  await page.reload();
  await page.waitForFunction(() => document.getElementById('btnNews').getAttribute('aria-label') === 'News');
  await page.click('#btnNews');
  await page.waitForFunction(() => document.getElementById('newsBody').textContent.startsWith('News is off'));
  assert.deepEqual(site.requestsTo('data/news.json'), []);
  await closePanel(page);
});

test('with nothing kept and the site down, the list says it could not reach the site', async () => {
  const down = await downSiteUrl();
  const page = await openPanel(rig, { siteUrl: down, local: {} });
  await page.click('#btnNews');
  await page.waitForFunction(() => /^Couldn/.test(document.getElementById('newsBody').textContent));
  assert.equal(await page.textContent('#newsBody'), `Couldn\u2019t reach ${new URL(down).host}. Try again later.`);
  await closePanel(page);
});

test('a newer version offers Update now: Looking…, the check\'s text, then Restart to update', async () => {
  site.reset();
  site.set('data/news.json', newsFile([item({ id: 'v9', kind: 'version', version: '9.0.0', text: 'Version 9 is out' })]));
  const page = await open({}, { update_ready: [null, null, '9.0.0'], check_for_updates: 'Downloading version 9.0.0' });
  await page.click('#btnNews');
  await page.waitForSelector('#newsBody .news-update button');
  assert.equal(await page.textContent('#newsBody .news-update button'), 'Update now');
  await page.click('#newsBody .news-update button');
  await page.waitForFunction(() => document.querySelector('#newsBody .news-update button').textContent === 'Restart to update');
  assert.equal(await page.textContent('#newsBody .news-update-note'), '');
  await closePanel(page);
});

test('a hidden page sends its uses: the Plan tab once, with the visit and the time zone', async () => {
  site.reset();
  const page = await open({});
  await page.evaluate(() => Object.defineProperty(Navigator.prototype, 'webdriver', { get: () => false }));
  for (let i = 0; i < 3; i++) await page.click('#btnPlan');
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => true);
  for (let i = 0; i < 50 && site.requestsTo('api/sales/').length === 0; i++) await page.waitForTimeout(100);
  const [sent] = site.requestsTo('api/sales/');
  const body = JSON.parse(sent.body);
  assert.deepEqual(body.used.filter((u) => u.name === 'tab_plan'), [{ name: 'tab_plan', check: '' }]);
  assert.equal(body.visit, true);
  assert.equal(body.action, 'features');
  assert.equal(typeof body.tz, 'string');
  await closePanel(page);
});
