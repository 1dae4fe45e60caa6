'use strict';
// Grammar (check `grammar`): the grammar engine's matches on every paragraph
// (kept by paragraph, grammar-lines.js) and the program's own rules
// (grammar-own-rules.js), less what the guards drop (grammar-guards.js), what
// another check already marks (sound-alikes, one word or two, doubled words)
// and, for the panel, what starts inside dialogue; each finding carries one
// fix, the first of its suggestions in the order grammar-fix-order.js gives,
// written with the book's own apostrophe.

// Rule families still reported inside dialogue.
let GRAMMAR_IN_DIALOGUE = [];
// The checks whose findings Grammar steps aside for, unless told which.
const GRAMMAR_BESIDE_ALL = Object.freeze(['soundAlike', 'oneOrTwo', 'doubled']);

// A paragraph's engine matches: known, else run and kept.
function grammarEngineMatches(line) {
  const known = grammarLineKnown(line);
  if (known !== null) return known;
  grammarKeepLine(line, grammarEngine().run(line));
  return grammarLines.get(line);
}

// Whether `at` lies inside one of the dialogue ranges (sorted, not overlapping).
function grammarInRanges(ranges, at) {
  let lo = 0;
  let hi = ranges.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (ranges[mid].start <= at) lo = mid + 1;
    else hi = mid;
  }
  return lo > 0 && at < ranges[lo - 1].end;
}

// The findings of the checks beside on one paragraph.
function grammarBesideFindings(line, ids) {
  const out = [];
  for (const id of ids) {
    const locator = GRAMMAR_BESIDE_ALL.includes(id) ? proseLocatorOf(id) : null;
    if (locator) out.push(...(locator(line, {}) || []));
  }
  return out;
}

// The fix as the book writes it: its apostrophes, and a capital where the words have one.
function grammarShownFix(fix, words, apostrophe) {
  const shown = fix.replace(/['’]/g, apostrophe);
  return /^\p{Lu}/u.test(words) && /^\p{Ll}/u.test(shown) ? shown[0].toUpperCase() + shown.slice(1) : shown;
}

// The suggestions that change the words (small letters and either apostrophe alike).
function grammarOtherWords(words, suggestions) {
  const plain = (t) => t.toLowerCase().replace(/’/g, '\'');
  return (Array.isArray(suggestions) ? suggestions : []).filter((s) => typeof s === 'string' && plain(s) !== plain(words));
}

// One paragraph's findings, in offsets of the whole text (the paragraph starts at `at`).
function grammarParagraphFindings(line, at, run) {
  const engine = grammarEngineMatches(line);
  const matches = engine.concat(grammarOwnMatches(line, engine)).sort((a, b) => a.from - b.from);
  if (matches.length === 0) return [];
  let beside = null;
  let pastTold = null;
  const told = () => (pastTold === null ? (pastTold = grammarToldInPast(line)) : pastTold);
  const out = [];
  for (const m of matches) {
    const start = at + m.from;
    const end = at + m.to;
    if (grammarGuarded(line, m)) continue;
    if (run.leaveDialogue && !grammarRuleListed(GRAMMAR_IN_DIALOGUE, m.rule) && grammarInRanges(run.dialogue(), start)) continue;
    if (beside === null) beside = grammarBesideFindings(line, run.beside);
    if (beside.some((f) => f.start < m.to && f.end > m.from)) continue;
    const words = line.slice(m.from, m.to);
    const fixes = grammarFixOrder(m.rule, words, grammarOtherWords(words, m.suggestions), told);
    // A rule whose every suggestion is the words themselves saw no slip.
    if (fixes.length === 0 && Array.isArray(m.suggestions) && m.suggestions.length > 0) continue;
    const finding = { start, end, kind: 'word', keys: [words], rule: String(m.rule) };
    if (fixes.length > 0) {
      const fix = grammarShownFix(fixes[0], words, run.apostrophe);
      finding.keys = [`${words} \u2192 ${fix}`];
      finding.fix = { start, end, with: fix };
    }
    out.push(finding);
  }
  return out;
}

// Grammar's findings in the whole text. Throws ProseCheckUnavailable when a
// paragraph's engine result is not known and the engine cannot run.
function grammarFindings(text, options) {
  const source = String(text);
  const o = options || {};
  if (!grammarLinesAllKnown(source) && !grammarReady()) throw new ProseCheckUnavailable('Grammar', grammarNotReadyReason());
  let ranges = null;
  const run = {
    apostrophe: saBookApostrophe(source),
    leaveDialogue: o.leaveDialogue === true,
    dialogue: () => ranges || (ranges = dialogueQuotes(source).ranges),
    beside: Array.isArray(o.grammarBeside) ? o.grammarBeside : GRAMMAR_BESIDE_ALL,
  };
  const found = [];
  let at = 0;
  for (const line of source.split('\n')) {
    if (!grammarIsBlank(line)) found.push(...grammarParagraphFindings(line, at, run));
    at += line.length + 1;
  }
  return proseHooked('grammar', source, found);
}

// The report's entry: the findings by key, each finding fixed on its own.
function findGrammar(text, opts, ctx) {
  const found = ctx ? ctx.found('grammar') : grammarFindings(text, opts);
  const entry = summariseFindings(found);
  entry.others = {};
  entry.single = {};
  for (const f of found) {
    if (!f.fix) continue;
    entry.others[f.keys[0]] = 'each';
    entry.single[f.keys[0]] = true;
  }
  return entry;
}
