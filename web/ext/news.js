'use strict';
// News: a short list of new versions, blog posts and notes read from the
// maker's site at most once a day, a dot on the bell while something is
// unread, and "Update now" beside a version newer than this one. Every text
// from the site goes in as text; a link opens only when it is the site's.

const NEWS_FORMAT = 1;
const NEWS_AGAIN_MS = 10 * 60 * 1000;
const NEWS_MAX_BYTES = 32 * 1024;
const NEWS_FIRST_DAYS = 7;
const NEWS_MAX_ITEMS = 20;
const NEWS_TEXT_MAX = 160;
// Seen ids kept beside those of the items kept: the newest this many.
const NEWS_SEEN_OTHERS = 500;
const NEWS_KINDS = new Set(['version', 'post', 'note']);
const NEWS_MODES = new Set(['dot', 'quiet', 'off']);
const NEWS_DAY_MS = 24 * 60 * 60 * 1000;

// What the panel holds: null until the keys are read.
let newsState = null;
// Ids drawn as new while the panel is open; cleared when it closes.
let newsShownNew = new Set();

// ---- the file's items ----

function newsDateOk(date) {
  if (typeof date !== 'string' || !/^\d{4}-\d{2}-\d{2}$/.test(date)) return false;
  const [y, m, d] = date.split('-').map(Number);
  const at = new Date(Date.UTC(y, m - 1, d));
  return at.getUTCFullYear() === y && at.getUTCMonth() === m - 1 && at.getUTCDate() === d;
}

// An address on the site (its parsed origin is the site's, so a site set to
// https takes only https links) with a path without spaces, quotes or angle
// brackets.
function newsLinkOk(link, site) {
  if (typeof link !== 'string' || /[\s"'<>]/.test(link)) return false;
  return isSiteLink(link, site);
}

// An item with exactly its fields when every field is right; else null.
function newsItem(raw, site) {
  if (raw === null || typeof raw !== 'object' || Array.isArray(raw)) return null;
  const { id, date, kind, text, link, version } = raw;
  if (typeof id !== 'string' || !/^[A-Za-z0-9_.-]{1,80}$/.test(id)) return null;
  if (!newsDateOk(date) || !NEWS_KINDS.has(kind)) return null;
  if (typeof text !== 'string' || text.trim() === '' || text.length > NEWS_TEXT_MAX) return null;
  if (!newsLinkOk(link, site)) return null;
  const item = { id, date, kind, text, link };
  if (kind === 'version') {
    if (typeof version !== 'string' || !/^\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(version)) return null;
    item.version = version;
  }
  return item;
}

// The first 20 valid items of a list.
function newsItemsOf(list, site) {
  const items = [];
  for (const raw of Array.isArray(list) ? list : []) {
    const item = newsItem(raw, site);
    if (item !== null) items.push(item);
    if (items.length === NEWS_MAX_ITEMS) break;
  }
  return items;
}

// Whether an item's version is newer than the running one: part by part as
// numbers over three parts (a missing part is 0). A running version that
// does not start with a number, a dot and a number is never older.
function newsNewer(version, running) {
  if (typeof running !== 'string' || !/^\d+\.\d+/.test(running) || typeof version !== 'string') return false;
  const parts = (v) => [0, 1, 2].map((i) => Number.parseInt(v.split('.')[i], 10) || 0);
  const [a, b] = [parts(version), parts(running)];
  for (let i = 0; i < 3; i++) if (a[i] !== b[i]) return a[i] > b[i];
  return false;
}

// The ids a first read marks as seen: those dated before the day seven days
// ago, that day taken as a UTC date.
function newsFirstSeen(items, now) {
  const cutoff = new Date(now - NEWS_FIRST_DAYS * NEWS_DAY_MS).toISOString().slice(0, 10);
  return items.filter((item) => item.date < cutoff).map((item) => item.id);
}

// The seen ids kept: every one of a kept item, and the newest others.
function newsSeenKept(seen, items) {
  const kept = new Set(items.map((item) => item.id));
  const others = seen.filter((id) => !kept.has(id));
  return [...new Set([...seen.filter((id) => kept.has(id)), ...others.slice(-NEWS_SEEN_OTHERS)])];
}

// Whether the bell shows its dot.
function newsHasNew(mode, items, seen) {
  if (mode !== 'dot' || !Array.isArray(seen)) return false;
  const known = new Set(seen);
  return items.some((item) => !known.has(item.id));
}

// The stored keys read back, each checked again.
function newsStateOf(got) {
  const g = got || {};
  const cache = g.newsCache !== null && typeof g.newsCache === 'object' ? g.newsCache : null;
  const at = cache && typeof cache.at === 'number' && Number.isFinite(cache.at) ? cache.at : 0;
  return {
    cache: cache ? { at, items: newsItemsOf(cache.items) } : null,
    seen: Array.isArray(g.newsSeen) ? g.newsSeen.filter((id) => typeof id === 'string') : null,
    mode: NEWS_MODES.has(g.newsMode) ? g.newsMode : 'dot',
  };
}

// ---- reading the file ----

// One request for the file; true when a valid file was read and stored,
// false (what is kept stays) otherwise.
async function fetchNews() {
  const answer = await siteGetData('news.json', [], { maxBytes: NEWS_MAX_BYTES });
  if (!answer.ok || answer.value === null || typeof answer.value !== 'object' || answer.value.format !== NEWS_FORMAT) return false;
  const items = newsItemsOf(answer.value.items);
  const now = Date.now();
  const state = newsState || newsStateOf({});
  state.cache = { at: now, items };
  const put = { newsCache: state.cache };
  if (state.seen === null) {
    state.seen = newsFirstSeen(items, now);
    put.newsSeen = state.seen;
  }
  newsState = state;
  await chrome.storage.local.set(put);
  return true;
}

async function newsLoad() {
  if (newsState === null) newsState = newsStateOf(await chrome.storage.local.get(['newsCache', 'newsSeen', 'newsMode']));
  return newsState;
}

function newsSameDay(a, b) {
  const x = new Date(a);
  const y = new Date(b);
  return x.getFullYear() === y.getFullYear() && x.getMonth() === y.getMonth() && x.getDate() === y.getDate();
}

// ---- drawing ----

function newsDrawDot() {
  const bell = document.getElementById('btnNews');
  if (!bell || newsState === null) return;
  const items = newsState.cache ? newsState.cache.items : [];
  const dot = newsHasNew(newsState.mode, items, newsState.seen);
  bell.classList.toggle('has-new', dot);
  bell.setAttribute('aria-label', dot ? 'News (new)' : 'News');
}

function newsDomain() {
  const origin = siteOrigin();
  return origin === '' ? '' : new URL(origin).host;
}

function newsBody() {
  return document.getElementById('newsBody');
}

function newsLine(text, className) {
  const p = document.createElement('p');
  p.className = className || 'news-line';
  p.textContent = text;
  return p;
}

function newsDateText(date) {
  return datesOfDay(date, DATES_FULL, typeof UI_LOCALE === 'string' ? UI_LOCALE : undefined);
}

// The update row of a version newer than this one.
function newsUpdateRow() {
  const row = document.createElement('div');
  row.className = 'news-update';
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'btn';
  button.textContent = 'Update now';
  const note = document.createElement('p');
  note.className = 'news-update-note';
  note.setAttribute('aria-live', 'polite');
  row.append(button, note);
  const hooks = typeof window.__quilmoUpdate === 'object' && window.__quilmoUpdate !== null ? window.__quilmoUpdate : null;
  const ready = async () => {
    if (!hooks) return false;
    const version = await hooks.ready().catch(() => null);
    if (typeof version !== 'string' || version === '') return false;
    button.textContent = 'Restart to update';
    return true;
  };
  ready();
  button.addEventListener('click', async () => {
    if (!hooks) return;
    if (button.textContent === 'Restart to update') {
      try {
        await hooks.restart();
      } catch (e) {
        note.textContent = newsErrorText(e);
      }
      return;
    }
    button.disabled = true;
    note.textContent = 'Looking\u2026';
    try {
      const said = await hooks.check();
      note.textContent = typeof said === 'string' ? said : '';
      if (await ready()) note.textContent = '';
    } catch (e) {
      note.textContent = newsErrorText(e);
    }
    button.disabled = false;
  });
  return row;
}

function newsErrorText(e) {
  if (typeof e === 'string') return e;
  return e && typeof e.message === 'string' ? e.message : String(e);
}

function newsDrawList(read) {
  const body = newsBody();
  if (!body) return;
  const items = newsState.cache ? newsState.cache.items : [];
  body.replaceChildren();
  if (items.length === 0) {
    body.append(newsLine(read ? 'No news yet.' : `Couldn\u2019t reach ${newsDomain()}. Try again later.`));
    return;
  }
  const seen = new Set(newsState.seen || []);
  const list = document.createElement('ul');
  list.className = 'news-list';
  for (const item of items) {
    if (!seen.has(item.id)) newsShownNew.add(item.id);
    const entry = document.createElement('li');
    entry.className = 'news-item';
    const link = document.createElement('a');
    link.href = siteWithQuery(item.link, 'news');
    link.target = '_blank';
    link.rel = 'noopener';
    link.textContent = item.text;
    entry.append(link);
    if (newsShownNew.has(item.id)) entry.append(newsLine('NEW', 'news-new'));
    entry.append(newsLine(newsDateText(item.date), 'news-date'));
    if (item.kind === 'version' && newsNewer(item.version, window.__quilmoAppVersion)) entry.append(newsUpdateRow());
    list.append(entry);
  }
  body.append(list);
}

// ---- the panel ----

async function newsOpen() {
  viewsOpenPanel('newsPanel');
  await newsLoad();
  const select = document.getElementById('selNewsMode');
  if (select) select.value = newsState.mode;
  const body = newsBody();
  if (newsState.mode === 'off') {
    if (body) body.replaceChildren(newsLine(`News is off: Quillbrook doesn\u2019t ask ${newsDomain()} for it.`));
    newsDrawDot();
    return;
  }
  const now = Date.now();
  const cache = newsState.cache;
  let read = cache !== null;
  if (cache === null || now - cache.at > NEWS_AGAIN_MS || cache.at > now) {
    if (cache === null && body) body.replaceChildren(newsLine('Loading\u2026'));
    read = (await fetchNews()) || read;
  }
  newsDrawList(read);
  const listed = newsState.cache ? newsState.cache.items : [];
  newsState.seen = newsSeenKept([...(newsState.seen || []), ...listed.map((item) => item.id)], listed);
  await chrome.storage.local.set({ newsSeen: newsState.seen });
  newsDrawDot();
}

function newsClosed() {
  newsShownNew = new Set();
}

async function newsSetMode(mode) {
  if (!NEWS_MODES.has(mode)) return;
  await newsLoad();
  newsState.mode = mode;
  await chrome.storage.local.set({ newsMode: mode });
  if (mode === 'off') {
    newsState.cache = null;
    await chrome.storage.local.remove('newsCache');
  }
  await newsOpen();
}

function newsWire() {
  const bell = document.getElementById('btnNews');
  const panel = document.getElementById('newsPanel');
  if (!bell || !panel) return;
  bell.addEventListener('click', () => newsOpen().catch((e) => console.error(e)));
  const close = panel.querySelector('.panel-close');
  if (close) close.addEventListener('click', newsClosed);
  const select = document.getElementById('selNewsMode');
  if (select) {
    const off = select.querySelector('option[value="off"]');
    if (off) off.textContent = `Off: never asks ${newsDomain()}`;
    select.addEventListener('change', () => newsSetMode(select.value).catch((e) => console.error(e)));
  }
  for (const item of document.querySelectorAll('.menu-item')) {
    item.addEventListener('click', () => {
      if (panel.classList.contains('open')) {
        viewsClosePanel(panel);
        newsClosed();
      }
    });
  }
}

// As the page starts: the keys read, the dot drawn, and the file read once a
// day unless News is off.
async function newsStart() {
  newsWire();
  await newsLoad();
  newsDrawDot();
  const cache = newsState.cache;
  if (newsState.mode === 'off' || (cache !== null && newsSameDay(cache.at, Date.now()))) return;
  if (await fetchNews()) newsDrawDot();
}
