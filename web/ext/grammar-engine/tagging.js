'use strict';
// Tagging: each token's readings ([lemma, tag]) from the dictionary, the
// sentence-start token and the end marks, and a paragraph made into its
// tagged sentences (cut, tokenized, tagged, multi-words applied), which the
// word-class rules and the grammar rules then work on.

const engineTagging = (() => {
  function needData() {
    const data = engineData.current();
    if (data === null) throw new Error('the grammar data is not loaded');
    return data;
  }

  function isUpper(ch) {
    const c = ch.charCodeAt(0);
    if (c < 128) return c >= 65 && c <= 90;
    return ch !== ch.toLowerCase() && ch === ch.toUpperCase();
  }

  function isLower(ch) {
    return ch !== ch.toUpperCase() && ch === ch.toLowerCase();
  }

  // Mixed case: a lower and an upper case letter both after the first
  // character ("McDonald").
  function isMixed(word) {
    let lower = false;
    let upper = false;
    for (const ch of word.slice(1)) {
      if (isLower(ch)) lower = true;
      else if (isUpper(ch)) upper = true;
    }
    return lower && upper;
  }

  function isAllCapitals(word) {
    return word !== word.toLowerCase() && word === word.toUpperCase();
  }

  // Copies of the readings not there yet (the dictionary's own stay as
  // they are whatever later steps do to a token's readings).
  function addReadings(to, readings) {
    if (readings === undefined) return;
    const check = to.length > 0;
    for (const r of readings) {
      if (!check || !to.some(([lemma, tag]) => lemma === r[0] && tag === r[1])) to.push([r[0], r[1]]);
    }
  }

  // The dictionary's readings of a word as written, plus the lower-case
  // word's when it is capitalised or in capitals; failing both, a word in
  // capitals as a name ("PARIS" as "Paris").
  function lookUp(dictionary, word) {
    const readings = [];
    addReadings(readings, dictionary.get(word));
    const c = word.charCodeAt(0);
    if (c >= 97 && c <= 122) return readings;
    const first = word.charAt(0);
    if (isUpper(first) && !isMixed(word)) addReadings(readings, dictionary.get(word.toLowerCase()));
    if (readings.length === 0 && isAllCapitals(word)) addReadings(readings, dictionary.get(first + word.slice(1).toLowerCase()));
    return readings;
  }

  // A word ending in "in'" as the word with "g": "goin'" as "going".
  function withG(word) {
    return word.slice(0, -1) + (isAllCapitals(word) ? 'G' : 'g');
  }

  function endsInInApostrophe(t) {
    return t.length > 3 && t.charCodeAt(t.length - 1) === 39 && t.slice(-3).toLowerCase() === "in'";
  }

  function readingsOf(dictionary, t) {
    if (t.length === 3 && t.toLowerCase() === "n't") return [['not', 'RB']];
    let readings = lookUp(dictionary, t);
    if (readings.length === 0 && endsInInApostrophe(t)) readings = lookUp(dictionary, withG(t));
    return readings.length > 0 ? readings : [[t.toLowerCase(), null]];
  }

  // The tokenizer lets a word ending in "in" take the apostrophe after it
  // ("goin'"); when neither that word nor its "g" form is known, the
  // apostrophe closes a quotation instead ("'It looks like rain'") and is
  // made a token of its own again.
  function splitClosingQuotes(dictionary, tokens) {
    const out = [];
    for (const tok of tokens) {
      if (!endsInInApostrophe(tok.t) || lookUp(dictionary, tok.t).length > 0 || lookUp(dictionary, withG(tok.t)).length > 0) {
        out.push(tok);
        continue;
      }
      out.push({ t: tok.t.slice(0, -1), from: tok.from, to: tok.to - 1, space: tok.space });
      out.push({ t: "'", from: tok.to - 1, to: tok.to, space: false });
    }
    return out;
  }

  // One sentence's tokens tagged: a new list, the sentence-start token first,
  // each token with its readings, the last with [its text, "SENT_END"] and,
  // when this is the paragraph's last sentence and it holds a word,
  // [its text, "PARA_END"].
  function tag(tokens, lastOfParagraph = true) {
    const { dictionary } = needData();
    const from = tokens.length > 0 ? tokens[0].from : 0;
    const out = [{ t: '', from, to: from, space: false, readings: [[null, 'SENT_START']], start: true }];
    for (const tok of splitClosingQuotes(dictionary, tokens)) {
      out.push({ t: tok.t, from: tok.from, to: tok.to, space: tok.space, readings: readingsOf(dictionary, tok.t) });
    }
    if (out.length === 1) return out;
    const last = out[out.length - 1];
    last.readings.push([last.t, 'SENT_END']);
    if (lastOfParagraph && out.some((tok) => engineText.isWord(tok.t))) last.readings.push([last.t, 'PARA_END']);
    return out;
  }

  // The paragraph's sentences, each a list of tagged tokens with offsets in
  // the paragraph and the multi-word phrases applied.
  function sentences(paragraph) {
    const { multiwords } = needData();
    const cuts = engineText.sentences(paragraph);
    return cuts.map((cut, k) => {
      const tagged = tag(engineText.tokenize(paragraph, cut.from, cut.to), k === cuts.length - 1);
      return engineMultiwords.apply(tagged, multiwords);
    });
  }

  return Object.freeze({ tag, sentences });
})();
