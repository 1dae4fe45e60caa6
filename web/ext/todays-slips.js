'use strict';
// The Write tab's card "Slips as you write": the slip checks run only in the
// words written or changed today (or since the last day worked on), found in
// the slips worker every few seconds as the writer writes, each check a row
// of chips that step to its slips in the text; the slips count in Today's
// Progress and the plain slips for the daily goal's moment.

const SLIP_ORDER = Object.freeze(['doubled', 'duplicates', 'unfinished', 'spacing', 'nameSlips', 'soundAlike', 'grammar',
  'spellCheck', 'oneOrTwo', 'continuity']);
const SLIP_PLAIN = Object.freeze([
  ['doubled', 'doubled word', 'doubled words'],
  ['duplicates', 'repeated paragraph', 'repeated paragraphs'],
  ['unfinished', 'unfinished sentence', 'unfinished sentences'],
  ['spacing', 'spacing slip', 'spacing slips'],
]);
const SLIPS_EVERY_MS = 10000;
const SLIPS_READ_MS = 30000;
const SLIPS_MOVED_READ_MS = 10000;
const SLIPS_STALE_RETRY_MS = 1000;
const SLIP_CHIPS = 6;
const SLIPS_NO_TEXT = 'No text found yet: slips show here as you write.';

// ---- pure rules ----

// The checks the card shows, in its order: not turned off by the writer and
// with their code on the page (a check that cannot look has no row).
function slipChecksShown(isOff, hasCode) {
  return SLIP_ORDER.filter((id) => !isOff(id) && hasCode(id));
}

// A check's chips: its findings with keys grouped by the first key, with
// their count and the first finding; the most found first, at most 6.
function slipChipsOf(findings) {
  const byKey = new Map();
  for (const f of Array.isArray(findings) ? findings : []) {
    const key = (Array.isArray(f.keys) ? f.keys : []).find((k) => typeof k === 'string' && !k.startsWith('#'));
    if (key === undefined) continue;
    const had = byKey.get(key);
    if (had) had.count += 1;
    else byKey.set(key, { key, count: 1, first: f });
  }
  return [...byKey.values()].sort((a, b) => b.count - a.count).slice(0, SLIP_CHIPS);
}

// A chip's label: "<key> → <replacement>", else the report's label for the
// key, the finding's own label, or the key.
function slipChipLabel(chip, entry) {
  const f = chip.first || {};
  if (typeof f.replacement === 'string' && f.replacement !== '') return `${chip.key} \u2192 ${f.replacement}`;
  const labels = entry && entry.labels && typeof entry.labels === 'object' ? entry.labels : {};
  if (typeof labels[chip.key] === 'string' && labels[chip.key] !== '') return labels[chip.key];
  if (typeof f.label === 'string' && f.label !== '') return f.label;
  return chip.key;
}

// The lines holding the chips' first findings, in order, joined: the only
// text whose report names the chips.
function slipChipLines(text, chips) {
  const lines = new Map();
  for (const chip of chips) {
    const at = chip.first.start;
    const start = text.lastIndexOf('\n', at - 1) + 1;
    const newline = text.indexOf('\n', at);
    lines.set(start, text.slice(start, newline < 0 ? text.length : newline));
  }
  return [...lines.keys()].sort((a, b) => a - b).map((k) => lines.get(k)).join('\n');
}

function slipsPlural(n, one, many) {
  return `${fmtNum(n)} ${n === 1 ? one : many}`;
}

function slipsTodayText(n, since) {
  return `${slipsPlural(n, 'slip', 'slips')} in your words ${since ? 'since last time' : 'today'}`;
}

// The plain slips of today's words for the moment: {total, text, list}.
function slipsMomentOf(counts) {
  const said = SLIP_PLAIN.filter(([id]) => counts[id] > 0).map(([id, one, many]) => slipsPlural(counts[id], one, many));
  const total = SLIP_PLAIN.reduce((sum, [id]) => sum + (counts[id] > 0 ? counts[id] : 0), 0);
  return { total, text: said.join(', '), list: said.map((s, i) => ({ text: i < said.length - 1 ? `${s},` : s })) };
}

// ---- state ----

let slipsRangeNow = null; // {parts}: where the slip checks look on the Write tab
let lastSlipsSummary = null; // {total, text, list} of the plain slips in today's words
let slipsDay = 'today';
let slipsTimer = null;
let slipsBusy = false;
let slipsAgain = false;
let slipsDrawSeq = 0;
let slipsDrawnDoc = null; // the document the card last drew rows for
let slipsMenuFocus = false; // the day menu was just changed: it gets the focus back when drawn again

function slipsRange() {
  return slipsRangeNow;
}

function slipsBox() {
  return document.getElementById('slipsBox');
}

function slipsArea() {
  return document.getElementById('slipsResults');
}

function slipsCardShown() {
  const box = slipsBox();
  return currentMode === 'write' && !onPlanTab && Boolean(box) && !box.hidden;
}

function slipsSince() {
  return slipsDay === 'since' && lastWorkedDay() !== null;
}

// ---- when ----

function scheduleSlips(soon) {
  if (!slipsCardShown()) {
    if (slipsTimer !== null) clearTimeout(slipsTimer);
    slipsTimer = null;
    return;
  }
  if (slipsTimer !== null) {
    if (!soon) return;
    clearTimeout(slipsTimer);
  }
  const wait = soon || slipsDrawnDoc !== currentDocKey ? 0 : Math.max(0, proseReadAt + SLIPS_EVERY_MS - Date.now());
  slipsTimer = setTimeout(() => {
    slipsTimer = null;
    refreshSlips().catch((e) => console.error(e));
  }, wait);
}

// ---- refreshing ----

function slipsSay(text, always) {
  const area = slipsArea();
  if (!area || (!always && slipsDrawnDoc === currentDocKey && area.dataset.drawn === 'rows')) return;
  const p = document.createElement('p');
  p.className = 'empty-note';
  p.textContent = text;
  area.replaceChildren(p);
  area.dataset.drawn = 'note';
}

async function refreshSlips() {
  if (slipsBusy) {
    slipsAgain = true;
    return;
  }
  slipsBusy = true;
  try {
    await slipsRefreshOnce();
  } finally {
    slipsBusy = false;
    // The next refresh comes from the cards recomputed (a count) or the Write
    // tab shown, or at once when one was asked for meanwhile. Only words
    // counted since a read that was not read yet call for one more, 10 s
    // after that read: scheduling again after every refresh would redraw the
    // card without pause once 10 s had passed.
    if (slipsAgain) {
      slipsAgain = false;
      scheduleSlips(true);
    } else if (shownTotal !== proseReadTotal) {
      scheduleSlips(false);
    }
  }
}

async function slipsRefreshOnce() {
  if (currentMode !== 'write' || onPlanTab || !currentDocKey) return;
  const doc = currentDocKey;
  const since = Date.now() - proseReadAt;
  const read = textForKeys() === null || since > SLIPS_READ_MS || (shownTotal !== proseReadTotal && since >= SLIPS_MOVED_READ_MS);
  let text = textForKeys();
  if (read) {
    const total = shownTotal;
    try {
      text = await getTrackedDocumentFullText();
    } catch (error) {
      if (error && error.stale) {
        setTimeout(() => scheduleSlips(true), SLIPS_STALE_RETRY_MS);
        return;
      }
      if (doc === currentDocKey) slipsSay(`Can\u2019t read this page yet: ${failureText(error)}.`, false);
      return;
    }
    if (doc !== currentDocKey) return;
    // A page still loading reads empty: all of it would count as removed.
    if (typeof text !== 'string' || text.trim() === '') {
      slipsSay(SLIPS_NO_TEXT, false);
      return;
    }
    proseTakeText(text, doc, total);
    await proseBreak();
    if (doc !== currentDocKey) return;
    if (proseCallIf('placesAfterRead', text) === true) calculateMetrics();
    await proseBreak();
    if (doc !== currentDocKey) return;
  }
  if (read || !todayWorkedHere()) await noteWorked(text);
  proseCallIf('renderNotesToSelf');
  await proseBreak();
  if (doc !== currentDocKey) return;
  const parts = (slipsSince() ? sinceParts() : todayParts()) || [];
  if (parts.length === 0) {
    slipsRangeNow = null;
    slipsDrawnDoc = doc;
    slipsDrawEmpty();
    slipsShowToday(0);
    slipsTakeMoment({});
    return;
  }
  slipsRangeNow = { parts };
  await renderSlips();
}

// ---- drawing ----

function slipsChecksNow() {
  return slipChecksShown((id) => proseCheckOff(id, proseIgnores), (id) => canHighlight(id));
}

function slipsPill() {
  const pill = document.getElementById('slipsPill');
  if (pill) pill.textContent = slipsSince() ? 'since last time' : 'today\u2019s words only';
}

function slipsDayMenu() {
  const day = lastWorkedDayName();
  if (!day) return null;
  const label = document.createElement('label');
  label.className = 'slips-day';
  label.append('Slips in ');
  const select = document.createElement('select');
  select.id = 'slipsDaySelect';
  for (const [value, name] of [['today', 'Today\u2019s words'], ['since', `Since last time (${day})`]]) {
    const option = document.createElement('option');
    option.value = value;
    option.textContent = name;
    option.selected = slipsSince() === (value === 'since');
    select.append(option);
  }
  select.addEventListener('change', () => {
    slipsDay = select.value === 'since' ? 'since' : 'today';
    slipsMenuFocus = true;
    chrome.storage.local.set({ slipsDay });
    slipsPill();
    scheduleSlips(true);
  });
  label.append(select);
  return label;
}

function slipsSummaryLine() {
  const text = slipsSince() ? sinceSummary() : todaySummary();
  if (!text) return null;
  const p = document.createElement('p');
  p.className = 'slips-summary';
  p.textContent = text;
  return p;
}

function slipsEditLink() {
  const link = document.createElement('button');
  link.type = 'button';
  link.className = 'link-btn';
  link.id = 'lnkSlipsToEdit';
  link.textContent = 'More checks on prose and style on the Edit tab';
  link.addEventListener('click', () => popupShowTab('edit'));
  return link;
}

// Fills the card's area; the day menu keeps the focus when it had it.
function slipsFill(area, nodes) {
  const focused = slipsMenuFocus || (document.activeElement && document.activeElement.id === 'slipsDaySelect');
  slipsMenuFocus = false;
  area.replaceChildren(...nodes);
  const menu = document.getElementById('slipsDaySelect');
  if (focused && menu) menu.focus();
}

function slipsDrawEmpty() {
  const area = slipsArea();
  if (!area) return;
  const note = document.createElement('p');
  note.className = 'empty-note';
  note.textContent = slipsSince()
    ? 'Nothing written or changed since last time yet: slips show here as you write.'
    : 'Nothing written or changed today yet: slips show here as you write.';
  slipsFill(area, [slipsDayMenu(), slipsSummaryLine(), note].filter(Boolean));
  area.dataset.drawn = 'note';
  slipsPill();
}

function slipsRow(id, chips, entry) {
  const row = document.createElement('div');
  row.className = 'slips-row';
  row.dataset.check = id;
  row.setAttribute('role', 'group');
  row.setAttribute('aria-label', PROSE_CHECK_BY_ID.get(id).title);
  const dot = document.createElement('span');
  dot.className = `slips-dot ${chips.length > 0 ? 'slips-dot-found' : 'slips-dot-clean'}`;
  dot.setAttribute('aria-hidden', 'true');
  const title = document.createElement('span');
  title.className = 'slips-title';
  title.textContent = PROSE_CHECK_BY_ID.get(id).title;
  const list = document.createElement('span');
  list.className = 'slips-chips';
  if (chips.length === 0) list.textContent = 'none';
  for (const chip of chips) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'slips-chip';
    button.title = 'Show in the text';
    button.textContent = slipChipLabel(chip, entry);
    button.addEventListener('click', () => jumpToFinding(id, chip.key));
    const count = document.createElement('span');
    count.className = 'slips-count';
    count.textContent = fmtNum(chip.count);
    list.append(button, count);
  }
  row.append(dot, title, list);
  return row;
}

// Finds and draws the slips of the slips range; a newer draw, another text
// or another range stops this one.
async function renderSlips() {
  const seq = ++slipsDrawSeq;
  const text = textForKeys();
  const range = slipsRangeNow;
  const doc = currentDocKey;
  if (text === null || !range) return;
  const ids = slipsChecksNow();
  const today = todayParts() || [];
  const plain = SLIP_PLAIN.map(([id]) => id).filter((id) => ids.includes(id));
  const jobs = [
    ...ids.map((id) => ({ id, opts: proseOptsNow(id, range) })),
    ...plain.map((id) => ({ id, opts: proseOptsNow(id, { parts: today }) })),
  ];
  const stale = () => seq !== slipsDrawSeq || textForKeys() !== text || slipsRangeNow !== range || currentDocKey !== doc;
  const found = await locateAway(text, jobs, proseIgnoresShown());
  if (stale() || !found) return;
  const rows = ids.map((id, i) => ({ id, chips: slipChipsOf(found[i]) }));
  const chips = rows.flatMap((r) => r.chips);
  const report = chips.length > 0 ? await analyzeSlipLinesAway(slipChipLines(text, chips), proseOptionsNow()) : null;
  if (stale()) return;
  const area = slipsArea();
  if (!area) return;
  slipsFill(area, [...[slipsDayMenu(), slipsSummaryLine()].filter(Boolean),
    ...rows.map((r) => slipsRow(r.id, r.chips, report ? report[r.id] : null)), slipsEditLink()]);
  area.dataset.drawn = 'rows';
  slipsDrawnDoc = doc;
  slipsPill();
  const total = ids.reduce((sum, id, i) => sum + found[i].filter((f) => slipChipsOf([f]).length > 0).length, 0);
  slipsShowToday(total);
  const counts = {};
  plain.forEach((id, k) => {
    counts[id] = found[ids.length + k].filter((f) => slipChipsOf([f]).length > 0).length;
  });
  slipsTakeMoment(counts);
}

function renderSlipsCard() {
  if (slipsRangeNow) renderSlips().catch((e) => console.error(e));
}

// ---- Today's Progress and the moment ----

function slipsShowToday(total) {
  const line = document.getElementById('lblSlipsToday');
  if (!line) return;
  line.hidden = !(total > 0);
  document.getElementById('txtSlipsToday').textContent = total > 0 ? slipsTodayText(total, slipsSince()) : '';
}

function slipsShowCard() {
  const box = slipsBox();
  if (box) box.scrollIntoView({ block: 'start' });
}

function slipsTakeMoment(counts) {
  const next = slipsMomentOf(counts);
  const same = lastSlipsSummary && lastSlipsSummary.text === next.text;
  lastSlipsSummary = next;
  if (!same) proseCallIf('renderMoment');
}

// ---- start ----

async function todaysSlipsStart() {
  momentHooks.todaySlips = () => (lastSlipsSummary ? lastSlipsSummary.list : null);
  momentHooks.showSlips = slipsShowCard;
  const show = document.getElementById('btnSlipsShow');
  if (show) show.addEventListener('click', slipsShowCard);
  const got = await chrome.storage.local.get('slipsDay');
  slipsDay = got.slipsDay === 'since' ? 'since' : 'today';
}
