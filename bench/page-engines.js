'use strict';
// Runs a timing function over the page's scripts in two engines: Node (the
// scripts in a vm page, as the panel tests load them) and, when installed,
// Debian's jsc, the web view's own engine. The function is given its
// arguments and then `now` (milliseconds, fine-grained), runs with the page's
// functions as globals, and answers plain data; an object answered by jsc
// gains `peakKiB`, the engine process's peak memory.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { loadPage, WEB_ROOT } = require('../tests/panel/harness.js');
const { pageScriptText } = require('../tools/page-scripts.js');

const JSC = '/usr/bin/jsc';
const TIME = '/usr/bin/time';

function jscInstalled() {
  return fs.existsSync(JSC);
}

function runInNode(scripts, fn, args) {
  const page = loadPage(scripts);
  page.context.__benchArgs = args;
  return page.run(`(${fn.toString()})(...__benchArgs, () => performance.now())`);
}

function runInJsc(scripts, fn, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbrook-bench-'));
  try {
    const loads = scripts.map((rel, i) => {
      const file = path.join(dir, `${i}.js`);
      fs.writeFileSync(file, pageScriptText(WEB_ROOT, rel));
      return `load(${JSON.stringify(file)});`;
    });
    const argsFile = path.join(dir, 'args.json');
    fs.writeFileSync(argsFile, JSON.stringify(args));
    const main = path.join(dir, 'main.js');
    fs.writeFileSync(main, `var window = this;
${loads.join('\n')}
print(JSON.stringify((${fn.toString()})(...JSON.parse(readFile(${JSON.stringify(argsFile)})), () => preciseTime() * 1000)));
`);
    // Under /usr/bin/time, when installed, the engine's peak memory comes back too.
    const timeFile = path.join(dir, 'peak.txt');
    const measured = fs.existsSync(TIME);
    const out = measured
      ? execFileSync(TIME, ['-f', '%M', '-o', timeFile, JSC, main], { encoding: 'utf8', maxBuffer: 1 << 24 })
      : execFileSync(JSC, [main], { encoding: 'utf8', maxBuffer: 1 << 24 });
    const result = JSON.parse(out.trim().split('\n').pop());
    if (measured && result && typeof result === 'object') {
      result.peakKiB = Number.parseInt(fs.readFileSync(timeFile, 'utf8').trim().split('\n').pop(), 10);
    }
    return result;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { JSC, jscInstalled, runInNode, runInJsc };
