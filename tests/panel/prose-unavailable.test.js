'use strict';
// A check that cannot run (its data failed to load) says so: the report's
// entry names the reason and is not rated, never a clean count; a checks
// worker names such checks with its answer.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

function page(worker) {
  const p = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', ...(worker ? ['ext/prose-worker.js'] : [])]);
  // A grammar locator whose engine failed to load.
  p.run(`function grammarFindings() { throw new ProseCheckUnavailable('Grammar', 'grammar/rules-en.json: status 404'); }
         function findGrammar(text, opts, ctx) { return summariseFindings(ctx.found('grammar')); }`);
  return p;
}

const TEXT = 'They was late. She left.';

test('an unavailable check\'s entry is its reason, rated not rated with it; other errors still fail', () => {
  const p = page(false);
  const report = plain(p.get('analyzeProseText')(TEXT, {}));
  assert.deepEqual(report.grammar, { unavailable: 'grammar/rules-en.json: status 404' });
  assert.deepEqual(plain(p.get('rateProse')(report)).grammar, { light: 'none', verdict: 'Not checked: the grammar data couldn\u2019t be read' });
  assert.deepEqual(plain(p.get('analyzeProseText')(TEXT, { only: ['grammar'] })).grammar, { unavailable: 'grammar/rules-en.json: status 404' });
  p.run('function grammarFindings() { throw new Error(\'a fault\'); }');
  assert.throws(() => p.get('analyzeProseText')(TEXT, { only: ['grammar'] }), /a fault/);
});

test('a worker names the checks that could not run with its answer; a locate job fails with the reason', () => {
  const p = page(true);
  const answer = (msg) => plain(p.get('proseWorkerAnswer')(msg));
  assert.deepEqual(answer({ id: 1, type: 'book', text: TEXT, options: { only: ['grammar'] } }),
    { id: 1, result: { checksVersion: 23, grammar: { unavailable: 'grammar/rules-en.json: status 404' } }, unavailable: ['grammar'] });
  assert.deepEqual(answer({ id: 2, type: 'locate', text: TEXT, jobs: [{ id: 'grammar', opts: {} }] }),
    { id: 2, error: 'Grammar is unavailable: grammar/rules-en.json: status 404' });
  const skipped = answer({ id: 3, type: 'book', text: TEXT, options: { skip: ['grammar'] } });
  assert.equal(skipped.unavailable, undefined);
  assert.equal(skipped.result.grammar, null);
});
