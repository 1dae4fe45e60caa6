'use strict';
// Today's words: which paragraphs of the shown document were written or
// changed today (and on the last day worked on before), kept as one short
// code per paragraph as the text was at the start of the day, and how many
// words were revised, removed and added today, kept as one code per word.
// Neither record keeps the writer's words. The pure rules come first; the
// storage and the page's cards after them.

const PARAS_KEEP_DAYS = 30;
const WORDS_DOCS_KEPT = 5;
const WORDS_KEEP_DAYS = 7;
const WORDS_SAVE_MS = 30000;
const TODAY_SCENES_NAMED = 4;
const TODAY_SLICE_MS = 15;
const TODAY_PARAS_KEY = 'parasToday_';
const TODAY_DRIVE_KEY = 'parasDrive_';
const TODAY_WORDS_KEY = 'wordsToday_';
const TODAY_SUMS_KEY = 'wordsTodaySums';
const TODAY_DOCS_KEY = 'wordsTodayDocs';

// ---- paragraph codes ----

const todayLineFacts = paragraphMemo((line) => (HAS_LETTER_OR_DIGIT.test(line)
  ? { code: textHash(line.replace(/\s+/g, ' ').trim()), words: proseLineWordCount(line) }
  : { code: null, words: proseLineWordCount(line) }));

// A line's paragraph code (white space runs made one space, trimmed), or
// null for a line without a letter or digit, which is no paragraph here.
function lineTodayHash(line) {
  return todayLineFacts(String(line)).code;
}

// Codes the lines from `from` on (paragraph and word codes, both kept per
// line) until `ms` have passed; answers where it stopped (the count when
// done). A first read of a long book is coded a slice at a time this way,
// so no task holds the page long; the whole-text passes after it find every
// line kept.
function todayCodeSlice(lines, from, ms, now) {
  const until = now() + ms;
  let i = from;
  while (i < lines.length) {
    todayLineFacts(lines[i]);
    lineWordCodes(lines[i]);
    i += 1;
    if ((i & 63) === 0 && now() >= until) break;
  }
  return i;
}

// The text's paragraphs as {code, start, end} (word positions, the checks'
// word rule), in one sweep over the lines.
function todayParagraphList(text) {
  const list = [];
  let words = 0;
  byLine(String(text), todayLineFacts, (facts) => {
    if (facts.code !== null) list.push({ code: facts.code, start: words, end: words + facts.words });
    words += facts.words;
  });
  return list;
}

function todayIsDay(d) {
  return typeof d === 'string' && utilDayParts(d) !== null;
}

function todayIsCodes(h) {
  return Array.isArray(h) && h.every((c) => typeof c === 'string');
}

// A stored read {d, t, h}; t may be missing when `needTime` is false.
function todayCleanRead(v, needTime) {
  if (!v || typeof v !== 'object' || !todayIsDay(v.d) || !todayIsCodes(v.h)) return null;
  const hasTime = typeof v.t === 'number' && Number.isFinite(v.t);
  if (needTime && !hasTime) return null;
  return hasTime ? { d: v.d, t: v.t, h: v.h } : { d: v.d, h: v.h };
}

// The stored paragraph record {base, last, prev}, or null when unusable.
function cleanParasRecord(v) {
  if (!v || typeof v !== 'object') return null;
  const base = todayCleanRead(v.base, false);
  const last = todayCleanRead(v.last, false);
  if (!base || !last) return null;
  const prev = todayCleanRead(v.prev, false);
  return prev ? { base, last, prev: { d: prev.d, h: prev.h } } : { base, last };
}

// Another computer's summary {b, l, p?}; anything not so shaped is no summary.
function cleanParasDrive(v) {
  if (!v || typeof v !== 'object') return null;
  const b = todayCleanRead(v.b, true);
  const l = todayCleanRead(v.l, true);
  if (!b || !l) return null;
  if (v.p === undefined || v.p === null) return { b, l, p: null };
  const p = todayCleanRead(v.p, false);
  return p ? { b, l, p: { d: p.d, h: p.h } } : null;
}

function todaySameCodes(a, b) {
  if (a.length !== b.length) return false;
  const seen = new Set(a);
  return b.every((c) => seen.has(c));
}

// The paragraph record after a read: {record, newDay}. ctx: {today, now,
// zeroStart (the document's day started at 0 words)}.
function parasAfterRead(stored, drive, codes, ctx) {
  const { today, now, zeroStart } = ctx;
  const had = cleanParasRecord(stored);
  const newDay = !had || had.last.d !== today;
  let base;
  let prev = had && had.prev ? had.prev : null;
  if (!had) {
    base = { d: today, t: now, h: zeroStart ? [] : codes.slice() };
  } else if (had.last.d !== today) {
    if (!todaySameCodes(had.last.h, had.base.h)) {
      const before = new Set(had.base.h);
      prev = { d: had.last.d, h: had.last.h.filter((c) => !before.has(c)) };
    }
    base = zeroStart ? { d: today, t: now, h: [] } : had.last;
  } else {
    base = had.base;
  }
  const other = cleanParasDrive(drive);
  if (other && !(zeroStart && base.h.length === 0 && base.d === today)) {
    // Their reads made before today, later than ours (a base taken today is
    // no read from before today at all).
    let best = null;
    for (const read of [other.b, other.l]) {
      if (read.d >= today) continue;
      if (base.d !== today && typeof base.t === 'number' && read.t <= base.t) continue;
      if (best === null || read.t > best.t) best = read;
    }
    if (best) base = best;
    if (other.p && other.p.d < today && (!prev || other.p.d > prev.d)) prev = other.p;
  }
  const record = { base, last: { d: today, t: now, h: codes.slice() } };
  if (prev) record.prev = prev;
  return { record, newDay };
}

function todayRangeOf(p) {
  return { start: p.start, end: p.end };
}

// Today's word ranges (paragraphs whose codes were not in the text at the
// start of today) and lastTime {d, parts} (the last day's paragraphs still
// there unchanged since), or null without an earlier day worked on.
function todayRangesFrom(paras, record, today) {
  const base = new Set(record.base.h);
  const parts = paras.filter((p) => p.end > p.start && !base.has(p.code)).map(todayRangeOf);
  let lastTime = null;
  if (record.prev && record.prev.d < today) {
    const made = new Set(record.prev.h);
    lastTime = { d: record.prev.d, parts: paras.filter((p) => p.end > p.start && made.has(p.code) && base.has(p.code)).map(todayRangeOf) };
  }
  return { parts, lastTime };
}

// The paragraph records of other documents not read for more than 30 days:
// the storage keys to remove (their other computers' summaries with them).
function parasKeysToPrune(area, doc, today) {
  const out = [];
  for (const key of Object.keys(area || {})) {
    if (!key.startsWith(TODAY_PARAS_KEY)) continue;
    const docKey = key.slice(TODAY_PARAS_KEY.length);
    if (docKey === doc) continue;
    const record = cleanParasRecord(area[key]);
    const age = record ? daysBetween(record.last.d, today) : NaN;
    if (!(age <= PARAS_KEEP_DAYS)) out.push(key, TODAY_DRIVE_KEY + docKey);
  }
  return out;
}

// ---- word codes and revisions ----

const TODAY_NO_COUNTS = Object.freeze({ revised: 0, removed: 0, added: 0 });

function todayCount(v) {
  return typeof v === 'number' && Number.isFinite(v) && v > 0 ? Math.round(v) : 0;
}

function todayCleanCounts(v) {
  const c = v && typeof v === 'object' ? v : {};
  return { revised: todayCount(c.revised), removed: todayCount(c.removed), added: todayCount(c.added) };
}

function todayCleanCopyPart(v) {
  return v && typeof v === 'object' && todayIsDay(v.d) && typeof v.c === 'string' ? v : null;
}

// A stored word copy {base {d, c, k?, kc?}, last {d, c}, prev? {d, c}}, or null.
function cleanWordsCopy(v) {
  if (!v || typeof v !== 'object') return null;
  const last = todayCleanCopyPart(v.last);
  if (!last) return null;
  const out = { last: { d: last.d, c: last.c } };
  const base = todayCleanCopyPart(v.base);
  if (base) {
    out.base = { d: base.d, c: base.c };
    if (todayCount(base.k) > 0) out.base.k = todayCount(base.k);
    if (base.kc && typeof base.kc === 'object') out.base.kc = todayCleanCounts(base.kc);
  }
  const prev = todayCleanCopyPart(v.prev);
  if (prev) out.prev = { d: prev.d, c: prev.c };
  return out;
}

function todayAddCounts(a, b) {
  return { revised: a.revised + b.revised, removed: a.removed + b.removed, added: a.added + b.added };
}

// The word copy after a read and today's numbers: {copy, fresh (a new day
// or a new copy), counts, dayWords (today's revised words for the record),
// since ({d, c} of the start of the last day worked on) or null}.
// ctx: {today, carried (today's counts of a copy let go) or null,
// recordRevised (today's revised words in the shown record)}.
function wordsAfterRead(stored, now, ctx) {
  const { today } = ctx;
  const had = cleanWordsCopy(stored);
  let fresh = false;
  let base;
  let prev = had && had.prev ? had.prev : null;
  if (!had) {
    fresh = true;
    base = { d: today, c: now };
    const carried = ctx.carried ? todayCleanCounts(ctx.carried) : null;
    if (carried) {
      const k = carried.revised + carried.removed;
      if (k > 0) base.k = k;
      base.kc = carried;
    } else if (todayCount(ctx.recordRevised) > 0) {
      base.k = todayCount(ctx.recordRevised);
    }
  } else if (had.last.d !== today) {
    fresh = true;
    if (had.base && had.base.c !== had.last.c) prev = { d: had.last.d, c: had.base.c };
    base = { d: today, c: had.last.c };
  } else {
    base = had.base || { d: today, c: now };
  }
  let counts = base.c === now ? { ...TODAY_NO_COUNTS } : revisionCounts(base.c, now);
  if (base.d === today && base.kc) counts = todayAddCounts(counts, base.kc);
  const dayWords = counts.revised + counts.removed + (base.d === today && !base.kc && base.k ? base.k : 0);
  const copy = { base, last: { d: today, c: now } };
  if (prev) copy.prev = prev;
  const since = prev && prev.d < today ? { d: prev.d, c: prev.c } : null;
  return { copy, fresh, counts, dayWords, since };
}

// Today's sums with this document's counts, other days' sums dropped.
function wordsSumsWith(sums, doc, counts, today) {
  const out = {};
  for (const [key, v] of Object.entries(sums && typeof sums === 'object' ? sums : {})) {
    if (v && typeof v === 'object' && v.d === today) out[key] = v;
  }
  out[doc] = { d: today, ...counts };
  return out;
}

// The documents whose word copies stay after `doc` is read today: {docs,
// drop}. A copy stays when read today, or read within the last 7 days and
// among the latest 5 read (this one included).
function wordsDocsKept(docs, doc, today) {
  const read = {};
  for (const [key, d] of Object.entries(docs && typeof docs === 'object' ? docs : {})) if (todayIsDay(d)) read[key] = d;
  read[doc] = today;
  const order = Object.keys(read).sort((a, b) => (a === doc ? -1 : b === doc ? 1 : read[b].localeCompare(read[a]) || a.localeCompare(b)));
  const kept = {};
  const drop = [];
  order.forEach((key, i) => {
    const age = daysBetween(read[key], today);
    if (age <= 0 || (i < WORDS_DOCS_KEPT && age < WORDS_KEEP_DAYS)) kept[key] = read[key];
    else drop.push(key);
  });
  return { docs: kept, drop };
}

// ---- the summaries ----

function todayPlural(n, one, many) {
  return `${fmtNum(n)} ${n === 1 ? one : many}`;
}

// A scene's short name: "Ch. 4" for a chapter of one scene, else
// "Ch. 4 · Scene 2", with ": <its name>" when its heading names it.
function sceneShortName(chapter, scene, index) {
  const short = chapterShort(chapter.label);
  if (!Array.isArray(chapter.scenes) || chapter.scenes.length <= 1) return short;
  const named = scene.kind === 'heading' && typeof scene.label === 'string' && scene.label.trim() !== '';
  return `${short} \u00b7 Scene ${index + 1}${named ? `: ${scene.label.trim()}` : ''}`;
}

function todayOverlaps(range, start, end) {
  const e = typeof end === 'number' ? end : Infinity;
  return range.start < e && start < range.end;
}

// The scenes the ranges fall in, by short name: up to 4 named, joined with
// " and " before the last; more: the first 3 and " and <n> more". '' for none.
function scenesListed(ranges, chapters) {
  const names = [];
  const list = Array.isArray(ranges) ? ranges : [];
  for (const chapter of Array.isArray(chapters) ? chapters : []) {
    (chapter.scenes || []).forEach((scene, i) => {
      if (list.some((r) => todayOverlaps(r, scene.start, scene.end))) names.push(sceneShortName(chapter, scene, i));
    });
  }
  if (names.length === 0) return '';
  if (names.length > TODAY_SCENES_NAMED) return `${names.slice(0, 3).join(', ')} and ${names.length - 3} more`;
  if (names.length === 1) return names[0];
  return `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`;
}

function todayRevisionWords(counts) {
  const c = todayCleanCounts(counts);
  const out = [];
  if (c.revised > 0) out.push(todayPlural(c.revised, 'word revised', 'words revised'));
  if (c.removed > 0) out.push(c.revised > 0 ? `${fmtNum(c.removed)} removed` : todayPlural(c.removed, 'word removed', 'words removed'));
  if (c.added > 0) out.push(`${fmtNum(c.added)} new`);
  return out;
}

// The day's line after its lead ("Today you" or "Since yesterday, you").
function todayDayLine(lead, parts, counts, scenes) {
  const list = Array.isArray(parts) ? parts : [];
  const c = todayCleanCounts(counts);
  if (list.length === 0) return c.removed > 0 ? `${lead} removed ${todayPlural(c.removed, 'word', 'words')}.` : '';
  const words = list.reduce((sum, r) => sum + Math.max(0, r.end - r.start), 0);
  let line = `${lead} wrote or changed ${todayPlural(list.length, 'paragraph', 'paragraphs')} (${todayPlural(words, 'word', 'words')})`;
  if (scenes) line += `, in ${scenes}`;
  const revised = todayRevisionWords(c);
  if (revised.length > 0) line += `: ${revised.join(', ')}`;
  return line + '.';
}

function todaySummaryOf(parts, counts, scenes) {
  return todayDayLine('Today you', parts, counts, scenes);
}

function sinceSummaryOf(dayName, parts, counts, scenes) {
  const lead = dayName === 'yesterday' ? 'Since yesterday' : `Since ${dayName}`;
  return todayDayLine(`${lead}, you`, parts, counts, scenes);
}

// Ranges in order with overlapping or touching ones joined.
function todayMergedRanges(a, b) {
  const all = [...(a || []), ...(b || [])].map(todayRangeOf).sort((x, y) => x.start - y.start);
  const out = [];
  for (const r of all) {
    const last = out[out.length - 1];
    if (last && r.start <= last.end) last.end = Math.max(last.end, r.end);
    else out.push(r);
  }
  return out;
}

// "today" when today's ranges overlap the scene, "last" for the last day's, else null.
function workedOnIn(worked, scene) {
  if (!worked || !scene) return null;
  if ((worked.today || []).some((r) => todayOverlaps(r, scene.start, scene.end))) return 'today';
  if (worked.last && (worked.last.parts || []).some((r) => todayOverlaps(r, scene.start, scene.end))) return 'last';
  return null;
}

// The writer's own ticks made today: {boxes, words}.
function ticksMadeToday(sceneTicks, today) {
  let boxes = 0;
  for (const byPass of Object.values(ticksMap(sceneTicks))) {
    for (const t of Object.values(ticksMap(byPass))) if (t && typeof t === 'object' && !t.a && t.d === today) boxes += 1;
  }
  return { boxes, words: tickProgress([], sceneTicks, today).today };
}

function revisedTodayText(ticks) {
  if (!ticks || ticks.boxes <= 0) return 'Nothing ticked yet today.';
  return `Ticked today: ${todayPlural(ticks.boxes, 'box', 'boxes')} in the grid, ${todayPlural(ticks.words, 'word', 'words')}.`;
}
