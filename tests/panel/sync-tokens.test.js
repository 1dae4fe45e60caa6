'use strict';
// Dropbox's and OneDrive's tokens as the panel keeps them: used while they
// last, refreshed, signed in for afresh only when a window may open, and
// stored so that one place's change never loses the other's.

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { plain } = require('./harness.js');
const { openCloudPage, failureOf, assertNothingLeaked, CLOUD, HOSTS } = require('./cloud-page.js');
const { START } = require('./bridge-page.js');

const TOKEN_PATH = { dropbox: [HOSTS.dropboxApi, '/oauth2/token'], onedrive: [HOSTS.microsoftLogin, '/common/oauth2/v2.0/token'] };

function tokenAnswer(page, place, status, body) {
  const [host, path] = TOKEN_PATH[place];
  page.cloud.setKnob(host, path, { status, body });
}

async function stored(page) {
  return plain((await page.fn('syncGet')(page.area, ['cloudTokens'])).cloudTokens);
}

async function keep(page, place, record) {
  await page.fn('syncKeepCloudToken')(page.area, place, record);
}

const tokenAsk = (page, place, interactive) => page.fn('syncCloudToken')(page.area, place, interactive);
const tokenRequests = (page) => page.cloud.requests.filter((r) => r.path.endsWith('/token')).map((r) => Object.fromEntries(new URLSearchParams(r.body)));

test('a sign-in sends the authorize address in order and exchanges the code with its verifier', async () => {
  const cases = [
    ['dropbox', CLOUD.dropboxClientId, `${CLOUD.dropboxWebOrigin}/oauth2/authorize`,
      [['token_access_type', 'offline']], null],
    ['onedrive', CLOUD.onedriveClientId, `${CLOUD.microsoftLoginOrigin}/common/oauth2/v2.0/authorize`,
      [['scope', 'Files.ReadWrite.AppFolder offline_access'], ['response_mode', 'query']], 'Files.ReadWrite.AppFolder offline_access'],
  ];
  for (const [place, clientId, authorize, tail, scope] of cases) {
    const page = openCloudPage();
    const token = await tokenAsk(page, place, true);
    const [signIn] = page.shell.argsOf('cloud_sign_in');
    assert.equal(signIn.service, place === 'dropbox' ? 'Dropbox' : 'OneDrive');
    const [address, query] = signIn.url.split('?');
    assert.equal(address, authorize);
    const fields = [...new URLSearchParams(query)];
    const challenge = fields.find(([k]) => k === 'code_challenge')[1];
    assert.deepEqual(fields, [['client_id', clientId], ['response_type', 'code'], ['redirect_uri', CLOUD.relayUrl],
      ['state', '__STATE__'], ['code_challenge', challenge], ['code_challenge_method', 'S256'], ...tail], place);

    const [exchange] = tokenRequests(page);
    const expected = { client_id: clientId, grant_type: 'authorization_code', code: exchange.code, code_verifier: exchange.code_verifier, redirect_uri: CLOUD.relayUrl };
    if (scope) expected.scope = scope;
    assert.deepEqual(exchange, expected);
    assert.match(exchange.code_verifier, /^[A-Za-z0-9_-]{64}$/);
    assert.equal(challenge, crypto.createHash('sha256').update(exchange.code_verifier).digest('base64url'));
    assert.deepEqual(Object.keys(exchange), ['client_id', ...(scope ? ['scope'] : []), 'grant_type', 'code', 'code_verifier', 'redirect_uri']);

    const record = (await stored(page))[place];
    assert.equal(record.access, token);
    assert.equal(record.expiresAt, START + 3600000 - 60000);
    assert.ok(page.cloud.state.accessTokens.has(token));
    assertNothingLeaked(page);
  }
});

test('a refused or abandoned sign-in is sign-in needed with its reason', async () => {
  const cases = [
    ['access_denied', 'Sign-in was cancelled.'],
    ['server_error', 'said: server_error'],
  ];
  for (const [error, message] of cases) {
    const page = openCloudPage();
    page.cloud.setKnob(HOSTS.dropboxWeb, '/oauth2/authorize', { error });
    assert.deepEqual(await failureOf(tokenAsk(page, 'dropbox', true)), { signIn: true, message });
    assert.equal(await stored(page), undefined);
  }
});

test('a stored token is used until a minute before its end, then refreshed', async () => {
  // [expires_in in the answer, seconds later, whether the token is asked again]
  const cases = [
    [3600, 3539, false],
    [3600, 3541, true],
    [undefined, 3539, false],
    ['3600', 3541, true],
    [14400, 14339, false],
    [30, 0, true],
    [-500, 0, true],
    [1e300, 86339, false],
    [1e300, 86341, true],
  ];
  for (const [expiresIn, later, refreshed] of cases) {
    const page = openCloudPage();
    await keep(page, 'dropbox', { access: null, refresh: 'old-refresh', expiresAt: 0 });
    tokenAnswer(page, 'dropbox', 200, { access_token: 'dropbox-access-first', expires_in: expiresIn });
    assert.equal(await tokenAsk(page, 'dropbox', false), 'dropbox-access-first');
    tokenAnswer(page, 'dropbox', 200, { access_token: 'dropbox-access-second', expires_in: 3600 });
    await page.clock.run(later * 1000);
    const again = await tokenAsk(page, 'dropbox', false);
    assert.equal(again, refreshed ? 'dropbox-access-second' : 'dropbox-access-first', `expires_in ${expiresIn}, ${later} s later`);
    assert.equal(tokenRequests(page).length, refreshed ? 2 : 1);
  }
});

test('a refresh keeps the old refresh token unless the answer brings a new one', async () => {
  const cases = [
    [{ access_token: 'dropbox-access-new', expires_in: 3600 }, 'old-refresh'],
    [{ access_token: 'dropbox-access-new', refresh_token: '', expires_in: 3600 }, 'old-refresh'],
    [{ access_token: 'dropbox-access-new', refresh_token: 'dropbox-refresh-new', expires_in: 3600 }, 'dropbox-refresh-new'],
  ];
  for (const [answer, refresh] of cases) {
    const page = openCloudPage();
    await keep(page, 'dropbox', { access: 'dropbox-access-old', refresh: 'old-refresh', expiresAt: START - 1 });
    tokenAnswer(page, 'dropbox', 200, answer);
    assert.equal(await tokenAsk(page, 'dropbox', false), 'dropbox-access-new');
    assert.deepEqual(tokenRequests(page), [{ client_id: CLOUD.dropboxClientId, grant_type: 'refresh_token', refresh_token: 'old-refresh' }]);
    assert.deepEqual((await stored(page)).dropbox, { access: 'dropbox-access-new', refresh, expiresAt: START + 3540000 });
  }
});

test('the token endpoint’s failures: which need a sign-in, which are the service’s trouble', async () => {
  const long = 'x'.repeat(400);
  // [place, status, body, window allowed, failure (null: signed in afresh), browser opened]
  const cases = [
    ['dropbox', 400, { error: 'invalid_grant' }, false, { signIn: true, message: 'signed out of Dropbox' }, false],
    ['onedrive', 400, { error: 'invalid_grant', error_description: 'AADSTS70008: expired\nTrace ID: 1' }, false,
      { signIn: true, message: 'signed out of OneDrive' }, false],
    ['dropbox', 401, { error: 'invalid_client' }, true, null, true],
    ['dropbox', 429, { error: 'too_many_requests' }, true, { signIn: false, message: 'Dropbox answered 429 to the sign-in: too_many_requests' }, false],
    ['onedrive', 408, '', true, { signIn: false, message: 'OneDrive answered 408 to the sign-in: 408' }, false],
    ['dropbox', 500, 'Internal Server Error', true, { signIn: false, message: 'Dropbox answered 500 to the sign-in: 500' }, false],
    ['dropbox', 200, { token_type: 'bearer' }, true, { signIn: false, message: 'Dropbox answered 200 to the sign-in: 200' }, false],
    ['dropbox', 200, { error: 'temporarily_unavailable' }, false,
      { signIn: false, message: 'Dropbox answered 200 to the sign-in: temporarily_unavailable' }, false],
    ['onedrive', 503, { error: 'busy', error_description: long }, false,
      { signIn: false, message: `OneDrive answered 503 to the sign-in: ${'x'.repeat(300)}` }, false],
  ];
  for (const [place, status, body, interactive, expected, browser] of cases) {
    const page = openCloudPage();
    await keep(page, place, { access: null, refresh: 'old-refresh', expiresAt: 0 });
    const [host, path] = TOKEN_PATH[place];
    page.cloud.setKnob(host, path, { status, body, once: true });
    const label = `${place} ${status} ${JSON.stringify(body).slice(0, 60)}`;
    if (expected) assert.deepEqual(await failureOf(tokenAsk(page, place, interactive)), expected, label);
    else assert.ok(page.cloud.state.accessTokens.has(await tokenAsk(page, place, interactive)), label);
    assert.equal(page.shell.argsOf('cloud_sign_in').length, browser ? 1 : 0, label);
    if (expected) assert.equal((await stored(page))[place].refresh, 'old-refresh', `${label}: the record stays`);
  }

  // The bridge failing is the network's trouble too: no browser, the record kept.
  const page = openCloudPage();
  await keep(page, 'onedrive', { access: null, refresh: 'old-refresh', expiresAt: 0 });
  page.cloud.setKnob(...TOKEN_PATH.onedrive, { cut: true });
  const failed = await failureOf(tokenAsk(page, 'onedrive', true));
  assert.equal(failed.signIn, false);
  assert.match(failed.message, /^OneDrive: Couldn't reach it: the answer was cut short/);
  assert.deepEqual(page.shell.argsOf('cloud_sign_in'), []);
  assert.equal((await stored(page)).onedrive.refresh, 'old-refresh');
  assertNothingLeaked(page);
});

test('a refused grant names the service’s reason, never what was sent', async () => {
  const cases = [
    [{ error: 'invalid_grant', error_description: 'bad refresh token old-refresh\nmore' }, 'Dropbox signed this device out (bad refresh token [hidden])'],
    [{ error: 'invalid_grant' }, 'Dropbox signed this device out (invalid_grant)'],
    [{}, 'Dropbox signed this device out (400)'],
  ];
  for (const [body, message] of cases) {
    const page = openCloudPage();
    tokenAnswer(page, 'dropbox', 400, body);
    const request = page.fn('syncTokenRequest')('dropbox', [['grant_type', 'refresh_token'], ['refresh_token', 'old-refresh']]);
    assert.deepEqual(await failureOf(request), { signIn: true, message });
  }
});

test('without a window and without a refresh token, no browser opens', async () => {
  for (const place of ['dropbox', 'onedrive']) {
    const page = openCloudPage();
    await keep(page, place, { access: 'expired', refresh: null, expiresAt: START });
    const name = place === 'dropbox' ? 'Dropbox' : 'OneDrive';
    assert.deepEqual(await failureOf(tokenAsk(page, place, false)), { signIn: true, message: `signed out of ${name}` });
    assert.deepEqual(page.shell.argsOf('cloud_sign_in'), []);
    assert.deepEqual(page.cloud.requests, []);
  }
});

test('storing, forgetting and removing one place’s token leaves the other’s alone', async () => {
  const page = openCloudPage();
  const dropbox = { access: 'dropbox-access-1', refresh: 'dropbox-refresh-1', expiresAt: START + 5000 };
  const onedrive = { access: 'onedrive-access-1', refresh: 'onedrive-refresh-1', expiresAt: START + 9000 };
  await Promise.all([keep(page, 'dropbox', dropbox), keep(page, 'onedrive', onedrive)]);
  assert.deepEqual(await stored(page), { dropbox, onedrive });

  await page.fn('syncForgetCloudAccess')(page.area, 'dropbox');
  assert.deepEqual(await stored(page), { dropbox: { access: null, refresh: 'dropbox-refresh-1', expiresAt: 0 }, onedrive });
  await keep(page, 'dropbox', null);
  assert.deepEqual(await stored(page), { onedrive });
  await page.fn('syncForgetCloudAccess')(page.area, 'dropbox');
  assert.deepEqual(await stored(page), { onedrive });
  assertNothingLeaked(page);
});
