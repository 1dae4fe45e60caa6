'use strict';
// The rules of the dropped-threads section, over plain values: which handled
// things are settled and which moment to ask about next, where a term or a
// moment falls among the shown columns, the lines a finding and a planned
// setup and payoff read as, and a plan typed into the form.

const THREAD_WORD_MAX = 60;
const THREAD_BEFORE_WORDS = 10;
const THREAD_AFTER_WORDS = 40;

// The handled things not called fine: settled (`yes`) when the sentence the
// writer called its payoff is still one of its moments, else open with its
// first moment not turned down (or none). {yes: [{word, count, said, w}],
// open: [{word, count, moment}]}
function threadPayoffs(things, threads) {
  const t = threads || {};
  const ok = new Set(Array.isArray(t.ok) ? t.ok : []);
  const paid = t.paid || {};
  const notPaid = t.notPaid || {};
  const yes = [];
  const open = [];
  for (const thing of Array.isArray(things) ? things : []) {
    if (!thing || typeof thing.word !== 'string' || ok.has(thing.word)) continue;
    const moments = Array.isArray(thing.moments) ? thing.moments : [];
    const said = Object.hasOwn(paid, thing.word) ? paid[thing.word] : null;
    const settled = said === null ? null : moments.find((m) => m.said === said);
    if (settled) {
      yes.push({ word: thing.word, count: thing.count, said, w: settled.w });
      continue;
    }
    const refused = new Set(Object.hasOwn(notPaid, thing.word) ? notPaid[thing.word] : []);
    open.push({ word: thing.word, count: thing.count, moment: moments.find((m) => !refused.has(m.said)) || null });
  }
  return { yes, open };
}

// The first shown column whose word range holds word w, or -1.
function threadColumnAt(columns, w) {
  return (Array.isArray(columns) ? columns : []).findIndex((c) => c.start <= w && w < c.end);
}

// A moment's range for "Show": 10 words before it to 40 after, inside its column.
function threadMomentRange(column, w) {
  return { start: Math.max(column.start, w - THREAD_BEFORE_WORDS), end: Math.min(column.end, w + THREAD_AFTER_WORDS) };
}

// A dropped or late finding's line; labels are the columns' labels.
function threadFindingLine(finding, labels) {
  const label = labels[finding.col];
  if (finding.kind === 'late') return `Only from ${label} on: out of nowhere?`;
  return `Last seen in ${label} of ${labels.length} (${Math.round(finding.share * 100)}% in).`;
}

// The line when nothing drops away: its parts said only when they apply.
function threadNoneLine(hasOwnWords, someFine) {
  return '\u2713 No dropped threads: none of your world\u2019s words'
    + (hasOwnWords ? ', things you track or glossary words' : '')
    + (someFine ? ' (apart from what you said is fine)' : '')
    + ' drops away, and nothing turns up only at the end.';
}

// A planned setup and payoff as its line reads, from threadPlanFindings.
function threadPlanLine(f) {
  const given = (c) => typeof c === 'string' && c !== '';
  const head = `${f.word}: ${given(f.setup) ? f.setup : '\u2013'} \u2192 ${given(f.payoff) ? f.payoff : '\u2013'}. `;
  switch (f.says) {
    case 'gone': return `${head}A chapter planned isn\u2019t in the book now: plan it again.`;
    case 'unknown': return `${head}Scan the book in Bird\u2019s Eye to check it.`;
    case 'no-setup': return `${head}Planned to be set up in ${f.setup}, not mentioned there.`;
    case 'late-setup': return `${head}Planned to be set up in ${f.setup}, but first named after it.`;
    case 'no-payoff': return `${head}Planned to pay off in ${f.payoff}, not mentioned there.`;
    default: {
      const where = [f.setup, f.payoff].filter(given);
      return `${head}\u2713 In ${where.length === 0 ? 'the book' : where.join(' and ')}.`;
    }
  }
}

// A plan typed into the form: the word trimmed, white space collapsed and
// cut to 60, with a letter or digit, and at least one chapter; else null.
function threadPlanTyped(word, setup, payoff) {
  const w = [...String(word || '').replace(/\s+/gu, ' ').trim()].slice(0, THREAD_WORD_MAX).join('').trim();
  const s = typeof setup === 'string' ? setup : '';
  const p = typeof payoff === 'string' ? payoff : '';
  if (!/[\p{L}\p{N}]/u.test(w) || (s === '' && p === '')) return null;
  return { word: w, setup: s, payoff: p };
}
