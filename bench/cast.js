'use strict';
// Times the cast and who's who over 100,000 words of real prose, in Node and,
// when installed, in the web view's own engine (Debian's jsc): cold (kept
// answers emptied), and after one scene in the middle is edited (targets
// 120 ms and 15 ms in jsc); and the same text with no scene breaks at all at
// 100,000 and 200,000 words, whose times must grow no faster than the text
// (at most 2.5 times for twice the words).
// Run: node bench/cast.js [words]

const { realProse } = require('./prose-source.js');
const { jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const WORDS = Number(process.argv[2]) > 0 ? Number(process.argv[2]) : 100_000;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
const COLD_TARGET_MS = 120;
const EDIT_TARGET_MS = 15;
const LINEAR_LIMIT = 2.5;

// Runs in either engine: the checks' functions are globals there.
function timeCast(text, twice, now) {
  const both = (t) => {
    const cast = continuityCast(t);
    return whoIsWho(t, { cast });
  };
  const cold = (t) => {
    proseResetMemos();
    const t0 = now();
    both(t);
    return now() - t0;
  };
  cold(text);
  const coldMs = cold(text);
  // One scene's sentence changed: the middle of the text, a word swapped.
  const middle = text.indexOf('. ', text.length >> 1) + 2;
  const edited = `${text.slice(0, middle)}All was quiet. ${text.slice(middle)}`;
  const t0 = now();
  both(edited);
  const editMs = now() - t0;
  const flat = (t) => t.replace(/\n\s*\n/g, '\n').replace(/^(?:CHAPTER|Chapter|VOLUME).*$/gm, 'The day went on.');
  const oneMs = cold(flat(text));
  const twoMs = cold(flat(twice));
  return { coldMs, editMs, oneMs, twoMs };
}

function line(label, ms, target) {
  const verdict = target === undefined ? '' : `   (target ${target} ms)${ms > target ? '  OVER TARGET' : ''}`;
  console.log(`${label.padEnd(52)}${ms.toFixed(1).padStart(9)} ms${verdict}`);
}

function report(name, r, targets) {
  console.log(name);
  line('the cast and who\'s who, cold', r.coldMs, targets ? COLD_TARGET_MS : undefined);
  line('after one scene is edited', r.editMs, targets ? EDIT_TARGET_MS : undefined);
  line(`no breaks, ${WORDS.toLocaleString('en')} words`, r.oneMs);
  line(`no breaks, ${(2 * WORDS).toLocaleString('en')} words`, r.twoMs);
  const ratio = r.twoMs / r.oneMs;
  console.log(`twice the words take ${ratio.toFixed(2)}× the time${ratio > LINEAR_LIMIT ? `  OVER ${LINEAR_LIMIT}` : ''}`);
}

function main() {
  const text = realProse(WORDS);
  const twice = realProse(2 * WORDS);
  report('Node', runInNode(SCRIPTS, timeCast, [text, twice]), false);
  if (!jscInstalled()) {
    console.log('jsc is not installed: the web view\'s own engine is not timed');
    return;
  }
  report('jsc', runInJsc(SCRIPTS, timeCast, [text, twice]), true);
}

main();
