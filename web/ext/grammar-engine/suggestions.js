'use strict';
// A match's suggested replacements, built from its rule's suggestion parts:
// text with "\N" for the word step N took, and the word step N took, put in
// another form (another tag of its lemma) by the synthesiser when the part
// names a tag.

const engineSuggestions = (() => {
  const { compile } = enginePatterns;
  const STEP_WORD = /\\(\d+)/g;

  // The synthesiser: for each lemma, the dictionary's words that have it and
  // with which tag, in dictionary order, less the skip list's lines. Made
  // from the dictionary when a suggestion first needs a form.
  function synthesiserFrom(dictionary, skip) {
    const byLemma = new Map();
    for (const [word, readings] of dictionary) {
      for (const [lemma, tag] of readings) {
        if (skip && engineDataFormats.synthSkips(skip, lemma, tag, word)) continue;
        let forms = byLemma.get(lemma);
        if (!forms) byLemma.set(lemma, (forms = []));
        forms.push([word, tag]);
      }
    }
    return byLemma;
  }

  // The synthesiser of the loaded data, made once per dictionary and skip
  // list it is made from.
  const made = new WeakMap();
  function synthesiserOf(data) {
    const dictionary = data.synthDictionary || data.dictionary || new Map();
    const skip = data.synthSkip || new Set();
    let bySkip = made.get(dictionary);
    if (!bySkip) made.set(dictionary, (bySkip = new WeakMap()));
    let synth = bySkip.get(skip);
    if (!synth) bySkip.set(skip, (synth = synthesiserFrom(dictionary, skip)));
    return synth;
  }

  const byCodeUnit = (a, b) => (a < b ? -1 : a > b ? 1 : 0);

  // The forms of a lemma for a tag, or for every tag fitting a tag pattern
  // (tag by tag in sorted order, each tag's words in dictionary order).
  function formsOf(synth, lemma, tag, tagRe) {
    const entries = synth.get(lemma);
    if (!entries) return [];
    if (!tagRe) return entries.filter((e) => e[1] === tag).map((e) => e[0]);
    const tags = [...new Set(entries.map((e) => e[1]))].filter((t) => tagRe.test(t)).sort(byCodeUnit);
    return tags.flatMap((t) => entries.filter((e) => e[1] === t).map((e) => e[0]));
  }

  const capitalised = (word) => word !== '' && word[0] !== word[0].toLowerCase();
  const withCapital = (form) => form.charAt(0).toUpperCase() + form.slice(1);

  // The suggestions of one match: `words[N - 1]` is the token step N took
  // (null when it took none); `getSynth` gives the synthesiser when asked;
  // `capital`: the words replaced begin with a capital, so each suggestion
  // does too ("This are" → "These are", not "these are").
  function build(parts, words, getSynth, ruleId, capital) {
    let alternatives = [''];
    for (const part of parts) {
      if (typeof part === 'string') {
        const text = part.replace(STEP_WORD, (whole, n) => {
          const token = words[Number(n) - 1];
          return token ? token.t : '';
        });
        alternatives = alternatives.map((a) => a + text);
        continue;
      }
      const token = words[part.match - 1];
      if (!token) continue;
      let forms = [token.t];
      if (typeof part.postag === 'string' && part.postag !== '') {
        const tagRe = part.postagRegexp ? compile(part.postag, true, ruleId) : null;
        const synth = getSynth();
        const found = [];
        const lemmas = [...new Set(token.readings.map((r) => r[0]).filter((l) => l !== null && l !== undefined))];
        for (const lemma of lemmas) {
          for (const form of formsOf(synth, lemma, part.postag, tagRe)) if (!form.startsWith("'")) found.push(form);
        }
        if (found.length > 0) forms = capitalised(token.t) ? found.map(withCapital) : found;
      }
      alternatives = alternatives.flatMap((a) => forms.map((f) => a + f));
    }
    const out = [];
    for (const a of alternatives) {
      // A step that took nothing leaves two spaces where it stood.
      const trimmed = a.trim().replace(/ {2,}/g, ' ');
      const text = capital ? withCapital(trimmed) : trimmed;
      if (text !== '' && !out.includes(text)) out.push(text);
    }
    return out;
  }

  return Object.freeze({ synthesiserFrom, synthesiserOf, formsOf, build });
})();
