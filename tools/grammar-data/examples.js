'use strict';
// The <example> sentences of a rule as regression cases: the sentence with
// its marker taken out, where the marked words stand, and what the rule is
// held to there.

const { elements } = require('./xml.js');

// {sentence, from, to} of an <example>; from and to are null without a marker.
function markedSentence(example) {
  let sentence = '';
  let from = null;
  let to = null;
  for (const part of example.children) {
    if (typeof part === 'string') { sentence += part; continue; }
    if (part.name !== 'marker' || from !== null) throw new Error(`<${part.name}> in an example is not taken`);
    const inner = part.children.filter((c) => typeof c === 'string').join('');
    if (elements(part).length) throw new Error('an element inside an example\'s marker');
    from = sentence.length;
    sentence += inner;
    to = sentence.length;
  }
  return { sentence, from, to };
}

// A reading list as an example writes it: "word[lemma/TAG,lemma/TAG]"; a
// reading without a tag is its lemma alone ("10[10]").
function readingsOf(form, what) {
  const m = /^(.*?)\[(.*)\]$/.exec(form);
  if (!m) throw new Error(`${what} "${form}" is not word[lemma/TAG,…]`);
  const readings = m[2].split(',').map((item) => {
    const slash = item.lastIndexOf('/');
    if (slash < 0) return [item, null];
    const tag = item.slice(slash + 1);
    return [item.slice(0, slash), tag === 'null' ? null : tag];
  });
  return { word: m[1], readings };
}

// A grammar rule's examples: each {rule, sentence, from, to, corrections?}.
// An example with a correction (even an empty one) is a slip the rule must
// find there; one without, or one LanguageTool marks "triggers_error", is a
// sentence the rule must leave alone.
function grammarExamples(rule, ruleEl) {
  return elements(ruleEl, 'example').map((example) => {
    const { sentence, from, to } = markedSentence(example);
    const out = { rule, sentence, from, to };
    const type = example.attrs.type;
    if (type !== undefined && type !== 'triggers_error' && type !== 'correct' && type !== 'incorrect') {
      throw new Error(`example type "${type}"`);
    }
    if (example.attrs.correction !== undefined && type !== 'triggers_error') {
      out.corrections = example.attrs.correction === '' ? [] : example.attrs.correction.split('|');
      if (from === null) throw new Error(`the example "${sentence}" has a correction but no marker`);
    }
    return out;
  });
}

// A word-class rule's examples: "ambiguous" ones give the marked token's
// readings before and after the rule; "untouched" ones are left as they are.
function wordClassExamples(rule, ruleEl) {
  return elements(ruleEl, 'example').map((example) => {
    const { sentence, from, to } = markedSentence(example);
    const type = example.attrs.type;
    if (type === 'untouched') return { rule, type, sentence };
    if (type !== 'ambiguous') throw new Error(`example type "${type}"`);
    if (from === null) throw new Error(`the example "${sentence}" has no marker`);
    const input = readingsOf(example.attrs.inputform, 'inputform');
    const output = readingsOf(example.attrs.outputform, 'outputform');
    return { rule, type, sentence, from, to, word: input.word, input: input.readings, output: output.readings };
  });
}

module.exports = { grammarExamples, wordClassExamples };
