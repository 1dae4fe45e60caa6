'use strict';
// Pattern steps of the rule files (<token>, <exception>, <and>, <or>,
// <marker>) in the engine's JSON form, shared by the grammar rules and the
// word-class rules. Patterns are translated and compiled here; a pattern, an
// attribute or an element this program cannot take stops the build, naming
// the rule.

const { elements, ownText } = require('./xml.js');
const { translate, mustCompile } = require('./regex.js');

const YES = (value) => value === 'yes';
const STEP_ATTRS = new Set([
  'regexp', 'inflected', 'case_sensitive', 'negate', 'postag', 'postag_regexp', 'negate_pos',
  'min', 'max', 'skip', 'spacebefore', 'chunk', 'chunk_re',
]);
const EXCEPTION_ATTRS = new Set([...STEP_ATTRS, 'scope']);
const SCOPES = new Set(['current', 'next', 'previous']);
// The clitics the engine's tokenizer splits off a word as tokens of their own.
const CLITIC_AFTER_APOSTROPHE = /^(t|s|re|ll|ve|m|d)$/i;
const APOSTROPHES_ONLY = /^(\[['’`´‘ʻ]+\]|['’`´‘ʻ])$/;

function integer(value, what) {
  if (!/^-?\d+$/.test(value)) throw new Error(`${what} "${value}" is not a whole number`);
  return Number(value);
}

// One <token> or <exception> as a step; `ruleCase` is the rule's (or the
// antipattern's) case sensitivity, which an inline "(?i)" may not undo.
function plainStep(el, ruleCase, allowed) {
  for (const name of Object.keys(el.attrs)) {
    if (!allowed.has(name)) throw new Error(`<${el.name}> attribute ${name}="${el.attrs[name]}" is not taken`);
  }
  const a = el.attrs;
  const step = {};
  const text = ownText(el).trim();
  if (text !== '') step.text = text;
  if (YES(a.regexp)) step.regexp = true;
  if (YES(a.inflected)) step.inflected = true;
  if (YES(a.case_sensitive)) step.caseSensitive = true;
  if (YES(a.negate)) step.negate = true;
  if (a.postag !== undefined) step.postag = a.postag;
  if (YES(a.postag_regexp)) step.postagRegexp = true;
  if (YES(a.negate_pos)) step.negatePos = true;
  if (a.min !== undefined && integer(a.min, 'min') !== 1) step.min = integer(a.min, 'min');
  if (a.max !== undefined && integer(a.max, 'max') !== 1) step.max = integer(a.max, 'max');
  if (a.skip !== undefined && integer(a.skip, 'skip') !== 0) step.skip = integer(a.skip, 'skip');
  if (a.spacebefore === 'yes' || a.spacebefore === 'no') step.spaceBefore = a.spacebefore === 'yes';
  else if (a.spacebefore !== undefined && a.spacebefore !== 'ignore') throw new Error(`spacebefore="${a.spacebefore}"`);
  if (a.chunk !== undefined) step.chunk = a.chunk;
  if (a.chunk_re !== undefined) step.chunk = a.chunk_re;
  if (a.scope !== undefined) {
    if (!SCOPES.has(a.scope)) throw new Error(`exception scope "${a.scope}"`);
    step.scope = a.scope;
  }

  if (step.regexp && step.text !== undefined) {
    const t = translate(step.text);
    if (t.caseSensitive === false && (ruleCase || step.caseSensitive)) t.source = eitherCase(t.source);
    if (t.caseSensitive === true) step.caseSensitive = true;
    step.text = t.source;
    compile(step.text, ruleCase || step.caseSensitive);
  }
  if (step.postagRegexp && step.postag !== undefined) {
    const t = translate(step.postag);
    if (t.caseSensitive !== undefined) throw new Error(`tag pattern "${step.postag}" with inline flags`);
    step.postag = t.source;
    compile(step.postag, true);
  }
  return step;
}

// A pattern made case-blind within a case-sensitive rule ("(?i)" there):
// each letter becomes a class of its two cases. Only patterns of letters,
// "|", "-", spaces and groups are taken.
function eitherCase(source) {
  if (/[^\p{L}|()?: -]/u.test(source) || /\(\?(?!:)/.test(source)) throw new Error(`pattern "${source}" asks for (?i) in a case-sensitive place`);
  return source.replace(/\p{L}/gu, (c) => (c.toLowerCase() === c.toUpperCase() ? c : `[${c.toLowerCase()}${c.toUpperCase()}]`));
}

function compile(source, caseSensitive) {
  try {
    mustCompile(source, caseSensitive);
  } catch (e) {
    throw new Error(`pattern "${source}" does not compile: ${e.message}`);
  }
}

// A <token> with its exceptions and a <match> naming the step it must equal.
function tokenStep(el, ruleCase) {
  const step = plainStep(el, ruleCase, STEP_ATTRS);
  const exceptions = [];
  for (const child of elements(el)) {
    if (child.name === 'exception') exceptions.push(plainStep(child, ruleCase, EXCEPTION_ATTRS));
    else if (child.name === 'match' && Object.keys(child.attrs).join() === 'no') step.sameAs = integer(child.attrs.no, 'match no');
    else throw new Error(`<${child.name}> inside <token> is not taken`);
  }
  if (exceptions.length) step.exceptions = exceptions;
  return step;
}

function groupStep(el, ruleCase) {
  if (Object.keys(el.attrs).length) throw new Error(`<${el.name}> with attributes is not taken`);
  const members = elements(el).map((child) => {
    if (child.name !== 'token') throw new Error(`<${child.name}> inside <${el.name}> is not taken`);
    return tokenStep(child, ruleCase);
  });
  return { group: el.name, [el.name]: members };
}

// The steps of a <pattern> or <antipattern>, in order, with the marked ones
// carrying marker: true. `unify` says whether <unify> is read as the steps
// it holds (word classes, whose unify action the engine skips) or refused.
function readSteps(container, ruleCase, { unify = false, translated = [] } = {}) {
  const steps = [];
  function add(el, marked) {
    let step;
    if (el.name === 'token') step = tokenStep(el, ruleCase);
    else if (el.name === 'and' || el.name === 'or') step = groupStep(el, ruleCase);
    else if (el.name === 'marker' && !marked) { for (const c of elements(el)) add(c, true); return; }
    else if (el.name === 'unify' && unify) { for (const c of elements(el)) if (c.name !== 'feature') add(c, marked); return; }
    else if (el.name === 'example') return;
    else throw new Error(`<${el.name}> in a pattern is not taken`);
    if (marked) step.marker = true;
    steps.push(step);
  }
  for (const el of elements(container)) add(el, false);
  joinClitics(steps, translated);
  return steps;
}

// The tokenizer keeps a clitic with its apostrophe ("they're" is "they" +
// "'re", "don't" is "do" + "n't"), so a pattern that expects a lone
// apostrophe token, as rules written for an older tokenizer do, could never
// match. Where the steps are plain words they are rewritten to this
// tokenizer's tokens: an apostrophe step and "re", "s", "ll", "ve", "m" or
// "d" become one step, and "don" "'" "t" becomes "do" "n't"; each rewrite is
// added to `translated` for the data's page. Any other such pattern stops
// the build. (An apostrophe and "t" with no word ending in "n" before them
// is an elision, "'twas", and stays as it is.)
function joinClitics(steps, translated) {
  const plain = (step) => Object.keys(step).every((k) => k === 'text' || k === 'regexp' || k === 'marker' || (k === 'spaceBefore' && !step.spaceBefore));
  for (let i = 0; i + 1 < steps.length; i++) {
    const here = steps[i].text;
    const next = steps[i + 1].text;
    if (here === undefined || !APOSTROPHES_ONLY.test(here) || next === undefined || !CLITIC_AFTER_APOSTROPHE.test(next)) continue;
    if (/^t$/i.test(next)) {
      const before = i > 0 ? steps[i - 1] : undefined;
      if (before === undefined || before.text === undefined || !/n\)*$/i.test(before.text)) continue;
      if (before.regexp || !/^\p{L}+n$/iu.test(before.text) || !plain(before) || !plain(steps[i]) || !plain(steps[i + 1])) {
        throw new Error(`"${before.text}", a lone apostrophe and "t": the tokenizer keeps "n't" as one token`);
      }
      // "don" "'" "t" is "do" "n't" to this tokenizer.
      const stem = { ...before, text: before.text.slice(0, -1) };
      const nt = { text: "n't" };
      if (steps[i].marker) nt.marker = true;
      steps.splice(i - 1, 3, stem, nt);
      translated.push(`${before.text} ' t → ${stem.text} n't`);
      continue;
    }
    if (!plain(steps[i]) || !plain(steps[i + 1]) || !!steps[i].marker !== !!steps[i + 1].marker) {
      throw new Error(`a lone apostrophe token before "${next}": the tokenizer keeps "'${next}" as one token`);
    }
    const apostrophe = steps[i].regexp ? here : here.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    const clitic = steps[i + 1].regexp ? `(?:${next})` : next;
    const joined = { text: apostrophe + clitic, regexp: true };
    if (steps[i].marker) joined.marker = true;
    steps.splice(i, 2, joined);
    translated.push(`${here} ${next} → ${joined.text}`);
  }
}

// Whether a step asks anything of a word besides a chunk.
function asksOfWord(step) {
  return step.text !== undefined || step.postag !== undefined || step.sameAs !== undefined
    || (step.group !== undefined && step[step.group].some(asksOfWord));
}

// An antipattern's steps with the chunk conditions that stand beside a word
// or tag condition dropped: such a step keeps its other conditions. This
// program has no chunker, and an antipattern only ever withdraws a finding;
// read this way the antipatterns withdraw what LanguageTool's own examples of
// correct sentences say they must, where a condition that never holds would
// leave those sentences flagged. A step with only a chunk condition still
// never holds (taken as any word, it would withdraw the very slips the rules
// are for: "have" + any word + any word).
function withoutChunks(steps) {
  return steps.map((step) => {
    const out = { ...step };
    if (asksOfWord(out)) delete out.chunk;
    if (out.and) out.and = withoutChunks(out.and);
    if (out.or) out.or = withoutChunks(out.or);
    return out;
  });
}

// The <antipattern>s as {tokens, caseSensitive}, chunk conditions beside
// other conditions dropped; one that still needs a chunk, which could never
// match, is left out.
function readAntipatterns(els, { unify = false, translated = [] } = {}) {
  return els
    .map((el) => {
      const caseSensitive = YES(el.attrs.case_sensitive);
      return { tokens: withoutChunks(readSteps(el, caseSensitive, { unify, translated })), caseSensitive };
    })
    .filter((anti) => !needsChunk(anti.tokens));
}

// A step that can never hold: it needs a chunk, or it is a group that needs one.
function neverHolds(step) {
  if (step.chunk !== undefined) return true;
  if (step.group === 'and') return step.and.some(neverHolds);
  if (step.group === 'or') return step.or.every(neverHolds);
  return false;
}

// A pattern that can never match: a required step that never holds.
function needsChunk(steps) {
  return steps.some((step) => step.min !== 0 && neverHolds(step));
}

module.exports = { readSteps, readAntipatterns, needsChunk, YES };
