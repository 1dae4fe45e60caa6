'use strict';
// Rules from the maker's site in Chromium against a fake site on 127.0.0.1:
// the test rules' switch in Settings (five clicks on the version line), the
// ask for the test file once it is on, and a test file sealed at test time
// by a key whose public half the page's settings carry, put in place with
// its id in the checks' version and the report's.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, pagesDoc, pagesFiles, recordKeyOf, dayKey, shotPath,
} = require('./rig.js');
const { startFakeSite } = require('../support/fake-site.js');
const { makeKeys } = require('../support/rules-files.js');
const { sealedTestRules } = require('../support/rules-sample.js');

const rig = rigForFile(test);
const DOC = pagesDoc('/books/novel.pages', 'Novel');
let site;
let keys;
let rules;

test.before(async () => {
  site = await startFakeSite();
  keys = await makeKeys();
  rules = await sealedTestRules(keys.test);
});
test.after(async () => {
  if (site) await site.close();
});

function serveRules() {
  site.reset();
  // The live file is one the page refuses (no seal): the page changes nothing.
  site.set('data/rules.json', { json: {} });
  site.set('data/rules-test.json', { body: rules.version, contentType: 'application/json' });
  for (const [file, text] of Object.entries(rules.files)) site.set(`data/${file}`, { body: text, contentType: 'application/json' });
}

function config(settings) {
  return {
    documents: [DOC], active: DOC.path,
    files: { [DOC.path]: pagesFiles(DOC.path, DOC.name, 300) },
    local: { [recordKeyOf(DOC)]: { history: { [dayKey(-1)]: 300 } }, walkthroughSeen: true },
    siteUrl: site.url,
    settings,
  };
}

async function openSettings(page) {
  await page.click('#btnMoreMenu');
  await page.click('#btnSettings');
}

test('five clicks on the version line show "Use test rules", four do not; ticking it and checking the book asks the test file, says "Test rules" and takes it', async () => {
  serveRules();
  const page = await openPanel(rig, config({ rulesTestKeys: [keys.test.spki] }));
  try {
    await page.waitForFunction(() => typeof quilmoRules === 'object');
    await page.evaluate(() => quilmoRules.started());
    await openSettings(page);
    assert.equal(await page.textContent('#versionLine'), 'Quillbrook 6.6.0');
    for (let i = 0; i < 4; i++) await page.click('#versionLine');
    assert.equal(await page.isHidden('#rulesTestField'), true);
    await page.click('#versionLine');
    assert.equal(await page.isVisible('#rulesTestField'), true);
    assert.equal(await page.textContent('#rulesTestField label'), ' Use test rules');
    assert.match(await page.textContent('#rulesTestNote'), /^The checks’ rules from the test file on 127\.0\.0\.1 instead of the live one/);
    assert.equal(await page.isChecked('#chkRulesTest'), false);
    await page.check('#chkRulesTest');
    assert.equal(await page.evaluate(() => quilmoRules.testOn()), true);
    await page.screenshot({ path: shotPath('settings-test-rules') });
    await page.click('#settingsPanel .panel-close');
    await page.click('#btnEdit');
    await page.waitForFunction(() => document.getElementById('lblRulesStatus').textContent === 'Test rules'
      && !document.getElementById('lblRulesStatus').hidden);
    await page.waitForFunction(() => quilmoRules.lineText() === 'Test rules');
    assert.deepEqual(site.requestsTo('data/rules-test.json')[0].query, { k: 'Tq3wLm8xRv2nJp6hZc4sKb9d' });
    await page.waitForFunction(() => {
      const done = document.getElementById('paDone');
      return done && done.textContent.startsWith('\u2713') && !proseBusy;
    });
    // Taken from the site (its smoke test passed in a worker), in place by the
    // next scan at the latest: the report made then carries the file's id.
    await page.waitForFunction(() => window.__fakeShell.state.calls.some(
      (c) => c.name === 'log_line' && / taken from the site$/.test(c.args.line),
    ), null, { timeout: 90000 });
    await page.evaluate(() => proseScanAgain());
    const id = await page.evaluate(() => quilmoRules.inUse());
    assert.match(id, /^r7t\.[0-9a-f]{8}$/);
    assert.equal(await page.evaluate(() => PROSE_CHECKS_VERSION), `23+${id}`);
    await page.waitForFunction((want) => {
      const stored = window.__fakeShell.local()[want.key];
      return stored && stored.lastProseAnalysisResult && stored.lastProseAnalysisResult.checksVersion === want.version;
    }, { key: recordKeyOf(DOC), version: `23+${id}` }, { timeout: 60000 });
    await page.locator('#proseAnalysisBox').screenshot({ path: shotPath('edit-test-rules') });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('without keys the page asks the site for no rules, the test channel on or not', async () => {
  serveRules();
  const page = await openPanel(rig, { ...config({}), local: { ...config({}).local, rulesTest: true } });
  try {
    await page.waitForFunction(() => typeof quilmoRules === 'object');
    await page.evaluate(() => quilmoRules.started());
    await page.click('#btnEdit');
    await page.waitForFunction(() => {
      const done = document.getElementById('paDone');
      return done && done.textContent.startsWith('\u2713');
    });
    assert.deepEqual(site.requests.filter((r) => r.path.startsWith('data/rules')), []);
  } finally {
    await closePanel(page);
  }
});
