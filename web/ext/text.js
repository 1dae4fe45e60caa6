'use strict';
// Small text and drawing helpers shared by the panel's cards: markup
// escaping, numbers read from stored data, and the sparkline.

const SPARK_WIDTH = 96;
const SPARK_HEIGHT = 26;
const SPARK_PAD = 3;
const SPARK_DAYS = 7;
const SPARK_SVG = 'http://www.w3.org/2000/svg';

// Every stored or typed text drawn as markup goes through this.
function escapeHtml(str) {
  return String(str).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c]));
}

// A number read from a stored report, a backup or a synced record: a finite number, else 0.
function shownNum(v) {
  return typeof v === 'number' && Number.isFinite(v) ? v : 0;
}

// The sparkline's points for the last 7 days of a day -> total map, or null
// for fewer than 2 days. A flat series is drawn with a range of 1.
function sparklinePoints(history) {
  const map = history !== null && typeof history === 'object' ? history : {};
  const days = Object.keys(map).filter((d) => typeof map[d] === 'number' && Number.isFinite(map[d])).sort().slice(-SPARK_DAYS);
  if (days.length < 2) return null;
  const values = days.map((d) => map[d]);
  const min = Math.min(...values);
  const range = Math.max(...values) - min || 1;
  const width = SPARK_WIDTH - 2 * SPARK_PAD;
  const height = SPARK_HEIGHT - 2 * SPARK_PAD;
  return values.map((v, i) => ({
    x: SPARK_PAD + (width * i) / (values.length - 1),
    y: SPARK_PAD + height * (1 - (v - min) / range),
  }));
}

// A small line graph of a day -> total map, or null when there is nothing to draw.
function buildSparkline(history) {
  const points = sparklinePoints(history);
  if (!points) return null;
  const svg = document.createElementNS(SPARK_SVG, 'svg');
  svg.setAttribute('class', 'sparkline');
  svg.setAttribute('width', String(SPARK_WIDTH));
  svg.setAttribute('height', String(SPARK_HEIGHT));
  svg.setAttribute('viewBox', `0 0 ${SPARK_WIDTH} ${SPARK_HEIGHT}`);
  svg.setAttribute('aria-hidden', 'true');
  const line = document.createElementNS(SPARK_SVG, 'polyline');
  line.setAttribute('points', points.map((p) => `${p.x.toFixed(1)},${p.y.toFixed(1)}`).join(' '));
  line.setAttribute('fill', 'none');
  line.setAttribute('stroke', 'var(--accent)');
  line.setAttribute('stroke-width', '2');
  line.setAttribute('stroke-linecap', 'round');
  line.setAttribute('stroke-linejoin', 'round');
  svg.appendChild(line);
  return svg;
}

// Where each word starts in the text tokenText(tokens, start, end) builds; [0] when empty.
function tokenStarts(tokens, start, end) {
  const glued = tokens.glued || [];
  const last = Math.min(typeof end === 'number' ? end : tokens.length, tokens.length);
  const starts = [];
  let at = 0;
  for (let i = Math.max(0, start); i < last; i++) {
    if (i > start && !glued[i]) at++;
    starts.push(at);
    at += tokens[i].length;
  }
  return starts.length > 0 ? starts : [0];
}

// A share of the book in words: "a third", "a fifth", "half", else a
// percentage ("13%"); nothing for the whole book or more.
function gapShareName(x) {
  if (x >= 1) return '';
  const near = (v) => Math.abs(x - v) <= 0.01;
  if (near(1 / 3)) return 'a third';
  if (near(0.2)) return 'a fifth';
  if (near(0.5)) return 'half';
  return `${Math.round(x * 100)}%`;
}

// A collapsed section "<title> (<count>)" listing its lines (texts or
// nodes), or the empty message, then the footer (a text or a node).
function buildDetailsSection(title, lines, emptyMessage, id, footer) {
  const list = Array.isArray(lines) ? lines : [];
  const details = document.createElement('details');
  details.className = 'details-section';
  if (id) details.id = id;
  const summary = document.createElement('summary');
  summary.textContent = `${title} (${list.length})`;
  details.appendChild(summary);
  const body = document.createElement('div');
  body.className = 'details-body';
  if (list.length === 0) {
    const empty = document.createElement('p');
    empty.className = 'empty-note';
    empty.textContent = emptyMessage || 'Nothing to show.';
    body.appendChild(empty);
  }
  for (const line of list) {
    const row = document.createElement('div');
    row.className = 'details-line';
    if (typeof line === 'string') row.textContent = line;
    else row.appendChild(line);
    body.appendChild(row);
  }
  if (footer) {
    const foot = document.createElement('div');
    foot.className = 'details-footer';
    if (typeof footer === 'string') foot.textContent = footer;
    else foot.appendChild(footer);
    body.appendChild(foot);
  }
  details.appendChild(body);
  return details;
}

// A labelled input of the plan view: text of at most 200 characters, or a
// whole number from 1.
function planField(scene, field, label, value, type) {
  const wrap = document.createElement('label');
  wrap.className = 'plan-field';
  const name = document.createElement('span');
  name.className = 'plan-field-label';
  name.textContent = label;
  const input = document.createElement('input');
  input.type = type === 'number' ? 'number' : 'text';
  if (type === 'number') {
    input.min = '1';
    input.step = '1';
  } else {
    input.maxLength = 200;
  }
  input.value = value === undefined || value === null ? '' : String(value);
  input.dataset.scene = String(scene);
  input.dataset.field = field;
  wrap.append(name, input);
  return wrap;
}
