'use strict';
// The committed word tables (and their page in docs/) are exactly what the
// generator makes from its pinned inputs today.

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

test('the committed check tables match a fresh run of their generator', () => {
  const run = spawnSync(process.execPath, [path.join(__dirname, '..', '..', 'tools', 'make-prose-data.js'), '--check'],
    { encoding: 'utf8', timeout: 120000 });
  assert.equal(run.status, 0, run.stderr || run.stdout);
});
