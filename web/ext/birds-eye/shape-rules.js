'use strict';
// The book's shape over plain values: the chapters that have a shape, the
// value per chapter of each line view (mood, pacing, movement), the line's
// points in its 100 by 40 box, the axis numbers, the arc's words, and the
// book's facts (what age its words read like, its swear words).

const SHAPE_VIEWS = Object.freeze([
  { id: 'mood', title: 'Mood' },
  { id: 'pacing', title: 'Pacing' },
  { id: 'movement', title: 'Movement' },
  { id: 'modes', title: 'Modes' },
  { id: 'events', title: 'What happens' },
]);
const SHAPE_ARC_NAMES = Object.freeze({
  ragsToRiches: 'darker at the start, lighter by the end',
  tragedy: 'lighter at the start, darker by the end',
  manInAHole: 'darkest in the middle',
  icarus: 'lightest in the middle',
  cinderella: 'lighter, a dark turn, then lightest at the end',
  oedipus: 'darker, a light turn, then darkest at the end',
});
// The line views: their ends (high, low) and caption.
const SHAPE_LINE_VIEWS = Object.freeze({
  mood: { high: 'Lighter', low: 'Darker', caption: 'How light or dark each chapter reads, against the book\u2019s others.' },
  pacing: { high: 'Faster', low: 'Slower', caption: 'How fast each chapter reads: short sentences, talk and action make it faster.' },
  movement: { high: 'Action', low: 'Still', caption: 'Only the action: how much people run, grab and fight. One part of pacing.' },
});
const SHAPE_MODE_NAMES = Object.freeze([
  ['action', 'Action'], ['dialogue', 'Dialogue'], ['description', 'Description'], ['thought', 'Thought'], ['other', 'Other'],
]);
const SHAPE_AXIS_ALL = 12;
const SWEAR_WORDS_SHOWN = 8;

function shapeNum(v) {
  return typeof v === 'number' && Number.isFinite(v) ? v : null;
}

// The closed chapters whose statistics have a shape, numbered from 1: [{n, label, shape}].
function shapeRows(chapters, style) {
  const s = style && typeof style === 'object' ? style : {};
  const rows = [];
  for (const ch of chapters) {
    if (ch.open || !Object.hasOwn(s, ch.label)) continue;
    const shape = s[ch.label] && s[ch.label].shape;
    if (shape && typeof shape === 'object') rows.push({ n: rows.length + 1, label: ch.label, shape });
  }
  return rows;
}

// Each value less the mean over the standard deviation (1 when that is 0);
// a missing value gets no score.
function standardScores(values) {
  const known = values.map(shapeNum).filter((v) => v !== null);
  if (known.length === 0) return values.map(() => null);
  const mean = known.reduce((a, b) => a + b, 0) / known.length;
  const sd = Math.sqrt(known.reduce((a, v) => a + (v - mean) ** 2, 0) / known.length);
  const by = sd > 0 ? sd : 1;
  return values.map((v) => (shapeNum(v) === null ? null : (v - mean) / by));
}

// One value per chapter row for a line view, null where it has none.
function shapeLineValues(view, shapes) {
  if (view === 'mood') return shapes.map((s) => shapeNum(s.mood));
  if (view === 'movement') return shapes.map((s) => shapeNum(s.move));
  // Pacing: the mean of three standard scores (shorter sentences, more talk, more action are faster).
  const sentence = standardScores(shapes.map((s) => (shapeNum(s.avgSentence) === null ? null : -s.avgSentence)));
  const talk = standardScores(shapes.map((s) => shapeNum(s.modes && s.modes.dialogue)));
  const move = standardScores(shapes.map((s) => shapeNum(s.move)));
  return shapes.map((_, i) => {
    const scores = [sentence[i], talk[i], move[i]].filter((v) => v !== null);
    return scores.length > 0 ? scores.reduce((a, b) => a + b, 0) / scores.length : null;
  });
}

// The line in a 100 by 40 box: chapter i at x = i / (n - 1) × 100, y from 36
// (the lowest) to 4 (the highest); null with fewer than 2 values.
function shapeLinePoints(values) {
  const n = values.length;
  const known = values.map(shapeNum).filter((v) => v !== null);
  if (known.length < 2 || n < 2) return null;
  const lo = Math.min(...known);
  const hi = Math.max(...known);
  const range = hi - lo === 0 ? 1 : hi - lo;
  const points = [];
  values.forEach((v, i) => {
    if (shapeNum(v) === null) return;
    points.push({ i, x: (i / (n - 1)) * 100, y: 36 - ((v - lo) / range) * 32 });
  });
  return points;
}

// The chapter numbers under the line: every one up to 12, else the first, the middle and the last.
function shapeAxis(n) {
  if (n <= SHAPE_AXIS_ALL) return Array.from({ length: n }, (_, i) => i + 1);
  return [1, Math.round((n + 1) / 2), n];
}

// The point nearest to x (0 to 100).
function nearestPoint(points, x) {
  let best = null;
  for (const p of points) if (best === null || Math.abs(p.x - x) < Math.abs(best.x - x)) best = p;
  return best;
}

function shapeArcLine(moods) {
  const arc = bookArc(moods);
  return arc && Object.hasOwn(SHAPE_ARC_NAMES, arc) ? `Overall, ${SHAPE_ARC_NAMES[arc]}.` : 'No clear shape yet.';
}

// A chapter's modes as the bar's parts [{mode, name, pct}] and its hover text.
function shapeModeParts(shape) {
  const modes = (shape && shape.modes) || {};
  const parts = SHAPE_MODE_NAMES.map(([mode, name]) => ({ mode, name, pct: Math.max(0, shapeNum(modes[mode]) || 0) }));
  return { parts, title: parts.map((p) => `${p.name} ${Math.round(p.pct)}%`).join(', ') };
}

// ---- the book's facts ----

function factsAgeLine(age) {
  const name = typeof age === 'number' && age >= 1 && age <= 4 ? PROSE_AGE_NAMES[Math.round(age) - 1] : null;
  return name ? `Its words read like books for ${name}` : '';
}

function swearLine(found) {
  const total = found ? shapeNum(found.total) || 0 : 0;
  const strong = found ? shapeNum(found.strong) || 0 : 0;
  if (total === 0) return 'None';
  return strong > 0 ? `${fmtNum(total)}, ${fmtNum(strong)} strong` : `${fmtNum(total)}, all mild`;
}

// The most used words found, "<word> <n>×", most first (ties by the word).
function swearTop(found) {
  const items = found && found.items && typeof found.items === 'object' ? found.items : {};
  return Object.entries(items).filter(([, n]) => shapeNum(n) > 0)
    .sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1))
    .slice(0, SWEAR_WORDS_SHOWN).map(([word, n]) => `${word} ${fmtNum(n)}\u00d7`);
}
