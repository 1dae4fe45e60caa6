'use strict';
// Java regular expressions of the rule files rewritten for JavaScript's
// Unicode mode, which the engine compiles them in as '^(?:' + source + ')$'.
// What cannot be rewritten stops the build: the shipped files have no
// fallback to fall into at run time.

// Java's named classes and the Unicode properties they stand for.
const JAVA_PROPERTIES = {
  Lower: 'Ll', Upper: 'Lu', Punct: 'P', Alpha: 'L', Digit: 'Nd', Alnum: 'Alnum',
  IsAlphabetic: 'Alphabetic', IsLetter: 'L', IsDigit: 'Nd', IsUppercase: 'Uppercase', IsLowercase: 'Lowercase',
  javaLowerCase: 'Lowercase', javaUpperCase: 'Uppercase', javaLetter: 'L', javaDigit: 'Nd',
};
// Characters that may follow "\" in Unicode mode outside a class.
const SYNTAX = new Set('^$\\.*+?()[]{}|/'.split(''));

// The JavaScript source of a Java pattern and the case mode an inline flag
// group at its start asks for: {source, caseSensitive: true | false | undefined}.
function translate(java) {
  let source = java;
  let caseSensitive;
  const flags = /^\(\?([a-z]*)(?:-([a-z]*))?\)/.exec(source);
  if (flags) {
    const on = flags[1] || '';
    const off = flags[2] || '';
    if (/[^iu]/.test(on + off)) throw new Error(`inline flags (?${on}${off ? '-' + off : ''}) this program cannot fold`);
    if (on.includes('i')) caseSensitive = false;
    if (off.includes('i')) caseSensitive = true;
    source = source.slice(flags[0].length);
  }
  if (/\(\?[a-z-]+[):]/.test(source)) throw new Error('an inline flag group inside the pattern');
  if (/\\[QEhHvVRXzZAGK]/.test(source)) throw new Error('a Java-only escape');
  if (/&&/.test(source)) throw new Error('a class intersection');

  let out = '';
  let inClass = false;
  let quantified = false; // the last thing written was a quantifier
  for (let i = 0; i < source.length; i++) {
    const c = source[i];
    if (c === '\\') {
      quantified = false;
      const next = source[i + 1];
      if (next === undefined) throw new Error('a pattern ending in "\\"');
      if (next === 'p' || next === 'P') {
        const m = /^\{(\w+)\}/.exec(source.slice(i + 2));
        if (!m) throw new Error(`\\${next} without a property name`);
        out += `\\${next}{${JAVA_PROPERTIES[m[1]] || m[1]}}`;
        i += 1 + m[0].length;
        continue;
      }
      // An escaped mark: Unicode mode takes only syntax characters (and "-"
      // in a class) escaped; any other mark stands for itself.
      if (/[A-Za-z0-9]/.test(next) || SYNTAX.has(next) || (inClass && next === '-')) out += c + next;
      else out += next;
      i++;
      continue;
    }
    if (inClass) {
      if (c === ']') inClass = false;
      out += c;
      continue;
    }
    if (c === '[') {
      quantified = false;
      inClass = true;
      out += c;
      if (source[i + 1] === '^') { out += '^'; i++; }
      if (source[i + 1] === ']') { out += '\\]'; i++; }
      continue;
    }
    const count = c === '{' ? /^\{\d+(,\d*)?\}/.exec(source.slice(i)) : null;
    if (count) {
      out += count[0];
      i += count[0].length - 1;
      quantified = true;
      continue;
    }
    if (c === '*' || c === '+' || c === '?') {
      if (quantified) {
        // A possessive quantifier ("*+", "++", "?+", "{n,m}+") is matched as
        // an ordinary one: a pattern is matched whole, so giving back never
        // changes whether it matches. A lazy one ("+?") is kept.
        if (c === '?') out += c;
        quantified = false;
        continue;
      }
      out += c;
      quantified = !(c === '?' && out.endsWith('(?'));
      continue;
    }
    quantified = false;
    out += c;
  }
  return { source: out, caseSensitive };
}

// Throws unless the source compiles as the engine compiles it.
function mustCompile(source, caseSensitive) {
  new RegExp('^(?:' + source + ')$', caseSensitive ? 'u' : 'iu');
}

module.exports = { translate, mustCompile };
