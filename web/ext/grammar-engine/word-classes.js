'use strict';
// The word-class rules: in file order, each rule that matches a sentence
// narrows, removes, adds or replaces the readings of the words it marks, so
// the grammar rules see each word's likely classes. A sentence's end marks
// are never taken away.

const engineWordClasses = (() => {
  const { compile } = enginePatterns;
  const { tagOf, compileRule, ruleMatches } = engineMatching;
  const MARKS = new Set(['SENT_START', 'SENT_END', 'PARA_END']);
  const ACTIONS = new Set(['filter', 'remove', 'add', 'filterall', 'replace']);

  const isMark = (reading) => MARKS.has(reading[1]);
  const isReal = (reading) => reading[1] !== null && reading[1] !== undefined && !isMark(reading);

  // A word-class rule compiled, with what it needs to act; null for the
  // actions this engine skips and for rules marked as filters.
  function compileClassRule(raw) {
    if (raw.filter === true || !ACTIONS.has(raw.action)) return null;
    const rule = compileRule(raw);
    const hasTag = typeof raw.postag === 'string' && raw.postag !== '';
    rule.action = raw.action;
    rule.postag = hasTag ? raw.postag : null;
    rule.tagRe = hasTag ? compile(raw.postag, true, raw.id) : null;
    rule.wds = Array.isArray(raw.wds) ? raw.wds : [];
    rule.shortcuts = enginePrefilter.shortcutsOf(rule.pattern);
    return rule;
  }

  // The rules of a word-class list compiled, once per list.
  const compiledLists = new WeakMap();
  function classRules(list) {
    let rules = compiledLists.get(list);
    if (!rules) {
      rules = list.map(compileClassRule).filter((r) => r !== null);
      rules.keyed = enginePrefilter.keyIndex(rules);
      compiledLists.set(list, rules);
    }
    return rules;
  }

  function withMarks(token, readings) {
    return readings.concat(token.readings.filter((r) => isMark(r) && !readings.some((k) => k[0] === r[0] && k[1] === r[1])));
  }

  function keepSome(token) {
    if (token.readings.length === 0) token.readings = [[token.t.toLowerCase(), null]];
  }

  function fromEntry(entry, token) {
    const lemma = entry.lemma !== undefined && entry.lemma !== null ? entry.lemma : entry.token !== undefined && entry.token !== null ? entry.token : token.t;
    return [lemma, entry.pos !== undefined && entry.pos !== null ? entry.pos : null];
  }

  // One match's action on the sentence's tokens.
  function act(rule, match, tokens) {
    const [from, to] = rule.pattern.hasMarker && match.marks ? match.marks : [match.start, match.end];
    const marked = tokens.slice(from, to + 1);
    const fits = (reading) => rule.tagRe !== null && rule.tagRe.test(tagOf(reading));
    const byEntry = rule.wds.length > 0 && rule.wds.length === marked.length;
    switch (rule.action) {
      case 'filter': {
        const token = marked[0];
        if (token.readings.some((r) => isReal(r) && fits(r))) token.readings = token.readings.filter((r) => fits(r) || isMark(r));
        break;
      }
      case 'remove':
        if (byEntry) {
          marked.forEach((token, i) => {
            const entry = rule.wds[i];
            const hasPos = entry.pos !== undefined && entry.pos !== null;
            const hasLemma = entry.lemma !== undefined && entry.lemma !== null;
            if (!hasPos && !hasLemma) return;
            token.readings = token.readings.filter((r) => isMark(r) || (hasPos && r[1] !== entry.pos) || (hasLemma && r[0] !== entry.lemma));
            keepSome(token);
          });
        } else if (rule.wds.length === 0 && rule.tagRe) {
          const token = marked[0];
          token.readings = token.readings.filter((r) => !(isReal(r) && fits(r)));
          keepSome(token);
        }
        break;
      case 'add':
        if (byEntry) {
          marked.forEach((token, i) => {
            const reading = fromEntry(rule.wds[i], token);
            if (!token.readings.some((r) => r[0] === reading[0] && r[1] === reading[1])) token.readings = token.readings.concat([reading]);
          });
        }
        break;
      case 'filterall':
        for (let k = 0; k < rule.pattern.steps.length; k++) {
          const step = rule.pattern.steps[k];
          const took = match.took[k];
          if ((rule.pattern.hasMarker && !step.marker) || !took || !step.hasTag || step.negatePos) continue;
          for (let m = Math.max(took[0], from); m <= Math.min(took[1], to); m++) {
            const token = tokens[m];
            const stepFits = (r) => engineMatching.tagFits(step, r);
            if (token.readings.some((r) => isReal(r) && stepFits(r))) token.readings = token.readings.filter((r) => stepFits(r) || isMark(r));
          }
        }
        break;
      case 'replace':
        if (byEntry) {
          marked.forEach((token, i) => { token.readings = withMarks(token, [fromEntry(rule.wds[i], token)]); });
        } else if (rule.wds.length === 0 && rule.postag !== null && marked.length === 1) {
          const token = marked[0];
          const same = token.readings.find((r) => r[1] === rule.postag) || token.readings[0];
          token.readings = withMarks(token, [[same ? same[0] : token.t.toLowerCase(), rule.postag]]);
        }
        break;
      default:
        break;
    }
  }

  // Applies a word-class list to one tagged sentence, in place. `shortcuts`
  // (the sentence index and the search's tables, or null when unfiltered) skips
  // the rules that cannot match; the index is rebuilt after each rule that
  // changed a reading.
  function applyClasses(list, tokens, shortcuts) {
    const rules = classRules(list);
    if (!shortcuts) {
      for (const rule of rules) applyRule(rule, tokens, null, null, null);
      return tokens;
    }
    // The words of a sentence never change here, only their readings, so
    // the rules its words can start are found once.
    for (const i of enginePrefilter.candidates(rules.keyed, shortcuts.index)) {
      const rule = rules[i];
      if (!enginePrefilter.mayMatch(rule.shortcuts, shortcuts.index)) continue;
      const starts = enginePrefilter.startsFor(rule.shortcuts, shortcuts.index);
      if (starts !== null && starts.length === 0) continue;
      const changed = applyRule(rule, tokens, starts, shortcuts.scratch, shortcuts.index);
      if (changed.length > 0) shortcuts.reindex(changed);
    }
    return tokens;
  }

  const NONE = Object.freeze([]);

  // One rule's matches acted on; the positions of the tokens whose readings
  // changed.
  function applyRule(rule, tokens, starts, scratch, index) {
    const found = ruleMatches(rule, tokens, starts, scratch, index);
    if (found.length === 0) return NONE;
    const before = tokens.map((t) => t.readings);
    for (const match of found) act(rule, match, tokens);
    const changed = [];
    for (let i = 0; i < tokens.length; i++) if (!sameReadings(before[i], tokens[i].readings)) changed.push(i);
    return changed;
  }

  function sameReadings(a, b) {
    if (a === b) return true;
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i][0] !== b[i][0] || a[i][1] !== b[i][1]) return false;
    return true;
  }

  return Object.freeze({ classRules, applyClasses });
})();
