'use strict';
// The Edit tab's ticks: how much of the book each pass has been through.

// A share of the book as the Edit tab writes it: "0%", "under 0.1%", one
// decimal under 10, else whole.
function pctText(n) {
  if (!(typeof n === 'number' && n > 0)) return '0%';
  if (n < 0.1) return 'under 0.1%';
  return (n < 10 ? n.toFixed(1) : String(Math.round(n))) + '%';
}

const TICK_PASSES = [1, 2, 3, 4, 5];
const UNTICKED_MAX = 500;
const TICK_PACE_DAYS = 14;
const FINAL_DRAFT_CHAPTERS = 3;

function ticksMap(v) {
  return v && typeof v === 'object' && !Array.isArray(v) ? v : {};
}

function isTicked(sceneTicks, key, pass) {
  if (typeof key !== 'string' || key === '') return false;
  const t = ticksMap(sceneTicks)[key];
  return Boolean(t && typeof t === 'object' && t[pass]);
}

// Structure (pass 1) goes by chapter: its own tick, or, for ticks made
// before chapters had keys, every one of its scenes. Passes 2 to 5 go by
// scene: a chapter is done when it has scenes and all are.
function chapterDone(sceneTicks, chapter, pass) {
  const scenes = Array.isArray(chapter.scenes) ? chapter.scenes : [];
  if (pass === 1) {
    if (isTicked(sceneTicks, chapter.key, 1)) return true;
    return scenes.length > 0 && scenes.every((s) => isTicked(sceneTicks, s.key, 1));
  }
  return scenes.length > 0 && scenes.every((s) => isTicked(sceneTicks, s.key, pass));
}

function sceneDone(sceneTicks, chapter, scene, pass) {
  if (pass === 1) return chapterDone(sceneTicks, chapter, 1);
  return isTicked(sceneTicks, scene.key, pass);
}

function tickWords(n) {
  return typeof n === 'number' && Number.isFinite(n) && n > 0 ? n : 0;
}

// A tick made by hand: some pass of it without the green checks' mark.
function tickByHand(tick) {
  return Object.values(ticksMap(tick)).some((t) => t && typeof t === 'object' && !t.a);
}

// {all, ticked, perPass (words per pass 1-5), today}: all is five passes over
// every scene's words; today counts only the ticks made by hand today.
function tickProgress(chapters, sceneTicks, today) {
  const perPass = { 1: 0, 2: 0, 3: 0, 4: 0, 5: 0 };
  let all = 0;
  for (const c of chapters) {
    for (const s of c.scenes || []) {
      const w = tickWords(s.words);
      all += 5 * w;
      for (const p of TICK_PASSES) if (sceneDone(sceneTicks, c, s, p)) perPass[p] += w;
    }
  }
  let todayWords = 0;
  for (const byPass of Object.values(ticksMap(sceneTicks))) {
    for (const t of Object.values(ticksMap(byPass))) {
      if (t && typeof t === 'object' && !t.a && t.d === today) todayWords += tickWords(t.w);
    }
  }
  const ticked = TICK_PASSES.reduce((sum, p) => sum + perPass[p], 0);
  return { all, ticked, perPass, today: todayWords };
}

// The pace for the estimate: the words of the hand ticks added up day by
// day (a running total) over the last 14 days that have ticks.
function tickProgressByDay(sceneTicks) {
  const byDay = {};
  for (const byPass of Object.values(ticksMap(sceneTicks))) {
    for (const t of Object.values(ticksMap(byPass))) {
      if (!t || typeof t !== 'object' || t.a || typeof t.d !== 'string' || !utilDayParts(t.d)) continue;
      byDay[t.d] = (byDay[t.d] || 0) + tickWords(t.w);
    }
  }
  const days = Object.keys(byDay).sort().slice(-TICK_PACE_DAYS);
  let sum = 0;
  return days.map((d) => {
    sum += byDay[d];
    return { d, words: sum };
  });
}

function tickShare(words, all) {
  return all > 0 ? Math.min(100, (words / all) * 100) : 0;
}

// The Edit tab's line of passes: each pass's words over a fifth of all.
function tickPassLine(progress) {
  if (progress.all > 0 && progress.ticked >= progress.all) return 'Every pass is ticked on the whole book.';
  if (progress.ticked <= 0) return 'Tick a scene in Bird\u2019s Eye below when a pass is done on it.';
  const fifth = progress.all / 5;
  const parts = TICK_PASSES.map((p) => `Pass ${p}: ${pctText(tickShare(progress.perPass[p], fifth))}`);
  return `${parts.join(' \u00b7 ')} of the book. Edited counts all five passes, so each pass is a fifth of it.`;
}

// "No full pass yet." or "Last full pass: <day>", with how the checks moved
// since the one before when both have lights.
function fullPassLine(fullPasses, dayText, change) {
  const list = Array.isArray(fullPasses) ? fullPasses.filter((f) => f && typeof f.d === 'string') : [];
  if (list.length === 0) return 'No full pass yet.';
  const last = list[list.length - 1];
  let line = `Last full pass: ${dayText(last.d)}`;
  const before = list[list.length - 2];
  if (before && before.l && last.l) {
    const c = change(before.l, last.l);
    const n = c.better.length;
    line += ` (since the one before: ${n} ${n === 1 ? 'check' : 'checks'} better, ${c.worse.length} worse)`;
  }
  return line;
}

// Pass by pass, the first chapter (pass 1) or scene (the others) with a key
// that isn't done; null when every pass is ticked.
function findNextUp(chapters, sceneTicks) {
  for (const pass of TICK_PASSES) {
    for (let c = 0; c < chapters.length; c++) {
      const ch = chapters[c];
      const scenes = ch.scenes || [];
      if (pass === 1) {
        if (ch.key && !chapterDone(sceneTicks, ch, 1)) return { pass, c, s: 0, label: nextUpLabel(ch, -1) };
        continue;
      }
      for (let s = 0; s < scenes.length; s++) {
        if (scenes[s].key && !isTicked(sceneTicks, scenes[s].key, pass)) {
          return { pass, c, s, label: nextUpLabel(ch, s) };
        }
      }
    }
  }
  return null;
}

function nextUpLabel(chapter, s) {
  if (chapter.doc) return 'the document';
  const scenes = chapter.scenes || [];
  if (scenes.length > 1 && s >= 0) return `${chapter.label}, scene ${s + 1}`;
  return chapter.label;
}

function tickSlot(key, pass) {
  return `${key}|${pass}`;
}

// When a tick went, so that another computer's copy never brings it back;
// the latest are kept (the record's own limit).
function noteTickGone(ticksGone, key, pass, now) {
  return cleanTicksGone({ ...ticksMap(ticksGone), [tickSlot(key, pass)]: now });
}

// A tick on or off on a copy of the record's ticks {sceneTicks, ticksGone}.
// On: {d, w, at}, `a` 1 when the green checks made it, and the scene's
// fingerprint {h, n, p} when known. Off: the pass goes and is noted gone; a
// scene left with no ticks goes too.
function setTick(state, key, pass, words, on, swept, snap, today, now) {
  const sceneTicks = { ...ticksMap(state.sceneTicks) };
  let ticksGone = ticksMap(state.ticksGone);
  const byPass = { ...ticksMap(sceneTicks[key]) };
  if (on) {
    const tick = { d: today, w: Math.round(tickWords(words)), at: now };
    if (swept) tick.a = 1;
    if (snap && typeof snap.h === 'string') Object.assign(tick, { h: snap.h, n: snap.n, p: snap.p.slice() });
    byPass[pass] = tick;
    sceneTicks[key] = byPass;
  } else if (byPass[pass]) {
    delete byPass[pass];
    ticksGone = noteTickGone(ticksGone, key, pass, now);
    if (Object.keys(byPass).length === 0) delete sceneTicks[key];
    else sceneTicks[key] = byPass;
  }
  return { ...state, sceneTicks, ticksGone };
}

// A box the writer unticks is kept from the green checks; one they tick
// again leaves the list.
function noteHandTick(untickedByHand, key, pass, on) {
  const slot = tickSlot(key, pass);
  const list = (Array.isArray(untickedByHand) ? untickedByHand : []).filter((s) => s !== slot);
  if (!on) list.push(slot);
  return list;
}

// At most 500 boxes unticked by hand (oldest first in the list): past that,
// first those whose scene isn't in the grid (only when the grid fits the
// text, given as gridKeys), then the oldest.
function keepUnticked(untickedByHand, gridKeys) {
  let list = Array.isArray(untickedByHand) ? untickedByHand.slice() : [];
  let over = list.length - UNTICKED_MAX;
  if (over <= 0) return list;
  if (gridKeys) {
    const inGrid = (slot) => gridKeys.has(slot.slice(0, slot.lastIndexOf('|')));
    list = list.filter((slot) => {
      if (over > 0 && !inGrid(slot)) {
        over -= 1;
        return false;
      }
      return true;
    });
  }
  return over > 0 ? list.slice(over) : list;
}

// The day n days before today, by calendar days (a clock change never
// moves it).
function daysAgo(n, today) {
  return statsShiftDay(today, -n);
}

// "yesterday", or the weekday, day and month in the locale.
function workedDayName(day, today, locale) {
  if (day === daysAgo(1, today)) return 'yesterday';
  return datesOfDay(day, { weekday: 'long', day: 'numeric', month: 'long' }, locale);
}

function tickPlural(n, one, many) {
  return `${n} ${n === 1 ? one : many}`;
}

// The ✎ mark's words for a ticked box whose scene changed a lot.
function tickChangeText(kind, pass, day, today, change, locale) {
  let when;
  if (day === today) when = ' today';
  else if (day === daysAgo(1, today)) when = ' yesterday';
  else when = ` on ${workedDayName(day, today, locale)}`;
  const parts = [];
  if (change.changed > 0) {
    parts.push(`${change.about ? 'about ' : ''}${change.changed} of ${tickPlural(change.was, 'paragraph', 'paragraphs')} changed`);
  }
  if (change.added > 0) parts.push(`${change.added} added`);
  if (change.cut > 0) parts.push(`${change.cut} cut`);
  return `You changed this ${kind} after ticking pass ${pass}${when}: ${parts.join(', ')}.`;
}

// How far a scene's pass has come: of the pass's checks not ignored, how many
// are not green (nor nothing to judge) now, against a baseline that only
// ever goes up. Returns {fill, changed, base, left}.
function passProgress(stored, ids, lights) {
  const l = ticksMap(lights);
  const left = (Array.isArray(ids) ? ids : []).filter((id) => l[id] !== 'green' && l[id] !== 'none').length;
  const had = typeof stored === 'number' && Number.isFinite(stored) ? stored : null;
  const base = Math.max(had === null ? 0 : had, left);
  const changed = had === null || base > had;
  return { fill: base > 0 ? (base - left) / base : 0, changed, base, left };
}

// The editing badges' counts: scenes done in all five passes, chapters whose
// scenes all are, and a whole book of at least 3 chapters all clean.
function editBadgeCounts(chapters, sceneTicks) {
  let polishedScenes = 0;
  let cleanChapters = 0;
  for (const c of chapters) {
    const scenes = c.scenes || [];
    let allDone = scenes.length > 0;
    for (const s of scenes) {
      if (TICK_PASSES.every((p) => sceneDone(sceneTicks, c, s, p))) polishedScenes += 1;
      else allDone = false;
    }
    if (allDone) cleanChapters += 1;
  }
  const finalDrafts = !chapters.some((c) => c.doc) && chapters.length >= FINAL_DRAFT_CHAPTERS
    && cleanChapters === chapters.length ? 1 : 0;
  return { polishedScenes, cleanChapters, finalDrafts };
}

const TICK_WORD_NUMBERS = Object.freeze({
  one: 1, two: 2, three: 3, four: 4, five: 5, six: 6, seven: 7, eight: 8, nine: 9, ten: 10,
  eleven: 11, twelve: 12, thirteen: 13, fourteen: 14, fifteen: 15, sixteen: 16, seventeen: 17,
  eighteen: 18, nineteen: 19, twenty: 20, thirty: 30, forty: 40, fifty: 50, sixty: 60,
  seventy: 70, eighty: 80, ninety: 90, hundred: 100,
});
const TICK_ROMAN = /^M{0,3}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})(?![\p{L}\p{N}])/u;
const TICK_ROMAN_VALUES = Object.freeze({ M: 1000, D: 500, C: 100, L: 50, X: 10, V: 5, I: 1 });

function tickRomanValue(s) {
  let n = 0;
  for (let i = 0; i < s.length; i++) {
    const v = TICK_ROMAN_VALUES[s[i]];
    n += i + 1 < s.length && TICK_ROMAN_VALUES[s[i + 1]] > v ? -v : v;
  }
  return n;
}

// The number a chapter label's rest starts with: [value, its length] or null.
function tickLeadingNumber(rest) {
  const digits = /^\d+/.exec(rest);
  if (digits) return [Number(digits[0]), digits[0].length];
  const words = /^([a-z]+)(?:([ -])([a-z]+))?(?![\p{L}\p{N}])/iu.exec(rest);
  if (words) {
    const first = TICK_WORD_NUMBERS[words[1].toLowerCase()];
    const second = words[3] ? TICK_WORD_NUMBERS[words[3].toLowerCase()] : undefined;
    if (first >= 20 && first <= 90 && second !== undefined && second < 10) return [first + second, words[0].length];
    if (first !== undefined) {
      // "one" alone when the word after it is no unit.
      const one = /^[a-z]+(?![\p{L}\p{N}])/iu.exec(rest)[0];
      return [first, one.length];
    }
  }
  const roman = TICK_ROMAN.exec(rest);
  if (roman && roman[0] !== '') return [tickRomanValue(roman[0]), roman[0].length];
  return null;
}

// "Chapter Two: Salt" → "Ch. 2: Salt"; "Chapter mix" → "Ch. mix"; a label
// not starting with "Chapter" is kept.
function chapterShort(label) {
  const m = /^chapter(?:\s+|(?=[^\p{L}\p{N}]|$))(.*)$/isu.exec(String(label));
  if (!m) return String(label);
  const rest = m[1];
  const num = tickLeadingNumber(rest);
  return num ? `Ch. ${num[0]}${rest.slice(num[1])}` : `Ch. ${rest}`;
}

// ---- the grid's rows and keys ----

const TICK_FIRST_WORDS = 8;

// Where each word starts and ends in the last text read.
const tickWordEdges = latestAnswer((text) => {
  const ends = [];
  const starts = manuscriptWordStarts(text, ends);
  return { starts, ends };
});

// The key text of the 8 words from word position `pos`, or, with afterLine,
// of the 8 words after the line that word is on (a heading's line). edges:
// the text's word edges when the caller has them.
function firstWordsAt(text, pos, afterLine, edges = tickWordEdges(text)) {
  const { starts, ends } = edges;
  let i = Math.max(0, pos);
  if (afterLine && i < starts.length) {
    const lineEnd = text.indexOf('\n', starts[i]);
    if (lineEnd < 0) return '';
    while (i < starts.length && starts[i] < lineEnd) i++;
  }
  const words = [];
  for (let k = i; k < Math.min(starts.length, i + TICK_FIRST_WORDS); k++) words.push(text.slice(starts[k], ends[k]));
  return keyText(words.join(' '));
}

// The grid's rows from the checks' parts: one "Document" row without
// chapters, else a row per chapter with its scenes, their words and keys.
// Keys are hashes of a chapter's name (told apart by its first words when two
// share it and the text is read) and a scene's heading or, after a break
// line, its first words; a key met again gets "#2", "#3", ... . text: the
// text read, or null (scenes after break lines then have no key yet).
function gridChapters(parts, total, text) {
  const list = Array.isArray(parts) ? parts : [];
  const all = tickWords(total);
  if (list.length === 0) {
    return [{ key: 'doc', label: 'Document', doc: true, words: all,
      scenes: [{ key: 'doc', label: 'Document', words: all, start: 0, end: null }] }];
  }
  const read = typeof text === 'string';
  // The text is looked up once here, not per scene: each look-up compares the whole text.
  const paras = read ? paragraphCodes(text) : null;
  const edges = read ? tickWordEdges(text) : null;
  const names = list.map((c) => keyText(c.label));
  const named = new Map();
  for (const n of names) named.set(n, (named.get(n) || 0) + 1);
  const met = new Map();
  const once = (key) => {
    if (key === null) return null;
    const n = (met.get(key) || 0) + 1;
    met.set(key, n);
    return n === 1 ? key : `${key}#${n}`;
  };
  return list.map((ch, i) => {
    const name = names[i];
    const heading = ch.statsLabel || ch.label;
    const identity = read && named.get(name) > 1
      ? `${name}|${firstWordsAt(text, headingStart(text, ch.start, heading, paras), true, edges)}` : name;
    const key = once('c:' + textHash(identity));
    const scenes = (Array.isArray(ch.scenes) ? ch.scenes : []).map((sc) => {
      const end = typeof sc.end === 'number' ? sc.end : all;
      let sceneKey = null;
      if (sc.kind === 'break') {
        if (read) sceneKey = 'w:' + textHash(`${name}|${firstWordsAt(text, breakSceneStart(text, sc.start, paras), false, edges)}`);
      } else {
        sceneKey = 'h:' + textHash(`${identity}|${sc.kind === 'heading' ? keyText(sc.heading || '') : ''}`);
      }
      return { ...sc, key: once(sceneKey), words: Math.max(0, end - sc.start) };
    });
    return { ...ch, key, words: scenes.reduce((sum, s) => sum + s.words, 0), scenes };
  });
}

// ---- ticks that follow their scene ----

// A grid item's label in the followed-ticks line: a chapter's short name, or
// "<chapter short name> · <scene label>" for a scene of several.
function tickItemLabel(chapter, scene) {
  const short = chapterShort(chapter.label);
  return scene && (chapter.scenes || []).length > 1 ? `${short} \u00b7 ${scene.label}` : short;
}

// The ticks with a fingerprint whose scene lost its key (not in the grid) or
// is in the grid but changed against the tick, each with the one box that
// clearly holds its paragraphs now; codesOf(item) gives a chapter's or a
// scene's paragraph codes.
function tickMoveWishes(chapters, sceneTicks, untickedByHand, codesOf) {
  const chapterItems = [];
  const sceneItems = [];
  const items = new Map();
  for (const ch of chapters) {
    if (ch.key) {
      const item = { key: ch.key, label: tickItemLabel(ch, null), codes: codesOf(ch) };
      chapterItems.push(item);
      items.set(ch.key, item);
    }
    for (const sc of ch.scenes || []) {
      if (!sc.key) continue;
      const item = { key: sc.key, label: tickItemLabel(ch, sc), codes: codesOf(sc, ch) };
      sceneItems.push(item);
      items.set(sc.key, item);
    }
  }
  const unticked = new Set(Array.isArray(untickedByHand) ? untickedByHand : []);
  const wishes = [];
  for (const [key, byPass] of Object.entries(ticksMap(sceneTicks))) {
    for (const [passName, tick] of Object.entries(ticksMap(byPass))) {
      const pass = Number(passName);
      if (!usableSnapshot(tick)) continue;
      const here = items.get(key);
      const misplaced = Boolean(here) && sceneChange(tick, here.codes) !== null;
      if (here && !misplaced) continue;
      const candidates = pass === 1 && key.startsWith('c:') ? chapterItems : sceneItems;
      const to = matchLostTick(tick, candidates);
      if (to === null || to === key || unticked.has(tickSlot(to, pass))) continue;
      const target = items.get(to);
      if (sceneChange(tick, target.codes) !== null) continue;
      wishes.push({ from: key, to, pass, tick, label: target.label, misplaced });
    }
  }
  return wishes;
}

// Which wished moves are made: two ticks going to one box stay; then, until
// nothing changes, a move stays only when its box isn't ticked for the pass,
// or holds the green checks' tick and the moving one is the writer's, or
// that box's own tick moves out too (so a run of boxes moves down one).
function keptTickMoves(wishes, sceneTicks) {
  const aimed = new Map();
  for (const w of wishes) aimed.set(tickSlot(w.to, w.pass), (aimed.get(tickSlot(w.to, w.pass)) || 0) + 1);
  let kept = wishes.filter((w) => aimed.get(tickSlot(w.to, w.pass)) === 1);
  for (;;) {
    const leaving = new Set(kept.map((w) => tickSlot(w.from, w.pass)));
    const next = kept.filter((w) => {
      const there = ticksMap(ticksMap(sceneTicks)[w.to])[w.pass];
      return !there || (there.a && !w.tick.a) || leaving.has(tickSlot(w.to, w.pass));
    });
    if (next.length === kept.length) return kept;
    kept = next;
  }
}

// Ticks follow their scene's paragraphs. Returns the new {sceneTicks,
// ticksGone} and the moves [{label, heading, misplaced, auto}]. Only when the
// text is read and the grid fits it.
function followLostTicks(chapters, state, untickedByHand, codesOf, now) {
  const sceneTicks = ticksMap(state.sceneTicks);
  const moves = keptTickMoves(tickMoveWishes(chapters, sceneTicks, untickedByHand, codesOf), sceneTicks);
  let next = { ...state, sceneTicks };
  for (const m of moves) next = setTick(next, m.from, m.pass, 0, false, false, null, null, now);
  const out = { ...next.sceneTicks };
  const ticksGone = { ...ticksMap(next.ticksGone) };
  for (const m of moves) {
    out[m.to] = { ...ticksMap(out[m.to]), [m.pass]: { ...m.tick, at: now } };
    delete ticksGone[tickSlot(m.to, m.pass)];
  }
  return {
    state: { ...next, sceneTicks: out, ticksGone },
    moves: moves.map((m) => ({ label: m.label, heading: !m.from.startsWith('w:'), misplaced: m.misplaced, auto: Boolean(m.tick.a) })),
  };
}

// What the grid says of the writer's own ticks that followed their scenes;
// '' when none did.
function followedTicksLine(moves) {
  const own = (Array.isArray(moves) ? moves : []).filter((m) => !m.auto);
  if (own.length === 0) return '';
  const labels = [...new Set(own.map((m) => m.label))].join(', ');
  if (own.length === 1) {
    const m = own[0];
    if (m.misplaced) return `Moved 1 tick to ${m.label}, where its paragraphs are now.`;
    if (m.heading) return `Kept 1 tick: ${m.label} (its heading, or a chapter of the same name, changed).`;
    return `Kept 1 tick: ${m.label}\u2019s first words changed.`;
  }
  if (own.every((m) => m.misplaced)) return `Moved ${own.length} ticks to where their paragraphs are now: ${labels}.`;
  return `Kept ${own.length} ticks on scenes whose first words, heading or place changed: ${labels}.`;
}

// ---- the places fit, changed scenes and the green checks ----

// Every chapter's start and heading as written, and every scene's start,
// heading (heading scenes) and whether it follows a break line.
function gridPlaces(chapters) {
  const places = [];
  for (const ch of chapters) {
    if (ch.doc) continue;
    places.push({ start: ch.start, heading: ch.statsLabel || ch.label, brk: false });
    for (const sc of ch.scenes || []) {
      places.push({ start: sc.start, heading: sc.kind === 'heading' ? sc.heading : null, brk: sc.kind === 'break' });
    }
  }
  return places;
}

// Whether the grid's places fit the text read. now: {doc, text (null when
// none is read), sig (the markers' signature), total, chapters}; scan: what
// the last Scan now read and made {doc, text, sig}; kept: the last answer
// asked. Returns {fits, kept}: keep `kept` for the next call, as the answer
// holds until the text, the signature, the last chapter's place or the total
// changes.
function gridFitsText(now, scan, kept) {
  if (typeof now.text !== 'string') return { fits: true, kept };
  if (scan && scan.doc === now.doc && scan.text === now.text && scan.sig === now.sig) return { fits: true, kept };
  const chapters = Array.isArray(now.chapters) ? now.chapters : [];
  const last = chapters.length > 0 ? chapters[chapters.length - 1].start : null;
  if (kept && kept.text === now.text && kept.sig === now.sig && kept.last === last && kept.total === now.total) {
    // The same words read again as a new string: kept with the newest, so the next comparison is quick.
    return { fits: kept.fits, kept: { ...kept, text: now.text } };
  }
  const fits = placesFitText(now.text, gridPlaces(chapters));
  return { fits, kept: { text: now.text, sig: now.sig, last, total: now.total, fits } };
}

// A ticked box's change since its tick, when the grid fits and the tick has
// a fingerprint: null, or {n, was, changed, added, cut, about}.
function tickChange(tick, codes, fits) {
  if (!fits || !tick || !usableSnapshot(tick)) return null;
  return sceneChange(tick, codes);
}

// A scene's fingerprint now, only when the grid fits and it has paragraphs.
function sceneSnapFor(codes, fits) {
  return fits && Array.isArray(codes) && codes.length > 0 ? sceneSnapshot(codes) : null;
}

// "Keep the tick": the tick takes the scene's fingerprint as it is now.
function keepTick(sceneTicks, key, pass, snap) {
  const tick = ticksMap(ticksMap(sceneTicks)[key])[pass];
  if (!tick || !snap) return sceneTicks;
  return { ...sceneTicks, [key]: { ...sceneTicks[key], [pass]: { ...tick, h: snap.h, n: snap.n, p: snap.p.slice() } } };
}

// Which scenes in view the green checks tick: only with the setting on, on
// the Edit tab, the text read, a range checked and the grid fitting, on
// passes 2 to 5, when every check of the pass not ignored is green or has
// nothing to judge; each scene with a key, not ticked for the pass and not
// unticked by hand. when: {on, editTab, read, checked, fits}. Returns the
// scenes' keys.
function greenTickKeys(when, pass, scenes, checks, lights, ignored, sceneTicks, untickedByHand) {
  if (!when.on || !when.editTab || !when.read || !when.checked || !when.fits) return [];
  if (!(pass >= 2 && pass <= 5)) return [];
  const skip = new Set(Array.isArray(ignored) ? ignored : []);
  const l = ticksMap(lights);
  const open = (Array.isArray(checks) ? checks : []).filter((id) => !skip.has(id));
  if (open.length === 0 || !open.every((id) => l[id] === 'green' || l[id] === 'none')) return [];
  const unticked = new Set(Array.isArray(untickedByHand) ? untickedByHand : []);
  return (Array.isArray(scenes) ? scenes : [])
    .filter((s) => s.key && !isTicked(sceneTicks, s.key, pass) && !unticked.has(tickSlot(s.key, pass)))
    .map((s) => s.key);
}

// The Edit tab's numbers from the ticks: {editedToday, bookPct, bookPctText,
// passLine, fullPassLine}.
function editNumbers(chapters, sceneTicks, fullPasses, today, dayText, change) {
  const progress = tickProgress(chapters, sceneTicks, today);
  const bookPct = tickShare(progress.ticked, progress.all);
  return {
    editedToday: progress.today,
    bookPct,
    bookPctText: pctText(bookPct),
    passLine: tickPassLine(progress),
    fullPassLine: fullPassLine(fullPasses, dayText, change),
  };
}

// The keys of ticks made by hand whose scene isn't in the grid now (keys:
// a Set of the grid's keys).
function lostTickKeys(keys, sceneTicks) {
  return Object.keys(ticksMap(sceneTicks)).filter((key) => !keys.has(key) && tickByHand(sceneTicks[key]));
}
