'use strict';
// The share card's rules: options, the text version, where the blocks sit,
// fitting type, file names and the networks' compose addresses.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/share-card.js']);
const fn = (name) => page.get(name);

const WRITE = {
  type: 'progress', mode: 'write', header: 'Writing · 18 Dec 2026',
  tiles: {
    daily: { label: 'Words today', value: '1,234', sub: '61.7% of 2,000 goal' },
    total: { label: 'Total words', value: '45,000', sub: 'of 80,000' },
    streak: { label: 'Writing streak', value: '5', sub: 'days in a row' },
  },
  progress: { label: 'Overall progress', pct: 56.25 },
  trend: { bars: [], days: 0 },
};
const EDIT = {
  ...WRITE, mode: 'edit',
  tiles: {
    daily: { label: 'Edited today', value: '2.5%', sub: 'of all five passes' },
    total: { label: 'Total words', value: '45,000', sub: 'of 90,000 goal' },
    streak: { label: 'Editing streak', value: '3', sub: 'days in a row' },
  },
  progress: { label: 'Book edited', pct: 12 },
};
const ALL = { daily: true, total: true, streak: true, progress: true, graph: false };
const RECORD = (over) => ({
  type: 'record', header: 'Personal record',
  record: { id: 'writeDay', label: 'Best writing day', valueText: '2,345', prevText: '1,900', prev: 1900, beat: true, unit: 'words in one day', ...over },
});
const BADGE = { type: 'badge', header: 'Badge', badge: { icon: '\u{1F525}', name: 'Warming Up', desc: 'Reach a 3-day writing streak.' } };

test('the text version of each card, with and without the footer', () => {
  const cases = [
    [WRITE, ALL, 'quillbrook.invalid', [
      '\u{1F4DD} Words today: 1,234 (61.7% of 2,000 goal)',
      '\u{1F4DA} Total words: 45,000 (of 80,000)',
      '\u{1F525} 5-day writing streak',
      '\u{1F4C8} Overall progress: 56.3%',
      'Tracked with Quillbrook \u2013 quillbrook.invalid',
    ]],
    [EDIT, { daily: true, streak: true }, '', ['\u270F\uFE0F Edited today: 2.5% (of all five passes)', '\u{1F525} 3-day editing streak']],
    [EDIT, { progress: true, graph: true }, '', ['\u{1F4C8} Book edited: 12.0%']],
    [RECORD(), {}, '', ['\u{1F3C6} New personal record! Best writing day: 2,345 (previous best: 1,900)']],
    [RECORD({ beat: false }), {}, 'q.invalid', ['\u{1F3C6} Personal record! Best writing day: 2,345', 'Tracked with Quillbrook \u2013 q.invalid']],
    [RECORD({ prev: 0 }), {}, '', ['\u{1F3C6} New personal record! Best writing day: 2,345']],
    [BADGE, {}, '', ['\u{1F3C5} Badge unlocked: Warming Up \u{1F525} \u2013 Reach a 3-day writing streak.']],
  ];
  for (const [spec, ticks, footer, lines] of cases) {
    assert.equal(fn('buildShareText')(spec, ticks, footer), lines.join('\n'));
  }
});

test('X leaves the footer out; Threads has no emoji and no double spaces', () => {
  assert.equal(fn('shareNetworkText')('x', WRITE, { streak: true }, 'q.invalid'), '\u{1F525} 5-day writing streak');
  const threads = fn('shareNetworkText')('threads', WRITE, ALL, 'q.invalid');
  assert.equal(threads, [
    'Words today: 1,234 (61.7% of 2,000 goal)', 'Total words: 45,000 (of 80,000)', '5-day writing streak',
    'Overall progress: 56.3%', 'Tracked with Quillbrook \u2013 q.invalid',
  ].join('\n'));
  assert.equal(fn('shareNetworkText')('threads', BADGE, {}, 'q.invalid'),
    'Badge unlocked: Warming Up \u2013 Reach a 3-day writing streak.\nTracked with Quillbrook \u2013 q.invalid');
});

test('stripEmoji takes out pictographs and U+FE0F, folds runs of spaces and tabs, trims each line', () => {
  const cases = [
    ['\u270F\uFE0F Edited', 'Edited'],
    ['a \u{1F525}\u{1F4DA} b', 'a b'],
    ['a\t\t b  c', 'a b c'],
    ['  one \t\n\t two  \r', 'one\ntwo \r'],
    ['no emoji: 5 & 6 – fine', 'no emoji: 5 & 6 – fine'],
  ];
  for (const [input, out] of cases) assert.equal(fn('stripEmoji')(input), out, JSON.stringify(input));
});

test('the layout for each size and choice of blocks', () => {
  const layout = (spec, ticks, platform) => plain(fn('shareLayout')(spec, ticks, platform));
  // wide: 450 available; tiles 200 + bar 110 + gap 30 = 340 -> f 1.32, type held at 1.25.
  let l = layout(WRITE, ALL, 'wide');
  assert.deepEqual([l.width, l.height, l.stack, l.natural], [1200, 630, false, 340]);
  assert.ok(Math.abs(l.f - 450 / 340) < 1e-9);
  assert.equal(l.fs, 1.25);
  assert.deepEqual(l.blocks.map((b) => [b.kind, b.natural]), [['tiles', 200], ['bar', 110]]);
  assert.equal(l.start, 110);
  assert.ok(Math.abs(l.blocks[1].top - (110 + 200 * l.f + 30 * l.f)) < 1e-9);
  // x: tiles, bar and graph 610 into 495.
  l = layout(WRITE, { ...ALL, graph: true }, 'x');
  assert.ok(Math.abs(l.f - 495 / 610) < 1e-9);
  assert.equal(l.fs, l.f);
  assert.deepEqual(l.blocks.map((b) => b.kind), ['tiles', 'bar', 'graph']);
  // story: the three tiles stacked, 3 x 190 + 2 x 20; f held at 1.5; the room left split above and below.
  l = layout(WRITE, { ...ALL, graph: true }, 'story');
  assert.equal(l.stack, true);
  assert.equal(l.blocks[0].natural, 610);
  assert.equal(l.natural, 610 + 110 + 240 + 60);
  assert.equal(l.f, 1.5);
  assert.equal(l.start, 110 + (1740 - 1020 * 1.5) / 2);
  // Only the graph, square.
  l = layout(WRITE, { graph: true }, 'square');
  assert.deepEqual(l.blocks.map((b) => [b.kind, b.height]), [['graph', 240 * 1.5]]);
  // A record or badge is one hero block of 470, whatever is ticked.
  for (const spec of [RECORD(), BADGE]) {
    l = layout(spec, ALL, 'wide');
    assert.deepEqual(l.blocks.map((b) => b.kind), ['hero']);
    assert.ok(Math.abs(l.f - 450 / 470) < 1e-9);
  }
  // Two stacked tiles; an unknown size is drawn wide.
  assert.equal(layout(WRITE, { daily: true, total: true }, 'story').blocks[0].natural, 400);
  assert.equal(layout(WRITE, ALL, 'poster').width, 1200);
});

test('the preview is full width unless the card is taller than wide', () => {
  const cases = [['wide', null], ['x', null], ['square', null], ['portrait', 256], ['story', 180]];
  for (const [platform, width] of cases) assert.equal(fn('sharePreviewWidth')(platform), width, platform);
});

// A stand-in for a canvas context: every character is 0.6 of the font size wide.
function measuringContext() {
  return {
    font: '',
    measureText(text) {
      return { width: text.length * Number(/(\d+(?:\.\d+)?)px/.exec(this.font)[1]) * 0.6 };
    },
  };
}

test('fitFont steps down by 2 from the rounded start size, to the smallest when nothing fits', () => {
  const cases = [
    // text of 10 characters: size s is 6s wide
    [76, 300, 28, 50],
    [75.4, 300, 28, 49],
    [75.6, 600, 28, 76],
    [40, 10, 28, 28],
    [29, 100, 28, 28], // 29 does not fit, 27 is under the smallest
  ];
  for (const [start, width, smallest, size] of cases) {
    const ctx = measuringContext();
    assert.equal(fn('fitFont')(ctx, 'abcdefghij', 'bold', start, smallest, width, 'sans-serif'), size, `${start} in ${width}`);
    assert.equal(ctx.font, `bold ${size}px sans-serif`);
  }
});

test('a hero stack taller than 0.88 of its box is scaled down and centred', () => {
  const places = plain(fn('heroStackPlaces')([{ size: 100 }, { size: 200 }], 0, 300));
  // 110 + 220 + 10.5 = 340.5 > 264: everything scaled by 264 / 340.5.
  const k = 264 / 340.5;
  assert.ok(Math.abs(places[0].size - 100 * k) < 1e-9);
  assert.ok(Math.abs(places[0].top - 18) < 1e-9);
  assert.ok(Math.abs(places[1].top - (18 + 110 * k + 10.5 * k)) < 1e-9);
  const fits = plain(fn('heroStackPlaces')([{ size: 50 }], 100, 300));
  assert.deepEqual(fits, [{ size: 50, top: 100 + (300 - 55) / 2, baseline: 100 + (300 - 55) / 2 + 44 }]);
});

test('file names and compose addresses', () => {
  assert.equal(fn('shareFileName')('badge', 'story', '2026-12-18'), 'quillbrook-badge-story-2026-12-18.png');
  const text = 'Fish & chips = 5%\n\u{1F525} #1?';
  const enc = encodeURIComponent(text);
  const home = 'https://quillbrook.invalid/';
  const cases = [
    ['x', `https://x.com/intent/post?text=${enc}&url=${encodeURIComponent(home + '?utm_campaign=shared')}`],
    ['linkedin', `https://www.linkedin.com/feed/?shareActive=true&text=${enc}`],
    ['bluesky', `https://bsky.app/intent/compose?text=${enc}`],
    ['threads', `https://www.threads.net/intent/post?text=${enc}`],
    ['facebook', 'https://www.facebook.com/'],
    ['instagram', 'https://www.instagram.com/'],
  ];
  for (const [network, url] of cases) {
    assert.equal(fn('shareComposeUrl')(network, text, home), url);
    const parsed = new URL(url);
    if (parsed.searchParams.has('text')) assert.equal(parsed.searchParams.get('text'), text);
  }
  assert.deepEqual(plain(fn('SHARE_NETWORKS').map((n) => [n.name, n.platform])),
    [['X', 'x'], ['LinkedIn', 'wide'], ['Bluesky', 'wide'], ['Threads', 'square'], ['Facebook', 'wide'], ['Instagram', 'portrait']]);
});

test('what the status line says after a network button', () => {
  const net = (id) => fn('shareNetwork')(id);
  assert.equal(fn('shareNetworkSaid')(net('x'), true, 'Ctrl+V'), 'Opening X \u2013 your image is on the clipboard, press Ctrl+V in the post box.');
  assert.equal(fn('shareNetworkSaid')(net('facebook'), false, 'Ctrl+V'), 'Opening Facebook \u2013 attach the downloaded PNG to your post.');
  assert.equal(fn('shareNetworkSaid')(net('instagram'), false, 'Ctrl+V'), 'Opening Instagram \u2013 start a new post and upload the downloaded PNG.');
});

test('options: stored values over the defaults; a preset ticks its boxes, else the saved ticks', () => {
  const from = (v) => plain(fn('shareOptionsFrom')(v));
  const defaults = { daily: true, total: true, streak: true, progress: true, graph: false, platform: 'wide' };
  assert.deepEqual(from(undefined), defaults);
  assert.deepEqual(from({ platform: 'poster', graph: true, daily: 'yes' }), { ...defaults, graph: true });
  assert.deepEqual(from({ platform: 'story', total: false }), { ...defaults, total: false, platform: 'story' });
  const ticks = (preset, saved, options) => plain(fn('shareTicksFor')(preset, saved, options));
  const saved = { daily: false, total: true, streak: false, progress: false, graph: true };
  assert.deepEqual(ticks('streak', saved, defaults), { daily: false, total: false, streak: true, progress: false, graph: false });
  assert.deepEqual(ticks('session', saved, defaults), { daily: true, total: false, streak: false, progress: true, graph: false });
  assert.deepEqual(ticks(undefined, saved, defaults), saved);
  assert.deepEqual(ticks('nonsense', null, defaults), { daily: true, total: true, streak: true, progress: true, graph: false });
});
