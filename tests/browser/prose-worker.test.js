'use strict';
// The checks worker in Chromium: a real worker from the page's origin answers
// a whole-book job with the same report the page makes itself, and the
// panel's pool hands a book to workers and puts their parts together.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, pagesDoc, pagesFiles } = require('./rig.js');

const rig = rigForFile(test);
const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const TEXT = '\u201cWe should go,\u201d she said. He waited. He waited. He waited.\n\u2018Right,\u2019 Anna said quietly.';

test('a real worker answers a book job as the page does', async () => {
  const page = await openPanel(rig, { documents: [ONE], active: ONE.path, files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 10) } });
  try {
    // The page reads the Spell check's list only once allowed, as the worker reads it when first asked.
    assert.equal(await page.evaluate(() => spellAllowHere()), true);
    const [fromWorker, fromPage] = await page.evaluate((text) => new Promise((resolve, reject) => {
      const worker = new Worker('prose-worker.js');
      worker.onerror = (e) => reject(new Error(e.message || 'worker error'));
      worker.onmessage = (e) => {
        worker.terminate();
        resolve([e.data, analyzeProseText(text, {})]);
      };
      worker.postMessage({ id: 7, type: 'book', text, options: {} });
    }), TEXT);
    assert.equal(fromWorker.id, 7);
    assert.equal(fromWorker.error, undefined, fromWorker.error);
    // Grammar and the Spell check read their data on each side in their own time: compared apart.
    const late = { soundAlike: null, continuity: null, grammar: null, spellCheck: null };
    assert.deepEqual({ ...fromWorker.result, grammar: null, spellCheck: null }, { ...fromPage, grammar: null, spellCheck: null });
    assert.equal(fromPage.wordCount, 15);
    assert.equal(fromPage.dialogue.quoteSpanCount, 2);
    const whole = await page.evaluate((text) => analyzeBookAway(text, {}).then((report) => ({
      report, late: proseLateParts(report).length, names: prosePagePool().aliveNames().sort(), failed: prosePagePool().failed,
    })), TEXT);
    // Four jobs side by side, at most three workers kept.
    assert.ok(whole.names.length === 3 && whole.names.includes('book'), whole.names.join());
    assert.equal(whole.failed, false);
    assert.equal(whole.late, 2);
    // The parts that come late from workers of their own are left out on both sides.
    assert.deepEqual({ ...whole.report, ...late }, { ...await page.evaluate((text) => analyzeProseText(text, {}), TEXT), ...late });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a real worker given a file\'s rules answers with its checks version and finds by the file\'s rule', async () => {
  const page = await openPanel(rig, { documents: [ONE], active: ONE.path, files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 10) } });
  try {
    const text = 'He said zorp to the cat. Their going home.';
    // The file's hand-written homophone rules replace the built-in ones as a whole: one rule only it has.
    const parts = { patterns: [{ w: String.raw`\bW\b`, map: { zorp: 'zap' } }] };
    const answers = await page.evaluate(({ text, parts }) => new Promise((resolve, reject) => {
      const worker = new Worker('prose-worker.js');
      const got = [];
      worker.onerror = (e) => reject(new Error(e.message || 'worker error'));
      worker.onmessage = (e) => {
        got.push(e.data);
        if (got.length === 2) {
          worker.terminate();
          resolve(got);
        }
      };
      worker.postMessage({ type: 'rules', parts, ruleId: 'r51.abcd1234' });
      worker.postMessage({ id: 1, type: 'book', text, options: { only: ['soundAlike'] } });
      worker.postMessage({ type: 'rules', parts: null });
      worker.postMessage({ id: 2, type: 'book', text, options: { only: ['soundAlike'] } });
    }), { text, parts });
    const base = await page.evaluate(() => PROSE_CHECKS_BASE);
    assert.equal(answers[0].error, undefined, answers[0].error);
    assert.equal(answers[0].result.checksVersion, `${base}+r51.abcd1234`);
    assert.deepEqual(answers[0].result.soundAlike.items, { 'zorp → zap': 1 });
    assert.equal(answers[1].result.checksVersion, base);
    assert.equal(answers[1].result.soundAlike.items['zorp → zap'], undefined);
    assert.ok(Object.keys(answers[1].result.soundAlike.items).length > 0, 'the built-in rules find "Their going"');
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
