'use strict';
// Times the rules-file work in Node and, when installed, in the web view's own
// engine (Debian's jsc): every part check over the four parts of the built-in
// rules (run once when a file arrives; target about a tenth of a second), and
// one smoke test with the built-in rules as the file (both rule sets timed on
// the sample; the panel gives the worker 20 s, the target here is 5 s).
// Run: node bench/rules-file.js

const { jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
const RUNS = 5;
const CHECK_TARGET_MS = 100;
const SMOKE_TARGET_MS = 5000;

// Runs in either engine: the page's functions are globals there.
function timeRulesFile(runs, now) {
  let t0 = now();
  const parts = proseRulesBuiltIn();
  const builtInMs = now() - t0;
  const checkMs = [];
  const partMs = Object.fromEntries(PROSE_RULES_PARTS.map((part) => [part, []]));
  let problems = [];
  for (let i = 0; i < runs; i++) {
    problems = [];
    let total = 0;
    for (const part of PROSE_RULES_PARTS) {
      t0 = now();
      const problem = proseRulesProblem(part, parts[part]);
      const ms = now() - t0;
      if (problem) problems.push(problem);
      partMs[part].push(ms);
      total += ms;
    }
    checkMs.push(total);
  }
  const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
  for (const part of PROSE_RULES_PARTS) partMs[part] = median(partMs[part]);
  t0 = now();
  const version = useProseRules(parts, 'r1.bench');
  useProseRules(null);
  const swapMs = now() - t0;
  t0 = now();
  const smoke = proseRulesSmoke(parts, 'r1.bench', now);
  const smokeMs = now() - t0;
  checkMs.sort((a, b) => a - b);
  return { builtInMs, partMs, firstCheckMs: checkMs[checkMs.length - 1], checkMs: checkMs[Math.floor(runs / 2)], problems, version, swapMs, smoke, smokeMs };
}

let failed = false;

function report(engine, t) {
  const f = (ms) => `${Math.round(ms)} ms`;
  console.log(`${engine}: the built-in rules as a file's parts in ${f(t.builtInMs)}; swapped in and back in ${f(t.swapMs)}`);
  console.log(`  part checks over the four built-in parts: median ${f(t.checkMs)} (slowest of ${RUNS}: ${f(t.firstCheckMs)}), target ${CHECK_TARGET_MS} ms`);
  console.log(`    by part (medians): ${Object.entries(t.partMs).map(([part, ms]) => `${part} ${f(ms)}`).join(', ')}`);
  console.log(`  smoke test: ${f(t.smokeMs)} in all (built-in ${t.smoke.hereMs} ms, file ${t.smoke.ms} ms, ok ${t.smoke.ok}), target ${SMOKE_TARGET_MS} ms`);
  if (t.problems.length > 0 || !t.smoke.ok) {
    console.log(`  FAIL: the built-in rules refused: ${t.problems.concat(t.smoke.problem || []).join('; ')}`);
    failed = true;
  }
  if (t.checkMs > CHECK_TARGET_MS) console.log(`  over target: part checks ${f(t.checkMs)}`);
  if (t.smokeMs > SMOKE_TARGET_MS) console.log(`  over target: smoke test ${f(t.smokeMs)}`);
}

report('node', runInNode(SCRIPTS, timeRulesFile, [RUNS]));
if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeRulesFile, [RUNS]));
else console.log('jsc: not installed, skipped');
if (failed) process.exit(1);
