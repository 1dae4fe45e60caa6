'use strict';
// The share card's rules, apart from any page: the stored options, the
// sizes and presets, the text version, where each block of the picture sits,
// fitting a line of type, the networks' compose addresses and the file name.

const SHARE_OPTIONS_KEY = 'shareOptions';
const SHARE_BOXES = Object.freeze(['daily', 'total', 'streak', 'progress', 'graph']);
const SHARE_TILES = Object.freeze(['daily', 'total', 'streak']);
const SHARE_DEFAULTS = Object.freeze({ daily: true, total: true, streak: true, progress: true, graph: false, platform: 'wide' });

const SHARE_PLATFORMS = Object.freeze([
  ['wide', 'LinkedIn / Facebook / Bluesky', 1200, 630],
  ['x', 'X / Twitter', 1200, 675],
  ['square', 'Instagram / Threads post', 1080, 1080],
  ['portrait', 'Instagram feed (4:5)', 1080, 1350],
  ['story', 'Stories / Reels / TikTok (9:16)', 1080, 1920],
].map(([key, label, width, height]) => Object.freeze({ key, label, width, height })));

// The boxes ticked by the share icon of each card.
const SHARE_PRESETS = Object.freeze({
  session: Object.freeze(['daily', 'progress']),
  overall: Object.freeze(['total', 'progress']),
  streak: Object.freeze(['streak']),
  trend: Object.freeze(['graph']),
});

// how: "compose" (text in the address), "paste" (the picture on the
// clipboard) or "download" (the picture saved for the writer to upload).
const SHARE_NETWORKS = Object.freeze([
  ['x', 'X', 'x', 'compose', 'https://x.com/intent/post'],
  ['linkedin', 'LinkedIn', 'wide', 'compose', 'https://www.linkedin.com/feed/'],
  ['bluesky', 'Bluesky', 'wide', 'compose', 'https://bsky.app/intent/compose'],
  ['threads', 'Threads', 'square', 'compose', 'https://www.threads.net/intent/post'],
  ['facebook', 'Facebook', 'wide', 'paste', 'https://www.facebook.com/'],
  ['instagram', 'Instagram', 'portrait', 'download', 'https://www.instagram.com/'],
].map(([id, name, platform, how, page]) => Object.freeze({ id, name, platform, how, page })));

const SHARE_MARGIN = 60;
const SHARE_HEADER = 110;
const SHARE_FOOTER = 70;
const SHARE_BLOCK_GAP = 30;
const SHARE_PREVIEW_HEIGHT = 320;

function sharePlatform(key) {
  return SHARE_PLATFORMS.find((p) => p.key === key) || SHARE_PLATFORMS[0];
}

// ---- options ----

// The stored options over the defaults; a platform not in the table is "wide".
function shareOptionsFrom(stored) {
  const src = stored && typeof stored === 'object' && !Array.isArray(stored) ? stored : {};
  const out = { ...SHARE_DEFAULTS };
  for (const box of SHARE_BOXES) if (typeof src[box] === 'boolean') out[box] = src[box];
  if (SHARE_PLATFORMS.some((p) => p.key === src.platform)) out.platform = src.platform;
  return out;
}

// The boxes to tick on opening: the preset's, else the writer's saved ticks,
// else the options'.
function shareTicksFor(preset, saved, options) {
  if (Object.hasOwn(SHARE_PRESETS, preset || '')) {
    return Object.fromEntries(SHARE_BOXES.map((box) => [box, SHARE_PRESETS[preset].includes(box)]));
  }
  const from = saved || options;
  return Object.fromEntries(SHARE_BOXES.map((box) => [box, from[box] === true]));
}

// Whether the card has something to share.
function shareHasContent(spec, ticks) {
  if (!spec) return false;
  if (spec.type === 'record') return Boolean(spec.record);
  if (spec.type === 'badge') return Boolean(spec.badge);
  return SHARE_BOXES.some((box) => ticks[box] === true);
}

// ---- the text version ----

// Every pictograph and emoji variation selector out; runs of spaces and tabs
// made one; each line trimmed of spaces and tabs.
function stripEmoji(text) {
  return String(text)
    .replace(/[\p{Extended_Pictographic}\uFE0F]/gu, '')
    .replace(/[ \t]{2,}/g, ' ')
    .split('\n')
    .map((line) => line.replace(/^[ \t]+|[ \t]+$/g, ''))
    .join('\n');
}

function sharePctText(pct) {
  return (typeof pct === 'number' && Number.isFinite(pct) ? pct : 0).toFixed(1) + '%';
}

function shareFooterText(domain) {
  return `Tracked with Quillbrook \u2013 ${domain}`;
}

function shareRecordText(record) {
  const head = '\u{1F3C6} ' + (record.beat ? 'New personal record' : 'Personal record');
  const prev = record.beat && record.prev > 0 ? ` (previous best: ${record.prevText})` : '';
  return `${head}! ${record.label}: ${record.valueText}${prev}`;
}

function shareProgressLines(spec, ticks) {
  const lines = [];
  const tile = spec.tiles;
  if (ticks.daily) lines.push(`${spec.mode === 'edit' ? '\u270F\uFE0F' : '\u{1F4DD}'} ${tile.daily.label}: ${tile.daily.value} (${tile.daily.sub})`);
  if (ticks.total) lines.push(`\u{1F4DA} ${tile.total.label}: ${tile.total.value} (${tile.total.sub})`);
  if (ticks.streak) lines.push(`\u{1F525} ${tile.streak.value}-day ${spec.mode === 'edit' ? 'editing' : 'writing'} streak`);
  if (ticks.progress) lines.push(`\u{1F4C8} ${spec.progress.label}: ${sharePctText(spec.progress.pct)}`);
  return lines;
}

// spec: the card's content (see sharePanelSpec); ticks: the Include boxes;
// footer: the site's domain for the last line, or "" for none.
function buildShareText(spec, ticks, footer) {
  let lines;
  if (spec.type === 'badge') lines = [`\u{1F3C5} Badge unlocked: ${spec.badge.name} ${spec.badge.icon} \u2013 ${spec.badge.desc}`];
  else if (spec.type === 'record') lines = [shareRecordText(spec.record)];
  else lines = shareProgressLines(spec, ticks);
  if (footer) lines.push(shareFooterText(footer));
  return lines.join('\n');
}

// ---- where the blocks sit ----

// The card's geometry: {width, height, stack, blocks: [{kind, natural, top,
// height}], natural, f, fs, start}. Heights are the card's own pixels.
function shareLayout(spec, ticks, platformKey) {
  const { width, height } = sharePlatform(platformKey);
  const stack = height / width > 1.5;
  const blocks = [];
  if (spec.type === 'record' || spec.type === 'badge') {
    blocks.push({ kind: 'hero', natural: 470 });
  } else {
    const tiles = SHARE_TILES.filter((box) => ticks[box]);
    if (tiles.length > 0) blocks.push({ kind: 'tiles', tiles, natural: stack ? 190 * tiles.length + 20 * (tiles.length - 1) : 200 });
    if (ticks.progress) blocks.push({ kind: 'bar', natural: 110 });
    if (ticks.graph) blocks.push({ kind: 'graph', natural: 240 });
  }
  const natural = blocks.reduce((sum, b) => sum + b.natural, 0) + SHARE_BLOCK_GAP * Math.max(0, blocks.length - 1);
  const available = height - SHARE_HEADER - SHARE_FOOTER;
  const f = natural > 0 ? Math.min(1.5, Math.max(0.55, available / natural)) : 1;
  const fs = Math.min(f, 1.25);
  const start = SHARE_HEADER + Math.max(0, (available - natural * f) / 2);
  let top = start;
  for (const block of blocks) {
    block.top = top;
    block.height = block.natural * f;
    top += block.height + SHARE_BLOCK_GAP * f;
  }
  return { width, height, stack, blocks, natural, f, fs, start };
}

// The preview's width in the panel: null for full width.
function sharePreviewWidth(platformKey) {
  const { width, height } = sharePlatform(platformKey);
  return height > width ? Math.round(width / height * SHARE_PREVIEW_HEIGHT) : null;
}

// ---- type ----

// Sets the largest size from `start` (rounded) down in steps of 2 at which
// `text` fits `width`, else `smallest`; answers the size set.
function fitFont(ctx, text, weight, start, smallest, width, family) {
  const set = (size) => {
    ctx.font = `${weight} ${size}px ${family}`;
    return size;
  };
  for (let size = Math.round(start); size >= smallest; size -= 2) {
    set(size);
    if (ctx.measureText(text).width <= width) return size;
  }
  return set(smallest);
}

function shareRoundRect(ctx, x, y, w, h, radius) {
  const r = Math.max(0, Math.min(radius, w / 2, h / 2));
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.lineTo(x + w - r, y);
  ctx.arcTo(x + w, y, x + w, y + r, r);
  ctx.lineTo(x + w, y + h - r);
  ctx.arcTo(x + w, y + h, x + w - r, y + h, r);
  ctx.lineTo(x + r, y + h);
  ctx.arcTo(x, y + h, x, y + h - r, r);
  ctx.lineTo(x, y + r);
  ctx.arcTo(x, y, x + r, y, r);
  ctx.closePath();
}

// Where each line of a stack sits in its box: the sizes and gaps scaled
// down together when the stack is taller than 0.88 of the box, the whole
// centred. items: [{size}]; answers [{size, top, baseline}].
function heroStackPlaces(items, top, boxHeight) {
  let gap = 0.035 * boxHeight;
  let sizes = items.map((item) => item.size);
  const total = sizes.reduce((sum, s) => sum + s * 1.1, 0) + gap * Math.max(0, items.length - 1);
  let height = total;
  if (total > 0.88 * boxHeight) {
    const k = (0.88 * boxHeight) / total;
    sizes = sizes.map((s) => s * k);
    gap *= k;
    height = 0.88 * boxHeight;
  }
  let y = top + (boxHeight - height) / 2;
  return sizes.map((size) => {
    const place = { size, top: y, baseline: y + 0.88 * size };
    y += size * 1.1 + gap;
    return place;
  });
}

// Draws centred lines stacked in a box. items: [{text, size, weight, colour,
// fitted, spacing}].
function drawHeroStack(ctx, items, centreX, top, boxHeight, width, family) {
  const places = heroStackPlaces(items, top, boxHeight);
  ctx.textAlign = 'center';
  items.forEach((item, i) => {
    const size = places[i].size;
    ctx.font = `${item.weight || 'normal'} ${Math.round(size)}px ${family}`;
    if (item.fitted) fitFont(ctx, item.text, item.weight || 'normal', size, 20, width, family);
    if ('letterSpacing' in ctx) ctx.letterSpacing = item.spacing ? `${item.spacing}px` : '0px';
    ctx.fillStyle = item.colour;
    ctx.fillText(item.text, centreX, places[i].baseline, width);
  });
  if ('letterSpacing' in ctx) ctx.letterSpacing = '0px';
}

// ---- sending it on ----

function shareFileName(kind, platformKey, dayKey) {
  return `quillbrook-${kind}-${platformKey}-${dayKey}.png`;
}

function shareNetwork(id) {
  return SHARE_NETWORKS.find((n) => n.id === id) || null;
}

// The network's page to open; text and the site's home page go in the
// query, each value percent-encoded on its own.
function shareComposeUrl(networkId, text, home) {
  const q = (pairs) => '?' + pairs.map(([k, v]) => `${k}=${encodeURIComponent(v)}`).join('&');
  const network = shareNetwork(networkId);
  switch (networkId) {
    case 'x': return network.page + q([['text', text], ['url', home + '?utm_campaign=shared']]);
    case 'linkedin': return network.page + q([['shareActive', 'true'], ['text', text]]);
    case 'bluesky':
    case 'threads': return network.page + q([['text', text]]);
    default: return network ? network.page : '';
  }
}

// The text a network's post starts with.
function shareNetworkText(networkId, spec, ticks, domain) {
  if (networkId === 'x') return buildShareText(spec, ticks, '');
  const text = buildShareText(spec, ticks, domain);
  return networkId === 'threads' ? stripEmoji(text) : text;
}

// What the status line says after a network's button; pasteKey "Ctrl+V" or "⌘V".
function shareNetworkSaid(network, copied, pasteKey) {
  if (network.how === 'download') return `Opening ${network.name} \u2013 start a new post and upload the downloaded PNG.`;
  if (copied) return `Opening ${network.name} \u2013 your image is on the clipboard, press ${pasteKey} in the post box.`;
  return `Opening ${network.name} \u2013 attach the downloaded PNG to your post.`;
}
