'use strict';
// The continuity check: positions (getting up twice, sitting down twice),
// looks that change, and, when asked, the story clock's clashes. Each is a
// question; the places where a position was first taken are marked too
// (`first`), but never counted and never stepped to.

const CONT_TIME_LABELS = Object.freeze({ 'time:weekday': 'A weekday that doesn\u2019t fit', 'time:season': 'A season that changes within days' });

// A key's label: "Ben gets up twice", "I sit down twice", "Sarah’s eyes".
function continuityLabel(key) {
  const k = String(key);
  if (Object.hasOwn(CONT_TIME_LABELS, k)) return CONT_TIME_LABELS[k];
  const pos = /^(up|sit):(.+)$/.exec(k);
  if (pos) {
    const i = pos[2] === 'I';
    if (pos[1] === 'up') return i ? 'I get up twice' : `${pos[2]} gets up twice`;
    return i ? 'I sit down twice' : `${pos[2]} sits down twice`;
  }
  const look = /^looks:([^:]+):(.+)$/.exec(k);
  if (look) return `${look[1]}\u2019s ${Object.hasOwn(LOOKS_FEATURE_NAMES, look[2]) ? LOOKS_FEATURE_NAMES[look[2]] : look[2]}`;
  return k;
}

// The story clock's clashes, over the scenes the text's breaks make.
function continuityTimeFindings(text, chapters) {
  const edges = [0, ...continuityBreaks(text, chapters).filter((b) => b > 0 && b < text.length), text.length];
  const scenes = [];
  for (let i = 0; i + 1 < edges.length; i++) if (edges[i + 1] > edges[i]) scenes.push({ start: edges[i], end: edges[i + 1] });
  return storyClock(text, scenes).clashes.map((c) => ({ start: c.start, end: c.end, kind: 'word', keys: [`time:${c.kind}`], note: c.note }));
}

const continuityKept = keptAnswers((text, chapters, genders, timeline) => {
  const opts = { chapters, genders };
  const found = [...continuityPositionFindings(text, opts), ...continuityLooksFindings(text, opts)];
  if (timeline) found.push(...continuityTimeFindings(text, chapters));
  return found.sort((a, b) => a.start - b.start || (a.first ? -1 : 0) - (b.first ? -1 : 0));
}, (chapters, genders, timeline) => JSON.stringify([chapters || [], genders || {}, Boolean(timeline)]), 1);

// Every continuity finding (slips and first places), kept for the last text
// and options. opts: {chapters, genders, timeline}.
function continuityFindings(text, opts) {
  const o = opts || {};
  const body = typeof text === 'string' ? text : '';
  return proseHooked('continuity', body, continuityKept(body, o.chapters || null, o.genders || null, Boolean(o.timeline)));
}

// The report's entry: {total, items, labels} over the slips only.
function continuitySummary(text, opts, ctx) {
  const found = (ctx ? ctx.found('continuity') : continuityFindings(text, opts)).filter((f) => f.first !== true);
  const entry = summariseFindings(found);
  entry.labels = {};
  for (const f of found) {
    const key = f.keys[0];
    if (!Object.hasOwn(entry.labels, key)) entry.labels[key] = typeof f.label === 'string' ? f.label : continuityLabel(key);
  }
  return entry;
}

// The summary under the name the character cards call it by.
const findContinuity = continuitySummary;
