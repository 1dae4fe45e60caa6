'use strict';
// The writer's plan as plain rules: a planned scene and the plan cleaned to
// their limits, the outline read from and written to plain text, the keys
// planned and written scenes are matched by, the match itself, what the book
// says against each planned scene, and the tick rows of "Your scenes".

const PLAN_LABELS = Object.freeze({ pov: 'POV', place: 'Place', day: 'Day', beat: 'Beat', chars: 'Characters', words: 'Words' });
const PLAN_MAX_SCENES = 1000;
const PLAN_MAX_MATCHES = 1000;
const PLAN_MATCH_VALUE_MAX = 200;
const PLAN_ID_MAX = 40;
const PLAN_TEXT_MAX = Object.freeze({ title: 200, chapter: 200, pov: 60, place: 60, beat: 40 });
const PLAN_NAME_MAX = 60;
const PLAN_MAX_CHARS = 30;
const PLAN_NOTES_MAX = 2000;
const PLAN_VALUE_MAX = 60;
const PLAN_UNTITLED = 'Untitled scene';
const PLAN_WORDS_OVER = 1.5;
const PLAN_BEAT_MARGIN = 0.05;
const SCENE_LIST_SHOWN = 4;
// The outline's labels, lower-cased, and the field each one sets.
const PLAN_LABEL_FIELDS = Object.freeze({
  pov: 'pov', 'point of view': 'pov', place: 'place', setting: 'place', day: 'day', beat: 'beat',
  characters: 'chars', character: 'chars', cast: 'chars', words: 'words', length: 'words',
});
const PLAN_CHAPTER_WORD = /^(?:chapter|part|prologue|epilogue)\b/i;
const PLAN_FILE_NAME_MAX = 60;

// ---- cleaning ----

function planCollapse(v) {
  return typeof v === 'string' ? v.replace(/\s+/g, ' ').trim() : '';
}

function planCut(text, max) {
  // No longer in UTF-16 units than max: no longer in characters either.
  if (text.length <= max) return text;
  const chars = Array.from(text);
  return chars.length > max ? chars.slice(0, max).join('').trim() : text;
}

// A positive whole number (rounded), else null.
function planWhole(v) {
  if (typeof v !== 'number' || !Number.isFinite(v)) return null;
  const n = Math.round(v);
  return n >= 1 && Number.isSafeInteger(n) ? n : null;
}

function planNewId() {
  let tail = '';
  for (let i = 0; i < 5; i++) tail += Math.floor(Math.random() * 36).toString(36);
  return `p${Date.now().toString(36)}${tail}`;
}

// Names merged into a list: trimmed, each cut, no name twice (by case), at most 30.
function planMergeNames(list, more) {
  const out = [];
  const seen = new Set();
  for (const raw of [...(Array.isArray(list) ? list : []), ...(Array.isArray(more) ? more : [])]) {
    const name = planCut(planCollapse(raw), PLAN_NAME_MAX);
    if (name === '' || seen.has(name.toLowerCase())) continue;
    if (out.length >= PLAN_MAX_CHARS) break;
    seen.add(name.toLowerCase());
    out.push(name);
  }
  return out;
}

function cleanPlanScene(v) {
  const s = v && typeof v === 'object' && !Array.isArray(v) ? v : {};
  const id = typeof s.id === 'string' && s.id.trim() !== '' ? s.id.trim().slice(0, PLAN_ID_MAX) : planNewId();
  const scene = { id };
  for (const [field, max] of Object.entries(PLAN_TEXT_MAX)) scene[field] = planCut(planCollapse(s[field]), max);
  scene.day = planWhole(s.day);
  scene.chars = planMergeNames(s.chars, []);
  scene.words = planWhole(s.words);
  scene.notes = typeof s.notes === 'string' ? Array.from(s.notes).slice(0, PLAN_NOTES_MAX).join('') : '';
  if (s.done === true) scene.done = true;
  return scene;
}

// The plan {scenes, match}: titled scenes, each cleaned, and hand matches.
function cleanPlan(v) {
  const p = v && typeof v === 'object' && !Array.isArray(v) ? v : {};
  const scenes = (Array.isArray(p.scenes) ? p.scenes : [])
    .filter((s) => s && typeof s === 'object' && !Array.isArray(s))
    .map(cleanPlanScene)
    .filter((s) => s.title !== '')
    .slice(0, PLAN_MAX_SCENES);
  const match = {};
  const given = p.match && typeof p.match === 'object' && !Array.isArray(p.match) ? p.match : {};
  for (const [id, key] of Object.entries(given)) {
    if (Object.keys(match).length >= PLAN_MAX_MATCHES) break;
    if (typeof key === 'string' && key !== '' && key.length < PLAN_MATCH_VALUE_MAX) match[id.slice(0, PLAN_ID_MAX)] = key;
  }
  return { scenes, match };
}

// ---- the outline ----

// A day or a word count as typed: thousands separators (a comma, full stop
// or space before three digits) taken out, then every non-digit; a positive
// whole number or null.
function planNumber(text) {
  const digits = String(text ?? '').replace(/[,. ](?=\d{3})/g, '').replace(/\D/g, '');
  return digits === '' ? null : planWhole(Number(digits));
}

function planNamesOf(value) {
  return value.split(/\s*[,;]\s*|\s+and\s+/i).map((n) => n.trim()).filter((n) => n !== '');
}

// "Label: value" pieces of a line, or null when a piece is not one.
function planLabelPieces(line) {
  const pieces = line.split(/\s+[\u00b7|]\s+/);
  const out = [];
  for (const piece of pieces) {
    const m = /^(\p{L}[\p{L} ]{0,19}?)\s*:\s*(.*)$/u.exec(piece);
    if (!m) return null;
    out.push({ label: m[1].trim().toLowerCase().replace(/\s+/g, ' '), value: m[2].trim() });
  }
  return out;
}

function planSetLabel(scene, field, value) {
  if (field === 'day' || field === 'words') scene[field] = planNumber(value);
  else if (field === 'chars') scene.chars = planMergeNames(scene.chars, planNamesOf(value));
  else scene[field] = planCut(planCollapse(value), PLAN_VALUE_MAX);
}

// The plan's scenes read from an outline, and the lines not recognised
// ({line, n}, n counted from 1).
function parseOutline(text) {
  const scenes = [];
  const unknown = [];
  let chapter = '';
  let scene = null;
  const start = (title) => {
    scene = { title: planCut(planCollapse(title), PLAN_TEXT_MAX.title) || PLAN_UNTITLED, chapter, chars: [], notes: '' };
    scenes.push(scene);
  };
  const lines = String(text ?? '').split(/\r\n|\r|\n/);
  lines.forEach((raw, i) => {
    const line = raw.trim();
    if (line === '') return;
    const heading = /^#{1,2}\s+(.*)$/.exec(line);
    if (heading || PLAN_CHAPTER_WORD.test(line)) {
      chapter = planCut(planCollapse(heading ? heading[1] : line), PLAN_TEXT_MAX.chapter);
      scene = null;
      return;
    }
    const sceneLine = /^scene\s*:\s*(.*)$/i.exec(line) || /^#{3,}\s+(.*)$/.exec(line);
    if (sceneLine) {
      start(sceneLine[1]);
      return;
    }
    const pieces = planLabelPieces(line);
    if (pieces && pieces.every((p) => Object.hasOwn(PLAN_LABEL_FIELDS, p.label))) {
      if (!scene) start(PLAN_UNTITLED);
      for (const p of pieces) planSetLabel(scene, PLAN_LABEL_FIELDS[p.label], p.value);
      return;
    }
    if (pieces && pieces.length === 1 && pieces[0].label.split(' ').length <= 2) {
      unknown.push({ line, n: i + 1 });
      return;
    }
    if (!scene) {
      unknown.push({ line, n: i + 1 });
      return;
    }
    scene.notes = scene.notes === '' ? line : `${scene.notes}\n${line}`;
  });
  return { scenes: scenes.map((s) => cleanPlanScene({ ...s, id: undefined })), unknown };
}

// The plan as an outline in the layout parseOutline reads (no ids, no ticks).
function planOutlineText(plan) {
  const out = [];
  let last = null;
  for (const s of cleanPlan(plan).scenes) {
    if (s.chapter !== last && s.chapter !== '') {
      if (out.length > 0) out.push('');
      out.push(PLAN_CHAPTER_WORD.test(s.chapter) ? s.chapter : `## ${s.chapter}`);
      out.push('');
    }
    last = s.chapter;
    out.push(`Scene: ${s.title}`);
    const labels = ['pov', 'place', 'day', 'beat', 'words']
      .filter((f) => s[f] !== null && s[f] !== '')
      .map((f) => `${PLAN_LABELS[f]}: ${s[f]}`);
    if (labels.length > 0) out.push(labels.join(' \u00b7 '));
    if (s.chars.length > 0) out.push(`${PLAN_LABELS.chars}: ${s.chars.join(', ')}`);
    if (s.notes !== '') out.push(s.notes);
    out.push('');
  }
  const text = out.join('\n').replace(/\n{3,}/g, '\n\n').trim();
  return text === '' ? '' : `${text}\n`;
}

// ---- matching the plan to the book ----

// A title as matched: accents and a leading "Chapter 3:" gone, lower case,
// every run of other characters one space.
function planKey(text) {
  return String(text ?? '').normalize('NFD').replace(/\p{M}/gu, '').toLowerCase()
    .replace(/^\s*(?:chapter|scene|part)\s+\S+?\s*[:.\u2013\u2014-]\s*/u, '')
    .replace(/[^\p{L}\p{N}]+/gu, ' ').trim();
}

// The written scenes as the plan sees them, from the grid's chapters
// (whole-document rows left out): {key, label, title, chapter, start, end, words}.
function planWrittenFrom(chapters) {
  const out = [];
  for (const ch of Array.isArray(chapters) ? chapters : []) {
    if (!ch || ch.doc) continue;
    const scenes = Array.isArray(ch.scenes) ? ch.scenes : [];
    const several = scenes.length > 1;
    for (const sc of scenes) {
      if (!sc.key) continue;
      const words = Math.max(0, sc.words || 0);
      out.push({
        key: sc.key,
        label: several ? `${ch.label}: ${sc.label}` : ch.label,
        title: several ? sc.label : ch.label,
        chapter: ch.label,
        start: sc.start,
        end: typeof sc.end === 'number' ? sc.end : sc.start + words,
        words,
      });
    }
  }
  return out;
}

// Which written scene each planned one is: by hand, by title, then a chapter
// of one scene by its chapter's name. {byPlan: {id: key or null}, unplanned}.
function matchPlan(planned, written, match) {
  const plans = Array.isArray(planned) ? planned : [];
  const scenes = Array.isArray(written) ? written : [];
  const hand = match && typeof match === 'object' ? match : {};
  const byPlan = {};
  const taken = new Set();
  const take = (p, w) => {
    byPlan[p.id] = w.key;
    taken.add(w.key);
  };
  const free = (p) => byPlan[p.id] === null && hand[p.id] !== 'none';
  for (const p of plans) {
    byPlan[p.id] = null;
    const key = hand[p.id];
    if (typeof key !== 'string' || key === 'none' || taken.has(key)) continue;
    const w = scenes.find((s) => s.key === key);
    if (w) take(p, w);
  }
  for (const p of plans) {
    if (!free(p)) continue;
    const key = planKey(p.title);
    if (key === '') continue;
    const w = scenes.find((s) => !taken.has(s.key) && (planKey(s.title) === key || planKey(s.label) === key));
    if (w) take(p, w);
  }
  const countBy = (list, of) => {
    const counts = new Map();
    for (const item of list) counts.set(planKey(of(item)), (counts.get(planKey(of(item))) || 0) + 1);
    return counts;
  };
  const plannedIn = countBy(plans, (p) => p.chapter);
  const writtenIn = countBy(scenes, (s) => s.chapter);
  for (const p of plans) {
    const key = planKey(p.chapter);
    if (!free(p) || key === '' || plannedIn.get(key) !== 1 || writtenIn.get(key) !== 1) continue;
    const w = scenes.find((s) => !taken.has(s.key) && planKey(s.chapter) === key);
    if (w) take(p, w);
  }
  return { byPlan, unplanned: scenes.filter((s) => !taken.has(s.key)) };
}

// ---- what the book says against the plan ----

function planNum(n) {
  return new Intl.NumberFormat('en-US').format(n);
}

const planSame = (a, b) => String(a).toLowerCase() === String(b).toLowerCase();

// What is off in one matched planned scene: [{field, text, fix}], fix
// undefined when the book gives nothing to take. facts: head(w), places(w,
// planned place) → {place: mentions}, clock (null when the book never says
// when, else {day(w) → {day, exact}}), named(name, w), structure ({name,
// beats: [{id, name, from, to, placeText}]} or null), bookWords, goal.
function planSceneSays(p, w, facts) {
  const says = [];
  const f = facts || {};
  if (p.pov !== '' && typeof f.head === 'function') {
    const head = f.head(w);
    if (head && !planSame(head, p.pov)) says.push({ field: 'pov', text: `Planned in ${p.pov}\u2019s head, but it reads as ${head}\u2019s.`, fix: head });
  }
  if (p.place !== '' && typeof f.places === 'function') {
    const counts = f.places(w, p.place) || {};
    const here = Object.entries(counts).some(([name, n]) => n > 0 && planSame(name, p.place));
    if (!here) {
      let other = null;
      for (const [name, n] of Object.entries(counts)) if (n > 0 && (other === null || n > counts[other])) other = name;
      says.push(other === null
        ? { field: 'place', text: `Planned at ${p.place}, not mentioned in it.`, fix: undefined }
        : { field: 'place', text: `Planned at ${p.place}, but only ${other} is mentioned.`, fix: other });
    }
  }
  if (p.day !== null && f.clock) {
    const at = f.clock.day(w);
    if (at && at.exact && at.day !== p.day) {
      says.push({ field: 'day', text: `Planned on day ${p.day}; the story clock has it on day ${at.day}.`, fix: at.day });
    }
  }
  if (typeof f.named === 'function') {
    for (const name of p.chars) {
      if (f.named(name, w)) continue;
      says.push({ field: 'chars', text: `${name} is planned in it but never named.`, fix: p.chars.filter((c) => c !== name) });
    }
  }
  if (p.words !== null && w.words > p.words * PLAN_WORDS_OVER) {
    says.push({ field: 'words', text: `Planned ${planNum(p.words)} words, written ${planNum(w.words)}.`, fix: Math.round(w.words) });
  }
  const structure = f.structure;
  if (p.beat !== '' && structure && f.bookWords > 0) {
    const beat = structure.beats.find((b) => planSame(b.name, p.beat) || b.id === p.beat);
    if (beat) {
      const share = w.start / Math.max(f.bookWords, f.goal || 0);
      if (share < beat.from - PLAN_BEAT_MARGIN || share > beat.to + PLAN_BEAT_MARGIN) {
        says.push({
          field: 'beat',
          text: `Planned as the ${beat.name}: it lands at ${Math.round(share * 100)}%; ${structure.name} has it at ${beat.placeText}.`,
          fix: undefined,
        });
      }
    }
  }
  return says;
}

// The plan against the book: {rows: [{plan, written, says}], unplanned,
// matched, total, written}.
function planReportFrom(plan, written, facts) {
  const { scenes, match } = cleanPlan(plan);
  const list = Array.isArray(written) ? written : [];
  const { byPlan, unplanned } = matchPlan(scenes, list, match);
  const rows = scenes.map((p) => {
    const w = byPlan[p.id] ? list.find((s) => s.key === byPlan[p.id]) : null;
    return { plan: p, written: w || null, says: w ? planSceneSays(p, w, facts) : [] };
  });
  return { rows, unplanned, matched: rows.filter((r) => r.written).length, total: scenes.length, written: list };
}

// ---- tick rows ----

// Per planned scene: {id, title, matched, written (words, or null), planned, done}.
function planSceneRowsFrom(plan, written) {
  const { scenes, match } = cleanPlan(plan);
  const list = Array.isArray(written) ? written : [];
  const { byPlan } = matchPlan(scenes, list, match);
  return scenes.map((p) => {
    const w = byPlan[p.id] ? list.find((s) => s.key === byPlan[p.id]) : null;
    return {
      id: p.id, title: p.title, matched: Boolean(w), written: w ? Math.round(w.words) : null,
      planned: p.words, ticked: p.done === true, done: p.done === true || Boolean(w),
    };
  });
}

// The rows shown: 4 from the one before the first not done, or the last 4.
function sceneTickWindow(rows) {
  const list = Array.isArray(rows) ? rows : [];
  const first = list.findIndex((r) => !r.done);
  const from = first < 0 ? list.length - SCENE_LIST_SHOWN : Math.min(first - 1, list.length - SCENE_LIST_SHOWN);
  const start = Math.max(0, from);
  return list.slice(start, start + SCENE_LIST_SHOWN);
}

function sceneWordsText(row) {
  const written = row && typeof row.written === 'number' ? row.written : null;
  const planned = row && typeof row.planned === 'number' ? row.planned : null;
  if (written !== null && planned !== null) return `${planNum(written)} / ${planNum(planned)} words`;
  if (written !== null) return `${planNum(written)} words`;
  if (planned !== null) return `about ${planNum(planned)} words`;
  return '';
}

// ---- file names ----

// A file name from the document's title: characters no folder takes, control
// characters and leading or trailing dots and spaces gone, cut to 60; the
// fallback when nothing is left.
function planFileTitle(title, fallback) {
  const spaced = String(title ?? '').replace(/[\\/:*?"<>|]/g, ' ').replace(/\p{Cc}/gu, ' ');
  const trimmed = spaced.replace(/^[\s.]+|[\s.]+$/g, '');
  const cut = Array.from(trimmed).slice(0, PLAN_FILE_NAME_MAX).join('').replace(/[\s.]+$/, '');
  return cut === '' ? fallback : cut;
}

function planOutlineFileName(title) {
  return `${planFileTitle(title, 'My book')} - plan.txt`;
}
