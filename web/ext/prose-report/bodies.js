'use strict';
// Each check's body in the report: what it found, as chips that step to the
// places in the text, quoted lines, Fix rows, bars and tables; or, when it
// found nothing, its "none" line. Pure: (entry, ctx) -> nodes.
//
// ctx: {check, entry (ignores taken out), raw (as the checks made it), report
// (the report the entry is from), stops(key) (places a click steps through,
// or null), more (long lists in full), canFix, onBook, text (the checks' text
// or null), setIn, readers, markers (the book has chapter markers), birdsEye
// (Bird's Eye's card is on the page), chapterAt(offset) (the short name of the
// chapter there, or null)}.

const PA_NONE = 'None found.';

function paTotal(e) {
  return e && paIsNum(e.total) ? e.total : 0;
}

function paFoundItems(e) {
  return paByCount(e && e.items).length > 0;
}

// Chips of a count map, each labelled by `labelOf` (the key by default).
function paMapChips(map, labelOf = (k) => k) {
  return paByCount(map).map(([key, count]) => ({ key, count, label: labelOf(key) }));
}

function paLabelOf(e) {
  const labels = e && e.labels && typeof e.labels === 'object' ? e.labels : {};
  return (key) => (typeof labels[key] === 'string' && labels[key] !== '' ? labels[key] : key);
}

function paFormsOf(forms, key) {
  const list = forms && Array.isArray(forms[key]) ? forms[key].filter((f) => typeof f === 'string' && f !== '') : [];
  return list.length > 0 ? list.join(' / ') : key;
}

// The Bird's Eye line of a whole-book check with fewer than 2 chapters.
function paBirdsEyeLine(ctx) {
  if (ctx.markers) return pa('p', { class: 'pa-say' }, 'No chapters found. ', paToBirdsEye(ctx, 'Bird\u2019s Eye settings \u2191', true));
  return pa('p', { class: 'pa-say' }, 'Needs Bird\u2019s Eye: it finds the chapters. ', paToBirdsEye(ctx, 'Scan now \u2191', false));
}

function paToBirdsEye(ctx, label, settings) {
  if (!ctx.birdsEye) return null;
  return paButton(settings ? 'to-birdseye-settings' : 'to-birdseye', label);
}

function paWrongBreaks(ctx) {
  if (!ctx.birdsEye) return null;
  return pa('p', { class: 'pa-say' }, 'Wrong chapter breaks? ', paToBirdsEye(ctx, 'Bird\u2019s Eye settings \u2191', true));
}

// The dashes' way, from the check's style key: a name, or the dash as typed.
const PA_DASH_WAYS = Object.freeze([
  [['spaceddoublehyphen', 'spaceddoublehyphens', ' -- '], 'spaced double hyphens (word -- word)'],
  [['doublehyphen', 'doublehyphens', 'closeddoublehyphen', '--'], 'double hyphens (word--word)'],
  [['spacedem', 'spacedemdash', ' \u2014 '], 'spaced em dashes (word \u2014 word)'],
  [['closedem', 'closedemdash', 'em', 'emdash', '\u2014'], 'closed em dashes (word\u2014word)'],
  [['spaceden', 'spacedendash', 'en', 'endash', ' \u2013 '], 'spaced en dashes (word \u2013 word)'],
  [['spacedhyphen', 'spacedhyphens', 'hyphen', ' - '], 'spaced hyphens (word - word)'],
]);

function paDashWay(style) {
  if (typeof style !== 'string' || style === '') return null;
  const plain = style.toLowerCase().replace(/[^a-z]/g, '');
  for (const [names, text] of PA_DASH_WAYS) if (names.includes(style) || (plain !== '' && names.includes(plain))) return text;
  return null;
}

const PA_ELLIPSIS_WAYS = Object.freeze({
  '\u2026': 'the one-character ellipsis (\u2026)', '...': 'three full stops (...)', '. . .': 'spaced full stops (. . .)',
});

function paEllipsisWay(style) {
  return Object.hasOwn(PA_ELLIPSIS_WAYS, style) ? PA_ELLIPSIS_WAYS[style] : style;
}

// The book's way of spelling, as known: "US spelling and -ize".
function paSpellingWays(style) {
  const s = style && typeof style === 'object' ? style : {};
  const ways = [];
  const usuk = typeof s.usuk === 'string' ? s.usuk.toLowerCase() : '';
  if (usuk === 'us' || usuk === 'uk') ways.push(`${usuk.toUpperCase()} spelling`);
  const ize = typeof s.ize === 'string' ? s.ize.toLowerCase().replace(/^-/, '') : '';
  if (ize === 'ize' || ize === 'ise') ways.push(`-${ize}`);
  return ways;
}

function paAgeName(n) {
  return paIsNum(n) && n >= 1 && n <= 4 ? PROSE_AGE_NAMES[Math.round(n) - 1] : null;
}

function paPer1000(n, words) {
  return words > 0 ? n * 1000 / words : 0;
}

// One body per check: found (whether anything shows; default: a total above
// 0), none (the line otherwise; null: the body always shows), show.
const PROSE_BODIES = {
  adverbs: {
    show(e, ctx) {
      const pairs = paPairs(e.top);
      const tries = e.tries && typeof e.tries === 'object' ? e.tries : {};
      const tried = pairs.filter(([w]) => paIsNum(tries[w]) && tries[w] > 0);
      if (tried.length === 0) return paChipList('adverbs', pairs.map(([w, n]) => ({ key: w, label: w, count: n })), ctx);
      const rest = pairs.map(([w, n]) => [w, n - (paIsNum(tries[w]) ? tries[w] : 0)]).filter(([, n]) => n > 0);
      return [
        paLine('With a stronger verb to try', 'pa-sub'),
        paChipList('adverbs', tried.map(([w]) => ({ key: `#try ${w}`, label: w, count: tries[w] })), ctx),
        rest.length > 0 ? paLine('Other adverbs', 'pa-sub') : null,
        rest.length > 0 ? paChipList('adverbs', rest.map(([w, n]) => ({ key: `#other ${w}`, label: w, count: n })), ctx) : null,
      ];
    },
  },
  passive: {
    show(e, ctx) {
      const top = paPairs(e.top);
      const chips = top.length > 0
        ? top.map(([p, n]) => ({ key: p.toLowerCase(), label: p, count: n }))
        : (Array.isArray(e.examples) ? e.examples : []).filter((x) => typeof x === 'string')
          .map((p) => ({ key: p.toLowerCase(), label: p, count: 0 }));
      return paChipList('passive', chips, ctx);
    },
  },
  tensePov: {
    found: (e) => Array.isArray(e.drift) && e.drift.length > 0,
    none: 'No slips found.',
    show(e, ctx) {
      const parts = [e.tense ? `${e.tense} tense` : '', e.pov ? `${e.pov} person` : ''].filter(Boolean);
      return [
        parts.length > 0 ? paLine(`Written in ${parts.join(', ')}.`) : null,
        paLines('tensePov', e.drift.filter((d) => d && typeof d.sample === 'string')
          .map((d) => ({ lead: paCapital(String(d.kind || '')), sample: d.sample })), ctx),
      ];
    },
  },
  dialogueTags: {
    found: (e) => paIsNum(e.lines) && e.lines > 0 && paIsNum(e.flagged) && e.flagged > 0,
    none: (e) => (paIsNum(e.lines) && e.lines > 0 ? 'Every tag is plain.' : 'No dialogue found.'),
    show(e, ctx) {
      const chips = [...paMapChips(e.bookisms), ...paMapChips(e.adverbTags)];
      const head = `${paCounted(paNum0(e.tags), 'tag', 'tags')} in ${paCounted(paNum0(e.lines), 'line', 'lines')} of dialogue.`;
      return [
        paLine(head + ' Where \u201csaid\u201d would do, or the dialogue itself could carry the adverb:'),
        paChipList('dialogueTags', chips, ctx),
      ];
    },
  },
  filterWords: {
    show: (e, ctx) => paChipList('filterWords', paPairs(e.top).map(([root, n]) => ({ key: root, label: paFormsOf(e.forms, root), count: n })), ctx),
  },
  cliches: {
    show: (e, ctx) => paChipList('cliches', paPairs(e.examples).map(([c, n]) => ({ key: c, label: `\u201c${c}\u201d`, count: n })), ctx),
  },
  repeatedWords: {
    show(e, ctx) {
      const top = (Array.isArray(e.top) ? e.top : []).filter((t) => t && typeof t.word === 'string');
      return paChipList('repeatedWords', top.map((t) => ({
        key: t.word, count: paNum0(t.count),
        label: Array.isArray(t.forms) && t.forms.length > 0 ? t.forms.join(' / ') : t.word,
      })), ctx);
    },
  },
  sentenceStarts: {
    found: (e) => paNum0(e.runs) > 0 && paFoundItems(e),
    none: 'No runs of three or more.',
    show: (e, ctx) => [
      paLine('Openers, by how often they start a run:'),
      paChipList('sentenceStarts', paMapChips(e.items, (w) => `\u201c${paCapital(w)}\u2026\u201d`), ctx),
    ],
  },
  rhythm: {
    found: (e) => paNum0(e.flatRuns) > 0 || paNum0(e.longSentences) > 0,
    none: 'No flat stretches or long sentences.',
    show: (e, ctx) => [
      paLine(`Sentences average ${paOneDecimal(e.mean)} words, give or take ${paOneDecimal(e.spread)}.`),
      pa('div', { class: 'pa-chips' },
        paChip('rhythm', { key: '#flat', label: 'Flat stretches', count: paNum0(e.flatRuns) }, ctx),
        paChip('rhythm', { key: '#long', label: 'Long sentences', count: paNum0(e.longSentences) }, ctx)),
    ],
  },
  paragraphs: {
    found: (e) => paNum0(e.long) > 0,
    none: 'None over 250 words.',
    show: (e, ctx) => [
      paLine(`${paNum(e.count)} paragraphs, ${paNum(e.avgWords)} words on average.`),
      paLines('paragraphs', (Array.isArray(e.examples) ? e.examples : []).filter((x) => x && typeof x.sample === 'string')
        .map((x) => ({ lead: `${paNum(x.words)} words`, sample: x.sample })), ctx),
    ],
  },
  telling: {
    show: (e, ctx) => [paLine('Feelings named where the scene could show them:'), paChipList('telling', paMapChips(e.items), ctx)],
  },
  crutch: {
    found: paFoundItems,
    none: 'No word stands out.',
    show: (e, ctx) => [
      paLine('Used a lot more than in published fiction:'),
      paChipList('crutch', paMapChips(e.items, (w) => paFormsOf(e.forms, w)), ctx),
    ],
  },
  spelling: {
    none: 'Every word follows the same way.',
    show(e, ctx) {
      const ways = paSpellingWays(e.style);
      return [
        ways.length > 0 ? paLine(`Your book mostly uses ${ways.join(' and ')}. These go the other way:`) : null,
        paFixRows('spelling', e, ctx, (key) => {
          const other = e.others && typeof e.others[key] === 'string' ? e.others[key] : '';
          return other ? `${key} \u2192 ${other}` : key;
        }),
      ];
    },
  },
  dialogueQuotes: {
    none: (e) => (e.style === 'single' || e.style === 'double' ? 'Every line uses the same kind.' : 'No dialogue found.'),
    show: (e, ctx) => [
      e.style === 'single'
        ? paLine('Your dialogue is in single quotes (\u2018Hello,\u2019 UK style). The Chicago check expects double quotes; ignore it if you follow UK style.')
        : paLine('Your dialogue is in double quotes (\u201cHello,\u201d US style).'),
      paLine('These lines use the other kind:'),
      paFixRows('dialogueQuotes', e, ctx),
    ],
  },
  dashes: {
    none: (e) => (paNum0(e.used) === 0 ? 'No dashes between words.' : 'Every dash is set the same way.'),
    show(e, ctx) {
      let way;
      if (e.style === 'tie') way = 'Your book uses two kinds of dash equally often; pick one and fix the other by hand.';
      else if (paDashWay(e.style)) way = `Your book mostly uses ${paDashWay(e.style)}.`;
      else way = 'Ranges of numbers take a closed en dash (10\u201320).';
      return [paLine(way), paFixRows('dashes', e, ctx)];
    },
  },
  quoteMarks: {
    none: (e) => (paNum0(e.used) === 0 ? 'No quotation marks or apostrophes.' : 'Every mark is the same kind.'),
    show(e, ctx) {
      let way;
      if (e.style === 'straight') way = 'Your book mostly uses straight marks (" \').';
      else if (e.style === 'curly') way = 'Your book mostly uses curly marks (\u201c \u201d \u2018 \u2019).';
      else way = 'Your book has as many straight as curly marks; pick one and fix the other by hand.';
      const label = e.style === 'straight' ? 'straight instead of curly' : 'curly instead of straight';
      const others = e.others && typeof e.others === 'object' ? e.others : {};
      return [
        paLine(way),
        pa('div', { class: 'pa-fix-rows' },
          paFixRow('quoteMarks', { key: 'all', label, count: paTotal(e) }, Object.hasOwn(others, 'all'), false, ctx)),
      ];
    },
  },
  ellipses: {
    none: (e) => (paNum0(e.used) === 0 ? 'No ellipses.' : 'One kind throughout.'),
    show: (e, ctx) => [
      e.style === 'tie' || typeof e.style !== 'string' || e.style === ''
        ? paLine('Your book uses two kinds of ellipsis equally often; pick one and fix the other by hand.')
        : paLine(`Your book mostly uses ${paEllipsisWay(e.style)}.`),
      paFixRows('ellipses', e, ctx),
    ],
  },
  spacing: { none: 'No spacing slips.', show: (e, ctx) => paFixRows('spacing', e, ctx) },
  twoWays: {
    none: 'Every word is written one way.',
    show: (e, ctx) => [paLine('Written the other way from the rest of the book:'), paFixRows('twoWays', e, ctx)],
  },
  unfinished: {
    none: 'Every sentence has its ending.',
    show: (e, ctx) => paChipList('unfinished', paMapChips(e.items, paLabelOf(e)), ctx),
  },
  doubled: { none: 'No doubled words or marks.', show: (e, ctx) => paFixRows('doubled', e, ctx) },
  duplicates: {
    found: paFoundItems,
    none: 'No repeated paragraphs to look at.',
    show(e, ctx) {
      const label = paLabelOf(e);
      const chips = paMapChips(e.items, label).map((c) => ({ ...c, title: paWholeParagraph(ctx.text, c.label) || undefined }));
      return [
        paLine('The same paragraph more than once in the book:'),
        paChipsLeaving('duplicates', chips, 'Leave this one out: it\u2019s meant', ctx),
      ];
    },
  },
  soundAlike: { none: 'No sound-alikes mixed up.', show: (e, ctx) => paFixRows('soundAlike', e, ctx) },
  grammar: {
    none: 'No grammar slips found.',
    show: (e, ctx) => paFixRows('grammar', e, ctx),
    after: () => paNoticeLine('grammar', 'Rules: LanguageTool'),
  },
  spellCheck: {
    none: 'No typos found.',
    show: (e, ctx) => paFixRows('spellCheck', e, ctx),
    after: () => paNoticeLine('spell', 'Word list: SCOWL'),
  },
  oneOrTwo: { none: 'No words to join or split.', show: (e, ctx) => paFixRows('oneOrTwo', e, ctx) },
  continuity: {
    none: 'No one gets up or sits down twice, and every character looks the same throughout.',
    show(e, ctx) {
      const label = paLabelOf(e);
      return [
        paLine('Each is a question: was it meant?'),
        pa('div', { class: 'pa-chips pa-list' }, paByCount(e.items).map(([key, count]) => {
          const look = /^looks:([^:]+):(.+)$/.exec(key);
          return pa('div', { class: 'pa-list-row' }, paChip('continuity', { key, label: label(key), count }, ctx),
            look && ctx.sheets ? paButton('to-sheet', `${look[1]}\u2019s sheet`, { data: { name: look[1], feature: look[2] } }) : null);
        })),
      ];
    },
  },
  headHops: {
    none: (e) => (paNum0(e.scenes) > 0 ? 'Every scene stays in one head.' : 'No scene is told from inside a character clearly enough to tell.'),
    show(e, ctx) {
      const label = paLabelOf(e);
      return [
        e.omniscient === true
          ? paLine('Many scenes go into more than one head. If your narrator knows everyone\u2019s thoughts on purpose (omniscient), that\u2019s how it\u2019s told: leave these be.')
          : null,
        paLine('In one character\u2019s head, then another\u2019s, in the same scene: meant, or a scene break?'),
        paChipsLeaving('headHops', paMapChips(e.items, (k) => paPairLabel(label(k))), 'Leave this pair out: it\u2019s meant', ctx),
      ];
    },
  },
  uncommon: {
    none: 'Every long word is a common one.',
    show: (e, ctx) => [paLine('Words a reader may not know:'), paChipList('uncommon', paMapChips(e.items), ctx)],
  },
  toneSlips: {
    none: 'Every word of the narration fits its tone.',
    show: (e, ctx) => [
      e.tone === 'casual' ? paLine(`Casual for a book set in ${ctx.setIn}:`) : paLine('Old-fashioned next to the rest of your narration:'),
      paChipList('toneSlips', paMapChips(e.items), ctx),
    ],
  },
  olderWords: {
    none: (e) => `Every word is one books for ${paAgeName(e.readers) || 'your readers'} use.`,
    show: (e, ctx) => [
      paLine(`Reads like books for ${paAgeName(e.age) || 'adults'}. Words books for ${paAgeName(e.readers) || 'your readers'} rarely use:`),
      paChipList('olderWords', paMapChips(e.items), ctx),
    ],
  },
  outOfTime: {
    none: (e, ctx) => `Every word was in use in ${e.setIn || ctx.setIn}.`,
    show(e, ctx) {
      const came = e.came && typeof e.came === 'object' ? e.came : {};
      return [
        paLine(`In use only after ${e.setIn || ctx.setIn}, with the decade it came in:`),
        paChipList('outOfTime', paMapChips(e.items, (w) => (paIsNum(came[w]) ? `${w} (${came[w]}s)` : w)), ctx),
      ];
    },
  },
  inclusive: {
    show: (e, ctx) => [
      paLine('Each with what\u2019s used now, if it\u2019s not meant (a character\u2019s voice, a period):'),
      paChipList('inclusive', paMapChips(e.items, paLabelOf(e)), ctx),
    ],
  },
  nameSlips: {
    none: 'Every name is spelled the same way throughout.',
    show: (e, ctx) => [paLine('Spelled differently from how the book usually spells the name:'), paFixRows('nameSlips', e, ctx)],
  },
  chicago: { none: 'Nothing to change.', show: (e, ctx) => paFixRows('chicago', e, ctx) },
  dialoguePunct: { none: 'Nothing to fix.', show: (e, ctx) => paFixRows('dialoguePunct', e, ctx) },
  abstract: {
    none: 'Nothing foggy found.',
    show(e, ctx) {
      const words = e.words && typeof e.words === 'object' ? e.words : {};
      return paLines('abstract', paByCount(e.items).map(([key]) => ({
        key, sample: key,
        lead: Array.isArray(words[key]) && words[key].length > 0 ? words[key].join(', ') : 'Abstract',
      })), ctx);
    },
  },
  whiteRoom: {
    none: 'Every stretch has something to see, hear or touch.',
    show(e, ctx) {
      const sizes = e.sizes && typeof e.sizes === 'object' ? e.sizes : {};
      return [
        paLine('Long stretches with nothing to see, hear or touch.'),
        paLines('whiteRoom', paByCount(e.items).map(([key]) => ({
          key, sample: key,
          lead: paWhereIs(ctx, key) || (paIsNum(sizes[key]) ? `${paNum(sizes[key])} words` : 'Here'),
        })), ctx),
      ];
    },
  },
  monologues: {
    none: 'No long speeches.',
    show(e, ctx) {
      const words = e.words && typeof e.words === 'object' ? e.words : {};
      return paLines('monologues', paByCount(e.items).map(([key]) => ({
        key, sample: key, lead: paIsNum(words[key]) ? `${paNum(words[key])} words` : 'Long',
      })), ctx);
    },
  },
  chapterOpenings: {
    found: (e) => paNum0(e.chapters) < 2 || paFoundItems(e),
    none: 'No chapter opens that way.',
    show(e, ctx) {
      if (paNum0(e.chapters) < 2) return paBirdsEyeLine(ctx);
      return [paChipList('chapterOpenings', paMapChips(e.items, paLabelOf(e)), ctx), paWrongBreaks(ctx)];
    },
  },
  stage: {
    show: (e, ctx) => paChipList('stage', paMapChips(e.items, (k) => (k === 'shake head' ? 'shook his/her head' : k)), ctx),
  },
  punctuation: {
    none: null,
    show(e, ctx) {
      const words = proseRateWords(ctx.report || {});
      const items = e.items && typeof e.items === 'object' ? e.items : {};
      const n = (k) => paNum0(items[k]);
      const rate = (k) => paOneDecimal(paPer1000(n(k), words));
      return [
        paLine(`Per 1,000 words: ${rate('!')} exclamation marks, ${rate('\u2026')} ellipses, ${rate('\u2014')} dashes.`),
        pa('div', { class: 'pa-chips' },
          paChip('punctuation', { key: '!', label: '! exclamation marks', count: n('!') }, ctx),
          paChip('punctuation', { key: '\u2026', label: '\u2026 ellipses', count: n('\u2026') }, ctx),
          paChip('punctuation', { key: '\u2014', label: '\u2014 dashes', count: n('\u2014') }, ctx)),
      ];
    },
  },
  ingOpeners: {
    show: (e, ctx) => paChipList('ingOpeners', paMapChips(e.items, (w) => `${paCapital(w)}, \u2026`), ctx),
  },
  weak: { show: (e, ctx) => paChipList('weak', paMapChips(e.items, paLabelOf(e)), ctx) },
  senses: {
    none: null,
    show(e) {
      const shares = e.shares && typeof e.shares === 'object' ? e.shares : {};
      const bars = PA_SENSES.map(([id, name]) => paBar(name, shares[id]));
      if (paIsNum(e.body) && e.body > 0) bars.push(paBar('Body', e.bodyShare));
      return pa('div', { class: 'pa-bars' }, bars);
    },
  },
  readability: {
    none: null,
    show(e) {
      const age = paAgeName(e.readingAge);
      return [
        paLine(`${e.label || ''} \u00b7 ~grade ${paOneDecimal(e.fleschKincaidGrade)} reading level (Flesch ${paOneDecimal(e.fleschReadingEase)}).`),
        age ? paLine(`Its words read like books for ${age}.`) : null,
      ];
    },
  },
  dialogue: {
    none: null,
    show: (e, ctx) => [
      paLine(`${Math.round(paNum0(e.dialoguePct))}% dialogue (${paNum(e.dialogueWordCount)} words) \u00b7 `
        + `${Math.round(paNum0(e.narrativePct))}% narrative (${paNum(e.narrativeWordCount)} words)`),
      ctx.birdsEye ? pa('p', { class: 'pa-say' }, paButton('to-birdseye', 'See this broken down by chapter in Bird\u2019s Eye \u2192', { data: { section: 'outlineDialogueDetails' } })) : null,
    ],
  },
  pacing: { none: null, show: (e, ctx) => paPacingBody(e, ctx) },
};

function paNum0(v) {
  return paIsNum(v) ? v : 0;
}

function paBar(name, share) {
  const pct = Math.round(Math.min(100, Math.max(0, paNum0(share))));
  return pa('div', { class: 'pa-bar-row' }, pa('span', { class: 'pa-bar-name' }, name),
    pa('span', { class: 'pa-bar', role: 'img', 'aria-label': `${name} ${pct}%` }, pa('span', { class: 'pa-bar-fill', style: { width: `${pct}%` } })),
    pa('span', { class: 'pa-bar-pct' }, `${pct}%`));
}

// A head hop's pair as "<first> → <second>".
function paPairLabel(label) {
  return String(label).replace(/\s*(?:\u2192|->|\|)\s*/, ' \u2192 ');
}

// The whole paragraph a duplicate's first words open, from the text.
function paWholeParagraph(text, first) {
  if (typeof text !== 'string' || !first) return null;
  const start = String(first).replace(/\u2026\s*$/, '').trim();
  if (start === '') return null;
  const line = text.split('\n').find((l) => l.trim().startsWith(start));
  return line ? line.trim() : null;
}

// The chapter where a quoted stretch's first words are.
function paWhereIs(ctx, sample) {
  if (typeof ctx.chapterAt !== 'function' || typeof ctx.text !== 'string') return null;
  const start = String(sample).replace(/\u2026\s*$/, '').trim();
  const at = start === '' ? -1 : ctx.text.indexOf(start);
  return at < 0 ? null : ctx.chapterAt(at);
}

function paPacingBody(e, ctx) {
  const chapters = (Array.isArray(e.chapters) ? e.chapters : []).filter((c) => c && typeof c.label === 'string');
  if (chapters.length < 2) return paBirdsEyeLine(ctx);
  const outliers = (Array.isArray(e.outliers) ? e.outliers : []).filter((o) => o && typeof o.label === 'string');
  const byLabel = new Map(chapters.map((c) => [c.label, c]));
  const standout = new Set(outliers.map((o) => o.label));
  const out = [];
  if (outliers.length === 0) out.push(paLine('No chapter stands out.'));
  else {
    out.push(paLine('Stand out from the rest of the book:'));
    out.push(pa('table', { class: 'pa-table' }, pa('tbody', {}, outliers.map((o) => {
      const c = byLabel.get(o.label) || {};
      const reasons = (Array.isArray(o.reasons) ? o.reasons : []).filter((r) => typeof r === 'string').map((r) => {
        if (/sentence/i.test(r)) return `${r}: ${paOneDecimal(c.avgSentence)} words each (book: ${paOneDecimal(e.bookSentence)})`;
        if (/dialogue/i.test(r)) return `${r}: ${Math.round(paNum0(c.dialoguePct))}% (book: ${Math.round(paNum0(e.bookDialogue))}%)`;
        return r;
      });
      return pa('tr', {}, pa('th', { scope: 'row' }, o.label), pa('td', {}, reasons.join('; ')));
    }))));
  }
  if (ctx.more) {
    out.push(pa('table', { class: 'pa-table pa-table-full' },
      pa('thead', {}, pa('tr', {}, pa('th', {}, 'Chapter'), pa('th', {}, 'Words'),
        pa('th', { title: 'Words per sentence, on average' }, 'Per sentence'), pa('th', {}, 'Dialogue'))),
      pa('tbody', {}, chapters.map((c) => pa('tr', { class: standout.has(c.label) ? 'pa-standout' : null },
        pa('th', { scope: 'row' }, c.label), pa('td', {}, paNum(c.words)), pa('td', {}, paOneDecimal(c.avgSentence)),
        pa('td', {}, `${Math.round(paNum0(c.dialoguePct))}%`))))));
    out.push(pa('p', { class: 'pa-say' }, paButton('less', 'Show only the ones that stand out', { data: { check: 'pacing' } })));
  } else {
    out.push(pa('p', { class: 'pa-say' }, paButton('more', `Show all ${paNum(chapters.length)} chapters`, { data: { check: 'pacing' } })));
  }
  out.push(paWrongBreaks(ctx));
  return out;
}

// The line naming where a check's data comes from; it opens the data's notices.
function paNoticeLine(part, label) {
  return pa('p', { class: 'pa-note' }, paButton('notice', label, { data: { part }, title: 'Its notice and licence' }));
}

// A check that could not run says why, and offers to check again.
function paUnavailableBody(reason) {
  const { words, detail } = proseUnavailableWords(reason);
  return [paLine(`Not checked: ${words}${detail ? ` (${detail})` : ''}.`), pa('p', { class: 'pa-say' }, paButton('scan-again', 'Scan again'))];
}

// A check's body: its findings, or its "none" line, or why it could not run.
function paBody(check, entry, ctx) {
  const body = PROSE_BODIES[check];
  const e = entry && typeof entry === 'object' ? entry : {};
  if (!body) return null;
  const unavailable = proseUnavailableReason(e);
  let shown;
  if (unavailable !== null) shown = paUnavailableBody(unavailable);
  else if (body.none === null || (body.found ? body.found(e) : paTotal(e) > 0)) shown = body.show(e, ctx);
  else shown = paLine(typeof body.none === 'function' ? body.none(e, ctx) : body.none || PA_NONE);
  return pa('div', { class: 'pa-body' }, shown, body.after ? body.after(e, ctx) : null);
}
