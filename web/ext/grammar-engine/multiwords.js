'use strict';
// Multi-word phrases ("a priori", "in spite of"): the list made into a lookup
// once, and a tagged sentence's phrases given the phrase's tag.

const engineMultiwords = (() => {
  const END_MARKS = new Set(['SENT_END', 'PARA_END']);
  const LOWER_THEN_UPPER = /\p{Ll}\p{Lu}/u;

  function capitalFirst(phrase) {
    return phrase.charAt(0).toUpperCase() + phrase.slice(1);
  }

  // A phrase as written, in capitals (unless it is already, or holds a lower
  // case letter followed by an upper case one, as "McDonald's" does) and
  // with its first letter capital.
  function variants(phrase) {
    const out = [phrase];
    const upper = phrase.toUpperCase();
    if (upper !== phrase && !LOWER_THEN_UPPER.test(phrase)) out.push(upper);
    const capital = capitalFirst(phrase);
    if (capital !== phrase && capital !== upper) out.push(capital);
    return out;
  }

  const PLAIN_WORDS = /^[A-Za-z]+(?: [A-Za-z]+)*$/;

  // A phrase as the tokens it reads as: the first token's text, the number of
  // tokens and the tokens joined back (a space where one stood). Most phrases
  // are plain words between single spaces, read without the tokenizer.
  function phraseTokens(phrase) {
    if (PLAIN_WORDS.test(phrase)) {
      const space = phrase.indexOf(' ');
      return { first: space < 0 ? phrase : phrase.slice(0, space), count: phrase.split(' ').length, joined: phrase };
    }
    const tokens = engineText.tokenize(phrase);
    if (tokens.length === 0) return null;
    const joined = tokens.map((tok, i) => (i > 0 && tok.space ? ' ' : '') + tok.t).join('');
    return { first: tokens[0].t, count: tokens.length, joined };
  }

  // The lookup of [phrase, tag] entries (added to `into` when given, so a
  // long list can be taken in parts): one-token phrases by their text,
  // the first entry winning; longer ones by their first token's text, each
  // first token with the most tokens a phrase of it holds. Phrases are cut
  // into tokens as sentences are, so a phrase matches the tokens it reads as.
  function lookup(entries, into = { single: new Map(), byFirst: new Map() }) {
    const { single, byFirst } = into;
    for (const [phrase, tag] of entries) {
      for (const variant of variants(phrase)) {
        const read = phraseTokens(variant);
        if (read === null) continue;
        if (read.count === 1) {
          if (!single.has(read.joined)) single.set(read.joined, tag);
          continue;
        }
        let first = byFirst.get(read.first);
        if (!first) {
          first = { most: 0, phrases: new Map() };
          byFirst.set(read.first, first);
        }
        first.most = Math.max(first.most, read.count);
        if (!first.phrases.has(read.joined)) first.phrases.set(read.joined, tag);
      }
    }
    return into;
  }

  function endMarks(tok) {
    return tok.readings.filter(([, tag]) => END_MARKS.has(tag));
  }

  // Gives a tagged sentence (sentence-start token first) its phrases, in
  // place: a one-token phrase adds its reading unless the token has a reading
  // of that tag; the longest phrase starting at a token replaces the readings
  // of all its tokens (their end marks kept), and the search goes on after it.
  function apply(tokens, { single, byFirst }) {
    let i = 1;
    while (i < tokens.length) {
      const tok = tokens[i];
      const tag = single.get(tok.t);
      if (tag !== undefined && !tok.readings.some((r) => r[1] === tag)) {
        // Before the end marks, which stay last.
        const marks = endMarks(tok);
        tok.readings = [...tok.readings.filter(([, t]) => !END_MARKS.has(t)), [tok.t, tag], ...marks];
      }
      const first = byFirst.get(tok.t);
      let found = null;
      if (first) {
        let joined = tok.t;
        const last = Math.min(tokens.length, i + first.most);
        for (let j = i + 1; j < last; j++) {
          joined += (tokens[j].space ? ' ' : '') + tokens[j].t;
          const phraseTag = first.phrases.get(joined);
          if (phraseTag !== undefined) found = { end: j + 1, phrase: joined, tag: phraseTag };
        }
      }
      if (!found) {
        i++;
        continue;
      }
      for (let j = i; j < found.end; j++) {
        tokens[j].readings = [[found.phrase, found.tag], ...endMarks(tokens[j])];
      }
      i = found.end;
    }
    return tokens;
  }

  return Object.freeze({ lookup, apply, END_MARKS });
})();
