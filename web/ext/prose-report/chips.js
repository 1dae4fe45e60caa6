'use strict';
// What the checks' bodies are made of: light dots, chips that step to a
// finding in the text, chip lists cut at 12, quoted lines cut at 5, Fix rows,
// and the small links and buttons of the card.

function paDot(light) {
  const name = paLightName(light);
  return pa('span', { class: `pa-dot pa-${Object.hasOwn(PA_LIGHT_RANK, light) ? light : 'none'}`, role: 'img', 'aria-label': name, title: name });
}

// A button of the card: pa-act(action, label, {data, title, class}).
function paButton(action, label, { data = {}, title, cls = 'pa-link-btn', aria } = {}) {
  const attrs = { type: 'button', class: cls, 'data-action': action, title, 'aria-label': aria };
  for (const [k, v] of Object.entries(data)) attrs[`data-${k}`] = v;
  return pa('button', attrs, label);
}

// A chip: {label, key, count}. Its number is the places a click steps
// through when counted (ctx.stops), else the report's count; none when 0.
function paChip(check, chip, ctx) {
  const counted = ctx && typeof ctx.stops === 'function' ? ctx.stops(chip.key) : null;
  const n = paIsNum(counted) ? counted : chip.count;
  const label = paCut(chip.label, PA_CHIP_CHARS);
  const title = chip.title || (label.cut ? `${chip.label} (Show in the text)` : `Show in the text: ${chip.label}`);
  return pa('button', {
    type: 'button', class: 'pa-chip', 'data-action': 'jump', 'data-check': check, 'data-key': chip.key, title,
  }, label.text, pa('span', { class: 'pa-n' }, paIsNum(n) && n > 0 ? paNum(n) : ''));
}

// "Show all <n>" when a list is cut.
function paShowAll(check, n) {
  return paButton('more', `Show all ${paNum(n)}`, { data: { check } });
}

// A list of chips in the order given; more than 14 show the first 12 and "Show all <n>".
function paChipList(check, chips, ctx) {
  const all = Boolean(ctx && ctx.more);
  const cut = !all && chips.length > CHIPS_ALLOWED;
  const shown = cut ? chips.slice(0, CHIPS_SHOWN) : chips;
  return pa('div', { class: 'pa-chips' }, shown.map((c) => paChip(check, c, ctx)), cut ? paShowAll(check, chips.length) : null);
}

// A sample in curly quotes, unless it opens with a quote mark of its own.
function paQuoted(sample) {
  return /^["'\u201c\u2018\u00ab]/.test(sample) ? sample : `\u201c${sample}\u201d`;
}

// Quoted lines: {lead, sample, key | needle, leave: {key, title}}. A click
// steps to the finding by its key, else to the sample's words.
function paLines(check, items, ctx) {
  const all = Boolean(ctx && ctx.more);
  const cut = !all && items.length > LINES_ALLOWED;
  const shown = cut ? items.slice(0, LINES_SHOWN) : items;
  return pa('div', { class: 'pa-lines' }, shown.map((item) => {
    const sample = String(item.sample || '');
    const attrs = {
      type: 'button', class: 'pa-line', 'data-action': 'jump', 'data-check': check, title: `${sample} (Show in the text)`,
    };
    if (typeof item.key === 'string') attrs['data-key'] = item.key;
    else attrs['data-needle'] = item.needle === undefined ? sample : item.needle;
    const line = pa('button', attrs, pa('strong', { class: 'pa-lead' }, item.lead), ' ', paQuoted(paCut(sample, PA_LINE_CHARS).text));
    if (!item.leave) return pa('div', { class: 'pa-line-row' }, line);
    return pa('div', { class: 'pa-line-row' }, line, paLeaveOut(check, item.leave));
  }), cut ? paShowAll(check, items.length) : null);
}

// The × that leaves one key out ("it's meant").
function paLeaveOut(check, { key, title }) {
  return paButton('ignore-item', '\u00d7', { data: { check, key }, title, aria: title, cls: 'pa-x' });
}

// A chip with its × beside it (duplicates, head hops).
function paChipsLeaving(check, chips, leaveTitle, ctx) {
  const all = Boolean(ctx && ctx.more);
  const cut = !all && chips.length > CHIPS_ALLOWED;
  const shown = cut ? chips.slice(0, CHIPS_SHOWN) : chips;
  return pa('div', { class: 'pa-chips' },
    shown.map((c) => pa('span', { class: 'pa-chip-pair' }, paChip(check, c, ctx), paLeaveOut(check, { key: c.key, title: leaveTitle }))),
    cut ? paShowAll(check, chips.length) : null);
}

// A Fix row: one chip per key (most found first), and beside it, where Fix
// can change the shown document and the key has a replacement, "Fix" and
// (unless the key is fixed one at a time) "Fix all" or "Fix all here".
function paFixRows(check, entry, ctx, labelOf) {
  const e = entry || {};
  const others = e.others && typeof e.others === 'object' ? e.others : {};
  const single = e.single && typeof e.single === 'object' ? e.single : {};
  const rows = [];
  const keys = paByCount(e.items);
  const shownAll = Boolean(ctx && ctx.more);
  const cut = !shownAll && keys.length > CHIPS_ALLOWED;
  for (const [key, count] of cut ? keys.slice(0, CHIPS_SHOWN) : keys) {
    const label = labelOf ? labelOf(key) : paFixLabel(e, key);
    rows.push(paFixRow(check, { key, label, count }, Object.hasOwn(others, key), single[key] === true, ctx));
  }
  return pa('div', { class: 'pa-fix-rows' }, rows, cut ? paShowAll(check, keys.length) : null);
}

function paFixLabel(entry, key) {
  const labels = entry.labels && typeof entry.labels === 'object' ? entry.labels : {};
  if (typeof labels[key] === 'string' && labels[key] !== '') return labels[key];
  const other = entry.others && typeof entry.others === 'object' ? entry.others[key] : undefined;
  return typeof other === 'string' && other !== 'each' && other !== '' ? `${key} \u2192 ${other}` : key;
}

function paFixRow(check, chip, replaceable, single, ctx) {
  const c = ctx || {};
  const fix = Boolean(c.canFix) && replaceable;
  return pa('div', { class: 'pa-fix-row' }, paChip(check, chip, c),
    fix ? paButton('replace', 'Fix', { data: { check, key: chip.key }, title: 'Fix the one shown in the text, then show the next', cls: 'pa-fix' }) : null,
    fix && !single ? paButton('replace-all', c.onBook ? 'Fix all' : 'Fix all here', { data: { check, key: chip.key }, cls: 'pa-fix' }) : null);
}

function paLine(text, cls = 'pa-say') {
  return pa('p', { class: cls }, text);
}
