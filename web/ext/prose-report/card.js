'use strict';
// The whole report card as plain nodes, from its state: the passes with their
// worst lights, what is checked (the scope control), the title and numbers,
// the done line, the rows (a pass's, or on Full pass every pass's in groups
// that fold), and the record of full passes or the steps between passes.
//
// The card's state st: {view, info ({kind, range, label, parts, c, s}),
// textRead, checks (paCheckStates), bookReport, scopeReport (ignores taken
// out), ignores, here ({check: findings ignored in their place}), open, more,
// groupsClosed (Sets), structureRows, done, autotick, notes, eye(check),
// stops(check, key), elsewhere(check), canHighlight(check), canFix, birdsEye,
// sheets, markers, text, setIn, readers, chapterAt, chapterShort, fullPasses,
// today, words, lastDay, daySummary}.

const PA_FULL_PASSES_KEPT = 50;
const PA_FULL_LIGHTS = Object.freeze(['green', 'orange', 'red']);

// ---- each check as it is shown ----

// reports: {book, scope} raw (as the checks made them) and shown (ignores
// taken out), lights: {book, scope} (rateProse of the shown ones).
// how: {range, checkBook (ids shown for the whole book), ignores, late (ids
// whose part comes later), settings ({setIn, readers})}.
function paCheckStates(raw, shown, lights, how) {
  const h = how || {};
  const book = new Set(h.checkBook || []);
  const late = new Set(h.late || []);
  const settings = h.settings || {};
  const states = new Map();
  for (const check of PROSE_CHECKS) {
    const id = check.id;
    const onBook = !h.range || PROSE_BOOK_ONLY.includes(id) || book.has(id);
    const side = onBook ? 'book' : 'scope';
    const rawEntry = raw[side] ? raw[side][id] : undefined;
    const given = id === 'olderWords' ? paIsNum(settings.readers) : id === 'outOfTime' ? paIsNum(settings.setIn) : true;
    states.set(id, {
      id, title: check.title, pass: check.pass, offByDefault: check.offByDefault === true,
      ignored: proseCheckOff(id, h.ignores), light: (lights[side] && lights[side][id]) || null,
      entry: shown[side] ? shown[side][id] : undefined, raw: rawEntry, onBook,
      late: late.has(id) && (rawEntry === null || rawEntry === undefined),
      hidden: PROSE_NEEDS_SETTING.includes(id) && !given && !rawEntry,
    });
  }
  return states;
}

// ---- the rows of a pass ----

function paRowsOf(pass, st) {
  const rows = proseRows().filter((row) => row.pass === pass).map((row) => {
    if (row.combined) return { row, rank: paCombinedRank(row, st.checks) };
    const c = st.checks.get(row.id);
    return c && !c.hidden ? { row, check: c, rank: paRank(c) } : null;
  }).filter(Boolean);
  return paSortByRank(rows, (r) => r.rank);
}

function paStructureRowsOf(pass, st) {
  return (st.structureRows || []).filter((r) => (paIsNum(r.pass) ? r.pass : 1) === pass);
}

// A pass's worst light: its checks that aren't ignored, and Bird's Eye's rows of it.
function paPassWorst(pass, st) {
  const lights = [];
  for (const c of st.checks.values()) if (c.pass === pass && !c.ignored && !c.hidden && c.light) lights.push(c.light.light);
  for (const r of paStructureRowsOf(pass, st)) if (r.light) lights.push(r.light);
  return proseWorstLight(lights);
}

function paRowLight(r, st) {
  if (r.check) return r.check.ignored || !r.check.light ? null : r.check.light.light;
  const { rating, allIgnored } = paRowRating(r.row, st.checks);
  return allIgnored || !rating ? null : rating.light;
}

// Bird's Eye's rows: {id, title, light, verdict, body (nodes)}.
function paStructureRow(r, st) {
  const open = st.open.has(r.id);
  return pa('div', { class: `pa-row pa-structure${open ? ' pa-open' : ''}`, 'data-row': r.id },
    pa('div', { class: 'pa-row-line' }, paRowHead(r.id, r.title, r.light || 'none', r.verdict || '', open)),
    open ? pa('div', { class: 'pa-detail' }, r.body) : null);
}

function paPassRows(pass, st) {
  return [
    ...paStructureRowsOf(pass, st).map((r) => paStructureRow(r, st)),
    ...paRowsOf(pass, st).map((r) => (r.check ? paCheckRow(r.check, st) : paCombinedRow(r.row, st))),
  ];
}

// "<n> need work · <n> could be better · <n> good" of a folded group's rows.
function paGroupSummary(pass, st) {
  const count = { red: 0, orange: 0, green: 0 };
  for (const r of paStructureRowsOf(pass, st)) if (Object.hasOwn(count, r.light)) count[r.light] += 1;
  for (const r of paRowsOf(pass, st)) {
    const light = paRowLight(r, st);
    if (Object.hasOwn(count, light)) count[light] += 1;
  }
  return [
    count.red > 0 ? `${paNum(count.red)} ${count.red === 1 ? 'needs work' : 'need work'}` : null,
    count.orange > 0 ? `${paNum(count.orange)} could be better` : null,
    count.green > 0 ? `${paNum(count.green)} good` : null,
  ].filter(Boolean).join(' \u00b7 ');
}

function paFullGroups(st) {
  return prosePasses().map((p) => {
    const folded = st.groupsClosed.has(p.id);
    const head = pa('div', {
      class: 'pa-group-head', role: 'button', tabindex: '0', 'data-action': 'group', 'data-group': p.id,
      'aria-expanded': String(!folded), 'aria-label': `${p.n}. ${p.title} (${paLightName(paPassWorst(p.n, st))})`,
    }, paDot(paPassWorst(p.n, st)), pa('span', { class: 'pa-group-title' }, `${p.n}. ${p.title}`),
    folded ? pa('span', { class: 'pa-group-sum' }, paGroupSummary(p.n, st)) : null,
    pa('span', { class: 'pa-chev', 'aria-hidden': 'true' }, folded ? '\u25b8' : '\u25be'));
    return pa('section', { class: `pa-group${folded ? ' pa-folded' : ''}`, 'data-group': p.id }, head,
      folded ? null : pa('div', { class: 'pa-group-rows' }, paPassRows(p.n, st)));
  });
}

// ---- the passes and what is checked ----

function paPasses(st) {
  const pass = st.view.pass;
  return pa('div', { class: 'pa-passes', role: 'group', 'aria-label': 'Passes' },
    prosePasses().map((p) => {
      const light = paPassWorst(p.n, st);
      return pa('button', {
        type: 'button', class: 'pa-pass', 'data-action': 'pass', 'data-pass': String(p.n), title: p.title,
        'aria-pressed': String(pass === p.n), 'aria-label': `Pass ${p.n}, ${p.title} (${paLightName(light)})`,
      }, String(p.n), paDot(light));
    }),
    pa('span', { class: 'pa-pass-sep', 'aria-hidden': 'true' }),
    pa('button', {
      type: 'button', class: 'pa-pass pa-pass-full', 'data-action': 'pass', 'data-pass': 'full',
      'aria-pressed': String(pass === 'full'),
    }, 'Full pass'));
}

function paShort(st, label) {
  const short = typeof st.chapterShort === 'function' ? st.chapterShort(label) : null;
  return typeof short === 'string' && short !== '' ? short : label;
}

// The scene menu's options: "<c>:<s>" named "Ch. 4", "Ch. 4 · Scene 2" or "Ch. 4 · Scene 2: <name>".
function paSceneOptions(st) {
  const options = [];
  st.info.parts.forEach((chapter, c) => {
    const short = paShort(st, chapter.label);
    const scenes = Array.isArray(chapter.scenes) && chapter.scenes.length > 0 ? chapter.scenes : [{ label: chapter.label }];
    scenes.forEach((scene, s) => {
      let name = short;
      if (scenes.length > 1) {
        name = `${short} \u00b7 Scene ${s + 1}`;
        if (scene.label && scene.label !== `Scene ${s + 1}`) name += `: ${scene.label}`;
      }
      options.push({ value: `${c}:${s}`, name, selected: c === st.info.c && s === st.info.s });
    });
  });
  return options;
}

function paChapterOptions(st) {
  return st.info.parts.map((chapter, c) => ({ value: `${c}:0`, name: paShort(st, chapter.label), selected: c === st.info.c }));
}

function paMenu(action, label, options) {
  return pa('select', { class: 'pa-menu', 'data-action': action, 'aria-label': label },
    options.map((o) => pa('option', { value: o.value, selected: o.selected }, o.name)));
}

function paScopeControl(st) {
  const pass = st.view.pass;
  const whole = pass === 1 || pass === 'full';
  const chapters = st.info.parts.length > 0;
  const kinds = chapters ? [['scene', 'Scene'], ['chapter', 'Chapter'], ['book', 'Book'], ['today', 'Today']] : [['book', 'Book'], ['today', 'Today']];
  let pressed = whole ? 'book' : st.view.scope === 'since' ? 'today' : st.view.scope;
  if (!chapters && !whole && (pressed === 'scene' || pressed === 'chapter')) pressed = 'book';
  const out = [pa('div', { class: 'pa-scope-row' }, pa('span', { class: 'pa-scope-label' }, 'Checking'),
    pa('div', { class: 'pa-segments', role: 'group', 'aria-label': 'Checking' }, kinds.map(([kind, name]) => pa('button', {
      type: 'button', class: 'pa-seg', 'data-action': 'scope-kind', 'data-kind': kind, 'aria-pressed': String(pressed === kind),
    }, name))))];
  const day = !whole && (st.view.scope === 'today' || st.view.scope === 'since');
  if (chapters && !whole && (st.info.kind === 'scene' || st.info.kind === 'chapter')) {
    const scene = st.info.kind === 'scene';
    out.push(pa('div', { class: 'pa-scope-row pa-stepper' },
      paButton('scope-step', '\u2039', { data: { dir: '-1' }, title: scene ? 'Previous scene' : 'Previous chapter', aria: scene ? 'Previous scene' : 'Previous chapter', cls: 'pa-step' }),
      paMenu('scope-menu', scene ? 'Scene' : 'Chapter', scene ? paSceneOptions(st) : paChapterOptions(st)),
      paButton('scope-step', '\u203a', { data: { dir: '1' }, title: scene ? 'Next scene' : 'Next chapter', aria: scene ? 'Next scene' : 'Next chapter', cls: 'pa-step' })));
  }
  if (!chapters && !whole && !day) {
    out.push(pa('p', { class: 'pa-note' }, st.birdsEye ? paButton('to-birdseye', 'Scan now \u2191') : 'Scan now \u2191',
      ' to check one scene or chapter at a time.'));
  }
  const pick = chapters ? 'Scene, Chapter or Today' : 'Today';
  if (pass === 1) out.push(paLine(`Structure looks at the whole book: how the chapters compare with each other. Pick ${pick} to go back to a pass at a time.`, 'pa-note'));
  if (pass === 'full') out.push(paLine(`Full pass checks the whole book. Pick ${pick} to go back to a pass at a time.`, 'pa-note'));
  if (day) {
    const options = [{ value: 'today', name: 'Today', selected: st.view.scope === 'today' }];
    if (st.lastDay) options.push({ value: 'since', name: `Since last time (${st.lastDay})`, selected: st.view.scope === 'since' });
    out.push(pa('div', { class: 'pa-scope-row' }, paMenu('day-menu', 'Which changes', options)));
    if (st.daySummary) out.push(st.daySummary);
    else if (st.view.scope === 'since') out.push(paLine('No earlier day worked on yet: from the next day you write, its changes show here with today\u2019s.', 'pa-note'));
    else out.push(paLine('Nothing written or changed today yet: what you write or change shows here.', 'pa-note'));
  }
  return pa('div', { class: 'pa-scope' }, out);
}

// ---- title, numbers, done line ----

function paTitle(st) {
  const pass = st.view.pass;
  if (pass === 'full') return 'Full pass \u00b7 every check on the whole book';
  const p = prosePasses().find((x) => x.n === pass) || prosePasses()[0];
  return `Pass ${p.n} of 5 \u00b7 ${p.title}`;
}

function paNumbers(st) {
  if (st.view.pass === 1) return null;
  const r = (st.info.range ? st.scopeReport : st.bookReport) || st.bookReport;
  if (!r) return null;
  const words = paIsNum(r.wordCount) ? r.wordCount : 0;
  const lead = st.info.range ? `${paCapital(st.info.label)}: ` : '';
  return paLine(`${lead}${paNum(words)} words \u00b7 ${paNum(r.sentenceCount)} sentences \u00b7 `
    + `avg ${paOneDecimal(r.avgSentenceLength)} words/sentence \u00b7 about ${readingTimeText(words)} to read`, 'pa-numbers');
}

// ---- full passes ----

// Checks better, worse and the same between two full passes' lights (green
// better than orange better than red; only checks lit both times count).
function fullPassChange(before, now) {
  const rank = { red: 0, orange: 1, green: 2 };
  const out = { better: [], worse: [], same: 0 };
  const b = before && typeof before === 'object' ? before : {};
  const n = now && typeof now === 'object' ? now : {};
  for (const id of Object.keys(n)) {
    if (!Object.hasOwn(rank, n[id]) || !Object.hasOwn(b, id) || !Object.hasOwn(rank, b[id])) continue;
    if (rank[n[id]] > rank[b[id]]) out.better.push(id);
    else if (rank[n[id]] < rank[b[id]]) out.worse.push(id);
    else out.same += 1;
  }
  return out;
}

// This full pass's lights: every check not ignored whose light is green, orange or red.
function paFullLights(st) {
  const lights = {};
  for (const c of st.checks.values()) {
    if (!c.ignored && !c.hidden && c.light && PA_FULL_LIGHTS.includes(c.light.light)) lights[c.id] = c.light.light;
  }
  return lights;
}

// The list of full passes with one more for `day` (today's earlier one replaced), the last 50 kept.
function fullPassesWith(passes, entry) {
  const list = (Array.isArray(passes) ? passes : []).filter((p) => p && p.d !== entry.d);
  list.push(entry);
  return list.slice(-PA_FULL_PASSES_KEPT);
}

function paTitles(ids) {
  return ids.map((id) => (proseCheck(id) || { title: id }).title).join(', ');
}

function paFullRecord(st) {
  const passes = (Array.isArray(st.fullPasses) ? st.fullPasses : []).filter((p) => p && typeof p.d === 'string');
  const earlier = passes.filter((p) => p.d < st.today).pop();
  const last = passes[passes.length - 1];
  const out = [];
  if (earlier && earlier.l && Object.keys(earlier.l).length > 0) {
    const change = fullPassChange(earlier.l, paFullLights(st));
    const checks = (n) => `${paNum(n)} ${n === 1 ? 'check' : 'checks'}`;
    const words = paIsNum(earlier.w) && earlier.w > 0 ? ` \u00b7 ${paNum(earlier.w)} \u2192 ${paNum(st.words)} words` : '';
    out.push(paLine(`Since your last full pass (${paDayText(earlier.d)}): ${checks(change.better.length)} better, `
      + `${paNum(change.worse.length)} worse, ${paNum(change.same)} the same${words}.`));
    if (change.better.length > 0) out.push(paLine(`Better: ${paTitles(change.better)}.`));
    if (change.worse.length > 0) out.push(paLine(`Worse: ${paTitles(change.worse)}.`));
  } else if (earlier) {
    out.push(paLine(`Your last full pass (${paDayText(earlier.d)}) was recorded before passes kept their icons: record this one to compare with the next.`));
  }
  if (last && last.d === st.today) {
    out.push(pa('p', { class: 'pa-say' }, 'Full pass recorded today. ', paButton('full-done', 'Record it again, as it is now')));
  } else {
    out.push(pa('p', { class: 'pa-say' }, paButton('full-done', 'Done: record this full pass', { cls: 'pa-main-btn' }),
      last ? pa('span', { class: 'pa-note' }, ` Last one: ${paDayText(last.d)}`) : null));
  }
  return pa('div', { class: 'pa-full-record' }, out);
}

function paPassSteps(pass) {
  return pa('div', { class: 'pa-steps' },
    pass > 1 ? paButton('pass', '\u2190 Previous', { data: { pass: String(pass - 1) } }) : null,
    pass < 5 ? paButton('pass', 'Next \u2192', { data: { pass: String(pass + 1) } }) : null);
}

// ---- the card ----

function paCard(st) {
  const pass = st.view.pass;
  return pa('div', { class: 'pa-card' },
    paPasses(st),
    paScopeControl(st),
    st.notes && st.notes.length > 0 ? pa('div', { class: 'pa-notes' }, st.notes) : null,
    pa('h3', { class: 'pa-heading' }, paTitle(st)),
    paNumbers(st),
    pa('p', { id: 'paDone', class: 'pa-done' }, st.done || ''),
    st.autotick ? paLine(st.autotick, 'pa-autotick') : null,
    pa('div', { class: 'pa-rows' }, pass === 'full' ? paFullGroups(st) : paPassRows(pass, st)),
    pass === 'full' ? paFullRecord(st) : paPassSteps(pass));
}
