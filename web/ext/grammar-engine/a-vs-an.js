'use strict';
// The a/an rule: "a" before a word said with a vowel sound, or "an" before
// one said with a consonant sound, by the a/an word lists and, for words not
// listed, the word's first letters.

const engineAvsAn = (() => {
  const RULE_ID = 'EN_A_VS_AN';
  // A token made only of these, before a word longer than one character,
  // stands between the article and its word (a "quoted" word).
  const BETWEEN = /^[-"'“‘()[\]]+$/;
  const DROPPED = /[^a-zA-Zα0-9.;,:']/g;
  const VOWEL = /^[aeiouAEIOU]/;
  const SAID_WITH_Y = /^(?:eu|one|uni|u[rst][aeiou])/;
  const SAID_AN = /^(?:unidentif|unim\p{L}|unin\p{L})/u;

  const hasDT = (token) => token.readings.some((r) => r[1] === 'DT');
  const allCapitals = (word) => /^\p{Lu}+$/u.test(word);
  // An upper-case letter anywhere after the first, and a lower-case one.
  const mixedCase = (word) => /\p{Ll}/u.test(word) && /\p{Lu}/u.test(word.slice(1));

  // The article the word of this token takes: "a", "an", "either" or
  // "unknown".
  function articleFor(token, aWords, anWords) {
    const text = token.t;
    const part = text.split(/[-']/)[0];
    let word = part.toLowerCase() === 'a' ? text : part;
    if (word === '') return 'unknown';
    if (token.space || word !== '-') {
      word = word.replace(DROPPED, '');
      if (word === '') return 'unknown';
    }
    const takesA = engineDataFormats.inAvsAn(aWords, word);
    const takesAn = engineDataFormats.inAvsAn(anWords, word);
    if (takesA && takesAn) return 'either';
    if (takesA) return 'a';
    if (takesAn) return 'an';
    if (allCapitals(word) || mixedCase(word)) return 'unknown';
    const lower = word.toLowerCase();
    if (SAID_AN.test(lower)) return 'an';
    if (VOWEL.test(word) && !SAID_WITH_Y.test(lower)) return 'an';
    return 'a';
  }

  // The rule's matches in one tagged sentence (the sentence-start token
  // first): {start, end, suggestion} on the article, in token positions.
  function articleMatches(tokens, aWords, anWords) {
    const found = [];
    let article = 0;
    for (let i = 1; i < tokens.length; i++) {
      const token = tokens[i];
      if (article > 0) {
        const said = tokens[article].t;
        const first = article === 1;
        const isA = first ? said.toLowerCase() === 'a' : said === 'a';
        const isAn = first ? said.toLowerCase() === 'an' : said === 'an';
        if (isA || isAn) {
          const wanted = articleFor(token, aWords, anWords);
          const capital = said[0] !== said[0].toLowerCase();
          if (isA && wanted === 'an') found.push({ start: article, end: article, suggestion: capital ? 'An' : 'an' });
          else if (isAn && wanted === 'a') found.push({ start: article, end: article, suggestion: capital ? 'A' : 'a' });
        }
      }
      if (hasDT(token)) article = i;
      else if (!(BETWEEN.test(token.t) && i + 1 < tokens.length && tokens[i + 1].t.length > 1)) article = 0;
    }
    return found;
  }

  return Object.freeze({ RULE_ID, articleFor, articleMatches });
})();
