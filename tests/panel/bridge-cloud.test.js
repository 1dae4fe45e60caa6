'use strict';
// The hooks through which cloud sync and the panel's downloads reach the
// native side: requests, sign-ins, saving a file and the computer's region.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { openBridge } = require('./bridge-page.js');

const DRIVE_SCOPE = 'https://www.googleapis.com/auth/drive.appdata';

// The Drive API's host comes from the program's settings.
const DRIVE_SETTINGS = { cloud: { driveApiOrigin: 'https://www.googleapis.com' } };

function hook(bridge, name) {
  return bridge.page.get(name);
}

test('requests for Google Drive go to the Drive command, all others to the cloud command', async () => {
  const drive = 'https://www.googleapis.com/drive/v3/files?spaces=appDataFolder';
  const upload = 'https://www.googleapis.com/upload/drive/v3/files/abc?uploadType=media';
  const dropbox = 'https://content.dropboxapi.com/2/files/download';
  const cases = [
    [drive, { headers: { Authorization: 'Bearer tok1' } },
      ['drive_request', { method: 'GET', url: drive, token: 'tok1', body: null }]],
    [upload, { method: 'PATCH', headers: { Authorization: 'Bearer t2', 'Content-Type': 'application/json' }, body: '{"x":1}' },
      ['drive_request', { method: 'PATCH', url: upload, token: 't2', body: '{"x":1}' }]],
    ['https://www.googleapis.com/drive/v3/files', undefined,
      ['drive_request', { method: 'GET', url: 'https://www.googleapis.com/drive/v3/files', token: '', body: null }]],
    [dropbox, { method: 'POST', headers: { authorization: 'Bearer d', 'Dropbox-API-Arg': '{"path":"/f"}' } },
      ['cloud_request', { method: 'POST', url: dropbox, headers: { authorization: 'Bearer d', 'Dropbox-API-Arg': '{"path":"/f"}' }, body: null }]],
    ['https://www.googleapis.com/oauth2/v3/userinfo', {},
      ['cloud_request', { method: 'GET', url: 'https://www.googleapis.com/oauth2/v3/userinfo', headers: {}, body: null }]],
    ['http://www.googleapis.com/drive/v3/files', {},
      ['cloud_request', { method: 'GET', url: 'http://www.googleapis.com/drive/v3/files', headers: {}, body: null }]],
    ['https://relay.example/https://www.googleapis.com/drive/v3/', { body: 'code=1' },
      ['cloud_request', { method: 'GET', url: 'https://relay.example/https://www.googleapis.com/drive/v3/', headers: {}, body: 'code=1' }]],
  ];
  for (const [url, options, [command, args]] of cases) {
    const answer = { status: 200, body: 'answer' };
    const bridge = openBridge({ answers: { drive_request: answer, cloud_request: answer }, settings: DRIVE_SETTINGS });
    const response = await hook(bridge, '__quilmoFetch')(url, options);
    const sent = bridge.shell.calls.filter((c) => c.name.endsWith('_request'));
    assert.deepEqual(sent, [{ name: command, args }], url);
    assert.equal(await response.text(), 'answer');
  }
});

test('the Drive prefixes follow the Drive host the program was given', async () => {
  const fake = 'https://www.googleapis.localhost:4443';
  const cases = [
    [{ cloud: { driveApiOrigin: fake } }, `${fake}/drive/v3/files`, 'drive_request'],
    [{ cloud: { driveApiOrigin: fake } }, `${fake}/upload/drive/v3/files/x`, 'drive_request'],
    [{ cloud: { driveApiOrigin: fake } }, 'https://www.googleapis.com/drive/v3/files', 'cloud_request'],
    [{}, 'https://www.googleapis.com/drive/v3/files', 'cloud_request'],
  ];
  for (const [settings, url, command] of cases) {
    const answer = { status: 200, body: '' };
    const bridge = openBridge({ answers: { drive_request: answer, cloud_request: answer }, settings });
    await hook(bridge, '__quilmoFetch')(url);
    assert.deepEqual(bridge.shell.calls.filter((c) => c.name.endsWith('_request')).map((c) => c.name), [command], url);
  }
});

test('a request answers its status, whether it was ok, and its body', async () => {
  const cases = [[200, true], [204, true], [299, true], [199, false], [300, false], [401, false], [500, false]];
  for (const [status, ok] of cases) {
    const bridge = openBridge({ answers: { cloud_request: { status, body: `body ${status}` } } });
    const response = await hook(bridge, '__quilmoFetch')('https://api.dropboxapi.com/2/files/list_folder');
    assert.equal(response.status, status);
    assert.equal(response.ok, ok, `status ${status}`);
    assert.equal(await response.text(), `body ${status}`);
  }
  const failing = openBridge({ answers: { drive_request: () => { throw 'Not signed in'; } }, settings: DRIVE_SETTINGS });
  await assert.rejects(hook(failing, '__quilmoFetch')('https://www.googleapis.com/drive/v3/files'),
    (e) => e === 'Not signed in');
});

test('a cloud sign-in only runs when the writer asked for it', async () => {
  const authorize = (state) => `https://www.dropbox.com/oauth2/authorize?client_id=x&state=${state}`;
  const cases = [
    [{ place: 'dropbox', interactive: false, url: authorize }, null],
    [{ place: 'onedrive', url: authorize }, null],
    [{ place: 'dropbox', interactive: true, url: authorize },
      { url: 'https://www.dropbox.com/oauth2/authorize?client_id=x&state=__STATE__', service: 'Dropbox' }],
    [{ place: 'onedrive', interactive: true, url: authorize },
      { url: 'https://www.dropbox.com/oauth2/authorize?client_id=x&state=__STATE__', service: 'OneDrive' }],
  ];
  for (const [request, expected] of cases) {
    const bridge = openBridge({ answers: { cloud_sign_in: 'the-code' } });
    await bridge.clock.settle();
    const before = bridge.shell.calls.length;
    const answer = hook(bridge, 'quilmoCloudCode')(request);
    if (expected === null) {
      await assert.rejects(answer, (e) => e === 'Sign-in needed');
      assert.equal(bridge.shell.calls.length, before, 'nothing invoked');
    } else {
      assert.equal(await answer, 'the-code');
      assert.deepEqual(bridge.shell.argsOf('cloud_sign_in'), [expected]);
    }
  }
});

test('a Google token is asked only for Drive’s app-data scope', async () => {
  const cases = [
    [{ scopes: [DRIVE_SCOPE] }, { interactive: false }],
    [{ interactive: true }, { interactive: true }],
    [undefined, { interactive: false }],
    [{ scopes: ['https://www.googleapis.com/auth/drive'] }, null],
    [{ interactive: true, scopes: [DRIVE_SCOPE, 'email'] }, null],
  ];
  for (const [request, expected] of cases) {
    const bridge = openBridge({ answers: { google_token: 'tok' } });
    const answer = hook(bridge, 'quilmoGoogleToken')(request);
    if (expected === null) {
      await assert.rejects(answer, (e) => e === 'Only Google Drive sync signs in here');
      assert.deepEqual(bridge.shell.argsOf('google_token'), []);
    } else {
      assert.equal(await answer, 'tok');
      assert.deepEqual(bridge.shell.argsOf('google_token'), [expected]);
    }
  }
});

test('forgetting the token and signing out ignore failures', async () => {
  const bridge = openBridge({
    answers: {
      google_forget_token: () => { throw 'no token'; },
      google_sign_out: () => { throw 'offline'; },
      google_account: () => { throw 'unreadable'; },
    },
  });
  assert.equal(await hook(bridge, 'quilmoForgetGoogleToken')(), undefined);
  assert.equal(await hook(bridge, '__quilmoSignOut')(), undefined);
  await assert.rejects(hook(bridge, '__quilmoGoogleAccount')(), (e) => e === 'unreadable');
});

test('a saved file carries the blob’s bytes exactly', async () => {
  const big = new Uint8Array(32768 * 2 + 5);
  for (let i = 0; i < big.length; i++) big[i] = (i * 7 + 128) % 256;
  const cases = [
    ['backup.json', new Uint8Array([0xff, 0x00, 0x80]), '/wCA', true],
    ['empty.csv', new Uint8Array([]), '', true],
    ['share.png', big, Buffer.from(big).toString('base64'), true],
    ['share.png', big, Buffer.from(big).toString('base64'), false],
  ];
  for (const [name, bytes, data, saved] of cases) {
    const bridge = openBridge({ answers: { save_file: saved } });
    const answer = await hook(bridge, '__quilmoSaveFile')(name, new Blob([bytes]));
    assert.equal(answer, saved);
    const [sent] = bridge.shell.argsOf('save_file');
    assert.equal(sent.name, name);
    assert.equal(sent.data, data, `${name}: ${bytes.length} bytes`);
    assert.deepEqual(Buffer.from(sent.data, 'base64'), Buffer.from(bytes));
  }
  const failing = openBridge({ answers: { save_file: () => { throw 'Couldn\'t save /x: read-only'; } } });
  await assert.rejects(hook(failing, '__quilmoSaveFile')('x.json', new Blob(['{}'])),
    (e) => e === 'Couldn\'t save /x: read-only');
});

test('the region comes from the computer when it tells one', async () => {
  const cases = [
    ['en-NL', 'en-NL'],
    ['', undefined],
    [null, undefined],
    [() => { throw 'defaults missing'; }, undefined],
  ];
  for (const [answer, expected] of cases) {
    const bridge = openBridge({ answers: { system_locale: answer } });
    await bridge.clock.settle();
    assert.equal(plain(bridge.page.get('window.__quilmoLocale')), expected, String(answer));
  }
});
