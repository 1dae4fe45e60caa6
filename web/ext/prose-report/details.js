'use strict';
// A check's row in the report and what it shows opened: the light and
// verdict, the eye that marks its findings in the text, its body, how many
// more it found elsewhere in the book, what the writer left out, its page on
// the maker's site and the way to ignore it; and the rows that join checks
// doing one job. Pure: the state comes in as plain values.
//
// A check's state (from paCheckStates): {id, title, pass, offByDefault,
// ignored, light ({light, verdict} or null), entry, raw, onBook, late, hidden}.
// st: the card's state (card.js).

// Where a check sorts: its light, else unrated (4), ignored last (5).
function paRank(c) {
  if (c.ignored) return PA_IGNORED_RANK;
  if (!c.light) return PA_UNRATED_RANK;
  return Object.hasOwn(PA_LIGHT_RANK, c.light.light) ? PA_LIGHT_RANK[c.light.light] : PA_UNRATED_RANK;
}

// Sorted by rank, ties in the order given (the registry's).
function paSortByRank(items, rankOf) {
  return items.map((item, i) => [item, rankOf(item), i]).sort((a, b) => a[1] - b[1] || a[2] - b[2]).map(([item]) => item);
}

// ---- the eye ----

function paEyeColour(check) {
  return check === 'senses' ? '#90caf9' : highlightColor(check);
}

// Only for checks whose findings can be marked: struck out with nothing to
// show, else a toggle in the check's colour, pressed while its marks are on.
function paEye(check, st) {
  if (!st.canHighlight(check)) return null;
  const eye = st.eye(check);
  if (eye.nothing) {
    return pa('span', { class: 'pa-eye pa-eye-none', role: 'img', title: 'Nothing to show in the text', 'aria-label': 'Nothing to show in the text', 'data-check': check });
  }
  const title = eye.on ? 'Hide in the text' : 'Show in the text';
  return pa('button', {
    type: 'button', class: 'pa-eye', 'data-action': 'eye', 'data-check': check, title, 'aria-label': title,
    'aria-pressed': String(Boolean(eye.on)), style: { '--pa-eye': paEyeColour(check) },
  });
}

// ---- one check's details ----

function paScopeWords(st) {
  return PA_SCOPE_WORDS[st.info.kind] || st.info.label;
}

function paElsewhere(c, st) {
  const range = st.info.range;
  if (!range || PROSE_BOOK_ONLY.includes(c.id) || !st.textRead || !st.canHighlight(c.id)) return null;
  if (c.onBook) {
    return pa('p', { class: 'pa-elsewhere' }, 'This check: the whole book \u00b7 ',
      paButton('scope-back', `Back to ${paScopeWords(st)}`, { data: { check: c.id } }));
  }
  const counts = st.elsewhere(c.id);
  if (!counts || !(counts.book > counts.here)) return null;
  const more = counts.book - counts.here;
  const show = paButton('show-book', 'Show them', { data: { check: c.id } });
  if (st.canFix && FIX_ALL_CHECKS.includes(c.id)) {
    return pa('div', { class: 'pa-elsewhere' },
      paLine(`Also found ${paNum(more)} more ${more === 1 ? 'time' : 'times'} elsewhere in the book. Fix all here only fixes ${paScopeWords(st)}.`),
      paButton('fix-book', 'Fix all in the book', { data: { check: c.id }, cls: 'pa-fix' }), ' ', show);
  }
  return pa('p', { class: 'pa-elsewhere' }, `${paNum(more)} more elsewhere in the book \u00b7 `, show);
}

// How an ignored key is named: as its chip was.
function paIgnoredName(check, key, raw) {
  const labels = raw && raw.labels && typeof raw.labels === 'object' ? raw.labels : {};
  const label = typeof labels[key] === 'string' && labels[key] !== '' ? labels[key] : null;
  if (check === 'duplicates') return label || 'a paragraph since changed';
  if (check === 'headHops') return paPairLabel(label || key);
  if (check === 'continuity' && label) return label;
  return paCut(key, PA_KEY_CHARS).text;
}

function paIgnoredList(c, st) {
  const keys = (st.ignores.items && st.ignores.items[c.id]) || [];
  const here = st.here && paIsNum(st.here[c.id]) ? st.here[c.id] : 0;
  if (keys.length === 0 && here === 0) return null;
  const kids = ['Ignored: '];
  keys.forEach((key, i) => {
    if (i > 0) kids.push(', ');
    kids.push(pa('span', { class: 'pa-ignored' }, paIgnoredName(c.id, key, c.raw)),
      paButton('restore-item', '\u21ba', { data: { check: c.id, key }, title: 'Count this again', aria: 'Count this again', cls: 'pa-undo' }));
  });
  if (here > 0) {
    if (keys.length > 0) kids.push(' \u00b7 ');
    kids.push(pa('span', { class: 'pa-ignored', title: 'Each stays ignored while the words around it are the same' },
      here === 1 ? '1 in its place' : `${paNum(here)} in their places`),
    paButton('restore-here', '\u21ba', { data: { check: c.id }, title: 'Count these again', aria: 'Count these again', cls: 'pa-undo' }));
  }
  return pa('p', { class: 'pa-ignored-list' }, kids);
}

function paCheckPage(check) {
  const slug = PROSE_CHECK_PAGES[check];
  if (!slug) return paLine(proseExplainText(check), 'pa-note');
  return pa('p', { class: 'pa-say' }, pa('a', {
    class: 'pa-page', href: sitePageUrl(`checks/${slug}/`), target: '_blank', rel: 'noopener',
  }, 'What it is, and how to fix it \u2192'));
}

function paFoot(c, inRow) {
  let label = 'Ignore this check';
  if (inRow) label = `Ignore ${paSmallFirst(c.title)}`;
  else if (c.offByDefault) label = 'Turn this check off';
  return pa('p', { class: 'pa-foot' }, paButton('ignore-check', label, { data: { check: c.id } }));
}

// The context a check's body is drawn with.
function paBodyContext(c, st) {
  return {
    check: c.id, entry: c.entry, raw: c.raw, report: c.onBook ? st.bookReport : st.scopeReport,
    stops: (key) => st.stops(c.id, key), more: st.more.has(c.id), canFix: st.canFix, onBook: c.onBook,
    text: st.text, setIn: st.setIn, readers: st.readers, markers: st.markers, birdsEye: st.birdsEye,
    sheets: st.sheets, chapterAt: st.chapterAt,
  };
}

function paDetail(c, st, inRow) {
  return pa('div', { class: 'pa-detail', id: `pa-detail-${c.id}` },
    paBody(c.id, c.entry, paBodyContext(c, st)),
    paElsewhere(c, st),
    paIgnoredList(c, st),
    paCheckPage(c.id),
    paFoot(c, inRow));
}

// ---- rows ----

// What a check not rated says: its late part's words, else "Scan again to see this".
function paUnratedWords(c) {
  return c.late && Object.hasOwn(PROSE_COMING, c.id) ? PROSE_COMING[c.id] : 'Scan again to see this';
}

function paRowHead(id, title, light, verdict, open, extra) {
  const name = paLightName(light);
  return pa('div', {
    class: 'pa-row-head', role: 'button', tabindex: '0', 'data-action': 'toggle', 'data-row': id,
    'data-check': proseCheck(id) ? id : null,
    'aria-expanded': String(open), 'aria-label': `${title} (${name}): ${verdict}`,
  }, paDot(light), pa('span', { class: 'pa-title' }, title), pa('span', { class: 'pa-verdict' }, verdict),
  pa('span', { class: 'pa-chev', 'aria-hidden': 'true' }, open ? '\u25be' : '\u25b8'), extra);
}

// A single check's row.
function paCheckRow(c, st) {
  if (c.ignored) {
    return pa('div', { class: 'pa-row pa-row-ignored', 'data-row': c.id },
      pa('div', { class: 'pa-row-line' }, pa('span', { class: 'pa-dot pa-off', 'aria-hidden': 'true' }),
        pa('span', { class: 'pa-title' }, c.title),
        paButton('restore-check', c.offByDefault ? 'Off \u00b7 turn on' : 'Ignored \u00b7 show again', { data: { check: c.id } })));
  }
  if (!c.light) {
    return pa('div', { class: 'pa-row pa-row-unrated', 'data-row': c.id },
      pa('div', { class: 'pa-row-line' }, pa('span', { class: 'pa-dot pa-none', 'aria-hidden': 'true' }),
        pa('span', { class: 'pa-title' }, c.title), pa('span', { class: 'pa-verdict' }, paUnratedWords(c))));
  }
  const open = st.open.has(c.id);
  return pa('div', { class: `pa-row${open ? ' pa-open' : ''}`, 'data-row': c.id },
    pa('div', { class: 'pa-row-line' }, paRowHead(c.id, c.title, c.light.light, c.light.verdict, open),
      proseUnavailableReason(c.entry) === null ? paEye(c.id, st) : null),
    open ? paDetail(c, st, false) : null);
}

// A combined row's rating over its parts that aren't ignored.
function paRowRating(row, checks) {
  const lights = {};
  const off = [];
  for (const part of row.parts) {
    const c = checks.get(part.id);
    if (!c) continue;
    if (c.ignored) off.push(part.id);
    else if (c.light) lights[part.id] = c.light;
  }
  return { rating: proseRowRating(row, lights, off), allIgnored: off.length === row.parts.length };
}

function paCombinedRank(row, checks) {
  const { rating, allIgnored } = paRowRating(row, checks);
  if (allIgnored) return PA_IGNORED_RANK;
  if (!rating) return PA_UNRATED_RANK;
  return Object.hasOwn(PA_LIGHT_RANK, rating.light) ? PA_LIGHT_RANK[rating.light] : PA_UNRATED_RANK;
}

function paCombinedRow(row, st) {
  const { rating, allIgnored } = paRowRating(row, st.checks);
  if (allIgnored) {
    return pa('div', { class: 'pa-row pa-row-ignored', 'data-row': row.id },
      pa('div', { class: 'pa-row-line' }, pa('span', { class: 'pa-dot pa-off', 'aria-hidden': 'true' }),
        pa('span', { class: 'pa-title' }, row.title), paButton('restore-row', 'Ignored \u00b7 show again', { data: { row: row.id } })));
  }
  if (!rating) {
    return pa('div', { class: 'pa-row pa-row-unrated', 'data-row': row.id },
      pa('div', { class: 'pa-row-line' }, pa('span', { class: 'pa-dot pa-none', 'aria-hidden': 'true' }),
        pa('span', { class: 'pa-title' }, row.title), pa('span', { class: 'pa-verdict' }, 'Scan again to see this')));
  }
  const open = st.open.has(row.id);
  return pa('div', { class: `pa-row pa-combined${open ? ' pa-open' : ''}`, 'data-row': row.id },
    pa('div', { class: 'pa-row-line' }, paRowHead(row.id, row.title, rating.light, rating.verdict, open)),
    open ? paRowDetail(row, st) : null);
}

// An opened combined row: each part shown (sorted by light), then the parts
// ignored, then the way to ignore the whole row.
function paRowDetail(row, st) {
  const parts = row.parts.map((p) => st.checks.get(p.id)).filter(Boolean);
  const shown = parts.filter((c) => !c.ignored && !c.hidden && (c.light || !PROSE_NEEDS_SETTING.includes(c.id)));
  const ignored = parts.filter((c) => c.ignored);
  return pa('div', { class: 'pa-detail pa-row-detail' },
    paSortByRank(shown, paRank).map((c) => pa('div', { class: 'pa-part', 'data-check': c.id },
      pa('div', { class: 'pa-part-head' }, paDot(c.light ? c.light.light : 'none'), pa('span', { class: 'pa-title' }, c.title),
        pa('span', { class: 'pa-verdict' }, c.light ? c.light.verdict : paUnratedWords(c)), c.light ? paEye(c.id, st) : null),
      c.light ? paDetail(c, st, true) : null)),
    ignored.length > 0
      ? pa('p', { class: 'pa-ignored-list' }, 'Ignored: ', ignored.map((c, i) => [i > 0 ? ', ' : null,
        pa('span', { class: 'pa-ignored' }, c.title),
        paButton('restore-check', '\u21ba', { data: { check: c.id }, title: 'Show again', aria: `Show ${c.title} again`, cls: 'pa-undo' })]))
      : null,
    pa('p', { class: 'pa-foot' }, paButton('ignore-row', 'Ignore this check', { data: { row: row.id } })));
}
