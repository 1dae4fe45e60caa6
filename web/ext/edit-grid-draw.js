'use strict';
// Drawing Bird's Eye's grid of passes: the head of pass columns, a row per
// chapter and, opened, its scenes and details, each box a button whose
// accessible name reads its state, then the notes under the grid.

function egEl(tag, attrs, ...kids) {
  const el = document.createElement(tag);
  for (const [name, value] of Object.entries(attrs || {})) {
    if (value === null || value === undefined || value === false) continue;
    if (name === 'class') el.className = value;
    else if (name === 'text') el.textContent = value;
    else el.setAttribute(name, value === true ? '' : String(value));
  }
  for (const kid of kids.flat()) {
    if (kid === null || kid === undefined || kid === false) continue;
    el.append(typeof kid === 'string' ? document.createTextNode(kid) : kid);
  }
  return el;
}

function egButton(action, text, attrs) {
  return egEl('button', { type: 'button', class: 'eg-btn', 'data-eg': action, ...attrs }, text);
}

function egLink(action, text, attrs) {
  return egEl('button', { type: 'button', class: 'link-btn eg-link', 'data-eg': action, ...attrs }, text);
}

// ---- a scene's progress ----

function egShare(key, pass) {
  const byPass = key ? egGreenShare[key] : null;
  return byPass && byPass[pass] ? byPass[pass] : null;
}

// A scene's progress in a pass; a scene green from its first check says so
// only when the writer unticked it.
function egProgressText(key, pass) {
  const share = egShare(key, pass);
  if (!share) return '';
  const unticked = share.left === 0 && egUnticked().includes(`${key}|${pass}`) ? ' (you unticked it, so it isn\u2019t ticked again)' : '';
  if (!(share.base > 0)) return unticked ? `Every check is green${unticked}` : '';
  const dealt = share.base - share.left;
  return `${fmtNum(dealt)} of ${egPlural(share.base, 'check', 'checks')} dealt with, ${fmtNum(share.left)} to go${unticked}`;
}

function egFillOf(key, pass) {
  if (isTicked(egTicks(), key, pass)) return 1;
  const share = egShare(key, pass);
  return share ? share.fill : 0;
}

// ---- boxes ----

function egBox(state) {
  const classes = ['eg-box'];
  if (state.done) classes.push('eg-done');
  else if (state.part) classes.push('eg-part');
  if (state.changed) classes.push('eg-changed');
  const box = egButton('box', state.mark, {
    class: `eg-btn ${classes.join(' ')}`, 'data-c': state.c, 'data-s': state.s, 'data-pass': state.pass,
    'aria-label': state.readOut, 'aria-pressed': state.done ? 'true' : 'false', title: state.title || null,
    disabled: state.disabled || null,
  });
  const fill = Math.floor(Math.max(0, Math.min(1, state.fill || 0)) * 100);
  if (!state.done && fill > 0) box.style.setProperty('--eg-fill', `${fill}%`);
  return box;
}

function egMarkText(done, changed) {
  if (changed) return '\u270E';
  return done ? '\u2713' : '';
}

function egSceneBox(m, ch, c, s, pass) {
  const sc = ch.scenes[s];
  const done = isTicked(egTicks(), sc.key, pass);
  const change = done ? egChange(m, sc, sc.key, pass) : null;
  const name = ch.doc ? 'Document' : sc.label;
  return egBox({
    c, s, pass, done, changed: change !== null, mark: egMarkText(done, change !== null),
    readOut: `Pass ${pass}, ${name}: ${done ? 'done' : 'not yet'}`,
    title: change ? `${egChangeLine(m, change, ch.doc ? 'document' : 'scene', sc.key, pass)} Click to untick it or keep it.`
      : (sc.key ? egProgressText(sc.key, pass) : EG_READING),
    fill: egFillOf(sc.key, pass), disabled: !sc.key,
  });
}

function egChapterPassOne(m, ch, c) {
  const done = chapterDone(egTicks(), ch, 1);
  const change = done && isTicked(egTicks(), ch.key, 1) ? egChange(m, ch, ch.key, 1) : null;
  const kind = ch.doc ? 'document' : 'chapter';
  return egBox({
    c, s: -1, pass: 1, done, changed: change !== null, mark: egMarkText(done, change !== null),
    readOut: `Pass 1, ${ch.label}: ${done ? 'done' : 'not yet'}`,
    title: change ? `${egChangeLine(m, change, kind, ch.key, 1)} Click to untick it or keep it.` : null,
    fill: 0, disabled: !ch.key,
  });
}

// A chapter's scenes marked changed for a pass.
function egChangedScenes(m, ch, pass) {
  return ch.scenes.filter((sc) => sc.key && isTicked(egTicks(), sc.key, pass) && egChange(m, sc, sc.key, pass) !== null);
}

function egChapterPassBox(m, ch, c, pass) {
  const scenes = ch.scenes;
  if (scenes.length === 1) {
    const box = egSceneBox(m, ch, c, 0, pass);
    box.dataset.s = '-1';
    box.setAttribute('aria-label', `Pass ${pass}, ${ch.label}: ${isTicked(egTicks(), scenes[0].key, pass) ? 'done' : `0 of 1 scenes`}`);
    return box;
  }
  const keyed = scenes.filter((sc) => sc.key);
  const doneCount = keyed.filter((sc) => isTicked(egTicks(), sc.key, pass)).length;
  const done = keyed.length === scenes.length && doneCount === scenes.length;
  const changed = egChangedScenes(m, ch, pass);
  let title = null;
  if (keyed.length === 0) title = EG_READING;
  else if (changed.length > 0) {
    title = `${egPlural(changed.length, 'scene', 'scenes')} changed after ticking pass ${pass}: open the chapter to see ${changed.length === 1 ? 'it' : 'them'}.`;
  } else if (doneCount > 0 && !done) title = `${doneCount} of ${scenes.length} scenes ticked`;
  const fill = scenes.reduce((sum, sc) => sum + egFillOf(sc.key, pass), 0) / scenes.length;
  return egBox({
    c, s: -1, pass, done, part: !done && doneCount > 0, changed: changed.length > 0,
    mark: changed.length > 0 ? '\u270E' : done ? '\u2713' : doneCount > 0 ? `${doneCount}/${scenes.length}` : '',
    readOut: `Pass ${pass}, ${ch.label}: ${done ? 'done' : `${doneCount} of ${scenes.length} scenes`}`,
    title, fill, disabled: keyed.length === 0,
  });
}

// ---- worked on today and last time ----

// "today" or "last" for a chapter: today when any scene has it, else any scene's.
function egWorkedChapter(ch) {
  const answers = ch.scenes.map((sc) => workedOn(sc));
  if (answers.includes('today')) return 'today';
  return answers.find((a) => a !== null) || null;
}

function egWorkedMark(kind) {
  if (kind !== 'today' && kind !== 'last') return null;
  const title = workedMarkTitle(kind, lastWorkedDayName());
  return egEl('span', { class: `eg-worked eg-worked-${kind}`, role: 'img', 'aria-label': title, title });
}

// A row's hover: its label and, when there is one, the day it was last worked on.
function egDayTitle(label, key) {
  const day = key ? sceneDayText(key) : '';
  return day ? `${label} \u00b7 ${day}` : label;
}

// ---- rows ----

function egHead(m) {
  const corner = egEl('div', { class: 'eg-corner' });
  if (!m.single) corner.append(egLink('open-all', 'Open all'), ' ', egLink('close-all', 'Close all'));
  const cols = EG_PASSES.map((pass) => {
    const worst = pass >= 2 && egPassWorst ? egPassWorst[pass] : lastPassWorst[pass];
    const light = typeof worst === 'string' ? worst : 'none';
    const short = egPassShort(pass);
    return egButton('pass', [egEl('span', { class: `pa-dot pa-${light}`, 'aria-hidden': 'true' }), egEl('span', {}, `${pass} `), egEl('span', {}, short)], {
      class: 'eg-btn eg-pass', 'data-pass': pass, title: `Pass ${pass}: ${short} \u2013 show its checks`,
      'aria-label': `Pass ${pass}, ${short} (${paLightName(light)}): show its checks`,
    });
  });
  return egEl('div', { class: 'eg-row eg-head' }, corner, cols);
}

function egChapterRow(m, ch, c) {
  const open = egOpen.has(ch.key);
  const words = egEl('span', { class: 'eg-words' }, egPlural(ch.words, 'word', 'words'));
  const mark = egWorkedMark(egWorkedChapter(ch));
  const name = m.single
    ? egEl('div', { class: 'eg-name' }, egEl('span', { class: 'eg-label' }, 'Document'), mark, ' ', words)
    : egEl('div', { class: 'eg-name' }, egButton('open', [`${open ? '\u25BE' : '\u25B8'} `, egEl('span', { class: 'eg-label' }, chapterShort(ch.label)), mark, ' ', words], {
      class: 'eg-btn eg-open', 'data-c': c, 'aria-expanded': open ? 'true' : 'false', title: egDayTitle(ch.label, ch.key),
    }));
  return egEl('div', { class: 'eg-row eg-chapter' }, name, egChapterPassOne(m, ch, c),
    [2, 3, 4, 5].map((pass) => egChapterPassBox(m, ch, c, pass)));
}

function egSceneRow(m, ch, c, s) {
  const sc = ch.scenes[s];
  return egEl('div', { class: 'eg-row eg-scene' },
    egEl('div', { class: 'eg-name', title: egDayTitle(sc.label, sc.key) }, egEl('span', { class: 'eg-label' }, sc.label),
      egWorkedMark(workedOn(sc)), ' ', egEl('span', { class: 'eg-words' }, egPlural(sc.words, 'word', 'words'))),
    egEl('div', { class: 'eg-per-chapter' }, 'Structure is ticked per chapter'),
    [2, 3, 4, 5].map((pass) => egSceneBox(m, ch, c, s, pass)));
}

// ---- notes under the grid ----

// The writer's own ticks (not the green checks') of scenes not in the grid now: [{key, pass}].
function egLostTicks(m) {
  const out = [];
  for (const key of lostTickKeys(egGridKeys(m), egTicks())) {
    for (const [pass, tick] of Object.entries(egTicks()[key])) if (tick && !tick.a) out.push({ key, pass: Number(pass) });
  }
  return out;
}

// Every ticked box of the grid marked as changed: [{key, pass, auto}].
function egMarked(m) {
  const out = [];
  for (const ch of m.chapters) {
    if (ch.key && isTicked(egTicks(), ch.key, 1) && egChange(m, ch, ch.key, 1) !== null) {
      out.push({ key: ch.key, pass: 1, auto: Boolean(egTickOf(ch.key, 1).a) });
    }
    for (const pass of [2, 3, 4, 5]) {
      for (const sc of egChangedScenes(m, ch, pass)) out.push({ key: sc.key, pass, auto: Boolean(egTickOf(sc.key, pass).a) });
    }
  }
  return out;
}

// The legend of the worked-on marks shown in the grid, or null.
function egLegend(m) {
  const shows = { today: false, last: false };
  for (const ch of m.chapters) {
    for (const sc of ch.scenes) {
      const kind = workedOn(sc);
      if (kind) shows[kind] = true;
    }
  }
  const parts = workedLegend(shows, (todayParts() || []).length, lastWorkedDayName());
  if (parts.length === 0) return null;
  const kids = [];
  parts.forEach((part, i) => {
    if (i > 0) kids.push(' \u00b7 ');
    kids.push(egEl('span', { class: `eg-worked eg-worked-${part.kind}`, 'aria-hidden': 'true' }), ` ${part.text}`);
  });
  return egEl('p', { class: 'eg-note eg-legend' }, kids);
}

function egNotes(m) {
  const notes = [];
  const note = (...kids) => notes.push(egEl('p', { class: 'eg-note' }, ...kids));
  const untouched = m.single ? '' : gridUntouchedNote(m.chapters);
  if (untouched) note(untouched);
  if (m.single) {
    note('No chapters or scenes yet: the whole document is one row. Bird\u2019s Eye (above) finds chapters and scenes: ', egLink('scan', 'Scan now'));
  }
  const legend = egLegend(m);
  if (legend) notes.push(legend);
  const marked = egMarked(m);
  if (egAsk) {
    note(`\u270E ${egAsk.label}, pass ${egAsk.pass}: ${egAsk.text} `, egLink('ask-untick', 'Untick: look at it again'), ' ', egLink('ask-keep', 'Keep the tick'));
  } else if (marked.length > 0) {
    const n = marked.length;
    note(`\u270E ${egPlural(n, 'ticked box', 'ticked boxes')} changed a lot since you ticked ${n === 1 ? 'it' : 'them'}. Click one to untick it or keep it.`);
  }
  const auto = marked.filter((x) => x.auto).length;
  if (auto > 0) {
    const one = auto === 1;
    note(`\u270E ${fmtNum(auto)} of the marked ${one ? 'tick was' : 'ticks were'} made automatically (every check green). `,
      egLink('untick-auto', one ? 'Untick it' : 'Untick them'),
      one ? ': it comes back by itself where every check is still green.' : ': they come back by themselves where every check is still green.');
  }
  if (egLastSweepTicked > 0) {
    note(`\u2713 ${egPlural(egLastSweepTicked, 'box', 'boxes')} ticked because every check in that pass is green for the scene (not counted as today\u2019s editing).`);
  }
  if (egLastFollowed) note(`\u21AA ${egLastFollowed}`);
  const unread = m.text === null && m.chapters.some((ch) => ch.scenes.some((sc) => !sc.key));
  if (unread) note('Reading your document to match the scenes after break lines\u2026');
  else if (!m.fits) note(EG_FIT_WAIT, egLink('scan', 'Scan again'));
  else {
    const lost = egLostTicks(m).length;
    if (lost > 0) {
      const one = lost === 1;
      note(`${fmtNum(lost)} of your ticks ${one ? 'is' : 'are'} for a scene that isn\u2019t in the grid now: its heading or first words changed, or it was cut. ${one ? 'It comes' : 'They come'} back if the scene does. `,
        egLink('scan', 'Scan again'), ' \u00b7 ', egLink('forget', one ? 'Forget it' : 'Forget them'));
    }
  }
  return notes;
}

// ---- a chapter's details ----

// "<p>% longer than your average <kind>" or shorter, at 40% or more; '' otherwise.
function egDeviationNote(length, average, kind) {
  const found = proseCallIf('outlineDeviationNote', length, average, kind);
  if (typeof found === 'string') return found;
  if (!(average > 0)) return '';
  const off = Math.round(((length - average) / average) * 100);
  if (Math.abs(off) < 40) return '';
  return `${Math.abs(off)}% ${off > 0 ? 'longer' : 'shorter'} than your average ${kind}`;
}

function egCapital(text) {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// The chapter's dialogue share and style from Bird's Eye's last scan, when known.
function egChapterStatLines(ch) {
  const stats = proseCallIf('outlineChapterStats');
  const label = ch.statsLabel || ch.label;
  const lines = [];
  const known = (v) => typeof v === 'number' && Number.isFinite(v);
  const dialogue = stats && stats.dialogue ? stats.dialogue[label] : null;
  if (dialogue && known(dialogue.dialoguePct) && known(dialogue.narrativePct)) {
    lines.push(`Dialogue ${Math.round(dialogue.dialoguePct)}% \u00b7 narrative ${Math.round(dialogue.narrativePct)}%`);
  }
  const style = stats && stats.style ? stats.style[label] : null;
  if (style && known(style.adverbPer1000) && known(style.passivePer1000)) {
    lines.push(`Adverbs ${paOneDecimal(style.adverbPer1000)} and passive voice ${paOneDecimal(style.passivePer1000)} per 1,000 words`);
  }
  return lines;
}

function egChapterDetail(m, ch, c) {
  const parts = [];
  let line = `${egPlural(ch.words, 'word', 'words')}${ch.open ? ' so far' : ''}`;
  if (ch.words > 0) line += ` \u00b7 ${readingTimeText(ch.words)} read`;
  line += ` \u00b7 ${egPlural(ch.scenes.length, 'scene', 'scenes')}`;
  parts.push(line);
  const target = Number(egRecord().chapterTargetWords);
  if (target > 0) {
    const diff = ch.words - target;
    if (diff > 0) parts.push(`${fmtNum(diff)} words over the ${fmtNum(target)}-word target`);
    else if (diff < 0) parts.push(`${fmtNum(-diff)} words ${ch.open ? 'to reach' : 'under'} the ${fmtNum(target)}-word target`);
  }
  const keywords = proseCallIf('chapterKeywordsOf', c);
  if (Array.isArray(keywords) && keywords.length > 0) parts.push(`About: ${keywords.join(', ')}`);
  const closed = m.chapters.filter((x) => !x.open);
  if (closed.length >= 2) {
    const avg = Math.round(closed.reduce((sum, x) => sum + x.words, 0) / closed.length);
    const note = egDeviationNote(ch.words, avg, 'chapter');
    parts.push(`${note ? egCapital(note) : 'About as long as your average chapter'} (${fmtNum(avg)} words).`);
  }
  const scenes = m.chapters.flatMap((x) => x.scenes);
  const sceneAvg = scenes.length > 0 ? scenes.reduce((sum, x) => sum + x.words, 0) / scenes.length : 0;
  ch.scenes.forEach((sc, s) => {
    if (sceneAvg > 0 && sc.words >= sceneAvg * 1.4) parts.push(`Scene ${s + 1}: ${egDeviationNote(sc.words, sceneAvg, 'scene')}.`);
  });
  parts.push(...egChapterStatLines(ch));
  return egEl('div', { class: 'eg-detail' }, parts.map((p) => egEl('p', { class: 'eg-detail-line' }, p)));
}

// ---- the grid ----

function egFocusKey(el) {
  return JSON.stringify([el.dataset.eg || '', el.dataset.c || '', el.dataset.s || '', el.dataset.pass || '']);
}

function renderEditGrid() {
  const grid = document.getElementById('editGrid');
  if (!grid) return;
  if (!popupLoaded() || currentMode !== 'edit') {
    grid.replaceChildren();
    renderNextUp();
    return;
  }
  // A redraw keeps the focus where it was (a count may redraw while the writer tabs through).
  const active = document.activeElement;
  if (egFocus === null && active && grid.contains(active) && active.dataset && active.dataset.eg) egFocus = egFocusKey(active);
  const m = egModel();
  egFollow(m);
  egNoteBadges(m.chapters);
  // The scene days and the day's list of scenes follow every draw of a grid that fits the text read.
  if (m.text !== null && m.fits) {
    noteSceneDays(m.chapters);
    noteSceneLog(m.chapters);
  }
  const rows = [egHead(m)];
  m.chapters.forEach((ch, c) => {
    rows.push(egChapterRow(m, ch, c));
    if (m.single || !egOpen.has(ch.key)) return;
    if (ch.scenes.length > 1) ch.scenes.forEach((sc, s) => rows.push(egSceneRow(m, ch, c, s)));
    rows.push(egChapterDetail(m, ch, c));
  });
  const table = egEl('div', { class: 'eg-grid', role: 'group', 'aria-label': 'Passes ticked per chapter' }, rows);
  grid.replaceChildren(table, ...egNotes(m));
  renderNextUp(m);
  const key = egFocus;
  egFocus = null;
  if (key) {
    const found = Array.from(grid.querySelectorAll('[data-eg]')).find((el) => egFocusKey(el) === key);
    if (found) found.focus({ preventScroll: true });
  }
}
