'use strict';
// The dropped-threads section under the presence matrix: what drops away or
// turns up only at the end, whether what the story keeps handling pays off,
// and the writer's planned setups and payoffs. Every book sentence and word
// of the writer's goes in as text.

const THREADS_NO_RANGES = 'Scan again to see what\u2019s dropped.';
const THREADS_NOT_READ = 'Bird\u2019s Eye\u2019s Scan now reads the book for what\u2019s dropped.';
const THREADS_LEGEND = 'One of your world\u2019s words, a thing you track or a glossary word, named and then gone for the rest of the book, or named only in its last quarter.';
const THREADS_PAYOFF_LEGEND = 'What your story keeps handling (taken, given, hidden, broken). Something set up and never paid off is a dropped thread too.';
const THREADS_PLAN_LEGEND = 'Plan where something is set up and where it pays off: it\u2019s checked that the book names it in both chapters.';
const THREADS_PLAN_REFUSED = 'A plan needs a word with a letter or digit, and a chapter to set it up or pay it off in.';
const threadsOpen = new Set(); // the folded sections the writer opened
let threadPlanDraft = null; // the word "Plan one" put in the form

function thEl(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function thButton(text, onClick, label, className = 'quiet-btn') {
  const b = thEl('button', className, text);
  b.type = 'button';
  if (label) b.setAttribute('aria-label', label);
  b.addEventListener('click', onClick);
  return b;
}

function thFold(id, title) {
  const fold = notebookFold('threads-fold', id, threadsOpen);
  fold.head.append(title);
  return fold;
}

// ---- changes ----

// Every change: the answers cleaned and saved, the matrix drawn again.
function setStoryThreads(change) {
  if (!docValues) return;
  docValues.storyThreads = cleanStoryThreads(change(threadStory()));
  saveState();
  renderCharacterMatrix();
}

function threadSetOk(word, on) {
  setStoryThreads((t) => ({ ...t, ok: on ? [...t.ok.filter((w) => w !== word), word] : t.ok.filter((w) => w !== word) }));
}

function threadSetPaid(word, said) {
  setStoryThreads((t) => {
    const paid = { ...(t.paid || {}) };
    if (said === null) delete paid[word];
    else paid[word] = said;
    return { ...t, paid };
  });
}

function threadNotPaid(word, said) {
  setStoryThreads((t) => {
    const notPaid = { ...(t.notPaid || {}) };
    notPaid[word] = [...(notPaid[word] || []).filter((s) => s !== said), said];
    return { ...t, notPaid };
  });
}

function threadPlanRemove(word) {
  setStoryThreads((t) => ({ ...t, plans: t.plans.filter((p) => p.word !== word) }));
}

function threadPlanAdd(plan) {
  setStoryThreads((t) => ({ ...t, plans: [...t.plans.filter((p) => p.word !== plan.word), plan] }));
}

// "Plan one": the setups-and-payoffs form opened with the thing typed in.
function threadPlanOne(word) {
  threadPlanDraft = word;
  threadsOpen.add('plans');
  renderCharacterMatrix();
  const box = document.getElementById('txtThreadPlanWord');
  if (box) box.focus();
}

// ---- dropped and late ----

// The findings under the matrix: the tracked words' and glossary words', then
// the found terms that are neither fine nor among them.
function threadsFindingsNow(view, auto, ok) {
  const items = threadItems(view);
  const found = threadFindings([...items.keys()], items, view.shown.segmentRanges, ok);
  const named = new Set(found.map((f) => f.name));
  for (const t of auto ? auto.terms : []) {
    if (ok.has(t.name) || named.has(t.name)) continue;
    found.push({ name: t.name, kind: 'dropped', col: t.col, share: t.share, count: t.count, found: true });
  }
  return { items, found };
}

// Keeps the findings for the report, which is drawn again when they (or the
// open payoffs) changed.
function threadsNoteFindings(labels, found, payoffs) {
  const now = { doc: currentDocKey, fresh: threadText() !== null, labels, findings: found };
  const value = found === null ? null : now;
  if (JSON.stringify([value, payoffs]) === JSON.stringify([lastThreadFindings, lastThreadPayoffs])) return;
  lastThreadFindings = value;
  lastThreadPayoffs = payoffs;
  setTimeout(() => proseCallIf('renderStoredProseAnalysis'), 0);
}

function threadFindingRow(f, labels, ranges) {
  const row = thEl('div', 'thread-item');
  row.append(thEl('strong', '', f.name), ` named ${f.count}\u00d7. `);
  const line = threadFindingLine(f, labels);
  const label = labels[f.col];
  const at = line.indexOf(label);
  const range = ranges[f.col];
  const show = thButton(label, () => showMentions(f.name, { start: range.start, end: range.end }, label, true),
    `Show where ${f.name} is in ${label}`, 'link-btn');
  row.append(line.slice(0, at), show, line.slice(at + label.length), ' ',
    thButton('That\u2019s fine', () => threadSetOk(f.name, true), `${f.name} is fine`));
  return row;
}

function threadsFineRow(fine) {
  const row = thEl('p', 'threads-fine', 'Said to be fine: ');
  fine.forEach((w, i) => {
    if (i > 0) row.append(', ');
    row.append(thButton(`${w} \u00d7`, () => threadSetOk(w, false), `Check ${w} again`, 'link-btn'));
  });
  return row;
}

function threadsDroppedSection(view, auto, story) {
  const labels = view.shown.segmentLabels;
  const ranges = view.shown.segmentRanges;
  const ok = new Set(story.ok);
  const people = new Set(trackedNames());
  const fine = story.ok.filter((w) => !people.has(w));
  let found = [];
  let hasOwn = false;
  const lines = [];
  if (!ranges.every(Boolean)) {
    lines.push(thEl('p', 'empty-note', THREADS_NO_RANGES));
    found = null;
  } else {
    const now = threadsFindingsNow(view, auto, ok);
    found = now.found;
    hasOwn = now.items.size > 0;
    if (found.length === 0 && !auto) lines.push(thEl('p', 'empty-note', THREADS_NOT_READ));
    else if (found.length === 0) lines.push(thEl('p', 'threads-none', threadNoneLine(hasOwn, fine.length > 0)));
    else {
      lines.push(thEl('p', 'matrix-legend', THREADS_LEGEND));
      for (const f of found) lines.push(threadFindingRow(f, labels, ranges));
    }
  }
  if (fine.length > 0) lines.push(threadsFineRow(fine));
  const { el, body } = thFold('dropped', `Dropped threads (${found ? found.length : 0})`);
  body.append(...lines);
  return { el, found };
}

// ---- did it pay off? ----

function threadOpenRow(o, labels) {
  const row = thEl('div', 'thread-item');
  row.append(thEl('strong', '', o.word), ` named ${o.count}\u00d7. `);
  if (!o.moment) {
    row.append('No payoff found. ', thButton('Plan one', () => threadPlanOne(o.word), `Plan a payoff for ${o.word}`), ' ',
      thButton('That\u2019s fine', () => threadSetOk(o.word, true), `${o.word} is fine`));
    return row;
  }
  const m = o.moment;
  row.append(`Pays off in ${labels[m.col]}?`, thEl('blockquote', 'thread-said', m.said));
  row.append(thButton('Yes, that\u2019s it', () => threadSetPaid(o.word, m.said), `Yes, ${o.word} pays off there`), ' ',
    thButton('Show', () => showMentions(o.word, m.range, labels[m.col], true), `Show ${o.word} there`), ' ',
    thButton('Not this one', () => threadNotPaid(o.word, m.said), `Not this one for ${o.word}`));
  return row;
}

function threadsPayoffSection(auto, story, labels) {
  const things = auto ? auto.things : [];
  const { yes, open } = threadPayoffs(things, story);
  const payoffs = auto ? open.map((o) => ({
    word: o.word, count: o.count, label: o.moment ? labels[o.moment.col] : null, said: o.moment ? o.moment.said : null,
  })) : null;
  if (things.length === 0) return { el: null, payoffs };
  const { el, body } = thFold('payoffs', `Did it pay off? (${open.length})`);
  body.append(thEl('p', 'matrix-legend', THREADS_PAYOFF_LEGEND));
  for (const o of open) body.append(threadOpenRow(o, labels));
  for (const y of yes) {
    const thing = things.find((t) => t.word === y.word);
    const moment = thing ? thing.moments.find((m) => m.said === y.said) : null;
    const row = thEl('p', 'thread-paid', `Pays off, you said: ${y.word}${moment ? ` (${labels[moment.col]})` : ''} `);
    row.append(thButton('\u00d7', () => threadSetPaid(y.word, null), `Ask about ${y.word} again`, 'link-btn'));
    body.append(row);
  }
  return { el, payoffs };
}

// ---- setups and payoffs ----

function threadChapterSelect(id, label, chapters) {
  const select = thEl('select');
  select.id = id;
  select.setAttribute('aria-label', label);
  select.append(new Option('None', ''), ...chapters.map((c) => new Option(c, c)));
  const wrap = thEl('label', 'threads-plan-pick', `${label} `);
  wrap.append(select);
  return { wrap, select };
}

function threadPlanForm(chapters, suggestions) {
  const form = thEl('div', 'threads-plan-form');
  const word = thEl('input');
  word.type = 'text';
  word.id = 'txtThreadPlanWord';
  word.maxLength = THREAD_WORD_MAX;
  word.placeholder = 'the locket';
  word.setAttribute('aria-label', 'What is set up and paid off');
  word.setAttribute('list', 'threadPlanWords');
  if (threadPlanDraft !== null) word.value = threadPlanDraft;
  word.addEventListener('input', () => {
    threadPlanDraft = word.value;
  });
  const list = thEl('datalist');
  list.id = 'threadPlanWords';
  list.append(...suggestions.map((s) => new Option(s)));
  const setup = threadChapterSelect('selThreadSetup', 'Set up in', chapters);
  const payoff = threadChapterSelect('selThreadPayoff', 'Pays off in', chapters);
  const status = thEl('p', 'threads-plan-status');
  status.setAttribute('role', 'status');
  const plan = () => {
    const typed = threadPlanTyped(word.value, setup.select.value, payoff.select.value);
    if (!typed) {
      status.textContent = THREADS_PLAN_REFUSED;
      return;
    }
    threadPlanDraft = null;
    threadPlanAdd(typed);
  };
  form.append(word, list, setup.wrap, payoff.wrap, thButton('Plan it', plan), status);
  return form;
}

function threadsPlanSection(data, story, suggestions) {
  const chapters = [...new Set(data.segmentChapters || data.segmentLabels)];
  const findings = threadPlanFindings(story.plans, chapters, (word) => threadCountsByChapter(word, data, chapters));
  const off = findings.filter((f) => !f.ok).length;
  const { el, body } = thFold('plans', off > 0 ? `Setups and payoffs (${findings.length}, ${off} off the plan)` : `Setups and payoffs (${findings.length})`);
  body.append(thEl('p', 'matrix-legend', THREADS_PLAN_LEGEND));
  for (const f of findings) {
    const row = thEl('p', f.ok ? 'thread-plan ok' : 'thread-plan off', `${threadPlanLine(f)} `);
    row.append(thButton('\u00d7', () => threadPlanRemove(f.word), `Remove the plan for ${f.word}`, 'link-btn'));
    body.append(row);
  }
  body.append(threadPlanForm(chapters, suggestions));
  return el;
}

// ---- the section ----

// The section under the matrix, drawn at each draw of it: columns are the
// shown columns' labels, view the shown columns, data the matrix's own.
function buildThreadsBox(columns, view, data) {
  const box = thEl('div', 'threads-box');
  box.id = 'characterThreads';
  const v = { shown: view, data };
  const story = threadStory();
  const auto = view.segmentRanges.every(Boolean) ? threadAuto(v) : null;
  const dropped = threadsDroppedSection(v, auto, story);
  const paying = threadsPayoffSection(auto, story, columns);
  threadsNoteFindings(columns, dropped.found, paying.payoffs);
  box.append(dropped.el);
  if (paying.el) box.append(paying.el);
  const suggestions = [...new Set([...shownCharacters(), ...(auto ? auto.things.map((t) => t.word) : []),
    ...(auto ? auto.terms.map((t) => t.name) : [])])];
  box.append(threadsPlanSection(data, story, suggestions));
  return box;
}
