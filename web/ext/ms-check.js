'use strict';
// The whole manuscript's checks, at the foot of the Prose Analysis card: every
// document of the shown document's manuscript read one after another, joined
// into one book in the writer's order and checked in one worker, the whole
// and each document; what is kept per manuscript is only the lights and the
// numbers (`msCheck_<id>`), never the texts.

const MS_CHECK_PREFIX = 'msCheck_';
const MS_FAR_OFF = 0.3; // a document this far from the average length is marked
const MS_MOST_IN = 3;
const MS_EMPTY_WHY = 'it\u2019s empty';
const MS_UNREAD_WHY = 'it couldn\u2019t be read';
const MS_NO_TAB_WHY = 'open it in a tab to include it';
const MS_ORDER_OWN = 'In this order, as one book. Untick a document that isn\u2019t part of the book (notes, a list of characters).';
const MS_ORDER_GUESSED = 'Put in order by the numbers in their titles: is that right? Move one with \u25b2\u25bc, and untick a document that isn\u2019t part of the book (notes, a list of characters).';
const MS_LIGHT_RANK = Object.freeze({ red: 0, orange: 1, green: 2, none: 3 });

let msCheckRunning = false;
let msCheckStatusText = '';
let msCheckKept = { msId: null, check: null }; // the kept check of the manuscript drawn, cleaned
let msCheckLoading = null; // the manuscript id whose kept check is being read

// ---- pure ----

// The documents in the order shown: the writer's once set, else guessed from
// the titles (the manuscript's summary's, else each key's own).
function msCheckOrder(manuscript, summary) {
  const m = manuscript || {};
  const docKeys = Array.isArray(m.docKeys) ? m.docKeys : [];
  const titles = new Map(((summary && Array.isArray(summary.docs)) ? summary.docs : []).map((d) => [d.docKey, d.title]));
  const titleOf = (k) => (typeof titles.get(k) === 'string' && titles.get(k) !== '' ? titles.get(k) : docSourceInfo(k).title);
  const keys = m.checkOrderSet === true ? docKeys : guessDocOrder(docKeys.map((k) => ({ docKey: k, title: titleOf(k) })));
  const skip = new Set(Array.isArray(m.checkSkip) ? m.checkSkip : []);
  return keys.map((k) => ({ docKey: k, title: titleOf(k), skip: skip.has(k) }));
}

// The manuscript with the order shown as its own: its documents in that
// order, any added meanwhile after them, the unticked ones left out.
function msWithCheckOrder(manuscript, order) {
  const own = new Set(manuscript.docKeys);
  const shown = order.map((o) => o.docKey).filter((k) => own.has(k));
  const docKeys = [...shown, ...manuscript.docKeys.filter((k) => !shown.includes(k))];
  const checkSkip = order.filter((o) => o.skip && own.has(o.docKey)).map((o) => o.docKey);
  return { ...manuscript, docKeys, checkOrderSet: true, checkSkip };
}

// Whether a stored manuscript already holds the order it would be saved with.
function msSameCheckOrder(stored, saved) {
  const same = (a, b) => Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((k, i) => k === b[i]);
  return stored.checkOrderSet === true && same(stored.docKeys, saved.docKeys)
    && same(Array.isArray(stored.checkSkip) ? stored.checkSkip : [], saved.checkSkip);
}

// The order with one document moved by `dir` (−1 up, +1 down), or ticked.
function msOrderMoved(order, at, dir) {
  const to = at + dir;
  if (to < 0 || to >= order.length) return order;
  const next = order.slice();
  [next[at], next[to]] = [next[to], next[at]];
  return next;
}

// The options the joined text is checked with.
function msCheckOptions(joined, parts) {
  return {
    chapters: joined.chapters,
    headings: [...joined.headings, ...parts.map((p) => p.label)],
    headingsKnown: parts.some((p) => Array.isArray(p.headings) && p.headings.length > 0),
    italic: joined.italic,
  };
}

function msRate1(n) {
  return typeof n === 'number' && Number.isFinite(n) ? Math.round(n * 10) / 10 : null;
}

// One document's kept numbers from its report (before ignores) and its lights.
function msDocEntry(part, range, report, lights) {
  const r = report || {};
  const dialogue = r.dialogue && typeof r.dialogue === 'object' ? r.dialogue : null;
  const quoted = dialogue && typeof dialogue.quoteSpanCount === 'number' && dialogue.quoteSpanCount > 0;
  const pct = quoted && typeof dialogue.dialoguePct === 'number' ? Math.round(dialogue.dialoguePct) : null;
  const rate = (id) => (r[id] && typeof r[id] === 'object' ? msRate1(r[id].per1000) : null);
  const own = {};
  for (const [id, l] of Object.entries(lights || {})) own[id] = l.light;
  return {
    docKey: part.docKey, label: part.label, words: range.end - range.start, lights: own,
    dialoguePct: pct, adverbs: rate('adverbs'), passive: rate('passive'),
  };
}

// The check as kept. whole: the whole text's lights; perDoc: [{report, lights}] or null for a report that failed.
function msCheckRecord({ msId, at, ms, order, left, parts, ranges, wholeReport, wholeLights, perDoc }) {
  const lights = {};
  for (const [id, l] of Object.entries(wholeLights || {})) lights[id] = { light: l.light, verdict: l.verdict };
  return {
    msId, at, order, ms: Math.round(ms), words: wholeReport && typeof wholeReport.wordCount === 'number' ? wholeReport.wordCount : 0,
    lights, left,
    docs: parts.map((p, i) => (perDoc[i] ? msDocEntry(p, ranges[i], perDoc[i].report, perDoc[i].lights)
      : { docKey: p.docKey, label: p.label, words: ranges[i].end - ranges[i].start, lights: {}, dialoguePct: null, adverbs: null, passive: null })),
  };
}

// A kept light as {light, verdict} (an older record holds the light text only).
function msLightOf(v) {
  if (typeof v === 'string') return { light: v, verdict: '' };
  return v && typeof v === 'object' ? v : null;
}

// The report rows rated from the kept lights, the checks now ignored left
// out, rows without a light dropped, red first (ties in row order).
function msRatedRows(rows, lights, off) {
  const given = {};
  for (const [id, v] of Object.entries(lights || {})) if (msLightOf(v)) given[id] = msLightOf(v);
  return rows.map((row, at) => ({ row, at, rating: proseRowRating(row, given, off) }))
    .filter((r) => r.rating !== null)
    .sort((a, b) => (MS_LIGHT_RANK[a.rating.light] ?? 3) - (MS_LIGHT_RANK[b.rating.light] ?? 3) || a.at - b.at);
}

// The documents a row is worst in: red, then orange, the first three and how many more.
function msMostIn(row, docs, off, bookOnly) {
  if (docs.length < 2 || row.parts.every((p) => bookOnly.includes(p.id))) return null;
  const rated = docs.map((d) => {
    const given = {};
    for (const [id, light] of Object.entries(d.lights || {})) given[id] = { light, verdict: '' };
    const rating = proseRowRating(row, given, off);
    return { doc: d, light: rating ? rating.light : 'none' };
  }).filter((r) => r.light === 'red' || r.light === 'orange');
  const worst = [...rated.filter((r) => r.light === 'red'), ...rated.filter((r) => r.light === 'orange')];
  if (worst.length === 0) return null;
  return { shown: worst.slice(0, MS_MOST_IN), more: Math.max(0, worst.length - MS_MOST_IN) };
}

// A document's length against the average: the rounded difference in per
// cent and whether it is marked (by the difference before rounding).
function msVsAverage(words, average) {
  if (!(average > 0)) return { pct: 0, far: false };
  const off = (words - average) / average;
  return { pct: Math.round(Math.abs(off) * 100) * Math.sign(off), far: Math.abs(off) >= MS_FAR_OFF };
}

function msVsText(pct) {
  if (pct === 0) return '';
  return pct > 0 ? ` (+${pct}%)` : ` (\u2212${-pct}%)`;
}

function msNumOr(v, text) {
  return typeof v === 'number' && Number.isFinite(v) ? text(v) : '\u2013';
}

function msWhen(at, locale) {
  try {
    return new Intl.DateTimeFormat(locale, { dateStyle: 'medium', timeStyle: 'short' }).format(new Date(at));
  } catch (e) {
    return new Date(at).toISOString();
  }
}

// The summary line of a kept check. orderNow: the docKeys that would be checked now.
function msSummaryLine(check, orderNow, locale) {
  const when = msWhen(check.at, locale);
  const n = check.docs.length;
  let line = n === 0 ? `Nothing could be read, checked ${when}`
    : `${paNum(n)} ${n === 1 ? 'document' : 'documents'}, ${paNum(check.words)} words, checked ${when}`;
  if (typeof check.ms === 'number') line += ` (${(check.ms / 1000).toFixed(1)} s)`;
  line += '.';
  const same = check.order.length === orderNow.length && check.order.every((k, i) => k === orderNow[i]);
  if (!same) line += ' The documents have changed since: check again.';
  return line;
}

function msDocLink(doc) {
  if (doc.gone) return pa('span', { class: 'ms-doc' }, doc.label);
  return pa('button', { type: 'button', class: 'ms-doc ms-link', 'data-ms-open': doc.docKey }, doc.label);
}

function msDot(light) {
  return pa('span', { class: `pa-dot pa-${light}`, role: 'img', 'aria-label': light, title: light });
}

// The kept check as plain nodes. ctx: {orderNow, locale, rows, off, bookOnly}.
function manuscriptCheckHtml(check, ctx) {
  const out = [pa('p', { class: 'ms-summary' }, msSummaryLine(check, ctx.orderNow, ctx.locale))];
  if (check.left.length > 0) {
    const items = check.left.map((l, i) => [i > 0 ? '; ' : null, msDocLink(l), ` (${l.why})`]);
    out.push(pa('p', { class: 'ms-left' }, 'Not included: ', items, '.'));
  }
  if (check.docs.length === 0) return out;
  const rows = msRatedRows(ctx.rows, check.lights, ctx.off).map(({ row, rating }) => {
    const most = msMostIn(row, check.docs, ctx.off, ctx.bookOnly);
    return pa('li', { class: 'ms-row' }, msDot(rating.light), ' ', pa('strong', null, row.title), ' ', pa('span', { class: 'ms-verdict' }, rating.verdict),
      most ? pa('div', { class: 'ms-most' }, 'Most in: ',
        most.shown.map((m, i) => [i > 0 ? ', ' : null, msDot(m.light), ' ', msDocLink(m.doc)]),
        most.more > 0 ? `, and ${paNum(most.more)} more` : null) : null);
  });
  out.push(pa('ul', { class: 'ms-rows' }, rows));
  if (check.docs.length < 2) return out;
  const average = check.docs.reduce((sum, d) => sum + d.words, 0) / check.docs.length;
  const body = check.docs.map((d) => {
    const vs = msVsAverage(d.words, average);
    return pa('tr', null,
      pa('td', null, msDocLink(d)),
      pa('td', { class: vs.far ? 'ms-far' : null }, paNum(d.words), msVsText(vs.pct)),
      pa('td', null, msNumOr(d.dialoguePct, (v) => `${v}%`)),
      pa('td', null, msNumOr(d.adverbs, (v) => String(v))),
      pa('td', null, msNumOr(d.passive, (v) => String(v))));
  });
  out.push(pa('p', { class: 'ms-each' }, pa('strong', null, 'Each document')));
  out.push(pa('table', { class: 'ms-table' },
    pa('thead', null, pa('tr', null, ['Document', 'Words (vs. average)', 'Dialogue', 'Adverbs', 'Passive'].map((h) => pa('th', { scope: 'col' }, h)))),
    pa('tbody', null, body)));
  out.push(pa('p', { class: 'ms-foot' }, `Average: ${paNum(average)} words. Adverbs and passives are per 1,000 words of narration. `
    + 'A document 30% or more off the average is marked. Click a document to open it and fix what was found there.'));
  return out;
}

// ---- reading ----

// A document's text for the check: the shown one as the checks read it, any
// other through the bridge. → {text, italic, headings} or {why, gone}.
async function readManuscriptDoc(docKey) {
  if (docKey === currentDocKey) {
    const own = textForKeys();
    if (own !== null) return { text: own, italic: lastProseItalic.slice(), headings: lastFullTextHeadings.slice() };
    try {
      const text = await getTrackedDocumentFullText();
      return { text, italic: lastFullTextItalic.slice(), headings: lastFullTextHeadings.slice() };
    } catch (e) {
      // read below as any other document
    }
  }
  const read = typeof window.__quilmoReadDocText === 'function' ? window.__quilmoReadDocText : null;
  if (!read || !docKey.startsWith('url:')) return { why: MS_NO_TAB_WHY };
  try {
    const text = await read(docKey.slice(4));
    return typeof text === 'string' ? { text, italic: [], headings: [] } : { why: MS_NO_TAB_WHY };
  } catch (e) {
    const why = e && typeof e.why === 'string' ? e.why : typeof e === 'string' ? e : '';
    return { why: why.trim().replace(/\.$/, ''), gone: Boolean(e && e.gone === true) };
  }
}

// ---- the check ----

function msShownNow() {
  const m = typeof currentManuscript !== 'undefined' ? currentManuscript : null;
  const summary = typeof currentManuscriptSummary !== 'undefined' ? currentManuscriptSummary : null;
  return m && msCheckShown(summary, m, currentDocKey) ? { manuscript: m, summary } : null;
}

async function saveMsCheckOrder(order) {
  const shown = msShownNow();
  if (!shown) return;
  const id = shown.manuscript.id;
  const got = await chrome.storage.local.get('manuscripts');
  const list = Array.isArray(got.manuscripts) ? got.manuscripts : [];
  let saved = null;
  const next = list.map((m) => {
    if (!m || m.id !== id || !Array.isArray(m.docKeys)) return m;
    saved = msWithCheckOrder(m, order);
    return saved;
  });
  // Already stored as shown: nothing to save, so the cards are not all drawn again.
  if (!saved || msSameCheckOrder(list.find((m) => m && m.id === id), saved)) return;
  if (currentManuscript && currentManuscript.id === id) currentManuscript = saved;
  await chrome.storage.local.set({ manuscripts: next });
  await refreshCurrentManuscriptState(false);
}

function msSetStatus(text) {
  msCheckStatusText = text;
  renderManuscriptCheck();
}

// The whole text's lights and numbers, then each document's, made in one
// job of the worker (here when the workers can't be had).
function msReportsAway(text, options, ranges) {
  const msg = { type: 'manuscript', text, options, ranges, ignores: proseIgnoresShown() };
  const fits = (r) => proseVersionOk(r) && Array.isArray(r.docs) && r.docs.length === ranges.length;
  return proseAway('manuscript', msg, () => proseManuscriptJob(msg, { bookParts: null }), fits);
}

async function runManuscriptCheck() {
  const shown = msShownNow();
  if (!shown || msCheckRunning) return;
  const { manuscript, summary } = shown;
  const order = msCheckOrder(manuscript, summary);
  const included = order.filter((o) => !o.skip);
  msCheckRunning = true;
  msSetStatus('');
  const started = performance.now();
  try {
    await saveMsCheckOrder(order);
    const parts = [];
    const left = [];
    for (const [i, o] of included.entries()) {
      msSetStatus(`Reading ${i + 1} of ${included.length}: ${o.title}\u2026`);
      const got = await readManuscriptDoc(o.docKey);
      if (typeof got.text === 'string' && got.text.trim() !== '') {
        // Counted now, one document at a time, so no one task counts the whole book.
        await proseBreak();
        parts.push({ docKey: o.docKey, label: o.title, text: got.text, italic: got.italic, headings: got.headings, words: msWordCount(got.text) });
      } else {
        const why = typeof got.why === 'string' ? got.why || MS_UNREAD_WHY : MS_EMPTY_WHY;
        left.push({ docKey: o.docKey, label: o.title, why, gone: got.gone === true });
      }
    }
    const at = Date.now();
    const keys = included.map((o) => o.docKey);
    let record;
    if (parts.length === 0) {
      record = { msId: manuscript.id, at, order: keys, docs: [], left, words: 0 };
    } else {
      const joined = joinManuscriptTexts(parts);
      const words = joined.ranges.length ? joined.ranges[joined.ranges.length - 1].end : 0;
      msSetStatus(`Checking ${paNum(words)} words\u2026`);
      const options = msCheckOptions(joined, parts);
      const answer = await msReportsAway(joined.text, options, joined.ranges);
      if (!answer || !answer.whole) throw new Error('the checks gave no answer');
      record = msCheckRecord({
        msId: manuscript.id, at, ms: performance.now() - started, order: keys, left, parts, ranges: joined.ranges,
        wholeReport: answer.whole, wholeLights: answer.whole.lights,
        perDoc: answer.docs.map((d) => (d ? { report: d, lights: d.lights } : null)),
      });
    }
    await chrome.storage.local.set({ [MS_CHECK_PREFIX + manuscript.id]: record });
    msCheckKept = { msId: manuscript.id, check: cleanMsCheck(record, manuscript.id, manuscript.docKeys) };
    noteCount('msChecks', 1);
    msCheckStatusText = '';
  } catch (error) {
    logFailure('Manuscript check failed:', error);
    msCheckStatusText = `Couldn\u2019t check the manuscript: ${failureText(error)}.`;
  } finally {
    msCheckRunning = false;
    renderManuscriptCheck();
  }
}

// ---- drawing ----

function msCheckBoxParts() {
  const ids = ['msCheckBox', 'msCheckName', 'msCheckOrder', 'msCheckOrderNote', 'btnMsCheck', 'msCheckStatus', 'msCheckResults'];
  const found = Object.fromEntries(ids.map((id) => [id, document.getElementById(id)]));
  return ids.every((id) => found[id]) ? found : null;
}

// The kept check of the manuscript shown, read once per manuscript.
function msLoadKept(manuscript) {
  if (msCheckKept.msId === manuscript.id || msCheckLoading === manuscript.id) return;
  msCheckLoading = manuscript.id;
  const key = MS_CHECK_PREFIX + manuscript.id;
  chrome.storage.local.get(key).then((got) => {
    if (msCheckLoading !== manuscript.id) return;
    msCheckLoading = null;
    msCheckKept = { msId: manuscript.id, check: cleanMsCheck(got[key], manuscript.id, manuscript.docKeys) };
    renderManuscriptCheck();
  }, (e) => {
    msCheckLoading = null;
    console.error(e);
  });
}

function msOrderNodes(order) {
  return order.map((o, i) => pa('li', { class: 'ms-order-item' },
    pa('label', null, pa('input', { type: 'checkbox', checked: o.skip ? null : true, disabled: msCheckRunning || null, 'data-ms-tick': o.docKey }), ' ', o.title),
    i > 0 ? pa('button', { type: 'button', class: 'ms-move', title: 'Move up', 'aria-label': `Move ${o.title} up`, disabled: msCheckRunning || null, 'data-ms-move': '-1', 'data-ms-at': String(i) }, '\u25b2') : null,
    i < order.length - 1 ? pa('button', { type: 'button', class: 'ms-move', title: 'Move down', 'aria-label': `Move ${o.title} down`, disabled: msCheckRunning || null, 'data-ms-move': '1', 'data-ms-at': String(i) }, '\u25bc') : null));
}

function renderManuscriptCheck() {
  const box = msCheckBoxParts();
  if (!box) return;
  const shown = msShownNow();
  box.msCheckBox.hidden = !shown;
  if (!shown) return;
  const { manuscript, summary } = shown;
  if (msCheckKept.msId !== manuscript.id) {
    msLoadKept(manuscript);
    msCheckKept.check = null;
  }
  const order = msCheckOrder(manuscript, summary);
  const kept = msCheckKept.msId === manuscript.id ? msCheckKept.check : null;
  box.msCheckName.textContent = typeof manuscript.name === 'string' && manuscript.name.trim() !== '' ? manuscript.name : MS_UNTITLED;
  box.msCheckOrder.replaceChildren(...msOrderNodes(order).map((n) => paMake(n)));
  box.msCheckOrderNote.textContent = manuscript.checkOrderSet === true ? MS_ORDER_OWN : MS_ORDER_GUESSED;
  box.btnMsCheck.textContent = kept ? 'Check the whole manuscript again' : 'Check the whole manuscript';
  box.btnMsCheck.disabled = msCheckRunning || order.every((o) => o.skip);
  box.msCheckStatus.textContent = msCheckStatusText;
  const ctx = {
    orderNow: order.filter((o) => !o.skip).map((o) => o.docKey), locale: UI_LOCALE, rows: proseRows(),
    off: PROSE_CHECKS.map((c) => c.id).filter((id) => proseCheckOff(id, proseIgnores)), bookOnly: PROSE_BOOK_ONLY,
  };
  const nodes = kept && !msCheckRunning ? manuscriptCheckHtml(kept, ctx) : [];
  box.msCheckResults.replaceChildren(...nodes.map((n) => paMake(n)));
}

// A click or tick in the section: nothing moves while a check runs.
function msOnClick(event) {
  const shown = msShownNow();
  const target = event.target.closest('[data-ms-open], [data-ms-move], #btnMsCheck');
  if (!target || !shown) return;
  if (target.id === 'btnMsCheck') {
    runManuscriptCheck();
    return;
  }
  if (target.dataset.msOpen) {
    event.preventDefault();
    openTrackedDocument(target.dataset.msOpen);
    return;
  }
  if (msCheckRunning) return;
  const order = msCheckOrder(shown.manuscript, shown.summary);
  saveMsCheckOrder(msOrderMoved(order, Number(target.dataset.msAt), Number(target.dataset.msMove)))
    .then(renderManuscriptCheck, (e) => console.error(e));
}

function msOnChange(event) {
  const box = event.target.closest('[data-ms-tick]');
  const shown = msShownNow();
  if (!box || !shown || msCheckRunning) return;
  const order = msCheckOrder(shown.manuscript, shown.summary).map((o) => (o.docKey === box.dataset.msTick ? { ...o, skip: !box.checked } : o));
  saveMsCheckOrder(order).then(renderManuscriptCheck, (e) => console.error(e));
}

function msCheckStart() {
  const box = document.getElementById('msCheckBox');
  if (!box) return;
  box.addEventListener('click', msOnClick);
  box.addEventListener('change', msOnChange);
  // Drawn again whenever the cards are: the shown document or its manuscript may have changed.
  const drawn = metricsHooks.drawn;
  metricsHooks.drawn = (numbers) => {
    drawn(numbers);
    renderManuscriptCheck();
  };
}
