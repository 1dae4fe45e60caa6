'use strict';
// Cutting a paragraph into sentences and a sentence into tokens (words and
// marks), with their offsets in the paragraph. One pass over the characters
// each, so a paragraph costs no more than its length however it is made.

const engineText = (() => {
  const SENTENCE_ENDS = new Set(['.', '!', '?', '…']);
  const CLOSERS = new Set(['"', '”', '’', ')', ']']);
  // Endings split off a word as tokens of their own ("do" + "n't"); "o'clock"
  // ends in none of them, so it stays one word.
  const ENDINGS = ["n't", "'s", "'re", "'ll", "'ve", "'m", "'d"];
  const WORD_CHAR = /[\p{L}\p{N}\p{M}]/u;
  const SPACE = /\s/u;

  // Whether a character (by code point) is a letter, digit or mark; found once
  // per character of the Basic Multilingual Plane and kept.
  const known = new Uint8Array(0x10000);
  function isWordCode(c) {
    if (c < 128) return (c >= 97 && c <= 122) || (c >= 65 && c <= 90) || (c >= 48 && c <= 57);
    if (c > 0xffff) return WORD_CHAR.test(String.fromCodePoint(c));
    if (known[c] === 0) known[c] = WORD_CHAR.test(String.fromCharCode(c)) ? 1 : 2;
    return known[c] === 1;
  }

  function isSpaceCode(c) {
    if (c < 128) return c === 32 || (c >= 9 && c <= 13);
    return SPACE.test(String.fromCharCode(c));
  }

  function isSpace(ch) {
    return isSpaceCode(ch.charCodeAt(0));
  }

  // A code point's length in UTF-16 code units.
  function size(c) {
    return c > 0xffff ? 2 : 1;
  }

  // The paragraph's sentences as {from, to}: each cut after a run of . ! ? …
  // followed by any closing quotes or brackets and whitespace (the whitespace
  // stays with the sentence it follows); the rest is the last sentence.
  // Sentences holding only whitespace are left out.
  function sentences(paragraph) {
    const out = [];
    const n = paragraph.length;
    let from = 0;
    let i = 0;
    while (i < n) {
      if (!SENTENCE_ENDS.has(paragraph[i])) {
        i++;
        continue;
      }
      while (i < n && SENTENCE_ENDS.has(paragraph[i])) i++;
      while (i < n && CLOSERS.has(paragraph[i])) i++;
      if (i < n && !isSpace(paragraph[i])) continue;
      while (i < n && isSpace(paragraph[i])) i++;
      out.push({ from, to: i });
      from = i;
    }
    if (from < n) out.push({ from, to: n });
    return out.filter((s) => !/^\s*$/u.test(paragraph.slice(s.from, s.to)));
  }

  function token(text, from, to, space) {
    const t = text.slice(from, to);
    return { t: t.includes('’') ? t.replace(/’/g, "'") : t, from, to, space };
  }

  // Where the word starting at `from` ends: runs of letters and digits joined
  // by single inner hyphens or apostrophes; a word ending in "in" (longer
  // than "in") also takes an apostrophe right after it when no letter or
  // digit follows ("goin'").
  function wordEnd(text, from, to) {
    let i = from;
    for (;;) {
      for (let c = text.codePointAt(i); i < to && isWordCode(c); c = text.codePointAt(i)) i += size(c);
      const joiner = text[i];
      const isApostrophe = joiner === "'" || joiner === '’';
      if (i + 1 < to && (joiner === '-' || isApostrophe) && isWordCode(text.codePointAt(i + 1))) {
        i++;
        continue;
      }
      if (i < to && isApostrophe && i - from > 2 && (text[i - 1] === 'n' || text[i - 1] === 'N') && (text[i - 2] === 'i' || text[i - 2] === 'I')) return i + 1;
      return i;
    }
  }

  // Letters an ending can finish with, to skip the others fast.
  const ENDING_LAST = new Set(['t', 's', 'e', 'l', 'm', 'd', 'T', 'S', 'E', 'L', 'M', 'D']);

  // The length of the ending split off text[from, end), or 0.
  function endingLength(text, from, end) {
    if (!ENDING_LAST.has(text[end - 1])) return 0;
    const tail = text.slice(Math.max(from, end - 4), end).toLowerCase().replace(/’/g, "'");
    for (const ending of ENDINGS) {
      if (end - from > ending.length && tail.endsWith(ending)) return ending.length;
    }
    return 0;
  }

  // The tokens of text[from, to) (the whole text by default) as
  // {t, from, to, space}: `t` the token's text with a curly apostrophe read as
  // a straight one, offsets in `text`, `space` whether whitespace comes right
  // before it inside the stretch.
  function tokenize(text, from = 0, to = text.length) {
    const tokens = [];
    let i = from;
    let space = false;
    while (i < to) {
      const c = text.codePointAt(i);
      if (isSpaceCode(c)) {
        space = true;
        i += size(c);
        continue;
      }
      if (isWordCode(c)) {
        const end = wordEnd(text, i, to);
        const cut = endingLength(text, i, end);
        if (cut > 0) {
          tokens.push(token(text, i, end - cut, space));
          tokens.push(token(text, end - cut, end, false));
        } else {
          tokens.push(token(text, i, end, space));
        }
        i = end;
      } else {
        tokens.push(token(text, i, i + size(c), space));
        i += size(c);
      }
      space = false;
    }
    return tokens;
  }

  // Whether a token is a word (starts with a letter or digit) rather than a mark.
  function isWord(t) {
    return t !== '' && isWordCode(t.codePointAt(0));
  }

  return Object.freeze({ sentences, tokenize, isWord });
})();
