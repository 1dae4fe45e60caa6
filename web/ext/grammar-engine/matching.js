'use strict';
// Matching a rule's pattern against one tagged sentence: whether a reading
// fits a step, whether a word does, and the search for the pattern's matches,
// where each step takes the first word that fits, with no backtracking.
//
// A sentence is a list of tokens {t, from, to, space, readings, start}, each
// reading [lemma, tag] (a tag of null reads as "UNKNOWN"). Steps are read from
// the rules as they come and compiled once per step object.

const engineMatching = (() => {
  const { compile } = enginePatterns;
  const UNKNOWN = 'UNKNOWN';

  function tagOf(reading) {
    return reading[1] === null || reading[1] === undefined ? UNKNOWN : reading[1];
  }

  // A step with its patterns compiled, its defaults filled in and its
  // exceptions sorted by scope. `caseSensitive` is the rule's.
  function compileStep(step, caseSensitive, ruleId) {
    const cs = Boolean(caseSensitive || step.caseSensitive);
    const hasText = typeof step.text === 'string' && step.text !== '';
    const hasTag = typeof step.postag === 'string' && step.postag !== '';
    const sub = (list) => (Array.isArray(list) ? list.map((s) => compileStep(s, caseSensitive, ruleId)) : []);
    const exceptions = Array.isArray(step.exceptions) ? step.exceptions : [];
    const scoped = (scope) => exceptions.filter((e) => (e.scope || 'current') === scope).map((e) => compileStep(e, caseSensitive, ruleId));
    const group = step.group === 'or' || step.group === 'and' ? step.group : null;
    return {
      raw: step,
      cs,
      hasText,
      text: hasText ? step.text : null,
      textLower: hasText ? step.text.toLowerCase() : null,
      textRe: hasText && step.regexp ? compile(step.text, cs, ruleId) : null,
      inflected: Boolean(step.inflected),
      negate: Boolean(step.negate),
      hasTag,
      postag: hasTag ? step.postag : null,
      tagRe: hasTag && step.postagRegexp ? compile(step.postag, true, ruleId) : null,
      negatePos: Boolean(step.negatePos),
      chunk: step.chunk !== undefined && step.chunk !== null && step.chunk !== false && step.chunk !== '',
      spaceBefore: typeof step.spaceBefore === 'boolean' ? step.spaceBefore : null,
      sameAs: Number.isInteger(step.sameAs) ? step.sameAs : null,
      group,
      subs: group ? sub(step[group]) : [],
      andList: group ? [] : sub(step.and),
      orList: group ? [] : sub(step.or),
      exCurrent: scoped('current'),
      exNext: scoped('next'),
      exPrevious: scoped('previous'),
      min: step.min === 0 ? 0 : 1,
      max: Number.isInteger(step.max) && step.max !== 0 ? step.max : 1,
      skip: Number.isInteger(step.skip) ? step.skip : 0,
      marker: Boolean(step.marker),
      sentStart: hasTag && !step.postagRegexp && step.postag === 'SENT_START' && !step.negatePos,
      // Which tag numbers fit the step's tag test, filled in by the search's
      // shortcuts as the sentences show tags.
      tagBits: null,
    };
  }

  // A rule's pattern (or an antipattern's) compiled: its steps, whether any
  // step is a marker, and how many steps may take nothing.
  function compilePattern(steps, caseSensitive, ruleId) {
    const compiled = (steps || []).map((s) => compileStep(s, caseSensitive, ruleId));
    return {
      steps: compiled,
      hasMarker: compiled.some((s) => s.marker),
      optional: compiled.filter((s) => s.min === 0).length,
    };
  }

  function tagFits(step, reading) {
    const tag = tagOf(reading);
    const fits = step.tagRe ? step.tagRe.test(tag) : tag === step.postag;
    return fits !== step.negatePos;
  }

  // The text test: the word (or for `inflected` the reading's lemma) equal to
  // the step's text, ignoring case unless case-sensitive, or fully matching
  // its pattern.
  function textFits(step, token, reading) {
    const subject = step.inflected ? (reading[0] === null || reading[0] === undefined ? '' : reading[0]) : token.t;
    if (step.textRe) return step.textRe.test(subject);
    return step.cs ? subject === step.text : subject.toLowerCase() === step.textLower;
  }

  // Whether one reading of a token fits a compiled step. A step whose word
  // must be another step's (`sameAs`) is tested here on its tag alone; the
  // search compares the words.
  function readingFits(step, token, reading) {
    const tagOk = !step.hasTag || tagFits(step, reading);
    if (step.sameAs !== null) return tagOk;
    if (!step.hasText) return tagOk && !step.negate;
    return tagOk && textFits(step, token, reading) !== step.negate;
  }

  function someReadingFits(step, token) {
    const readings = token.readings;
    for (let i = 0; i < readings.length; i++) if (readingFits(step, token, readings[i])) return true;
    return false;
  }

  // Whether any exception of the list fits the token (its spacing and some
  // reading).
  function excepts(exceptions, token) {
    for (const e of exceptions) {
      if (e.chunk) continue;
      if (e.spaceBefore !== null && !token.start && Boolean(token.space) !== e.spaceBefore) continue;
      if (someReadingFits(e, token)) return true;
    }
    return false;
  }

  // A sub-step of a group (or an `and`/`or` list) fits: a reading fits and
  // none of the sub-step's own current exceptions does. A `sameAs` in a group
  // never holds.
  function subFits(step, token) {
    if (step.sameAs !== null) return false;
    return wordFits(step, token) && !excepts(step.exCurrent, token);
  }

  // Whether a word fits a compiled step, leaving out the step's own
  // exceptions: never for a chunk step; never when the spacing differs (the
  // sentence-start token excepted); groups by their sub-steps.
  function wordFits(step, token) {
    if (step.chunk) return false;
    if (step.spaceBefore !== null && !token.start && Boolean(token.space) !== step.spaceBefore) return false;
    if (step.group === 'or') return step.subs.some((s) => subFits(s, token));
    if (step.group === 'and') return step.subs.length > 0 && step.subs.every((s) => subFits(s, token));
    let fits = someReadingFits(step, token);
    if (fits && step.andList.length > 0) fits = step.andList.every((s) => subFits(s, token));
    if (!fits && step.orList.length > 0) fits = step.orList.some((s) => subFits(s, token));
    return fits;
  }

  // Raw steps are compiled once and kept beside them.
  const compiledSteps = new WeakMap();
  function stepOf(raw, caseSensitive) {
    const key = caseSensitive ? 'cs' : 'ci';
    let both = compiledSteps.get(raw);
    if (!both) compiledSteps.set(raw, (both = {}));
    if (!both[key]) both[key] = compileStep(raw, caseSensitive, null);
    return both[key];
  }

  // The two tests as members, on a step as the rules write it.
  function readingOk(step, token, reading, caseSensitive) {
    return readingFits(stepOf(step, caseSensitive), token, reading);
  }

  function tokenOk(step, token, caseSensitive) {
    return wordFits(stepOf(step, caseSensitive), token);
  }

  // A search's words and tables, handed to the word tests below (kept out
  // of closures, which each search would otherwise make afresh).
  // `fit`, per step and word: 1 fits, 2 does not, 0 not yet known; the first
  // half leaves out a "next" exception of the step before, the second half
  // is that exception. `firstFit`, per step and whether the step before
  // stops a skip: the first word from each position that fits, built for
  // steps searched over a wide window.
  function baseFit(search, k, m) {
    const fit = search.fit;
    const at = k * search.len + m;
    if (fit[at] === 0) {
      const step = search.steps[k];
      const tokens = search.tokens;
      const token = tokens[m];
      const ok = wordFits(step, token) && !excepts(step.exCurrent, token)
        && !(m > 0 && step.exPrevious.length > 0 && excepts(step.exPrevious, tokens[m - 1]))
        && !(step.skip === 0 && step.exNext.length > 0 && m + 1 < search.len && firstReadingExcepted(step.exNext, tokens[m + 1]));
      fit[at] = ok ? 1 : 2;
    }
    return fit[at] === 1;
  }

  function firstReadingExcepted(exceptions, token) {
    const first = token.readings[0];
    if (!first) return false;
    for (const e of exceptions) {
      if (e.chunk) continue;
      if (e.spaceBefore !== null && !token.start && Boolean(token.space) !== e.spaceBefore) continue;
      if (readingFits(e, token, first)) return true;
    }
    return false;
  }

  function stoppedByPrevious(search, prev, m) {
    const exNext = search.steps[prev].exNext;
    if (exNext.length === 0) return false;
    const fit = search.fit;
    const at = search.size + prev * search.len + m;
    if (fit[at] === 0) fit[at] = excepts(exNext, search.tokens[m]) ? 1 : 2;
    return fit[at] === 1;
  }

  // Word m for step k, after step `prev` whose skip (as it applies here)
  // is `skip`, in the match starting at `start`.
  function tryWord(search, k, prev, m, skip, start) {
    if (prev >= 0 && skip > 0 && stoppedByPrevious(search, prev, m)) return false;
    if (!baseFit(search, k, m)) return false;
    const step = search.steps[k];
    if (step.sameAs === null) return true;
    const ref = start + step.sameAs;
    const tokens = search.tokens;
    const same = ref >= 0 && ref < search.len && tokens[m].t.toLowerCase() === tokens[ref].t.toLowerCase();
    return same !== step.negate;
  }

  function firstFitFrom(search, k, prev, skip, from) {
    const stops = prev >= 0 && skip > 0 ? 1 : 0;
    const slot = 2 * k + stops;
    const len = search.len;
    if (search.firstFit === null) search.firstFit = [];
    let table = search.firstFit[slot];
    if (!table) {
      table = new Int32Array(len + 1);
      table[len] = len;
      for (let m = len - 1; m >= 0; m--) table[m] = tryWord(search, k, stops ? prev : -1, m, skip, 0) ? m : table[m + 1];
      search.firstFit[slot] = table;
    }
    return table[from];
  }

  // The matches of a compiled pattern in a sentence, in the order found:
  // {start, end, marks: [first, last] or null, took: per step [first, last]
  // or null} in token positions. `starts`, when given, lists the only starts
  // worth trying (ascending); `scratch` lends the tables (or null: made
  // here). Whether each step fits each word is worked out once per call.
  function findMatches(pattern, tokens, starts, scratch) {
    const steps = pattern.steps;
    const n = steps.length;
    const len = tokens.length;
    const found = [];
    if (n === 0 || len === 0) return found;
    const optional = pattern.optional;
    const size = n * len;
    const search = {
      steps, tokens, len, size,
      fit: scratch ? scratch.table(2 * size) : new Uint8Array(2 * size),
      firstFit: null,
    };

    const lastStart = len - n + 1 + optional;
    const last = steps[0].sentStart ? 1 : lastStart < len ? lastStart : len;
    const took = [];
    let s = 0;
    for (let start = starts ? starts[0] : 0; start !== undefined && start < last; start = starts ? starts[++s] : start + 1) {
      let shiftTotal = 0;
      let skippedSteps = 0;
      let prevSkip = 0;
      let prev = -1;
      let first = -1;
      let markFirst = -1;
      let markLast = -1;
      let end = -1;
      let placed = true;
      for (let k = 0; k < n; k++) {
        const step = steps[k];
        const nextPos = start + k + shiftTotal - skippedSteps;
        if (nextPos >= len) { placed = false; break; }
        let skip = prevSkip;
        if (skip < 0 || nextPos + skip >= len) skip = len - (nextPos + 1);
        const lastRoom = len - (n - k) + optional;
        const maxTok = nextPos + skip < lastRoom ? nextPos + skip : lastRoom;
        let taken = -1;
        let tookNothing = false;
        if (step.min > 0 && step.sameAs === null && maxTok - nextPos > 4) {
          const m = firstFitFrom(search, k, prev, skip, nextPos);
          if (m <= maxTok) taken = m;
        } else {
          for (let m = nextPos; m <= maxTok; m++) {
            const fits = tryWord(search, k, prev, m, skip, start);
            if (step.min === 0) {
              for (let k2 = k + 1; k2 < n; k2++) {
                if (tryWord(search, k2, k, m, skip, start)) { tookNothing = true; break; }
                if (steps[k2].min > 0) break;
              }
              if (tookNothing) break;
            }
            if (fits) { taken = m; break; }
          }
        }
        if (tookNothing) {
          skippedSteps++;
          took[k] = null;
          prev = k;
          continue;
        }
        if (taken < 0) { placed = false; break; }
        let lastWord = taken;
        const most = step.max < 0 ? Infinity : step.max;
        const room = len - (n - k - 1);
        for (let j = 1; j < most && taken + j < room; j++) {
          if (!tryWord(search, k, prev, taken + j, skip, start)) break;
          lastWord = taken + j;
        }
        took[k] = [taken, lastWord];
        shiftTotal += lastWord - nextPos;
        prevSkip = step.skip;
        prev = k;
        if (first < 0) first = taken;
        if (step.marker) {
          if (markFirst < 0) markFirst = taken;
          markLast = lastWord;
        }
        end = lastWord;
      }
      if (!placed || first < 0) continue;
      found.push({
        start: first,
        end,
        marks: markFirst >= 0 ? [markFirst, markLast] : null,
        took: took.slice(),
      });
    }
    return found;
  }

  // The matches of a compiled rule (with antipatterns: {steps, anti}) that
  // overlap no match of its antipatterns. With the sentence's index an
  // antipattern is only searched where it can match.
  function ruleMatches(rule, tokens, starts, scratch, index) {
    let found = findMatches(rule.pattern, tokens, starts, scratch);
    for (const anti of rule.anti) {
      if (found.length === 0) break;
      let antiStarts = null;
      if (index) {
        if (!anti.shortcuts) anti.shortcuts = enginePrefilter.shortcutsOf(anti);
        if (!enginePrefilter.mayMatch(anti.shortcuts, index)) continue;
        antiStarts = enginePrefilter.startsFor(anti.shortcuts, index);
        if (antiStarts !== null && antiStarts.length === 0) continue;
      }
      const blocked = findMatches(anti, tokens, antiStarts, scratch);
      if (blocked.length > 0) found = found.filter((m) => !blocked.some((b) => b.start <= m.end && m.start <= b.end));
    }
    return found;
  }

  // A rule as its file writes it ({pattern, caseSensitive, anti, id}) with
  // its pattern and antipatterns compiled.
  function compileRule(raw) {
    const cs = Boolean(raw.caseSensitive);
    return {
      raw,
      id: raw.id,
      pattern: compilePattern(raw.pattern, cs, raw.id),
      anti: (raw.anti || []).map((a) => compilePattern(a.tokens, Boolean(a.caseSensitive), raw.id)),
    };
  }

  const compiledRules = new WeakMap();
  function ruleOf(raw) {
    let rule = compiledRules.get(raw);
    if (!rule) compiledRules.set(raw, (rule = compileRule(raw)));
    return rule;
  }

  // The matches of one rule, as the rules file writes it, in a tagged
  // sentence, antipatterns applied.
  function matches(rule, tokens) {
    return ruleMatches(ruleOf(rule), tokens, null, null);
  }

  return Object.freeze({
    tagOf, compileStep, compilePattern, compileRule, ruleOf, findMatches, ruleMatches,
    wordFits, readingFits, tagFits,
    readingOk, tokenOk, matches,
  });
})();
