'use strict';
// Dropbox's and OneDrive's tokens, kept by the panel in the local area under
// `cloudTokens` (never synced, never in a backup): signing in with the
// authorisation-code flow and PKCE through the bridge's `quilmoCloudCode`,
// exchanging and refreshing at the service's token endpoint through the
// bridge's fetch hook. Both apps are public clients: no secret is sent.

const SYNC_TOKENS_KEY = 'cloudTokens';
// Taken off a token's lifetime, so a token about to run out is not used.
const SYNC_TOKEN_MARGIN_MS = 60000;
const SYNC_TOKEN_DEFAULT_S = 3600;
// A lifetime beyond a day is not believed: a refused token is refreshed
// anyway, but a bogus lifetime must not push the time past what a date holds.
const SYNC_TOKEN_LONGEST_S = 86400;
const SYNC_VERIFIER_BYTES = 64;
const SYNC_VERIFIER_LENGTH = 64;

// The two services (`OAUTH`), built from the program's settings when asked.
function syncOauth(place) {
  if (place === 'dropbox') {
    return {
      authorize: `${syncSetting('dropboxWebOrigin', place)}/oauth2/authorize`,
      token: `${syncSetting('dropboxApiOrigin', place)}/oauth2/token`,
      clientId: syncSetting('dropboxClientId', place),
      scope: null,
      extra: [['token_access_type', 'offline']],
      relay: syncSetting('relayUrl', place),
    };
  }
  if (place === 'onedrive') {
    const login = syncSetting('microsoftLoginOrigin', place);
    return {
      authorize: `${login}/common/oauth2/v2.0/authorize`,
      token: `${login}/common/oauth2/v2.0/token`,
      clientId: syncSetting('onedriveClientId', place),
      scope: 'Files.ReadWrite.AppFolder offline_access',
      extra: [['response_mode', 'query']],
      relay: syncSetting('relayUrl', place),
    };
  }
  throw new Error(`No sign-in of its own for ${syncPlaceName(place)}`);
}

function syncBase64Url(bytes) {
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// A PKCE verifier and its S256 challenge.
async function syncPkce() {
  const verifier = syncBase64Url(crypto.getRandomValues(new Uint8Array(SYNC_VERIFIER_BYTES))).slice(0, SYNC_VERIFIER_LENGTH);
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(verifier));
  return { verifier, challenge: syncBase64Url(new Uint8Array(digest)) };
}

// When a token answered at `now` stops being used.
function syncExpiresAt(expiresIn, now) {
  const seconds = typeof expiresIn === 'number' && Number.isFinite(expiresIn) ? expiresIn : SYNC_TOKEN_DEFAULT_S;
  const clamped = Math.min(Math.max(seconds, 0), SYNC_TOKEN_LONGEST_S);
  return now + Math.round(clamped * 1000) - SYNC_TOKEN_MARGIN_MS;
}

// A stored record as the script uses it, or none when there is no usable one.
function syncTokenRecord(v) {
  if (!syncIsObj(v)) return null;
  return {
    access: typeof v.access === 'string' && v.access !== '' ? v.access : null,
    refresh: typeof v.refresh === 'string' && v.refresh !== '' ? v.refresh : null,
    expiresAt: syncNum(v.expiresAt),
  };
}

async function syncReadCloudToken(area, place) {
  const stored = (await syncGet(area, [SYNC_TOKENS_KEY]))[SYNC_TOKENS_KEY];
  return syncIsObj(stored) && Object.hasOwn(stored, place) ? syncTokenRecord(stored[place]) : null;
}

// Every change of `cloudTokens` reads the whole object, changes one place's
// record and writes it back; one chain keeps two such changes (a sign-in
// outside the queue and another place's refresh) from writing over each other.
let syncTokenChain = Promise.resolve();

// change(record or null) -> the new record, null to remove it, or undefined
// to leave the object as it is.
function syncChangeCloudToken(area, place, change) {
  const run = syncTokenChain.then(async () => {
    const stored = (await syncGet(area, [SYNC_TOKENS_KEY]))[SYNC_TOKENS_KEY];
    const all = syncIsObj(stored) ? syncCopy(stored) : {};
    const next = change(Object.hasOwn(all, place) ? syncTokenRecord(all[place]) : null);
    if (next === undefined) return;
    if (next === null) delete all[place];
    else all[place] = next;
    await syncSet(area, { [SYNC_TOKENS_KEY]: all });
  });
  syncTokenChain = run.catch(() => {});
  return run;
}

// `keepCloudToken`: stores the place's record, or with none removes it.
function syncKeepCloudToken(area, place, record) {
  return syncChangeCloudToken(area, place, () => (record ? syncTokenRecord(record) : null));
}

// `forgetCloudAccess`: after a refused access token the next ask refreshes.
function syncForgetCloudAccess(area, place) {
  return syncChangeCloudToken(area, place, (record) => (
    record && record.access ? { access: null, refresh: record.refresh, expiresAt: 0 } : undefined));
}

function syncParseAnswer(text) {
  try {
    const data = JSON.parse(text);
    return syncIsObj(data) ? data : {};
  } catch {
    return {};
  }
}

// `tokenRequest`: one form post to the place's token endpoint. fields: the
// form's [name, value] pairs after the client id (and scope).
async function syncTokenRequest(place, fields) {
  const oauth = syncOauth(place);
  const name = syncPlaceName(place);
  const form = [['client_id', oauth.clientId]];
  if (oauth.scope) form.push(['scope', oauth.scope]);
  form.push(...fields);
  const secrets = fields.map(([, value]) => value);
  let answer;
  let text;
  try {
    answer = await window.__quilmoFetch(oauth.token, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: new URLSearchParams(form).toString(),
    });
    text = await answer.text();
  } catch (e) {
    throw new Error(syncWithoutSecrets(`${name}: ${syncErrorText(e)}`, secrets));
  }
  const data = syncParseAnswer(text);
  const status = answer.status;
  if (status >= 200 && status <= 299 && typeof data.access_token === 'string' && data.access_token !== '') return data;
  let reason = String(status);
  if (typeof data.error_description === 'string' && data.error_description !== '') reason = data.error_description;
  else if (typeof data.error === 'string' && data.error !== '') reason = data.error;
  reason = syncWithoutSecrets(syncFirstLine(reason), secrets);
  // A rate limit or a timeout is the service's trouble, not a refused grant:
  // taken as one, it would turn sync off while the place is being switched on.
  if (status >= 400 && status <= 499 && status !== 408 && status !== 429) {
    throw new SyncSignInNeeded(`${name} signed this device out (${reason})`);
  }
  throw new Error(`${name} answered ${status} to the sign-in: ${reason}`);
}

// The record a token answer makes; `refresh` is kept when the answer has none.
function syncRecordFrom(data, refresh, now) {
  return {
    access: data.access_token,
    refresh: typeof data.refresh_token === 'string' && data.refresh_token !== '' ? data.refresh_token : refresh,
    expiresAt: syncExpiresAt(data.expires_in, now),
  };
}

// `cloudSignIn`: a sign-in in the browser, then the code exchange.
async function syncCloudSignIn(area, place, interactive) {
  const oauth = syncOauth(place);
  const { verifier, challenge } = await syncPkce();
  const url = (state) => {
    const query = [['client_id', oauth.clientId], ['response_type', 'code'], ['redirect_uri', oauth.relay], ['state', state],
      ['code_challenge', challenge], ['code_challenge_method', 'S256']];
    if (oauth.scope) query.push(['scope', oauth.scope]);
    query.push(...oauth.extra);
    return `${oauth.authorize}?${new URLSearchParams(query).toString()}`;
  };
  let code;
  try {
    code = await window.quilmoCloudCode({ place, interactive: interactive === true, url });
  } catch (e) {
    throw new SyncSignInNeeded(syncErrorText(e));
  }
  if (typeof code !== 'string' || code === '') throw new SyncSignInNeeded(`${syncPlaceName(place)} gave no sign-in code`);
  const data = await syncTokenRequest(place, [
    ['grant_type', 'authorization_code'], ['code', code], ['code_verifier', verifier], ['redirect_uri', oauth.relay],
  ]);
  const record = syncRecordFrom(data, null, Date.now());
  await syncKeepCloudToken(area, place, record);
  return record.access;
}

// `cloudToken`: a stored token while it lasts, else a refreshed one, else a
// sign-in when a window may open.
async function syncCloudToken(area, place, interactive) {
  const record = await syncReadCloudToken(area, place);
  if (record && record.access && record.expiresAt > Date.now()) return record.access;
  if (record && record.refresh) {
    try {
      const data = await syncTokenRequest(place, [['grant_type', 'refresh_token'], ['refresh_token', record.refresh]]);
      const next = syncRecordFrom(data, record.refresh, Date.now());
      await syncKeepCloudToken(area, place, next);
      return next.access;
    } catch (e) {
      if (!syncIsSignInNeeded(e)) throw e;
    }
  }
  if (interactive !== true) throw new SyncSignInNeeded(`signed out of ${syncPlaceName(place)}`);
  return syncCloudSignIn(area, place, true);
}
