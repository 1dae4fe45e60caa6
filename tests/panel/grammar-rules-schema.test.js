'use strict';
// The shipped grammar rules and word-class rules hold only what the engine
// reads: the known keys, patterns that compile as the engine compiles them,
// no step that can never hold where the rule needs it, and every rule id the
// grammar check's guards and fix order name.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const GRAMMAR = path.join(__dirname, '..', '..', 'web', 'ext', 'grammar');
const read = (name) => JSON.parse(fs.readFileSync(path.join(GRAMMAR, name), 'utf8'));
const rules = read('rules-en.json');
const wordClasses = read('word-classes-en.json');

const STEP_KEYS = new Set([
  'text', 'regexp', 'inflected', 'caseSensitive', 'negate', 'postag', 'postagRegexp', 'negatePos',
  'marker', 'min', 'max', 'skip', 'spaceBefore', 'chunk', 'sameAs', 'group', 'or', 'and', 'exceptions',
]);
const RULE_KEYS = new Set(['id', 'pattern', 'caseSensitive', 'anti', 'suggestions', 'prio', 'java']);
const WORD_CLASS_KEYS = new Set(['id', 'pattern', 'caseSensitive', 'anti', 'action', 'postag', 'wds', 'match', 'filter']);
const ACTIONS = new Set(['replace', 'filter', 'remove', 'add', 'filterall', 'ignore_spelling', 'unify']);
const SCOPES = new Set(['current', 'next', 'previous']);

function onlyKeys(object, allowed, where) {
  for (const key of Object.keys(object)) assert.ok(allowed.has(key), `${where}: key "${key}"`);
}

function compiles(source, caseSensitive, where) {
  assert.doesNotThrow(() => new RegExp('^(?:' + source + ')$', caseSensitive ? 'u' : 'iu'), `${where}: /${source}/`);
}

function neverHolds(step) {
  if (step.chunk !== undefined) return true;
  if (step.group === 'and') return step.and.some(neverHolds);
  if (step.group === 'or') return step.or.every(neverHolds);
  return false;
}

// Every step of a pattern, its group members and exceptions, checked.
function checkSteps(steps, caseSensitive, where, { exception = false } = {}) {
  assert.ok(Array.isArray(steps), `${where}: steps`);
  steps.forEach((step, i) => {
    const at = `${where} step ${i + 1}`;
    onlyKeys(step, exception ? new Set([...STEP_KEYS, 'scope']) : STEP_KEYS, at);
    if (step.scope !== undefined) assert.ok(SCOPES.has(step.scope), `${at}: scope ${step.scope}`);
    if (step.regexp) compiles(step.text, caseSensitive || step.caseSensitive, at);
    if (step.postagRegexp) compiles(step.postag, true, at);
    if (step.group !== undefined) {
      assert.ok(step.group === 'and' || step.group === 'or', `${at}: group ${step.group}`);
      checkSteps(step[step.group], caseSensitive, `${at} ${step.group}`);
    }
    if (step.exceptions) checkSteps(step.exceptions, caseSensitive, `${at} exception`, { exception: true });
    for (const key of ['min', 'max', 'skip', 'sameAs']) {
      if (step[key] !== undefined) assert.ok(Number.isInteger(step[key]), `${at}: ${key}`);
    }
  });
}

function checkRuleCommon(rule, where) {
  assert.equal(typeof rule.caseSensitive, 'boolean', `${where}: caseSensitive`);
  checkSteps(rule.pattern, rule.caseSensitive, where);
  assert.ok(!rule.pattern.some((step) => step.min !== 0 && neverHolds(step)), `${where}: a required step needs a chunk`);
  for (const [i, anti] of rule.anti.entries()) {
    onlyKeys(anti, new Set(['tokens', 'caseSensitive']), `${where} antipattern ${i + 1}`);
    checkSteps(anti.tokens, anti.caseSensitive, `${where} antipattern ${i + 1}`);
  }
}

test('every grammar rule has only the engine\'s keys and patterns that compile in Unicode mode', () => {
  const ids = new Set();
  for (const rule of rules) {
    const where = rule.id;
    onlyKeys(rule, RULE_KEYS, where);
    assert.ok(!ids.has(rule.id), `${where}: id twice`);
    ids.add(rule.id);
    assert.match(rule.id, /^([A-Z0-9_]+\[\d+\]|EN_A_VS_AN)$/, where);
    checkRuleCommon(rule, where);
    for (const suggestion of rule.suggestions) {
      for (const part of suggestion) {
        if (typeof part === 'string') continue;
        onlyKeys(part, new Set(['match', 'postag', 'postagRegexp']), `${where} suggestion`);
        assert.ok(Number.isInteger(part.match) && part.match >= 1 && part.match <= rule.pattern.length, `${where}: suggestion step ${part.match}`);
        if (part.postagRegexp) compiles(part.postag, true, `${where} suggestion`);
      }
    }
  }
});

test('the a/an rule is present as the engine\'s own rule', () => {
  const aVsAn = rules.filter((r) => r.java);
  assert.equal(aVsAn.length, 1);
  assert.equal(aVsAn[0].id, 'EN_A_VS_AN');
  assert.deepEqual(aVsAn[0].pattern, []);
});

test('every word-class rule has only the engine\'s keys and patterns that compile in Unicode mode', () => {
  for (const rule of wordClasses) {
    const where = rule.id;
    onlyKeys(rule, WORD_CLASS_KEYS, where);
    assert.ok(ACTIONS.has(rule.action), `${where}: action ${rule.action}`);
    assert.ok(rule.postag === null || typeof rule.postag === 'string', `${where}: postag`);
    if (rule.postag !== null && (rule.action === 'filter' || rule.action === 'remove')) compiles(rule.postag, true, where);
    for (const wd of rule.wds || []) onlyKeys(wd, new Set(['lemma', 'pos', 'token']), `${where} wd`);
    if (rule.filter !== undefined) assert.equal(rule.filter, true, where);
    checkRuleCommon(rule, where);
  }
});

test('the rule ids the grammar check names are in the rules', () => {
  const ids = new Set(rules.map((r) => r.id));
  const groups = new Set(rules.map((r) => r.id.replace(/\[\d+\]$/, '')));
  const named = [
    'PERS_PRONOUN_AGREEMENT', 'IT_VBZ', 'HE_VERB_AGR', 'PLURAL_VERB_AFTER_THIS', 'NON3PRS_VERB', 'MD_BASEFORM',
    'WILL_BASED_ON', 'EN_A_VS_AN', 'HAVE_PART_AGREEMENT', 'TO_NON_BASE', 'THERE_WAS_MANY', 'HE_NEED',
    'DID_FOUND_AMBIGUOUS_2', 'IS_WAS', 'PAYED', 'QBE_WANT_BE', 'QBE_AUXILIARY_DO_WITH_INCORRECT_VERB_FORM',
  ];
  for (const group of named) assert.ok(groups.has(group), group);
  for (const id of ['BEEN_PART_AGREEMENT[9]', 'DID_BASEFORM[1]', 'NON3PRS_VERB[2]', 'PRP_PAST_PART[2]', 'QBE_WANT_BE[1]', 'QBE_AUXILIARY_DO_WITH_INCORRECT_VERB_FORM[1]']) {
    assert.ok(ids.has(id), id);
  }
});

test('each misspelt past the Spell check leaves to Grammar has a rule with its right form', () => {
  const cases = [
    ['choosed', ['chose', 'chosen']], ['bidded', ['bid']], ['striked', ['struck']],
    ['splitted', ['split']], ['getted', ['got', 'gotten']], ['payed', null],
  ];
  for (const [word, fixes] of cases) {
    const rule = rules.find((r) => r.pattern.length === 1 && r.pattern[0].text === word);
    assert.ok(rule, word);
    if (fixes) assert.deepEqual(rule.suggestions.map((s) => s.join('')), fixes, word);
  }
});
