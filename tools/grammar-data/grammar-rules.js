'use strict';
// The grammar rules of a rule file (<rules><category><rulegroup|rule>) in the
// engine's JSON form: one entry per subrule, "<GROUP>[n]" with n its place
// in its group from 1 ("IT_VBZ[1]" for a rule without a group). Subrules the
// engine cannot run as LanguageTool means them are left out and listed with
// the reason; anything else it cannot read stops the build.

const { elements } = require('./xml.js');
const { readSteps, readAntipatterns, needsChunk, YES } = require('./steps.js');
const { translate, mustCompile } = require('./regex.js');
const { grammarExamples } = require('./examples.js');

const OFF = new Set(['off', 'temp_off']);
const MATCH_ATTRS = new Set(['no', 'postag', 'postag_regexp']);
const IGNORED = new Set(['message', 'short', 'url', 'example', 'suggestion', 'antipattern', 'pattern']);

function hasElement(el, name) {
  return elements(el).some((c) => c.name === name || hasElement(c, name));
}

// A suggestion's parts: texts (with "\N" for step N's word) and
// {match: N, postag, postagRegexp} for step N's word in the form of a tag.
// Answers {parts} or {leftOut: reason}.
function suggestionParts(el) {
  const parts = [];
  for (const part of el.children) {
    if (typeof part === 'string') {
      if (typeof parts[parts.length - 1] === 'string') parts[parts.length - 1] += part;
      else parts.push(part);
      continue;
    }
    if (part.name !== 'match') throw new Error(`<${part.name}> inside <suggestion> is not taken`);
    const other = Object.keys(part.attrs).find((name) => !MATCH_ATTRS.has(name));
    if (other) return { leftOut: `a suggestion using ${other}` };
    if (!/^\d+$/.test(part.attrs.no || '')) throw new Error(`<match no="${part.attrs.no}">`);
    const match = { match: Number(part.attrs.no) };
    if (part.attrs.postag !== undefined) match.postag = part.attrs.postag;
    if (YES(part.attrs.postag_regexp)) {
      match.postagRegexp = true;
      const t = translate(match.postag);
      mustCompile(t.source, true);
      match.postag = t.source;
    }
    parts.push(match);
  }
  return { parts };
}

// Why a subrule is left out, before its pattern is read, or null.
function leftOutBefore(group, ruleEl) {
  if (OFF.has(ruleEl.attrs.default) || OFF.has(group.attrs.default)) return `off by default in the source (default="${ruleEl.attrs.default || group.attrs.default}")`;
  if (hasElement(ruleEl, 'filter')) return 'a filter (<filter>)';
  if (elements(ruleEl, 'regexp').length) return 'a regular-expression pattern (<regexp>)';
  if (hasElement(ruleEl, 'unify')) return 'unification (<unify>)';
  return null;
}

// The suggestions with the step numbers a correction mends; a step number
// past the pattern that no correction mends stops the build.
function mendSteps(id, suggestions, steps, corrections) {
  const mend = (n) => {
    const fix = corrections.get(`${id} ${n}`);
    if (fix !== undefined) fix.used = true;
    const to = fix === undefined ? n : fix.to;
    if (to < 1 || to > steps) throw new Error(`a suggestion names step ${n} of a pattern of ${steps} steps`);
    return to;
  };
  return suggestions.map((parts) => parts.map((part) => (typeof part === 'string'
    ? part.replace(/\\(\d+)/g, (whole, n) => `\\${mend(Number(n))}`)
    : { ...part, match: mend(part.match) })));
}

function convertRule(id, ruleEl, groupAnti, translated, corrections) {
  for (const child of elements(ruleEl)) {
    if (!IGNORED.has(child.name)) throw new Error(`<${child.name}> in a rule is not taken`);
  }
  const patternEl = elements(ruleEl, 'pattern')[0];
  if (!patternEl) throw new Error('no <pattern>');
  const caseSensitive = YES(patternEl.attrs.case_sensitive);
  const pattern = readSteps(patternEl, caseSensitive, { translated });
  if (needsChunk(pattern)) return { leftOut: 'its pattern needs a chunk (a required step with chunk or chunk_re), so it could never match' };

  const suggestionEls = [
    ...elements(ruleEl, 'message').flatMap((m) => elements(m, 'suggestion')),
    ...elements(ruleEl, 'suggestion'),
  ];
  const suggestions = [];
  for (const el of suggestionEls) {
    const s = suggestionParts(el);
    if (s.leftOut) return s;
    suggestions.push(s.parts);
  }
  const anti = [...groupAnti, ...readAntipatterns(elements(ruleEl, 'antipattern'), { translated })];
  return { rule: { id, pattern, caseSensitive, anti, suggestions: mendSteps(id, suggestions, pattern.length, corrections) } };
}

// root: a rule file read by xml.js; prio: Map group id → priority;
// translated: gathers the apostrophe rewrites (steps.js); corrections: Map
// "<subrule> <step>" → {to, used}, the step numbers of faulty suggestions
// mended (corrections-en.txt), each marked used when it mends one.
// Answers {rules, leftOut: [{id, reason}], examples}.
function convertGrammar(root, prio, translated = [], corrections = new Map()) {
  const rules = [];
  const leftOut = [];
  const examples = [];
  for (const category of elements(root, 'category')) {
    for (const group of elements(category)) {
      if (group.name !== 'rule' && group.name !== 'rulegroup') throw new Error(`<${group.name}> in a category is not taken`);
      const groupId = group.attrs.id;
      const subrules = group.name === 'rule' ? [group] : elements(group, 'rule');
      let groupAnti;
      subrules.forEach((ruleEl, i) => {
        const id = `${groupId}[${i + 1}]`;
        try {
          let reason = leftOutBefore(group, ruleEl);
          let made = null;
          if (!reason) {
            groupAnti ??= group.name === 'rulegroup' ? readAntipatterns(elements(group, 'antipattern'), { translated }) : [];
            made = convertRule(id, ruleEl, groupAnti, translated, corrections);
            reason = made.leftOut;
          }
          if (reason) {
            leftOut.push({ id, reason });
            return;
          }
          const p = prio.get(groupId) || 0;
          rules.push(p ? { ...made.rule, prio: p } : made.rule);
          examples.push(...grammarExamples(id, ruleEl));
        } catch (e) {
          throw new Error(`${id} (line ${ruleEl.line}): ${e.message}`);
        }
      });
    }
  }
  return { rules, leftOut, examples };
}

module.exports = { convertGrammar };
