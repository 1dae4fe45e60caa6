'use strict';
// A place's token, and one call to a place through the bridge's fetch hook:
// the token sent, one fresh token after a 401 per round, and the service's
// own words when it says no.

const SYNC_DRIVE_SCOPE = 'https://www.googleapis.com/auth/drive.appdata';
const SYNC_JSON_TYPE = 'application/json; charset=UTF-8';

// `placeToken`: an access token for the place; `interactive`: whether a
// sign-in window may open.
async function syncPlaceToken(area, place, interactive) {
  if (place !== 'drive') return syncCloudToken(area, place, interactive);
  let token;
  try {
    token = await window.quilmoGoogleToken({ interactive: interactive === true, scopes: [SYNC_DRIVE_SCOPE] });
  } catch (e) {
    throw new SyncSignInNeeded(syncErrorText(e));
  }
  if (typeof token !== 'string' || token === '') throw new SyncSignInNeeded('signed out of Google Drive');
  return token;
}

// `placeForget`: the token was refused, so the next ask gets a fresh one.
async function syncPlaceForget(area, place, token) {
  if (place !== 'drive') return syncForgetCloudAccess(area, place);
  if (token) await window.quilmoForgetGoogleToken();
  return undefined;
}

// A round's context for its calls: the place, its token and whether a call
// of the round was retried after a 401 already.
function syncPlaceContext(area, place, token) {
  return { area, place, token, retried: false };
}

// The service's own words in an answer's JSON, its first line; none when
// the body is not JSON or names nothing.
function syncAnswerDetail(data) {
  if (!syncIsObj(data)) return '';
  const { error } = data;
  let detail = '';
  if (syncIsObj(error) && typeof error.message === 'string') detail = error.message;
  else if (typeof data.error_summary === 'string') detail = data.error_summary;
  else if (typeof data.error_description === 'string') detail = data.error_description;
  else if (typeof error === 'string') detail = error;
  return syncFirstLine(detail);
}

// An answer's body as JSON; none when it is empty or not JSON.
function syncAnswerData(text) {
  if (typeof text !== 'string' || text === '') return undefined;
  try {
    return syncParseFile(text);
  } catch {
    return undefined;
  }
}

// The query of an address, which for a download address is its grant.
function syncAddressGrant(url) {
  const at = String(url).indexOf('?');
  return at >= 0 ? String(url).slice(at + 1) : '';
}

// The failure for an answer that was not wanted.
function syncCallFailure(place, status, data, token) {
  const name = syncPlaceName(place);
  const detail = syncWithoutSecrets(syncAnswerDetail(data), [token]);
  const tail = detail ? `: ${detail}` : '';
  if (status === 401 || (status === 403 && /insufficient|permission|scope/i.test(detail))) {
    return new SyncSignInNeeded(`${name} refused (${status})${tail}`);
  }
  return new Error(`${name} answered ${status}${tail}`);
}

// One call, answering {status, ok, text, data}: what the stores read files
// with, since a file's text tells an empty file from one that is not JSON.
// options: headers, json (a value sent as JSON) or body (a text),
// contentType, allow (statuses that are answers, not failures), anonymous
// (no token sent: an address that carries its own grant).
async function syncPlaceSend(ctx, method, url, options = {}) {
  for (;;) {
    const headers = { ...(options.headers || {}) };
    if (!options.anonymous) headers.Authorization = `Bearer ${ctx.token}`;
    let body = options.body === undefined ? null : options.body;
    if (options.json !== undefined) body = JSON.stringify(options.json);
    const type = options.contentType || (options.json !== undefined ? SYNC_JSON_TYPE : null);
    if (type) headers['Content-Type'] = type;
    let answer;
    let text;
    try {
      answer = await window.__quilmoFetch(url, { method, headers, body });
      text = await answer.text();
    } catch (e) {
      throw new Error(syncWithoutSecrets(`${syncPlaceName(ctx.place)}: ${syncErrorText(e)}`, [ctx.token, syncAddressGrant(url)]));
    }
    const status = answer.status;
    if (status === 401 && !options.anonymous && !ctx.retried) {
      ctx.retried = true;
      await syncPlaceForget(ctx.area, ctx.place, ctx.token);
      ctx.token = await syncPlaceToken(ctx.area, ctx.place, false);
      continue;
    }
    const ok = status >= 200 && status <= 299;
    const data = syncAnswerData(text);
    const allowed = Array.isArray(options.allow) && options.allow.includes(status);
    if (!ok && !allowed) throw syncCallFailure(ctx.place, status, data, ctx.token);
    return { status, ok, text: typeof text === 'string' ? text : '', data };
  }
}

// `placeCall`: with allowed statuses, {status, ok, data}; else the data.
async function syncPlaceCall(ctx, method, url, options = {}) {
  const { status, ok, data } = await syncPlaceSend(ctx, method, url, options);
  return Array.isArray(options.allow) ? { status, ok, data } : data;
}
