'use strict';
// The pattern check: each answer with a pattern that earns it, the shapes that
// pass, and every built-in search pattern held to it with its own flags.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { loadPage, WEB_ROOT } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const problem = (...args) => page.get('proseRulePatternProblem')(...args);

test('the pattern check answers each problem with its text and position', () => {
  const rows = [
    // [source, flags, allowed, answer]
    [42, 'gi', undefined, 'not text'],
    ['a', null, undefined, 'not text'],
    ['', 'gi', undefined, 'empty'],
    ['a'.repeat(60001), 'gi', undefined, 'longer than 60000 characters'],
    ['a'.repeat(60000), 'gi', undefined, null],
    ['a', 'gim', undefined, 'flags "gim" (only g, i, u)'],
    ['a', 'gg', undefined, 'flags "gg" (only g, i, u)'],
    ['a', 'gi', 'iu', 'flags "gi" (only i, u)'],
    ['a(', 'gi', undefined, 'does not compile'],
    ['a)', 'gi', undefined, 'does not compile'],
    ['(a+)+', 'gi', undefined, 'a repeat around a repeat at 4'],
    ['(\\w*\\s*)*', 'gi', undefined, 'a repeat around a repeat at 8'],
    ['(?:a|b*)+c', 'gi', undefined, 'a repeat around a repeat at 8'],
    ['(a+){2,}', 'gi', undefined, 'a repeat around a repeat at 4'],
    ['(a+){2,5}', 'gi', undefined, null],
    ['(?<=\\s+)x', 'gi', undefined, null],
    ['(?<=\\b(?:the|a)\\s+)x', 'gi', undefined, null],
    ['(?<=[^.]*)x', 'gi', undefined, 'a look back of any length at 8'],
    ['(?<=.+)x', 'gi', undefined, 'a look back of any length at 5'],
    ['(?<=(?:ab)*)x', 'gi', undefined, 'a look back of any length at 10'],
    ['(?<=.{401})x', 'gi', undefined, 'a look back of 401 characters at 0'],
    ['(?<=.{400})x', 'gi', undefined, null],
    ['y(?<!a{200}b{201})x', 'gi', undefined, 'a look back of 401 characters at 1'],
    ['(?<=\\s{1,500})x', 'gi', undefined, 'a look back of 500 characters at 0'],
    ['(a)\\1', 'gi', undefined, 'a backreference at 3'],
    ['(?<w>a)\\k<w>', 'gi', undefined, 'a backreference at 7'],
    ['(a)\\1(b+)+', 'gi', undefined, 'a backreference at 3'],
    ['\\bwho[\'\u2019]s\\b(?=\\s+\\w+)', 'gi', undefined, null],
    ['\\u{1F600}+\\p{L}+[^a-z]+', 'giu', undefined, null],
    ['(?=(a+))+', 'gi', undefined, 'a repeat around a repeat at 8'],
    ['.*.*', 'gi', undefined, null],
  ];
  for (const [source, flags, allowed, answer] of rows) {
    const got = allowed === undefined ? problem(source, flags) : problem(source, flags, allowed);
    assert.equal(got, answer, String(source).slice(0, 40));
  }
});

// Every built-in pattern with its flags, named for a failure.
function builtInPatterns() {
  const out = [];
  const hookFlags = (re) => re.flags.replace(/g/g, '');
  page.get('PROSE_FIND_MORE').forEach((entry, i) => {
    out.push([`PROSE_FIND_MORE[${i}].re`, entry.re.source, hookFlags(entry.re)]);
  });
  page.get('PROSE_NEVER_FLAG').forEach((entry, i) => {
    for (const field of ['word', 'before', 'after']) {
      if (entry[field]) out.push([`PROSE_NEVER_FLAG[${i}].${field}`, entry[field].source, hookFlags(entry[field])]);
    }
  });
  // Grammar's guard and fix-order patterns (every GRAMMAR_ value that is a
  // pattern, read from the files that declare them) and its own rules.
  for (const file of ['grammar-guards.js', 'grammar-fix-order.js', 'grammar-own-rules.js', 'checks-grammar.js']) {
    const source = fs.readFileSync(path.join(WEB_ROOT, 'ext', 'prose-analysis', file), 'utf8');
    for (const [, name] of source.matchAll(/^let (GRAMMAR_\w+)/gm)) {
      const value = page.get(name);
      if (value instanceof page.get('RegExp')) out.push([name, value.source, value.flags]);
    }
  }
  page.get('GRAMMAR_FIX_FIRST').forEach((entry, i) => out.push([`GRAMMAR_FIX_FIRST[${i}].first`, entry.first.source, entry.first.flags]));
  page.get('GRAMMAR_OWN').forEach((rule) => {
    out.push([rule.id, rule.pattern.source, rule.pattern.flags]);
    if (rule.notAfter) out.push([`${rule.id}.notAfter`, rule.notAfter.source, rule.notAfter.flags]);
  });
  for (const list of ['SOUND_ALIKE_RULES', 'ONE_OR_TWO_RULES']) {
    page.get(list).forEach((rule, i) => {
      out.push([`${list}[${i}] ${rule.re.source.slice(0, 60)}`, rule.re.source, rule.re.flags]);
      if (rule.notAfter) out.push([`${list}[${i}].notAfter`, rule.notAfter.source, rule.notAfter.flags]);
    });
  }
  return out;
}

test('every built-in pattern passes the pattern check with its own flags', () => {
  const patterns = builtInPatterns();
  assert.ok(patterns.some(([name]) => name.startsWith('PROSE_NEVER_FLAG')), 'the hooks are walked');
  assert.ok(patterns.some(([name]) => name === 'GRAMMAR_SUBJ_CUE'), 'the grammar guards are walked');
  for (const [name, source, flags] of patterns) assert.equal(problem(source, flags), null, name);
});
