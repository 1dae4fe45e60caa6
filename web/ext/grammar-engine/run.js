'use strict';
// Checking a paragraph: each tagged sentence gets the word-class rules, then
// the a/an rule and the grammar rules, each match its suggestions; the
// paragraph's matches then lose their overlaps.
//
// Options of `run`, `check` and `disambiguate` (tools, tests, benchmarks):
// `unfiltered` tries every rule at every start, without the shortcuts, so the
// two can be compared; `clock` (a function answering milliseconds) with
// `times` (an object) adds each stage's time to times.sentences,
// times.wordClasses, times.rules and times.suggestions.

const engineRun = (() => {
  const { compileRule, ruleMatches } = engineMatching;

  // The grammar rules compiled, with their shortcuts, once per rule list.
  const indexes = new WeakMap();
  function rulesIndex(list) {
    let index = indexes.get(list);
    if (index) return index;
    index = { avsan: null, rules: [] };
    for (const raw of list) {
      if (raw.id === engineAvsAn.RULE_ID && raw.java === true) {
        index.avsan = raw;
        continue;
      }
      const rule = compileRule(raw);
      rule.prio = typeof raw.prio === 'number' ? raw.prio : 0;
      rule.suggestions = Array.isArray(raw.suggestions) ? raw.suggestions : [];
      rule.shortcuts = enginePrefilter.shortcutsOf(rule.pattern);
      index.rules.push(rule);
    }
    index.keyed = enginePrefilter.keyIndex(index.rules);
    indexes.set(list, index);
    return index;
  }

  // The shortcuts of one sentence: its index (its changed tokens indexed
  // again when word classes change their readings) and the search's tables; null when unfiltered.
  function shortcutsFor(tokens, data, options) {
    if (options && options.unfiltered) return null;
    const tagNumber = data.tagNumber;
    const shortcuts = {
      index: enginePrefilter.sentenceIndex(tokens, tagNumber),
      scratch: enginePrefilter.scratchTables(),
      reindex(changed) { enginePrefilter.reindexReadings(shortcuts.index, tokens, changed); },
    };
    return shortcuts;
  }

  function timed(options, stage, work) {
    if (!options || !options.clock || !options.times) return work();
    const t0 = options.clock();
    try {
      return work();
    } finally {
      options.times[stage] = (options.times[stage] || 0) + options.clock() - t0;
    }
  }

  function disambiguateWith(data, tokens, options, shortcuts) {
    const list = data.wordClasses || [];
    return timed(options, 'wordClasses', () => engineWordClasses.applyClasses(list, tokens, shortcuts === undefined ? shortcutsFor(tokens, data, options) : shortcuts));
  }

  // The matches of the a/an rule and the grammar rules in one tagged,
  // disambiguated sentence, before overlaps: {rule, from, to, prio,
  // suggestions}, the a/an rule's first, then by rule and start.
  function checkWith(data, tokens, options, shortcuts) {
    const index = rulesIndex(data.rules || []);
    const found = [];
    if (index.avsan) {
      const aWords = data.aWords || engineDataFormats.readAvsAn('');
      const anWords = data.anWords || engineDataFormats.readAvsAn('');
      const prio = typeof index.avsan.prio === 'number' ? index.avsan.prio : 0;
      for (const m of timed(options, 'rules', () => engineAvsAn.articleMatches(tokens, aWords, anWords))) {
        found.push({ rule: index.avsan.id, from: tokens[m.start].from, to: tokens[m.end].to, prio, suggestions: [m.suggestion] });
      }
    }
    const sentence = shortcuts === undefined ? shortcutsFor(tokens, data, options) : shortcuts;
    const scratch = sentence ? sentence.scratch : null;
    const getSynth = () => engineSuggestions.synthesiserOf(data);
    const matchedRules = timed(options, 'rules', () => {
      const out = [];
      const order = sentence ? enginePrefilter.candidates(index.keyed, sentence.index) : null;
      const count = order ? order.length : index.rules.length;
      for (let r = 0; r < count; r++) {
        const rule = index.rules[order ? order[r] : r];
        let matched;
        if (!sentence) {
          matched = ruleMatches(rule, tokens, null, null, null);
        } else {
          if (!enginePrefilter.mayMatch(rule.shortcuts, sentence.index)) continue;
          const starts = enginePrefilter.startsFor(rule.shortcuts, sentence.index);
          if (starts !== null && starts.length === 0) continue;
          matched = ruleMatches(rule, tokens, starts, scratch, sentence.index);
        }
        if (matched.length > 0) out.push([rule, matched]);
      }
      return out;
    });
    timed(options, 'suggestions', () => {
      for (const [rule, matched] of matchedRules) {
        const seen = new Set();
        for (const m of matched) {
          const [a, b] = rule.pattern.hasMarker && m.marks ? m.marks : [m.start, m.end];
          const from = tokens[a].from;
          if (seen.has(from)) continue;
          seen.add(from);
          const words = m.took.map((t) => (t ? tokens[t[0]] : null));
          const first = tokens[a].t === '' && a < b ? tokens[a + 1] : tokens[a];
          const capital = first.t !== '' && first.t[0] !== first.t[0].toLowerCase();
          const suggestions = rule.suggestions.flatMap((parts) => engineSuggestions.build(parts, words, getSynth, rule.id, capital));
          found.push({ rule: rule.id, from, to: tokens[b].to, prio: rule.prio, suggestions: distinct(suggestions) });
        }
      }
    });
    return found;
  }

  function distinct(texts) {
    return texts.filter((t, i) => texts.indexOf(t) === i);
  }

  // A paragraph's tagged sentences checked: the matches kept after
  // overlaps, as {rule, from, to, suggestions}.
  function runWith(data, sentences, options) {
    const found = [];
    for (const tokens of sentences) {
      const shortcuts = shortcutsFor(tokens, data, options);
      disambiguateWith(data, tokens, options, shortcuts);
      found.push(...checkWith(data, tokens, options, shortcuts));
    }
    return engineOverlaps.overlaps(found).map(publicMatch);
  }

  function publicMatch({ rule, from, to, suggestions }) {
    return { rule, from, to, suggestions };
  }

  function needData() {
    const data = engineData.current();
    if (data === null) throw new Error('the grammar data is not loaded');
    return data;
  }

  // The members: one paragraph's matches; a tagged sentence's word classes
  // applied (in place); a disambiguated sentence's matches before overlaps.
  function run(text, options) {
    const data = needData();
    const sentences = timed(options, 'sentences', () => engineTagging.sentences(text));
    return runWith(data, sentences, options);
  }

  function disambiguate(tokens, options) {
    return disambiguateWith(needData(), tokens, options);
  }

  function check(tokens, options) {
    return checkWith(needData(), tokens, options).map(publicMatch);
  }

  return Object.freeze({ rulesIndex, disambiguateWith, checkWith, runWith, run, disambiguate, check });
})();
