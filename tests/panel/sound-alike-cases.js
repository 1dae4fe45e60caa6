'use strict';
// The checks the hand-written sound-alike rule tests share: a sentence with
// its slip marked [wrong→fix], every slip of a table found with its key and
// fix, every right use left alone, and every pair of a range given a row.

const assert = require('node:assert/strict');

// "I have [allot→a lot] of friends." gives the text, the word's place, its key and the fixed text.
function marked(sentence) {
  const m = /\[([^\]→]+)→([^\]]+)\]/.exec(sentence);
  assert.ok(m, `no [wrong→fix] in ${sentence}`);
  const text = sentence.slice(0, m.index) + m[1] + sentence.slice(m.index + m[0].length);
  const fixed = sentence.slice(0, m.index) + m[2] + sentence.slice(m.index + m[0].length);
  // A key is in small letters with straight apostrophes, whichever the sentence has.
  const key = `${m[1].toLowerCase().replace(/\u2019/g, '\'')} \u2192 ${m[2].toLowerCase().replace(/\u2019/g, '\'')}`;
  return { text, start: m.index, end: m.index + m[1].length, key, fixed };
}

// Cases are [pair, sentences with the slip marked, sentences where nothing is
// found]; ruleFindings(text) answers the findings of the rules under test.
function assertSlipsFound(cases, ruleFindings) {
  for (const [pair, slips] of cases) {
    for (const sentence of slips) {
      const want = marked(sentence);
      const found = ruleFindings(want.text);
      const at = found.find((f) => f.start === want.start);
      assert.ok(at, `${pair}: nothing found at "${want.text.slice(want.start, want.end)}" in ${want.text} (${JSON.stringify(found)})`);
      assert.equal(at.end, want.end, `${pair}: ${sentence}`);
      assert.deepEqual(at.keys, [want.key], `${pair}: ${sentence}`);
      const fixed = want.text.slice(0, at.fix.start) + at.fix.with + want.text.slice(at.fix.end);
      assert.equal(fixed, want.fixed, `${pair}: ${sentence}`);
      assert.equal(found.length, 1, `${pair}: one finding in ${want.text}: ${JSON.stringify(found)}`);
    }
  }
}

function assertRightsLeftAlone(cases, ruleFindings) {
  for (const [pair, , rights] of cases) {
    for (const text of rights) assert.deepEqual(ruleFindings(text), [], `${pair}: ${text}`);
  }
}

// Every pair of the range has a row with a slip found, and every row names a pair of the range.
function assertEveryPairCovered(pairs, coveredPairs, rowPairs) {
  const covered = new Set(coveredPairs);
  assert.deepEqual(pairs.filter((pair) => !covered.has(pair)), []);
  assert.deepEqual(rowPairs.filter((pair) => !pairs.includes(pair)), [], 'rows name pairs of the range');
}

module.exports = { marked, assertSlipsFound, assertRightsLeftAlone, assertEveryPairCovered };
