'use strict';
// Manuscripts: the documents of one book counted as one. The stored list and
// its rules (which entries count, one manuscript per document, the form's
// save), a document's summary from its record, a manuscript's summary with
// its combined history, the chapter order guessed from titles, and opening a
// tracked document by its key. Pure functions over plain objects, except the
// last (it asks the bridge).

const MS_GOAL_DEFAULT = 80000;
const MS_DAILY_DEFAULT = 1000;
const MS_NAME_MAX = 80;
const MS_REMINDERS_MAX = 3;
const MS_HISTORY_DAYS = 14;
const MS_UNTITLED = 'Untitled manuscript';
const MS_LAST = 1000000000; // the order key of an epilogue: after everything
const MS_SORTS = Object.freeze(['recent', 'progress', 'words', 'name']);

// ---- the stored list ----

function msIsObject(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

function msIsNum(v) {
  return typeof v === 'number' && Number.isFinite(v);
}

function msValid(m) {
  return msIsObject(m) && typeof m.id === 'string' && m.id !== '' && Array.isArray(m.docKeys);
}

// The manuscripts of a stored area (an object holding `manuscripts`);
// entries without an id or a docKeys list are left out.
function getManuscripts(store) {
  const list = msIsObject(store) && Array.isArray(store.manuscripts) ? store.manuscripts : [];
  return list.filter(msValid);
}

// A name as stored: trimmed, at most 80 characters (whole code points), or
// "Untitled manuscript" when nothing is left.
function msCleanName(name) {
  const trimmed = typeof name === 'string' ? name.trim() : '';
  if (trimmed === '') return MS_UNTITLED;
  return Array.from(trimmed).slice(0, MS_NAME_MAX).join('').trim();
}

// "ms" + the time in ms + a whole number from 0 to 999.
function newManuscriptId(now = Date.now(), random = Math.random) {
  return 'ms' + now + Math.floor(random() * 1000);
}

// Adds a document to a manuscript, taking it out of any other (a document
// belongs to one at most). target: {id} of an existing manuscript, or {name}
// of a new one; a target picked by id that has gone meanwhile becomes a new
// manuscript with the name it had ({id, name}). Manuscripts left without
// documents are dropped.
function addDocToManuscript(manuscripts, docKey, target, newId) {
  const list = (Array.isArray(manuscripts) ? manuscripts : []).filter(msValid)
    .map((m) => ({ ...m, docKeys: m.docKeys.filter((k) => k !== docKey) }));
  const wanted = msIsObject(target) ? target : {};
  const into = typeof wanted.id === 'string' ? list.find((m) => m.id === wanted.id) : undefined;
  if (into) {
    into.docKeys.push(docKey);
    if (Array.isArray(into.excluded)) into.excluded = into.excluded.filter((k) => k !== docKey);
  } else {
    list.push({
      id: newId, name: msCleanName(wanted.name), goal: MS_GOAL_DEFAULT, dailyGoal: MS_DAILY_DEFAULT,
      reminders: [], docKeys: [docKey],
    });
  }
  return list.filter((m) => m.docKeys.length > 0);
}

// The manuscript form's save. form: {id (the manuscript edited, or null for
// a new one), name, goal, dailyGoal, reminders [{id, time}], docKeys (the
// chosen documents in chapter order)}; list: the stored manuscripts read
// again. Answers {list} or {error}.
function saveManuscriptForm(list, form, newId) {
  const chosen = Array.isArray(form.docKeys) ? form.docKeys.filter((k) => typeof k === 'string') : [];
  if (chosen.length === 0) return { error: 'Pick at least one document.' };
  const fields = {
    name: msCleanName(form.name),
    goal: cleanGoal(form.goal) ?? MS_GOAL_DEFAULT,
    dailyGoal: cleanGoal(form.dailyGoal) ?? MS_DAILY_DEFAULT,
    reminders: (Array.isArray(form.reminders) ? form.reminders : [])
      .filter((r) => msIsObject(r) && typeof r.time === 'string' && r.time !== '')
      .slice(0, MS_REMINDERS_MAX)
      .map((r) => ({ id: r.id, time: r.time })),
    docKeys: [...new Set(chosen)],
  };
  const valid = getManuscripts({ manuscripts: list });
  const old = valid.find((m) => m.id === form.id);
  let saved;
  if (old) {
    const removed = old.docKeys.filter((k) => !fields.docKeys.includes(k));
    const excluded = (Array.isArray(old.excluded) ? old.excluded : []).filter((k) => !fields.docKeys.includes(k));
    for (const k of removed) if (!excluded.includes(k)) excluded.push(k);
    const goalsChanged = fields.goal !== (cleanGoal(old.goal) ?? MS_GOAL_DEFAULT)
      || fields.dailyGoal !== (cleanGoal(old.dailyGoal) ?? MS_DAILY_DEFAULT);
    // The record's other fields (a due date, writing days, the check's order) stay.
    saved = { ...old, ...fields, excluded, goalsManual: old.goalsManual === true || goalsChanged };
    if (old.autoName === true && fields.name === old.name) saved.autoName = true;
    else delete saved.autoName;
  } else {
    saved = { id: newId, ...fields };
  }
  // One manuscript per document, even when storage changed while the form was open.
  const result = valid.map((m) => (m === old ? saved : { ...m, docKeys: m.docKeys.filter((k) => !fields.docKeys.includes(k)) }));
  if (!old) result.push(saved);
  return { list: result.filter((m) => m.docKeys.length > 0) };
}

// A goal typed in Today's goal box while the shown document's manuscript is
// current: field "goal" or "dailyGoal" of the manuscript `id` becomes value,
// and its goals count as the writer's own from then on. Answers the new list,
// or null when the manuscript is gone.
function setManuscriptGoal(list, id, field, value) {
  const valid = getManuscripts({ manuscripts: list });
  if (!valid.some((m) => m.id === id) || (field !== 'goal' && field !== 'dailyGoal')) return null;
  return valid.map((m) => (m.id === id ? { ...m, [field]: value, goalsManual: true } : m));
}

// ---- what a document key says ----

function msDecode(text) {
  try {
    return decodeURIComponent(text);
  } catch (e) {
    return text;
  }
}

// A document's kind label and its title when its record has none, by the shape of its key.
function docSourceInfo(docKey) {
  const key = typeof docKey === 'string' ? docKey : '';
  if (key.startsWith('doc:')) return { kind: 'Google Doc', title: 'Google Doc \u2026' + key.slice(4).slice(-6) };
  const wp = /^wp:(.+):([^:]+)$/.exec(key);
  if (wp) return { kind: `WordPress \u00b7 ${wp[1]}`, title: `Post #${wp[2]}` };
  const desktop = key.startsWith('url:' + SHIM_TAB_ORIGIN + '/') ? /^([^/]*)\/(.*)$/.exec(key.slice(SHIM_TAB_ORIGIN.length + 5)) : null;
  if (desktop) {
    const kind = desktop[1];
    const path = msDecode(desktop[2]);
    const name = path.split('/').pop();
    return { kind: 'Desktop app \u00b7 ' + (Object.hasOwn(APP_NAME, kind) ? APP_NAME[kind] : kind), title: name || 'Document' };
  }
  if (key.startsWith('url:')) {
    try {
      const url = new URL(key.slice(4));
      if (url.protocol === 'http:' || url.protocol === 'https:') {
        return { kind: url.hostname, title: url.hostname + (url.pathname === '/' ? '' : msDecode(url.pathname)) };
      }
    } catch (e) {
      // not a web address: told as below
    }
  }
  return { kind: 'Web editor', title: key };
}

// Where a document is opened: a desktop document's address as it is (the
// bridge opens it in its editor), a Google Doc's edit page, a WordPress
// post's edit page, any other web address as it is; null for a key with none.
function docOpenUrl(docKey) {
  const key = typeof docKey === 'string' ? docKey : '';
  if (key.startsWith('doc:') && key.length > 4) {
    return `https://docs.google.com/document/d/${encodeURIComponent(key.slice(4))}/edit`;
  }
  const wp = /^wp:(.+):([^:]+)$/.exec(key);
  if (wp) {
    try {
      // The host names a site and nothing more.
      const site = new URL('https://' + wp[1]);
      if (site.pathname !== '/' || site.search || site.hash || site.username || site.password) return null;
      return `https://${site.host}/wp-admin/post.php?post=${encodeURIComponent(wp[2])}&action=edit`;
    } catch (e) {
      return null;
    }
  }
  if (key.startsWith('url:')) {
    try {
      const url = new URL(key.slice(4));
      return url.protocol === 'https:' || url.protocol === 'http:' ? url.href : null;
    } catch (e) {
      return null;
    }
  }
  return null;
}

function openTrackedDocument(docKey) {
  const url = docOpenUrl(docKey);
  if (url) chrome.tabs.create({ url });
}

// ---- summaries ----

function msDayMap(v) {
  return msIsObject(v) ? v : {};
}

function msLatestDay(map) {
  const days = Object.keys(map).filter((d) => /^\d{4}-\d{2}-\d{2}$/.test(d)).sort();
  return days.length ? days[days.length - 1] : null;
}

// One document's numbers from its stored record (a missing record reads as zeros).
function summarizeDoc(docKey, record, today) {
  const rec = msIsObject(record) ? record : {};
  const source = docSourceInfo(docKey);
  const history = msDayMap(rec.history);
  const lastDate = msLatestDay(history);
  let total = 0;
  if (lastDate !== null && msIsNum(history[lastDate])) total = history[lastDate];
  else if (lastDate === null) total = totalAsNumber(rec.lastKnownTotal) ?? 0;
  return {
    docKey,
    title: typeof rec.docTitle === 'string' && rec.docTitle !== '' ? rec.docTitle : source.title,
    kind: source.kind,
    history,
    activity: msDayMap(rec.writeActivityHistory),
    lastDate,
    total,
    wordsToday: wordsTodayFromState(rec, today),
    netToday: netWordsTodayFromState(rec, today),
    held: heldWords(rec, today),
    goal: cleanGoal(rec.totalWordGoal) ?? MS_GOAL_DEFAULT,
    chapters: Array.isArray(rec.chapterMarkers) ? rec.chapterMarkers.length : 0,
    markers: Array.isArray(rec.chapterMarkers) ? rec.chapterMarkers : [],
  };
}

// The book's totals by day over its documents' last 14 days: each document
// adds its value on the latest day not after the day, or, before its first
// day, its first value (a document tracked from partway through is no jump).
function combinedHistory(histories) {
  const series = histories.map((h) => Object.keys(msDayMap(h)).filter((d) => msIsNum(h[d])).sort().map((d) => [d, h[d]]))
    .filter((s) => s.length > 0);
  const days = [...new Set(series.flatMap((s) => s.map(([d]) => d)))].sort().slice(-MS_HISTORY_DAYS);
  const out = {};
  for (const day of days) {
    let sum = 0;
    for (const s of series) {
      let value = s[0][1];
      for (const [d, v] of s) {
        if (d > day) break;
        value = v;
      }
      sum += value;
    }
    out[day] = sum;
  }
  return out;
}

// The book's numbers. store: the stored area (records under their tracking keys).
function buildManuscriptSummary(manuscript, store, today) {
  const m = msIsObject(manuscript) ? manuscript : {};
  const area = msIsObject(store) ? store : {};
  const docKeys = Array.isArray(m.docKeys) ? m.docKeys : [];
  const records = docKeys.map((k) => (msIsObject(area[trackingKey(k)]) ? area[trackingKey(k)] : {}));
  const docs = docKeys.map((k, i) => summarizeDoc(k, records[i], today));
  const activity = {};
  for (const d of docs) for (const day of Object.keys(d.activity)) if (d.activity[day]) activity[day] = true;
  const lastDate = docs.reduce((latest, d) => (d.lastDate !== null && (latest === null || d.lastDate > latest) ? d.lastDate : latest), null);
  const total = docs.reduce((sum, d) => sum + d.total, 0);
  const goal = cleanGoal(m.goal) ?? MS_GOAL_DEFAULT;
  const streakInfo = computeStreak(activity, today);
  return {
    id: m.id,
    name: typeof m.name === 'string' && m.name !== '' ? m.name : MS_UNTITLED,
    docKeys,
    docs,
    total,
    wordsToday: manuscriptWordsToday(records, today),
    held: docs.reduce((sum, d) => sum + d.held, 0),
    chapters: docs.reduce((sum, d) => sum + d.chapters, 0),
    activity,
    lastDate,
    daysSince: lastDate === null ? null : daysBetween(lastDate, today),
    history: combinedHistory(docs.map((d) => d.history)),
    goal,
    dailyGoal: cleanGoal(m.dailyGoal) ?? MS_DAILY_DEFAULT,
    pct: goal > 0 ? total / goal * 100 : 0,
    streak: streakInfo.streak,
    streakInfo,
  };
}

// ---- the list's orders ----

const MS_COLLATOR = new Intl.Collator(undefined, { sensitivity: 'base' });

// The summaries in the order `how` names ("recent" when it names none).
function sortManuscriptSummaries(summaries, how) {
  const order = {
    recent: (a, b) => (b.lastDate || '').localeCompare(a.lastDate || '') || b.total - a.total,
    progress: (a, b) => b.pct - a.pct,
    words: (a, b) => b.total - a.total,
    name: (a, b) => MS_COLLATOR.compare(a.name, b.name),
  };
  return summaries.slice().sort(order[MS_SORTS.includes(how) ? how : 'recent']);
}

// ---- chapter order from titles ----

const MS_UNITS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten', 'eleven',
  'twelve', 'thirteen', 'fourteen', 'fifteen', 'sixteen', 'seventeen', 'eighteen', 'nineteen'];
const MS_TENS = ['twenty', 'thirty', 'forty', 'fifty', 'sixty', 'seventy', 'eighty', 'ninety'];
const MS_ROMAN = Object.freeze({ i: 1, v: 5, x: 10, l: 50, c: 100 });
// Whole words only: "Stone Soup" holds no "one".
const MS_ALONE_START = '(?<![\\p{L}\\p{N}])';
const MS_ALONE_END = '(?![\\p{L}\\p{N}])';
const MS_NUMBERS = new RegExp([
  '(\\d+)',
  `${MS_ALONE_START}(?:chapter|part|book|act)\\s+([ivxlc]+)${MS_ALONE_END}`,
  `${MS_ALONE_START}(${MS_TENS.join('|')})(?:(?:-|\\s+)(${MS_UNITS.slice(1, 10).join('|')}))?${MS_ALONE_END}`,
  `${MS_ALONE_START}(${MS_UNITS.join('|')})${MS_ALONE_END}`,
].join('|'), 'gu');
const MS_FRONT = new RegExp(`${MS_ALONE_START}(?:prologue|preface|foreword)${MS_ALONE_END}`, 'u');
const MS_BACK = new RegExp(`${MS_ALONE_START}(?:epilogue|afterword|acknowledgements?)${MS_ALONE_END}`, 'u');

function msRomanValue(text) {
  let value = 0;
  for (let i = 0; i < text.length; i++) {
    const here = MS_ROMAN[text[i]];
    const next = i + 1 < text.length ? MS_ROMAN[text[i + 1]] : 0;
    value += here < next ? -here : here;
  }
  return value;
}

// The numbers a title orders by, in the order they occur, or null for none:
// [-1] for front matter, [1000000000] for back matter.
function titleOrderKey(title) {
  const text = typeof title === 'string' ? title.toLowerCase() : '';
  if (MS_FRONT.test(text)) return [-1];
  if (MS_BACK.test(text)) return [MS_LAST];
  const numbers = [];
  for (const m of text.matchAll(MS_NUMBERS)) {
    if (m[1] !== undefined) numbers.push(Number(m[1]));
    else if (m[2] !== undefined) numbers.push(msRomanValue(m[2]));
    else if (m[3] !== undefined) numbers.push((MS_TENS.indexOf(m[3]) + 2) * 10 + (m[4] ? MS_UNITS.indexOf(m[4]) : 0));
    else numbers.push(MS_UNITS.indexOf(m[5]));
  }
  return numbers.length ? numbers : null;
}

function msCompareKeys(a, b) {
  for (let i = 0; i < Math.min(a.length, b.length); i++) if (a[i] !== b[i]) return a[i] - b[i];
  return a.length - b.length;
}

// The documents' keys in their likely chapter order: numbered titles by
// their numbers, then titles without numbers, then back matter; ties keep
// the given order.
function guessDocOrder(docs) {
  const rows = (Array.isArray(docs) ? docs : []).map((d, at) => {
    const key = titleOrderKey(d && d.title);
    const group = key === null ? 1 : key.length === 1 && key[0] === MS_LAST ? 2 : 0;
    return { docKey: d && d.docKey, key, group, at };
  });
  rows.sort((a, b) => a.group - b.group || (a.group === 0 ? msCompareKeys(a.key, b.key) : 0) || a.at - b.at);
  return rows.map((r) => r.docKey);
}

// ---- the whole manuscript as one text ----

const MS_LABEL_MAX = 60;

// A label cut to 60 characters, never between the halves of a surrogate pair.
function msCutLabel(label) {
  const text = typeof label === 'string' ? label : '';
  if (text.length <= MS_LABEL_MAX) return text;
  const cut = text.slice(0, MS_LABEL_MAX);
  return /[\uD800-\uDBFF]$/.test(cut) ? cut.slice(0, -1) : cut;
}

// How many of the checks' words a text holds.
function msWordCount(text) {
  return bookWordStarts(text).length;
}

// An italic stretch moved `by` characters on.
function msShiftStretch(s, by) {
  return { ...s, start: s.start + by, end: s.end + by };
}

// The manuscript's documents as one text for the checks: the texts with a
// blank line between them, each document one chapter ending at its last word,
// its range in the checks' word positions, its italics moved to their place
// and every heading in order. parts: [{text, label, italic, headings, words}],
// `words` (optional) being the part's count of the checks' words: the checks
// find words line by line, so the whole's are the parts' one after another,
// and a caller may count each part in a task of its own.
function joinManuscriptTexts(parts) {
  const list = Array.isArray(parts) ? parts : [];
  const offsets = [];
  let text = '';
  list.forEach((p, i) => {
    if (i > 0) text += '\n\n';
    offsets.push(text.length);
    text += typeof p.text === 'string' ? p.text : '';
  });
  const italic = [];
  const headings = [];
  const chapters = [];
  const ranges = [];
  let words = 0;
  list.forEach((p, i) => {
    const at = offsets[i];
    const own = typeof p.text === 'string' ? p.text : '';
    const count = Number.isInteger(p.words) && p.words >= 0 ? p.words : msWordCount(own);
    const range = { start: words, end: words + count };
    words = range.end;
    ranges.push(range);
    chapters.push({ label: msCutLabel(p.label), end: range.end });
    for (const s of Array.isArray(p.italic) ? p.italic : []) {
      if (s && msIsNum(s.start) && msIsNum(s.end)) italic.push(msShiftStretch(s, at));
    }
    for (const h of Array.isArray(p.headings) ? p.headings : []) if (typeof h === 'string') headings.push(h);
  });
  return { text, italic, headings, chapters, ranges };
}
