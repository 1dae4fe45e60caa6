'use strict';
// Of matches that overlap, one finding: within one rule group the first, and
// between groups the rule of higher priority, then the longer match, then the
// later one. A match repeating the one before it across a comma or a word is
// dropped too.

const engineOverlaps = (() => {
  // "WANT_BE[1]" and "WANT_BE[2]" are one group.
  const groupOf = (id) => id.replace(/\[\d+\]$/, '');
  const overlap = (a, b) => a.from < b.to && b.from < a.to;
  const words = (text) => text.split(/\s+/).filter((w) => w !== '');

  // Whether `match`, starting at or after `kept`'s end, says again what
  // `kept` said.
  function duplicates(kept, match) {
    const a = kept.suggestions[0];
    const b = match.suggestions[0];
    if (a === undefined || b === undefined) return false;
    if (a.endsWith(',') && match.from === kept.to && b.startsWith(', ')) return true;
    return a.includes(' ') && b.includes(' ') && match.from === kept.to + 1 && words(a)[1] === words(b)[0];
  }

  // Whether `match` wins over the overlapping `kept`.
  function wins(match, kept) {
    const a = match.prio || 0;
    const b = kept.prio || 0;
    if (a !== b) return a > b;
    const long = match.to - match.from;
    const was = kept.to - kept.from;
    if (long !== was) return long > was;
    return true;
  }

  // The findings kept of a paragraph's matches ({rule, from, to, prio,
  // suggestions}), in order of start.
  function overlaps(found) {
    const sorted = found.map((m, i) => [m, i]).sort((x, y) => x[0].from - y[0].from || x[1] - y[1]).map((x) => x[0]);
    const lastOfGroup = new Map();
    const grouped = sorted.filter((m) => {
      const group = groupOf(m.rule);
      const kept = lastOfGroup.get(group);
      if (kept && overlap(kept, m)) return false;
      lastOfGroup.set(group, m);
      return true;
    });
    const out = [];
    for (const match of grouped) {
      const kept = out[out.length - 1];
      if (!kept) { out.push(match); continue; }
      if (match.from >= kept.to) {
        if (!duplicates(kept, match)) out.push(match);
      } else if (wins(match, kept)) {
        out[out.length - 1] = match;
      }
    }
    return out;
  }

  return Object.freeze({ groupOf, overlaps });
})();
