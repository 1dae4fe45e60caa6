'use strict';
// The rules' regular expressions: written for Java's regular expressions,
// run here as JavaScript ones. Each is translated once, compiled once per
// pattern and case mode, and always matched against a whole text.

const enginePatterns = (() => {
  // Java property classes that JavaScript spells otherwise. Left untranslated,
  // "\p{Lower}" would not compile in Unicode mode, and without it would read
  // as the literal text "p{Lower}".
  const PROPERTIES = new Map([
    ['Lower', '\\p{Ll}'], ['Upper', '\\p{Lu}'], ['Punct', '\\p{P}'], ['Alpha', '\\p{L}'],
    ['Digit', '\\p{Nd}'], ['Alnum', '\\p{L}\\p{Nd}'], ['Space', '\\s'],
    ['javaLowerCase', '\\p{Ll}'], ['javaUpperCase', '\\p{Lu}'], ['javaLetter', '\\p{L}'], ['javaDigit', '\\p{Nd}'],
    ['javaLetterOrDigit', '\\p{L}\\p{Nd}'], ['javaWhitespace', '\\s'],
    ['IsAlphabetic', '\\p{Alphabetic}'], ['IsLetter', '\\p{L}'], ['IsDigit', '\\p{Nd}'], ['IsPunctuation', '\\p{P}'],
    ['IsUppercase', '\\p{Lu}'], ['IsLowercase', '\\p{Ll}'], ['IsWhite_Space', '\\s'], ['IsWhiteSpace', '\\s'],
    ['IsLatin', '\\p{Script=Latin}'], ['IsGreek', '\\p{Script=Greek}'], ['IsCyrillic', '\\p{Script=Cyrillic}'],
  ]);
  const NEGATED = new Map([['\\s', '\\S']]);
  // Characters that keep their backslash in Unicode mode; any other escaped
  // mark is written bare, as Java reads it.
  const SYNTAX = new Set('^$\\.*+?()[]{}|/');
  const COUNT = /^\{\d+(,\d*)?\}/;

  // One property class as JavaScript writes it, inside a class or not; null
  // when it cannot be written there (a negated pair inside a class).
  function property(negated, name, inClass) {
    const category = /^Is(\p{Lu}\p{Ll}?)$/u.exec(name);
    const items = PROPERTIES.get(name) || (category ? `\\p{${category[1]}}` : `\\p{${name}}`);
    const single = items.match(/\\[pP]\{[^}]*\}|\\[sS]/g).length === 1;
    if (single) return negated ? NEGATED.get(items) || items.replace('\\p', '\\P') : items;
    if (inClass) return negated ? null : items;
    return negated ? `[^${items}]` : `[${items}]`;
  }

  // A Java pattern as a JavaScript one: inline flag groups taken out (their
  // case flag answered as `ignoreCase`: true for "(?i)", false for "(?-i)",
  // null when none), a possessive quantifier made ordinary (a "+" right after
  // a quantifier; the "}" closing "\p{L}" is not one), property names
  // translated, escaped marks that JavaScript's Unicode mode refuses written
  // bare and a brace that counts nothing escaped.
  function translate(source) {
    let out = '';
    let ignoreCase = null;
    let inClass = false;
    let afterQuantifier = false;
    for (let i = 0; i < source.length;) {
      const c = source[i];
      const quantified = afterQuantifier;
      afterQuantifier = false;
      if (c === '\\') {
        const e = source[i + 1];
        if (e === undefined) { out += '\\\\'; i++; continue; }
        if ((e === 'p' || e === 'P') && source[i + 2] === '{') {
          const close = source.indexOf('}', i + 3);
          if (close > 0) {
            const text = property(e === 'P', source.slice(i + 3, close), inClass);
            out += text === null ? source.slice(i, close + 1) : text;
            i = close + 1;
            continue;
          }
        }
        if ((e === 'p' || e === 'P') && /[A-Za-z]/.test(source[i + 2] || '')) {
          out += property(e === 'P', source[i + 2], inClass);
          i += 3;
          continue;
        }
        if (/[\p{L}\p{N}]/u.test(e) || SYNTAX.has(e) || (inClass && e === '-')) out += '\\' + e;
        else out += e;
        i += 2;
        continue;
      }
      if (inClass) {
        if (c === ']') inClass = false;
        out += c;
        i++;
        continue;
      }
      if (c === '[') {
        inClass = true;
        out += c;
        i++;
        if (source[i] === '^') { out += '^'; i++; }
        if (source[i] === ']') { out += '\\]'; i++; }
        continue;
      }
      if (c === '(' && source[i + 1] === '?') {
        const flags = /^\(\?([a-zA-Z]*)(?:-([a-zA-Z]*))?([:)])/.exec(source.slice(i));
        if (flags && (flags[1] !== '' || flags[2] !== undefined)) {
          if (flags[1].includes('i')) ignoreCase = true;
          if ((flags[2] || '').includes('i')) ignoreCase = false;
          out += flags[3] === ':' ? '(?:' : '';
          i += flags[0].length;
          continue;
        }
      }
      if (c === '*' || c === '+' || c === '?') {
        if (quantified && c === '+') { i++; continue; }
        if (quantified && c === '?') { out += c; i++; continue; }
        out += c;
        afterQuantifier = true;
        i++;
        continue;
      }
      if (c === '{') {
        const count = COUNT.exec(source.slice(i));
        if (count) {
          out += count[0];
          i += count[0].length;
          afterQuantifier = true;
          continue;
        }
        out += '\\{';
        i++;
        continue;
      }
      if (c === '}') { out += '\\}'; i++; continue; }
      out += c;
      i++;
    }
    return { source: out, ignoreCase };
  }

  const compiled = new Map();
  const reported = new Set();

  function report(source, ruleId, what) {
    if (reported.has(source)) return;
    reported.add(source);
    console.warn(`grammar rule ${ruleId || '(unnamed)'}: the pattern "${source}" ${what}`);
  }

  // The whole-text expression for a rule's pattern, in Unicode mode when it
  // compiles there, else without (reported once, with the rule's id); one
  // that compiles in neither fits nothing.
  function compile(source, caseSensitive, ruleId) {
    const key = (caseSensitive ? 's' : 'i') + source;
    let re = compiled.get(key);
    if (re) return re;
    const java = translate(source);
    const ignore = java.ignoreCase === null ? !caseSensitive : java.ignoreCase;
    const whole = `^(?:${java.source})$`;
    try {
      re = new RegExp(whole, ignore ? 'iu' : 'u');
    } catch {
      try {
        re = new RegExp(whole, ignore ? 'i' : '');
        report(source, ruleId, 'is matched without Unicode mode, which it does not compile in');
      } catch {
        re = /(?!)/;
        report(source, ruleId, 'does not compile and fits nothing');
      }
    }
    compiled.set(key, re);
    return re;
  }

  return Object.freeze({ translate, compile });
})();
