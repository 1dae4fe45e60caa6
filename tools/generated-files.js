'use strict';
// Writing a data tool's generated files, or with --check comparing them with
// what is committed: one way for every tool under tools/.

const fs = require('node:fs');
const path = require('node:path');

const REPO = path.join(__dirname, '..');

// files: [absolute path, text] pairs. Exits 1 when a checked file differs.
function writeOrCheck(tool, files, check) {
  if (check) {
    for (const [file, text] of files) {
      const current = fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
      if (current !== text) {
        console.error(`${tool}: ${path.relative(REPO, file)} differs from what its sources make; run node tools/${tool}.js`);
        process.exit(1);
      }
    }
    console.log(`${tool}: up to date`);
    return;
  }
  for (const [file, text] of files) {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file + '.tmp', text);
    fs.renameSync(file + '.tmp', file);
    console.log(`${tool}: wrote ${path.relative(REPO, file)} (${Buffer.byteLength(text, 'utf8')} bytes)`);
  }
}

module.exports = { writeOrCheck };
