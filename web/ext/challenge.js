'use strict';
// The November challenge: the writer's words per day of the challenge month,
// and how many of them were typed, counted from the chosen manuscripts and
// documents and sent to the maker's site under a random key made here;
// nothing else leaves the device. The panel that starts and stops counting,
// chooses what counts and shows the month's pace.

const CHALLENGE_GOAL = 50000;
const CHALLENGE_WPM = 150; // the most typed words counted per writing minute
const CHALLENGE_SYNC_MS = 2 * 60 * 1000;
const CHALLENGE_RESEND_MS = 30 * 60 * 1000;
const CHALLENGE_NOTE_DAYS = 45;
const CHALLENGE_FRESH_MS = 5000; // a send after the last change of a record or the notes
const CHALLENGE_MONTH_MAX_DAYS = 62;
const CHALLENGE_TEXT_MAX = 80;
const CHALLENGE_ROWS_SHOWN = 12;
const CHALLENGE_KEYS_ON_STOP = Object.freeze([
  'challengeNotes', 'challengeItemLog', 'challengeServerMonth', 'challengeReplace', 'challengeName', 'challengeSent',
]);

// ---- pure rules ----

function challengeIsObj(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

function challengeIsDay(v) {
  return typeof v === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(v) && statsNoonOf(v) !== null && localDateStr(statsNoonOf(v)) === v;
}

// Whether storage holds a counting state: {key, items, since}.
function challengeState(storage) {
  const c = challengeIsObj(storage) ? storage.challenge : null;
  return challengeIsObj(c) && typeof c.key === 'string' && /^[0-9a-f]{64}$/.test(c.key) ? c : null;
}

// 1 to 30 November of this year, or of last year during January.
function challengeMonth(now) {
  const d = new Date(now);
  const year = d.getMonth() === 0 ? d.getFullYear() - 1 : d.getFullYear();
  return { first: `${year}-11-01`, last: `${year}-11-30`, year };
}

// A month the site named: two day keys, in order, at most 62 days.
function challengeMonthOk(v) {
  if (!Array.isArray(v) || v.length !== 2 || !challengeIsDay(v[0]) || !challengeIsDay(v[1]) || v[0] > v[1]) return false;
  const days = Math.round((statsNoonOf(v[1]) - statsNoonOf(v[0])) / 86400000) + 1;
  return days <= CHALLENGE_MONTH_MAX_DAYS;
}

function challengeMonthFrom(storage, today) {
  const month = challengeIsObj(storage) ? storage.challengeServerMonth : null;
  if (challengeMonthOk(month)) return { first: month[0], last: month[1], year: Number(month[0].slice(0, 4)) };
  return challengeMonth(statsNoonOf(today) || new Date());
}

function challengeRecord(storage, docKey) {
  const record = storage['tabState_' + docKey];
  return challengeIsObj(record) ? record : null;
}

// The items that count: chosen manuscripts first, then chosen documents not
// in one of them, each once.
function challengeItems(storage) {
  const c = challengeState(storage) || {};
  const chosen = challengeIsObj(c.items) ? c.items : {};
  const list = (v) => (Array.isArray(v) ? v.filter((x) => typeof x === 'string') : []);
  const manuscripts = getManuscripts(storage);
  const items = [];
  const inItems = new Set();
  for (const id of list(chosen.ms)) {
    const m = manuscripts.find((x) => x.id === id);
    if (!m || items.some((i) => i.id === 'm:' + id)) continue;
    const docKeys = m.docKeys.filter((k) => typeof k === 'string');
    items.push({ id: 'm:' + id, name: m.name || 'Manuscript', docKeys, kind: 'manuscript' });
    for (const k of docKeys) inItems.add(k);
  }
  for (const docKey of list(chosen.docs)) {
    if (inItems.has(docKey)) continue;
    inItems.add(docKey);
    const record = challengeRecord(storage, docKey);
    items.push({ id: 'd:' + docKey, name: (record && record.docTitle) || 'Untitled document', docKeys: [docKey], kind: 'document' });
  }
  return items;
}

// The local day of `since`; else the day before the earliest noted day; else "".
function challengeJoinDay(storage, notes) {
  const c = challengeState(storage);
  const since = c && typeof c.since === 'string' ? Date.parse(c.since) : NaN;
  if (Number.isFinite(since)) return localDateStr(new Date(since));
  const days = Object.keys(challengeIsObj(notes) ? notes : {}).filter(challengeIsDay).sort();
  return days.length ? statsShiftDay(days[0], -1) : '';
}

function challengeCovered(records, day) {
  return records.some((r) => r.writeStartDate === day || Object.keys(challengeIsObj(r.history) ? r.history : {}).some((d) => d < day));
}

// {days: {day: {words, typed}}, items: [{id, name, kind, total}], log}.
function challengeCount(storage, today) {
  const month = challengeMonthFrom(storage, today);
  const items = challengeItems(storage);
  const notes = challengeIsObj(storage.challengeNotes) ? storage.challengeNotes : {};
  const join = challengeJoinDay(storage, notes);
  const stored = challengeIsObj(storage.challengeItemLog) ? storage.challengeItemLog : {};
  const log = {};
  for (const [id, days] of Object.entries(stored)) if (challengeIsObj(days)) log[id] = { ...days };
  for (const item of items) if (!log[item.id]) log[item.id] = {};
  const totals = {};
  const days = {};
  for (let day = month.first; day && day <= month.last && day <= today; day = statsShiftDay(day, 1)) {
    let words = 0;
    const used = new Map();
    for (const item of items) {
      const records = item.docKeys.map((k) => [k, challengeRecord(storage, k)]).filter(([, r]) => r);
      const fresh = item.kind === 'manuscript'
        ? manuscriptWordsToday(records.map(([, r]) => r), day)
        : records.length ? wordsTodayFromState(records[0][1], day) : 0;
      const logged = log[item.id][day];
      const got = challengeCovered(records.map(([, r]) => r), day) ? fresh : typeof logged === 'number' && logged > 0 ? logged : 0;
      if (got > 0) log[item.id][day] = got;
      else delete log[item.id][day];
      if (got <= 0) continue;
      words += got;
      totals[item.id] = (totals[item.id] || 0) + got;
      for (const [k, r] of records) used.set(k, r);
    }
    if (words <= 0) continue;
    let notTyped = 0;
    for (const r of used.values()) notTyped += countedJumpWords(r, day);
    const note = notes[day];
    const cap = join && day <= join ? Infinity : (challengeIsObj(note) && typeof note.mins === 'number' ? note.mins : 0) * CHALLENGE_WPM;
    days[day] = { words, typed: Math.max(0, Math.min(words - notTyped, cap)) };
  }
  return { days, items: items.map((i) => ({ id: i.id, name: i.name, kind: i.kind, total: totals[i.id] || 0 })), log };
}

// What counts when the writer starts: the last document's manuscript, else the document.
function challengeDefaultItems(storage) {
  const docKey = typeof storage.lastTrackedDocKey === 'string' ? storage.lastTrackedDocKey : '';
  if (!docKey) return { ms: [], docs: [] };
  const m = getManuscripts(storage).find((x) => x.docKeys.includes(docKey));
  return m ? { ms: [m.id], docs: [] } : { ms: [], docs: [docKey] };
}

function challengeNewKey() {
  const bytes = crypto.getRandomValues(new Uint8Array(32));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

// A minute noted in the notes: {notes, changed}; the 45 latest days kept.
function challengeNoted(notes, day, minute) {
  const all = challengeIsObj(notes) ? { ...notes } : {};
  const note = challengeIsObj(all[day]) ? all[day] : { mins: 0, last: 0 };
  if (note.last === minute) return { notes: all, changed: false };
  all[day] = { mins: (typeof note.mins === 'number' ? note.mins : 0) + 1, last: minute };
  const kept = Object.keys(all).sort().slice(-CHALLENGE_NOTE_DAYS);
  return { notes: Object.fromEntries(kept.map((d) => [d, all[d]])), changed: true };
}

// Text from the site, as shown: a string cut to 80 characters.
function challengeSiteText(v) {
  return typeof v === 'string' ? Array.from(v).slice(0, CHALLENGE_TEXT_MAX).join('') : '';
}

function challengeDayName(day) {
  return datesOfDay(day, { day: 'numeric', month: 'long' }, UI_LOCALE);
}

// The pace after the month's total: before, during or after the month.
function challengePace(month, total, todayWords, today) {
  if (today < month.first) return `Starts ${challengeDayName(month.first)}.`;
  if (today > month.last) return total >= CHALLENGE_GOAL ? 'You did it: 50,000 words in November.' : 'The challenge is over for this year.';
  if (total >= CHALLENGE_GOAL) return 'You\u2019ve reached 50,000 words.';
  const left = Math.round((statsNoonOf(month.last) - statsNoonOf(today)) / 86400000) + 1;
  const perDay = Math.ceil((CHALLENGE_GOAL - total + todayWords) / left);
  return `${fmtNum(perDay)} a day finishes on ${challengeDayName(month.last)}.`;
}

// ---- asking the site ----

// The site's answer, or a failure whose message is "offline", the site's
// error, or "server".
async function challengeCall(body) {
  const answer = await siteRequestText(siteApiUrl('challenge'), { method: 'POST', json: body });
  if (!answer.ok) throw new Error('offline');
  let value;
  try {
    value = siteParseJson(answer.text);
  } catch (e) {
    throw new Error('server');
  }
  if (!challengeIsObj(value) || value.ok !== true) {
    throw new Error(challengeIsObj(value) ? challengeSiteText(value.error) || 'server' : 'server');
  }
  return value;
}

async function challengeSendCount(key, counted, month, replace) {
  const answer = await challengeCall({ action: 'count', key, days: counted.days, replace });
  await chrome.storage.local.set({
    challengeName: challengeSiteText(answer.name),
    challengeSent: { sig: JSON.stringify([key, counted.days, month]), at: Date.now() },
  });
  return answer;
}

// Counts and sends; the answer, or null when not counting.
async function challengeSendNow() {
  const storage = (await chrome.storage.local.get(null)) || {};
  const state = challengeState(storage);
  if (!state) return null;
  const today = localDateStr();
  const counted = challengeCount(storage, today);
  await chrome.storage.local.set({ challengeItemLog: counted.log });
  const month = challengeMonthOk(storage.challengeServerMonth) ? storage.challengeServerMonth : null;
  const replaceAt = storage.challengeReplace;
  const replace = typeof replaceAt === 'number';
  const sent = challengeIsObj(storage.challengeSent) ? storage.challengeSent : null;
  const sig = JSON.stringify([state.key, counted.days, month]);
  if (!replace && storage.challengeName && sent && sent.sig === sig && Date.now() - sent.at < CHALLENGE_RESEND_MS) {
    return { ok: true, name: storage.challengeName };
  }
  const answer = await challengeSendCount(state.key, counted, month, replace);
  if (replace) {
    const now = await chrome.storage.local.get('challengeReplace');
    if (now && now.challengeReplace === replaceAt) await chrome.storage.local.remove('challengeReplace');
  }
  const named = answer.month;
  const counting = challengeMonthFrom(storage, today);
  if (challengeMonthOk(named) && (named[0] !== counting.first || named[1] !== counting.last)) {
    await chrome.storage.local.set({ challengeServerMonth: named });
    const again = challengeCount({ ...storage, challengeServerMonth: named, challengeItemLog: counted.log }, today);
    await chrome.storage.local.set({ challengeItemLog: again.log });
    return challengeSendCount(state.key, again, named, true);
  }
  return answer;
}

// ---- the panel's sending ----

let challengeRun = null; // the send under way
let challengeLastAt = 0; // when the last send ended
let challengeTimer = 0; // an unforced send put off
let challengeStatus = null; // {name} after a good send, {error} after a failed one
let challengeFreshTimer = 0;
let challengeNotesChain = Promise.resolve();
let challengeStopAsked = false;

function challengeOpen() {
  if (typeof document === 'undefined') return false;
  const panel = document.getElementById('challengePanel');
  return Boolean(panel && panel.classList.contains('open'));
}

async function challengeSendOnce() {
  try {
    const answer = await challengeSendNow();
    if (answer) challengeStatus = { name: challengeSiteText(answer.name) };
  } catch (e) {
    challengeStatus = { error: (e && e.message) || 'server' };
  } finally {
    challengeLastAt = Date.now();
  }
}

// Sends: unforced at most every 2 minutes and after a send under way;
// forced at once, or after the send under way.
async function challengeSync(force) {
  const storage = (await chrome.storage.local.get('challenge')) || {};
  if (!challengeState(storage)) return;
  if (challengeRun) {
    if (!force) return challengeRun;
    await challengeRun;
    return challengeSync(true);
  }
  const wait = challengeLastAt + CHALLENGE_SYNC_MS - Date.now();
  if (!force && wait > 0) {
    if (!challengeTimer) {
      challengeTimer = setTimeout(() => {
        challengeTimer = 0;
        challengeSync(false).catch((e) => console.error(e));
      }, wait);
    }
    return undefined;
  }
  challengeRun = challengeSendOnce();
  try {
    await challengeRun;
  } finally {
    challengeRun = null;
  }
  if (challengeOpen()) await challengeDraw();
  return undefined;
}

// A minute of writing ("typing"), noted while counting; one call at a time.
function challengeNoteActivity(kind) {
  if (kind !== 'typing') return challengeNotesChain;
  const now = Date.now();
  challengeNotesChain = challengeNotesChain.then(async () => {
    const got = (await chrome.storage.local.get(['challenge', 'challengeNotes'])) || {};
    if (!challengeState(got)) return;
    const noted = challengeNoted(got.challengeNotes, localDateStr(new Date(now)), Math.floor(now / 60000));
    if (noted.changed) await chrome.storage.local.set({ challengeNotes: noted.notes });
  }).catch((e) => console.error(e));
  return challengeNotesChain;
}

// ---- the panel ----

function challengeLink(text, url) {
  return panelEl('a', { href: url, target: '_blank', rel: 'noopener', textContent: text });
}

function challengePageUrl(fragment) {
  return sitePageUrl('challenge/', fragment ? { fragment } : {});
}

async function challengeStartCounting(key) {
  const storage = (await chrome.storage.local.get(null)) || {};
  await chrome.storage.local.set({
    challenge: { key, items: challengeDefaultItems(storage), since: new Date().toISOString() },
  });
  await chrome.storage.local.remove(['challengeSent']);
  challengeStatus = null;
  challengeLastAt = 0;
  await challengeDraw();
}

function challengeDrawStart(body) {
  const domain = makerSiteName();
  const key = challengeNewKey();
  const join = challengeLink('Count my words', challengePageUrl('link=' + key));
  join.className = 'main-btn challenge-join';
  join.setAttribute('role', 'button');
  join.addEventListener('click', () => {
    challengeStartCounting(key).catch((e) => console.error(e));
  });
  body.replaceChildren(
    panelEl('p', { textContent: `Write 50,000 words in November with other writers. The challenge is on ${domain}: join there with a pen name, and Quillbrook counts your words for you.` }),
    join,
    panelEl('p', { className: 'setting-note', textContent: `Opens ${domain}, where you join with a pen name, or link to the one you have there.` }),
    panelEl('p', {}, [challengeLink('See the boards', challengePageUrl())]),
    panelEl('p', { className: 'setting-note' }, [
      `Only how many words you write each day goes to ${domain}, never your writing. `,
      challengeLink('Privacy policy', sitePageUrl('privacy/', { from: 'challenge', fragment: 'challenge' })),
    ]),
  );
}

// Every row of "What counts": manuscripts, then titled or chosen documents
// not in a manuscript; ticked rows first, then by their latest history day.
function challengeRows(storage, state, counted) {
  const chosenMs = new Set(Array.isArray(state.items?.ms) ? state.items.ms : []);
  const chosenDocs = new Set(Array.isArray(state.items?.docs) ? state.items.docs : []);
  const totals = new Map(counted.items.map((i) => [i.id, i.total]));
  const latest = (docKeys) => docKeys.map((k) => challengeRecord(storage, k))
    .filter(Boolean).flatMap((r) => Object.keys(challengeIsObj(r.history) ? r.history : {})).sort().pop() || '';
  const manuscripts = getManuscripts(storage);
  const inMs = new Set(manuscripts.flatMap((m) => m.docKeys));
  const rows = manuscripts.map((m) => ({
    id: 'm:' + m.id, kind: 'ms', value: m.id, name: m.name || 'Manuscript', count: m.docKeys.length,
    ticked: chosenMs.has(m.id), latest: latest(m.docKeys),
  }));
  for (const key of Object.keys(storage).filter((k) => k.startsWith('tabState_'))) {
    const docKey = key.slice('tabState_'.length);
    const record = storage[key];
    if (inMs.has(docKey)) continue;
    const title = challengeIsObj(record) && typeof record.docTitle === 'string' ? record.docTitle : '';
    if (!title && !chosenDocs.has(docKey)) continue;
    rows.push({ id: 'd:' + docKey, kind: 'doc', value: docKey, name: title || 'Untitled document', ticked: chosenDocs.has(docKey), latest: latest([docKey]) });
  }
  // A chosen document whose record is gone still shows, so it can be unticked.
  for (const docKey of chosenDocs) {
    if (inMs.has(docKey) || rows.some((r) => r.id === 'd:' + docKey)) continue;
    rows.push({ id: 'd:' + docKey, kind: 'doc', value: docKey, name: 'Untitled document', ticked: true, latest: '' });
  }
  rows.sort((a, b) => Number(b.ticked) - Number(a.ticked) || b.latest.localeCompare(a.latest));
  return rows.filter((row, i) => row.ticked || i < CHALLENGE_ROWS_SHOWN).map((row) => ({ ...row, total: totals.get(row.id) || 0 }));
}

async function challengeTick(row, on) {
  const got = (await chrome.storage.local.get('challenge')) || {};
  const state = challengeState(got);
  if (!state) return;
  const items = { ms: Array.isArray(state.items?.ms) ? [...state.items.ms] : [], docs: Array.isArray(state.items?.docs) ? [...state.items.docs] : [] };
  const list = row.kind === 'ms' ? items.ms : items.docs;
  const at = list.indexOf(row.value);
  if (on && at < 0) list.push(row.value);
  if (!on && at >= 0) list.splice(at, 1);
  await chrome.storage.local.set({ challengeReplace: Date.now(), challenge: { ...state, items } });
  await challengeSync(true);
  await challengeDraw();
}

async function challengeStop(button) {
  if (!challengeStopAsked) {
    challengeStopAsked = true;
    button.textContent = 'Click again to stop';
    return;
  }
  challengeStopAsked = false;
  await chrome.storage.local.set({ challenge: { left: new Date().toISOString() } });
  await chrome.storage.local.remove([...CHALLENGE_KEYS_ON_STOP]);
  challengeStatus = null;
  await challengeDraw();
}

function challengeStatusLine(domain) {
  if (!challengeStatus) return null;
  if (challengeStatus.error === 'offline') return `Can\u2019t reach ${domain}: your words are sent when it can.`;
  if (challengeStatus.error) return `${domain} didn\u2019t take the numbers. Trying again soon.`;
  return `Counting for ${challengeStatus.name}.`;
}

function challengeDrawCounting(body, storage, state) {
  const domain = makerSiteName();
  const today = localDateStr();
  const counted = challengeCount(storage, today);
  const month = challengeMonthFrom(storage, today);
  const parts = [];
  if (challengeStatus && challengeStatus.error === 'not joined') {
    parts.push(panelEl('p', { textContent: `Finish joining on ${domain}, with a pen name. Quillbrook counts from then on.` }));
    parts.push(panelEl('p', {}, [challengeLink('Open the challenge page', challengePageUrl('link=' + state.key))]));
  } else {
    const total = Object.values(counted.days).reduce((sum, d) => sum + d.words, 0);
    const todayWords = counted.days[today] ? counted.days[today].words : 0;
    const line = panelEl('p', { className: 'challenge-line', id: 'challengeLine' }, [panelEl('strong', { textContent: fmtNum(total) }), ' of 50,000']);
    if (todayWords > 0) line.append(` \u00B7 ${fmtNum(todayWords)} today`);
    line.append(` \u00B7 ${challengePace(month, total, todayWords, today)} `, challengeLink('Board \u2197', challengePageUrl()));
    parts.push(line);
    const said = challengeStatusLine(domain);
    if (said) parts.push(panelEl('p', { className: 'status-line', id: 'challengeStatus', role: 'status', textContent: said }));
  }
  parts.push(panelEl('h3', { className: 'settings-heading', textContent: 'What counts' }));
  const rows = challengeRows(storage, state, counted);
  if (rows.length === 0) {
    parts.push(panelEl('p', { className: 'setting-note', textContent: 'Open the document you\u2019re writing for the challenge, then come back here to tick it.' }));
  }
  for (const row of rows) {
    const box = panelEl('input', { type: 'checkbox', checked: row.ticked });
    box.addEventListener('change', () => challengeTick(row, box.checked).catch((e) => console.error(e)));
    let text = ' ' + row.name;
    if (row.kind === 'ms') text += ` \u00B7 ${row.count} document${row.count === 1 ? '' : 's'}`;
    const label = panelEl('label', { className: 'check-line' }, [box, text]);
    if (row.ticked) label.append(panelEl('span', { className: 'dim', textContent: ` ${fmtNum(row.total)}` }));
    parts.push(label);
  }
  const stop = panelEl('button', { type: 'button', className: 'plain-btn', id: 'btnChallengeStop', textContent: 'Stop counting' });
  stop.addEventListener('click', () => challengeStop(stop).catch((e) => console.error(e)));
  parts.push(stop, panelEl('p', { className: 'setting-note', textContent: `Your numbers stay on ${domain}. To delete them, leave the challenge there.` }));
  body.replaceChildren(...parts);
}

async function challengeDraw() {
  const body = document.querySelector('#challengePanel .panel-body');
  if (!body) return;
  const storage = (await chrome.storage.local.get(null)) || {};
  const state = challengeState(storage);
  challengeStopAsked = false;
  if (!state) challengeDrawStart(body);
  else challengeDrawCounting(body, storage, state);
}

async function challengeOpened() {
  await challengeDraw();
  await challengeSync(true);
}

// ---- keeping the numbers fresh ----

function challengeOnStorageChanged(changes, area) {
  if (area !== 'local') return;
  if (changes.challenge) {
    const before = challengeState({ challenge: changes.challenge.oldValue });
    const after = challengeState({ challenge: changes.challenge.newValue });
    if ((before && before.key) !== (after && after.key)) {
      challengeStatus = null;
      challengeLastAt = 0;
      chrome.storage.local.remove(['challengeSent']);
      if (challengeOpen()) challengeDraw().catch((e) => console.error(e));
    }
  }
  if (!changes.challengeNotes && !Object.keys(changes).some((k) => k.startsWith('tabState_'))) return;
  clearTimeout(challengeFreshTimer);
  challengeFreshTimer = setTimeout(() => {
    challengeSync(false).then(() => (challengeOpen() ? challengeDraw() : undefined)).catch((e) => console.error(e));
  }, CHALLENGE_FRESH_MS);
}

function challengeStart() {
  chrome.storage.onChanged.addListener(challengeOnStorageChanged);
  document.getElementById('btnChallenge')?.addEventListener('click', () => challengeOpened().catch((e) => console.error(e)));
  challengeSync(false).catch((e) => console.error(e));
  setInterval(() => challengeSync(false).catch((e) => console.error(e)), CHALLENGE_SYNC_MS);
}
