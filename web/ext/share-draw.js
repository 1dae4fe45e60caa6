'use strict';
// Drawing the share card on a canvas: the header with the program's icon,
// the tiles, the progress bar, the trend graph or the hero box of a record
// or badge, and the footer, in the colours of the panel's current scheme.

const SHARE_FONT = 'system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif, '
  + '"Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji"';
const SHARE_COLOUR_VARS = Object.freeze({
  bg: '--bg', surface: '--surface', border: '--border-input', heading: '--heading', dim: '--text-dim',
  accent: '--accent', track: '--surface-alt',
});
const SHARE_FALLBACK_COLOURS = Object.freeze({
  bg: '#ffffff', surface: '#f6f6f6', border: '#d0d0d0', heading: '#111111', dim: '#666666', accent: '#3b6fd8', track: '#e6e6e6',
});

let shareLogo = null; // the program's icon once asked for; drawn when loaded

// The scheme's colours as the page shows them now (its class is on the body).
function shareColours() {
  const style = getComputedStyle(document.body);
  const out = {};
  for (const [name, variable] of Object.entries(SHARE_COLOUR_VARS)) {
    out[name] = style.getPropertyValue(variable).trim() || SHARE_FALLBACK_COLOURS[name];
  }
  return out;
}

// The icon, loaded once; `loaded` runs when it arrives.
function shareLogoImage(loaded) {
  if (shareLogo === null) {
    shareLogo = new Image();
    shareLogo.addEventListener('load', loaded);
    shareLogo.src = 'icon.png';
  }
  return shareLogo.complete && shareLogo.naturalWidth > 0 ? shareLogo : null;
}

function shareText(ctx, text, x, y, { size, weight = 'normal', colour, align = 'left', maxWidth }) {
  ctx.font = `${weight} ${Math.round(size)}px ${SHARE_FONT}`;
  ctx.textAlign = align;
  ctx.fillStyle = colour;
  if (maxWidth === undefined) ctx.fillText(text, x, y);
  else ctx.fillText(text, x, y, Math.max(1, maxWidth));
}

function shareBox(ctx, x, y, w, h, radius, line, fill, stroke) {
  shareRoundRect(ctx, x, y, w, h, radius);
  ctx.fillStyle = fill;
  ctx.fill();
  ctx.lineWidth = line;
  ctx.strokeStyle = stroke;
  ctx.stroke();
}

function shareDrawHeader(ctx, spec, width, c, logo) {
  let brandX = SHARE_MARGIN;
  if (logo) {
    ctx.save();
    shareRoundRect(ctx, SHARE_MARGIN, 26, 56, 56, 12);
    ctx.clip();
    ctx.drawImage(logo, SHARE_MARGIN, 26, 56, 56);
    ctx.restore();
    brandX = SHARE_MARGIN + 56 + 16;
  }
  shareText(ctx, 'Quillbrook', brandX, 76, { size: 36, weight: 'bold', colour: c.accent });
  shareText(ctx, spec.header, width - SHARE_MARGIN, 76, { size: 26, colour: c.dim, align: 'right', maxWidth: width - 120 - 220 });
}

function shareDrawTile(ctx, tile, x, y, w, h, stacked, fs, c) {
  shareBox(ctx, x, y, w, h, 18, 2, c.surface, c.border);
  const left = x + 28;
  if (!stacked) {
    shareText(ctx, tile.label.toUpperCase(), left, y + h * 0.25, { size: 24 * fs, colour: c.dim, maxWidth: w - 56 });
    fitFont(ctx, tile.value, 'bold', 76 * fs, 28, w - 56, SHARE_FONT);
    ctx.textAlign = 'left';
    ctx.fillStyle = c.heading;
    ctx.fillText(tile.value, left, y + h * 0.64, w - 56);
    shareText(ctx, tile.sub, left, y + h * 0.86, { size: 22 * fs, colour: c.dim, maxWidth: w - 56 });
    return;
  }
  shareText(ctx, tile.label.toUpperCase(), left, y + h * 0.4, { size: 24 * fs, colour: c.dim, maxWidth: w * 0.44 });
  shareText(ctx, tile.sub, left, y + h * 0.72, { size: 22 * fs, colour: c.dim, maxWidth: w * 0.44 });
  fitFont(ctx, tile.value, 'bold', 84 * fs, 28, w * 0.46, SHARE_FONT);
  ctx.textAlign = 'right';
  ctx.fillStyle = c.heading;
  ctx.fillText(tile.value, x + w - 28, y + h * 0.66, w * 0.46);
}

function shareDrawTiles(ctx, spec, block, layout, c) {
  const full = layout.width - 2 * SHARE_MARGIN;
  const n = block.tiles.length;
  if (layout.stack) {
    const gap = 20 * layout.f;
    const h = (block.height - gap * (n - 1)) / n;
    block.tiles.forEach((key, i) => shareDrawTile(ctx, spec.tiles[key], SHARE_MARGIN, block.top + i * (h + gap), full, h, true, layout.fs, c));
    return;
  }
  const w = (full - 24 * (n - 1)) / n;
  block.tiles.forEach((key, i) => shareDrawTile(ctx, spec.tiles[key], SHARE_MARGIN + i * (w + 24), block.top, w, block.height, false, layout.fs, c));
}

function shareDrawBar(ctx, spec, block, layout, c) {
  const { top, height } = block;
  const right = layout.width - SHARE_MARGIN;
  const pct = typeof spec.progress.pct === 'number' && Number.isFinite(spec.progress.pct) ? spec.progress.pct : 0;
  shareText(ctx, spec.progress.label.toUpperCase(), SHARE_MARGIN, top + height * 0.31, { size: 24 * layout.fs, colour: c.dim });
  shareText(ctx, sharePctText(pct), right, top + height * 0.35, { size: 40 * layout.fs, weight: 'bold', colour: c.heading, align: 'right' });
  const track = Math.max(16, height * 0.26);
  const trackW = layout.width - 2 * SHARE_MARGIN;
  const y = top + height / 2;
  shareRoundRect(ctx, SHARE_MARGIN, y, trackW, track, track / 2);
  ctx.fillStyle = c.track;
  ctx.fill();
  if (pct > 0) {
    const fill = Math.max(track, trackW * Math.min(100, pct) / 100);
    shareRoundRect(ctx, SHARE_MARGIN, y, fill, track, track / 2);
    ctx.fillStyle = c.accent;
    ctx.fill();
  }
}

function shareDrawGraph(ctx, spec, block, layout, c) {
  const { top, height } = block;
  const fs = layout.fs;
  const boxW = layout.width - 2 * SHARE_MARGIN;
  shareBox(ctx, SHARE_MARGIN, top, boxW, height, 18, 2, c.surface, c.border);
  shareText(ctx, 'TOTAL WORD COUNT \u00B7 LAST 7 DAYS', SHARE_MARGIN + 28, top + height * 0.17, { size: 22 * fs, colour: c.dim });
  const bars = spec.trend.bars;
  if (spec.trend.days < 2 || !bars.some((b) => b.total !== null)) {
    shareText(ctx, 'Not enough tracked days yet.', layout.width / 2, top + height * 0.55, { size: 26 * fs, colour: c.dim, align: 'center' });
    return;
  }
  const left = SHARE_MARGIN + 110;
  const right = layout.width - SHARE_MARGIN - 40;
  const plotTop = top + height * 0.30;
  const bottom = top + height * 0.79;
  const plotH = bottom - plotTop;
  const scale = trendBarScale(bars);
  const slot = (right - left) / bars.length;
  const barW = Math.min(slot * 0.62, 90 * fs);
  const yOf = (v) => bottom - ((Math.max(v, scale.min) - scale.min) / (scale.max - scale.min)) * plotH;
  ctx.strokeStyle = c.border;
  ctx.lineWidth = 2;
  ctx.beginPath();
  ctx.moveTo(left, plotTop);
  ctx.lineTo(left, bottom);
  ctx.lineTo(right, bottom);
  ctx.stroke();
  bars.forEach((bar, i) => {
    if (bar.total === null) return;
    const x = left + slot * (i + 0.5) - barW / 2;
    const split = yOf(bar.total - bar.added);
    ctx.fillStyle = c.accent;
    ctx.globalAlpha = 0.3;
    ctx.fillRect(x, split, barW, bottom - split);
    ctx.globalAlpha = 1;
    if (bar.added > 0) {
      const capTop = Math.min(yOf(bar.total), split - 6 * fs);
      ctx.fillRect(x, capTop, barW, split - capTop);
    }
  });
  const axis = { size: 20 * fs, colour: c.dim, align: 'right' };
  shareText(ctx, formatTrendAxisValue(scale.max), left - 12, plotTop, axis);
  shareText(ctx, formatTrendAxisValue(scale.min), left - 12, bottom, axis);
  const under = { size: 20 * fs, colour: c.dim, align: 'center' };
  shareText(ctx, popupShortDate(bars[0].date), left + slot * 0.5, bottom + 30 * fs, under);
  shareText(ctx, popupShortDate(bars[bars.length - 1].date), left + slot * (bars.length - 0.5), bottom + 30 * fs, under);
}

function shareHeroLines(spec, h, fs, c) {
  if (spec.type === 'badge') {
    return [
      { text: spec.badge.icon, size: Math.min(150 * fs, 0.24 * h), colour: c.heading },
      { text: 'BADGE UNLOCKED', size: 32 * fs, weight: 'bold', colour: c.accent, spacing: 3 },
      { text: spec.badge.name, size: Math.min(96 * fs, 0.17 * h), weight: 'bold', colour: c.heading, fitted: true },
      { text: spec.badge.desc, size: 30 * fs, colour: c.dim },
      { text: `Earned ${spec.dateText} \u00B7 ${spec.earned} of ${spec.total} badges`, size: 26 * fs, colour: c.dim },
    ];
  }
  const r = spec.record;
  const unit = r.beat && r.prev > 0 ? `${r.unit} \u00B7 previous best ${r.prevText}` : r.unit;
  return [
    { text: '\u{1F3C6}', size: Math.min(110 * fs, 0.2 * h), colour: c.heading },
    { text: r.beat ? 'NEW PERSONAL RECORD' : 'PERSONAL RECORD', size: 32 * fs, weight: 'bold', colour: c.accent, spacing: 3 },
    { text: r.valueText, size: Math.min(210 * fs, 0.34 * h), weight: 'bold', colour: c.heading, fitted: true },
    { text: r.label, size: 44 * fs, weight: 'bold', colour: c.heading },
    { text: unit, size: 28 * fs, colour: c.dim },
  ];
}

function shareDrawHero(ctx, spec, block, layout, c) {
  const w = layout.width - 2 * SHARE_MARGIN;
  shareBox(ctx, SHARE_MARGIN, block.top, w, block.height, 24, 4, c.surface, c.accent);
  const lines = shareHeroLines(spec, block.height, layout.fs, c);
  drawHeroStack(ctx, lines, layout.width / 2, block.top, block.height, layout.width - 220, SHARE_FONT);
}

const SHARE_BLOCK_DRAWERS = Object.freeze({
  tiles: shareDrawTiles, bar: shareDrawBar, graph: shareDrawGraph, hero: shareDrawHero,
});

// Draws the card. look: {colours, logo (an image or null), domain}.
function drawShareCard(canvas, spec, ticks, platformKey, look) {
  const layout = shareLayout(spec, ticks, platformKey);
  canvas.width = layout.width;
  canvas.height = layout.height;
  const ctx = canvas.getContext('2d');
  const c = look.colours;
  ctx.fillStyle = c.bg;
  ctx.fillRect(0, 0, layout.width, layout.height);
  ctx.fillStyle = c.accent;
  ctx.fillRect(0, 0, layout.width, 8);
  ctx.textBaseline = 'alphabetic';
  shareDrawHeader(ctx, spec, layout.width, c, look.logo);
  for (const block of layout.blocks) SHARE_BLOCK_DRAWERS[block.kind](ctx, spec, block, layout, c);
  shareText(ctx, `Tracked with Quillbrook \u00B7 ${look.domain}`, SHARE_MARGIN, layout.height - 28, { size: 22, colour: c.dim });
  return layout;
}
