'use strict';
// Times the word rule on the first 200,000 words of real English prose (Jane
// Austen's novels, bench/prose-source.js) in Node and in the web view's own
// engine (Debian's jsc), warm, each run beside the rule's pattern form (how
// the rule was first written, kept here as the anchor) and, in the same
// rounds, `wc -w` on the same text. Prints the medians and their ratios.
// Run: node bench/count-words.js

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { realProse } = require('./prose-source.js');

const WORDS = 200_000;
const RUNS = 31; // warm runs in each round, after 5 to warm up
const ROUNDS = 3;
const SCRIPTS = ['ext/stats.js', 'ext/util.js'];

// Runs in either engine with the page's functions as globals: the rule and its
// pattern form, one after the other in each run.
function timeRule(text, runs, now) {
  const CJK = '\\p{Script=Han}\\p{Script=Hiragana}\\p{Script=Katakana}';
  const SEPARATORS = '\\t\\n\\v\\f\\r \\u00A0\\u1680\\u2000-\\u200A\\u2028\\u2029\\u202F\\u205F\\u3000\\uFEFF\\u2013\\u2014';
  const piece = new RegExp(`[${CJK}]|[^${SEPARATORS}${CJK}]+`, 'gu');
  const wordlike = /[\p{L}\p{N}]/u;
  const byPattern = (t) => {
    let words = 0;
    piece.lastIndex = 0;
    for (let m = piece.exec(t); m !== null; m = piece.exec(t)) if (wordlike.test(m[0])) words++;
    return words;
  };
  const rule = [];
  const pattern = [];
  let counts = null;
  for (let i = 0; i < runs + 5; i++) {
    let t0 = now();
    const a = countManuscriptWords(text);
    const ruleMs = now() - t0;
    t0 = now();
    const b = byPattern(text);
    const patternMs = now() - t0;
    counts = [a, b];
    if (i >= 5) {
      rule.push(ruleMs);
      pattern.push(patternMs);
    }
  }
  return { counts, rule, pattern };
}

function median(times) {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function main() {
  const text = realProse(WORDS);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbrook-bench-'));
  const file = path.join(dir, 'prose.txt');
  fs.writeFileSync(file, text);
  const engines = { node: { rule: [], pattern: [], peakKiB: 0 } };
  if (jscInstalled()) engines.jsc = { rule: [], pattern: [], peakKiB: 0 };
  const wc = [];
  let wcWords = 0;
  let counts = null;
  try {
    for (let round = 0; round < ROUNDS; round++) {
      for (const [name, times] of Object.entries(engines)) {
        const out = (name === 'jsc' ? runInJsc : runInNode)(SCRIPTS, timeRule, [text, RUNS]);
        times.rule.push(...out.rule);
        times.pattern.push(...out.pattern);
        times.peakKiB = Math.max(times.peakKiB, out.peakKiB || 0);
        if (counts && JSON.stringify(counts) !== JSON.stringify(out.counts)) throw new Error(`${name} counted ${out.counts}`);
        counts = out.counts;
        for (let i = 0; i < 5; i++) {
          const t0 = process.hrtime.bigint();
          wcWords = Number.parseInt(execFileSync('wc', ['-w', file], { encoding: 'utf8' }), 10);
          wc.push(Number(process.hrtime.bigint() - t0) / 1e6);
        }
      }
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  const wcMs = median(wc);
  console.log(`real prose: ${Buffer.byteLength(text).toLocaleString('en-US')} bytes; the rule counts ` +
    `${counts[0].toLocaleString('en-US')} words, its pattern form ${counts[1].toLocaleString('en-US')}, ` +
    `wc -w ${wcWords.toLocaleString('en-US')}`);
  console.log(`wc -w:   ${wcMs.toFixed(2)} ms (median of ${wc.length}, starting wc included)`);
  for (const [name, times] of Object.entries(engines)) {
    const rule = median(times.rule);
    const pattern = median(times.pattern);
    const memory = times.peakKiB ? `, engine peak ${(times.peakKiB / 1024).toFixed(0)} MiB` : '';
    console.log(`${name.padEnd(5)}    rule ${rule.toFixed(2)} ms, pattern form ${pattern.toFixed(2)} ms ` +
      `(median of ${times.rule.length}): ${(pattern / rule).toFixed(1)}x the pattern form, ` +
      `${(wcMs / rule).toFixed(1)}x wc -w${memory}`);
  }
  if (!engines.jsc) console.log(`jsc: not installed (${JSC}), skipped`);
  if (counts[0] !== counts[1]) {
    console.error('the rule and its pattern form disagree');
    process.exitCode = 1;
  }
}

main();
