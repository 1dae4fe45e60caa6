'use strict';
// -ly adverbs outside dialogue, each with a stronger verb to try where the
// verb and adverb pair has one, put in the writer's own form and tense.

let LY_EXCLUDE = new Set(('only family friendly likely unlikely early ugly silly lovely lonely holy poly reply replies '
  + 'replied supply supplies supplied apply applies applied imply implies implied rally rallies rallied bully bullies '
  + 'bullied jelly belly ally allies allied assembly anomaly monopoly melancholy homily chilly hilly oily curly burly '
  + 'manly sly fly rely relies relied ply homely timely costly deadly lively elderly stately kindly ghastly ghostly '
  + 'leisurely cowardly orderly scholarly worldly yearly daily weekly monthly recently finally eventually previously '
  + 'currently usually originally initially lately firstly secondly lastly subsequently formerly presently '
  + 'occasionally frequently rarely normally generally typically constantly repeatedly regularly shortly emily lily '
  + 'lilly molly holly kelly sally polly dolly billy willy wally beverly kimberly shelly carly nelly tilly milly elly '
  + 'ely reilly emely butterfly folly earthly heavenly surly sickly shapely prickly woolly wooly motherly fatherly '
  + 'brotherly sisterly womanly courtly slovenly unfriendly unholy unlovely unworldly disorderly unseemly seemly comely '
  + 'beastly saintly princely lordly kingly queenly godly ungodly miserly measly gangly wobbly bubbly wrinkly crinkly '
  + 'sparkly smelly jolly gully filly tally dally sully comply multiply frilly hourly nightly quarterly fortnightly '
  + 'unruly unsightly sprightly portly pearly lowly neighbourly neighborly matronly maidenly gentlemanly soldierly wily '
  + 'scaly unmanly unkindly mannerly niggardly brambly grisly grizzly doily bodily').split(' '));

let ADVERB_RE = /[A-Za-z\u00C0-\u024F]+/g;

function isLyExcluded(w) {
  return LY_EXCLUDE.has(w) || proseTables().lyExcludeMore.has(w);
}

// The -ly words a text writes with a capital mid-sentence, in small letters (a line at a time).
const proseLineLyCapitals = paragraphMemo((line) => {
  const out = [];
  for (const m of line.matchAll(/[A-Z][a-z\u00C0-\u024F]*ly\b/g)) if (!atSentenceStart(line, m.index)) out.push(m[0].toLowerCase());
  return out;
});

function lyCapitals(text) {
  const all = new Set();
  byLine(text, proseLineLyCapitals, (words) => {
    for (const w of words) all.add(w);
  });
  return [...all];
}

function adverbFindings(text, opts) {
  const o = opts || {};
  const full = typeof o.full === 'string' && o.full.length === text.length ? o.full : text;
  const ranges = dialogueQuotes(full).ranges;
  const cursor = { i: 0 };
  const names = proseNamesOf(full, o);
  const capitals = new Set(lyCapitals(full));
  if (o.book && Array.isArray(o.book.lyCapitals)) for (const w of o.book.lyCapitals) capitals.add(String(w).toLowerCase());
  const found = [];
  for (const m of full.matchAll(ADVERB_RE)) {
    const word = m[0];
    if (!/ly$/i.test(word)) continue;
    if (proseInRanges(ranges, cursor, m.index)) continue;
    const lower = word.toLowerCase();
    if (isLyExcluded(lower)) continue;
    if (/^[A-Z\u00C0-\u00DE][a-z\u00DF-\u024F]/.test(word) && (names.has(lower) || capitals.has(lower) || !atSentenceStart(full, m.index))) continue;
    const start = m.index;
    const end = start + word.length;
    const tried = strongerVerbTry(full, start, end, word);
    const f = { start, end, kind: 'word', keys: [lower, (tried ? '#try ' : '#other ') + lower] };
    if (tried) {
      f.note = tried.note;
      f.edit = tried.edit;
    }
    found.push(f);
  }
  return proseHooked('adverbs', text, found);
}

// ---- the stronger verb ----

let SV_LITTLE = new Set(('up down off out away around round over back in on about along across through past forward '
  + 'aside').split(' '));
let SV_OBJECTS = new Set(['her', 'him', 'it', 'them', 'me', 'us', 'you', 'himself', 'herself', 'itself', 'themselves', 'myself']);
let SV_DET = new Set(('the a an his her their my your its our this that these those one some every each').split(' '));
let SV_KEEPS = new Set(['down', 'across', 'through', 'along', 'past', 'away', 'back', 'forward', 'out', 'into', 'toward', 'towards']);
let SV_AUX = new Set(("had has have would could should will can might must did didn't was were is are been be not never "
  + 'just also still only now then all').split(' '));
let SV_BE = new Set(['was', 'were', 'is', 'are', 'been', 'be', 'being', 'get', 'got', 'gets', 'getting']);
let SV_DOERS = new Set(['he', 'she', 'they', 'i', 'we', 'you', 'who', 'and', 'then', 'but', 'to', ',', '"', '\u201C', '\u201D',
  '\u2018', '\u2019', '\u2014']);
let SV_LOOK_AT = new Set(('at into up down around round about over through out across away back toward towards after on '
  + 'upon from').split(' '));
let SV_DROPS_AT = new Set(('watch contemplate scrutinize scrutinise study eye examine observe survey regard clutch grasp '
  + 'clasp peck').split(' '));
let SV_BECOME_AFTER = new Set(('and to toward towards on upon from away around round back aside about over up down in out '
  + 'into within inside her him them me us you it his their').split(' '));
let PAST_SAME = new Set(['put', 'set', 'cut', 'hit', 'shut', 'cast', 'thrust', 'burst', 'spread', 'let', 'hurt', 'shed']);
let IRREGULAR_PAST = new Map(Object.entries({
  creep: 'crept', fling: 'flung', sling: 'slung', slink: 'slunk', stride: 'strode', swing: 'swung', shake: 'shook',
  hurtle: 'hurtled', fly: 'flew', run: 'ran', swim: 'swam', spring: 'sprang', sneak: 'snuck', bite: 'bit', strike: 'struck',
  sting: 'stung', grind: 'ground', weep: 'wept', leap: 'leapt', dive: 'dove', drive: 'drove', ride: 'rode', shoot: 'shot',
  throw: 'threw', tear: 'tore', freeze: 'froze', sink: 'sank', stick: 'stuck', hold: 'held', slide: 'slid', fall: 'fell',
  burst: 'burst', thrust: 'thrust', draw: 'drew', cut: 'cut', cling: 'clung', hang: 'hung', rend: 'rent', spit: 'spat',
  sweep: 'swept', dig: 'dug', bind: 'bound', break: 'broke', blow: 'blew', flee: 'fled', tread: 'trod', lay: 'laid',
  speed: 'sped', catch: 'caught', withdraw: 'withdrew', sit: 'sat', stand: 'stood', hit: 'hit', put: 'put', set: 'set',
  shut: 'shut', cast: 'cast', stink: 'stank', strut: 'strutted',
}));
const SV_MARKS = /^[,.;:!?"\u201C\u201D\u2018\u2019\u2014]$/;
const SV_TOKEN = /[A-Za-z']+|[,.;:!?"\u201C\u201D\u2018\u2019\u2014]/g;
const SV_BEFORE = 80;
const SV_AFTER = 40;
const SV_TRIES = 3;

function svTokens(text, from, to) {
  const out = [];
  for (const m of text.slice(from, to).matchAll(SV_TOKEN)) out.push({ t: m[0], low: m[0].toLowerCase(), start: from + m.index, end: from + m.index + m[0].length });
  return out;
}

const svIsWord = (tok) => !!tok && /^[A-Za-z']+$/.test(tok.t);
const svIsMark = (tok) => !!tok && SV_MARKS.test(tok.t);
const svPastForm = (w) => /ed$/.test(w) || [...IRREGULAR_PAST.values()].includes(w) || FORMS_IRREGULAR.has(w);

// Whether a person does the verb: walking back from it over auxiliaries.
function svPersonDoes(before, verbLow, adverbFirst) {
  let i = before.length - 1;
  let passedBe = false;
  while (i >= 0 && svIsWord(before[i]) && SV_AUX.has(before[i].low)) {
    if (SV_BE.has(before[i].low)) passedBe = true;
    i--;
  }
  const past = svPastForm(verbLow);
  if (i < 0) return false;
  if (past && passedBe) return false;
  const reached = before[i];
  if (past && i === before.length - 1) {
    if (/^[,"\u201C\u201D\u2018\u2019\u2014]$/.test(reached.t)) return false;
    if (adverbFirst && ['and', 'then', 'but', 'to'].includes(reached.low)) return false;
  }
  if (SV_DOERS.has(reached.low)) return true;
  if (svIsWord(reached) && wordFact('kind', reached.low) === 'person') return true;
  return svIsWord(reached) && /^[A-Z]/.test(reached.t) && !SV_DET.has(reached.low) && !['it', 'there', 'this', 'that'].includes(reached.low);
}

// Whether `form` is a form of `lemma`.
function svInflects(form, lemma) {
  if (form === lemma || FORMS_IRREGULAR.get(form) === lemma || IRREGULAR_PAST.get(lemma) === form) return true;
  if (lemma === 'say' && form === 'said') return true;
  const ends = ['s', 'es', 'd', 'ed', 'ing'].map((e) => lemma + e);
  const last = lemma[lemma.length - 1];
  ends.push(lemma + last + 'ed', lemma + last + 'ing');
  if (lemma.endsWith('e')) ends.push(lemma.slice(0, -1) + 'ing');
  if (/[^aeiou]y$/.test(lemma)) ends.push(lemma.slice(0, -1) + 'ies', lemma.slice(0, -1) + 'ied');
  return ends.includes(form);
}

function svDoubles(verb) {
  return verb === 'strut' || (verb.length <= 4 && /[^aeiou][aeiou][bdgmnprt]$/.test(verb));
}

// A try put in the writer's form (plain, -ing, -s or past).
function verbLike(tryVerb, form, lemma) {
  const v = tryVerb;
  if (form === lemma && !PAST_SAME.has(lemma)) return v;
  if (form.endsWith('ing') && form !== lemma) {
    if (v.endsWith('e') && !v.endsWith('ee')) return v.slice(0, -1) + 'ing';
    return (svDoubles(v) ? v + v[v.length - 1] : v) + 'ing';
  }
  if (/s$/.test(form) && form !== lemma && !/(?:ed|ss)$/.test(form)) {
    if (/(?:s|x|z|ch|sh)$/.test(v)) return v + 'es';
    if (/[^aeiou]y$/.test(v)) return v.slice(0, -1) + 'ies';
    return v + 's';
  }
  if (IRREGULAR_PAST.has(v)) return IRREGULAR_PAST.get(v);
  if (v.endsWith('e')) return v + 'd';
  if (/[^aeiou]y$/.test(v)) return v.slice(0, -1) + 'ied';
  return (svDoubles(v) ? v + v[v.length - 1] : v) + 'ed';
}

function svLemmas(form) {
  const out = [FORMS_IRREGULAR.get(form) || (form === 'said' ? 'say' : form)];
  for (const [base, past] of IRREGULAR_PAST) if (past === form && !out.includes(base)) out.push(base);
  for (const c of simpleFormsOf(form)) if (!out.includes(c)) out.push(c);
  return out;
}

function strongerVerbTry(text, start, end, adverb) {
  const lineStart = text.lastIndexOf('\n', start - 1) + 1;
  const lineEnd = text.indexOf('\n', end);
  const before = svTokens(text, Math.max(lineStart, start - SV_BEFORE), start);
  const after = svTokens(text, end, Math.min(lineEnd < 0 ? text.length : lineEnd, end + SV_AFTER));
  const adverbLow = adverb.toLowerCase();
  const next = after[0];
  const nextLow = next ? next.low : '';
  const candidates = [];
  const b1 = before[before.length - 1];
  const b2 = before[before.length - 2];
  if (svIsWord(b1)) {
    candidates.push({ verb: b1, at: before.length - 1, first: true,
      little: SV_LITTLE.has(nextLow) ? nextLow : null, object: SV_OBJECTS.has(nextLow) ? next : null, between: null });
  }
  if (svIsWord(b2) && svIsWord(b1) && (SV_OBJECTS.has(b1.low) || SV_LITTLE.has(b1.low))) {
    candidates.push({ verb: b2, at: before.length - 2, first: true,
      little: SV_LITTLE.has(b1.low) ? b1.low : SV_LITTLE.has(nextLow) ? nextLow : null,
      object: SV_OBJECTS.has(b1.low) ? b1 : null, between: b1 });
  }
  if (svIsWord(next)) {
    const then = after[1];
    candidates.push({ verb: next, at: -1, first: false, little: null,
      object: then && (SV_OBJECTS.has(then.low) || SV_DET.has(then.low)) ? then : null, between: null });
  }
  const table = proseTables().strongerVerbs;
  const parts = proseTables().strongerVerbParts;
  for (const c of candidates) {
    if (c.little && !SV_KEEPS.has(c.little)) continue;
    const form = c.verb.low;
    const lead = c.first ? before.slice(0, c.at) : before.slice(0, before.length).filter((t) => t.end <= start);
    if (!c.first && before.length >= 2 && before.slice(-2).some((t) => SV_DET.has(t.low))) continue;
    if (!svPersonDoes(lead, form, !c.first)) continue;
    const afterPair = c.first ? after[0] : after[1];
    for (const lemma of svLemmas(form)) {
      if (c.first && ['look', 'appear', 'seem', 'sound', 'feel'].includes(lemma) && !(next && (SV_LOOK_AT.has(nextLow) || svIsMark(next)))) continue;
      if (!svInflects(form, lemma)) continue;
      if (lemma === 'turn' && afterPair && !svIsMark(afterPair) && !SV_BECOME_AFTER.has(afterPair.low)) continue;
      if (lemma === 'hold' && afterPair && afterPair.low === 'that') continue;
      const listed = table.get(`${lemma} ${adverbLow}`);
      if (!listed) continue;
      let tries = listed.filter((t) => (!c.object || t.object) && (!c.little || (parts.get(t.verb) && parts.get(t.verb).has(c.little))));
      if (c.first && next && SV_LITTLE.has(nextLow) && nextLow !== 'at') tries = tries.filter((t) => !SV_DROPS_AT.has(t.verb));
      if (tries.length === 0) continue;
      const chosen = tries.slice(0, SV_TRIES);
      const words = chosen.map((t) => verbLike(t.verb, form, lemma));
      const spanStart = c.first ? c.verb.start : start;
      const spanEnd = c.first ? end : c.verb.end;
      const kept = c.between ? ' ' + c.between.t : '';
      const capital = /^[A-Z]/.test(text[spanStart]);
      const choices = words.map((w) => (capital ? w[0].toUpperCase() + w.slice(1) : w) + kept);
      const leadText = c.first ? `${c.verb.t} ${adverb}` : `${adverb} ${c.verb.t}`;
      const shown = c.first ? `${c.verb.t}${kept} ${adverb}` : `${adverb} ${c.verb.t}`;
      return {
        note: `${shown}: try ${words.join(', ')}`,
        edit: { start: spanStart, end: spanEnd, choices, lead: leadText, tries: chosen.map((t) => t.verb) },
      };
    }
  }
  return null;
}
