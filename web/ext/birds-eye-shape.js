'use strict';
// The book's shape under Bird's Eye's insights: how mood, pace, movement and
// modes run from chapter to chapter and what happens more in each, from the
// chapters' statistics of the last scan, and the book's facts (what age its
// words read like, its swear words), made in a worker. Every label and
// chapter goes in as text.

const SVG_NS = 'http://www.w3.org/2000/svg';

let bookShapeView = 'mood';
let bookShapePointed = null; // the chapter row the line view shows, by index
let bookShapeKey = null; // the chapters the pointed row belongs to
const bookShapeRescanned = new Set(); // documents re-scanned for their shape in this panel
// The book's facts for the last text asked: {text, facts ({age, strong}) or null, asked}.
const bookFacts = { text: null, facts: null, asked: null };

function bsNode(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function bsSvg(tag, attrs) {
  const el = document.createElementNS(SVG_NS, tag);
  for (const [k, v] of Object.entries(attrs)) el.setAttribute(k, String(v));
  return el;
}

function shapeCharactersRead() {
  const kept = popupLoaded() ? docValues.lastCharacterScanResult : null;
  return lastScanText() !== null || Boolean(kept && Array.isArray(kept.segmentLabels));
}

// ---- the views ----

function shapeViewButtons() {
  const group = bsNode('div', 'be-shape-views');
  group.setAttribute('role', 'group');
  group.setAttribute('aria-label', 'Shape view');
  for (const v of SHAPE_VIEWS) {
    const b = bsNode('button', 'be-shape-view', v.title);
    b.type = 'button';
    b.dataset.view = v.id;
    b.setAttribute('aria-pressed', String(bookShapeView === v.id));
    b.addEventListener('click', () => {
      bookShapeView = v.id;
      bookShapePointed = null;
      renderBookShape(outlineChapters().chapters);
      const again = document.querySelector(`#bookShape [data-view="${v.id}"]`);
      if (again) again.focus();
    });
    group.appendChild(b);
  }
  return group;
}

function shapePointedText(rows, i) {
  return i === null || !rows[i] ? '' : `${rows[i].n}. ${rows[i].label}`;
}

// A line view: the caption, then the line with its ends, the chapter
// numbers and the chapter pointed at, or "Too few words to tell yet.".
function shapeLineView(view, rows) {
  const lineView = SHAPE_LINE_VIEWS[view];
  const out = [bsNode('p', 'be-shape-caption', lineView.caption)];
  const values = shapeLineValues(view, rows.map((r) => r.shape));
  const points = shapeLinePoints(values);
  if (!points) {
    out.push(bsNode('p', 'be-note', 'Too few words to tell yet.'));
    return out;
  }
  if (bookShapePointed !== null && !points.some((p) => p.i === bookShapePointed)) bookShapePointed = null;
  const frame = bsNode('div', 'be-shape-frame');
  frame.append(bsNode('span', 'be-shape-end be-shape-high', lineView.high), bsNode('span', 'be-shape-end be-shape-low', lineView.low));
  const graph = bsNode('div', 'be-shape-graph');
  graph.tabIndex = 0;
  graph.dataset.key = 'graph';
  graph.setAttribute('role', 'img');
  graph.setAttribute('aria-label', `${SHAPE_VIEWS.find((v) => v.id === view).title} by chapter`);
  const svg = bsSvg('svg', { viewBox: '0 0 100 40', preserveAspectRatio: 'none', class: 'be-shape-svg', 'aria-hidden': 'true' });
  svg.appendChild(bsSvg('line', { x1: 0, y1: 20, x2: 100, y2: 20, class: 'be-shape-mid' }));
  svg.appendChild(bsSvg('polyline', { points: points.map((p) => `${p.x.toFixed(2)},${p.y.toFixed(2)}`).join(' '), class: 'be-shape-line' }));
  graph.appendChild(svg);
  const dot = bsNode('span', 'be-shape-dot');
  const said = bsNode('p', 'be-shape-pointed');
  said.setAttribute('aria-live', 'polite');
  const show = (i) => {
    bookShapePointed = i;
    const p = points.find((q) => q.i === i);
    dot.hidden = !p;
    if (p) {
      dot.style.left = `${p.x}%`;
      dot.style.top = `${(p.y / 40) * 100}%`;
    }
    said.textContent = shapePointedText(rows, p ? i : null);
  };
  const pointAt = (clientX) => {
    const box = graph.getBoundingClientRect();
    if (box.width > 0) show(nearestPoint(points, ((clientX - box.left) / box.width) * 100).i);
  };
  graph.addEventListener('pointermove', (e) => pointAt(e.clientX));
  graph.addEventListener('pointerdown', (e) => pointAt(e.clientX));
  graph.addEventListener('keydown', (e) => {
    if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;
    e.preventDefault();
    const at = points.findIndex((p) => p.i === bookShapePointed);
    const step = e.key === 'ArrowLeft' ? -1 : 1;
    const next = at < 0 ? (step > 0 ? 0 : points.length - 1) : Math.min(points.length - 1, Math.max(0, at + step));
    show(points[next].i);
  });
  graph.appendChild(dot);
  show(bookShapePointed);
  frame.appendChild(graph);
  const axis = bsNode('div', 'be-shape-axis');
  axis.setAttribute('aria-hidden', 'true');
  for (const n of shapeAxis(rows.length)) {
    const tick = bsNode('span', 'be-shape-tick', String(n));
    tick.style.left = `${rows.length > 1 ? ((n - 1) / (rows.length - 1)) * 100 : 0}%`;
    axis.appendChild(tick);
  }
  frame.appendChild(axis);
  out.push(frame, said, bsNode('p', 'be-note', 'Point at the line to see each chapter.'));
  if (view === 'mood') out.push(bsNode('p', 'be-shape-arc', shapeArcLine(values)));
  return out;
}

function shapeEventsView(rows) {
  const found = chapterEvents(rows.map((r) => r.shape));
  if (!found.some((kinds) => kinds.length > 0)) return [bsNode('p', 'be-note', 'Nothing stands out yet: scan again after more chapters.')];
  const list = bsNode('ul', 'be-shape-events');
  rows.forEach((r, i) => {
    const li = bsNode('li');
    li.append(bsNode('span', 'be-shape-label', r.label), bsNode('span', 'be-shape-kinds', found[i].length > 0 ? found[i].join(', ') : '\u2013'));
    list.appendChild(li);
  });
  return [bsNode('p', 'be-shape-caption', 'What each chapter has more of than the rest.'), list];
}

function shapeModesView(rows) {
  const list = bsNode('ul', 'be-shape-modes');
  for (const r of rows) {
    const { parts, title } = shapeModeParts(r.shape);
    const li = bsNode('li');
    const bar = bsNode('span', 'be-mode-bar');
    bar.title = title;
    bar.setAttribute('aria-label', title);
    for (const p of parts) {
      const part = bsNode('span', `be-mode be-mode-${p.mode}`);
      part.style.width = `${p.pct}%`;
      bar.appendChild(part);
    }
    li.append(bsNode('span', 'be-shape-label', r.label), bar);
    list.appendChild(li);
  }
  const key = bsNode('p', 'be-mode-key');
  for (const [mode, name] of SHAPE_MODE_NAMES) {
    key.append(bsNode('span', `be-mode-swatch be-mode-${mode}`), bsNode('span', 'be-mode-name', name));
  }
  return [bsNode('p', 'be-shape-caption', 'What each chapter is made of.'), list, key];
}

// ---- the book's facts ----

// The facts of the checks' text, else the scan's: the last ones meanwhile,
// the shape drawn again when the new ones come.
function bookFactsNow() {
  const text = textForKeys() || (lastScannedDocKey === currentDocKey ? lastScannedManuscriptText : null);
  if (typeof text !== 'string') return null;
  if (bookFacts.text === text) return bookFacts.facts;
  if (bookFacts.asked !== text) {
    bookFacts.asked = text;
    const docKey = currentDocKey;
    const here = () => {
      const age = readingAge(text);
      return { checksVersion: PROSE_CHECKS_VERSION, age: age ? age.age : null, strong: strongLanguage(text) };
    };
    proseAway('scope-part', { type: 'facts', text }, here, proseVersionOk).then((facts) => {
      if (!facts || bookFacts.asked !== text) return;
      Object.assign(bookFacts, { text, facts: { age: facts.age, strong: facts.strong } });
      if (docKey === currentDocKey) renderBookShape(outlineChapters().chapters);
    }).catch((error) => logFailure('Bird\u2019s Eye could not read the book\u2019s facts:', error));
  }
  return bookFacts.facts;
}

function bookFactsPart() {
  const facts = bookFactsNow();
  const box = bsNode('div', 'be-facts');
  if (facts) {
    const age = factsAgeLine(facts.age);
    if (age) box.appendChild(bsNode('p', 'be-fact', age));
    const swear = bsNode('p', 'be-fact');
    swear.append(bsNode('span', 'be-fact-name', 'Swear words: '), swearLine(facts.strong));
    box.appendChild(swear);
    const top = swearTop(facts.strong);
    if (top.length > 0) box.appendChild(bsNode('p', 'be-fact-words', top.join(' \u00b7 ')));
  }
  const help = bsNode('a', 'be-link', 'What it shows, and how to read it \u2192');
  help.href = sitePageUrl('help/book-shape/');
  help.target = '_blank';
  help.rel = 'noopener';
  box.appendChild(help);
  return box;
}

// ---- the card part ----

// The shape needs its statistics made again, once per document in this panel.
function shapeRescanOnce(closed, stats) {
  const any = closed.some((ch) => Object.hasOwn(stats.style, ch.label) || Object.hasOwn(stats.dialogue, ch.label));
  if (any || closed.length < 2 || !shapeCharactersRead() || bookShapeRescanned.has(currentDocKey)) return;
  bookShapeRescanned.add(currentDocKey);
  setTimeout(() => scanChapters(), 0);
}

function renderBookShape(chapters) {
  const box = document.getElementById('bookShape');
  if (!box) return;
  const list = Array.isArray(chapters) ? chapters : [];
  if (!popupLoaded() || list.length === 0) {
    box.hidden = true;
    box.replaceChildren();
    return;
  }
  const stats = outlineChapterStats();
  const closed = list.filter((ch) => !ch.open);
  shapeRescanOnce(closed, stats);
  const rows = shapeRows(list, stats.style);
  const key = JSON.stringify([currentDocKey, rows.map((r) => r.label)]);
  if (key !== bookShapeKey) {
    bookShapeKey = key;
    bookShapePointed = null;
  }
  if (rows.length < 2) {
    const older = closed.filter((ch) => Object.hasOwn(stats.style, ch.label)).length >= 2;
    box.hidden = !older;
    if (!older) {
      box.replaceChildren();
      return;
    }
    const link = bsNode('button', 'be-link', 'Scan now to see it.');
    link.type = 'button';
    link.addEventListener('click', () => scanEverything({ auto: false }));
    const line = bsNode('p', 'be-note', 'The book\u2019s shape: ');
    line.appendChild(link);
    box.replaceChildren(line);
    return;
  }
  // A redraw keeps the keyboard where it was.
  const active = document.activeElement;
  const focusKey = active && box.contains(active) ? active.dataset.view || active.dataset.key || null : null;
  let view;
  if (bookShapeView === 'events') view = shapeEventsView(rows);
  else if (bookShapeView === 'modes') view = shapeModesView(rows);
  else view = shapeLineView(bookShapeView, rows);
  box.replaceChildren(bsNode('div', 'be-shape-title', 'The book\u2019s shape'), shapeViewButtons(), ...view, bookFactsPart());
  box.hidden = false;
  if (focusKey) {
    const again = box.querySelector(`[data-view="${focusKey}"], [data-key="${focusKey}"]`);
    if (again) again.focus();
  }
}
