'use strict';
// The page's styles read only design variables that are defined: a name
// from an older set (or a typing slip) would leave a colour or size unset in
// every scheme without any error.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { WEB_ROOT } = require('./harness.js');

function pageFiles(folder, out = []) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) pageFiles(full, out);
    else if (/\.(css|js|html)$/.test(entry.name)) out.push(full);
  }
  return out;
}

test('every design variable the page reads is defined', () => {
  const files = pageFiles(WEB_ROOT);
  const defined = new Set();
  for (const file of files) {
    for (const m of fs.readFileSync(file, 'utf8').matchAll(/(--[\w-]+)\s*:/g)) defined.add(m[1]);
  }
  const missing = [];
  for (const file of files) {
    for (const m of fs.readFileSync(file, 'utf8').matchAll(/var\(\s*(--[\w-]+)\s*([,)])/g)) {
      // A read with a fallback of its own is allowed to find nothing.
      if (!defined.has(m[1]) && m[2] === ')') missing.push(`${path.relative(WEB_ROOT, file)}: ${m[1]}`);
    }
  }
  assert.deepEqual(missing, []);
});
