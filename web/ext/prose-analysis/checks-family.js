'use strict';
// Where a family link names someone: "Tom's mother", "his mother" where his
// is Tom's, "my mother" or "Mother" in a line Tom says, "your mother" said to
// Tom. Every name and role word comes from the writer or the book, so each is
// taken literally.

const FAMILY_NOT_BEFORE_ROLE = /(?:^|[^\p{L}])(?:the|a|an|his|her|their|your|our|my)\s+$/iu;

let familyMentionsKept = { text: null, key: null, answer: null };
PROSE_MEMO_RESETS.push(() => {
  familyMentionsKept = { text: null, key: null, answer: null };
});

// The whole name, its first word and its last word, longest first, as one
// alternation taken literally.
function familyNameForms(name) {
  const whole = String(name).trim().replace(/\s+/g, ' ');
  const parts = whole.split(' ');
  const forms = [...new Set([whole, parts[0], parts[parts.length - 1]])].filter((f) => f !== '')
    .sort((a, b) => b.length - a.length);
  return forms.map((f) => familyLiteral(f).replace(/ /g, '\\s+')).join('|');
}

// The quote holding a place, by binary search over the sorted quotes.
function familyQuoteAt(quotes, at) {
  let lo = 0;
  let hi = quotes.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (quotes[mid].end <= at) lo = mid + 1;
    else if (quotes[mid].start > at) hi = mid - 1;
    else return mid;
  }
  return -1;
}

function familyMentionsOf(text, links, opts) {
  const out = {};
  if (links.length === 0) return out;
  // opts.names: a list of names, or tracked name → other names.
  const given = Array.isArray(opts.names) ? opts.names : opts.names && typeof opts.names === 'object' ? Object.keys(opts.names) : [];
  const names = [...new Set([...links.flatMap((l) => [l.who, l.of]), ...given])];
  const found = dialogueSpeakers(text, speakerWho(names), opts);
  const quotes = found.quotes;
  const add = (who, start, end) => {
    if (!out[who]) out[who] = new Map();
    if (!out[who].has(start)) out[who].set(start, { start, end });
  };
  const each = (source, flags, work) => {
    let re;
    try {
      re = new RegExp(source, flags);
    } catch {
      return;
    }
    // The words are looked for first, what stands before them after.
    for (let m = re.exec(text); m !== null; m = re.exec(text)) {
      if (m[0] === '') re.lastIndex++;
      else if (m.index === 0 || !/[\p{L}\p{N}]/u.test(text[m.index - 1])) work(m);
    }
  };
  for (const link of links) {
    const words = familyRoleWords(link.role);
    const namesOf = new RegExp(`(?:^|[^\\p{L}\\p{N}])(?:${familyNameForms(link.of)})(?![\\p{L}\\p{N}])`, 'u');
    // 1. "<of>’s <role>".
    each(`(?:${familyNameForms(link.of)})['\u2019]s\\s+(?:${words})(?![\\p{L}\\p{N}])`, 'gu',
      (m) => add(link.who, m.index, m.index + m[0].length));
    // 2. "his|her|their <role>" where the pronoun is of.
    each(`(?:[Hh]is|[Hh]er|[Tt]heir)\\s+(?:${words})(?![\\p{L}\\p{N}])`, 'gu', (m) => {
      const a = found.whoAt.get(m.index);
      if (a && a.who === link.of) add(link.who, m.index, m.index + m[0].length);
    });
    // 3. and 4. Inside lines: "my <role>" and the bare "Mother" said by of;
    // "your <role>" said to of.
    each(`(?:([Mm]y|[Yy]our)\\s+)?(${words})(?![\\p{L}\\p{N}])`, 'gu', (m) => {
      const q = familyQuoteAt(quotes, m.index);
      if (q < 0) return;
      const by = found.speaker(q);
      const lead = m[1] ? m[1].toLowerCase() : null;
      if (by === link.of) {
        const bare = lead === null && /^\p{Lu}/u.test(m[2]) && !FAMILY_NOT_BEFORE_ROLE.test(text.slice(Math.max(0, m.index - 8), m.index));
        if (lead === 'my' || bare) add(link.who, m.index, m.index + m[0].length);
        return;
      }
      if (lead !== 'your') return;
      const spoken = text.slice(quotes[q].start, quotes[q].end);
      if (namesOf.test(spoken) || found.speaker(q - 1) === link.of || found.speaker(q + 1) === link.of) {
        add(link.who, m.index, m.index + m[0].length);
      }
    });
  }
  for (const who of Object.keys(out)) out[who] = [...out[who].values()].sort((a, b) => a.start - b.start);
  return out;
}

// Who → the places a family link names them, [{start, end}] by start; kept
// for the last text and links. opts: {names, genders, chapters, said,
// notSaid, narrator}.
function familyMentions(text, links, opts) {
  const body = typeof text === 'string' ? text : '';
  const o = opts || {};
  const valid = familyLinksOf(links);
  const key = JSON.stringify([valid, o.names || null, o.genders || null, o.chapters || null, o.said || null, o.notSaid || null, o.narrator || null]);
  if (familyMentionsKept.text !== body || familyMentionsKept.key !== key) {
    familyMentionsKept = { text: ownString(body), key, answer: body === '' ? {} : familyMentionsOf(body, valid, o) };
  }
  const copy = {};
  for (const [who, places] of Object.entries(familyMentionsKept.answer)) copy[who] = places.map((p) => ({ ...p }));
  return copy;
}
