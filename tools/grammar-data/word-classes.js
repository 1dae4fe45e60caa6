'use strict';
// The word-class (disambiguation) rules of a rule file in the engine's JSON
// form, in file order: {id, pattern, caseSensitive, anti, action, postag,
// wds?, filter?}. Ids are "<GROUP>[n]" as for the grammar rules. A rule with
// a <filter> is kept with filter: true and the "ignore_spelling" and "unify"
// actions are kept as they are (the engine skips all three); a rule whose
// pattern needs a chunk is left out and listed, as is the file's
// <unification> table.

const { elements } = require('./xml.js');
const { readSteps, readAntipatterns, needsChunk, YES } = require('./steps.js');
const { translate, mustCompile } = require('./regex.js');
const { wordClassExamples } = require('./examples.js');

const ACTIONS = new Set(['replace', 'filter', 'remove', 'add', 'filterall', 'ignore_spelling', 'unify']);
// Actions whose postag is a tag pattern; the others name a tag.
const TAG_PATTERN = new Set(['filter', 'remove']);
const IGNORED = new Set(['pattern', 'antipattern', 'disambig', 'example', 'filter']);

function convertRule(id, ruleEl, groupAnti, translated) {
  for (const child of elements(ruleEl)) {
    if (!IGNORED.has(child.name)) throw new Error(`<${child.name}> in a rule is not taken`);
  }
  const patternEl = elements(ruleEl, 'pattern')[0];
  const disambig = elements(ruleEl, 'disambig')[0];
  if (!patternEl || !disambig) throw new Error('a rule needs a <pattern> and a <disambig>');
  const caseSensitive = YES(patternEl.attrs.case_sensitive);
  const pattern = readSteps(patternEl, caseSensitive, { unify: true, translated });
  if (needsChunk(pattern)) return null;

  const action = disambig.attrs.action || 'replace';
  if (!ACTIONS.has(action)) throw new Error(`disambig action "${action}"`);
  let postag = disambig.attrs.postag ?? null;
  if (postag !== null && TAG_PATTERN.has(action)) {
    const t = translate(postag);
    mustCompile(t.source, true);
    postag = t.source;
  }
  const rule = { id, pattern, caseSensitive, anti: [...groupAnti, ...readAntipatterns(elements(ruleEl, 'antipattern'), { unify: true, translated })], action, postag };
  const wdEls = elements(disambig);
  if (wdEls.some((el) => el.name !== 'wd')) throw new Error('<disambig> holds an element other than <wd>');
  if (wdEls.length) {
    rule.wds = wdEls.map((el) => {
      const wd = {};
      if (el.attrs.lemma !== undefined) wd.lemma = el.attrs.lemma;
      if (el.attrs.pos !== undefined) wd.pos = el.attrs.pos;
      const token = el.children.join('').trim();
      if (token !== '') wd.token = token;
      return wd;
    });
  }
  if (elements(ruleEl, 'filter').length) rule.filter = true;
  return rule;
}

// translated gathers the apostrophe rewrites (steps.js).
// Answers {wordClasses, leftOut: [{id, reason}], examples}.
function convertWordClasses(root, translated = []) {
  const wordClasses = [];
  const leftOut = [];
  const examples = [];
  for (const group of elements(root)) {
    if (group.name === 'unification') {
      leftOut.push({ id: `<unification feature="${group.attrs.feature}">`, reason: 'the table of features that "unify" rules compare; the engine skips those rules' });
      continue;
    }
    if (group.name !== 'rule' && group.name !== 'rulegroup') throw new Error(`<${group.name}> in the word-class rules is not taken`);
    const subrules = group.name === 'rule' ? [group] : elements(group, 'rule');
    const groupAnti = group.name === 'rulegroup' ? readAntipatterns(elements(group, 'antipattern'), { unify: true, translated }) : [];
    subrules.forEach((ruleEl, i) => {
      const id = `${group.attrs.id}[${i + 1}]`;
      try {
        const rule = convertRule(id, ruleEl, groupAnti, translated);
        if (!rule) {
          leftOut.push({ id, reason: 'its pattern needs a chunk (a required step with chunk or chunk_re), so it could never match' });
          return;
        }
        wordClasses.push(rule);
        examples.push(...wordClassExamples(id, ruleEl));
      } catch (e) {
        throw new Error(`${id} (line ${ruleEl.line}): ${e.message}`);
      }
    });
  }
  return { wordClasses, leftOut, examples };
}

module.exports = { convertWordClasses };
