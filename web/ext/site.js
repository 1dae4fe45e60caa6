'use strict';
// The maker's site: every address the page uses there (pages opened in the
// default browser, data files, the three interfaces), the test that a link is
// the site's own, and the one way the page asks the site for something. The
// site is never required: every failure comes back as "unreachable", never
// as a throw.

const SITE_DEFAULT_URL = 'https://quillbrook.invalid/';
const SITE_TIMEOUT_MS = 10000; // a stalled site holds nothing longer than this
const SITE_MAX_BYTES = 1048576; // the largest answer read, unless a caller says otherwise
const SITE_APP = 'desktop';

// ---- addresses ----

// The site's address as the program's settings give it, ending in "/";
// null for anything that is not an http(s) address.
function siteBase(site) {
  let url;
  try {
    url = new URL(String(site));
  } catch {
    return null;
  }
  if ((url.protocol !== 'https:' && url.protocol !== 'http:') || url.username || url.password) return null;
  const path = url.pathname.endsWith('/') ? url.pathname : url.pathname + '/';
  return url.origin + path;
}

function siteSetting(name) {
  const shell = typeof window !== 'undefined' ? window.__QB_SHELL__ : undefined;
  const settings = shell && shell.settings;
  return settings && typeof settings[name] === 'string' ? settings[name] : '';
}

// A list of texts among the program's settings (empty when the shell gives none).
function siteSettingList(name) {
  const shell = typeof window !== 'undefined' ? window.__QB_SHELL__ : undefined;
  const list = shell && shell.settings && shell.settings[name];
  return Array.isArray(list) ? list.filter((item) => typeof item === 'string') : [];
}

// The configured site; the built-in default when the shell gives none.
function siteUrl() {
  return siteBase(siteSetting('siteUrl')) || SITE_DEFAULT_URL;
}

function siteOrigin(site = siteUrl()) {
  const base = siteBase(site);
  return base ? new URL(base).origin : '';
}

// What a page's `from` says when the caller names none: the path's first
// segment ("check" for the checks' pages).
function siteFromOf(path) {
  const first = String(path).replace(/^\/+/, '').split(/[/?#]/)[0];
  return first === 'checks' ? 'check' : first;
}

// `url` with `from=app-<from>` and `app=desktop` in its query (before any
// fragment); a `from` the address already has is kept.
function siteWithQuery(url, from) {
  const text = String(url);
  const hashAt = text.indexOf('#');
  const head = hashAt < 0 ? text : text.slice(0, hashAt);
  const fragment = hashAt < 0 ? '' : text.slice(hashAt);
  const queryAt = head.indexOf('?');
  const params = new URLSearchParams(queryAt < 0 ? '' : head.slice(queryAt + 1));
  if (!params.has('from')) params.set('from', 'app-' + from);
  if (!params.has('app')) params.set('app', SITE_APP);
  return (queryAt < 0 ? head : head.slice(0, queryAt)) + '?' + params.toString() + fragment;
}

// A page of the site opened in the default browser: `path` relative to the
// site ("help/goals/", "checks/adverbs/", "sprint/"), `from` the part of the
// panel it is opened from, `fragment` what goes after "#" (never sent to the site).
function sitePageUrl(path, { from, fragment, site = siteUrl() } = {}) {
  const base = siteBase(site) || SITE_DEFAULT_URL;
  const rel = String(path).replace(/^\/+/, '');
  const url = siteWithQuery(base + rel, from || siteFromOf(rel));
  return fragment ? url + '#' + fragment : url;
}

// A data file under "data/", with the data access word as `k` first and then
// `params` ([[key, value]]) in order.
function siteDataUrl(file, params = [], { site = siteUrl(), key = siteSetting('siteDataKey') } = {}) {
  const base = siteBase(site) || SITE_DEFAULT_URL;
  const query = new URLSearchParams([['k', key], ...params]);
  return `${base}data/${String(file).replace(/^\/+/, '')}?${query.toString()}`;
}

// One of the site's interfaces: "sales", "challenge" or "slips".
function siteApiUrl(name, { site = siteUrl() } = {}) {
  const base = siteBase(site) || SITE_DEFAULT_URL;
  return `${base}api/${name}/`;
}

// Whether `url` is an address on the site: its parsed origin is the site's
// (a look-alike host, another scheme or port, or a user name in it is not).
function isSiteLink(url, site = siteUrl()) {
  let parsed;
  try {
    parsed = new URL(String(url));
  } catch {
    return false;
  }
  if (parsed.username || parsed.password) return false;
  const origin = siteOrigin(site);
  return origin !== '' && parsed.origin === origin;
}

// ---- asking the site ----

// JSON as the site sent it, with every "__proto__" key left out, so no
// answer can change an object's prototype wherever it is copied later.
function siteParseJson(text) {
  return JSON.parse(text, (key, value) => (key === '__proto__' ? undefined : value));
}

async function siteReadCapped(response, maxBytes) {
  const declared = Number(response.headers.get('content-length'));
  if (Number.isFinite(declared) && declared > maxBytes) throw new Error('too large');
  if (!response.body) return '';
  const reader = response.body.getReader();
  const chunks = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.byteLength;
    if (size > maxBytes) {
      reader.cancel().catch(() => {});
      throw new Error('too large');
    }
    chunks.push(value);
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.byteLength;
  }
  return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
}

// Asks the site and reads the answer's exact text. Resolves, never rejects:
// {ok: true, status, text} for a 2xx answer; otherwise {ok: false, status
// (0 when nothing came back), why}: the site is unreachable for the caller
// whatever the why. No cookie goes with it and no cache answers it.
// options: method ("GET"), json (a body sent as JSON), timeoutMs, maxBytes.
async function siteRequestText(url, { method = 'GET', json, timeoutMs = SITE_TIMEOUT_MS, maxBytes = SITE_MAX_BYTES } = {}) {
  if (!isSiteLink(url)) return { ok: false, status: 0, why: 'not the site' };
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  let status = 0;
  try {
    const init = {
      method,
      credentials: 'omit',
      cache: 'no-store',
      referrerPolicy: 'no-referrer',
      signal: controller.signal,
    };
    if (json !== undefined) {
      init.headers = { 'Content-Type': 'application/json' };
      init.body = JSON.stringify(json);
    }
    const response = await fetch(url, init);
    status = response.status;
    if (!isSiteLink(response.url || url)) return { ok: false, status, why: 'moved off the site' };
    if (!response.ok) {
      response.body?.cancel().catch(() => {});
      return { ok: false, status, why: `status ${status}` };
    }
    return { ok: true, status, text: await siteReadCapped(response, maxBytes) };
  } catch (e) {
    const why = controller.signal.aborted ? 'timed out' : (e && e.message) || String(e);
    return { ok: false, status, why };
  } finally {
    clearTimeout(timer);
  }
}

// Asks the site and reads a JSON answer: {ok: true, status, value}, or the
// text reader's failure; an answer that is not JSON is a failure too.
async function siteRequest(url, options = {}) {
  const answer = await siteRequestText(url, options);
  if (!answer.ok) return answer;
  try {
    return { ok: true, status: answer.status, value: siteParseJson(answer.text) };
  } catch (e) {
    return { ok: false, status: answer.status, why: (e && e.message) || String(e) };
  }
}

// A data file's JSON (see siteDataUrl).
function siteGetData(file, params = [], options = {}) {
  return siteRequest(siteDataUrl(file, params), options);
}

// A POST of `body` as JSON to one of the interfaces, reading its JSON answer.
function sitePost(name, body, options = {}) {
  return siteRequest(siteApiUrl(name), { ...options, method: 'POST', json: body });
}

// `body` as JSON text to an interface whose answer is never read, sent as a
// simple request (plain text, no preflight) that outlives the page. Resolves
// once the request went out (an opaque answer counts as sent); rejects when
// it could not (offline, the site down, a page being torn down).
function siteSend(name, body) {
  try {
    return fetch(siteApiUrl(name), {
      method: 'POST',
      mode: 'no-cors',
      credentials: 'omit',
      cache: 'no-store',
      referrerPolicy: 'no-referrer',
      keepalive: true,
      headers: { 'Content-Type': 'text/plain;charset=UTF-8' },
      body: JSON.stringify(body),
    }).then(() => undefined);
  } catch (e) {
    return Promise.reject(e);
  }
}
