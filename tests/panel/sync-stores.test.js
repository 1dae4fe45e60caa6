'use strict';
// Where the sync file lies in Google Drive, Dropbox and OneDrive and how it
// is read, written and removed there, and one call to a place: its token,
// its one retry after a 401, and the service's words when it says no.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { openCloudPage, failureOf, assertNothingLeaked, CLOUD, HOSTS } = require('./cloud-page.js');

const FILE = 'quillbrook-sync.json';
const GRAPH_ITEM = `${CLOUD.graphOrigin}/v1.0/me/drive/special/approot:/${FILE}`;

// A page signed in to the place, with a round's context for it.
async function signedIn(place) {
  const page = openCloudPage();
  const token = await page.fn('syncPlaceToken')(page.area, place, true);
  const ctx = page.fn('syncPlaceContext')(page.area, place, token);
  page.cloud.requests.length = 0;
  const store = page.fn('SYNC_STORES')[place];
  return { page, ctx, token, store, cloud: page.cloud };
}

// The file as each place holds it, put there by hand.
function putFile(cloud, place, text, id = 'file-1') {
  if (place === 'drive') cloud.state.driveFiles.set(id, { name: FILE, body: text });
  if (place === 'dropbox') cloud.state.dropboxFiles.set(`/${FILE}`, text);
  if (place === 'onedrive') cloud.state.graphFile = { name: FILE, body: text, id: 'graph-item-1' };
}

const REF = { drive: 'file-1', dropbox: `/${FILE}`, onedrive: GRAPH_ITEM };

test('each place loads no copy, one copy, or its content as an empty file', async () => {
  // [file text (null: none there), copies loaded]
  const cases = [
    [null, []],
    ['{"settings":{"u":5,"v":{}}}', [{ settings: { u: 5, v: {} } }]],
    ['[1,2]', [{}]],
    ['"text"', [{}]],
    ['null', [{}]],
    ['{"__proto__":{"polluted":true},"a":1}', [{ a: 1 }]],
  ];
  for (const place of ['drive', 'dropbox', 'onedrive']) {
    for (const [text, contents] of cases) {
      const { page, ctx, store, cloud } = await signedIn(place);
      if (text !== null) putFile(cloud, place, text);
      const copies = plain(await store.load(ctx));
      assert.deepEqual(copies, contents.map((content) => ({ ref: REF[place], content })), `${place}: ${text}`);
      assertNothingLeaked(page);
    }
  }
});

test('a copy that did not arrive whole, or is not JSON, fails the round', async () => {
  const knobPaths = {
    drive: [HOSTS.drive, '/drive/v3/files/file-1'],
    dropbox: [HOSTS.dropboxContent, '/2/files/download'],
    onedrive: [HOSTS.onedriveDownload, '/download/graph-item-1'],
  };
  const cases = [
    [{ cut: true }, /^(Google Drive|Dropbox|OneDrive): Couldn't reach (it|Google Drive): the answer was cut short/],
    [{ oversize: true }, /^(Google Drive|Dropbox|OneDrive): Couldn't reach (it|Google Drive): the answer is larger than/],
    [{ status: 200, body: '{"settings":' }, /^the file in (Google Drive|Dropbox|OneDrive) isn’t JSON, so this round stopped/],
  ];
  for (const place of ['drive', 'dropbox', 'onedrive']) {
    for (const [knob, message] of cases) {
      const { page, ctx, store, cloud } = await signedIn(place);
      putFile(cloud, place, '{"a":1}');
      cloud.setKnob(...knobPaths[place], knob);
      const failed = await failureOf(store.load(ctx));
      assert.equal(failed.signIn, false);
      assert.match(failed.message, message, `${place} ${JSON.stringify(knob)}`);
      assertNothingLeaked(page, [failed.message]);
    }
  }
});

test('Google Drive lists the app-data folder and reads its copies oldest first', async () => {
  const { ctx, store, cloud } = await signedIn('drive');
  putFile(cloud, 'drive', '{"young":1}', 'young');
  putFile(cloud, 'drive', '', 'made');
  putFile(cloud, 'drive', '{"old":1}', 'old');
  cloud.setKnob(HOSTS.drive, '/drive/v3/files', {
    status: 200,
    body: { files: [{ id: 'young', createdTime: '2026-05-12T10:00:00.000Z' }, { id: 'made' }, { id: 'old', createdTime: '2026-05-01T10:00:00.000Z' }] },
  });
  assert.deepEqual(plain(await store.load(ctx)), [{ ref: 'old', content: { old: 1 } }, { ref: 'young', content: { young: 1 } }, { ref: 'made', content: {} }]);
  const [list, ...reads] = cloud.requests;
  assert.equal(list.method, 'GET');
  assert.deepEqual([...new URLSearchParams(list.query)], [
    ['spaces', 'appDataFolder'], ['q', `name='${FILE}' and trashed=false`], ['fields', 'files(id,createdTime)'],
    ['orderBy', 'createdTime'], ['pageSize', '20'],
  ]);
  assert.deepEqual(reads.map((r) => `${r.path}?${r.query}`), ['/drive/v3/files/old?alt=media', '/drive/v3/files/young?alt=media', '/drive/v3/files/made?alt=media']);
});

test('a file id is one segment of the Drive address, whatever it holds', async () => {
  const cases = [
    ['a/../../about', '/drive/v3/files/a%2F..%2F..%2Fabout'],
    ['x?alt=json#y', '/drive/v3/files/x%3Falt%3Djson%23y'],
    ['plain-id_1', '/drive/v3/files/plain-id_1'],
  ];
  for (const [id, path] of cases) {
    const { ctx, store, cloud } = await signedIn('drive');
    await store.read(ctx, id);
    await store.remove(ctx, id).catch(() => {});
    await store.save(ctx, id, {}).catch(() => {});
    assert.deepEqual(cloud.requests.map((r) => r.path), [path, path, `/upload${path}`], id);
  }
});

test('each place writes the file whole, reads back what it wrote, and removes it', async () => {
  const content = { settings: { u: 7, v: { theme: 'dark' } }, name: 'Zoë’s “book”' };
  for (const place of ['drive', 'dropbox', 'onedrive']) {
    const { page, ctx, store, cloud, token } = await signedIn(place);
    const ref = await store.create(ctx);
    await store.save(ctx, ref, content);
    assert.deepEqual(plain(await store.load(ctx)), [{ ref, content }], place);
    await store.remove(ctx, ref);
    assert.deepEqual(plain(await store.load(ctx)), [], `${place}: removed`);
    // Removing what is gone already is no failure where the place says so.
    if (place !== 'drive') await store.remove(ctx, ref);
    const writes = cloud.requests.filter((r) => ['PATCH', 'PUT'].includes(r.method) || r.path.endsWith('/upload'));
    assert.equal(writes.length, 1);
    assert.equal(writes[0].body, JSON.stringify(content));
    assert.equal(writes[0].headers.authorization, `Bearer ${token}`);
    assertNothingLeaked(page);
  }
});

test('what each place is sent to create, write and remove the file', async () => {
  const drive = await signedIn('drive');
  const id = await drive.store.create(drive.ctx);
  await drive.store.save(drive.ctx, id, { a: 1 });
  const [made, patched] = drive.cloud.requests;
  assert.deepEqual([made.method, made.path, made.query], ['POST', '/drive/v3/files', 'fields=id']);
  assert.deepEqual(JSON.parse(made.body), { name: FILE, parents: ['appDataFolder'], mimeType: 'application/json' });
  assert.deepEqual([patched.method, patched.path, patched.query], ['PATCH', `/upload/drive/v3/files/${id}`, 'uploadType=media']);

  const dropbox = await signedIn('dropbox');
  await dropbox.store.save(dropbox.ctx, await dropbox.store.create(dropbox.ctx), { a: 1 });
  await dropbox.store.remove(dropbox.ctx, `/${FILE}`);
  const [upload, removal] = dropbox.cloud.requests;
  assert.deepEqual([upload.method, upload.host, upload.path], ['POST', HOSTS.dropboxContent, '/2/files/upload']);
  assert.deepEqual(JSON.parse(upload.headers['dropbox-api-arg']), { path: `/${FILE}`, mode: 'overwrite', mute: true });
  assert.equal(upload.headers['content-type'], 'application/octet-stream');
  assert.deepEqual([removal.method, removal.host, removal.path], ['POST', HOSTS.dropboxApi, '/2/files/delete_v2']);
  assert.deepEqual(JSON.parse(removal.body), { path: `/${FILE}` });
  assert.equal(removal.headers['content-type'], 'application/json; charset=UTF-8');

  const onedrive = await signedIn('onedrive');
  await onedrive.store.save(onedrive.ctx, await onedrive.store.create(onedrive.ctx), { a: 1 });
  const [put] = onedrive.cloud.requests;
  assert.deepEqual([put.method, put.host, put.path], ['PUT', HOSTS.graph, `/v1.0/me/drive/special/approot:/${FILE}:/content`]);
  assert.equal(put.headers['content-type'], 'application/json');
});

test('Dropbox tells a missing file from another refusal', async () => {
  const cases = [
    [{ error_summary: 'path/not_found/..', error: { '.tag': 'path' } }, null],
    [{ error_summary: 'path/restricted_content/.' }, 'Dropbox answered 409: path/restricted_content/.'],
    ['', 'Dropbox answered 409'],
  ];
  for (const [body, message] of cases) {
    const { ctx, store, cloud } = await signedIn('dropbox');
    cloud.setKnob(HOSTS.dropboxContent, '/2/files/download', { status: 409, body });
    if (message === null) assert.equal(await store.read(ctx, `/${FILE}`), null);
    else assert.deepEqual(await failureOf(store.read(ctx, `/${FILE}`)), { signIn: false, message });
  }
});

test('OneDrive reads through the download address it names, else through the item’s content', async () => {
  const download = `https://${HOSTS.onedriveDownload}:4443/download/graph-item-1`;
  // [the item's answer, the request that reads the content, whether it carries the token]
  const cases = [
    [{ '@microsoft.graph.downloadUrl': download }, `${HOSTS.onedriveDownload} /download/graph-item-1`, false],
    [{ '@content.downloadUrl': download }, `${HOSTS.onedriveDownload} /download/graph-item-1`, false],
    [{ '@microsoft.graph.downloadUrl': 'http://public.files.1drv.localhost/download/graph-item-1', '@content.downloadUrl': download },
      `${HOSTS.graph} /v1.0/me/drive/special/approot:/${FILE}:/content`, true],
    [{ id: 'graph-item-1' }, `${HOSTS.graph} /v1.0/me/drive/special/approot:/${FILE}:/content`, true],
  ];
  for (const [item, reader, withToken] of cases) {
    const { page, ctx, store, cloud, token } = await signedIn('onedrive');
    putFile(cloud, 'onedrive', '{"a":1}');
    cloud.setKnob(HOSTS.graph, `/v1.0/me/drive/special/approot:/${FILE}`, { status: 200, body: item });
    assert.deepEqual(plain(await store.read(ctx, GRAPH_ITEM)), { a: 1 }, JSON.stringify(item));
    const [, read] = cloud.requests;
    assert.equal(`${read.host} ${read.path}`, reader);
    assert.equal(read.headers.authorization, withToken ? `Bearer ${token}` : undefined);
    assertNothingLeaked(page);
  }
  const { ctx, store } = await signedIn('onedrive');
  assert.equal(await store.read(ctx, GRAPH_ITEM), null, 'a 404 is no file');
});

test('a download address the program will not call fails without showing its grant', async () => {
  const { page, ctx, store, cloud } = await signedIn('onedrive');
  putFile(cloud, 'onedrive', '{"a":1}');
  const elsewhere = `https://${HOSTS.elsewhere}:4443/download/graph-item-1?tempauth=stale-token-grant`;
  cloud.setKnob(HOSTS.graph, `/v1.0/me/drive/special/approot:/${FILE}`, { status: 200, body: { '@microsoft.graph.downloadUrl': elsewhere } });
  const failed = await failureOf(store.read(ctx, GRAPH_ITEM));
  assert.deepEqual(failed, {
    signIn: false,
    message: `OneDrive: Won't send "https://${HOSTS.elsewhere}:4443/download/graph-item-1?[hidden]": only Dropbox's and OneDrive's sync file`,
  });
  assertNothingLeaked(page, [failed.message]);
});

test('a place’s refusal names the service’s own words', async () => {
  const long = `${'é'.repeat(299)}😀tail`;
  // [status, body, failure]
  const cases = [
    [403, { error: { code: 403, message: 'Rate Limit Exceeded\nslow down' } }, { signIn: false, message: 'Google Drive answered 403: Rate Limit Exceeded' }],
    [403, { error: { message: 'Request had insufficient authentication scopes.' } }, { signIn: true, message: 'Google Drive refused (403): Request had insufficient authentication scopes.' }],
    [403, { error: { message: 'The user does not have Permission' } }, { signIn: true, message: 'Google Drive refused (403): The user does not have Permission' }],
    [403, { error: { message: 'Insufficient rights to this file' } }, { signIn: true, message: 'Google Drive refused (403): Insufficient rights to this file' }],
    [403, { error_summary: 'missing_scope/..' }, { signIn: true, message: 'Google Drive refused (403): missing_scope/..' }],
    [403, 'Forbidden', { signIn: false, message: 'Google Drive answered 403' }],
    [400, { error: { code: 5 }, error_summary: 'path/malformed_path/' }, { signIn: false, message: 'Google Drive answered 400: path/malformed_path/' }],
    [400, { error_description: 'line one\r\nline two', error: 'invalid_request' }, { signIn: false, message: 'Google Drive answered 400: line one' }],
    [400, { error: 'invalid_request' }, { signIn: false, message: 'Google Drive answered 400: invalid_request' }],
    [400, { error: { code: 5 } }, { signIn: false, message: 'Google Drive answered 400' }],
    [500, '<html>oops</html>', { signIn: false, message: 'Google Drive answered 500' }],
    [503, { error: long }, { signIn: false, message: `Google Drive answered 503: ${'é'.repeat(299)}😀` }],
    [409, { error: { message: 'stale-token was refused' } }, { signIn: false, message: 'Google Drive answered 409: [hidden] was refused' }],
  ];
  for (const [status, body, expected] of cases) {
    const page = openCloudPage();
    page.cloud.setKnob(HOSTS.drive, '/drive/v3/files', { status, body });
    const ctx = page.fn('syncPlaceContext')(page.area, 'drive', 'stale-token');
    const failed = await failureOf(page.fn('syncPlaceCall')(ctx, 'GET', `${CLOUD.driveApiOrigin}/drive/v3/files`));
    assert.deepEqual(failed, expected, `${status} ${JSON.stringify(body)}`);
  }
});

test('a 401 gets one fresh token, without a window, once in a round', async () => {
  const list = `${CLOUD.driveApiOrigin}/drive/v3/files`;
  const page = openCloudPage();
  const ctx = page.fn('syncPlaceContext')(page.area, 'drive', 'stale-token');
  assert.deepEqual(plain(await page.fn('syncPlaceCall')(ctx, 'GET', list)), { files: [] });
  assert.deepEqual(page.shell.argsOf('google_forget_token'), [undefined]);
  assert.deepEqual(page.shell.argsOf('google_token'), [{ interactive: false }]);
  assert.equal(ctx.retried, true);
  assert.match(ctx.token, /^ya29\./);
  const headers = page.cloud.requests.map((r) => r.headers.authorization);
  assert.deepEqual(headers, ['Bearer stale-token', `Bearer ${ctx.token}`]);

  // The round's second 401 fails at once.
  page.cloud.state.accessTokens.clear();
  assert.deepEqual(await failureOf(page.fn('syncPlaceCall')(ctx, 'GET', list)),
    { signIn: true, message: 'Google Drive refused (401): Invalid Credentials' });
  assert.equal(page.shell.argsOf('google_token').length, 1);
  assertNothingLeaked(page);
});

test('a refused Dropbox token is refreshed and the call made again', async () => {
  const { page, ctx, store, token } = await signedIn('dropbox');
  page.cloud.state.accessTokens.delete(token);
  assert.equal(await store.read(ctx, `/${FILE}`), null);
  assert.notEqual(ctx.token, token);
  const record = plain((await page.fn('syncGet')(page.area, ['cloudTokens'])).cloudTokens.dropbox);
  assert.equal(record.access, ctx.token);
  assert.deepEqual(page.shell.argsOf('cloud_sign_in').length, 1, 'no second browser');
  const grants = page.cloud.requests.filter((r) => r.path === '/oauth2/token').map((r) => new URLSearchParams(r.body).get('grant_type'));
  assert.deepEqual(grants, ['refresh_token']);

  // A token refused again in the same round: sign-in needed, with the refusal.
  page.cloud.state.accessTokens.clear();
  assert.deepEqual(await failureOf(store.read(ctx, `/${FILE}`)), { signIn: true, message: 'Dropbox refused (401): invalid_access_token/' });
  assertNothingLeaked(page);
});

test('a call answers what it is asked for: its data, or its status with allowed statuses', async () => {
  const { page, ctx, token } = await signedIn('dropbox');
  const call = page.fn('syncPlaceCall');
  const url = `${CLOUD.dropboxContentOrigin}/2/files/download`;
  const arg = { headers: { 'Dropbox-API-Arg': '{"path":"/x"}' } };
  assert.deepEqual(plain(await call(ctx, 'POST', url, { ...arg, allow: [409] })), { status: 409, ok: false, data: { error_summary: 'path/not_found/' } });
  page.cloud.state.dropboxFiles.set('/x', 'not json');
  assert.deepEqual(plain(await call(ctx, 'POST', url, { ...arg, allow: [409] })), { status: 200, ok: true });
  page.cloud.state.dropboxFiles.set('/x', '{"b":[1]}');
  assert.deepEqual(plain(await call(ctx, 'POST', url, arg)), { b: [1] });
  const sent = page.cloud.requests.map((r) => [r.headers.authorization, r.headers['content-type']]);
  assert.deepEqual(sent, Array(3).fill([`Bearer ${token}`, undefined]));
});
