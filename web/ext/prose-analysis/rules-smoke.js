'use strict';
// The smoke test of a rules file: the checks timed on one sample text with the
// built-in rules and with the file's, in a worker of its own that the panel
// ends when it does not answer. The file passes when its time is at most
// 1.5 x the built-in time + 200 ms, so a slow machine's everyday wobble does
// not refuse good rules. The sample is made from the built-in values before
// either rule set is in place: a file's own words never choose the text it is
// timed on.

const PROSE_SAMPLE_SEED = 38;
const PROSE_SAMPLE_COMMON = 1500;
const PROSE_SAMPLE_RULE_WORDS = 4000;
const PROSE_SAMPLE_PARAGRAPHS = 60;
const PROSE_SAMPLE_SENTENCES = 4;
const PROSE_SAMPLE_ENDS = Object.freeze(['.', '.', '?', '!', ',', '\u2026']);
// Paragraphs that are hard on a pattern: long runs of one word or one mark.
const PROSE_SAMPLE_AWKWARD = Object.freeze([
  'and '.repeat(300),
  '. '.repeat(300),
  'a'.repeat(3000),
  '\u201C\u201D"\'\u2018\u2019'.repeat(100),
  'the tide had gone out and taken the road with it '.repeat(60),
]);
const PROSE_SAMPLE_ENDINGS = Object.freeze(['\n\nThe end.', '\n\nThe very end.']);
const PROSE_SMOKE_PROBLEM_MAX = 200;

// The sample's picks: each step seed = (seed x 1103515245 + 12345) mod 2^32,
// then the item at (seed >>> 8) mod the list's length.
function proseSampleRandom(seed = PROSE_SAMPLE_SEED) {
  let s = seed >>> 0;
  return {
    step() {
      s = (Math.imul(s, 1103515245) + 12345) >>> 0;
      return s;
    },
    pick(list) {
      return list[(this.step() >>> 8) % list.length];
    },
  };
}

// The sample's words from the built-in rules: the first 1500 common words,
// then up to 4000 words the homophone rules look for.
function proseSampleWords() {
  const builtIn = proseRulesBuiltInData();
  const common = proseListOf(typeof PROSE_DATA_EN === 'undefined' ? [] : PROSE_DATA_EN.COMMON_WORDS).slice(0, PROSE_SAMPLE_COMMON);
  const ruleWords = [];
  for (const rule of builtIn.patterns) {
    for (const word of Object.keys(rule.map || {})) {
      if (ruleWords.length < PROSE_SAMPLE_RULE_WORDS) ruleWords.push(word);
    }
  }
  const words = common.concat(ruleWords.length > 0 ? ruleWords : common);
  return words.length > 0 ? words : ['word'];
}

// The sample text, the same every time.
function proseRulesSample() {
  const words = proseSampleWords();
  const random = proseSampleRandom();
  const paragraphs = [];
  for (let p = 0; p < PROSE_SAMPLE_PARAGRAPHS; p++) {
    const sentences = [];
    for (let s = 0; s < PROSE_SAMPLE_SENTENCES; s++) {
      const count = 6 + ((7 * p + 3 * s) % 14);
      const picked = [];
      for (let i = 0; i < count; i++) picked.push(random.pick(words));
      let sentence = picked.join(' ');
      sentence = sentence.charAt(0).toUpperCase() + sentence.slice(1) + random.pick(PROSE_SAMPLE_ENDS);
      if (p % 3 === 0 && s === 1) sentence = `\u201C${sentence}\u201D she said.`;
      sentences.push(sentence);
    }
    paragraphs.push(sentences.join(' '));
  }
  return paragraphs.concat(PROSE_SAMPLE_AWKWARD).join('\n\n');
}

// The rules in use timed on the sample: checked once (which builds the
// rules' searches), then twice more with an ending added; the faster of the two.
function proseRulesTimed(sample, now) {
  analyzeProseText(sample, {});
  let best = Infinity;
  for (const ending of PROSE_SAMPLE_ENDINGS) {
    const start = now();
    analyzeProseText(sample + ending, {});
    best = Math.min(best, now() - start);
  }
  return Math.round(best);
}

// The smoke test: {ok, ms, hereMs, problem}. `now` is the clock (ms).
function proseRulesSmoke(parts, id, now = () => performance.now()) {
  try {
    const given = parts && typeof parts === 'object' ? parts : {};
    for (const part of Object.keys(given)) {
      const problem = proseRulesProblem(part, given[part]);
      if (problem) return { ok: false, problem };
    }
    const sample = proseRulesSample();
    useProseRules(null);
    const hereMs = proseRulesTimed(sample, now);
    useProseRules(given, id);
    const derived = proseRulesDerivedProblem();
    if (derived) {
      useProseRules(null);
      return { ok: false, problem: derived };
    }
    const ms = proseRulesTimed(sample, now);
    useProseRules(null);
    const ok = ms <= PROSE_RULES_SMOKE_FACTOR * hereMs + PROSE_RULES_SMOKE_MS;
    return { ok, ms, hereMs, problem: ok ? null : `${ms} ms against ${hereMs} ms with the rules here` };
  } catch (e) {
    try {
      useProseRules(null);
    } catch {
      // The built-in rules are put back by the swap itself when it fails.
    }
    const message = e && typeof e === 'object' && 'message' in e ? String(e.message) : String(e);
    return { ok: false, problem: message.slice(0, PROSE_SMOKE_PROBLEM_MAX) };
  }
}
