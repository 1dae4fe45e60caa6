'use strict';
// Grammar's fix order: a match's suggestions sorted so the likely fix comes
// first, each step a stable sort that brings the preferred ones forward (or
// sends the unlikely ones back), then duplicates removed.

// A past that asks for a past: "they was" -> "were" before "are".
let GRAMMAR_PAST = /(?:^|\s)(?:was|were|had|did|has\s+been|have\s+been)$/i;
// Per rule: the suggestion that comes first.
let GRAMMAR_FIX_FIRST = [
  { rules: ['WANT_BE', 'QBE_WANT_BE'], first: /^want\s+to\b/i },
  { rules: ['PRP_PAST_PART[2]'], first: /^\S+$/ },
  { rules: ['IS_WAS'], first: /^it\s/i },
];
// A paragraph told in the past (its narration has more past tells than
// present ones) takes the past form of an agreement fix.
let GRAMMAR_TENSE_RULES = ['HE_VERB_AGR', 'NON3PRS_VERB', 'IT_VBZ'];
let GRAMMAR_PAST_TELLS = /\b(?:was|were|had|did|said|\p{L}+ed)\b/giu;
let GRAMMAR_PRESENT_TELLS = /\b(?:is|are|am|has|does|says)\b|['’](?:s|re|m)\b/giu;
let GRAMMAR_PRESENT_FORM = /(?:[^\P{L}s]s|ss|es)$/iu;
let GRAMMAR_TENSE_NOT = /^(?:have|do|don't|be|are|were)$/i;
// "Have" + the word + "d" or "ed" ("have sawed") is the least likely fix.
let GRAMMAR_FIX_ED_LAST = ['HAVE_PART_AGREEMENT'];
let GRAMMAR_FIX_LAST = /^(?:sawn|awaked)$/i;

function grammarLastWordOf(text) {
  const m = /[\p{L}\p{N}'’-]+$/u.exec(text);
  return m ? m[0].toLowerCase().replace(/’/g, '\'') : '';
}

// The list with the items `wanted` holds for first, each part in its order.
function grammarFirst(list, wanted) {
  return [...list.filter((s) => wanted(s)), ...list.filter((s) => !wanted(s))];
}

function grammarLast(list, unwanted) {
  return grammarFirst(list, (s) => !unwanted(s));
}

function grammarCount(re, text) {
  const m = text.match(re);
  return m ? m.length : 0;
}

// Whether a paragraph's narration (outside double quotes) is told in the past.
function grammarToldInPast(line) {
  const narration = line.replace(/"[^"]*(?:"|$)|“[^”]*(?:”|$)/g, ' ');
  return grammarCount(GRAMMAR_PAST_TELLS, narration) > grammarCount(GRAMMAR_PRESENT_TELLS, narration);
}

function grammarRuleListed(list, id) {
  return Array.isArray(list) && grammarRuleIn(new Set(list), id);
}

// The suggestions of a match of `rule` on `words`, in the order they are
// offered; pastTold() tells whether the paragraph is told in the past.
function grammarFixOrder(rule, words, suggestions, pastTold) {
  let list = (Array.isArray(suggestions) ? suggestions : []).filter((s) => typeof s === 'string' && s !== '');
  const last = grammarLastWordOf(words);
  if (GRAMMAR_PAST.test(words)) list = grammarFirst(list, (s) => GRAMMAR_PAST.test(s));
  for (const entry of Array.isArray(GRAMMAR_FIX_FIRST) ? GRAMMAR_FIX_FIRST : []) {
    if (entry && proseIsRegExp(entry.first) && grammarRuleListed(entry.rules, rule)) list = grammarFirst(list, (s) => entry.first.test(s));
  }
  if (list.length > 1 && grammarRuleListed(GRAMMAR_TENSE_RULES, rule) && !GRAMMAR_TENSE_NOT.test(last) && pastTold()) {
    list = grammarFirst(list, (s) => !GRAMMAR_PRESENT_FORM.test(grammarLastWordOf(s)));
  }
  if (list.length > 1 && grammarRuleListed(GRAMMAR_FIX_ED_LAST, rule)) {
    list = grammarLast(list, (s) => s.toLowerCase() === `${last}d` || s.toLowerCase() === `${last}ed`);
  }
  list = grammarLast(list, (s) => GRAMMAR_FIX_LAST.test(s));
  return [...new Set(list)];
}
