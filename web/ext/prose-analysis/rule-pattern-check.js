'use strict';
// The shape check every search pattern of the checks must pass, built-in or
// from a rules file: it must compile with the flags allowed, and it must not
// be of a shape that can run away on some text (a repeat around a repeat, a
// backreference) or make a look-behind read back without limit.

const PROSE_PATTERN_SOURCE_MAX = 60000;
// The longest look-back a pattern may have: a few rules look up to 300
// characters back to a sentence's start.
const PROSE_RULES_LOOKBEHIND = 400;

// Why the pattern cannot be used, or null when it can.
function proseRulePatternProblem(source, flags, allowed = 'giu') {
  if (typeof source !== 'string' || typeof flags !== 'string') return 'not text';
  if (source === '') return 'empty';
  if (source.length > PROSE_PATTERN_SOURCE_MAX) return `longer than ${PROSE_PATTERN_SOURCE_MAX} characters`;
  const seen = new Set();
  for (const f of flags) {
    if (!allowed.includes(f) || seen.has(f)) return `flags "${flags}" (only ${[...allowed].join(', ')})`;
    seen.add(f);
  }
  try {
    new RegExp(source, flags);
  } catch {
    return 'does not compile';
  }
  return proseWalkPattern(source);
}

// One walk over a compiling pattern, left to right. Each element gives its
// longest match (`len`, Infinity without end), whether something in it repeats
// without end (`open`) and whether it is a run: a class of one kind of
// character, which a repeat counts once.
function proseWalkPattern(source) {
  let pos = 0;
  let problem = null;
  const note = (what, at) => {
    if (problem === null) problem = `${what} at ${at}`;
  };

  // Skips from `pos` past the closing `close`, or to the end.
  const skipPast = (close) => {
    const end = source.indexOf(close, pos);
    pos = end < 0 ? source.length : end + 1;
  };

  const escape = () => {
    const at = pos;
    const c = source[pos + 1];
    pos += 2;
    if ((c >= '1' && c <= '9') || c === 'k') {
      note('a backreference', at);
      if (c === 'k' && source[pos] === '<') skipPast('>');
      return { len: 1, open: false, run: false };
    }
    if (c === 'b' || c === 'B') return { len: 0, open: false, run: false };
    if (c === 'u') {
      if (source[pos] === '{') skipPast('}');
      else pos += 4;
    } else if (c === 'x') {
      pos += 2;
    } else if (c === 'c') {
      pos += 1;
    } else if ((c === 'p' || c === 'P') && source[pos] === '{') {
      skipPast('}');
    }
    return { len: 1, open: false, run: c === 's' || c === 'w' || c === 'd' || c === 'p' };
  };

  const bracketClass = () => {
    const negated = source[pos + 1] === '^';
    pos += negated ? 2 : 1;
    // A "]" right at the start is a character of the class only without the
    // u flag; the pattern compiled, so the first "]" not escaped closes it.
    while (pos < source.length && source[pos] !== ']') pos += source[pos] === '\\' ? 2 : 1;
    pos += 1;
    return { len: 1, open: false, run: !negated };
  };

  // A repeat after an element: {max (Infinity without end), next position}, or null.
  const repeatAt = (at) => {
    const c = source[at];
    if (c === '*' || c === '+') return { max: Infinity, next: at + 1 };
    if (c === '?') return { max: 1, next: at + 1 };
    if (c !== '{') return null;
    const m = /^\{(\d+)(,(\d*))?\}/.exec(source.slice(at, at + 24));
    if (!m) return null;
    const max = m[2] === undefined ? Number(m[1]) : m[3] === '' ? Infinity : Number(m[3]);
    return { max, next: at + m[0].length };
  };

  const group = (behind) => {
    const at = pos;
    let lookBehind = false;
    let lookAround = false;
    if (source.startsWith('(?<=', pos) || source.startsWith('(?<!', pos)) {
      lookBehind = true;
      lookAround = true;
      pos += 4;
    } else if (source.startsWith('(?=', pos) || source.startsWith('(?!', pos)) {
      lookAround = true;
      pos += 3;
    } else if (source.startsWith('(?:', pos)) {
      pos += 3;
    } else if (source.startsWith('(?<', pos)) {
      skipPast('>');
    } else {
      pos += 1;
    }
    const inside = alternatives(behind + (lookBehind ? 1 : 0));
    pos += 1; // the closing ")"
    if (lookBehind && inside.len > PROSE_RULES_LOOKBEHIND && inside.len !== Infinity) {
      note(`a look back of ${inside.len} characters`, at);
    }
    return lookAround ? { len: 0, open: inside.open, run: false } : { len: inside.len, open: inside.open, run: false };
  };

  const element = (behind) => {
    const c = source[pos];
    if (c === '\\') return escape();
    if (c === '[') return bracketClass();
    if (c === '(') return group(behind);
    pos += 1;
    return { len: c === '^' || c === '$' ? 0 : 1, open: false, run: false };
  };

  const sequence = (behind) => {
    let len = 0;
    let open = false;
    while (pos < source.length && source[pos] !== '|' && source[pos] !== ')') {
      let part = element(behind);
      const repeat = repeatAt(pos);
      if (repeat) {
        const at = pos;
        pos = repeat.next;
        if (source[pos] === '?') pos += 1;
        const endless = repeat.max === Infinity;
        if (endless && part.open) note('a repeat around a repeat', at);
        if (endless && behind > 0 && !part.run) note('a look back of any length', at);
        const times = endless && part.run ? part.len : part.len === 0 ? 0 : part.len * repeat.max;
        part = { len: times, open: part.open || endless, run: false };
      }
      len += part.len;
      open = open || part.open;
    }
    return { len, open };
  };

  function alternatives(behind) {
    let best = sequence(behind);
    while (source[pos] === '|') {
      pos += 1;
      const next = sequence(behind);
      best = { len: Math.max(best.len, next.len), open: best.open || next.open };
    }
    return best;
  }

  alternatives(0);
  if (pos < source.length) note('an unmatched )', pos);
  return problem;
}
