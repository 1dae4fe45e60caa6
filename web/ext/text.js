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
